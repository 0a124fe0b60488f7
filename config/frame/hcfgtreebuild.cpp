// How one configuration image becomes a root of the tree. Everything a build
// keeps (groups, profile slots, the accesses item) belongs to the root being
// built, so every root's blocks go below that root's own groups.
#include "hcfgtreectrl.h"
#include "hcfgframeresource.h"
#include "hcfgpagehelpers.h"
#include "mfc/message_box_for.h"
#include "hcfgtreeplacement.h"
#include "rubricregistry.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

// IDS_VL_N and IDS_RFC_N are formats that take the profile number, counted from 1.
// IDS_VOIP_PROFILES is also compared with the string ids in HcfgFixedGroups, so it must keep the
// value used there.
constexpr UINT IDS_UNKNOWN_RUBRICS = 58288, IDS_VOIP_PROFILES = 58213, IDS_VL_PROFILES = 268,
               IDS_RFC_PROFILES = 696, IDS_VL_N = 269, IDS_RFC_N = 697;

// What one build keeps.
struct RootBuild {
    RootBuild(CHcfgTreeCtrl& t, CHcfgConfigNode* r, HTREEITEM h, BOOL live)
        : tree(t), root(r), hRoot(h), bLive(live) {}

    CHcfgTreeCtrl& tree;
    CHcfgConfigNode* root;
    HTREEITEM hRoot;
    BOOL bLive;
    // Indexed by the results of FindFirstLevelGroup and FindFixedGroup. An entry is null until the
    // first block that needs its group arrives.
    std::array<HTREEITEM, 13> firstLevel{};
    std::array<HTREEITEM, 15> fixed{};
    HTREEITEM voipGroup = nullptr, vlGroup = nullptr, rfcGroup = nullptr, accesses = nullptr;
    // Initialised from root, so root must stay declared above it.
    HcfgProfileSlots& slots = root->m_ProfileSlots;
    int record = 0;                                     // position of the block being placed
    std::map<std::pair<int, int>, HTREEITEM> accessSub; // (sub-group, profile index)

    // Makes the group on first use and stores its handle in the caller's variable; later calls
    // return that handle and ignore the name.
    HTREEITEM Group(HTREEITEM& item, HTREEITEM parent, const CString& name) {
        if (!item) item = tree.AddGroupNode(parent, name, &root->m_WorkConfig, bLive);
        return item;
    }
    // The profile group of slot p, made with the name the block gives; the
    // slot records the block that made it.
    template <size_t N>
    HTREEITEM Profile(std::array<HcfgProfileSlot, N>& kind, int p, HTREEITEM parent, const CString& name) {
        HcfgProfileSlot& slot = kind[(size_t)p];
        // Only the first block of a profile is recorded, and its name is the one the group gets. A
        // later block with another name changes neither.
        if (!slot.hGroup) slot.nRecord = record;
        return Group(slot.hGroup, parent, name);
    }
    // The parent a block goes below; null when the block gets no item.
    HTREEITEM Place(HTREEITEM parent, tagSTF_RUBRIC* pRef, tagSTF_RUBRIC* pWork);
    void Add(HTREEITEM parent, tagSTF_RUBRIC* pRef, tagSTF_RUBRIC* pWork);
};

// Chooses the group for one block and creates the groups on the way to it. The profile index comes
// from the reference block, the name and sub-id from the working one. Profile blocks are settled
// in the switch; the rest go through the accesses check and then the table of fixed groups.
HTREEITEM RootBuild::Place(HTREEITEM parent, tagSTF_RUBRIC* pRef, tagSTF_RUBRIC* pWork) {
    const WORD id = pWork->wBlockId;
    const int p = RubricInstance(pRef);
    const WORD subId = RubricBlockWord(pWork, 5);
    switch (id) {
    case RUBRIC_ACCESS_PROFILE: {
        // A profile number beyond the slots gives the block no item: with 32 access slots, p may
        // be 0 to 31.
        if (p >= (int)slots.access.size()) return nullptr;
        // Width 0, for a sub-id that carries no name, makes HcfgProfileName return the numbered
        // title.
        const int width = subId == 0x01 ? 15 : subId == 0x80 ? 24 : 0;
        const CString name =
            HcfgProfileName(pWork, 9, width, FormatNumbered(Loaded(IDS_HCFG_ACCESS_PROFILE_N), p + 1));
        HTREEITEM profile = Profile(slots.access, p, parent, name);
        const int sub = FindAccessSubGroup(subId);
        if (sub < 0) return profile;
        // The key holds the profile index too, so each profile gets sub-groups of its own. A new
        // key starts with a null handle, which Group then fills.
        return Group(accessSub[{sub, p}], profile, Loaded(HcfgAccessSubGroups[sub].nStringId));
    }
    case RUBRIC_VOIP_PROFILE: {
        // Made before the range check, so the heading appears even when the profile number is out
        // of range and the block itself gets no item.
        HTREEITEM group = Group(voipGroup, parent, Loaded(IDS_VOIP_PROFILES));
        if (p >= (int)slots.voip.size()) return nullptr;
        const int width = subId == 0x12 ? 15 : subId == 0x23 ? 24 : 0;
        const CString name = HcfgProfileName(pWork, 7, width, FormatNumbered(u"Voip Profile %d", p + 1));
        return Profile(slots.voip, p, group, name);
    }
    case RUBRIC_VIRTUAL_LINE: {
        HTREEITEM group = Group(vlGroup, parent, Loaded(IDS_VL_PROFILES));
        if (p >= (int)slots.virtualLine.size()) return nullptr;
        const int width = subId == 0x0f ? 15 : subId == 0x11 ? 24 : 0;
        const CString name = HcfgProfileName(pWork, 7, width, FormatNumbered(Loaded(IDS_VL_N), p + 1));
        return Profile(slots.virtualLine, p, group, name);
    }
    case RUBRIC_RFC2544_PROFILE: {
        HTREEITEM group = Group(rfcGroup, parent, Loaded(IDS_RFC_PROFILES));
        if (p >= (int)slots.rfc2544.size()) return nullptr;
        const CString name =
            HcfgProfileName(pWork, 7, subId == 0x05 ? 24 : 0, FormatNumbered(Loaded(IDS_RFC_N), p + 1));
        return Profile(slots.rfc2544, p, group, name);
    }
    case 0xae:
    case 0xaf:
    case 0xbb:
    case 0xbc:
    case 0xbf: {
        HTREEITEM group = Group(voipGroup, parent, Loaded(IDS_VOIP_PROFILES));
        if (p >= (int)slots.voip.size()) return nullptr;
        return Profile(slots.voip, p, group,
                       HcfgProfileName(pWork, id == 0xae || id == 0xaf ? 98 : 148, 15,
                                       FormatNumbered(u"Voip Profile %d", p + 1)));
    }
    default:
        break;
    }
    if (IsAccessesBlock(id)) {
        // Only the first accesses block is shown; once Add has stored its item, later ones are
        // dropped.
        if (accesses) return nullptr;
        return parent; // the item is kept by Add
    }
    const int f = FindFixedGroup(id);
    if (f < 0) return parent;
    const HCFG_TREE_GROUP& g = HcfgFixedGroups[f];
    HTREEITEM home = parent;
    // The named home is used only if an earlier block has already created it; otherwise the group
    // goes below the parent passed in. The order of the records therefore matters here.
    if (g.home == HcfgGroupHome::CloudServices && firstLevel[HCFG_GROUP_CLOUD_SERVICES])
        home = firstLevel[HCFG_GROUP_CLOUD_SERVICES];
    if (g.home == HcfgGroupHome::RemoteAccess && firstLevel[HCFG_GROUP_REMOTE_ACCESS])
        home = firstLevel[HCFG_GROUP_REMOTE_ACCESS];
    // The fixed "VoIP profiles" group is the one the VoIP profiles use.
    if (g.nStringId == IDS_VOIP_PROFILES) return Group(voipGroup, home, Loaded(g.nStringId));
    return Group(fixed[(size_t)f], home, Loaded(g.nStringId));
}

// Creates the block's item and enters its node in the list of the group above it. Items directly
// below the root are in no group's list.
void RootBuild::Add(HTREEITEM parent, tagSTF_RUBRIC* pRef, tagSTF_RUBRIC* pWork) {
    HTREEITEM item = tree.AddBlockNode(parent, root, pRef, pWork, bLive);
    if (!item) return;
    // Stored only after the item exists, so a failed insertion leaves the place free for the next
    // accesses block.
    if (IsAccessesBlock(pWork->wBlockId) && !accesses) accesses = item;
    if (parent == hRoot) return;
    if (auto* group = dynamic_cast<CHcfgGroupNode*>(tree.NodeOf(parent))) group->AddChild(tree.NodeOf(item));
}

} // namespace

// Returns FALSE for a null image, a failed insertion, missing device info, or a reference copy
// with fewer records than the working copy. In the last case the root stays in the tree with the
// blocks placed so far.
BOOL CHcfgTreeCtrl::BuildTree(const CHxcfgConfigWrap* pImage, BOOL bLive) {
    if (!pImage) return FALSE;
    if (bLive && m_hLiveRoot) {
        HTREEITEM old = m_hLiveRoot;
        // Cleared before the deletion, so code that runs during it finds no live root instead of
        // one that is going away.
        m_hLiveRoot = nullptr;
        DeleteRoot(old, TRUE);
    }
    HTREEITEM hRoot = InsertItem(u"-", TVI_ROOT, bLive ? TVI_FIRST : TVI_LAST);
    if (!hRoot) return FALSE;
    auto* root = new CHcfgConfigNode(pImage);
    int infoLength = 0;
    const BYTE* info = root->m_WorkConfig.GetDeviceInfo(&infoLength);
    // The item does not know the node yet, so both are removed separately. A live build that fails
    // here leaves the tree without a live root, as the old one is already gone.
    if (!info) {
        delete root;
        DeleteItem(hRoot);
        return FALSE;
    }
    CConfigArray().Build(root->m_Flags, info, infoLength);

    CString text;
    root->GetText(text);
    // Keeps the end of a long text, behind "...".
    if (text.GetLength() > kRootTextMax) text = u"..." + text.Right(kRootTextTail);
    SetItemText(hRoot, text);
    const int image = bLive ? kImageLiveRoot : kImageFileRoot;
    // The second image, two places further on, is the one for the selected state.
    SetItemImage(hRoot, image, image + 2);
    root->m_pTree = this;
    root->m_hItem = hRoot;
    // From here on the node can be reached through its item, which NodeOf relies on while the
    // blocks are added.
    SetItemData(hRoot, reinterpret_cast<DWORD_PTR>(root));
    if (bLive) m_hLiveRoot = hRoot;

    m_bUnknownRubric = FALSE;
    // One repaint for the whole root instead of one per item.
    SetRedraw(FALSE);
    RootBuild build(*this, root, hRoot, bLive);
    const CStructFile& work = root->m_WorkConfig;
    const CStructFile& ref = root->m_RefConfig;
    BOOL complete = TRUE;
    BYTE* r = ref.NextRecord(nullptr);
    // Both copies are walked in step, so record n of one is paired with record n of the other. The
    // position also advances over hidden blocks: after one hidden block at 0, the next block is
    // record 1. RenameProfileGroups uses that number as an index into the working records.
    for (BYTE* w = work.NextRecord(nullptr); w;
         w = work.NextRecord(w), r = ref.NextRecord(r), ++build.record) {
        if (!r) {
            complete = FALSE;
            break;
        }
        auto* pWork = reinterpret_cast<tagSTF_RUBRIC*>(w);
        auto* pRef = reinterpret_cast<tagSTF_RUBRIC*>(r);
        const WORD id = pWork->wBlockId;
        if (IsHiddenTreeBlock(id)) continue;
        HTREEITEM parent = hRoot;
        // A block without a first-level group starts from the root itself; Place may still move it
        // further down.
        const int first = FindFirstLevelGroup(id);
        if (first >= 0)
            parent = build.Group(build.firstLevel[(size_t)first], hRoot,
                                 Loaded(HcfgFirstLevelGroups[first].nStringId));
        if (HTREEITEM placed = build.Place(parent, pRef, pWork)) build.Add(placed, pRef, pWork);
    }
    SetRedraw(TRUE);
    // Switching redraw back on does not by itself repaint what changed meanwhile.
    Invalidate();
    // Shown once per root, and only after redraw is on again, since the message box keeps the tree
    // waiting until it is closed.
    if (m_bUnknownRubric) qx::MessageBoxFor(this, Loaded(IDS_UNKNOWN_RUBRICS), MB_OK);
    return complete;
}
