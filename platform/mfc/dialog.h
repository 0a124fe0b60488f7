// CDialog: a dialog from a template of the module's resources, modal
// (DoModal) or modeless and child (Create), with data exchange on
// initialisation and on OK.
//
//   class CLineDlg : public CDialog {
//   public:
//       explicit CLineDlg(CWnd* pParent = NULL) : CDialog(IDD_LINE, pParent) {}
//       CString m_strName;
//       int m_nSpeed = 64;
//   protected:
//       void DoDataExchange(CDataExchange* pDX) override {
//           CDialog::DoDataExchange(pDX);
//           DDX_Text(pDX, IDC_NAME, m_strName);
//           DDX_Text(pDX, IDC_SPEED, m_nSpeed);
//           DDV_MinMaxInt(pDX, m_nSpeed, 1, 2048);
//       }
//       BOOL OnInitDialog() override;
//       afx_msg void OnApply();
//       DECLARE_MESSAGE_MAP()
//   };
#pragma once
#pragma GCC visibility push(default)

#include "mfc/wnd.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    CDialog();
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // A modeless dialog (or a child dialog with a DS_CONTROL | WS_CHILD
    // template); the parent is the main window when null.
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
                                void* lpDialogInit = nullptr);
    // Prepares DoModal with a template in memory.
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
                           void* lpDialogInit = nullptr);

    // Runs the dialog modally: its owner is disabled, the thread's message
    // loop (with PreTranslateMessage) runs until EndDialog; the result is
    // EndDialog's value, -1 when the dialog could not be made.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT lpRect) const;

    // Loads the members into the controls (UpdateData(FALSE)); TRUE lets
    // the dialog manager give the focus to the first control.
    virtual BOOL OnInitDialog();
    virtual void OnSetFont(CFont* pFont);
    // OK: UpdateData(TRUE), and EndDialog(IDOK) when it succeeded.
    virtual void OnOK();
    virtual void OnCancel();

    // TRUE when the dialog is to be centred after OnInitDialog (a popup
    // whose template gives no position).
    BOOL CheckAutoCenter();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // This dialog's map, then its owner's, then the thread's (application).
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    LPCTSTR m_lpszTemplateName;
    LPCDLGTEMPLATE m_lpDialogTemplate;
    void* m_lpDialogInit;
    CWnd* m_pParentWnd;
    HWND m_hWndTop;
    UINT m_nIDHelp;
    int m_nModalResult;

protected:
    virtual void PreInitDialog();
    // The modal loop: PreTranslateMessage, idle work (WM_KICKIDLE), until
    // EndDialog.
    int RunModalLoop(DWORD dwFlags = 0);
    BOOL ContinueModal();
    void EndModalLoop(int nResult);

    afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
    afx_msg LRESULT HandleSetFont(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateFromTemplate(LPCTSTR lpszTemplateName, LPCDLGTEMPLATE lpTemplate, CWnd* pParentWnd,
                            bool modal);
    bool m_bContinueModal = false;
    bool m_bInModalLoop = false;
};

// The dialog procedure of CDialog windows (the map does the work).
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

#define MLF_NOIDLEMSG 0x0001
#define MLF_NOKICKIDLE 0x0002
#define MLF_SHOWONIDLE 0x0004

#pragma GCC visibility pop
