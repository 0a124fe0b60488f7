// Where a block of a configuration goes in the tree: ids that get no item,
// the first-level group below the root, the fixed group below that, and the
// sub-group of an access-profile sub-block. Groups are named by their
// string resources.
#pragma once

#include <afxwin.h>

// Blocks that the tree never shows.
bool IsHiddenTreeBlock(WORD id);

// Where a fixed group is made: below the current parent, or below another
// first-level group when the configuration has one.
enum class HcfgGroupHome { Parent, CloudServices, RemoteAccess };

struct HCFG_TREE_GROUP {
    UINT nStringId;
    HcfgGroupHome home;
};

// The first-level group of a block id (index into HcfgFirstLevelGroups), or -1.
int FindFirstLevelGroup(WORD id);
extern const HCFG_TREE_GROUP HcfgFirstLevelGroups[13];
// The first-level groups that fixed groups may be made under.
enum : int { HCFG_GROUP_REMOTE_ACCESS = 10, HCFG_GROUP_CLOUD_SERVICES = 11 };

// The fixed group of a block id (index into HcfgFixedGroups), or -1.
int FindFixedGroup(WORD id);
extern const HCFG_TREE_GROUP HcfgFixedGroups[15];

// The sub-group of an access-profile sub-block id (index into
// HcfgAccessSubGroups), or -1 when it stays below its profile group.
int FindAccessSubGroup(WORD subId);
extern const HCFG_TREE_GROUP HcfgAccessSubGroups[6];

// Blocks that show the accesses page: only the first of them gets an item.
bool IsAccessesBlock(WORD id);
