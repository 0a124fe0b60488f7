#include "mfc/winapp.h"
#include "mfc/message_box_for.h"

#include "mfc/doc_manager.h"
#include "mfc/exceptions.h"
#include "mfc/module_state.h"
#include "mfc/wnd_state.h"
#include "win/codepage.h"
#include "win/modules.h"
#include "mfc/settings_told.h"

#include <atomic>
#include <mutex>

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

struct CWinAppAccess {
    static void SetCommandLine(CWinApp* app, const CString& line) {
        app->m_strCmdLine = line;
        app->m_lpCmdLine = const_cast<LPTSTR>(app->m_strCmdLine.GetString());
    }
    static bool HandOverCommandLine(CWinApp* app) { return app->HandOverCommandLine(); }
};

namespace {

std::mutex g_argsLock;
CStringArray& Arguments() {
    static auto* args = new CStringArray;
    return *args;
}

std::atomic<qx::MessageBoxHandler> g_messageBoxHandler{nullptr};

// The application whose ExitInstance ended the program's settings.
std::atomic<const CWinApp*> g_settingsEndedBy{nullptr};

int ShowMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    if (auto handler = g_messageBoxHandler.load()) return handler(owner, text, caption, type);
    return ::MessageBoxW(owner, text, caption, type);
}

// The program file's name without folder and extension.
CString ExeName() {
    WCHAR path[1024] = {};
    DWORD n = ::GetModuleFileNameW(nullptr, path, 1024);
    CString name(path, (int)n);
    int slash = std::max(name.ReverseFind(u'\\'), name.ReverseFind(u'/'));
    if (slash >= 0) name = name.Mid(slash + 1);
    int dot = name.ReverseFind(u'.');
    if (dot > 0) name = name.Left(dot);
    return name;
}

// The framework's message box: owned by the top-level window of the window
// given, else by the main window (or its active popup); a box without an
// icon gets the one its buttons suggest.
int FrameworkMessageBox(LPCTSTR lpszPrompt, UINT nType, LPCTSTR caption, CWnd* window = nullptr) {
    HWND hWndTop = nullptr;
    CWnd* pOwner = CWnd::GetSafeOwner(window, &hWndTop);
    if ((nType & MB_ICONMASK) == 0) {
        switch (nType & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL:
            nType |= MB_ICONEXCLAMATION;
            break;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            nType |= MB_ICONQUESTION;
            break;
        default:
            break;
        }
    }
    return ShowMessageBox(qx::SafeHwnd(pOwner), lpszPrompt ? lpszPrompt : u"", caption ? caption : u"",
                          nType);
}

// CException::ReportError shows its message as the framework's message box
// (through the application's DoMessageBox). Installed by the application
// object, which is made after the layer's own default hook.
int ReportThroughMessageBox(LPCWSTR text, UINT nType, UINT messageId) {
    if (text) return AfxMessageBox(text, nType);
    return AfxMessageBox(messageId, nType);
}

} // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pszAppName(nullptr), m_pszExeName(nullptr), m_pszHelpFilePath(nullptr), m_pszProfileName(nullptr),
      m_pszRegistryKey(nullptr), m_hInstance(nullptr), m_lpCmdLine(nullptr), m_nCmdShow(SW_SHOWNORMAL),
      m_pDocManager(nullptr), m_pCmdInfo(nullptr), m_pRecentFileList(nullptr), m_nWaitCursorCount(0),
      m_nNumPreviewPages(0), m_pShellServer(nullptr), m_bForwardShellCommands(false) {
    if (lpszAppName) {
        m_strAppName = lpszAppName;
        m_pszAppName = m_strAppName;
    }
    // The module whose global object this is (or the program's) gets it as
    // its application.
    AFX_MODULE_STATE* state = qx::ModuleStateFromAddress(this);
    if (!state->m_pCurrentWinApp) state->m_pCurrentWinApp = this;
    m_hInstance = state->m_hCurrentInstanceHandle;
    m_bAutoDelete = FALSE;
    m_nThreadID = ::GetCurrentThreadId();
    qx::SetReportErrorHook(ReportThroughMessageBox);
    if (!AfxGetThread()) qx::SetCurrentWinThread(this);
}

CWinApp::~CWinApp() {
    StopShellServer();
    delete m_pDocManager;
    m_pDocManager = nullptr;
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    AFX_MODULE_STATE* state = qx::ModuleStateFromAddress(this);
    if (state->m_pCurrentWinApp == this) state->m_pCurrentWinApp = nullptr;
    AFX_MODULE_STATE* program = qx::ModuleStateOf(nullptr);
    if (program->m_pCurrentWinApp == this) program->m_pCurrentWinApp = nullptr;
    if (AfxGetThread() == this) qx::SetCurrentWinThread(nullptr);
    const CWinApp* self = this;
    g_settingsEndedBy.compare_exchange_strong(self, nullptr);
}

BOOL CWinApp::InitApplication() {
    // The names: the title string (AFX_IDS_APP_TITLE) or the program file's.
    m_strExeName = ExeName();
    m_pszExeName = m_strExeName;
    if (!m_pszAppName) {
        CString title;
        if (!title.LoadString(AFX_IDS_APP_TITLE) || title.IsEmpty()) title = m_strExeName;
        m_strAppName = title;
        m_pszAppName = m_strAppName;
    }
    qx::SetModuleAppName(qx::ModuleStateFromAddress(this), m_pszAppName);
    if (!m_pszProfileName) {
        m_strProfileName = m_pszAppName;
        m_pszProfileName = m_strProfileName;
    }
    return TRUE;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    // Later starts open their files themselves from now on.
    StopShellServer();
    if (m_pRecentFileList) m_pRecentFileList->WriteList();
    // A library's application ends with its library; the program's ends
    // the program, once.
    if (qx::ModuleStateOf(nullptr)->m_pCurrentWinApp == this && g_settingsEndedBy != this) {
        g_settingsEndedBy = this;
        qx::EndProgramSettings();
    }
    return m_nExitCode;
}

int CWinApp::Run() {
    // Without a main window nothing would end the loop.
    if (m_pMainWnd == nullptr) ::PostQuitMessage(0);
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount) {
    if (lCount <= 0) {
        // A request whose wake-up a modal loop dropped (a thread message
        // has no window to go to there).
        RunHandedOverCommands();
        CWinThread::OnIdle(lCount);
    } else if (lCount == 1) {
        CWinThread::OnIdle(lCount);
    }
    return lCount < 1;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
    // A shell request that came before there was a main window.
    if (pMsg->hwnd == nullptr && pMsg->message == qx::ShellCommandMessage()) {
        qx::HandleShellCommandMessage(nullptr, pMsg->wParam, pMsg->lParam, nullptr);
        return TRUE;
    }
    return CWinThread::PreTranslateMessage(pMsg);
}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) {
    return FrameworkMessageBox(lpszPrompt, nType, m_pszAppName ? m_pszAppName : AfxGetAppName());
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName) {
    return m_pDocManager ? m_pDocManager->OpenDocumentFile(lpszFileName) : nullptr;
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    if (!m_pDocManager) m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
    return m_pDocManager ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const {
    return m_pDocManager->GetNextDocTemplate(pos);
}

int CWinApp::GetOpenDocumentCount() {
    return m_pDocManager ? m_pDocManager->GetOpenDocumentCount() : 0;
}

BOOL CWinApp::SaveAllModified() {
    return m_pDocManager ? m_pDocManager->SaveAllModified() : TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
    if (m_pDocManager) m_pDocManager->CloseAllDocuments(bEndSession);
}

void CWinApp::OnFileNew() {
    if (m_pDocManager) m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen() {
    if (m_pDocManager) m_pDocManager->OnFileOpen();
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName) {
    if (m_pRecentFileList && lpszPathName && *lpszPathName) m_pRecentFileList->Add(lpszPathName);
}

void CWinApp::OnAppExit() {
    if (CWnd* pMain = AfxGetMainWnd()) pMain->SendMessage(WM_CLOSE);
}

HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const {
    return ::LoadCursorW(AfxFindResourceHandle(lpszResourceName, RT_GROUP_CURSOR), lpszResourceName);
}
HCURSOR CWinApp::LoadCursor(UINT nIDResource) const {
    return LoadCursor(MAKEINTRESOURCEW(nIDResource));
}
HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const {
    return ::LoadCursorW(nullptr, lpszCursorName);
}

HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const {
    return ::LoadIconW(AfxFindResourceHandle(lpszResourceName, RT_GROUP_ICON), lpszResourceName);
}
HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return LoadIcon(MAKEINTRESOURCEW(nIDResource));
}
HICON CWinApp::LoadStandardIcon(LPCTSTR lpszIconName) const {
    return ::LoadIconW(nullptr, lpszIconName);
}

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
END_MESSAGE_MAP()

// ---- application-wide helpers -------------------------------------------------------------

CWinApp* AFXAPI AfxGetApp() {
    if (CWinApp* app = AfxGetModuleState()->m_pCurrentWinApp) return app;
    return qx::ModuleStateOf(nullptr)->m_pCurrentWinApp;
}

CWnd* AFXAPI AfxGetMainWnd() {
    if (CWinThread* thread = AfxGetThread()) return thread->GetMainWnd();
    CWinApp* app = AfxGetApp();
    return app ? app->GetMainWnd() : nullptr;
}

int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) {
    if (CWinApp* app = AfxGetApp()) return app->DoMessageBox(lpszText, nType, nIDHelp);
    // No application object: the same box, captioned with the module's name.
    return FrameworkMessageBox(lpszText, nType, AfxGetAppName());
}

int qx::MessageBoxFor(CWnd* window, LPCTSTR text, UINT type) {
    if (!qx::SafeHwnd(window)) return AfxMessageBox(text, type);
    CWinApp* app = AfxGetApp();
    const LPCTSTR caption = app && app->m_pszAppName ? app->m_pszAppName : AfxGetAppName();
    return FrameworkMessageBox(text, type, caption, window);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    if (!text.LoadString(nIDPrompt)) text.Empty();
    if (nIDHelp == (UINT)-1) nIDHelp = nIDPrompt;
    return AfxMessageBox(text, nType, nIDHelp);
}

BOOL AFXAPI AfxInitRichEdit() {
    return TRUE;
}
BOOL AFXAPI AfxInitRichEdit2() {
    return TRUE;
}
BOOL AFXAPI AfxOleInit() {
    return TRUE;
}
void AFXAPI AfxPostQuitMessage(int nExitCode) {
    ::PostQuitMessage(nExitCode);
}

extern "C" {
HRESULT WINAPI CoInitialize(LPVOID) {
    return 0; // S_OK: nothing to set up
}
HRESULT WINAPI CoInitializeEx(LPVOID, DWORD) {
    return 0;
}
void WINAPI CoUninitialize() {}
HRESULT WINAPI OleInitialize(LPVOID) {
    return 0;
}
void WINAPI OleUninitialize() {}
}

int AFXAPI AfxWinMain(int argc, char** argv) {
    qx::SetCommandLineArguments(argc, argv);
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    app->m_nThreadID = ::GetCurrentThreadId();
    qx::SetCurrentWinThread(app);
    int code;
    if (!app->InitApplication()) return app->ExitInstance();
    // A file for the running program of this session goes there before
    // anything of this start shows, as the shell hands it over without
    // starting another program.
    if (CWinAppAccess::HandOverCommandLine(app)) return 0;
    if (!app->InitInstance()) {
        // A main window left behind by a failed start goes too.
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->DestroyWindow();
        code = app->ExitInstance();
    } else {
        code = app->Run();
    }
    return code;
}

namespace qx {

const CStringArray& CommandLineArguments() {
    return Arguments();
}

void SetCommandLineArguments(int argc, char** argv) {
    std::lock_guard<std::mutex> lock(g_argsLock);
    CStringArray& args = Arguments();
    args.RemoveAll();
    CString line;
    for (int i = 1; i < argc; ++i) {
        CString arg(qx::FromUtf8(argv[i]).c_str());
        args.Add(arg);
        if (!line.IsEmpty()) line += u' ';
        // Quoted as a Windows command line would be when it has spaces.
        if (arg.Find(u' ') >= 0)
            line += u"\"" + arg + u"\"";
        else
            line += arg;
    }
    if (CWinApp* app = AfxGetApp()) {
        CWinAppAccess::SetCommandLine(app, line);
    }
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    // Exceptions reported while a handler is set reach it too.
    if (handler) qx::SetReportErrorHook(ReportThroughMessageBox);
    return g_messageBoxHandler.exchange(handler);
}

} // namespace qx
