// The port lists of the iPerf profile, the iPerf client and the Truepace
// pages in the editor's tree on files on disk: one table of edits run on
// each page's block, the rows shown after the edit and the bytes saved.
#include "hcfg_page_fixture.h"

#include <string>
#include <vector>

namespace iperfportlists_test {

namespace {

using Bytes = std::vector<BYTE>;
using Ports = std::vector<WORD>;
using hcfg_page_bytes::Le16;
using hcfg_page_bytes::Patched;
using hcfg_page_bytes::Patches;
constexpr WORD kAccessProfile = 0xA5;

// A page with port lists: its block (a main-table id, or an access-profile
// sub id), its length, its first list row and where the lists lie.
struct ListPage {
    const char* cls;
    WORD mainId;
    WORD subId;
    size_t length;
    int firstRow;
    size_t slots[2];
    size_t entries[2];
};
const ListPage kPages[] = {
    {"CIPerfProfile01", 0x152, 0, 374, 22, {189, 269}, {229, 309}},
    {"CIPerfClient03", 0, 0xae, 272, 14, {112, 192}, {152, 232}},
    {"CTruepace03", 0, 0xaf, 263, 7, {103, 183}, {143, 223}},
};

// Entry k names slot 19 - k, so a page reading the slot by the entry's
// position fails.
size_t SlotAt(const ListPage& p, int list, size_t k) {
    return p.slots[list] + 2 * (19 - k);
}
size_t UsedAt(const ListPage& p, int list, size_t k) {
    return p.entries[list] + 2 * k + 1;
}
// The block with the ports in use in each list and a stale port in every
// free slot.
Bytes Block(const ListPage& p, const Ports& v2, const Ports& v3) {
    Bytes block(p.length, 0);
    if (p.mainId == 0x152) block = Patched(block, 349, Bytes(24, ' ')); // the profile's blank name
    for (int list = 0; list < 2; ++list) {
        const Ports& ports = list == 0 ? v2 : v3;
        for (size_t k = 0; k < 20; ++k) {
            block[p.entries[list] + 2 * k] = BYTE(19 - k);
            block[UsedAt(p, list, k)] = k < ports.size();
            block = Patched(block, SlotAt(p, list, k), Le16(k < ports.size() ? ports[k] : 7));
        }
    }
    return block;
}

struct PortLists : HcfgPageFixture {
    void Show(const ListPage& p, const Bytes& block) {
        if (p.mainId)
            ShowMainBlock(p.mainId, Bytes(block.begin() + 4, block.end()));
        else
            ShowSubBlock(kAccessProfile, p.subId, Bytes(block.begin() + 7, block.end()));
    }
    Bytes Saved(const ListPage& p) {
        return p.mainId ? SavedBlock(p.mainId) : SavedBlock(kAccessProfile, p.subId);
    }
    // The value cells of the list rows.
    std::vector<std::u16string> ListValues(const ListPage& p) {
        std::vector<std::u16string> values;
        for (int row = p.firstRow; row < Rows(); ++row)
            values.push_back(Value(row));
        return values;
    }
};

Ports Numbered(WORD first, size_t n) {
    Ports out;
    for (size_t i = 0; i < n; ++i)
        out.push_back(WORD(first + i));
    return out;
}

} // namespace

TEST_F(PortLists, EditsKeepTheListsInShapeOnEveryListPage) {
    using Values = std::vector<std::u16string>;
    // The rows are given from the first list row on; the v3 list follows.
    struct Case {
        const char* name;
        Ports v2, v3;
        int row;               // from the first list row
        const char16_t* typed; // nullptr: the edit ends unchanged
        Values before, after;
        std::function<Patches(const ListPage&)> patches;
    };
    const Ports three = {5001, 5002, 5003};
    Values twenty;
    for (int i = 0; i < 20; ++i)
        twenty.push_back(std::u16string(u"100") + char16_t(u'0' + i / 10) + char16_t(u'0' + i % 10));
    const Case cases[] = {
        {"empty lists, the first dash left as it is",
         {},
         {},
         0,
         nullptr,
         {u"-", u"-"},
         {u"5001", u"-", u"-"},
         [](const ListPage& p) {
             return Patches{{SlotAt(p, 0, 0), Le16(5001)}, {UsedAt(p, 0, 0), {1}}};
         }},
        {"empty lists, the v3 dash left as it is",
         {},
         {},
         1,
         nullptr,
         {u"-", u"-"},
         {u"-", u"5201", u"-"},
         [](const ListPage& p) {
             return Patches{{SlotAt(p, 1, 0), Le16(5201)}, {UsedAt(p, 1, 0), {1}}};
         }},
        {"a dash over the second of three ports",
         three,
         {80},
         1,
         u"-",
         {u"5001", u"5002", u"5003", u"-", u"80", u"-"},
         {u"5001", u"-", u"80", u"-"},
         [](const ListPage& p) {
             return Patches{{UsedAt(p, 0, 1), {0}}, {UsedAt(p, 0, 2), {0}}};
         }},
        {"a port typed into the dash row",
         three,
         {},
         3,
         u"6000",
         {u"5001", u"5002", u"5003", u"-", u"-"},
         {u"5001", u"5002", u"5003", u"6000", u"-", u"-"},
         [](const ListPage& p) {
             return Patches{{SlotAt(p, 0, 3), Le16(6000)}, {UsedAt(p, 0, 3), {1}}};
         }},
        {"70000 is held to 65535",
         three,
         {},
         2,
         u"70000",
         {},
         {u"5001", u"5002", u"65535", u"-", u"-"},
         [](const ListPage& p) {
             return Patches{{SlotAt(p, 0, 2), Le16(65535)}};
         }},
        {"0 becomes 1 behind the first row",
         three,
         {},
         1,
         u"0",
         {},
         {u"5001", u"1", u"5003", u"-", u"-"},
         [](const ListPage& p) {
             return Patches{{SlotAt(p, 0, 1), Le16(1)}};
         }},
        {"an emptied port becomes 1",
         three,
         {},
         2,
         u"",
         {},
         {u"5001", u"5002", u"1", u"-", u"-"},
         [](const ListPage& p) {
             return Patches{{SlotAt(p, 0, 2), Le16(1)}};
         }},
        {"0 in the first row of the v3 list becomes 5201",
         {},
         {443, 8443},
         1,
         u"0",
         {u"-", u"443", u"8443", u"-"},
         {u"-", u"5201", u"8443", u"-"},
         [](const ListPage& p) {
             return Patches{{SlotAt(p, 1, 0), Le16(5201)}};
         }},
        {"a dash over the first port gives 5001",
         {80, 81, 82},
         {},
         0,
         u"-",
         {},
         {u"5001", u"81", u"82", u"-", u"-"},
         [](const ListPage& p) {
             return Patches{{SlotAt(p, 0, 0), Le16(5001)}};
         }},
        {"twenty ports: no dash row, the v3 list right behind",
         Numbered(10000, 20),
         {},
         20,
         u"9",
         {},
         [&] {
             Values v = twenty;
             v.push_back(u"9");
             v.push_back(u"-");
             return v;
         }(),
         [](const ListPage& p) {
             return Patches{{SlotAt(p, 1, 0), Le16(9)}, {UsedAt(p, 1, 0), {1}}};
         }},
    };
    for (const ListPage& p : kPages) {
        SCOPED_TRACE(p.cls);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const Bytes block = Block(p, c.v2, c.v3);
            Show(p, block);
            EXPECT_EQ(PageClass(), p.cls);
            const Bytes shown = PageBlock();
            if (!c.before.empty()) {
                EXPECT_EQ(ListValues(p), c.before);
            }
            if (c.typed)
                Type(p.firstRow + c.row, c.typed);
            else
                Touch(p.firstRow + c.row);
            EXPECT_EQ(ListValues(p), c.after);
            const Bytes expected = Patched(shown, c.patches(p));
            EXPECT_EQ(PageBlock(), expected);
            Save();
            EXPECT_EQ(Saved(p), expected);
        }
    }
}

TEST_F(PortLists, RowsAreNumberedPerList) {
    const ListPage& p = kPages[0];
    Show(p, Block(p, {5001, 5002}, {}));
    EXPECT_EQ(Label(p.firstRow), u"Port v2 No. 1:");
    EXPECT_EQ(Label(p.firstRow + 2), u"Port v2 No. 3:");
    EXPECT_EQ(Label(p.firstRow + 3), u"Port v3 No. 1:");
    EXPECT_EQ(Rows(), p.firstRow + 4);
}

// Entries whose slot byte lies past the list are never shown nor written;
// the dash row writes the first free entry that names a slot.
TEST_F(PortLists, EntriesNamingNoSlotAreLeftAlone) {
    for (const ListPage& p : kPages) {
        SCOPED_TRACE(p.cls);
        Bytes block = Block(p, {5001, 5002}, {});
        block[p.entries[0]] = 20;          // entry 0 in use, naming no slot
        block[p.entries[0] + 2 * 2] = 200; // entry 2 free, naming no slot
        Show(p, block);
        const Bytes shown = PageBlock();
        EXPECT_EQ(ListValues(p), (std::vector<std::u16string>{u"5002", u"-", u"-"}));
        Type(p.firstRow + 1, u"6000");
        EXPECT_EQ(ListValues(p), (std::vector<std::u16string>{u"5002", u"6000", u"-", u"-"}));
        const Bytes expected = Patched(shown, {{SlotAt(p, 0, 3), Le16(6000)}, {UsedAt(p, 0, 3), {1}}});
        Save();
        EXPECT_EQ(Saved(p), expected);
    }
}

} // namespace iperfportlists_test
