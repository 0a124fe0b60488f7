/*
 * Wraps Win32 events, mutexes, semaphores and critical sections in objects with a common Lock and
 * Unlock. The kernel objects use one handle that the base class waits on and closes, while the
 * critical section keeps its own storage and leaves that handle null. CSingleLock and CMultiLock
 * sit on top and remember what a wait took, so that they release only what they hold.
 */
#include "mfc/sync.h"
#include "mfc/exceptions.h"

#include <chrono>
#include <thread>

// The message-queue wait belongs to the window manager; CMultiLock uses it
// only for a wake mask, and fails such a wait when no window manager is
// linked in.
extern "C" DWORD WINAPI MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll,
                                                  DWORD dwMilliseconds, DWORD dwWakeMask)
    __attribute__((weak));

IMPLEMENT_DYNAMIC(CSyncObject, CObject)
IMPLEMENT_DYNAMIC(CCriticalSection, CSyncObject)
IMPLEMENT_DYNAMIC(CEvent, CSyncObject)
IMPLEMENT_DYNAMIC(CMutex, CSyncObject)
IMPLEMENT_DYNAMIC(CSemaphore, CSyncObject)

// ---- CSyncObject -----------------------------------------------------------------

CSyncObject::CSyncObject(LPCTSTR) : m_hObject(NULL) {}

CSyncObject::~CSyncObject() {
    if (m_hObject != NULL) {
        ::CloseHandle(m_hObject);
        m_hObject = NULL;
    }
}

// A time-out and a failed wait both give FALSE, so the result alone does not tell them apart.
BOOL CSyncObject::Lock(DWORD dwTimeout) {
    DWORD r = ::WaitForSingleObject(m_hObject, dwTimeout);
    return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

BOOL CSyncObject::Unlock(LONG, LPLONG) {
    return TRUE;
}

// ---- CCriticalSection -------------------------------------------------------------

CCriticalSection::CCriticalSection() : CSyncObject(NULL) {
    ::InitializeCriticalSection(&m_sect);
}

CCriticalSection::~CCriticalSection() {
    ::DeleteCriticalSection(&m_sect);
}

BOOL CCriticalSection::Lock() {
    ::EnterCriticalSection(&m_sect);
    return TRUE;
}

BOOL CCriticalSection::Lock(DWORD dwTimeout) {
    if (dwTimeout == INFINITE) return Lock();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(dwTimeout);
    for (;;) {
        // The attempt comes before the deadline test, so a time-out of 0 still tries once. The
        // steady clock keeps changes of the system time from moving the deadline.
        if (::TryEnterCriticalSection(&m_sect)) return TRUE;
        if (std::chrono::steady_clock::now() >= deadline) return FALSE;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

BOOL CCriticalSection::Unlock() {
    ::LeaveCriticalSection(&m_sect);
    return TRUE;
}

// ---- CEvent, CMutex, CSemaphore ------------------------------------------------------

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, LPCTSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute)
    : CSyncObject(lpszName) {
    // bInitiallyOwn is the event's starting state, signalled when TRUE; no thread owns an event.
    m_hObject = ::CreateEvent(lpsaAttribute, bManualReset, bInitiallyOwn, lpszName);
    if (m_hObject == NULL) AfxThrowResourceException();
}

BOOL CEvent::SetEvent() {
    return ::SetEvent(m_hObject);
}
BOOL CEvent::PulseEvent() {
    return ::PulseEvent(m_hObject);
}
BOOL CEvent::ResetEvent() {
    return ::ResetEvent(m_hObject);
}
// TRUE lets CSingleLock and CMultiLock clear their flag. The event is not touched: an auto-reset
// event consumed by a wait stays reset until it is set again.
BOOL CEvent::Unlock() {
    return TRUE;
}

CMutex::CMutex(BOOL bInitiallyOwn, LPCTSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute)
    : CSyncObject(lpszName) {
    m_hObject = ::CreateMutex(lpsaAttribute, bInitiallyOwn, lpszName);
    if (m_hObject == NULL) AfxThrowResourceException();
}

// Must run on the thread that took the mutex; on another one ReleaseMutex fails and the mutex
// stays owned.
BOOL CMutex::Unlock() {
    return ::ReleaseMutex(m_hObject);
}

CSemaphore::CSemaphore(LONG lInitialCount, LONG lMaxCount, LPCTSTR pstrName,
                       LPSECURITY_ATTRIBUTES lpsaAttributes)
    : CSyncObject(pstrName) {
    m_hObject = ::CreateSemaphore(lpsaAttributes, lInitialCount, lMaxCount, pstrName);
    if (m_hObject == NULL) AfxThrowResourceException();
}

BOOL CSemaphore::Unlock() {
    return Unlock(1, NULL);
}

// A count that would pass the maximum makes the release fail and adds nothing.
BOOL CSemaphore::Unlock(LONG lCount, LPLONG lprevCount) {
    return ::ReleaseSemaphore(m_hObject, lCount, lprevCount);
}

// ---- CSingleLock -------------------------------------------------------------------------

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock)
    : m_pObject(pObject), m_hObject(pObject ? pObject->m_hObject : NULL), m_bAcquired(FALSE) {
    if (bInitialLock) Lock();
}

BOOL CSingleLock::Lock(DWORD dwTimeOut) {
    if (!m_pObject) return FALSE;
    // A repeated Lock does not wait again, so a single Unlock balances it.
    if (m_bAcquired) return TRUE;
    m_bAcquired = m_pObject->Lock(dwTimeOut);
    return m_bAcquired;
}

BOOL CSingleLock::Unlock() {
    // The flag is the inverse of the release result: a failed release leaves the object marked as
    // held and returns FALSE. With nothing held the answer is TRUE.
    if (m_bAcquired) m_bAcquired = !m_pObject->Unlock();
    return !m_bAcquired;
}

BOOL CSingleLock::Unlock(LONG lCount, LPLONG lPrevCount) {
    if (m_bAcquired) m_bAcquired = !m_pObject->Unlock(lCount, lPrevCount);
    return !m_bAcquired;
}

// ---- CMultiLock --------------------------------------------------------------------------

CMultiLock::CMultiLock(CSyncObject* ppObjects[], DWORD dwCount, BOOL bInitialLock)
    : m_ppObjectArray(ppObjects), m_pHandleArray(new HANDLE[dwCount ? dwCount : 1]),
      m_bLockedArray(new BOOL[dwCount ? dwCount : 1]), m_dwCount(ppObjects ? dwCount : 0) {
    // The caller's pointer array is kept, not copied, so it must outlive this object, whose
    // destructor still reads it. A null array counts as empty.
    for (DWORD i = 0; i < m_dwCount; ++i) {
        m_pHandleArray[i] = ppObjects[i] ? ppObjects[i]->m_hObject : NULL;
        m_bLockedArray[i] = FALSE;
    }
    if (bInitialLock) Lock();
}

CMultiLock::~CMultiLock() {
    Unlock();
    delete[] m_pHandleArray;
    delete[] m_bLockedArray;
}

DWORD CMultiLock::Lock(DWORD dwTimeOut, BOOL bWaitForAll, DWORD dwWakeMask) {
    DWORD r;
    if (dwWakeMask == 0) {
        r = ::WaitForMultipleObjects(m_dwCount, m_pHandleArray, bWaitForAll, dwTimeOut);
    } else if (MsgWaitForMultipleObjects) {
        r = MsgWaitForMultipleObjects(m_dwCount, m_pHandleArray, bWaitForAll, dwTimeOut, dwWakeMask);
    } else {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return WAIT_FAILED;
    }
    // An index equal to the count means nothing was taken. With three objects, WAIT_OBJECT_0 + 2
    // and WAIT_ABANDONED_0 + 2 both give index 2, while WAIT_OBJECT_0 + 3 is the message queue
    // and, like a time-out, marks nothing.
    DWORD index = m_dwCount;
    if (r < WAIT_OBJECT_0 + m_dwCount)
        index = r - WAIT_OBJECT_0;
    else if (r >= WAIT_ABANDONED_0 && r < WAIT_ABANDONED_0 + m_dwCount)
        index = r - WAIT_ABANDONED_0;
    if (index < m_dwCount) {
        if (bWaitForAll) {
            for (DWORD i = 0; i < m_dwCount; ++i)
                m_bLockedArray[i] = TRUE;
        } else {
            m_bLockedArray[index] = TRUE;
        }
    }
    return r;
}

BOOL CMultiLock::Unlock() {
    for (DWORD i = 0; i < m_dwCount; ++i) {
        // Clearing the flag on success keeps the destructor from releasing an object a second time
        // after an explicit Unlock.
        if (m_bLockedArray[i]) m_bLockedArray[i] = !m_ppObjectArray[i]->Unlock();
    }
    return TRUE;
}

BOOL CMultiLock::Unlock(LONG lCount, LPLONG lPrevCount) {
    BOOL any = FALSE;
    for (DWORD i = 0; i < m_dwCount; ++i) {
        // Objects of other kinds stay held. Each semaphore gets the same lCount, and each release
        // is passed the same lPrevCount.
        if (m_bLockedArray[i] && dynamic_cast<CSemaphore*>(m_ppObjectArray[i])) {
            any = TRUE;
            m_bLockedArray[i] = !m_ppObjectArray[i]->Unlock(lCount, lPrevCount);
        }
    }
    return any;
}

BOOL CMultiLock::IsLocked(DWORD dwItem) {
    return dwItem < m_dwCount && m_bLockedArray[dwItem];
}
