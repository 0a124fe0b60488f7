// The profile copy as a command of the tree: always inside the live
// configuration's working copy.
#include "hcfgtreectrl.h"
#include "profilecopy.h"
#include "rubricregistry.h"

void CHcfgTreeCtrl::OnCopyProfile() {
    m_hCmdItem = nullptr;
    // The selected block proposes its kind and profile, in any root.
    WORD kindId = 0;
    BYTE sourceIndex = 0;
    if (auto* block = dynamic_cast<CHcfgBlockNode*>(NodeOf(GetSelectedItem())); block && block->m_pBlock) {
        kindId = block->m_pBlock->wBlockId;
        sourceIndex = RubricInstance(block->m_pBlock);
    }
    auto* live = dynamic_cast<CHcfgConfigNode*>(NodeOf(m_hLiveRoot));
    if (!live) return;
    const std::vector<tagHCFG_COPY_PROFILE_ARRAY_TYPE> kinds = CollectCopyProfiles(live->m_WorkConfig);
    if (kinds.empty() || !HcfgCopyProfileDialog) return;
    // The dialog works with list positions, the blocks with profile indexes.
    auto kindOf = [&](WORD id) -> const tagHCFG_COPY_PROFILE_ARRAY_TYPE* {
        for (const auto& kind : kinds)
            if (kind.wRubricId == id) return &kind;
        return nullptr;
    };
    int source = 0;
    if (const auto* kind = kindOf(kindId)) source = std::max(0, CopyProfilePosition(*kind, sourceIndex));
    int target = -1;
    if (HcfgCopyProfileDialog(this, kindId, source, target, kinds) != IDOK || target < 0) return;
    const auto* kind = kindOf(kindId);
    if (!kind) return;
    const int from = CopyProfileIndex(*kind, source), to = CopyProfileIndex(*kind, target);
    if (from < 0 || to < 0) return;
    CopyProfileBlocks(live->m_WorkConfig, kindId, (BYTE)from, (BYTE)to);
    RefreshLabels(GetRootItem());
}
