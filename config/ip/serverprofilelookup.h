// The server profiles that test settings choose by number: the profiles of
// the first server profile table block in the configuration, or, without
// one, fifteen places for blocks of one profile each, by their instance
// byte. Looked up again at every fill and save.
#pragma once

#include "hxcfgconfigwrap.h"

#include <afxwin.h>

#include <optional>
#include <span>
#include <vector>

// A table block kind: profile i's name at nFirstName + i * nStride, of
// nWidth bytes; nProfiles of them, or (-1) the block's byte 4.
struct ServerProfileTableKind {
    WORD wBlockId;
    int nFirstName;
    int nStride;
    int nWidth;
    int nProfiles = -1;
};
constexpr int kServerProfilePlaces = 15;

struct ServerProfilesFound {
    bool bTable = false;
    // The table's profile names, those whose name starts inside the block.
    std::vector<CString> tableNames;
    // The single profiles met before the table (or in the whole list), a
    // later one replacing an earlier one of the same number.
    std::optional<CString> places[kServerProfilePlaces];
};
// The first block of one of the kinds ends the walk.
ServerProfilesFound HcfgFindServerProfiles(const CHxcfgConfigWrap* pConfig,
                                           std::span<const ServerProfileTableKind> tables);
// The fifteen places: the single profile's name, or "[%d]" with the place
// number plus 1.
std::vector<CString> HcfgServerProfilePlaces(const ServerProfilesFound& found);
