// The rated and threshold value pages: three columns, rows hidden while
// both fields are unset, the signed tenths, the clamps by label, value 5
// kept equal to value 4, and the stars of the threshold pages.
#include "hcfg_page_fixture.h"
#include "xdslratedpages.h"

#include <string>
#include <vector>

namespace xdslratedpages_test {

namespace {

using Bytes = std::vector<BYTE>;
using hcfg_page_bytes::Join;
using hcfg_page_bytes::Le16;
using hcfg_page_bytes::Le32;
using hcfg_page_bytes::Patches;
constexpr WORD kAccess = 0xA5;

using Triples = std::vector<std::vector<std::u16string>>;

struct RatedPages : HcfgPageFixture {
    // Types into the cell of any column through its editor.
    void TypeAt(int row, int col, std::u16string_view text) {
        Grid().SetFocus();
        Grid().SetFocusCell(row, col);
        if (text.empty()) {
            qx::testkit::PressKey(VK_F2);
            if (HWND edit = qx::testkit::FindByClass(u"Edit", Grid().m_hWnd)) ::SetWindowTextW(edit, u"");
        } else {
            qx::testkit::TypeText(text);
        }
        qx::testkit::PressKey(VK_RETURN);
        qx::testkit::Pump();
    }
    // Every row, the header included, as label and both values.
    Triples Table() {
        Triples out;
        for (int r = 0; r < Rows(); ++r)
            out.push_back({Text(r, 0), Text(r, 1), Text(r, 2)});
        return out;
    }
};

// Eleven 16-bit values down, then eleven up.
Bytes TwoByteFields(const std::vector<WORD>& down, const std::vector<WORD>& up) {
    Bytes out;
    for (const auto* values : {&down, &up})
        for (WORD v : *values) {
            const Bytes le = Le16(v);
            out.insert(out.end(), le.begin(), le.end());
        }
    return out;
}
constexpr WORD kUnsigned = 0xFFFF, kTenths = 0x7FFF;
// Only the noise margin (-2.0 / 4.5 dB), the ATM bit rate (down unset) and
// the line rate set.
const Bytes kRated = TwoByteFields(
    {kUnsigned, 0xFFEC, kTenths, kTenths, kUnsigned, kUnsigned, kUnsigned, 8000, kUnsigned, kUnsigned,
     kUnsigned},
    {kUnsigned, 45, kTenths, kTenths, 800, 800, kUnsigned, 1000, kUnsigned, kUnsigned, kUnsigned});
const Triples kRatedShown = {{u"Name", u"Down", u"Up"},
                             {u"Noise margin:", u"-2.0 dB", u"4.5 dB"},
                             {u"ATM bitrate:", u"", u"800 kbit/s"},
                             {u"Line rate:", u"8000 kbit/s", u"1000 kbit/s"}};

} // namespace

// Both 2-byte pages: the hidden rows leave no gap, the empty cell of an
// unset field stays empty through any edit and keeps its unset value, and
// a page applied without an edit keeps every byte.
TEST_F(RatedPages, TwoBytePagesHideUnsetRowsAndKeepUnsetFields) {
    for (const bool sub : {false, true}) {
        SCOPED_TRACE(sub ? "sub-block 0x5" : "main-table 0xa4");
        const size_t first = sub ? 7 : 4;
        if (sub)
            ShowSubBlock(kAccess, 0x05, kRated);
        else
            ShowMainBlock(0xA4, kRated);
        EXPECT_EQ(PageClass(), sub ? "CAdslRatedVal2" : "CAdslRatedVal");
        EXPECT_EQ(Table(), kRatedShown);
        const Bytes before = PageBlock();
        Apply();
        EXPECT_EQ(PageBlock(), before);

        TypeAt(1, 1, u"-2.0 dB");
        TypeAt(3, 2, u"13");
        EXPECT_EQ(Table(), (Triples{{u"Name", u"Down", u"Up"},
                                    {u"Noise margin:", u"-2.0 dB", u"4.5 dB"},
                                    {u"ATM bitrate:", u"", u"800 kbit/s"},
                                    {u"Line rate:", u"8000 kbit/s", u"13 kbit/s"}}));
        Save();
        const Bytes saved = sub ? SavedBlock(kAccess, 0x05) : SavedBlock(0xA4);
        EXPECT_EQ(saved, hcfg_page_bytes::Patched(before, {{first + 22 + 14, Le16(13)}}));
    }
}

TEST_F(RatedPages, TwoByteValuesAreClampedByLabelAndTheAtmRateIsCopied) {
    const Bytes all = TwoByteFields({50, 100, 0xFFE7, 20, 1000, 1000, 2000, 3000, 4000, 5000, 6000},
                                    {60, 0xFFFF, 10, 30, 500, 500, 600, 700, 800, 900, 1000});
    const struct {
        int row, col;
        const char16_t* typed;
        const char16_t* shown;
        Patches patches;
    } cases[] = {
        {1, 1, u"150", u"100 %", {{7, Le16(100)}}},
        {1, 2, u"abc", u"60 %", {}},
        {1, 2, u"", u"60 %", {}},
        {2, 1, u"-70", u"-64.0 dB", {{9, Le16(WORD(-640))}}},
        {2, 2, u"63.54", u"63.5 dB", {{31, Le16(635)}}},
        {3, 1, u"-2.5", u"-2.5 dBm", {}},
        {3, 2, u"40", u"31.5 dBm", {{33, Le16(315)}}},
        {4, 1, u"-1", u"0.0 dB", {{13, Le16(0)}}},
        {5, 1, u"70000", u"65534 kbit/s", {{15, Join({Le16(65534), Le16(65534)})}}},
        {5, 2, u"12.7", u"500 kbit/s", {}},
        {5, 2, u"13", u"13 kbit/s", {{37, Join({Le16(13), Le16(13)})}}},
        {10, 2, u"-5", u"0 kbit/s", {{49, Le16(0)}}},
        {7, 1, u"", u"3000 kbit/s", {}},
        {7, 2, u"", u"700 kbit/s", {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n++);
        ShowSubBlock(kAccess, 0x05, all);
        ASSERT_EQ(Rows(), 11);
        EXPECT_EQ(Text(3, 1), u"-2.5 dBm");
        EXPECT_EQ(Text(2, 2), u"-0.1 dB"); // 0xFFFF is a signed tenths value like any other
        // A text that is no whole number of a whole row is refused.
        const bool refused = c.patches.empty() && c.row != 3;
        ExpectEditSaved(
            [&] {
                qx::testkit::MessageBoxSeen box;
                if (refused) AnswerBox(IDOK, &box);
                TypeAt(c.row, c.col, c.typed);
                EXPECT_EQ(box.seen, refused);
                // The refusal names the row edited, whatever other cell it shows.
                if (refused) EXPECT_EQ(box.text.substr(0, Text(c.row, 0).size()), Text(c.row, 0));
                EXPECT_EQ(Text(c.row, c.col), c.shown);
            },
            {}, c.patches, kAccess, 0x05);
    }
}

// Blocks 0x51 and 0x4a: one 32-bit rate per direction.
TEST_F(RatedPages, SingleRatePagesClampUnsignedAndKeepAnUnusedField) {
    ShowSubBlock(kAccess, 0x51, Join({Le32(0xFFFFFFFF), Le32(0xFFFFFFFF)}));
    EXPECT_EQ(PageClass(), "CAdslRatedVal3");
    EXPECT_EQ(Rows(), 1);
    Save();

    ShowSubBlock(kAccess, 0x4A, Join({Le32(0xFFFFFFFF), Le32(2000)}));
    EXPECT_EQ(PageClass(), "CVdslRatedValues");
    EXPECT_EQ(Table(), (Triples{{u"Name", u"Down", u"Up"}, {u"Actual bitrate:", u"", u"2000 kbit/s"}}));
    ExpectEditSaved(
        [&] {
            TypeAt(1, 2, u"100000");
            EXPECT_EQ(Text(1, 1), u""); // left empty: stays unused
        },
        {}, {{11, Le32(100000)}}, kAccess, 0x4A);

    const struct {
        WORD subId;
        int col;
        const char16_t* typed;
        const char16_t* shown;
        Patches patches;
    } cases[] = {
        {0x4A, 2, u"-5", u"9999999 kbit/s", {{11, Le32(9999999)}}},
        {0x51, 2, u"100000", u"99999 kbit/s", {{11, Le32(99999)}}},
        {0x51, 1, u"640", u"640 kbit/s", {{7, Le32(640)}}}, // typed over an unused field
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n++);
        ShowSubBlock(kAccess, c.subId, Join({Le32(0xFFFFFFFF), Le32(2000)}));
        ExpectEditSaved(
            [&] {
                TypeAt(1, c.col, c.typed);
                EXPECT_EQ(Text(1, c.col), c.shown);
            },
            {}, c.patches, kAccess, c.subId);
    }
}

TEST_F(RatedPages, ThresholdsShowStarsAndKeepTheReservedValueTheyShow) {
    // 0x7b: ATM unused in both directions, CRC down 0xFFFFFFFF, FEC set.
    const Bytes vdsl =
        Join({Le32(0xFFFFFFFB), Le32(0xFFFFFFFB), Le32(0xFFFFFFFF), Le32(7), Le32(12), Le32(0)});
    ShowSubBlock(kAccess, 0x7B, vdsl);
    EXPECT_EQ(PageClass(), "CVdslRatedValues2");
    EXPECT_EQ(Table(), (Triples{{u"Name", u"Down / Near end", u"Up / Far end"},
                                {u"CRC error:", u"*", u"12"},
                                {u"FEC error:", u"7", u"0"}}));
    ExpectEditSaved(
        [&] {
            TypeAt(2, 2, u"-3");
            EXPECT_EQ(Text(2, 2), u"0");
            TypeAt(1, 2, u"*");
            TypeAt(2, 1, u"1234567890");
            EXPECT_EQ(Text(2, 1), u"999999999");
        },
        {}, {{23, Le32(0xFFFFFFFD)}, {19, Le32(999999999)}}, kAccess, 0x7B);

    // 0x7c: four rows; a typed star stores 0xFFFFFFFD, the shown star of a
    // reserved value keeps it.
    const Bytes adsl = Join({Le32(0xFFFFFFFE), Le32(1500), Le32(1), Le32(2), Le32(0xFFFFFFFB), Le32(4),
                             Le32(5), Le32(0xFFFFFFFC)});
    ShowSubBlock(kAccess, 0x7C, adsl);
    EXPECT_EQ(PageClass(), "CAdslRatedVal4");
    EXPECT_EQ(Table(), (Triples{{u"Name", u"Down / Near end", u"Up / Far end"},
                                {u"ATM bitrate:", u"* kbit/s", u"1500 kbit/s"},
                                {u"CRC error:", u"1", u"4"},
                                {u"FEC error:", u"2", u"5"},
                                {u"HEC error:", u"*", u"*"}}));
    ExpectEditSaved(
        [&] {
            TypeAt(1, 2, u"*");
            EXPECT_EQ(Text(1, 2), u"* kbit/s");
            TypeAt(3, 1, u"100000");
            TypeAt(1, 1, u"* kbit/s");
        },
        {}, {{11, Le32(0xFFFFFFFD)}, {19, Le32(100000)}}, kAccess, 0x7C);
    ShowSubBlock(kAccess, 0x7C, adsl);
    ExpectEditSaved([&] { TypeAt(1, 2, u"120000"); }, {}, {{11, Le32(99999)}}, kAccess, 0x7C);
}

} // namespace xdslratedpages_test
