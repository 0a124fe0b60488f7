// CWinThread and the thread functions of the MFC subset.
//
// A worker thread runs a plain function (AfxBeginThread with an
// AFX_THREADPROC). A thread object of a class derived from CWinThread (a
// user-interface thread; CWinApp for the main thread) runs InitInstance,
// then Run when that succeeded, else ExitInstance. Run is the message loop:
// PreTranslateMessage, dispatch, OnIdle while the queue is empty, until
// WM_QUIT; then ExitInstance.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/cmdtarget.h"
#include "win/threads.h"
#include "ui/messages.h"

class CWnd;

typedef UINT(AFX_CDECL* AFX_THREADPROC)(LPVOID);

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)

public:
    CWinThread();
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    ~CWinThread() override;

    // Starts the thread (suspended with CREATE_SUSPENDED); FALSE when it
    // cannot be created. The stack size is a hint, as for ::CreateThread.
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0,
                      LPSECURITY_ATTRIBUTES lpSecurityAttrs = NULL);

    int GetThreadPriority();
    BOOL SetThreadPriority(int nPriority);
    DWORD SuspendThread();
    DWORD ResumeThread();
    operator HANDLE() const { return m_hThread; }

    virtual BOOL InitInstance();
    // The message loop; returns ExitInstance's code after WM_QUIT.
    virtual int Run();
    virtual int ExitInstance();
    // Lets the message's window and its parents (up to the main window)
    // translate it, then the main window; thread messages go to the
    // thread's ON_THREAD_MESSAGE entries.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Idle work with the queue empty: lCount 0 updates the main window's
    // command user interface (WM_IDLEUPDATECMDUI), 1 frees temporary
    // objects. TRUE asks for more idle calls.
    virtual BOOL OnIdle(LONG lCount);
    // Gets and dispatches one message; FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    // FALSE for messages that come often and change nothing worth an idle
    // pass (mouse moves to the same point, WM_PAINT, WM_SYSTIMER).
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual BOOL ProcessMessageFilter(int code, LPMSG lpMsg);
    // Deletes the object when m_bAutoDelete is set; run when the thread ends.
    virtual void Delete();
    virtual CWnd* GetMainWnd();

    HANDLE m_hThread;
    DWORD m_nThreadID;
    // The object deletes itself when its thread ends (the default).
    BOOL m_bAutoDelete;
    CWnd* m_pMainWnd;
    CWnd* m_pActiveWnd;
    AFX_THREADPROC m_pfnThreadProc;
    LPVOID m_pThreadParams;
    // The message being handled by Run.
    MSG m_msgCur;
    // The exit code of the loop (WM_QUIT's wParam).
    int m_nExitCode = 0;

protected:
    BOOL DispatchThreadMessageEx(MSG* pMsg);
    POINT m_ptCursorLast{-1, -1};
    UINT m_nMsgLast = 0;
};

// Starts a worker thread running pfnThreadProc(pParam) and returns its
// object, or NULL. With CREATE_SUSPENDED the thread waits for ResumeThread,
// so m_bAutoDelete can be changed before it runs.
CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam,
                                  int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                                  DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = NULL);
// Starts a thread whose object is a new object of a class derived from
// CWinThread (DECLARE_DYNCREATE); NULL when the class cannot be created.
CWinThread* AFXAPI AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL,
                                  UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                                  LPSECURITY_ATTRIBUTES lpSecurityAttrs = NULL);
// Ends the calling thread of a CWinThread (unwinding, so destructors run);
// with bDelete the object is deleted as when its thread returns.
[[noreturn]] void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);
// The CWinThread of the calling thread, or NULL.
CWinThread* AFXAPI AfxGetThread();

namespace qx {
// Makes pThread the calling thread's CWinThread (the application object of
// the main thread registers itself so).
void SetCurrentWinThread(CWinThread* pThread);
} // namespace qx

#pragma GCC visibility pop
