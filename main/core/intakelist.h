// A list the record intake walks (recording documents, a document's table
// views): entries join and leave only under the intake lock.
#pragma once

#include <afxmt.h>

#include <algorithm>
#include <vector>

// The record intake lock. The order of the locks a record passes:
//
//   a device link's locks (QXSerial: the opening of a COM number, then the
//   device's own lock)
//     before the record intake lock
//       before what the intake takes under it (a device control's lock, a
//       trace file's lock, the transfer library's own short locks).
//
// A device link may call the main frame with its own lock held (QXSerial
// does: records arrive in their order on its reader and timer threads, and
// the link status of CreateDevice and EnableTracing on the caller's thread
// inside the call). So nothing that holds the intake lock calls into a
// device link (no CreateDevice, CloseDevice, EnableTracing, SndSignal,
// GetSavedSignal) or into anything that may send through one: the transfer
// library's record filter, called under it, sends nothing. The main
// program connects, sends, enables and closes only on threads that do not
// hold it.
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
