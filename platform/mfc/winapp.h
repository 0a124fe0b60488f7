// CWinApp: the application object, the recent-file list, the wait cursor
// and the application-wide helpers (AfxGetApp, AfxMessageBox, ...).
//
// A program has one global object of its class derived from CWinApp; its
// main() calls AfxWinMain, which runs InitInstance, then Run (the message
// loop) until the main window is gone, then ExitInstance.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/afxres.h"
#include "mfc/collections.h"
#include "mfc/module_state.h"
#include "mfc/cmdline.h"
#include "mfc/thread.h"
#include "mfc/wnd.h"
#include "win/registry.h"
#include "win/modules.h"

#include <vector>

class CDocument;
class CDocManager;
class CDocTemplate;
class CRecentFileList;

class CPrintDialog;

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)

public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // ---- what the program is ----
    LPCTSTR m_pszAppName; // the name (AFX_IDS_APP_TITLE, else the program file's)
    LPCTSTR m_pszExeName; // the program file name without extension
    LPCTSTR m_pszHelpFilePath;
    LPCTSTR m_pszProfileName; // the registry subkey of the profile (the app name)
    LPCTSTR m_pszRegistryKey; // the company key of SetRegistryKey
    HINSTANCE m_hInstance;
    LPTSTR m_lpCmdLine; // the arguments after the program name
    int m_nCmdShow;
    CDocManager* m_pDocManager;
    // While ProcessShellCommand prints from the command line.
    CCommandLineInfo* m_pCmdInfo;

    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int ExitInstance() override;
    int Run() override;
    BOOL OnIdle(LONG lCount) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);
    virtual void DoWaitCursor(int nCode);
    // Opens a document by name through the document manager; null when
    // there is none or the open fails.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    // Runs a print dialog with the application's printer choice and keeps
    // what the user chose for the next one; returns the dialog's result.
    virtual int DoPrintDialog(CPrintDialog* pPD);
    HGLOBAL m_hDevMode = nullptr;
    HGLOBAL m_hDevNames = nullptr;
    // ---- document templates (the document manager, made on first use) ----
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    int GetOpenDocumentCount();
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);
    // A shell command from another start of the program ("[open("...")]").
    virtual BOOL OnDDECommand(LPTSTR lpszCommand);

    // ---- command line and shell ----
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    // Takes shell open requests of later starts of the program (over a
    // socket of this user); a later start hands its request over and ends.
    void EnableShellOpen();
    // Carries out the requests later starts handed over (the layer calls it
    // when one comes, and when the program is idle).
    void RunHandedOverCommands();
    // Registers every file type added with AddShellFileType under the
    // registry store's classes root: ".ext" -> file type id, with its name,
    // icon, and the open (and, with bCompat, print and printto) commands.
    void RegisterShellFileTypes(BOOL bCompat = FALSE);
    void UnregisterShellFileTypes();
    // A document type the shell should open with this program (the document
    // templates add theirs).
    void AddShellFileType(LPCTSTR lpszFilterExt, LPCTSTR lpszFileTypeId, LPCTSTR lpszFileTypeName);

    // ---- profile (the registry store) ----
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCTSTR lpszSection);
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    // A null entry deletes the section, a null value the entry.
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    // *ppData is allocated with new BYTE[] (the caller deletes it).
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
    BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes);
    // Reads the recent-file list (nMaxMRU entries, 0 for none) and settings.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();

    // ---- cursors and icons ----
    HCURSOR LoadCursor(LPCTSTR lpszResourceName) const;
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const;
    HICON LoadIcon(LPCTSTR lpszResourceName) const;
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadStandardIcon(LPCTSTR lpszIconName) const;

    // ---- standard commands (map them in the application's message map) ----
    afx_msg void OnAppExit();
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    afx_msg BOOL OnOpenRecentFile(UINT nID);

    CRecentFileList* m_pRecentFileList;
    int m_nWaitCursorCount;
    UINT m_nNumPreviewPages;

protected:
    DECLARE_MESSAGE_MAP()

private:
    friend struct CWinAppAccess;
    CString m_strAppName, m_strExeName, m_strProfileName, m_strRegistryKey, m_strCmdLine;
    struct ShellType {
        CString ext, id, name;
    };
    std::vector<ShellType> m_shellTypes;
    struct ShellServer;
    ShellServer* m_pShellServer;
    bool m_bForwardShellCommands;
    friend struct ShellServer;
    void StopShellServer();
    // Hands the command line's request over to the running program of this
    // session; true when it took it (this start then ends).
    bool HandOverShellCommand(const CCommandLineInfo& info);
    // Before the start-up: hands a file of the command line to a running
    // program of this session that listens; true when it took it.
    bool HandOverCommandLine();
};

// The recent-file list of the File menu (ID_FILE_MRU_FILE1...).
class CRecentFileList {
public:
    CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                    int nMaxDispLen = 30);
    virtual ~CRecentFileList();

    int GetSize() const { return m_nSize; }
    CString& operator[](int nIndex);
    // Puts the file first (moving it when already listed).
    virtual void Add(LPCTSTR lpszPathName);
    virtual void Remove(int nIndex);
    // The menu text of entry nIndex: the file name, or its path shortened
    // to fit m_nMaxDisplayLength (the file name always shown).
    virtual BOOL GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                BOOL bAtLeastName = TRUE) const;
    // Replaces the menu item of pCmdUI with "&1 name" ... entries.
    virtual void UpdateMenu(CCmdUI* pCmdUI);
    virtual void ReadList();
    virtual void WriteList();

    int m_nSize;
    CString* m_arrNames;
    CString m_strSectionName;
    CString m_strEntryFormat;
    UINT m_nStart;
    int m_nMaxDisplayLength;
    CString m_strOriginal; // the menu text of the empty list
};

// Shows the wait cursor for its lifetime.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};

CWinApp* AFXAPI AfxGetApp();
CWnd* AFXAPI AfxGetMainWnd();
// A message box owned by the main window (or its active popup), captioned
// with the application name.
int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
BOOL AFXAPI AfxInitRichEdit();
BOOL AFXAPI AfxInitRichEdit2();
BOOL AFXAPI AfxOleInit();
void AFXAPI AfxPostQuitMessage(int nExitCode);
// The program's entry: stores the arguments, then runs the application
// object's InitApplication, InitInstance, Run (or ExitInstance).
int AFXAPI AfxWinMain(int argc, char** argv);

extern "C" {
HRESULT WINAPI CoInitialize(LPVOID pvReserved);
HRESULT WINAPI CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
void WINAPI CoUninitialize();
HRESULT WINAPI OleInitialize(LPVOID pvReserved);
void WINAPI OleUninitialize();
}

namespace qx {
// The arguments AfxWinMain received (without the program name), UTF-16.
const CStringArray& CommandLineArguments();
void SetCommandLineArguments(int argc, char** argv);
// Where a message box of the framework goes (tests may replace it):
// owner, text, caption, MB_* type -> ID* answer.
typedef int (*MessageBoxHandler)(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
} // namespace qx

#pragma GCC visibility pop
