// CZodovMDIApp: the application object of the main program. Its start-up
// creates the trace document type, reads the settings, binds the result
// viewer and the decoder, creates the main frame, shows the splash screen,
// processes the command line, restores the window layout and offers to
// recover unfinished recordings; its shut-down frees what it bound.
#pragma once

#include "binders.h"
#include "devlink.h"
#include "regstorage.h"
#include "startswitches.h"

#include <afxwin.h>

#include <vector>

class CMultiDocTemplate;
class CMainFrame;
class CSetDocument;
class CTraceMDIDoc;

// The number of window sets whose names the application keeps.
constexpr int kMaxWindowSets = 16;

class CZodovMDIApp : public CWinApp {
public:
    // lpszAppName names the application (the framework's profile and the
    // shell-open channel); the program passes none and is "ZodovMDI".
    explicit CZodovMDIApp(LPCTSTR lpszAppName = nullptr);
    ~CZodovMDIApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    // Tells the settings not written since the last time.
    BOOL OnIdle(LONG lCount) override;

    BOOL ReadSettings(CRegStorage& reg, BOOL bFirstStart);
    void ReadWindowSets(CRegStorage& reg);
    void InstallShellFileTypes();
    void UnregisterShellFileTypes();
    void RefreshShellIcons();
    void SetActiveWindowSet(int n);

    // ---- traces of the testers ----
    // A new recording document of these devices with its temporary file;
    // none when either fails (the new document then stays open).
    CTraceMDIDoc* NewTraceDocument(const DEVICE_ENTRY* list, int count);
    // A new trace of the devices the main frame chooses, connected and
    // recording.
    void NewTrace();
    // The open trace documents, in the template's order.
    std::vector<CTraceMDIDoc*> TraceDocuments() const;
    // Connects the serial testers that came since the last scan.
    void AutoConnect();
    // Offers the recordings that a crash left ("TmpFile").
    void RecoverTmpFiles();
    // Tells of each settings store that could not be read whole and where
    // it is kept now; those files (the set-aside copies, or the damaged
    // file where it could not be moved).
    std::vector<CString> ReportSetAsideSettings();
    // Registers, for RecoverTmpFiles, the recordings that did not end and
    // that no value names: the temporary trace files in the automatic-save
    // folder now set (a store deleted or emptied forgot them), and those the
    // set-aside stores name or keep in their automatic-save folders.
    void RegisterUnnamedRecordings(const std::vector<CString>& stores);
    // Tells each settings file that a change could not be written to (once
    // per failure, with the file and the reason); TRUE when there was none.
    BOOL TellSettingsNotWritten();

    // ---- result documents ----
    CDocTemplate* GetResultTemplate() const { return m_pMessDll ? m_pResultTemplate : nullptr; }
    CDocument* NewResultDocument();
    void SaveAllResults();
    void CloseAllResults();

    // ---- where things are ----
    CMultiDocTemplate* GetTraceTemplate() const { return m_pTraceTemplate; }
    CDecodeDLL* GetDecoder() const { return m_pDecodeDll; }
    const CString& GetBaseDirectory() const { return m_strBaseDir; }
    const CString& GetInstallDirectory() const { return m_strInstallDir; }
    BOOL IsFirstStart() const { return m_bFirstStart; }
    const StartSwitches& GetStartSwitches() const { return m_switches; }
    QX_OPTION_BLOCK& GetOptionBlock() { return m_options; }
    BOOL WasDdeStart() const { return m_bDdeStart; }
    // Message 1273: the installation lacks a library of the suite.
    static void ReportMissingLibrary(LPCWSTR pszName);

    // ---- settings (names as stored) ----
    DWORD m_dwDecHori = 0;
    DWORD m_dwShowRemSignals = 0;
    DWORD m_dwAutoConnectZodov = 0;
    DWORD m_dwAutoSaveMPToXML = 0;
    DWORD m_dwSetNo = 0;
    DWORD m_dwMaxSet = 10;
    CString m_strSetNames[kMaxWindowSets];
    CString m_strOpenFile, m_strHmpDir, m_strHcnDir, m_strQtfDir, m_strFltDir;
    CString m_strAutoSavePath;
    // The automatic-save folder when this start had to make it (else empty).
    CString m_strAutoSaveMadeNow;
    DWORD m_dwAutoSaveFrameEnable = 0;
    DWORD m_dwAutoSaveFrameNo = 100000;
    DWORD m_dwAutoSaveFrameFlush = 25;
    DWORD m_dwAutoSaveTimeEnabled = 0;
    DWORD m_dwAutoSaveTimeHour = 24;
    DWORD m_dwAutoSaveTimeDay = 0;
    DWORD m_dwAutoSaveTime[2] = {126000, 0};
    // The filter file chosen in the open dialog's panel for the file being
    // opened (empty for none).
    CString m_strOpenFilterPath;

protected:
    // ---- commands ----
    afx_msg void OnFileOpenAny();
    afx_msg void OnFileOpenTrace();
    afx_msg void OnFileOpenHmp();
    afx_msg void OnUpdateFileOpenHmp(CCmdUI* pCmdUI);
    afx_msg void OnSaveAllResults();
    afx_msg void OnCloseAllResults();
    afx_msg void OnOpenManual();
    afx_msg void OnOfflineConfig();
    afx_msg void OnNewTraceWindow();
    afx_msg void OnUpdateNewTraceWindow(CCmdUI* pCmdUI);
    afx_msg void OnDecodeHorizontal();
    afx_msg void OnUpdateDecodeHorizontal(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAutoSaveSettings(CCmdUI* pCmdUI);
    afx_msg void OnFilePrintSetup();
    afx_msg void OnFileNewTrace();
    afx_msg void OnUpdateFileNewTrace(CCmdUI* pCmdUI);
    afx_msg void OnConfigManagement();
    // The option dialogs and the about box (appoptions.cpp).
    afx_msg void OnAutoSaveSettings();
    afx_msg void OnStandardDirectories();
    afx_msg void OnAppAbout();
    DECLARE_MESSAGE_MAP()

private:
    // The installation folder and the first-start indicator; reg is on the
    // version key.
    void FindInstallation(CRegStorage& reg);
    BOOL BindResultViewer();
    void ShowSplash(BOOL bShow);
    // The open dialog for one row of the file-type table (40044, 1026, 40055).
    void OpenWithDialog(UINT nFilterId);
    // Reads a DWORD with migration; a missing one gets its default, written.
    static void ReadDwordOrWrite(CRegStorage& reg, LPCWSTR pszName, DWORD& dwValue, DWORD dwDefault);

    CMultiDocTemplate* m_pTraceTemplate = nullptr;
    CMessDll* m_pMessDll = nullptr;
    CDocTemplate* m_pResultTemplate = nullptr;
    CDecodeDLL* m_pDecodeDll = nullptr;
    CString m_strBaseDir, m_strInstallDir;
    BOOL m_bFirstStart = FALSE;
    BOOL m_bDdeStart = FALSE;
    StartSwitches m_switches;
    QX_OPTION_BLOCK m_options{};
    // The previous auto-connect scan: its count and its devices.
    DWORD m_nAutoConnectCount = 0;
    DEVICE_ENTRY m_autoConnectList[64] = {};
};

CZodovMDIApp* ZodovApp();
