// The progress windows of long transfers: CProgressWindowBase holds their
// common design (a bar, a status text, an error text, "Annuler" and, in its
// place, "Accepter"), CExportHmpToCsvProgress shows the folder CSV export
// (no button while it runs), CUploadProgress (uploadprogress.h) a file that
// a tester uploads.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>

#include "zodovbinfile.h"

#define IDC_PROGRESS_BAR 1345
#define IDC_PROGRESS_STATUS 1433
#define IDC_PROGRESS_ERROR 1452
#define IDC_PROGRESS_ACCEPT 1451

#define IDD_EXPORT_HMP_PROGRESS 1384
#define IDS_EXPORT_HMP_RUNNING 1035
#define IDS_UPLOAD_MISSING 2020

class CProgressWindowBase : public CDialog {
public:
    CProgressWindowBase(UINT nTemplate, UINT nStatusText)
        : m_nTemplate(nTemplate), m_nStatusText(nStatusText) {}

    // Creates the window modeless.
    BOOL Create(CWnd* pParent);
    // The bar goes from 0 to count, one step at a time.
    void SetRange(int count);
    void Step();

    CString m_strStatus, m_strError;
    CProgressCtrl m_bar;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    afx_msg LRESULT OnStepMsg(WPARAM, LPARAM);
    afx_msg LRESULT OnCloseMsg(WPARAM, LPARAM);
    afx_msg LRESULT OnMissingMsg(WPARAM wParam, LPARAM);
    afx_msg void OnAccept();
    DECLARE_MESSAGE_MAP()

    void ShowButton(UINT id, BOOL bShow);

private:
    UINT m_nTemplate, m_nStatusText;
};

class CExportHmpToCsvProgress : public CProgressWindowBase {
public:
    CExportHmpToCsvProgress() : CProgressWindowBase(IDD_EXPORT_HMP_PROGRESS, IDS_EXPORT_HMP_RUNNING) {}

protected:
    BOOL OnInitDialog() override;
    // The export cannot be stopped from here.
    void OnCancel() override {}
};
