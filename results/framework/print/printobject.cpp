/*
 * Stores and orders the objects of captured pages, and turns a stored window handle back into a
 * window at print time. The lists own their objects and hand out plain pointers to them.
 */
#include "printobject.h"

#include <algorithm>

CWnd* MpPrintWindowRef::Resolve() const {
    if (!hWnd || !pClass || !::IsWindow(hWnd)) return nullptr;
    // Finds only windows that already have a lasting MFC object, so no temporary CWnd is made and
    // IsKindOf tests the real class, even if the handle was reused.
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    return wnd && wnd->IsKindOf(pClass) ? wnd : nullptr;
}

int CPrintObject::Set(const CString& text, const RECT& rect, int type) {
    m_nType = type;
    m_strText = text;
    m_rect = rect;
    m_nFlags = 0;
    return 1;
}

int CPrintObject::Get(CString& text, RECT& rect) const {
    text = m_strText;
    rect = m_rect;
    return m_nType;
}

CPrintObject* CPrintList::AddObject(const CString& text, const RECT& rect, int type) {
    auto object = std::make_unique<CPrintObject>();
    object->Set(text, rect, type);
    m_objects.push_back(std::move(object));
    // The pointer outlives growth and sorting of the vector, which move only the owning pointers,
    // but not the object's removal.
    return m_objects.back().get();
}

int CPrintList::SetExtent(const RECT& rect) {
    m_rectExtent = rect;
    return 1;
}

void CPrintList::SortByTop() {
    std::stable_sort(m_objects.begin(), m_objects.end(),
                     [](const auto& a, const auto& b) { return a->m_rect.top < b->m_rect.top; });
}

bool CPrintList::HasTitle() const {
    return std::any_of(m_objects.begin(), m_objects.end(), [](const auto& o) { return o->m_bTitle; });
}

bool CPrintList::RemoveTitle() {
    auto title = std::find_if(m_objects.begin(), m_objects.end(), [](const auto& o) { return o->m_bTitle; });
    if (title == m_objects.end()) return false;
    m_objects.erase(title);
    return true;
}

CPrintList* CListOfPrintList::AddTail(std::unique_ptr<CPrintList> list) {
    m_lists.push_back(std::move(list));
    return m_lists.back().get();
}
