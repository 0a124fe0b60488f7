// The selection tree of a configuration: where each block's leaf goes and
// what it is called, the limits of the profile caches, and the checks a
// selection map gives, on a real tree control.
#include "blocknames.h"
#include "config_records.h"
#include "selectiontree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace xfertest;

namespace selectiontree_test {
namespace {

// A block record of `size` bytes (at least the header) with texts placed
// at their offsets; containers carry their sub-block id at offset 5.
struct Field {
    size_t offset;
    std::string text;
};
// Field offsets count from the start of the record, header included, so a text at offset 77 lands
// at payload index 72. The payload starts as zeros; with `sub` left at -1 the block is a plain one
// and bytes 5 and 6 stay zero unless a field covers them.
Bytes Block(WORD id, BYTE instance, size_t size, std::vector<Field> fields = {}, int sub = -1) {
    Bytes payload(size - 5, 0);
    if (sub >= 0) {
        payload[0] = BYTE(sub);
        payload[1] = BYTE(sub >> 8);
    }
    // The inner condition cuts a text at the end of the record. "XYZ" at offset 77 of an 80-byte
    // block fills payload bytes 72 to 74, the last three, so no zero follows it and a reader has
    // to stop at the record's length.
    for (const Field& field : fields)
        for (size_t i = 0; i < field.text.size() && field.offset + i - 5 < payload.size(); ++i)
            payload[field.offset + i - 5] = BYTE(field.text[i]);
    return testersim::MakeConfigRecord(id, instance, payload);
}
// Texts here have to start at offset 7 or later: the id takes bytes 5 and 6, and the fields are
// copied after it and would write over it.
Bytes Sub(WORD container, BYTE instance, WORD sub, std::vector<Field> fields = {}, size_t size = 40) {
    return Block(container, instance, size, std::move(fields), sub);
}
// Eight bytes: the record length, the block id, the instance, the sub-block id and a state byte at
// offset 7. The state starts at 1, and the tests below expect 2 once the record has matched a
// block.
Bytes MapRecord(WORD id, BYTE instance, WORD sub = 0) {
    return Bytes{8, 0, BYTE(id), BYTE(id >> 8), instance, BYTE(sub), BYTE(sub >> 8), 1};
}

// The expected texts are narrow strings, so tree texts are turned into UTF-8 before they are
// compared. Each code unit is encoded by itself: "ó", U+00F3, becomes the bytes C3 B3.
std::string Utf8(const CString& text) {
    std::string out;
    for (WCHAR c : std::u16string(static_cast<LPCWSTR>(text))) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A tree control in a window of its own.
class TreeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        parent =
            CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 400, 600, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        // The control is a child window, so the parent has to exist first. TVS_CHECKBOXES gives
        // the items the check state that GetCheck reads in Collect.
        ASSERT_TRUE(ctrl.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_CHECKBOXES,
                                CRect(0, 0, 400, 600), CWnd::FromHandle(parent), 1415));
        config.SetPath(u"C:\\Cfg\\a.hcn");
        map.SetText("-");
    }
    void TearDown() override {
        // The control goes before its parent, since destroying the parent would take the child
        // window with it.
        ctrl.DestroyWindow();
        DestroyWindow(parent);
    }
    // Without map records the map is filled from an empty list and nothing gets checked. The map
    // is a member because building the tree changes its state bytes, which MapStates reads
    // afterwards.
    void Build(const std::vector<Bytes>& blocks, const std::vector<Bytes>& mapRecords = {}) {
        Fill(config, blocks);
        Fill(map, mapRecords);
        tree.Build(config, map);
    }
    // Each leaf as "group/.../text#index", the root left out; items beside
    // the root start with "^".
    std::vector<std::string> Leaves(bool checkedOnly = false) {
        std::vector<std::string> out;
        // Siblings of the root are walked too. Their "^" makes an item that was inserted beside
        // the root by mistake differ from every expected path.
        for (HTREEITEM top = ctrl.GetRootItem(); top; top = ctrl.GetNextSiblingItem(top))
            Collect(top, top == ctrl.GetRootItem() ? "" : "^", checkedOnly, out, top == ctrl.GetRootItem());
        return out;
    }
    // Walks depth first, so leaves come out in the order the tree holds them, which can differ
    // from the order of the blocks. The root adds neither text nor slash; a group hands its text
    // and a "/" down to its children.
    void Collect(HTREEITEM item, std::string path, bool checkedOnly, std::vector<std::string>& out,
                 bool root) {
        if (!root) path += Utf8(ctrl.GetItemText(item));
        if (tree.IsLeaf(item)) {
            // The item data is the block's position in the configuration, counted from 1, so the
            // number behind "#" tells which block a leaf stands for.
            if (!checkedOnly || ctrl.GetCheck(item))
                out.push_back(path + "#" + std::to_string(ctrl.GetItemData(item)));
            return;
        }
        // A group with no leaf below it adds nothing to the list, so these tests do not notice an
        // empty group.
        for (HTREEITEM child = ctrl.GetChildItem(item); child; child = ctrl.GetNextSiblingItem(child))
            Collect(child, root ? path : path + "/", checkedOnly, out, false);
    }
    std::vector<BYTE> MapStates() {
        std::vector<BYTE> states;
        for (const BYTE* r = map.NextRecord(nullptr); r; r = map.NextRecord(r))
            states.push_back(r[7]);
        return states;
    }

    HWND parent = nullptr;
    CTreeCtrl ctrl;
    // Declared after ctrl because its initialiser takes ctrl; members are destroyed in reverse
    // order, so the tree also goes first.
    CSelectionTree tree{ctrl};
    CHxcfgConfigWrap config;
    CHxcfgSelection map;
};

struct PlaceCase {
    const char* name;
    std::vector<Bytes> blocks;
    std::vector<std::string> leaves;
};

// Blocks that get no leaf still use up a number. In ProfileIndexLimits the first five blocks lie
// past their limits (instance 10 for 0xa0 and 0xae, 20 for 0xf9, 50 for 0x10d, 32 for 0xa5), so
// the first leaf is #6. Instances count from 0 and the shown names from 1: instance 9 gives "Voip
// Profile 10". In the xDSL case profile 2 opens with a block that holds no name, so it stays
// "Perfil 2" although "Tarde" comes later.
const PlaceCase kPlaceCases[] = {
    {"MainGroupsAndUnknownIds",
     {Block(0x01, 0, 10), Block(0x61, 0, 10), Block(0x999, 0, 10), Block(0xc1, 0, 10)},
     {"BERT/Tiem.#1", "ISDN/Protocolo#2", "[0x0999]#3", "Zodov/Idioma#4"}},
    {"BlocksWithoutItems",
     {Block(0x100, 0, 10), Block(0x151, 0, 10), Block(0x02, 0, 10)},
     {"BERT/Nivel de error#3"}},
    {"XdslProfileNamedByItsFirstBlockOnly",
     {Sub(0xa5, 0, 1, {{9, "Casa"}}), Sub(0xa5, 0, 2), Sub(0xa5, 1, 2), Sub(0xa5, 1, 1, {{9, "Tarde"}}),
      Sub(0xa5, 1, 0x74)},
     {"Profiles/Casa/Nombre#1", "Profiles/Casa/ADSL/Modo xDSL#2", "Profiles/Perfil 2/ADSL/Modo xDSL#3",
      "Profiles/Perfil 2/Nombre#4", "Profiles/Perfil 2/[0x00a5][0x74]#5"}},
    {"ProfileIndexLimits",
     {Sub(0xa0, 10, 1), Sub(0xf9, 20, 1), Sub(0x10d, 50, 1), Sub(0xa5, 32, 2), Block(0xae, 10, 120),
      Sub(0xa0, 9, 1), Sub(0xf9, 19, 1), Sub(0x10d, 49, 1)},
     {"Profiles/VoIP profiles/Voip Profile 10/Protocolo:#6", "Vitual line profiles/VL 20/Protocolo:#7",
      "Perfiles RFC2544/RFC2544 50/Comun#8"}},
    {"OneAccessesItem", {Block(0x150, 0, 10), Block(0x102, 0, 10), Block(0x10b, 0, 10)}, {"Accesos#1"}},
    {"ServerGroupBelowTheRootWithoutCloudServices",
     {Block(0x132, 0, 210, {{176, "Nube"}})},
     {"Servidor (Firmware, Configuración, Prot. medida)/Nube#1"}},
    {"ServerGroupInsideCloudServices",
     {Block(0x130, 0, 10), Block(0x132, 0, 210, {{176, "Nube"}})},
     {"Servicios Cloud/Actualización firmware#1",
      "Servicios Cloud/Servidor (Firmware, Configuración, Prot. medida)/Nube#2"}},
    {"StoredNamesFullTrimmedAndCutByTheBlock",
     {Block(0xf8, 0, 100, {{77, "ABCDEFGHIJKLMNO"}}), Block(0xf8, 1, 100, {{77, "PPP uno   "}}),
      Block(0xf8, 2, 80, {{77, "XYZ"}})},
     {"PPP profiles/ABCDEFGHIJKLMNO#1", "PPP profiles/PPP uno#2", "PPP profiles/XYZ#3"}},
    {"VoipBlocksWithoutTheirProfileStayInTheVoipGroup",
     {Block(0xbc, 3, 20), Block(0xbb, 3, 160, {{148, "Linea"}}), Block(0xbf, 3, 20)},
     {"Profiles/VoIP profiles/SIP#1", "Profiles/VoIP profiles/Linea/Comun#2",
      "Profiles/VoIP profiles/Linea/SIP#3"}},
    {"NamedVoipProfileAndSharedProfileItem",
     {Sub(0xa0, 2, 0x12, {{7, "Oficina"}}), Block(0xae, 2, 120)},
     {"Profiles/VoIP profiles/Oficina/Nombre perfil#1", "Profiles/VoIP profiles/Oficina/Comun#2"}},
};

// Joins the window fixture with the case parameter, so each case runs on a new control, tree,
// configuration and map.
class PlaceTest : public TreeFixture, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceTest, LeavesGoWhereTheirKindBelongs) {
    Build(GetParam().blocks);
    EXPECT_EQ(Leaves(), GetParam().leaves);
    // No map: nothing checked, the root open.
    EXPECT_TRUE(Leaves(true).empty());
    EXPECT_TRUE(ctrl.GetItemState(ctrl.GetRootItem(), TVIS_EXPANDED) & TVIS_EXPANDED);
}
INSTANTIATE_TEST_SUITE_P(Blocks, PlaceTest, ::testing::ValuesIn(kPlaceCases), CaseName());

TEST(SelectionRootText, LongPathsKeepTheirEnd) {
    // Sixty characters is the longest text shown whole. At 61 the result is three dots and the
    // last 57 characters, which makes 60 again and here drops the "b" and three of the "a".
    const CString sixty(u'a', 60);
    EXPECT_EQ(SelectionRootText(sixty), sixty);
    const CString sixtyOne = u"b" + sixty;
    EXPECT_EQ(SelectionRootText(sixtyOne), u"..." + sixty.Right(57));
    // The layer's "\" between folders is shown as "/", before the cut.
    EXPECT_EQ(SelectionRootText(u"\\tmp\\cfg\\a.hcn"), u"/tmp/cfg/a.hcn");
    // 72 characters in all: 6 for the first folder, 60 for the second and 6 for the file name. The
    // last 57 are 51 times "c" and "/x.hcn".
    const CString deep = u"\\home\\" + CString(u'c', 60) + u"\\x.hcn";
    EXPECT_EQ(SelectionRootText(deep), u"..." + (u"/home/" + CString(u'c', 60) + u"/x.hcn").Right(57));
}

TEST(MapRecordMatch, NamedProfilesAreToldApartByInstance) {
    const WORD profiles[] = {0x95,  0x97,  0xbd,  0xd6,  0xd9,  0xda,  0xdb,  0xf5,  0xf8,  0xfc,
                             0xfd,  0xfe,  0x104, 0x107, 0x10f, 0x110, 0x113, 0x114, 0x117, 0x118,
                             0x11b, 0x11c, 0x11e, 0x11f, 0x121, 0x129, 0x12c, 0x12f, 0x132, 0x135,
                             0x138, 0x139, 0x13c, 0x13f, 0x141, 0x144, 0x145, 0x149, 0x14a, 0x14e};
    // Named by a field of theirs, but every block of the id matches.
    const WORD others[] = {0xad, 0xd0, 0x14b, 0x152, 0x155, 0x156, 0xb0, 0x153, 0x01, 0x102};
    // For these ids the instance decides. The first map record differs from the block in that byte
    // alone, 2 against 3, since the word at offset 5 is 0 in both, and this is enough to refuse
    // the match.
    for (WORD id : profiles) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(IsNamedProfileBlock(id));
        const Bytes block = Block(id, 3, 40), map = MapRecord(id, 2);
        EXPECT_FALSE(MapRecordMatches(map.data(), map.size(), block.data(), block.size()));
        // The word at offset 5 is read from the block itself, so this record agrees with the block
        // in id, instance and that word.
        const Bytes same = MapRecord(id, 3, RecordWord(block.data(), block.size(), 5));
        EXPECT_TRUE(MapRecordMatches(same.data(), same.size(), block.data(), block.size()));
    }
    // For these ids neither the instance (2 against 3) nor the word at offset 5 (0x1234 against 0)
    // keeps the map record from matching.
    for (WORD id : others) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(IsNamedProfileBlock(id));
        const Bytes block = Block(id, 3, 40), map = MapRecord(id, 2, 0x1234);
        EXPECT_TRUE(MapRecordMatches(map.data(), map.size(), block.data(), block.size()));
    }
}

TEST(BlockNames, TablesAndUnknownIds) {
    const struct {
        Bytes block;
        const char* name;
    } rows[] = {
        {Block(0x01, 0, 10), "Tiem."},
        {Block(0x10e, 0, 10), "Perfiles servidor"},
        {Block(0x156, 0, 10), "Truepace direct profile"},
        {Block(0x999, 0, 10), "[0x0999]"},
        {Sub(0xa5, 0, 0xb6), "Truepace direct"},
        {Sub(0xa5, 0, 0x74), "[0x00a5][0x74]"},
        {Sub(0xa0, 0, 0x08), "Proxy saliente SIP / SBC"},
        {Sub(0xa0, 0, 0x3f), "[0x00a0][0x3F]"},
        {Sub(0x10d, 0, 4), "Pérd. trama"},
        {Sub(0xf9, 0, 0x20), "[0x00f9][0x20]"},
        // A container too short for its sub-block id reads what it holds.
        {Bytes{6, 0, 0xa5, 0, 0, 2}, "Modo xDSL"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Utf8(BlockDisplayName(row.block.data(), row.block.size())), row.name);
    // Every row of each table names its block.
    int named = 0;
    // Goes through ids rather than table rows, so an id that stands in the table twice is counted
    // once. A name id of 0 means that the table has no name for the block.
    for (int id = 0; id < 0x400; ++id)
        named += MainBlockNameId(WORD(id)) != 0;
    EXPECT_EQ(named, 229); // 230 rows, one id twice
    const struct {
        WORD container;
        int rows;
    } subs[] = {{0xa5, 181}, {0xa0, 62}, {0xf9, 31}, {0x10d, 26}};
    // The same count for each container's own table. A changed number of rows has to be changed
    // here too; the container id in the message tells which table differs.
    for (const auto& sub : subs) {
        int held = 0;
        for (int id = 0; id < 0x400; ++id)
            held += SubBlockNameId(sub.container, WORD(id)) != 0;
        EXPECT_EQ(held, sub.rows) << sub.container;
    }
}

// One map record can check several leaves: 0x61 is matched by id alone, so the record with
// instance 7 checks the blocks with instances 0 and 3. 0xf8 also needs the instance, and 0xa5 both
// the instance and the sub-block, which leaves #6 but neither #5 (instance 0) nor #7 (sub-block
// 3).
TEST_F(TreeFixture, BuildChecksWhatTheMapMatches) {
    Build({Block(0x61, 0, 10), Block(0x61, 3, 10), Block(0xf8, 1, 100, {{77, "uno"}}),
           Block(0xf8, 2, 100, {{77, "dos"}}), Sub(0xa5, 0, 2), Sub(0xa5, 1, 2), Sub(0xa5, 1, 3)},
          {MapRecord(0x61, 7), MapRecord(0xf8, 2), MapRecord(0xa5, 1, 2), MapRecord(0x63, 0)});
    EXPECT_EQ(Leaves(true),
              (std::vector<std::string>{"ISDN/Protocolo#1", "ISDN/Protocolo#2", "PPP profiles/dos#4",
                                        "Profiles/Perfil 2/ADSL/Modo xDSL#6"}));
    // Build writes into the map: the three records that found a block go from 1 to 2, and 0x63,
    // which found none, keeps its 1.
    EXPECT_EQ(MapStates(), (std::vector<BYTE>{2, 2, 2, 1}));
}

// The map is empty during Build, so the checks come from MarkFromMap alone. Its record for 0x61
// would suit both blocks of that id, yet #2 stays unchecked, whereas Build would check both.
TEST_F(TreeFixture, MarkingFromAnotherMapChecksTheFirstMatchOnly) {
    Build({Block(0x61, 0, 10), Block(0x61, 3, 10), Block(0x02, 0, 10)});
    Fill(map, {MapRecord(0x61, 7), MapRecord(0x02, 0), MapRecord(0x44, 0)});
    tree.MarkFromMap(config, map);
    EXPECT_EQ(Leaves(true), (std::vector<std::string>{"ISDN/Protocolo#1", "BERT/Nivel de error#3"}));
    EXPECT_EQ(MapStates(), (std::vector<BYTE>{2, 2, 1}));
}

// WriteMap turns checks into map records with id, instance and the word at offset 5, state 1. Both
// sides are sorted before they are compared, so the order of the written records is left open.
TEST_F(TreeFixture, WrittenMapHoldsOneRecordPerCheckedLeaf) {
    Build({Block(0x61, 0, 10), Sub(0xa5, 4, 2), Block(0x02, 0, 6)});
    tree.SetAllLeaves(1);
    CHxcfgSelection written;
    tree.WriteMap(config, written);
    std::vector<Bytes> expected = {MapRecord(0x02, 0, 0), MapRecord(0x61, 0, 0), MapRecord(0xa5, 4, 2)};
    // A block of six bytes gives its sixth byte and zero behind it.
    expected[0][5] = RecordsOf(config)[2][5];
    EXPECT_EQ(Sorted(RecordsOf(written)), Sorted(expected));
    // The value 2 clears the checks that 1 has set. Writing into the map that was just filled must
    // leave it with no records, so WriteMap has to drop the old ones.
    tree.SetAllLeaves(2);
    tree.WriteMap(config, written);
    EXPECT_EQ(written.GetRecordCount(), 0);
}

} // namespace
} // namespace selectiontree_test
