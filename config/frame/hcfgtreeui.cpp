// The tree's side of the editor dialog: its context menu and images, the
// options page and its two messages, expanding and collapsing, discard all,
// save as, reload, and saving every modified root before the dialog closes.
#include "hcfgdefaultdlg.h"
#include "hcfgframeresource.h"
#include "hcfgtreectrl.h"

#include <afxdlgs.h>

namespace {

enum : UINT {
    IDS_HCN_FILTER = 2,
};

// Keeps everything up to and including the last separator of either kind: "C:\cfg\a.hcn" gives
// "C:\cfg\". Without a separator both searches return -1 and the result is empty, which callers
// can test for.
CString DirectoryOf(const CString& path) {
    const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
    return slash >= 0 ? path.Left(slash + 1) : CString();
}

} // namespace

// The handle checks let this run again without loading the menu or creating the images twice. The
// image list is attached only when it was created here.
void CHcfgTreeCtrl::InitTree() {
    if (!m_ContextMenu.GetSafeHmenu()) m_ContextMenu.LoadMenu(IDR_HCFG_TREE_MENU);
    if (!m_ImageList.GetSafeHandle() && m_ImageList.Create(IDB_HCFG_TREE_IMAGES, 16, 1, RGB(255, 255, 255)))
        SetImageList(&m_ImageList, TVSIL_NORMAL);
    ReloadLive();
}

// An item's page has precedence over the options page; the result is null when neither exists.
CHcfgNodeDialog* CHcfgTreeCtrl::ShownPage() const {
    if (m_pCurPage) return m_pCurPage;
    return m_pDefaultPage;
}

// FALSE destroys the options page; TRUE needs a pane with a window, and makes the page once and
// reuses it on later calls.
void CHcfgTreeCtrl::ShowDefaultPage(BOOL bShow) {
    if (!bShow) {
        if (m_pDefaultPage) {
            // Both members stop pointing to the page before its window goes, so nothing that runs
            // during DestroyWindow can reach it through them.
            CHcfgDefaultDlg* page = m_pDefaultPage;
            m_pDefaultPage = nullptr;
            if (m_pCurPage == page) m_pCurPage = nullptr;
            page->DestroyWindow();
            delete page;
        }
        return;
    }
    if (!m_pPane || !m_pPane->GetSafeHwnd()) return;
    // The item page is closed first, so that the pane does not hold both pages at once.
    CloseItemPage();
    if (!m_pDefaultPage) {
        auto* page = new CHcfgDefaultDlg(m_pPane);
        if (!page->Create(CHcfgDefaultDlg::IDD, m_pPane)) {
            delete page;
            return;
        }
        m_pDefaultPage = page;
    }
    m_pDefaultPage->FitToParent(TRUE);
    m_pDefaultPage->ShowWindow(SW_SHOW);
    // Without a notify window the box only beeps on a selection. With it, a chosen folder or tree
    // option comes back to this tree as a message.
    m_pDefaultPage->m_Path.m_pNotifyWnd = this;
    m_pDefaultPage->m_Path.m_nNotifyMessage = WM_HCFG_NEW_DIRECTORY;
    m_pDefaultPage->m_TreeOption.m_pNotifyWnd = this;
    m_pDefaultPage->m_TreeOption.m_nNotifyMessage = WM_HCFG_NEW_TREE_OPTION;
}

// Takes over the folder chosen on the options page, opens the first root and rescans. The flag
// unchosen becomes true only when there is an options page and neither the page nor m_strConfigDir
// names a folder; the last line relies on that when it uses m_pDefaultPage.
void CHcfgTreeCtrl::InitialFill() {
    bool unchosen = false;
    if (m_pDefaultPage) {
        CString directory;
        int index = 0;
        // With nothing selected this leaves directory as it is, so it stays empty and the test
        // below sees that.
        m_pDefaultPage->m_Path.GetSelectedText(directory, index);
        if (!directory.IsEmpty())
            m_strConfigDir = directory;
        else
            unchosen = m_strConfigDir.IsEmpty();
        m_nTreeOption = 2;
    }
    if (HTREEITEM first = GetRootItem()) Expand(first, TVE_EXPAND);
    Rescan();
    if (!unchosen) return;
    // No folder chosen yet (the first start): the folder is the one of the
    // file the tree shows (the configuration being edited), else the
    // current one; the box names it, and it stays the folder when a file
    // dialog moves the current one.
    CString folder;
    if (auto* live = dynamic_cast<CHcfgConfigNode*>(NodeOf(m_hLiveRoot)))
        folder = DirectoryOf(live->m_WorkConfig.GetPathW());
    if (folder.IsEmpty()) {
        WCHAR current[MAX_PATH] = {};
        const DWORD n = ::GetCurrentDirectoryW(MAX_PATH, current);
        // Zero means failure, and a value of MAX_PATH or more is the size a longer path would
        // need; the buffer then holds no usable path.
        if (n == 0 || n >= MAX_PATH) return;
        folder = current;
        AppendBackslash(folder);
    }
    m_strConfigDir = folder;
    m_pDefaultPage->m_Path.SetWindowText(m_pDefaultPage->m_Path.ShownText(m_strConfigDir));
}

// The selection is dropped before the options page appears, and no item remains as the target of a
// menu command.
void CHcfgTreeCtrl::OnConfigure() {
    SelectItem(nullptr);
    ShowDefaultPage(TRUE);
    m_hCmdItem = nullptr;
}

LRESULT CHcfgTreeCtrl::OnNewDirectory(WPARAM wParam, LPARAM) {
    // The sender passes a pointer to its own local string, valid only while the message is
    // handled, so the text is copied into the member.
    const auto* text = reinterpret_cast<LPCWSTR>(wParam);
    if (text) {
        m_strConfigDir = text;
        Rescan();
    }
    return 0;
}

LRESULT CHcfgTreeCtrl::OnNewTreeOption(WPARAM, LPARAM lParam) {
    const int option = (int)lParam;
    // Only 0 to 2 are options. Choosing the current one again returns early and saves a rescan.
    if (option < 0 || option > 2 || option == m_nTreeOption) return 0;
    m_nTreeOption = option;
    Rescan();
    return 0;
}

// Returns the item that carries the node, or null. The pointer is only compared and not followed,
// so a node that was deleted in the meantime can be passed in.
HTREEITEM CHcfgTreeCtrl::FindNodeItem(CHcfgTreeNode* pNode) const {
    if (!pNode) return nullptr;
    // Depth first over the whole tree.
    for (HTREEITEM item = GetRootItem(); item;) {
        if (NodeOf(item) == pNode) return item;
        if (HTREEITEM child = GetChildItem(item)) {
            item = child;
            continue;
        }
        // Climbs to the nearest ancestor with a next sibling. For root A with child A1 and a
        // second root B, the visit goes A, A1, back up to A, then B; past the last root the parent
        // is null and the walk ends.
        while (item && !GetNextSiblingItem(item))
            item = GetParentItem(item);
        if (item) item = GetNextSiblingItem(item);
    }
    return nullptr;
}

// Posting lets the current message finish before the selection changes.
void CHcfgTreeCtrl::PostSelectNode(CHcfgTreeNode* pNode) {
    PostMessage(WM_HCFG_SELECT_NODE, 0, reinterpret_cast<LPARAM>(pNode));
}

LRESULT CHcfgTreeCtrl::OnSelectNode(WPARAM, LPARAM lParam) {
    // The node may have gone since the message was posted: only a node
    // still in the tree is selected.
    HTREEITEM item = FindNodeItem(reinterpret_cast<CHcfgTreeNode*>(lParam));
    if (!item) return 0;
    SelectSetFirstVisible(item);
    SelectItem(item);
    // The selection may not have led to a page for this item, so the focus moves only when the
    // current page belongs to it.
    if (m_pCurPage && m_hCurItem == item) m_pCurPage->FocusFirstItem();
    return 0;
}

// ---- context menu ----

void CHcfgTreeCtrl::OnRightClick(NMHDR*, LRESULT* pResult) {
    // Where the click was: the position of the message that made it.
    const DWORD pos = ::GetMessagePos();
    // The signed macros keep the negative coordinates of a monitor left of or above the primary
    // one; LOWORD would turn -10 into 65526.
    OnContextMenu(this, CPoint(GET_X_LPARAM(pos), GET_Y_LPARAM(pos)));
    *pResult = 1;
}

void CHcfgTreeCtrl::OnContextMenu(CWnd*, CPoint point) {
    // A menu opened from the keyboard arrives with -1, -1; the cursor position stands in for it.
    if (point.x == -1 && point.y == -1 && !::GetCursorPos(&point)) point = CPoint(0, 0);
    CPoint client = point;
    ScreenToClient(&client);
    UINT flags = 0;
    HTREEITEM item = HitTest(client, &flags);
    // A click beside the items, or on an expand button, means the selected item.
    if (!item || !(flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)))
        item = GetSelectedItem();
    CMenu* popup = m_ContextMenu.GetSafeHmenu() ? m_ContextMenu.GetSubMenu(0) : nullptr;
    if (!popup) return;
    // The menu is loaded once and keeps its states between uses, so all of these entries are
    // greyed before the ones that fit the item are enabled.
    for (UINT id : {ID_MENU_EXPAND, ID_MENU_COLLAPSE, ID_MENU_DISCARD, ID_MENU_COLLAPSE_BRANCH,
                    ID_MENU_SAVE_AS, ID_MENU_SAVE})
        popup->EnableMenuItem(id, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
    if (item) {
        // The command handlers take their target from here and reset it, since the item under the
        // mouse need not be the selected one.
        m_hCmdItem = item;
        CHcfgTreeNode* node = NodeOf(item);
        if (!node) return;
        const auto enable = [popup](UINT id) { popup->EnableMenuItem(id, MF_BYCOMMAND | MF_ENABLED); };
        if (!GetParentItem(item)) {
            enable(ID_MENU_SAVE);
            enable(ID_MENU_SAVE_AS);
        } else {
            enable(ID_MENU_COLLAPSE_BRANCH);
        }
        // An item with children offers exactly one of the two: collapse when it is open, expand
        // when it is closed.
        if (ItemHasChildren(item))
            enable((GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) ? ID_MENU_COLLAPSE : ID_MENU_EXPAND);
        if (node->IsModified()) enable(ID_MENU_DISCARD);
    }
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CHcfgTreeCtrl::OnMenuSave() {
    OnSave();
}
void CHcfgTreeCtrl::OnMenuSaveAs() {
    OnSaveAs();
}
void CHcfgTreeCtrl::OnMenuDiscard() {
    OnDiscard();
}
void CHcfgTreeCtrl::OnMenuExpand() {
    OnExpand();
}
void CHcfgTreeCtrl::OnMenuCollapse() {
    OnCollapse();
}
void CHcfgTreeCtrl::OnMenuCollapseBranch() {
    OnCollapseBranch();
}
void CHcfgTreeCtrl::OnMenuExpandAll() {
    OnExpandAll();
}
void CHcfgTreeCtrl::OnMenuCollapseAll() {
    OnCollapseAll();
}

// ---- expand and collapse ----

void CHcfgTreeCtrl::OnExpand() {
    if (m_hCmdItem) Expand(m_hCmdItem, TVE_EXPAND);
    m_hCmdItem = nullptr;
}

void CHcfgTreeCtrl::OnCollapse() {
    if (m_hCmdItem) Expand(m_hCmdItem, TVE_COLLAPSE);
    m_hCmdItem = nullptr;
}

// Collapses the whole tree that the item belongs to, not just the item. A selection inside that
// tree moves to its root first, so that it does not end up on a hidden item.
void CHcfgTreeCtrl::OnCollapseBranch() {
    HTREEITEM item = m_hCmdItem;
    m_hCmdItem = nullptr;
    if (!item) return;
    HTREEITEM root = GetRootOf(item);
    if (HTREEITEM selected = GetSelectedItem(); selected && GetRootOf(selected) == root) {
        if (CHcfgTreeNode* node = NodeOf(item)) node->UpdatePage(TRUE);
        SelectItem(root);
    }
    Expand(root, TVE_COLLAPSE);
}

void CHcfgTreeCtrl::OnExpandAll() {
    m_hCmdItem = nullptr;
    // Only the roots are expanded; the items below them keep their own state.
    for (HTREEITEM root = GetRootItem(); root; root = GetNextSiblingItem(root))
        Expand(root, TVE_EXPAND);
}

void CHcfgTreeCtrl::OnCollapseAll() {
    HTREEITEM item = m_hCmdItem;
    m_hCmdItem = nullptr;
    // The selection goes to the root of the command's item, or to nothing when there is no such
    // item.
    SelectItem(item ? GetRootOf(item) : nullptr);
    for (HTREEITEM root = GetRootItem(); root; root = GetNextSiblingItem(root))
        Expand(root, TVE_COLLAPSE);
}

// ---- discard all, save as, reload, close ----

void CHcfgTreeCtrl::OnDiscardAll() {
    m_hCmdItem = nullptr;
    auto* live = dynamic_cast<CHcfgConfigNode*>(NodeOf(m_hLiveRoot));
    if (!live) return;
    live->UpdatePage(FALSE);
    // Input still in the shown page goes into the working copy first, otherwise IsModified would
    // miss it and the discard would be skipped.
    if (m_pCurNode && m_hCurItem && GetRootOf(m_hCurItem) == m_hLiveRoot) m_pCurNode->UpdatePage(TRUE);
    if (!live->IsModified()) return;
    live->Discard();
    RefreshLabels(GetRootItem());
}

void CHcfgTreeCtrl::OnSaveAs() {
    HTREEITEM item = m_hCmdItem;
    m_hCmdItem = nullptr;
    auto* root = dynamic_cast<CHcfgConfigNode*>(NodeOf(GetRootOf(item)));
    if (!root) return;
    CString filter;
    filter.LoadString(IDS_HCN_FILTER);
    filter.Replace(u'\n', u'|');
    CFileDialog dialog(FALSE, u"hcn", root->m_WorkConfig.m_strName.Left(MAX_PATH),
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
    // This points into the buffer of m_strConfigDir, which therefore must not change until DoModal
    // returns.
    dialog.m_ofn.lpstrInitialDir = m_strConfigDir;
    if (dialog.DoModal() != IDOK) return;
    // The pages are read only after the dialog was confirmed, so cancelling leaves the working
    // copy as it was.
    root->UpdatePage(TRUE);
    if (m_pCurNode && m_hCurItem && GetRootOf(m_hCurItem) == GetRootOf(item)) m_pCurNode->UpdatePage(TRUE);
    RenameProfileGroups(root, FALSE);
    RefreshLabels(GetRootOf(item));
    const CString path = dialog.GetPathName();
    // The chosen file gets a copy: the root keeps its name and its own file,
    // which Save and the question at closing still mean.
    CHxcfgConfigWrap copy;
    copy = root->m_WorkConfig;
    if (!SaveConfigAs(copy, path)) return;
    // The folder follows the file only after a successful save; the rescan then looks in the new
    // folder.
    m_strConfigDir = DirectoryOf(path);
    Rescan();
}

void CHcfgTreeCtrl::OnReloadAll() {
    m_hCmdItem = nullptr;
    if (m_hLiveRoot) {
        HTREEITEM old = m_hLiveRoot;
        // Cleared before the deletion, so that the member does not keep the handle of a deleted
        // item.
        m_hLiveRoot = nullptr;
        // The page works on data that the root owns, so it has to close before the root is
        // deleted.
        if (m_hCurItem && GetRootOf(m_hCurItem) == old) CloseItemPage();
        DeleteRoot(old, TRUE);
    }
    Rescan();
}

// Returns FALSE when at least one root could not be saved, but still tries the others. Apply
// follows a successful save only, so a root that failed stays modified and a later call tries it
// again.
BOOL CHcfgTreeCtrl::SaveModifiedRoots() {
    SaveShownPage();
    BOOL saved = TRUE;
    for (HTREEITEM item = GetRootItem(); item; item = GetNextSiblingItem(item)) {
        auto* root = dynamic_cast<CHcfgConfigNode*>(NodeOf(item));
        if (!root || !root->IsModified()) continue;
        if (SaveRoot(root))
            root->Apply();
        else
            saved = FALSE;
    }
    RefreshLabels(GetRootItem());
    return saved;
}
