/*
 * Collects the names of the server profiles in a configuration by one walk over its records. The
 * first table block of a wanted kind gives its names and ends the walk; until then, blocks of a
 * single profile put their name in the place their byte 4 gives. A second step turns the places
 * into texts.
 */
#include "serverprofilelookup.h"

#include "blocklookups.h"
#include "gridrows.h"

#include <algorithm>

namespace {

constexpr int kSingleNameWidth = 24;
struct SingleProfileKind {
    WORD wId;
    int nNameOffset;
};
// The name's offset depends on the block id; its width is 24 throughout.
const SingleProfileKind kSingleProfiles[] = {{0x129, 303}, {0x144, 305}, {0x149, 306}, {0x14E, 307}};

} // namespace

ServerProfilesFound HcfgFindServerProfiles(const CHxcfgConfigWrap* pConfig,
                                           std::span<const ServerProfileTableKind> tables) {
    ServerProfilesFound found;
    HcfgForEachRecord(pConfig, [&](const BYTE* record, int length) {
        const WORD id = HcfgRecordId(record, length);
        for (const ServerProfileTableKind& table : tables) {
            if (table.wBlockId != id) continue;
            found.bTable = true;
            // A block too short to have byte 4 counts as an empty table, yet still ends the walk.
            const int count = table.nProfiles >= 0 ? table.nProfiles : length > 4 ? record[4] : 0;
            for (int i = 0; i < count && table.nFirstName + i * table.nStride < length; ++i)
                found.tableNames.push_back(
                    HcfgRecordName(record, length, table.nFirstName + i * table.nStride, table.nWidth));
            return false;
        }
        // The byte is checked against the fifteen places first, as it is used directly as an
        // index.
        for (const SingleProfileKind& single : kSingleProfiles)
            if (id == single.wId && length > 4 && record[4] < kServerProfilePlaces)
                found.places[record[4]] =
                    HcfgRecordName(record, length, single.nNameOffset, kSingleNameWidth);
        return true;
    });
    return found;
}

std::vector<CString> HcfgServerProfilePlaces(const ServerProfilesFound& found) {
    std::vector<CString> texts;
    for (int k = 0; k < kServerProfilePlaces; ++k) {
        CString placeholder;
        placeholder.Format(u"[%d]", k + 1);
        // An unused place 0 reads "[1]", so the list keeps its fifteen positions.
        texts.push_back(found.places[k] ? *found.places[k] : placeholder);
    }
    return texts;
}
