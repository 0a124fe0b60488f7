/*
 * Waits on a set of handles in a worker thread and passes the index of a signalled one to OnEvent.
 * Start copies the handles into an array ending in the stop event, Run loops on that array, and
 * Stop sets the flag, signals the event and joins before closing the handles.
 */
#include "cardpoll.h"

#include "win/sync.h"
#include "win/threads.h"

CCardPollThread::CCardPollThread()
    : m_hThread(NULL), m_dwThreadId(0), m_nHandles(0), m_phHandles(NULL), m_dwStop(0) {}

CCardPollThread::~CCardPollThread() {
    Stop();
}

BOOL CCardPollThread::Start(const HANDLE* phHandles, DWORD n) {
    Stop();
    m_phHandles = new HANDLE[n + 1];
    m_nHandles = n;
    for (DWORD i = 0; i < n; ++i)
        m_phHandles[i] = phHandles[i];
    m_phHandles[n] = CreateEventW(NULL, TRUE, FALSE, NULL);
    if (!m_phHandles[n]) {
        CloseHandles();
        return FALSE;
    }
    m_dwStop = 0;
    m_hThread = CreateThread(NULL, 0, ThreadProc, this, 0, &m_dwThreadId);
    if (!m_hThread) {
        CloseHandles();
        return FALSE;
    }
    return TRUE;
}

void CCardPollThread::Stop() {
    if (m_hThread) {
        m_dwStop = 1;
        SetEvent(m_phHandles[m_nHandles]);
        if (GetCurrentThreadId() != m_dwThreadId) WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        m_hThread = NULL;
        m_dwThreadId = 0;
    }
    CloseHandles();
}

void CCardPollThread::CloseHandles() {
    if (!m_phHandles) return;
    // Includes the stop event's slot, which is null when Start could not create the event.
    for (DWORD i = 0; i <= m_nHandles; ++i)
        if (m_phHandles[i]) CloseHandle(m_phHandles[i]);
    delete[] m_phHandles;
    m_phHandles = NULL;
    m_nHandles = 0;
}

HANDLE CCardPollThread::GetHandle(DWORD index) const {
    if (!m_phHandles || index > m_nHandles) return NULL;
    return m_phHandles[index];
}

BOOL CCardPollThread::SetPriority(int nPriority) {
    return m_hThread ? SetThreadPriority(m_hThread, nPriority) : FALSE;
}

DWORD WINAPI CCardPollThread::ThreadProc(LPVOID pParam) {
    return static_cast<CCardPollThread*>(pParam)->Run();
}

DWORD CCardPollThread::Run() {
    if (!OnStart()) return 1;
    for (;;) {
        // Windows waits on at most 64 handles, so n may be 63 at most.
        DWORD r = WaitForMultipleObjects(m_nHandles + 1, m_phHandles, FALSE, INFINITE);
        // Tested before the wait result because the lowest signalled index wins: with one caller
        // handle, index 0 can hide the stop event at index 1.
        if (m_dwStop.exchange(0)) break;
        if (r == WAIT_FAILED) return DWORD(-1);
        DWORD index = r - WAIT_OBJECT_0;
        if (index >= m_nHandles) break;
        if (!OnEvent(index)) break;
    }
    return OnStop();
}
