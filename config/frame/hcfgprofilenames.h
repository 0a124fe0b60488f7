// Profile groups of a configuration root: the group each profile index got
// when the root was built, with the working block that made it, and the
// names a save gives those groups from that block again.
#pragma once

#include "rubricregistry.h"
#include "structfile.h"

#include <afxcmn.h>

#include <array>
#include <optional>

// A name of width characters from offset of the block, read only inside the
// block, ended by a zero byte, converted from the thread's ANSI code page,
// without trailing white space.
CString HcfgNameFromBlock(const tagSTF_RUBRIC* pBlock, int offset, int width);
// The text of a profile group named by a block: the name of width
// characters from offset (width 0: none), or the fallback (the profile's
// kind and number) when there is none or it holds nothing to read: empty,
// or control characters and blanks only.
CString HcfgProfileName(const tagSTF_RUBRIC* pBlock, int offset, int width, const CString& fallback);

// The group made for one profile index and the record position (in the
// working copy) of the block that made it: the profile's first block.
struct HcfgProfileSlot {
    HTREEITEM hGroup = nullptr;
    int nRecord = -1;
};

enum class HcfgProfileKind { Access, Voip, VirtualLine, Rfc2544 };

struct HcfgProfileSlots {
    std::array<HcfgProfileSlot, 32> access;
    std::array<HcfgProfileSlot, 10> voip;
    std::array<HcfgProfileSlot, 20> virtualLine;
    std::array<HcfgProfileSlot, 50> rfc2544;
};

// The name a save gives the group of profile index from the slot's block
// (null when that position holds no record any more); nothing when the
// group keeps its text.
std::optional<CString> HcfgRenamedProfile(HcfgProfileKind kind, int index, const tagSTF_RUBRIC* pBlock);
