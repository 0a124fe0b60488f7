// The address table pages in the editor's tree on files on disk: every
// entry shown with its rows, every entry written back at every edit, the
// IPv4 text read from the right, texts cut to their fields, and the value
// cells coloured entry by entry.
#include "hcfg_page_fixture.h"

#include "testkit/testkit.h"

#include <string>
#include <vector>

namespace iptables_test {

namespace {

using Bytes = std::vector<BYTE>;
using hcfg_page_bytes::Join;
using hcfg_page_bytes::Le16;
using hcfg_page_bytes::Padded;
namespace tk = qx::testkit;

// A 55-byte entry: type, IPv4 address (lowest byte first), name.
Bytes Entry55(BYTE type, const Bytes& address, const std::string& name) {
    return Join({{type}, address, Padded(name, 50)});
}
// A 71-byte entry: type, IPv4 address, eight IPv6 groups, name.
Bytes Entry71(BYTE type, const Bytes& address, const Bytes& groups, const std::string& name) {
    return Join({{type}, address, groups, Padded(name, 50)});
}
Bytes Repeat(const Bytes& entry, int n) {
    Bytes out;
    for (int i = 0; i < n; ++i)
        out.insert(out.end(), entry.begin(), entry.end());
    return out;
}
Bytes Groups(std::initializer_list<WORD> groups) {
    Bytes out;
    for (WORD g : groups) {
        const Bytes le = Le16(g);
        out.insert(out.end(), le.begin(), le.end());
    }
    return out;
}

const Bytes kHost = Entry55(1, {4, 3, 2, 1}, "host.example");
const Bytes kV6 = Entry71(1, {1, 0, 0, 10}, Groups({0x2001, 0xdb8, 0, 0, 0, 0, 0, 0x1}), "six");

struct IpTables : HcfgPageFixture {
    // The colour drawn in the right part of the value cell of row.
    COLORREF CellColour(int row) {
        EXPECT_TRUE(tk::RenderToPng(page->GetSafeHwnd(), (dir / "table.png").string()));
        CRect cell;
        if (!Grid().GetCellRect(row, 1, &cell)) return CLR_INVALID;
        return tk::PixelAt(Grid().GetSafeHwnd(), cell.left + cell.Width() * 7 / 8,
                           cell.top + cell.Height() / 2);
    }
};

} // namespace

TEST_F(IpTables, EveryTableOpensWithItsEntriesAndSavesUnchanged) {
    std::string url79(79, 'u');
    const std::vector<HcfgPageCase> cases = {
        {0xa7,
         "CAdslIPTable",
         Join({{1}, kHost, Entry55(0, {10, 0, 0, 192}, "")}),
         {{u"IP1 type:", u"Name"},
          {u"IP1 number:", u"1.2.3.4"},
          {u"IP1 name:", u"host.example"},
          {u"IP2 type:", u"Number"},
          {u"IP2 number:", u"192.0.0.10"},
          {u"IP2 name:", u""}}},
        {0x124, "CAdslIPTable", Repeat(kHost, 10), {}},
        {0xd5,
         "CAdslIPv6Table",
         Join({{0}, kV6}),
         {{u"1. IP type:", u"IPv6 number"},
          {u"1. IPv4 number:", u"10.0.0.1"},
          {u"1. IPv6 number:", u"2001:0db8:0000:0000:0000:0000:0000:0001"},
          {u"1. IP name:", u"six"}}},
        {0x123, "CAdslIPv6Table", Repeat(kV6, 10), {}},
        {0x14d, "CAdslIPv6Table", Repeat(kV6, 15), {}},
        {0xa8,
         "CAdslHttpTable",
         Join({{0}, Padded("http://a", 80), Padded(url79, 80), Padded("", 80)}),
         {{u"HTTP address 1:", u"http://a"},
          {u"HTTP address 2:", std::u16string(79, u'u')},
          {u"HTTP address 3:", u""}}},
        {0xa9, "CAdslFtpTable", Join({{0}, Padded("ftp://b", 240)}), {}},
        {0x133, "CUrlTable01", Padded("www.c", 1600), {}},
    };
    EXPECT_EQ(ExpectEveryPageSavesUnchanged(0, cases), 5u);
}

TEST_F(IpTables, EntryCountsComeFromTheBlock) {
    const struct {
        WORD id;
        Bytes fields;
        int rows;
        std::u16string lastLabel;
    } cases[] = {
        {0xa7, Join({{0}, kHost}), 4, u"IP1 name:"},
        {0xa7, Join({{255}, Repeat(kHost, 256)}), 769, u"IP256 name:"},
        // Byte 4 is the first entry's type: it never counts.
        {0x124, Repeat(kHost, 10), 31, u"IP10 name:"},
        {0x14d, Join({{0}, Bytes(70, 0), Repeat(kV6, 14)}), 61, u"15. IP name:"},
        {0xd5, Join({{2}, Repeat(kV6, 3)}), 13, u"3. IP name:"},
        // Only the entries the block holds whole.
        {0xa7, Join({{9}, kHost, Bytes(30, 0)}), 4, u"IP1 name:"},
        {0xd5, Join({{255}, Bytes(20, 0)}), 1, u"Name"},
        {0x133, Padded("", 800), 11, u"URL 10:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id << std::dec << " " << c.rows);
        ShowMainBlock(c.id, c.fields);
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(Label(Rows() - 1), c.lastLabel);
        if (c.id == 0x124) {
            EXPECT_EQ(Value(1), u"Name");
        }
    }
}

TEST_F(IpTables, AnEditWritesEveryEntryFromTheGrid) {
    const Bytes second = Entry55(7, {1, 1, 1, 1}, "x");
    const Bytes fields = Join({{2}, kHost, second, kHost});
    const struct {
        const char* name;
        int row;
        std::u16string typed;
        size_t offset;
        Bytes stored; // none: the text is refused and nothing changes
    } cases[] = {
        {"a part above 255 is refused", 2, u"300.1.1.1", 6, {}},
        {"a missing part moves the others", 2, u"10.0.0", 6, {0, 0, 10, 0}},
        {"a fifth part is refused", 2, u"1.2.3.4.5", 6, {}},
        {"one number", 5, u"5", 61, {5, 0, 0, 0}},
        {"no number is refused", 8, u"a.b", 116, {}},
        {"a long name keeps 49 characters and the tail", 3, std::u16string(60, u'n'), 10,
         Join({Padded(std::string(49, 'n'), 49), {0}})},
        {"a short name keeps the tail", 6, u"", 65, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowMainBlock(0xa7, fields);
        // The second entry's type matches no choice: it survives the save.
        EXPECT_EQ(Value(4), u"");
        if (c.stored.empty())
            ExpectEditSaved([&] { TypeRefused(c.row, c.typed); }, {}, {}, 0xa7);
        else
            ExpectEditSaved([&] { Type(c.row, c.typed); }, {}, {{c.offset, c.stored}}, 0xa7);
    }

    // A type chosen; an IPv6 address typed.
    const Bytes v6Fields = Join({{1}, kV6, kV6});
    ShowMainBlock(0xd5, v6Fields);
    ExpectEditSaved(
        [&] {
            ASSERT_TRUE(Choose(5, u"Name"));
            // The IPv6 editor types over the digits, stepping over the colons.
            Type(7, u"fe80" + std::u16string(24, u'0') + u"abcd");
        },
        {}, {{76, {2}}, {81, Groups({0xfe80, 0, 0, 0, 0, 0, 0, 0xabcd})}}, 0xd5);
}

TEST_F(IpTables, AddressTextsAreCutWithAMessage) {
    // 100 characters in URL 7: one message with 79, the first 79 kept, the
    // field's tail behind the NUL untouched.
    const Bytes fields = Join({Padded("", 480), Padded("old", 80, 'z'), Padded("", 800)});
    ShowMainBlock(0x133, Bytes(fields.begin(), fields.end()));
    const std::u16string typed = std::u16string(100, u'w');
    ExpectEditSaved([&] { TypeSeeingBox(7, typed, u"Only the first 79 characters are used."); }, {},
                    {{4 + 480, Join({Bytes(79, 'w'), {0}})}}, 0x133);

    // An emptied HTTP address writes one NUL; the rest of the field stays.
    const Bytes http = Join({{0}, Padded("http://a", 80, 'q'), Padded("b", 160)});
    ShowMainBlock(0xa8, http);
    ExpectEditSaved([&] { TypeSeeingBox(1, u"", nullptr); }, {}, {{5, {0}}}, 0xa8);
}

TEST_F(IpTables, ValueCellsAreColouredEntryByEntry) {
    ShowMainBlock(0xa7, Join({{2}, Repeat(kHost, 3)}));
    const COLORREF green = RGB(225, 250, 225), blue = RGB(225, 225, 250);
    const struct {
        int row;
        COLORREF colour;
    } cells[] = {{1, green}, {3, green}, {4, blue}, {6, blue}, {7, green}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(CellColour(c.row), c.colour);
    }
    CRect label;
    ASSERT_TRUE(Grid().GetCellRect(4, 0, &label));
    EXPECT_NE(tk::PixelAt(Grid().GetSafeHwnd(), label.left + label.Width() * 7 / 8, label.CenterPoint().y),
              blue);
}

} // namespace iptables_test
