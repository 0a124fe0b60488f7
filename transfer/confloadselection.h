// CConfLoadSelection: the choice of the blocks left out when a
// configuration is written into the tester or saved as a reduced copy. The
// blocks show as a tree of check boxes (a checked block is left out); map
// files (.cmf) of the map folder load a choice, the current choice saves as
// a new map file, and OK rewrites the caller's map from the tree.
//
//   CConfLoadSelection dialog(this);
//   if (dialog.DoModal(&config, &map, folder) == IDOK) ... // map: the checked blocks
#pragma once

#include "selectiontree.h"

#include "cfgselectionmap.h"

#include <afxcmn.h>
#include <afxwin.h>

#define IDD_CONF_LOAD_SELECTION 281
#define IDB_SELECTION_STATES 135

enum : int {
    IDC_SEL_TREE = 1415,
    IDC_SEL_MAKE_MAP = 1416,
    IDC_SEL_MAP_FILES = 1417,
    IDC_SEL_MAP_RECORDS = 1418,
    IDC_SEL_ALL = 1420,
    IDC_SEL_NONE = 1421,
    IDC_SEL_INVERT = 1422,
    IDC_SEL_NOT_FOUND = 1424,
    IDC_SEL_CHECK_BRANCH = 1445,
    IDC_SEL_UNCHECK_BRANCH = 1446,
};

class CConfLoadSelection : public CDialog {
public:
    explicit CConfLoadSelection(CWnd* parent = nullptr);
    ~CConfLoadSelection() override;

    // config and map belong to the caller; mapFolder ends in a separator.
    virtual INT_PTR DoModal(CStructFile* config, CHxcfgSelection* map, const CString& mapFolder);

    // The list text of a map record: its block name, "* " in front when
    // no block of the configuration matched it, the profile behind.
    static CString MapRecordText(const BYTE* record, size_t size);

    CTreeCtrl& GetTree() { return m_tree; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg LRESULT OnGroupMarked(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void FillMapFiles();
    void FillMapRecords();
    void OnMapChosen();
    void OnMakeMap();
    void OnNone();
    void SetBranch(bool check);
    // A group row the user marked (its mark set by a click or the space
    // bar): the mark goes to the blocks below it, every one left out, or
    // every one sent again when all of them were left out already; the
    // group itself keeps no mark, so no mark shows that the write ignores.
    void MarkGroupsRows();

    CTreeCtrl m_tree;
    CListBox m_records;
    CComboBox m_mapFiles;
    CWnd m_notice;
    CHxcfgSelection m_ownMap;
    CImageList m_stateImages;
    CString m_strMapFolder;
    CStructFile* m_pConfig = nullptr;
    CHxcfgSelection* m_pMap = nullptr;
    CSelectionTree m_builder{m_tree};
};
