#include "mfc/thread.h"

IMPLEMENT_DYNAMIC(CWinThread, CObject)

namespace {

thread_local CWinThread* t_winThread = nullptr;
// Cleared by AfxEndThread(code, FALSE).
thread_local bool t_deleteOnExit = true;

// Runs when the thread's function returns or unwinds (AfxEndThread).
struct EndOfThread {
    CWinThread* thread;
    ~EndOfThread() {
        t_winThread = nullptr;
        if (t_deleteOnExit) thread->Delete();
    }
};

DWORD WINAPI ThreadEntry(LPVOID p) {
    auto* thread = static_cast<CWinThread*>(p);
    t_winThread = thread;
    t_deleteOnExit = true;
    EndOfThread end{thread};
    if (thread->m_pfnThreadProc) return thread->m_pfnThreadProc(thread->m_pThreadParams);
    return (DWORD)(thread->InitInstance() ? thread->Run() : thread->ExitInstance());
}

} // namespace

CWinThread::CWinThread()
    : m_hThread(NULL), m_nThreadID(0), m_bAutoDelete(TRUE), m_pMainWnd(NULL), m_pActiveWnd(NULL),
      m_pfnThreadProc(NULL), m_pThreadParams(NULL) {}

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam) : CWinThread() {
    m_pfnThreadProc = pfnThreadProc;
    m_pThreadParams = pParam;
}

CWinThread::~CWinThread() {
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
    return FALSE;
}
int CWinThread::Run() {
    return ExitInstance();
}
int CWinThread::ExitInstance() {
    return 0;
}
BOOL CWinThread::PreTranslateMessage(tagMSG*) {
    return FALSE;
}
BOOL CWinThread::OnIdle(LONG) {
    return FALSE;
}

void CWinThread::Delete() {
    if (m_bAutoDelete) delete this;
}

CWnd* CWinThread::GetMainWnd() {
    return m_pActiveWnd != NULL ? m_pActiveWnd : m_pMainWnd;
}

namespace {
CWinThread* Start(CWinThread* thread, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                  LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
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
    if (!pThreadClass || !pThreadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread))) return NULL;
    auto* thread = static_cast<CWinThread*>(pThreadClass->CreateObject());
    if (!thread) return NULL;
    return Start(thread, nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete) {
    t_deleteOnExit = bDelete != FALSE;
    ::ExitThread(nExitCode);
}

CWinThread* AFXAPI AfxGetThread() {
    return t_winThread;
}

void qx::SetCurrentWinThread(CWinThread* pThread) {
    t_winThread = pThread;
}
