// CWinThread and the thread functions of the MFC subset.
//
// A worker thread runs a plain function (AfxBeginThread with an
// AFX_THREADPROC). A thread object of a class derived from CWinThread runs
// InitInstance, then Run when that succeeded, else ExitInstance. CWinApp
// derives from CWinThread for the main thread, and message maps come with
// CCmdTarget: both are added by the application framework, which puts
// CCmdTarget between CObject and CWinThread and gives Run its message loop.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/object.h"
#include "win/threads.h"

class CWnd;
struct tagMSG;

typedef UINT(AFX_CDECL* AFX_THREADPROC)(LPVOID);

class CWinThread : public CObject {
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
    // The thread's work after InitInstance; returns the exit code. Without a
    // message loop it ends the thread through ExitInstance.
    virtual int Run();
    virtual int ExitInstance();
    virtual BOOL PreTranslateMessage(tagMSG* pMsg);
    virtual BOOL OnIdle(LONG lCount);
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
