// The tree of a configuration's blocks in the transfer selection dialog: a
// root named after the file, groups by kind of block, a group per profile,
// and one check box per block (its item data the block's 1-based index in
// the record list). A checked leaf is a block left out of a transfer; a
// selection map holds the choice as one record per left-out block.
//
//   CSelectionTree tree(treeCtrl);
//   tree.Build(config, map);      // leaves the map names come checked
//   tree.WriteMap(config, map);   // the checked leaves back into a map
#pragma once

#include "cfgselectionmap.h"

#include <afxcmn.h>

#include <array>
#include <vector>

// Whether a map record names a block: the same block id and, for profile
// containers, the same sub-block id and instance, for named profiles the
// same instance.
bool MapRecordMatches(const BYTE* mapRecord, size_t mapSize, const BYTE* block, size_t blockSize);
// Blocks of which a configuration holds several profiles, told apart by
// their instance byte and named in the block.
bool IsNamedProfileBlock(WORD blockId);
// The map record of a block: its first eight bytes, length 8, state 1.
std::array<BYTE, 8> MapRecordOf(const BYTE* block, size_t blockSize);
// The root's text: the path with "/" between folders; one of more than 60
// characters ends in its last 57.
CString SelectionRootText(const CString& path);

class CSelectionTree {
public:
    explicit CSelectionTree(CTreeCtrl& tree) : m_tree(tree) {}

    // Rebuilds the whole tree from the configuration; each leaf that a map
    // record names is checked and shown, and the record's state becomes 2.
    void Build(const CStructFile& config, CHxcfgSelection& map);
    // Checks, for each map record, the first block that matches it and has
    // a leaf; collapses the groups below the root and shows those leaves.
    void MarkFromMap(const CStructFile& config, CHxcfgSelection& map);
    // Clears the map and appends a record for each checked leaf.
    void WriteMap(const CStructFile& config, CStructFile& map);

    // Visits every item from the root, expanding each on the way (the walk
    // leaves the tree expanded); group items lose their check box.
    template <class Visit> void WalkAll(Visit visit) { WalkFrom(m_tree.GetRootItem(), nullptr, visit); }
    // The same below one item (with it), stopping behind its subtree.
    template <class Visit> void WalkSubtree(HTREEITEM item, Visit visit) { WalkFrom(item, item, visit); }
    void SetAllLeaves(int how); // 0 uncheck, 1 check, 2 toggle
    void CollapseGroupsBelowRoot();
    // The leaf of a block (1-based index), or null.
    HTREEITEM LeafOf(int blockIndex) const;
    bool IsGroup(HTREEITEM item) const { return m_tree.ItemHasChildren(item) != FALSE; }
    // Leaves carry their block's index; the root and groups carry 0.
    bool IsLeaf(HTREEITEM item) const { return m_tree.GetItemData(item) != 0; }

private:
    enum { kXdslProfiles = 32, kVoipProfiles = 10, kVirtualLineProfiles = 20, kRfcProfiles = 50 };
    enum { kMainGroups = 13, kXdslSubGroups = 6, kFamilyGroups = 18 };

    template <class Visit> void WalkFrom(HTREEITEM start, HTREEITEM subtree, Visit& visit) {
        for (HTREEITEM item = start; item; item = m_tree.GetNextVisibleItem(item)) {
            if (subtree && item != subtree && !IsBelow(item, subtree)) break;
            m_tree.Expand(item, TVE_EXPAND);
            if (IsGroup(item)) m_tree.SetItemState(item, 0, TVIS_STATEIMAGEMASK);
            visit(item);
        }
    }
    bool IsBelow(HTREEITEM item, HTREEITEM ancestor) const;
    HTREEITEM AddGroup(const CString& text, HTREEITEM parent);
    HTREEITEM MainGroup(int row);
    HTREEITEM Family(int family, HTREEITEM parent);
    // Where a profile block's first block names its profile: the sub-blocks
    // holding a name of 15 and of 24 characters at offset.
    static constexpr WORD kNoSubBlock = 0xFFFF;
    struct ProfileName {
        const BYTE* block;
        size_t size;
        WORD shortNameSub, longNameSub;
        size_t offset;
    };
    // The profile item of a cache slot, made below `under` at first need:
    // named by the block, else the numbered text.
    HTREEITEM Profile(HTREEITEM& slot, HTREEITEM under, const ProfileName& name, const CString& numbered);
    // The parent of a block's leaf after the profile and family rules;
    // null when the block gets no leaf. text may be replaced.
    HTREEITEM PlaceBlock(const BYTE* block, size_t size, HTREEITEM parent, CString& text);
    void ClearCaches();
    // When the map record names the block: checks the block's leaf, sets
    // the record's state to 2 and says so.
    bool CheckIfMatches(HTREEITEM leaf, BYTE* mapRecord, const BYTE* block);

    CTreeCtrl& m_tree;
    HTREEITEM m_root = nullptr;
    std::array<HTREEITEM, kXdslProfiles> m_xdsl{};
    std::array<HTREEITEM, kVoipProfiles> m_voip{};
    std::array<HTREEITEM, kVirtualLineProfiles> m_virtualLine{};
    std::array<HTREEITEM, kRfcProfiles> m_rfc{};
    std::array<HTREEITEM, kFamilyGroups> m_families{};
    std::array<HTREEITEM, kMainGroups> m_mainGroups{};
    std::array<std::array<HTREEITEM, kXdslProfiles>, kXdslSubGroups> m_xdslSubGroups{};
    bool m_bAccessesShown = false;
    std::vector<HTREEITEM> m_leaves; // by block index
};
