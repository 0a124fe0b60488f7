// MFC's doubly linked list CList, the pointer lists built on it, and the
// typed pointer list. A POSITION is a node of the list; it stays valid until
// that node is removed, so a loop may remove the element it has just passed
// (keep the position before GetNext moves it on). A null position, or a head
// or tail of an empty list, throws CInvalidArgException.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/exceptions.h"
#include "mfc/object.h"

#include <cstring>
#include <new>

// Element equality used by CList::Find and by CMap's keys; specialise it for
// element types without operator==.
template <class TYPE, class ARG_TYPE>
BOOL AFXAPI CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2) {
    return *pElement1 == *pElement2;
}

template <class TYPE, class ARG_TYPE = const TYPE&> class CList : public CObject {
protected:
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

public:
    // nBlockSize is accepted for compatibility; nodes are allocated one by one.
    explicit CList(INT_PTR nBlockSize = 10) : m_nBlockSize(nBlockSize) {}
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return NonEmpty(m_pNodeHead)->data; }
    const TYPE& GetHead() const { return NonEmpty(m_pNodeHead)->data; }
    TYPE& GetTail() { return NonEmpty(m_pNodeTail)->data; }
    const TYPE& GetTail() const { return NonEmpty(m_pNodeTail)->data; }

    TYPE RemoveHead();
    TYPE RemoveTail();

    POSITION AddHead(ARG_TYPE newElement) {
        return (POSITION)Link(NewNode(newElement), nullptr, m_pNodeHead);
    }
    POSITION AddTail(ARG_TYPE newElement) {
        return (POSITION)Link(NewNode(newElement), m_pNodeTail, nullptr);
    }
    // Adds every element of pNewList, keeping its order, before the head or
    // after the tail. A list may be added to itself.
    void AddHead(CList* pNewList);
    void AddTail(CList* pNewList);

    void RemoveAll();

    POSITION GetHeadPosition() const { return (POSITION)m_pNodeHead; }
    POSITION GetTailPosition() const { return (POSITION)m_pNodeTail; }

    // The element at rPosition; rPosition moves to the next (previous) one,
    // null after the last (first).
    TYPE& GetNext(POSITION& rPosition) { return Step(rPosition, true)->data; }
    const TYPE& GetNext(POSITION& rPosition) const { return Step(rPosition, true)->data; }
    TYPE& GetPrev(POSITION& rPosition) { return Step(rPosition, false)->data; }
    const TYPE& GetPrev(POSITION& rPosition) const { return Step(rPosition, false)->data; }

    TYPE& GetAt(POSITION position) { return NodeAt(position)->data; }
    const TYPE& GetAt(POSITION position) const { return NodeAt(position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { NodeAt(pos)->data = newElement; }
    void RemoveAt(POSITION position);

    // A null position inserts at the head (before) or the tail (after).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement);
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement);

    // The first element equal to searchValue after startAfter (from the head
    // when null), or null.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const;
    // The position of the nIndex-th element from the head, or null when the
    // list is shorter.
    POSITION FindIndex(INT_PTR nIndex) const;

protected:
    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    INT_PTR m_nCount = 0;
    INT_PTR m_nBlockSize;

private:
    static CNode* NonEmpty(CNode* pNode) {
        if (pNode == nullptr) AfxThrowInvalidArgException();
        return pNode;
    }
    static CNode* NodeAt(POSITION position) { return NonEmpty(reinterpret_cast<CNode*>(position)); }
    static CNode* Step(POSITION& rPosition, bool forward) {
        CNode* pNode = NodeAt(rPosition);
        rPosition = (POSITION)(forward ? pNode->pNext : pNode->pPrev);
        return pNode;
    }
    // A detached node holding a copy of the element; plain types start zeroed
    // before the assignment, as in the arrays.
    static CNode* NewNode(ARG_TYPE newElement) {
        void* p = ::operator new(sizeof(CNode), std::align_val_t(alignof(CNode)), std::nothrow);
        if (p == nullptr) AfxThrowMemoryException();
        std::memset(p, 0, sizeof(CNode));
        CNode* pNode = ::new (p) CNode;
        try {
            pNode->data = newElement;
        } catch (...) {
            FreeNode(pNode);
            throw;
        }
        return pNode;
    }
    static void FreeNode(CNode* pNode) {
        pNode->~CNode();
        ::operator delete(static_cast<void*>(pNode), std::align_val_t(alignof(CNode)));
    }
    CNode* Link(CNode* pNode, CNode* pPrev, CNode* pNext) {
        pNode->pPrev = pPrev;
        pNode->pNext = pNext;
        if (pPrev != nullptr)
            pPrev->pNext = pNode;
        else
            m_pNodeHead = pNode;
        if (pNext != nullptr)
            pNext->pPrev = pNode;
        else
            m_pNodeTail = pNode;
        ++m_nCount;
        return pNode;
    }
    void Unlink(CNode* pNode) {
        if (pNode->pPrev != nullptr)
            pNode->pPrev->pNext = pNode->pNext;
        else
            m_pNodeHead = pNode->pNext;
        if (pNode->pNext != nullptr)
            pNode->pNext->pPrev = pNode->pPrev;
        else
            m_pNodeTail = pNode->pPrev;
        --m_nCount;
    }
};

template <class TYPE, class ARG_TYPE> TYPE CList<TYPE, ARG_TYPE>::RemoveHead() {
    CNode* pNode = NonEmpty(m_pNodeHead);
    TYPE value(static_cast<TYPE&&>(pNode->data));
    Unlink(pNode);
    FreeNode(pNode);
    return value;
}

template <class TYPE, class ARG_TYPE> TYPE CList<TYPE, ARG_TYPE>::RemoveTail() {
    CNode* pNode = NonEmpty(m_pNodeTail);
    TYPE value(static_cast<TYPE&&>(pNode->data));
    Unlink(pNode);
    FreeNode(pNode);
    return value;
}

template <class TYPE, class ARG_TYPE> void CList<TYPE, ARG_TYPE>::AddHead(CList* pNewList) {
    if (pNewList == nullptr) AfxThrowInvalidArgException();
    // Walk a fixed count from the old tail backwards, so that adding a list
    // to itself copies each element once.
    CNode* pNode = pNewList->m_pNodeTail;
    for (INT_PTR n = pNewList->m_nCount; n > 0; --n, pNode = pNode->pPrev)
        AddHead(pNode->data);
}

template <class TYPE, class ARG_TYPE> void CList<TYPE, ARG_TYPE>::AddTail(CList* pNewList) {
    if (pNewList == nullptr) AfxThrowInvalidArgException();
    CNode* pNode = pNewList->m_pNodeHead;
    for (INT_PTR n = pNewList->m_nCount; n > 0; --n, pNode = pNode->pNext)
        AddTail(pNode->data);
}

template <class TYPE, class ARG_TYPE> void CList<TYPE, ARG_TYPE>::RemoveAll() {
    CNode* pNode = m_pNodeHead;
    while (pNode != nullptr) {
        CNode* pNext = pNode->pNext;
        FreeNode(pNode);
        pNode = pNext;
    }
    m_pNodeHead = m_pNodeTail = nullptr;
    m_nCount = 0;
}

template <class TYPE, class ARG_TYPE> void CList<TYPE, ARG_TYPE>::RemoveAt(POSITION position) {
    CNode* pNode = NodeAt(position);
    Unlink(pNode);
    FreeNode(pNode);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertBefore(POSITION position, ARG_TYPE newElement) {
    if (position == nullptr) return AddHead(newElement);
    CNode* pOld = reinterpret_cast<CNode*>(position);
    return (POSITION)Link(NewNode(newElement), pOld->pPrev, pOld);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertAfter(POSITION position, ARG_TYPE newElement) {
    if (position == nullptr) return AddTail(newElement);
    CNode* pOld = reinterpret_cast<CNode*>(position);
    return (POSITION)Link(NewNode(newElement), pOld, pOld->pNext);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::Find(ARG_TYPE searchValue, POSITION startAfter) const {
    CNode* pNode = startAfter == nullptr ? m_pNodeHead : reinterpret_cast<CNode*>(startAfter)->pNext;
    for (; pNode != nullptr; pNode = pNode->pNext) {
        if (CompareElements<TYPE>(&pNode->data, &searchValue)) return (POSITION)pNode;
    }
    return nullptr;
}

template <class TYPE, class ARG_TYPE> POSITION CList<TYPE, ARG_TYPE>::FindIndex(INT_PTR nIndex) const {
    if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
    CNode* pNode = m_pNodeHead;
    while (nIndex-- > 0)
        pNode = pNode->pNext;
    return (POSITION)pNode;
}

// ---- pointer lists -------------------------------------------------------------------

class CPtrList : public CList<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(INT_PTR nBlockSize = 10) : CList<void*, void*>(nBlockSize) {}
};

class CObList : public CList<CObject*, CObject*> {
    DECLARE_DYNAMIC(CObList)
public:
    explicit CObList(INT_PTR nBlockSize = 10) : CList<CObject*, CObject*>(nBlockSize) {}
};

// A list of TYPE pointers kept in a CPtrList or CObList.
template <class BASE_CLASS, class TYPE> class CTypedPtrList : public BASE_CLASS {
public:
    explicit CTypedPtrList(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    TYPE& GetHead() { return (TYPE&)BASE_CLASS::GetHead(); }
    TYPE GetHead() const { return (TYPE)BASE_CLASS::GetHead(); }
    TYPE& GetTail() { return (TYPE&)BASE_CLASS::GetTail(); }
    TYPE GetTail() const { return (TYPE)BASE_CLASS::GetTail(); }
    TYPE RemoveHead() { return (TYPE)BASE_CLASS::RemoveHead(); }
    TYPE RemoveTail() { return (TYPE)BASE_CLASS::RemoveTail(); }

    POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
    POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
    void AddHead(CTypedPtrList* pNewList) { BASE_CLASS::AddHead(pNewList); }
    void AddTail(CTypedPtrList* pNewList) { BASE_CLASS::AddTail(pNewList); }

    TYPE& GetNext(POSITION& rPosition) { return (TYPE&)BASE_CLASS::GetNext(rPosition); }
    TYPE GetNext(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetNext(rPosition); }
    TYPE& GetPrev(POSITION& rPosition) { return (TYPE&)BASE_CLASS::GetPrev(rPosition); }
    TYPE GetPrev(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetPrev(rPosition); }
    TYPE& GetAt(POSITION position) { return (TYPE&)BASE_CLASS::GetAt(position); }
    TYPE GetAt(POSITION position) const { return (TYPE)BASE_CLASS::GetAt(position); }
    void SetAt(POSITION pos, TYPE newElement) { BASE_CLASS::SetAt(pos, newElement); }
};

#pragma GCC visibility pop
