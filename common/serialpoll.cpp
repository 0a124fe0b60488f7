#include "serialpoll.h"

#include "mfc/thread.h"
#include "win/sync.h"
#include "win/time.h"

#include <algorithm>
#include <cstring>

// ---- CPollTrread ---------------------------------------------------------------------

CPollTrread::CPollTrread() : m_pThread(NULL), m_nHandles(0), m_phHandles(NULL), m_dwStop(0) {}

CPollTrread::~CPollTrread() {
    Stop();
}

HANDLE CPollTrread::GetStopEvent() const {
    return m_phHandles ? m_phHandles[m_nHandles] : NULL;
}

BOOL CPollTrread::Start(const HANDLE* phHandles, DWORD n) {
    Stop();
    if (n >= MAXIMUM_WAIT_OBJECTS || (n > 0 && phHandles == NULL)) return FALSE;
    m_phHandles = new HANDLE[n + 1];
    if (n) memcpy(m_phHandles, phHandles, n * sizeof(HANDLE));
    m_nHandles = n;
    m_phHandles[n] = CreateEventW(NULL, TRUE, FALSE, NULL);
    m_dwStop = 0;
    if (m_phHandles[n] == NULL) {
        Stop();
        return FALSE;
    }
    CWinThread* pThread = AfxBeginThread(ThreadProc, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (pThread == NULL) {
        Stop();
        return FALSE;
    }
    pThread->m_bAutoDelete = FALSE;
    m_pThread = pThread;
    pThread->ResumeThread();
    return TRUE;
}

void CPollTrread::Stop() {
    if (m_pThread) {
        m_dwStop = 1;
        SetEvent(m_phHandles[m_nHandles]);
        // A thread cannot wait for its own end; it sees the flag when its
        // handler returns.
        if (m_pThread->m_nThreadID != GetCurrentThreadId())
            WaitForSingleObject(m_pThread->m_hThread, INFINITE);
        delete m_pThread;
        m_pThread = NULL;
    }
    if (m_phHandles) {
        for (DWORD i = 0; i <= m_nHandles; ++i)
            if (m_phHandles[i]) CloseHandle(m_phHandles[i]);
        delete[] m_phHandles;
        m_phHandles = NULL;
        m_nHandles = 0;
    }
}

UINT CPollTrread::ThreadProc(LPVOID pParam) {
    return static_cast<CPollTrread*>(pParam)->Run();
}

DWORD CPollTrread::Run() {
    if (!OnStart()) return 1;
    for (;;) {
        DWORD r = WaitForMultipleObjects(m_nHandles + 1, m_phHandles, FALSE, INFINITE);
        if (m_dwStop.exchange(0)) break;
        if (r == WAIT_FAILED) return (DWORD)-1;
        DWORD index = r - WAIT_OBJECT_0;
        if (r >= WAIT_ABANDONED_0 && r < WAIT_ABANDONED_0 + m_nHandles + 1) index = r - WAIT_ABANDONED_0;
        if (index >= m_nHandles) break;
        if (!OnEvent(index)) break;
    }
    return OnStop();
}

// ---- CTimer ----------------------------------------------------------------------------

CTimer::CTimer(DWORD dwMaxSleep, DWORD nTimers)
    : m_pTimers(new TIMER_FIELD[nTimers ? nTimers : 1]()), m_nTimers(nTimers ? nTimers : 1),
      m_dwMaxSleep(dwMaxSleep), m_hWake(CreateEventW(NULL, FALSE, FALSE, NULL)) {}

CTimer::~CTimer() {
    // The thread calls virtual functions of this object: it must end first.
    CPollTrread::Stop();
    delete[] m_pTimers;
    if (m_hWake) CloseHandle(m_hWake);
}

BOOL CTimer::Start() {
    // Always signalled: the thread never blocks on it; the tick sleeps on
    // the stop and wake events instead.
    if (m_hWake == NULL) return FALSE;
    HANDLE hTick = CreateEventW(NULL, TRUE, TRUE, NULL);
    if (hTick == NULL) return FALSE;
    return CPollTrread::Start(&hTick, 1);
}

BOOL CTimer::StartTimer(DWORD dwId, DWORD dwValue, char cUnit, DWORD dwArg) {
    DWORD dwDuration = (cUnit == 's') ? dwValue * 1000 : dwValue;
    BOOL bStarted = FALSE;
    Lock();
    for (DWORD i = 0; i + 1 < m_nTimers; ++i) {
        TIMER_FIELD& t = m_pTimers[i];
        if (t.dwActive) continue;
        t = TIMER_FIELD{1, GetTickCount(), dwDuration, dwDuration, dwId, dwArg};
        bStarted = TRUE;
        break;
    }
    Unlock();
    // The thread may sleep towards a later expiry: it looks again.
    if (bStarted && m_hWake) SetEvent(m_hWake);
    return bStarted;
}

DWORD CTimer::StopTimer(DWORD dwId, DWORD dwArg) {
    DWORD n = 0;
    Lock();
    for (DWORD i = 0; i + 1 < m_nTimers; ++i) {
        TIMER_FIELD& t = m_pTimers[i];
        if (t.dwActive && t.dwId == dwId && t.dwArg == dwArg) {
            t.dwActive = 0;
            ++n;
        }
    }
    Unlock();
    return n;
}

DWORD CTimer::NextTimeout() {
    DWORD next = m_dwMaxSleep;
    Lock();
    for (DWORD i = 0; i + 1 < m_nTimers; ++i)
        if (m_pTimers[i].dwActive && m_pTimers[i].dwSleep < next) next = m_pTimers[i].dwSleep;
    Unlock();
    return next;
}

void CTimer::StopAll() {
    Lock();
    for (DWORD i = 0; i + 1 < m_nTimers; ++i)
        if (m_pTimers[i].dwActive) StopTimer(m_pTimers[i].dwId, m_pTimers[i].dwArg);
    Unlock();
    CPollTrread::Stop();
}

BOOL CTimer::OnEvent(DWORD) {
    DWORD dwWait = INFINITE; // until the next running timer falls due
    Lock();
    for (DWORD i = m_nTimers - 1; i-- > 0;) {
        TIMER_FIELD& t = m_pTimers[i];
        if (!t.dwActive) continue;
        // Read for each record: one that OnTimer started must not look
        // older than the clock.
        const DWORD dwElapsed = GetTickCount() - t.dwStart;
        if (t.dwDuration > dwElapsed) {
            dwWait = std::min(dwWait, t.dwDuration - dwElapsed);
            continue;
        }
        // Stopping and firing under the one lock: no other thread can
        // restart the timer between the two and receive a stale expiry.
        // A timer that OnTimer starts wakes the wait below at once.
        TIMER_FIELD fired = t;
        if (StopTimer(fired.dwId, fired.dwArg)) OnTimer(fired.dwId, fired.dwArg, fired.dwDuration);
    }
    Unlock();
    // The sleep ends early when a timer starts or Stop signals.
    HANDLE waits[2] = {GetStopEvent(), m_hWake};
    WaitForMultipleObjects(2, waits, FALSE, dwWait);
    return TRUE;
}
