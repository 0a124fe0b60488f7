/*
 * Tests configuration blocks against a map of records loaded from a block file. LoadDefault fills
 * the map or leaves it empty; Excludes then walks the map records in order and stops at the first
 * match. How much of a block must agree depends on its id, which IsInstanceBlock and
 * IsProfileContainer sort into groups.
 */
#include "cfgselectionmap.h"
#include "lebytes.h"

namespace {

const WCHAR kUnknownName[] = u"unknown";

// The bytes of a record as far as its own length and the bytes at hand allow.
size_t RecordBytes(const BYTE* record, size_t size) {
    if (!record || size < sizeof(tagSTF_RUBRIC)) return 0;
    // A length word of 100 with 40 bytes at hand gives 40. A length below the header size is
    // passed on, so the caller tests the result again.
    size_t length = LeWord(record);
    return length < size ? length : size;
}

} // namespace

CHxcfgSelection::CHxcfgSelection(const BYTE* bodyImage) : CStructFile(bodyImage), m_strName(kUnknownName) {}

CHxcfgSelection::~CHxcfgSelection() = default;

void CHxcfgSelection::Clear() {
    CStructFile::Clear();
    m_strName = kUnknownName;
    CStructFile::Clear();
}

LPCSTR CHxcfgSelection::GetFileType() const {
    return kFileType;
}

BOOL CHxcfgSelection::LoadDefault(LPCSTR folder) {
    // A null or empty folder leaves the bare file name, with no separator before it.
    CStringA path(folder ? folder : "");
    if (!path.IsEmpty() && path.Right(1) != "\\" && path.Right(1) != "/") path += "\\";
    path += kDefaultFileName;
    if (Load(path)) return TRUE;
    Clear();
    return FALSE;
}

bool CHxcfgSelection::IsInstanceBlock(WORD id) {
    static const WORD kIds[] = {149, 151, 189, 214, 217, 218, 219, 245, 248, 253, 254, 260, 263, 271,
                                272, 275, 276, 279, 280, 283, 284, 286, 287, 289, 297, 300, 303, 306,
                                309, 312, 313, 316, 319, 321, 324, 325, 329, 330, 331, 334, 338};
    for (WORD k : kIds)
        if (k == id) return true;
    return false;
}

bool CHxcfgSelection::IsProfileContainer(WORD id) {
    return id == 160 || id == 165 || id == 249 || id == 269;
}

BOOL CHxcfgSelection::Excludes(const BYTE* record, size_t size) const {
    const size_t have = RecordBytes(record, size);
    if (have < sizeof(tagSTF_RUBRIC)) return FALSE;
    const WORD id = LeWord(record + 2);
    const BYTE instance = record[4];
    const bool byInstance = IsInstanceBlock(id);
    const bool bySubBlock = IsProfileContainer(id);
    if (bySubBlock && have < 7) return FALSE; // no sub-block id to compare

    const int count = GetRecordCount();
    const BYTE* map = nullptr;
    for (int i = 0; i < count && (map = NextRecord(map)) != nullptr; ++i) {
        const size_t mapHave = LeWord(map);
        const WORD mapId = LeWord(map + 2);
        // Has to come before the id test below, which would pass over these three ids.
        if (id == 256 && (mapId == 258 || mapId == 267 || mapId == 336)) return TRUE;
        if (mapId != id) continue;
        if (byInstance || bySubBlock) {
            if (mapHave < sizeof(tagSTF_RUBRIC) || map[4] != instance) continue;
            // Block 165 with instance 2 and sub-block 5 needs a map record with all three equal;
            // one too short for a sub-block id is passed over.
            if (bySubBlock && (mapHave < 7 || LeWord(map + 5) != LeWord(record + 5))) continue;
        }
        return TRUE;
    }
    return FALSE;
}
