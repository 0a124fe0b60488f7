// The configuration tree: one root per configuration (the live one first,
// then the files), groups and profiles below it, one item per shown block.
// Every item's data is its node; the tree deletes items with their nodes,
// children first.
#pragma once

#include "hcfgexports.h"
#include "hcfgtreenode.h"

#include <afxcmn.h>

#include <vector>

class CHcfgDefaultDlg;

class CHcfgTreeCtrl : public CTreeCtrl {
public:
    // Item images: index of the normal image; the selected one follows the table.
    enum : int {
        kImageFileRoot = 0,
        kImageLiveRoot = 1,
        kImageLiveBlock = 4,
        kImageFileBlock = 5,
        kImageGroup = 8,
    };
    // A root's text longer than kRootTextMax shows "..." and its last kRootTextTail characters.
    enum : int { kRootTextMax = 42, kRootTextTail = 39 };

    CHcfgTreeCtrl() = default;
    ~CHcfgTreeCtrl() override;

    // Makes a root from a copy of the image: the live configuration (first
    // root, replacing the previous live root) or a file (last root). FALSE
    // without a device information (no root then) or when the record lists
    // of the two copies end apart (what was built stays).
    BOOL BuildTree(const CHxcfgConfigWrap* pImage, BOOL bLive);
    HTREEITEM AddBlockNode(HTREEITEM hParent, CHcfgConfigNode* pRoot, tagSTF_RUBRIC* pRefBlock,
                           tagSTF_RUBRIC* pBlock, BOOL bLive);
    HTREEITEM AddGroupNode(HTREEITEM hParent, const CString& name, const CHxcfgConfigWrap* pImage,
                           BOOL bLive);

    // The topmost ancestor of an item (the item itself for a root).
    HTREEITEM GetRootOf(HTREEITEM hItem) const;
    CHcfgTreeNode* NodeOf(HTREEITEM hItem) const;
    // Deletes a root with everything below it; the live root only when bLiveToo.
    BOOL DeleteRoot(HTREEITEM hRoot, BOOL bLiveToo = FALSE);
    // Deletes an item's children with their nodes, children before parents.
    void DeleteSubtree(HTREEITEM hItem);
    // Deletes one item and its node (and the node's page).
    BOOL DeleteNodeItem(HTREEITEM hItem);
    // Deletes every root with its nodes.
    void DeleteAllRoots();

    // ---- commands ----
    // Shows the page of the item's node in the pane (the previous node saves
    // its page and loses it first) and sets m_strPath to the item's path.
    void ShowItemPage(HTREEITEM hItem);
    // Destroys the shown node page, if any; with bSave it first writes what
    // it holds into its block.
    void CloseItemPage(BOOL bSave = TRUE);
    // Node text with " *" when modified; the shown page is refilled.
    void RefreshLabel(HTREEITEM hItem);
    // That root's subtree and the roots after it; the path of the selected
    // item follows its labels.
    void RefreshLabels(HTREEITEM hFrom);
    // The item texts from its root down to the item, each followed by "/"
    // (the status bar shows it as a path); empty for no item.
    CString PathOf(HTREEITEM hItem) const;
    // m_strPath becomes the selected item's path; when that changes the
    // parent hears it (WM_HCFG_PATH_CHANGED).
    void RefreshPath();
    BOOL IsAnyModified();
    // The shown node page writes what it holds into its block.
    void SaveShownPage();

    void ReloadLive();
    // Deletes the roots (the live one only with tree option 1) and shows
    // them again: the live root unless option 1, the files unless option 2.
    // A modified file root is first offered for saving; one whose save
    // fails stays, modified.
    void Rescan();
    // Builds a root for every "*.hcf" file (any case) of the directory but
    // the paths in skip.
    BOOL ScanConfigDir(LPCWSTR pszDir = nullptr, const std::vector<CString>& skip = {});

    // Apply on m_hCmdItem, then write (live root) or save (file root).
    void OnApply();
    // Discards the item's edits; the live root's own item is built anew from
    // the host, expanded, with the selection at the same place.
    void OnDiscard();
    // Saves the configuration of m_hCmdItem (or the first root) to its
    // recorded path, applying the live configuration too once the file is
    // written; a save that fails applies nothing.
    void OnSave();
    // Names the root's profile groups again from the blocks that made them:
    // the access and VoIP profiles, and with bAllKinds the virtual lines and
    // RFC 2544 profiles too. The items show it at their next label refresh.
    void RenameProfileGroups(CHcfgConfigNode* pRoot, BOOL bAllKinds);
    // Writes the configuration of m_hCmdItem to the tester; a file's is
    // first built as the live configuration.
    void OnWriteConfig();
    // Fills the channel list of the live configuration from a CSV file the
    // user chooses.
    void OnImportIptv();
    // The import from that file, with its messages; FALSE when nothing was
    // imported for want of a channel list or a readable file.
    BOOL ImportIptvFile(LPCWSTR pszPath);
    // Copies one profile of the live configuration onto another of its
    // kind, the selected block's profile proposed as source.
    void OnCopyProfile();
    // Asks, then hands the image to the write callback. FALSE on Cancel.
    BOOL WriteToTester(CHxcfgConfigWrap& config);

    // ---- the editor dialog's side ----
    // Context menu, images, then the live configuration from the host.
    void InitTree();
    // TRUE: the options page in the pane (a shown node page saves and goes);
    // FALSE: the options page goes.
    void ShowDefaultPage(BOOL bShow);
    // The directory of the options page, tree option 2, first root expanded,
    // then Rescan.
    void InitialFill();
    void OnConfigure();
    void OnDiscardAll();
    // Saves m_hCmdItem's configuration under a name the user chooses.
    void OnSaveAs();
    // Drops the live root and rescans.
    void OnReloadAll();
    void OnExpand();
    void OnCollapse();
    void OnCollapseBranch();
    void OnExpandAll();
    void OnCollapseAll();
    // Saves every modified root to its recorded path (the live root's is the
    // host's name) before anything is rescanned; FALSE when one fails.
    BOOL SaveModifiedRoots();
    // Selects a node's item (when it still exists) and focuses its page:
    // posted by a group page, which the selection destroys.
    void PostSelectNode(CHcfgTreeNode* pNode);
    // The item whose node is pNode, searched in the whole tree; null if none.
    HTREEITEM FindNodeItem(CHcfgTreeNode* pNode) const;

    CWnd* m_pPane = nullptr; // the pane the pages go in
    CString m_strPath;
    CString m_strConfigDir; // ends with its separator
    int m_nTreeOption = 0;  // 0 live and files, 1 files, 2 live
    HTREEITEM m_hCmdItem = nullptr;
    void* m_pContext = nullptr;
    HcfgWriteCallback m_pfnWrite = nullptr;
    HcfgRereadCallback m_pfnReread = nullptr;

    CHcfgNodeDialog* m_pCurPage = nullptr;
    // The page in the pane: the selected node's, else the options page; null
    // when none.
    CHcfgNodeDialog* ShownPage() const;
    CHcfgTreeNode* m_pCurNode = nullptr;
    HTREEITEM m_hCurItem = nullptr;
    HTREEITEM m_hLiveRoot = nullptr;
    BOOL m_bUnknownRubric = FALSE;
    CHcfgDefaultDlg* m_pDefaultPage = nullptr;
    CMenu m_ContextMenu;
    CImageList m_ImageList;

    // Commands of the context menu.
    enum : UINT {
        ID_MENU_EXPAND_ALL = 32771,
        ID_MENU_COLLAPSE_ALL = 32775,
        ID_MENU_DISCARD = 32780,
        ID_MENU_COLLAPSE_BRANCH = 32783,
        ID_MENU_EXPAND = 32785,
        ID_MENU_COLLAPSE = 32786,
        ID_MENU_SAVE_AS = 32790,
        ID_MENU_SAVE = 32805,
    };
    // Messages of the options page and the group pages.
    enum : UINT {
        WM_HCFG_NEW_DIRECTORY = WM_USER + 1,
        WM_HCFG_NEW_TREE_OPTION = WM_USER + 2,
        WM_HCFG_SELECT_NODE = WM_USER + 3,
    };
    // Sent to the parent when the selected item's path text has changed.
    enum : UINT { WM_HCFG_PATH_CHANGED = WM_APP + 1 };

protected:
    afx_msg void OnDestroy();
    afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg LRESULT OnNewDirectory(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNewTreeOption(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSelectNode(WPARAM wParam, LPARAM lParam);
    // Commands of the context menu.
    afx_msg void OnMenuSave();
    afx_msg void OnMenuSaveAs();
    afx_msg void OnMenuDiscard();
    afx_msg void OnMenuExpand();
    afx_msg void OnMenuCollapse();
    afx_msg void OnMenuCollapseBranch();
    afx_msg void OnMenuExpandAll();
    afx_msg void OnMenuCollapseAll();
    CHcfgConfigNode* RootNodeOf(HTREEITEM hItem) const;
    void RefreshLabelsFrom(HTREEITEM hFrom);
    void DiscardLive();
    // An item's place below its root: the index among its siblings at each
    // level. ItemAt goes back from a root as deep as the place still exists.
    std::vector<int> PositionOf(HTREEITEM hItem) const;
    HTREEITEM ItemAt(HTREEITEM hRoot, const std::vector<int>& position) const;
    // Saves a root's working copy to the path it was loaded from or last
    // saved to; FALSE when that fails, which the user is told.
    BOOL SaveRoot(CHcfgConfigNode* pRoot);
    // Before a rescan drops a modified file root: asks whether to save it;
    // TRUE when it was to be saved and could not be, so it stays.
    BOOL KeepUnsavedFile(HTREEITEM hRoot);
    // Writes a configuration to path; FALSE when that fails, told with the
    // path and the system's reason. A file that was there stays as it was.
    BOOL SaveConfigAs(CHxcfgConfigWrap& config, const CString& path);
    DECLARE_MESSAGE_MAP()
};
