#include "zodovmdi.h"

#include "childfrm.h"
#include "hmdidocmanager.h"
#include "mainfrm.h"
#include "pathtext.h"
#include "resource.h"
#include "tracemdidoc.h"
#include "tracemdiview.h"

#include "mfc/settings_told.h"

#include <shlobj.h>

void ZodovMDIResourcesLinked();

namespace {

// Our own value under the version key: the build stamp of the program that
// last started. Missing or different means the first start after installing.
constexpr const char16_t* kInstalledBuildValue = u"InstalledBuild";
// The option the result viewer gets: the pages of the interoperability records.
constexpr BYTE kResultViewerOptions = 0x10;
constexpr DWORD kMainFrameStyle = 0xCF8000; // overlapped window, document title added

// The program's build stamp: its version and the time its file was written.
CString BuildStamp(const CString& program) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    CString stamp(u"3.44.0.1");
    if (!program.IsEmpty() && ::GetFileAttributesExW(program, GetFileExInfoStandard, &data)) {
        CString time;
        time.Format(u" %08X%08X", data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime);
        stamp += time;
    }
    return stamp;
}

} // namespace

BEGIN_MESSAGE_MAP(CZodovMDIApp, CWinApp)
ON_COMMAND(ID_APP_EXIT, CWinApp::OnAppExit)
ON_COMMAND(ID_FILE_OPEN, OnFileOpenAny)
ON_COMMAND(ID_FILE_OPEN_TRACE, OnFileOpenTrace)
ON_COMMAND(ID_FILE_OPEN_HMP, OnFileOpenHmp)
ON_UPDATE_COMMAND_UI(ID_FILE_OPEN_HMP, OnUpdateFileOpenHmp)
ON_COMMAND(ID_SAVE_ALL_RESULTS, OnSaveAllResults)
ON_COMMAND(ID_CLOSE_ALL_RESULTS, OnCloseAllResults)
ON_COMMAND(ID_OPEN_MANUAL, OnOpenManual)
ON_COMMAND(ID_OFFLINE_CONFIG, OnOfflineConfig)
ON_COMMAND(ID_NEW_TRACE_WINDOW, OnNewTraceWindow)
ON_UPDATE_COMMAND_UI(ID_NEW_TRACE_WINDOW, OnUpdateNewTraceWindow)
ON_COMMAND(ID_DECODE_HORIZONTAL, OnDecodeHorizontal)
ON_UPDATE_COMMAND_UI(ID_DECODE_HORIZONTAL, OnUpdateDecodeHorizontal)
ON_UPDATE_COMMAND_UI(ID_AUTOSAVE_SETTINGS, OnUpdateAutoSaveSettings)
ON_COMMAND(ID_AUTOSAVE_SETTINGS, OnAutoSaveSettings)
ON_COMMAND(ID_STD_DIRECTORIES, OnStandardDirectories)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
ON_COMMAND(ID_FILE_NEW, OnFileNewTrace)
ON_UPDATE_COMMAND_UI(ID_FILE_NEW, OnUpdateFileNewTrace)
ON_COMMAND(ID_CONFIG_MANAGEMENT, OnConfigManagement)
ON_COMMAND(ID_CONFIG_MANAGEMENT2, OnConfigManagement)
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 15, CWinApp::OnOpenRecentFile)
END_MESSAGE_MAP()

CZodovMDIApp::CZodovMDIApp(LPCTSTR lpszAppName) : CWinApp(lpszAppName) {
    ZodovMDIResourcesLinked();
}

CZodovMDIApp::~CZodovMDIApp() {
    delete m_pDecodeDll;
    delete m_pMessDll;
}

CZodovMDIApp* ZodovApp() {
    return dynamic_cast<CZodovMDIApp*>(AfxGetApp());
}

void CZodovMDIApp::ReadDwordOrWrite(CRegStorage& reg, LPCWSTR pszName, DWORD& dwValue, DWORD dwDefault) {
    if (reg.ReadDword(pszName, dwValue)) return;
    dwValue = dwDefault;
    reg.WriteDword(pszName, dwDefault);
}

void CZodovMDIApp::ReportMissingLibrary(LPCWSTR pszName) {
    CString format, text;
    format.LoadString(IDS_INSTALL_INCOMPLETE);
    text.Format(format, ShownPath(pszName ? pszName : u"").GetString());
    AfxMessageBox(text, MB_OK | MB_ICONSTOP);
}

// ---- start-up -----------------------------------------------------------------------------

BOOL CZodovMDIApp::InitInstance() {
    // 1. Rich-edit views, the framework's profile and four recent files.
    AfxInitRichEdit2();
    SetRegistryKey(u"Tarvo GmbH Vornel");
    LoadStdProfileSettings(4);

    // 2. The document manager and the trace document type.
    if (!m_pDocManager) m_pDocManager = new CHMDIDocManager;
    m_pTraceTemplate = new CMultiDocTemplate(IDR_TRACETYPE, RUNTIME_CLASS(CTraceMDIDoc),
                                             RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CTraceMDIView));
    AddDocTemplate(m_pTraceTemplate);

    // 3. The settings key.
    CRegStorage reg;
    if (!reg.Open(FALSE)) return FALSE;
    const std::vector<CString> setAside = ReportSetAsideSettings();

    // 4-6. Shell open requests, the installation, the settings.
    EnableShellOpen();
    FindInstallation(reg);
    ReadSettings(reg, m_bFirstStart);
    // The recordings no value names (the store set aside, emptied or
    // deleted) are offered all the same.
    RegisterUnnamedRecordings(setAside);

    // 7.
    reg.OpenVersionKey();
    ReadDwordOrWrite(reg, u"AutoConnectZodov", m_dwAutoConnectZodov, 0);
    ReadDwordOrWrite(reg, u"AutoSaveMPToXML", m_dwAutoSaveMPToXML, 0);

    // 8. The result viewer; start-up goes on without it.
    BindResultViewer();

    // 9. The shell's file types, once per installed build.
    if (m_bFirstStart) {
        InstallShellFileTypes();
        reg.OpenVersionKey();
        reg.WriteString(kInstalledBuildValue, BuildStamp(ProgramPath()));
    }

    // 10. The decoder is mandatory.
    m_pDecodeDll = new CDecodeDLL;
    if (!m_pDecodeDll->IsAvailable() || !m_pDecodeDll->Load()) {
        ReportMissingLibrary(u"QXDECODE.DLL");
        delete m_pDecodeDll;
        m_pDecodeDll = nullptr;
        return FALSE;
    }

    // 11. The main frame.
    auto* pFrame = new CMainFrame;
    if (!pFrame->LoadFrame(IDR_MAINFRAME, kMainFrameStyle)) return FALSE;
    m_pMainWnd = pFrame;

    // 12. The command line: a plain start opens no empty trace.
    CZodovCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    m_switches = ScanStartSwitches(m_lpCmdLine);
    ApplyStartSwitches(m_switches, m_options);
    BOOL bSplash = cmdInfo.m_bShowSplash;
    if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileNew) {
        cmdInfo.m_nShellCommand = CCommandLineInfo::FileNothing;
        bSplash = TRUE;
    } else if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileDDE) {
        m_bDdeStart = TRUE;
        bSplash = FALSE;
    }

    // 13.
    ShowSplash(bSplash);
    pFrame->SetTitle(pFrame->m_strProductName);
    pFrame->SetWindowText(pFrame->m_strProductName);

    // 14.
    if (!ProcessShellCommand(cmdInfo)) return FALSE;

    // 15. Window sets and the frame's layout, search, device links, drops.
    ReadWindowSets(reg);
    pFrame->LoadFrameLayout((int)m_dwSetNo);
    pFrame->CreateSearchDialog();
    pFrame->LoadDeviceDLLs();
    pFrame->DragAcceptFiles();

    // 16. Not for a start by the shell's DDE.
    if (!m_bDdeStart) {
        RecoverTmpFiles();
        if (m_switches.bWT) NewTrace();
        if (m_switches.bSerialPreselect) {
            m_options.dwSerialPreselect = 1;
            NewTrace();
        }
        if (m_dwAutoConnectZodov) AutoConnect();
        if (m_dwAutoSaveMPToXML) pFrame->ShowWindow(SW_MINIMIZE);
        pFrame->SetFocus();
    }
    return TRUE;
}

void CZodovMDIApp::FindInstallation(CRegStorage& reg) {
    // The installation is the program's own folder.
    CString program = ProgramPath();
    m_strInstallDir = DirectoryOf(program);
    if (!m_strInstallDir.IsEmpty()) m_strInstallDir.Delete(m_strInstallDir.GetLength() - 1);
    CString installed;
    m_bFirstStart =
        !reg.ReadString(kInstalledBuildValue, installed, FALSE) || installed != BuildStamp(program);
}

BOOL CZodovMDIApp::BindResultViewer() {
    m_pMessDll = new CMessDll;
    m_pResultTemplate = nullptr;
    if (m_pMessDll->Load() && m_pMessDll->m_pfnAnnouncement(&m_pResultTemplate, IDR_TRACETYPE) &&
        m_pMessDll->m_pfnSetMPSWOptions(kResultViewerOptions))
        return TRUE;
    ReportMissingLibrary(u"QXMEASPROT.DLL");
    delete m_pMessDll;
    m_pMessDll = nullptr;
    m_pResultTemplate = nullptr;
    return FALSE;
}

void CZodovMDIApp::ShowSplash(BOOL bShow) {
    CStartupDLL splash;
    if (!splash.Load()) {
        ReportMissingLibrary(u"QXSPLASH.DLL");
        return;
    }
    DWORD ms = 0;
    if (bShow) {
        CRegStorage reg;
        if (reg.Open(FALSE))
            ReadDwordOrWrite(reg, u"StartUpDelay", ms, 2500);
        else
            ms = 2500;
    }
    splash.m_pfnShowStartUp(m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr, ms, u"Quorix 3.44 ...", TRUE);
}

// ---- shut-down ----------------------------------------------------------------------------

namespace {

// The settings not written and the damaged settings files set aside, told
// in the program's language.
BOOL TellSettingsNotKept(CZodovMDIApp& app) {
    const bool noneSetAside = app.ReportSetAsideSettings().empty();
    return app.TellSettingsNotWritten() && noneSetAside;
}

CZodovMDIApp* g_endingApp = nullptr;

BOOL TellSettingsAtTheEnd() {
    return g_endingApp ? TellSettingsNotKept(*g_endingApp) : TRUE;
}

} // namespace

BOOL CZodovMDIApp::OnIdle(LONG lCount) {
    TellSettingsNotKept(*this);
    return CWinApp::OnIdle(lCount);
}

int CZodovMDIApp::ExitInstance() {
    delete m_pMessDll;
    m_pMessDll = nullptr;
    // The recent-file list is written, then the settings another program
    // kept from the store are tried once more; what is still not kept is
    // told, in the program's words.
    g_endingApp = this;
    const qx::SettingsTeller before = qx::SetSettingsTeller(TellSettingsAtTheEnd);
    const int code = CWinApp::ExitInstance();
    qx::SetSettingsTeller(before);
    g_endingApp = nullptr;
    return code;
}
