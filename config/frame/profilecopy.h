// Profile copy: the names of the numbered profiles of a configuration, by
// kind, and the copy of one profile's sub-blocks onto another profile of the
// same kind.
//
// A profile is the set of sub-blocks of a container kind (access profile
// 0xa5, VoIP profile 0xa0, virtual line 0xf9, RFC 2544 profile 0x10d) whose
// byte 4 holds the same profile index. Its name stands in one of its
// sub-blocks.
#pragma once

#include <afxwin.h>

#include <vector>

class CStructFile;

enum : int { HCFG_COPY_PROFILE_MAX_NAMES = 64, HCFG_COPY_PROFILE_NAME_CHARS = 32 };

// One profile kind offered to the copy-profile dialog.
struct tagHCFG_COPY_PROFILE_ARRAY_TYPE {
    WORD wRubricId = 0; // the container id; 0 while no profile of the kind was found
    int nNames = 0;     // names in szNames
    WCHAR szNames[HCFG_COPY_PROFILE_MAX_NAMES][HCFG_COPY_PROFILE_NAME_CHARS] = {};
    // The profile index (byte 4 of the name block) of each name: a profile
    // without a name block leaves a gap in the indexes, not in the list.
    BYTE abProfileIndex[HCFG_COPY_PROFILE_MAX_NAMES] = {};
};

// The kinds with at least one profile name, in the order access, VoIP,
// virtual line, RFC 2544; names in record order, at most 64 per kind.
std::vector<tagHCFG_COPY_PROFILE_ARRAY_TYPE> CollectCopyProfiles(const CStructFile& config);

// The list position of the profile with that index; -1 when it has no name.
int CopyProfilePosition(const tagHCFG_COPY_PROFILE_ARRAY_TYPE& kind, BYTE profileIndex);
// The profile index of a list position; -1 outside the list.
int CopyProfileIndex(const tagHCFG_COPY_PROFILE_ARRAY_TYPE& kind, int position);

// Copies every sub-block of the source profile over the sub-block of the
// target profile with the same sub id (the first one in record order): the
// bytes from offset 7, as many as the shorter of the two holds. Sub-blocks
// without a counterpart are not copied. The number of sub-blocks copied.
int CopyProfileBlocks(const CStructFile& config, WORD containerId, BYTE sourceIndex, BYTE targetIndex);

// The copy-profile dialog: offers the kinds, with wRubricId and nSource (a
// list position) as proposal, and returns the chosen kind, source and
// target positions (nTarget -1: none) with IDOK, or IDCANCEL. The editor's
// dialogs set it; until then it answers IDCANCEL.
using HcfgCopyProfileDialogFn = INT_PTR (*)(CWnd* pParent, WORD& wRubricId, int& nSource, int& nTarget,
                                            const std::vector<tagHCFG_COPY_PROFILE_ARRAY_TYPE>& kinds);
extern HcfgCopyProfileDialogFn HcfgCopyProfileDialog;
