/*
 * Creates, finds and deletes the tree's items together with the node objects stored as their item
 * data. An add method inserts the item first, then makes the node, links the two and gives the
 * node to the item. DeleteRoot empties the subtree from the bottom up before the root itself goes.
 * The current item, node and page and the live root are cached in members, and DeleteNodeItem
 * clears whichever of them it makes invalid.
 */
#include "hcfgtreectrl.h"

BEGIN_MESSAGE_MAP(CHcfgTreeCtrl, CTreeCtrl)
ON_WM_DESTROY()
ON_WM_CONTEXTMENU()
ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
ON_MESSAGE(CHcfgTreeCtrl::WM_HCFG_NEW_DIRECTORY, OnNewDirectory)
ON_MESSAGE(CHcfgTreeCtrl::WM_HCFG_NEW_TREE_OPTION, OnNewTreeOption)
ON_MESSAGE(CHcfgTreeCtrl::WM_HCFG_SELECT_NODE, OnSelectNode)
ON_COMMAND(CHcfgTreeCtrl::ID_MENU_SAVE, OnMenuSave)
ON_COMMAND(CHcfgTreeCtrl::ID_MENU_SAVE_AS, OnMenuSaveAs)
ON_COMMAND(CHcfgTreeCtrl::ID_MENU_DISCARD, OnMenuDiscard)
ON_COMMAND(CHcfgTreeCtrl::ID_MENU_EXPAND, OnMenuExpand)
ON_COMMAND(CHcfgTreeCtrl::ID_MENU_COLLAPSE, OnMenuCollapse)
ON_COMMAND(CHcfgTreeCtrl::ID_MENU_COLLAPSE_BRANCH, OnMenuCollapseBranch)
ON_COMMAND(CHcfgTreeCtrl::ID_MENU_EXPAND_ALL, OnMenuExpandAll)
ON_COMMAND(CHcfgTreeCtrl::ID_MENU_COLLAPSE_ALL, OnMenuCollapseAll)
END_MESSAGE_MAP()

CHcfgTreeCtrl::~CHcfgTreeCtrl() = default;

// The roots go while the window still exists: the nodes are reachable only through the item data,
// and the control does not free what that data points to.
void CHcfgTreeCtrl::OnDestroy() {
    ShowDefaultPage(FALSE);
    if (m_ContextMenu.GetSafeHmenu()) m_ContextMenu.DestroyMenu();
    DeleteAllRoots();
    CTreeCtrl::OnDestroy();
}

CHcfgTreeNode* CHcfgTreeCtrl::NodeOf(HTREEITEM hItem) const {
    return hItem ? reinterpret_cast<CHcfgTreeNode*>(GetItemData(hItem)) : nullptr;
}

HTREEITEM CHcfgTreeCtrl::GetRootOf(HTREEITEM hItem) const {
    // Climbs until an item has no parent; a null item skips the loop and comes back as null.
    while (hItem)
        if (HTREEITEM parent = GetParentItem(hItem))
            hItem = parent;
        else
            break;
    return hItem;
}

HTREEITEM CHcfgTreeCtrl::AddGroupNode(HTREEITEM hParent, const CString& name, const CHxcfgConfigWrap* pImage,
                                      BOOL /*bLive*/) {
    HTREEITEM item = InsertItem(name, hParent, TVI_LAST);
    if (!item) return nullptr;
    auto* node = new CHcfgGroupNode(pImage, name);
    node->m_pTree = this;
    node->m_hItem = item;
    SetItemData(item, reinterpret_cast<DWORD_PTR>(node));
    SetItemImage(item, kImageGroup, kImageGroup + 1);
    return item;
}

HTREEITEM CHcfgTreeCtrl::AddBlockNode(HTREEITEM hParent, CHcfgConfigNode* pRoot, tagSTF_RUBRIC* pRefBlock,
                                      tagSTF_RUBRIC* pBlock, BOOL bLive) {
    // The dash is a placeholder: the title comes from the node, which is made only once the item
    // exists.
    HTREEITEM item = InsertItem(u"-", hParent, TVI_LAST);
    if (!item) return nullptr;
    // The node keeps the addresses of these two members of the root, so it depends on pRoot
    // staying alive.
    CHxcfgConfigWrap* config = &pRoot->m_WorkConfig;
    CONFIG_FEATURE_FLAGS* flags = &pRoot->m_Flags;
    CHcfgBlockNode* node;
    switch (pBlock->wBlockId) {
    case RUBRIC_VOIP_PROFILE:
        node = new CHcfgVoipSubRubNode(pRefBlock, pBlock, config, flags);
        break;
    case RUBRIC_ACCESS_PROFILE:
        node = new CHcfgAdslSubRubNode(pRefBlock, pBlock, config, flags);
        break;
    case RUBRIC_VIRTUAL_LINE:
        node = new CHcfgVLSubRubNode(pRefBlock, pBlock, config, flags);
        break;
    case RUBRIC_RFC2544_PROFILE:
        node = new CHcfgRfcSubRubNode(pRefBlock, pBlock, config, flags);
        break;
    default:
        node = new CHcfgRubricNode(pRefBlock, pBlock, config, flags);
        break;
    }
    node->m_pTree = this;
    node->m_hItem = item;
    pRoot->AddBlockNode(node);
    SetItemData(item, reinterpret_cast<DWORD_PTR>(node));
    CString text;
    node->GetText(text);
    SetItemText(item, text);
    // Sub-blocks the sub tables do not know count as unknown too.
    if (node->m_nRow == 0) m_bUnknownRubric = TRUE;
    // Live and file images interleave, so the selected image lies two further on: 4 and 6 for a
    // live block, 5 and 7 for a file's.
    const int image = bLive ? kImageLiveBlock : kImageFileBlock;
    SetItemImage(item, image, image + 2);
    return item;
}

BOOL CHcfgTreeCtrl::DeleteNodeItem(HTREEITEM hItem) {
    // The node is read before DeleteItem, because the item data is gone afterwards. The cached
    // members are cleared first too, since deleting the selected item can raise a selection change
    // before DeleteItem returns.
    CHcfgTreeNode* node = NodeOf(hItem);
    if (hItem == m_hCurItem) {
        m_pCurNode = nullptr;
        m_hCurItem = nullptr;
    }
    if (hItem == m_hLiveRoot) m_hLiveRoot = nullptr;
    const BOOL deleted = DeleteItem(hItem);
    if (node) {
        // Compared while the node still exists; its destructor frees the page, and m_pCurPage
        // would then dangle.
        if (node->m_pPage && node->m_pPage == m_pCurPage) m_pCurPage = nullptr;
        delete node; // destroys its page
    }
    return deleted;
}

void CHcfgTreeCtrl::DeleteSubtree(HTREEITEM hItem) {
    for (HTREEITEM child = GetChildItem(hItem); child;) {
        // The sibling is fetched first, as a deleted item's handle can no longer be asked for it.
        HTREEITEM next = GetNextSiblingItem(child);
        DeleteSubtree(child);
        DeleteNodeItem(child);
        child = next;
    }
}

BOOL CHcfgTreeCtrl::DeleteRoot(HTREEITEM hRoot, BOOL bLiveToo) {
    // A null root and a live root that is to be kept both count as success.
    if (!hRoot || (hRoot == m_hLiveRoot && !bLiveToo)) return TRUE;
    DeleteSubtree(hRoot);
    DeleteNodeItem(hRoot);
    return TRUE;
}

void CHcfgTreeCtrl::DeleteAllRoots() {
    if (!GetSafeHwnd()) return;
    for (HTREEITEM root = GetRootItem(); root;) {
        HTREEITEM next = GetNextSiblingItem(root);
        DeleteRoot(root, TRUE);
        root = next;
    }
}
