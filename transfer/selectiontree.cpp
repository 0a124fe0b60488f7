/*
 * Turns the records of a configuration into a tree of check boxes, and the ticked boxes into
 * selection map records and back. Build drives it: a record's block id picks a main group,
 * PlaceBlock may then move the leaf below a profile or family group or refuse it, and the leaf
 * keeps the record's position as item data. Groups are made at first need and cached in arrays
 * where null means not made yet. MarkFromMap and WriteMap depend on the stored positions, so Build
 * must run first, and they need the same configuration with its records in the same order.
 */
#include "selectiontree.h"

#include "blocknames.h"
#include "xfertexts.h"

#include "win/resources.h"
#include "win/shown_path.h"

#include <algorithm>
#include <initializer_list>
#include <span>

namespace {

// String ids the code uses by name. The table rows below refer to the other strings by plain
// number.
enum : UINT {
    IDS_SEL_PROFILE_N = 288,
    IDS_SEL_VOIP_GROUP = 290,
    IDS_SEL_VL_GROUP = 333,
    IDS_SEL_VL_N = 326,
    IDS_SEL_RFC_GROUP = 369,
    IDS_SEL_RFC_N = 370,
    IDS_SEL_ACCESSES = 365,
};

const qx::StringTableEntry kTreeStrings[] = {
    {275, u"BERT"},
    {277, u"PRI"},
    {278, u"BRI"},
    {279, u"ISDN"},
    {280, u"PESQ"},
    {281, u"POTS"},
    {282, u"X.31"},
    {283, u"Profiles"},
    {284, u"SHDSL"},
    {358, u"Pruebas cobre / cableado"},
    {395, u"Acceso remoto"},
    {436, u"Servicios Cloud"},
    {285, u"Zodov"},
    {286, u"ADSL"},
    {287, u"VDSL"},
    {399, u"Bridge/Router"},
    {784, u"Bridge"},
    {785, u"Router:"},
    {IDS_SEL_PROFILE_N, u"Perfil %d"},
    {IDS_SEL_VOIP_GROUP, u"VoIP profiles"},
    {IDS_SEL_VL_GROUP, u"Vitual line profiles"},
    {IDS_SEL_VL_N, u"VL %d"},
    {IDS_SEL_RFC_GROUP, u"Perfiles RFC2544"},
    {IDS_SEL_RFC_N, u"RFC2544 %d"},
    {IDS_SEL_ACCESSES, u"Accesos"},
    {289, u"IPTV profiles"},
    {347, u"VoD profiles"},
    {291, u"Perf. escan. IPTV"},
    {327, u"PPP profiles"},
    {427, u"Perfiles servidor"},
    {854, u"Pruebas auto. Kelvane"},
    {409, u"Prueba auto. IP"},
    {419, u"Perfiles APN"},
    {430, u"Servidor (Firmware, Configuración, Prot. medida)"},
    {444, u"Perfiles de gestión"},
    {456, u"Ookla® addresses"},
    {468, u"Portcheck profiles"},
    {471, u"Truepace direct profiles"},
};
QX_STRING_TABLE(kTreeStrings);

// Blocks that never get an item.
const WORD kHiddenBlocks[] = {0x100, 0x101, 0x109, 0x10a, 0x10c, 0x116,
                              0x120, 0x12e, 0x143, 0x147, 0x148, 0x151};

// One tree group: its caption and the ids that belong in it. Copying a row copies a view of the
// ids, not the ids, so rows have to stay in tables that live as long as the program.
struct IdGroup {
    UINT stringId;
    std::initializer_list<WORD> ids;
};

// These are positions in the table, not ids. A row inserted before them shifts the positions, and
// both constants must follow.
enum { kGroupRemoteAccess = 10, kGroupCloud = 11 }; // rows of kMainGroupRows
// A row's position is also its slot in m_mainGroups, so the 13 rows must agree with kMainGroups.
// Row order doesn't set the order on screen: a group is appended when the first block that needs
// it turns up.
const IdGroup kMainGroupRows[] = {
    {275, {0x01, 0x05, 0x02, 0x03, 0x04, 0x27, 0x31, 0xb5, 0x10}},
    {277, {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x28}},
    {278, {0x41, 0x51}},
    {279,
     {0x61, 0x62, 0x63, 0x64, 0x6b, 0x65, 0x66, 0x67, 0xca, 0x68, 0x69, 0x6a, 0x6c, 0x6d, 0x6e, 0x6f, 0x70,
      0x106}},
    {280, {0x71, 0x72, 0x73, 0x74, 0x75, 0x154}},
    {281, {0x81, 0x82, 0x83, 0x84, 0x85}},
    {282, {0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x126, 0x127, 0x128}},
    {283,
     {0xa1,  0xa2,  0xa3,  0xa4,  0xa5,  0xa6,  0xa7,  0xa8,  0xa9,  0xaa,  0xab,  0xad,  0xae,  0xaf,  0xb0,
      0xb9,  0xba,  0xbb,  0xbc,  0xbd,  0xbe,  0xbf,  0xc0,  0xa0,  0xd0,  0xf4,  0xf1,  0xf5,  0xf7,  0xfb,
      0xfc,  0xd5,  0xfd,  0xfe,  0xd6,  0xd8,  0x103, 0xd9,  0xdb,  0xdc,  0x108, 0xda,  0x10e, 0x112, 0x11d,
      0x123, 0x124, 0x125, 0x129, 0x12b, 0x133, 0x137, 0x13e, 0x144, 0x149, 0x14c, 0x14d, 0x14e, 0x153}},
    {284, {0xb1, 0xb2, 0xb3, 0xb4, 0xb6, 0xb7}},
    {358, {0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0x98, 0x99, 0x105, 0xe8, 0xe9, 0xed, 0xdd, 0x12d, 0x14f}},
    {395, {0xea, 0xeb, 0xec, 0xef, 0x111, 0x119, 0x12a, 0x136, 0x13a, 0x13b, 0x140, 0x142}},
    {436, {0x130, 0x131, 0x134, 0x13d}},
    {285, {0xc1, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xcb,  0xcc,  0xcd,
           0xce, 0xcf, 0xd1, 0xd2, 0xd3, 0xfa, 0xd4, 0xf0, 0xe7, 0x115, 0x11a, 0x122}},
};

// xDSL profile sub-groups by sub-block id.
const IdGroup kXdslSubGroupRows[] = {
    {286, {0x02, 0x03, 0x04, 0x05, 0x0d, 0x12, 0x1e, 0x51, 0x2a, 0x5b, 0x6b, 0x6d, 0x7c}},
    {284, {0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x3c,
           0x3d, 0x3e, 0x46, 0x47, 0x2f, 0x55, 0x56, 0x5f, 0x60, 0x7e}},
    {287, {0x4a, 0x53, 0x57, 0x58, 0x7a, 0x7b}},
    {399, {0x18, 0x2c, 0x2d, 0x5c, 0x66, 0x72, 0x75, 0x7d, 0x7f}},
    {784, {0x8b, 0x8c, 0x8d, 0x8e}},
    {785, {0x87, 0x88, 0x89, 0x8a, 0xa0, 0xaa}},
};

// Family groups: slots of the family cache.
enum Family {
    // Values index both kFamilyStrings and m_families, so a new family needs a caption at the same
    // position.
    kFamilyVoip,
    kFamilyVirtualLine,
    kFamilyRfc,
    kFamilyIptv,
    kFamilyVod,
    kFamilyIptvScan,
    kFamilyPpp,
    kFamilyServer,
    kFamilyKelvane,
    kFamilyIpAuto,
    kFamilyApn,
    kFamilyCloudServer,
    kFamilyManagement,
    kFamilyOokla,
    kFamilyPortcheck,
    kFamilyPortchecks,
    kFamilyTruepace,
    // Must not exceed kFamilyGroups, the size of the cache: 17 families against 18 slots.
    kFamilyCount,
    // Not a valid index. PlaceBlock returns before it would reach Family with this value.
    kFamilyNone = -1,
};
// Parallel to the Family enum. The fixed size means a forgotten last entry would compile and
// become string id 0.
const UINT kFamilyStrings[kFamilyCount] = {IDS_SEL_VOIP_GROUP,
                                           IDS_SEL_VL_GROUP,
                                           IDS_SEL_RFC_GROUP,
                                           289,
                                           347,
                                           291,
                                           327,
                                           427,
                                           854,
                                           409,
                                           419,
                                           430,
                                           444,
                                           456,
                                           467,
                                           468,
                                           471};

// Blocks whose leaf is named by a field of the block and goes below a
// family group (none: the leaf keeps its place); inMainGroup: the family
// group goes below that main group when it exists.
struct NamedBlock {
    // All ids in a row share the same name position and family; blocks that store their name
    // elsewhere need a row of their own.
    std::initializer_list<WORD> ids;
    int family;
    // Takes effect when the family group is first made; later blocks join the group wherever it
    // already is.
    int inMainGroup; // -1: below the block's own parent
    WORD width;      // 0: the leaf keeps the block name
    WORD offset;
    // A configuration holds several, told apart by their instance byte.
    bool profiles = true;
};
// Ids that PlaceBlock handles in its switch don't get as far as this table. The main group table
// still decides the starting parent: 0x129 is listed under string 283, so its server group lands
// there, while 0xf8 is in no main group and its PPP group goes below the root.
const NamedBlock kNamedBlocks[] = {
    {{0xad}, kFamilyIptv, -1, 14, 238, false},
    {{0xd0}, kFamilyIptv, -1, 14, 162, false},
    {{0xf5}, kFamilyIptv, -1, 14, 163},
    {{0xfd}, kFamilyIptv, -1, 14, 47},
    {{0xda}, kFamilyIptv, -1, 24, 47},
    {{0xfe}, kFamilyVod, -1, 14, 156},
    {{0xd9}, kFamilyVod, -1, 24, 156},
    {{0xbd}, kFamilyIptvScan, -1, 14, 27},
    {{0xfc}, kFamilyIptvScan, -1, 14, 207},
    {{0xd6}, kFamilyIptvScan, -1, 14, 507},
    {{0xdb}, kFamilyIptvScan, -1, 24, 507},
    {{0x95}, kFamilyNone, -1, 14, 23},
    {{0x97}, kFamilyNone, -1, 24, 23},
    {{0xf8}, kFamilyPpp, -1, 15, 77},
    {{0x104}, kFamilyPpp, -1, 15, 83},
    {{0x107}, kFamilyPpp, -1, 24, 83},
    {{0x113}, kFamilyPpp, -1, 24, 98},
    {{0x12c}, kFamilyPpp, -1, 24, 113},
    {{0x13c, 0x13f}, kFamilyPpp, -1, 24, 164},
    {{0x129}, kFamilyServer, -1, 24, 303},
    {{0x144}, kFamilyServer, -1, 24, 305},
    {{0x149}, kFamilyServer, -1, 24, 306},
    {{0x14e}, kFamilyServer, -1, 24, 307},
    {{0x10f}, kFamilyKelvane, -1, 25, 155},
    {{0x110}, kFamilyKelvane, -1, 25, 170},
    {{0x114, 0x118, 0x11b}, kFamilyKelvane, -1, 25, 185},
    {{0x11e}, kFamilyKelvane, -1, 25, 200},
    {{0x11f, 0x138}, kFamilyKelvane, -1, 25, 201},
    {{0x139}, kFamilyKelvane, -1, 25, 1266},
    {{0x117, 0x121, 0x12f, 0x145}, kFamilyIpAuto, -1, 25, 5},
    {{0x11c}, kFamilyApn, -1, 15, 110},
    {{0x132}, kFamilyCloudServer, kGroupCloud, 25, 176},
    {{0x135}, kFamilyCloudServer, kGroupCloud, 25, 177},
    {{0x141}, kFamilyManagement, kGroupRemoteAccess, 25, 159},
    {{0x14a}, kFamilyManagement, kGroupRemoteAccess, 25, 424},
    {{0x14b}, kFamilyOokla, -1, 25, 60, false},
    {{0x152}, kFamilyPortcheck, -1, 25, 349, false},
    {{0x155}, kFamilyPortchecks, -1, 25, 368, false},
    {{0x156}, kFamilyTruepace, -1, 25, 168, false},
    {{0xb0, 0x11d, 0x125, 0x12b, 0x153}, kFamilyVoip, -1, 0, 0, false},
};

bool Contains(std::initializer_list<WORD> ids, WORD id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
// Serves plain arrays such as kHiddenBlocks; the overload above serves the id lists inside table
// rows.
bool Contains(std::span<const WORD> ids, WORD id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Returns the first row that lists the id, or -1 for none. Build reads -1 as "directly below the
// root", PlaceBlock as "directly below the profile".
template <size_t N> int RowOf(const IdGroup (&rows)[N], WORD id) {
    for (size_t i = 0; i < N; ++i)
        if (Contains(rows[i].ids, id)) return int(i);
    return -1;
}

// The result points into the static table, so callers may keep it; null means the id has no
// special rule.
const NamedBlock* FindNamedBlock(WORD id) {
    for (const NamedBlock& named : kNamedBlocks)
        if (Contains(named.ids, id)) return &named;
    return nullptr;
}

// The string behind formatId must hold exactly one %d, as the number is the sole argument passed
// to Format.
CString Numbered(UINT formatId, int number) {
    CString text;
    text.Format(XferString(formatId), number);
    return text;
}

// The records of a block file in order, walked once.
std::vector<BYTE*> RecordsOf(const CStructFile& file) {
    // The pointers lead to the file's own records, which lets CheckIfMatches write the state byte
    // through them. They are for use while the file's records stay unchanged.
    std::vector<BYTE*> records;
    const int count = file.GetRecordCount();
    BYTE* record = nullptr;
    // Stops at the announced count or at the first null, whichever comes first, so the vector can
    // be shorter than the count.
    for (int i = 0; i < count && (record = file.NextRecord(record)) != nullptr; ++i)
        records.push_back(record);
    return records;
}

} // namespace

bool IsNamedProfileBlock(WORD blockId) {
    const NamedBlock* named = FindNamedBlock(blockId);
    // False both for ids without a row and for rows that switch profiles off; MapRecordMatches
    // then has no reason from this table to compare instances.
    return named && named->profiles;
}

// The id is the word at offset 2, the instance the byte at 4 and the sub-block the word at 5. How
// much must agree depends on the kind of block: a record for 0xf5 instance 2 doesn't match 0xf5
// instance 3.
bool MapRecordMatches(const BYTE* mapRecord, size_t mapSize, const BYTE* block, size_t blockSize) {
    const WORD id = RecordWord(block, blockSize, 2);
    if (RecordWord(mapRecord, mapSize, 2) != id) return false;
    const bool sameInstance = RecordByte(mapRecord, mapSize, 4) == RecordByte(block, blockSize, 4);
    if (IsNamedContainer(id))
        return sameInstance && RecordWord(mapRecord, mapSize, 5) == RecordWord(block, blockSize, 5);
    if (IsNamedProfileBlock(id)) return sameInstance;
    // For other blocks the id alone decides, so one map record can match several blocks of the
    // configuration.
    return true;
}

std::array<BYTE, 8> MapRecordOf(const BYTE* block, size_t blockSize) {
    std::array<BYTE, 8> record{};
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = RecordByte(block, blockSize, i);
    // Replaces the copied length, low byte first, because the map record is cut to 8 bytes. A
    // 200-byte block starts with 200, 0 and its record with 8, 0; bytes 2 to 6 keep the id,
    // instance and sub-block that MapRecordMatches compares.
    record[0] = 8;
    record[1] = 0;
    // Byte 7 is the state, not block data; CheckIfMatches raises it to 2 once a leaf has been
    // found.
    record[7] = 1;
    return record;
}

CString SelectionRootText(const CString& path) {
    // The path as the user reads it elsewhere: "/" between folders.
    const CString shown(qx::ShownPath(path.GetString()).c_str());
    if (shown.GetLength() <= 60) return shown;
    // Three dots and 57 characters make 60, the same limit as above: an 80-character path loses
    // its first 23. The end is kept because it holds the file name.
    return u"..." + shown.Right(57);
}

// Must go together with DeleteAllItems. A handle left in a slot would count as an existing group,
// and new leaves would be inserted below a deleted item.
void CSelectionTree::ClearCaches() {
    m_root = nullptr;
    m_xdsl.fill(nullptr);
    m_voip.fill(nullptr);
    m_virtualLine.fill(nullptr);
    m_rfc.fill(nullptr);
    m_families.fill(nullptr);
    m_mainGroups.fill(nullptr);
    for (auto& row : m_xdslSubGroups)
        row.fill(nullptr);
    m_bAccessesShown = false;
    m_leaves.clear();
}

HTREEITEM CSelectionTree::AddGroup(const CString& text, HTREEITEM parent) {
    // TVI_LAST keeps siblings in the order they are made. Item data stays 0, which is how IsLeaf
    // tells a group from a leaf.
    HTREEITEM item = m_tree.InsertItem(text, parent ? parent : TVI_ROOT, TVI_LAST);
    // State image 0 takes away the check box, so a group can't be ticked.
    if (item) m_tree.SetItemState(item, 0, TVIS_STATEIMAGEMASK);
    return item;
}

HTREEITEM CSelectionTree::MainGroup(int row) {
    if (!m_mainGroups[size_t(row)])
        m_mainGroups[size_t(row)] = AddGroup(XferString(kMainGroupRows[row].stringId), m_root);
    return m_mainGroups[size_t(row)];
}

HTREEITEM CSelectionTree::Family(int family, HTREEITEM parent) {
    // A reference to the slot, so the assignment below fills the cache. The parent counts on the
    // first call alone; later calls get the existing group whatever parent they pass.
    HTREEITEM& item = m_families[size_t(family)];
    if (!item) item = AddGroup(XferString(kFamilyStrings[family]), parent);
    return item;
}

bool CSelectionTree::IsBelow(HTREEITEM item, HTREEITEM ancestor) const {
    // Climbs from the parent upwards, so an item isn't below itself. WalkFrom uses this to notice
    // that it has left a subtree.
    for (HTREEITEM up = m_tree.GetParentItem(item); up; up = m_tree.GetParentItem(up))
        if (up == ancestor) return true;
    return false;
}

HTREEITEM CSelectionTree::Profile(HTREEITEM& slot, HTREEITEM under, const ProfileName& name,
                                  const CString& numbered) {
    // The first block of a profile settles its caption. If that block is not one that holds the
    // name, the numbered text stays until the next Build, even when the naming block follows.
    if (slot) return slot;
    const WORD sub = RecordWord(name.block, name.size, 5);
    CString text = numbered;
    if (sub == name.shortNameSub)
        text = StoredBlockName(name.block, name.size, name.offset, 15);
    else if (sub == name.longNameSub)
        text = StoredBlockName(name.block, name.size, name.offset, 24);
    slot = AddGroup(text, under);
    return slot;
}

// Decides in two stages: the switch handles profile containers and the shared access item, and the
// rest goes through kNamedBlocks. The text arrives as the block's display name and is the leaf's
// caption on return.
HTREEITEM CSelectionTree::PlaceBlock(const BYTE* block, size_t size, HTREEITEM parent, CString& text) {
    const WORD id = RecordWord(block, size, 2);
    const int p = RecordByte(block, size, 4);
    const WORD sub = RecordWord(block, size, 5);
    auto stored = [&](size_t offset, size_t width) { return StoredBlockName(block, size, offset, width); };

    switch (id) {
    case kBlockXdslProfile: {
        // Only 32 xDSL profiles have items.
        if (p >= kXdslProfiles) return nullptr;
        // Sub-block 1 holds the short name and 0x80 the long one, both at offset 9. The shown
        // number is one higher than the instance: instance 3 becomes "Perfil 4".
        HTREEITEM profile =
            Profile(m_xdsl[size_t(p)], parent, {block, size, 1, 0x80, 9}, Numbered(IDS_SEL_PROFILE_N, p + 1));
        const int row = RowOf(kXdslSubGroupRows, sub);
        if (row < 0) return profile;
        // Each profile has its own set of sub-groups, hence the two indexes. Instance 3 with
        // sub-block 0x4a finds row 2 and uses slot [2][3], a group below "Perfil 4".
        HTREEITEM& subGroup = m_xdslSubGroups[size_t(row)][size_t(p)];
        if (!subGroup) subGroup = AddGroup(XferString(kXdslSubGroupRows[row].stringId), profile);
        return subGroup;
    }
    case kBlockVoipProfile: {
        HTREEITEM group = Family(kFamilyVoip, parent);
        if (p >= kVoipProfiles) return nullptr;
        CString numbered;
        numbered.Format(u"Voip Profile %d", p + 1);
        // Shares m_voip with the block ids handled next, so whichever block of a profile comes
        // first names the item for all of them.
        return Profile(m_voip[size_t(p)], group, {block, size, 0x12, 0x23, 7}, numbered);
    }
    case 0xae:
    case 0xaf:
    case 0xbb:
    case 0xbc:
    case 0xbf: {
        HTREEITEM group = Family(kFamilyVoip, parent);
        // Only 10 VoIP profiles have items.
        if (p >= kVoipProfiles) return nullptr;
        HTREEITEM& profile = m_voip[size_t(p)];
        // 0xbc and 0xbf never create the profile item; they join one that an earlier block has
        // made. The name is at offset 148 in 0xbb and at 98 in 0xae and 0xaf.
        if (!profile && id != 0xbc && id != 0xbf)
            profile = AddGroup(stored(id == 0xbb ? 148 : 98, 15), group);
        // Without a profile item yet the leaf stays in the VoIP group.
        return profile ? profile : group;
    }
    case kBlockVirtualLine: {
        HTREEITEM group = Family(kFamilyVirtualLine, parent);
        if (p >= kVirtualLineProfiles) return nullptr;
        // Same scheme with 20 slots: the name is at offset 7, right behind the sub-block word.
        return Profile(m_virtualLine[size_t(p)], group, {block, size, 0x0f, 0x11, 7},
                       Numbered(IDS_SEL_VL_N, p + 1));
    }
    case kBlockRfc2544: {
        HTREEITEM group = Family(kFamilyRfc, parent);
        if (p >= kRfcProfiles) return nullptr;
        // There is no short-name sub-block here, so kNoSubBlock fills that place and sub-block 5
        // supplies the long name.
        return Profile(m_rfc[size_t(p)], group, {block, size, kNoSubBlock, 5, 7},
                       Numbered(IDS_SEL_RFC_N, p + 1));
    }
    case 0x102:
    case 0x10b:
    case 0x150:
        // One item stands for all accesses.
        if (m_bAccessesShown) return nullptr;
        // The first such block gets the leaf, and the leaf carries that block's index; later ones
        // return null above and stay without a leaf.
        m_bAccessesShown = true;
        text = XferString(IDS_SEL_ACCESSES);
        return parent;
    default:
        break;
    }
    const NamedBlock* named = FindNamedBlock(id);
    if (!named) return parent;
    if (named->width) text = stored(named->offset, named->width);
    if (named->family == kFamilyNone) return parent;
    HTREEITEM under = parent;
    // Holds only if the main group already exists, so record order matters: a 0x132 block ahead of
    // every block of the cloud group puts its family group below the root, where it stays.
    if (named->inMainGroup >= 0 && m_mainGroups[size_t(named->inMainGroup)])
        under = m_mainGroups[size_t(named->inMainGroup)];
    return Family(named->family, under);
}

void CSelectionTree::Build(const CStructFile& config, CHxcfgSelection& map) {
    m_tree.DeleteAllItems();
    ClearCaches();
    m_root = AddGroup(SelectionRootText(config.GetPathW()), nullptr);
    const int count = config.GetRecordCount();
    // One extra slot because block indexes start at 1; slot 0 stays null. Blocks without a leaf
    // keep null too.
    m_leaves.assign(size_t(count) + 1, nullptr);
    const std::vector<BYTE*> mapRecords = RecordsOf(map);
    const BYTE* block = nullptr;
    // n counts every record, including those skipped below, so a leaf's index remains its true
    // position in the record list.
    for (int n = 1; n <= count && (block = config.NextRecord(block)) != nullptr; ++n) {
        const size_t size = RecordSize(block);
        const WORD id = RecordWord(block, size, 2);
        if (Contains(kHiddenBlocks, id)) continue;
        CString text = BlockDisplayName(block, size);
        const int row = RowOf(kMainGroupRows, id);
        // A null main group slot is filled here, before PlaceBlock runs, which may look that group
        // up for a family.
        HTREEITEM parent = row >= 0 ? MainGroup(row) : m_root;
        parent = PlaceBlock(block, size, parent, text);
        if (!parent) continue;
        HTREEITEM leaf = m_tree.InsertItem(text, parent, TVI_LAST);
        if (!leaf) continue;
        m_tree.SetItemData(leaf, DWORD_PTR(n));
        // Gives the leaf its empty box; groups had theirs removed in AddGroup.
        m_tree.SetCheck(leaf, FALSE);
        m_leaves[size_t(n)] = leaf;
        // The search runs per block, so a record that matches by id alone ticks each block with
        // that id. The first matching record ends the search, and a duplicate further on keeps its
        // state.
        for (BYTE* record : mapRecords)
            if (CheckIfMatches(leaf, record, block)) {
                m_tree.EnsureVisible(leaf);
                break;
            }
    }
    // With map records, EnsureVisible has opened the way to the ticked leaves instead.
    if (mapRecords.empty()) m_tree.Expand(m_root, TVE_EXPAND);
}

bool CSelectionTree::CheckIfMatches(HTREEITEM leaf, BYTE* mapRecord, const BYTE* block) {
    const size_t mapSize = RecordSize(mapRecord);
    if (!MapRecordMatches(mapRecord, mapSize, block, RecordSize(block))) return false;
    m_tree.SetCheck(leaf, TRUE);
    // A record shorter than 8 bytes has no state byte; it still ticks its leaf, but nothing is
    // written past its end.
    if (mapSize >= 8) mapRecord[7] = 2;
    return true;
}

HTREEITEM CSelectionTree::LeafOf(int blockIndex) const {
    // Null for 0, negative or too large indexes, and for any index before the first Build, when
    // the vector is empty.
    return blockIndex > 0 && size_t(blockIndex) < m_leaves.size() ? m_leaves[size_t(blockIndex)] : nullptr;
}

void CSelectionTree::MarkFromMap(const CStructFile& config, CHxcfgSelection& map) {
    std::vector<HTREEITEM> marked;
    const std::vector<BYTE*> blocks = RecordsOf(config);
    for (BYTE* record : RecordsOf(map))
        for (size_t i = 0; i < blocks.size(); ++i)
            if (HTREEITEM leaf = LeafOf(int(i) + 1); leaf && CheckIfMatches(leaf, record, blocks[i])) {
                marked.push_back(leaf);
                break;
            }
    // Has to come before EnsureVisible, since it walks and then closes all groups below the root
    // and would hide the leaves again.
    CollapseGroupsBelowRoot();
    for (HTREEITEM leaf : marked)
        m_tree.EnsureVisible(leaf);
}

void CSelectionTree::WriteMap(const CStructFile& config, CStructFile& map) {
    map.Clear();
    const std::vector<BYTE*> blocks = RecordsOf(config);
    // The walk follows the tree, so records are written in display order, which can differ from
    // the configuration's order. It also leaves the tree expanded.
    WalkAll([&](HTREEITEM item) {
        if (!m_tree.GetCheck(item)) return;
        const DWORD_PTR n = m_tree.GetItemData(item);
        // Drops the root and groups, whose item data is 0, whatever GetCheck reports for an item
        // without a box, and keeps n - 1 inside the vector.
        if (n < 1 || n > blocks.size()) return;
        const BYTE* source = blocks[n - 1];
        const std::array<BYTE, 8> record = MapRecordOf(source, RecordSize(source));
        map.AddRecords(record.data(), 1);
    });
}

void CSelectionTree::SetAllLeaves(int how) {
    WalkAll([&](HTREEITEM item) {
        // SetCheck on a group would give it a check box again.
        if (!IsLeaf(item)) return;
        // Any value of how other than 1 or 2 unchecks.
        m_tree.SetCheck(item, how == 2 ? !m_tree.GetCheck(item) : how == 1);
    });
}

void CSelectionTree::CollapseGroupsBelowRoot() {
    // Groups are collected first because the walk steps through visible items; collapsing during
    // it would hide the children still to be visited.
    std::vector<HTREEITEM> groups;
    WalkAll([&](HTREEITEM item) {
        if (item != m_tree.GetRootItem() && IsGroup(item)) groups.push_back(item);
    });
    // The walk lists a parent before its children, so going backwards closes inner groups first.
    // Reopening a group then shows its sub-groups closed.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        m_tree.Expand(*it, TVE_COLLAPSE);
}
