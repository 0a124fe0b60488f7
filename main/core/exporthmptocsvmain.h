// CExportHmpToCsvMain: asks for the folders of the folder CSV export (the
// folder of the protocols, the destination) and whether subfolders count.
#pragma once

#include <afxwin.h>

#define IDD_EXPORT_HMP_MAIN 1385
#define IDC_EXPORT_SOURCE 1535
#define IDC_EXPORT_DESTINATION 1536
#define IDC_EXPORT_SOURCE_BROWSE 1537
#define IDC_EXPORT_DESTINATION_BROWSE 1538
#define IDC_EXPORT_SUBFOLDERS 1275

class CExportHmpToCsvMain : public CDialog {
public:
    explicit CExportHmpToCsvMain(CWnd* pParent = nullptr) : CDialog(IDD_EXPORT_HMP_MAIN, pParent) {}

    // Runs the dialog with the three values; on IDOK they take the chosen
    // ones. The dialog result.
    int Run(CString& source, CString& destination, int& includeSubfolders);

    CString m_strSource, m_strDestination;
    int m_nSubfolders = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnBrowseSource();
    afx_msg void OnBrowseDestination();
    DECLARE_MESSAGE_MAP()

private:
    // A folder chosen in the folder dialog, or FALSE.
    BOOL ChooseFolder(LPCTSTR instruction, const CString& start, CString& chosen);
};
