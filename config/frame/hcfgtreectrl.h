// The configuration tree: one root per configuration (the live one first,
// then the files), groups and profiles below it, one item per shown block.
// Every item's data is its node; the tree deletes items with their nodes,
// children first.
#pragma once

#include "hcfgtreenode.h"

#include <afxcmn.h>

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

    CHcfgNodeDialog* m_pCurPage = nullptr;
    CHcfgTreeNode* m_pCurNode = nullptr;
    HTREEITEM m_hCurItem = nullptr;
    HTREEITEM m_hLiveRoot = nullptr;
    BOOL m_bUnknownRubric = FALSE;

protected:
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
