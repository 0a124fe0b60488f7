// The small dialogs of a configuration transfer: the question before a
// write, names for received, renamed and converted files, the warning
// before the tester's backup is replaced, and the two progress windows.
//
//   CConfRename rename;
//   CString path = u"C:\\Cfg\\a.hcn";
//   if (rename.DoModal(path) == IDOK) ... // path holds the new name
#pragma once

#include <afxwin.h>

#define IDD_CONF_WAIT 269
#define IDD_CONF_SAVE_CONVERTED 272
#define IDD_CONF_FILE_NAME 274
#define IDD_CONF_UPLOAD 275
#define IDD_CONF_RENAME 276
#define IDD_CONF_REPLACE_WARNING 291
#define IDD_CONF_DOWN_QUESTION 330

enum : int {
    IDC_XFER_NAME = 1010,
    IDC_XFER_BROWSE = 1237,
    IDC_XFER_CONNECTED_ONLY = 1446,
    IDC_XFER_DEFAULT = 1419,
    IDC_XFER_MANUAL = 1423,
    IDC_XFER_STATUS = 1395,
    IDC_XFER_PROGRESS = 1394,
    IDC_XFER_SAVE_TO_FILE = 1400,
    IDC_XFER_WITHOUT_SAVING = 1399,
    IDC_XFER_WARNING = 1425,
    IDC_XFER_WARNING_TEXT = 1426,
};

// Results of the question before a write.
enum : int { kWriteEverything = 1, kWriteWithMap = 20, kWriteChosen = 21 };

// Whether a file of that path exists.
bool XferFileExists(const CString& path);
// The name with ".hcn" appended unless it ends in exactly ".hcn".
CString WithHcnExtension(const CString& name);
// Why a file name cannot be given to a file in the folder (a path
// separator, or more bytes than the system takes for a name); empty when
// it can.
CString XferNameRefusal(const CString& name);

// "Todos" 1, "Defecto" 20, "Selección manual" 21; 2 when closed otherwise.
class CConfDownQuestion : public CDialog {
public:
    explicit CConfDownQuestion(CWnd* parent = nullptr) : CDialog(IDD_CONF_DOWN_QUESTION, parent) {}

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// Proposes a free name for a received configuration from the tester's
// model and firmware; the user may change it.
class CConfFileName : public CDialog {
public:
    explicit CConfFileName(CWnd* parent = nullptr) : CDialog(IDD_CONF_FILE_NAME, parent) {}
    // path: the folder in, the chosen full path out (in every case).
    INT_PTR DoModal(CString& path, int typeCode, int major, int minor, int build, DWORD serial);

    // The name proposed in the folder; connectedOnly takes only the
    // connected model's abbreviation as prefix.
    static CString ProposeName(const CString& directory, int typeCode, bool connectedOnly, int major,
                               int minor, int build, DWORD serial);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Propose();

    CString m_strDirectory, m_strName;
    int m_nType = 0, m_nMajor = 0, m_nMinor = 0, m_nBuild = 0;
    DWORD m_dwSerial = 0;
};

// A new name for a file; the folder stays.
class CConfRename : public CDialog {
public:
    explicit CConfRename(CWnd* parent = nullptr) : CDialog(IDD_CONF_RENAME, parent) {}
    // path in and out: rebuilt from the folder and the edited name in every case.
    INT_PTR DoModal(CString& path);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CString m_strDirectory, m_strName;
};

// The name a converted configuration is saved under, or none.
class CConfSaveConverted : public CDialog {
public:
    enum Result { kSaveToFile = 1, kBack = 2, kWithoutSaving = 3 };
    explicit CConfSaveConverted(CWnd* parent = nullptr) : CDialog(IDD_CONF_SAVE_CONVERTED, parent) {}
    // path in and out; returns a Result.
    int DoModal(CString& path);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CString m_strPath, m_strName;
    int m_nResult = kBack;
};

// The warning before the tester's saved configuration is replaced.
class CConfDownWarningDlg : public CDialog {
public:
    explicit CConfDownWarningDlg(CWnd* parent = nullptr) : CDialog(IDD_CONF_REPLACE_WARNING, parent) {}

protected:
    BOOL OnInitDialog() override;
};

// The notice while a configuration is received; Close tells the owner
// (WM_USER+24) and takes the window away.
class CConfUpload : public CDialog {
public:
    explicit CConfUpload(CWnd* owner) : CDialog(IDD_CONF_UPLOAD, owner), m_pOwner(owner) {}
    BOOL Create() { return CDialog::Create(IDD_CONF_UPLOAD, m_pOwner); }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;

private:
    CWnd* m_pOwner;
};

// The progress of a write, one step a packet.
class CConfWait : public CDialog {
public:
    explicit CConfWait(CWnd* owner) : CDialog(IDD_CONF_WAIT, owner), m_pOwner(owner) {}
    BOOL Create() { return CDialog::Create(IDD_CONF_WAIT, m_pOwner); }
    // The bar's range takes 16 bits: larger counts are clamped.
    void SetRange(int packets);
    void Step();
    void Complete();
    void ShowWaitText();
    int GetRange() const { return m_nRange; }
    int GetCounter() const { return m_nCounter; }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;

private:
    CWnd* m_pOwner;
    int m_nRange = 0;
    int m_nCounter = 0;
};
