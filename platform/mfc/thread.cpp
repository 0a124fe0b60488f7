/*
 * Starts threads that are each represented by a CWinThread object and runs the message loop for
 * those that need one. Both AfxBeginThread forms make the object and hand it to Start, which
 * creates the thread suspended, sets its priority and then lets it go. On the new thread,
 * ThreadEntry records the object in a thread-local pointer, which AfxGetThread reads, and runs
 * either the plain function or the virtual InitInstance, Run and ExitInstance. Run alternates
 * OnIdle with PumpMessage until WM_QUIT. When the thread ends, a guard in ThreadEntry clears the
 * pointer and calls Delete.
 */
#include "mfc/thread.h"

#include "mfc/wnd.h"
#include "mfc/wnd_state.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

thread_local CWinThread* t_winThread = nullptr;
// Cleared by AfxEndThread(code, FALSE).
thread_local bool t_deleteOnExit = true;

// Runs when the thread's function returns or unwinds (AfxEndThread).
struct EndOfThread {
    CWinThread* thread;
    ~EndOfThread() {
        // Cleared before Delete, so AfxGetThread already gives NULL while the object is being
        // destroyed.
        t_winThread = nullptr;
        if (t_deleteOnExit) thread->Delete();
    }
};

DWORD WINAPI ThreadEntry(LPVOID p) {
    auto* thread = static_cast<CWinThread*>(p);
    t_winThread = thread;
    t_deleteOnExit = true;
    // The exit code is worked out before this guard's destructor runs, so the object is still
    // alive for Run and ExitInstance.
    EndOfThread end{thread};
    if (thread->m_pfnThreadProc) return thread->m_pfnThreadProc(thread->m_pThreadParams);
    return (DWORD)(thread->InitInstance() ? thread->Run() : thread->ExitInstance());
}

} // namespace

CWinThread::CWinThread()
    : m_hThread(NULL), m_nThreadID(0), m_bAutoDelete(TRUE), m_pMainWnd(NULL), m_pActiveWnd(NULL),
      m_pfnThreadProc(NULL), m_pThreadParams(NULL), m_msgCur{} {}

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam) : CWinThread() {
    m_pfnThreadProc = pfnThreadProc;
    m_pThreadParams = pParam;
}

CWinThread::~CWinThread() {
    // Closing the handle does not stop the thread; it only gives up this object's reference to it.
    if (m_hThread != NULL) ::CloseHandle(m_hThread);
    if (t_winThread == this) t_winThread = nullptr;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    // Always created suspended, so the handle and id are stored before the
    // thread can look at them.
    DWORD tid = 0;
    HANDLE h = ::CreateThread(lpSecurityAttrs, nStackSize, ThreadEntry, this,
                              dwCreateFlags | CREATE_SUSPENDED, &tid);
    if (h == NULL) return FALSE;
    m_hThread = h;
    m_nThreadID = tid;
    // Nothing touches the object after this: with m_bAutoDelete set, a short thread may already
    // have deleted it.
    if (!(dwCreateFlags & CREATE_SUSPENDED)) ::ResumeThread(h);
    return TRUE;
}

int CWinThread::GetThreadPriority() {
    return ::GetThreadPriority(m_hThread);
}
BOOL CWinThread::SetThreadPriority(int nPriority) {
    return ::SetThreadPriority(m_hThread, nPriority);
}
DWORD CWinThread::SuspendThread() {
    return ::SuspendThread(m_hThread);
}
DWORD CWinThread::ResumeThread() {
    return ::ResumeThread(m_hThread);
}

BOOL CWinThread::InitInstance() {
    // With this default, an object that has no thread function and no override goes straight to
    // ExitInstance.
    return FALSE;
}

int CWinThread::Run() {
    // With the default OnIdle, an empty queue gives OnIdle(0), which returns TRUE, then OnIdle(1),
    // which returns FALSE. That ends the idle pass, and PumpMessage then blocks until a message
    // comes.
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;) {
        // Idle work while nothing waits.
        while (bIdle && !::PeekMessageW(&m_msgCur, NULL, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++)) bIdle = FALSE;
        }
        // Handle everything queued, then idle again when any of it counts.
        do {
            if (!PumpMessage()) return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageW(&m_msgCur, NULL, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage() {
    if (!::GetMessageW(&m_msgCur, NULL, 0, 0)) {
        m_nExitCode = (int)m_msgCur.wParam;
        return FALSE;
    }
    // WM_KICKIDLE is taken from the queue but neither translated nor dispatched.
    if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageW(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        // A move to where the cursor already was is no reason to idle.
        if (m_nMsgLast == pMsg->message && m_ptCursorLast.x == pMsg->pt.x && m_ptCursorLast.y == pMsg->pt.y)
            return FALSE;
        // The point and the message are remembered together, so a WM_NCMOUSEMOVE right after a
        // WM_MOUSEMOVE at the same point still counts.
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return TRUE;
    }
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118; // WM_SYSTIMER (caret blinks)
}

int CWinThread::ExitInstance() {
    return m_nExitCode;
}

BOOL CWinThread::DispatchThreadMessageEx(MSG* pMsg) {
    // Goes from the object's own class up to its bases and stops at the first match, so a derived
    // entry hides a base entry for the same message.
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : NULL) {
        for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->nSig != AfxSig_end; ++e) {
            if (e->nSig != AfxSig_thread) continue;
            UINT nMsg = e->pnRegistered ? *e->pnRegistered : e->nMessage;
            // A registered message whose number is still 0 must not match WM_NULL.
            if (nMsg == 0 || nMsg != pMsg->message) continue;
            AFX_MSGCALL call{pMsg->message, pMsg->wParam, pMsg->lParam, 0, 0, NULL};
            e->pfn(this, call);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    // A thread message without an entry is not dropped here; it goes on through the window
    // translation below.
    if (pMsg->hwnd == NULL && DispatchThreadMessageEx(pMsg)) return TRUE;
    CWnd* pMainWnd = GetMainWnd();
    if (CWnd::WalkPreTranslateTree(qx::SafeHwnd(pMainWnd), pMsg)) return TRUE;
    // A modeless window outside the main window still gets the main
    // window's translation (its accelerators).
    if (pMainWnd && pMainWnd->m_hWnd && pMsg->hwnd) {
        CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
        if (pWnd->GetTopLevelParent() != pMainWnd) return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

BOOL CWinThread::ProcessMessageFilter(int, LPMSG lpMsg) {
    return lpMsg ? PreTranslateMessage(lpMsg) : FALSE;
}

BOOL CWinThread::OnIdle(LONG lCount) {
    if (lCount <= 0) {
        // Uses m_pMainWnd and not GetMainWnd, so m_pActiveWnd does not take the place of the main
        // window here.
        CWnd* pMainWnd = m_pMainWnd;
        if (pMainWnd && pMainWnd->m_hWnd && pMainWnd->IsWindowVisible()) {
            AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, (WPARAM)TRUE, 0);
            pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, (WPARAM)TRUE, 0, TRUE, TRUE);
        }
    } else {
        qx::DeleteTempMaps();
    }
    // One more call (to free the temporaries) after the update pass.
    return lCount < 1;
}

void CWinThread::Delete() {
    // The object may be gone on return, so callers must not use it afterwards.
    if (m_bAutoDelete) delete this;
}

CWnd* CWinThread::GetMainWnd() {
    return m_pActiveWnd != NULL ? m_pActiveWnd : m_pMainWnd;
}

namespace {
CWinThread* Start(CWinThread* thread, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                  LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    // Suspended whatever the caller asked for, so the priority is set before the thread runs any
    // code and before it could delete the object.
    if (!thread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        thread->Delete();
        return NULL;
    }
    thread->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED)) thread->ResumeThread();
    return thread;
}
} // namespace

CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    if (!pfnThreadProc) return NULL;
    return Start(new CWinThread(pfnThreadProc, pParam), nPriority, nStackSize, dwCreateFlags,
                 lpSecurityAttrs);
}

CWinThread* AFXAPI AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    // This check is what makes the static_cast below valid.
    if (!pThreadClass || !pThreadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread))) return NULL;
    auto* thread = static_cast<CWinThread*>(pThreadClass->CreateObject());
    if (!thread) return NULL;
    return Start(thread, nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete) {
    // Must be set before ExitThread, whose unwinding runs the guard that reads it. TRUE still
    // leaves the decision to m_bAutoDelete.
    t_deleteOnExit = bDelete != FALSE;
    ::ExitThread(nExitCode);
}

CWinThread* AFXAPI AfxGetThread() {
    return t_winThread;
}

void qx::SetCurrentWinThread(CWinThread* pThread) {
    // Sets the pointer for the calling thread only and takes no ownership; the object's destructor
    // clears it when run on the same thread.
    t_winThread = pThread;
}
