// A list the record intake walks (recording documents, a document's table
// views): entries join and leave only under the intake lock.
#pragma once

#include <afxmt.h>

#include <algorithm>
#include <vector>

CCriticalSection& RecordIntakeLock();

template <class T> class CIntakeList {
public:
    void Join(T* p) {
        CSingleLock intake(&RecordIntakeLock(), TRUE);
        if (std::find(m_items.begin(), m_items.end(), p) == m_items.end()) m_items.push_back(p);
    }
    void Leave(T* p) {
        CSingleLock intake(&RecordIntakeLock(), TRUE);
        m_items.erase(std::remove(m_items.begin(), m_items.end(), p), m_items.end());
    }
    bool Contains(T* p) {
        CSingleLock intake(&RecordIntakeLock(), TRUE);
        return std::find(m_items.begin(), m_items.end(), p) != m_items.end();
    }
    T* First() {
        CSingleLock intake(&RecordIntakeLock(), TRUE);
        return m_items.empty() ? nullptr : m_items.front();
    }
    // The entries, for a caller that holds the intake lock.
    const std::vector<T*>& Locked() const { return m_items; }

private:
    std::vector<T*> m_items;
};
