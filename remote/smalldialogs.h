// The small modal dialogs of the remote program: the tester's identity, the
// screenshot folder setting, the wait for remote mode, and the program's
// version.
#pragma once

#include <afxwin.h>

#include <functional>

#define ZODOV_ID_SIZE 76

// The identity the tester sent: type, serial number, versions, creation
// date and country, read by the identity's structure version.
class CZodovID : public CDialog {
public:
    explicit CZodovID(CWnd* pParent = nullptr);
    // Shows the 76-byte identity.
    virtual INT_PTR DoModal(const BYTE* identity);

    CString m_strType, m_strSerial, m_strLoader, m_strSoftware, m_strDate, m_strHardware, m_strCountry;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Fills the texts; FALSE for a structure version without a layout.
    BOOL FillTexts();

    const BYTE* m_pIdentity = nullptr;

private:
    using CDialog::DoModal;
};

// The text of a country code of the identity; empty for codes it does not
// know.
CString ZodovCountryText(WORD code);

// The folder for saved display pictures.
class CSettings : public CDialog {
public:
    explicit CSettings(CWnd* pParent = nullptr);
    // Edits *folder; on OK it is rewritten, ending with a backslash.
    virtual INT_PTR DoModal(CString* folder);

    CString m_strFolder;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnBrowse();
    DECLARE_MESSAGE_MAP()

    CString* m_pFolder = nullptr;

private:
    using CDialog::DoModal;
};

// Shown while the program waits for the tester to enter remote mode; the
// main window ends it with OK when it does.
class CStart : public CDialog {
public:
    enum { START_WITHOUT_TESTER = 3 };
    explicit CStart(CWnd* pParent = nullptr);
    // The dialog's result, or START_WITHOUT_TESTER for button 1306.
    INT_PTR DoModal() override;

    BOOL m_bStartWithoutTester = FALSE;
    // Said under the wait text once m_nNoticeAfterMs have passed (0: at
    // once) while the dialog still waits; nothing when empty.
    CString m_strNotice;
    UINT m_nNoticeAfterMs = 0;
    // Called every m_nRetryEveryMs while the dialog waits, when set: the
    // window opens the port of a tester that went away anew.
    std::function<void()> m_retry;
    UINT m_nRetryEveryMs = 1000;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnStartWithoutTester();
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()
};

// The program's name and version from its version block.
class CAboutDlg : public CDialog {
public:
    CAboutDlg();

    CString m_strVersion;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void FillVersionText();
};
