// CFilterDlg: the filter editor, a modal dialog with the tree of filter
// levels on the left, the page of the selected level on the right and the
// buttons OK, Cancel, Load, Save and Default. It edits a working copy of the
// host's record, which the host's record gets back only on OK.
#pragma once

#include "filter_page.h"
#include "filter_tree.h"

#include <afxcmn.h>
#include <afxwin.h>

#include <memory>

class CFilterDlg : public CDialog {
public:
    explicit CFilterDlg(CWnd* pParent = nullptr);
    ~CFilterDlg() override;

    // What the host hands over, before DoModal.
    void SetDecoder(CDynDLL* decoder) { m_pDecoder = decoder; }
    void SetFilterInfo(const void* const* info) { m_pInfo = info; }
    void SetRecordCount(DWORD records) { m_dwRecords = records; }
    void SetTreeStates(FILTER_TREE_STATE* states) { m_tree.SetStateArray(states); }
    void SetFolder(LPCWSTR folder) { m_strFolder = folder ? folder : u""; }
    // Copies the record into the working copy and the entry copy.
    void SetSettings(const FILTER_SETTINGS* settings);

    // Builds the tree of the working copy's shape anew and sets its marks
    // (done when the editor opens); FALSE when the tree cannot be built.
    BOOL BuildTree();

    FILTER_SETTINGS& Working() { return *m_work; }
    CFilterTreeCtrl& Tree() { return m_tree; }
    CFilterChDlg* Page() const { return m_pPage; }

    // The editor that is open on this thread, if any (owner of the file
    // prompts).
    static CFilterDlg* Current();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnLoad();
    afx_msg void OnSave();
    afx_msg void OnDefault();
    afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    BOOL SetupImages();
    void DestroyPage();
    // The page's window in the rectangle (dialog client coordinates).
    void MovePage(const CRect& rect);

    std::unique_ptr<FILTER_SETTINGS> m_work;
    std::unique_ptr<FILTER_SETTINGS> m_entry;
    DWORD m_dwRecords = 0;
    const void* const* m_pInfo = nullptr;
    CDynDLL* m_pDecoder = nullptr;
    CString m_strFolder;
    CFilterTreeCtrl m_tree;
    CFilterChDlg* m_pPage = nullptr;
    CImageList m_images;
};
