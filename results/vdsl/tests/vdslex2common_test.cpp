// The two-pair protocol's "Common" tab (types 345 to 531) and its CSV.
#include "vdsl_host.h"

#include "vdslex2commonpage.h"

#include <gtest/gtest.h>

namespace vdslex2common_test {
namespace {

using viewerhost::Bytes;
using viewerhost::CsvLines;
using viewerhost::GridTexts;
using viewerhost::PutLittleD;
using viewerhost::Rec;
using Rows = std::vector<std::vector<std::u16string>>;
using Lines = std::vector<std::u16string>;

// Code for a rated value that is absent. The page leaves its value cell and its verdict cell
// empty, and six of them together give the single row "No reference values!".
constexpr DWORD kNone = 0xFFFFFFFD;

// Line settings (19 to 21 bytes): carrier sets, user MAC, VTU mode and
// profile, then feature set to suppress-30a as given.
Bytes Settings(BYTE vtuMode, BYTE profile, std::vector<BYTE> rest) {
    // The fixed head is 15 bytes. Its first six are three pairs of carrier set code and flag: (0,
    // 1) shows as A43, (2, 1) as V43, and (1, 0) is not shown. The 2 after them is the MAC type
    // "User", then come the six address bytes. So vtuMode lands at offset 13, profile at 14, and
    // rest starts at 15.
    Bytes b = {0, 1, 2, 1, 1, 0, 2, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, vtuMode, profile};
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}

// A rating block: six values and six verdicts.
Bytes Rating(const std::array<DWORD, 6>& values, const std::array<BYTE, 6>& verdicts) {
    // Values fill bytes 0 to 23 and verdicts bytes 26 to 31; bytes 24 and 25 stay zero.
    Bytes b(32, 0);
    for (size_t i = 0; i < 6; ++i) {
        PutLittleD(b, 4 * i, values[i]);
        b[26 + i] = verdicts[i];
    }
    return b;
}

// A braced number such as {4} becomes a block of one byte, which is how the cases below put a byte
// in front of the settings.
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts)
        b.insert(b.end(), p.begin(), p.end());
    return b;
}

const Bytes kNoRating = Rating({kNone, kNone, kNone, kNone, kNone, kNone}, {2, 2, 2, 2, 2, 2});

class VdslEx2CommonPage : public vdsltest::VdslPages {
protected:
    // Null stands for a protocol that did not open as well as for a page of another class, so the
    // tests assert on it before they touch a grid.
    CVdslEx2Common* Open(WORD type, const Bytes& body) {
        if (!OpenProtocol(6, {Rec(6, type, body)})) return nullptr;
        return dynamic_cast<CVdslEx2Common*>(SelectInGroup(u"Line Result", type));
    }
};

Rows Params(CVdslEx2Common* page) {
    // The erase needs at least one row, so it relies on the grid having its header row even when
    // it shows nothing else.
    Rows rows = GridTexts(&page->m_gridParameters);
    rows.erase(rows.begin());
    return rows;
}

TEST_F(VdslEx2CommonPage, LineSettingsOfEveryForm) {
    const Rows mac = {{u"MAC address type:", u"User"}, {u"MAC address:", u"0a:0b:0c:0d:0e:0f"}};
    auto rows = [&](Rows head, Rows tail) {
        head.insert(head.end(), mac.begin(), mac.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    struct Case {
        WORD type;
        Bytes body;
        Rows rows;
    };
    // The same byte reads differently by type: feature set 3 is unknown for 345 but "12.3" for
    // 368, and chipset 2 is unknown for 513 but "Sckipio" for 528. A 251 in these bytes leaves its
    // row out. From 381 on, the byte in front is the diagnostic mode: 0 gives "No", 1 and 4 give
    // "Yes", 251 gives no row. The VTU-C profile has a row just where the mode is 1.
    const Case cases[] = {
        {345, Join({Settings(0, 0, {3, 251, 251, 2}), kNoRating}),
         rows({{u"VTU mode:", u"VTU-R"}},
              {{u"Feature set:", u"!!! Unknown value !!!"}, {u"Retransmission (G.INP):", u"On"}})},
        {368, Join({Settings(1, 2, {3, 2, 1, 2}), kNoRating}),
         rows({{u"VTU mode:", u"VTU-C"}, {u"VTU-C profile:", u"17A NUS0"}},
              {{u"Feature set:", u"12.3"},
               {u"Firmware:", u"C"},
               {u"Vectoring mode:", u"Friendly"},
               {u"Use retransmission:", u"Up"}})},
        {381, Join({{0}, Settings(0, 0, {251, 251, 251, 7}), kNoRating}),
         rows({{u"VTU mode:", u"VTU-R"}},
              {{u"Use retransmission:", u"!!! Unknown value !!!"}, {u"Diagnostic mode:", u"No"}})},
        {513, Join({{4}, Settings(0, 0, {251, 251, 251, 251, 2}), kNoRating}),
         rows({{u"VTU mode:", u"VTU-R"}},
              {{u"Chipset:", u"!!! Unknown value !!!"}, {u"Diagnostic mode:", u"Yes"}})},
        {528, Join({{251}, Settings(0, 0, {251, 251, 251, 251, 2, 9}), kNoRating}),
         rows({{u"VTU mode:", u"VTU-R"}}, {{u"Chipset:", u"Sckipio"}, {u"Suppress profile 30a:", u"Yes"}})},
        {531, Join({{1}, kNoRating}), {{u"Diagnostic mode:", u"Yes"}}},
    };
    for (const Case& c : cases) {
        CVdslEx2Common* page = Open(c.type, c.body);
        ASSERT_NE(page, nullptr) << c.type;
        EXPECT_EQ(Params(page), c.rows) << c.type;
        const Rows sets = GridTexts(&page->m_gridCarrierSets);
        // Type 531 carries no line settings, so its carrier grid has no columns and there are no
        // titles to compare.
        if (c.type == 531) {
            EXPECT_EQ(page->m_gridCarrierSets.GetColumnCount(), 0);
        } else {
            EXPECT_EQ(sets, (Rows{{u"CarrierSet 1", u"CarrierSet 2"}, {u"A43", u"V43"}})) << c.type;
        }
        EXPECT_EQ(GridTexts(&page->m_gridRating).back(),
                  (std::vector<std::u16string>{u"", u"No reference values!", u"", u"", u""}));
    }
}

TEST_F(VdslEx2CommonPage, RatingRowsAndTheirVerdictColours) {
    // The six places are net data rate left and right, CRC left, FEC left, CRC right, FEC right.
    // So 50000 with verdict 0 fails on the right, and the absent fifth value hides its verdict 1,
    // while a value of 0 is still shown and judged.
    const Bytes rating = Rating({kNone, 50000, 10, 20, kNone, 0}, {2, 0, 1, 7, 1, 1});
    CVdslEx2Common* page = Open(368, Join({Settings(0, 0, {251, 251, 251, 251}), rating}));
    ASSERT_NE(page, nullptr);
    CSpreadSheet& grid = page->m_gridRating;
    Rows rows = GridTexts(&grid);
    EXPECT_EQ(Rows(rows.begin() + 2, rows.end()),
              (Rows{{u"Net Data Rate:", u"", u"", u"50000 kbit/s", u"not OK"},
                    {u"CRC error:", u"10", u"OK", u"", u""},
                    {u"FEC error:", u"20", u"Not available (n/a)", u"0", u"OK"}}));
    EXPECT_EQ(grid.GetItemBkColour(2, 4), RGB(255, 0, 0));
    EXPECT_EQ(grid.GetItemFgColour(2, 4), RGB(255, 255, 255));
    EXPECT_EQ(grid.GetItemBkColour(3, 2), RGB(0, 255, 0));
    // Verdict 7 is neither passed nor failed: it shows the n/a text and must get neither colour.
    EXPECT_NE(grid.GetItemBkColour(4, 2), RGB(0, 255, 0));
    EXPECT_NE(grid.GetItemBkColour(4, 2), RGB(255, 0, 0));
}

TEST_F(VdslEx2CommonPage, CsvLinesOfTheSettingsAndTheDiagnosticMode) {
    // The second record's type has bit 0x8000 set: its settings are complete, yet the export
    // writes none of them.
    ASSERT_NE(OpenProtocol(6, {Rec(6, 381, Join({{1}, Settings(1, 5, {0, 0, 0, 3}), kNoRating})),
                               Rec(6, 0x8000 | 368, Join({Settings(0, 0, {0, 0, 0, 0}), kNoRating}))}),
              nullptr);
    const Lines lines = CsvLines(ExportCsv());
    const auto common = std::find(lines.begin(), lines.end(), u"Common;");
    ASSERT_NE(common, lines.end());
    // The flagged record's row comes first in table order: its title alone.
    const Lines expected = {u"Common;",
                            u"Common;",
                            u"VDSL;",
                            u";VTU mode:;VTU-C;",
                            u";VTU-C profile:;8A;",
                            u";Carrier sets:;A43;V43;",
                            u";MAC address type:;User;",
                            u";MAC address:;0a:0b:0c:0d:0e:0f;",
                            u";Feature set:;10.3;",
                            u";Firmware:;A;",
                            u";Vectoring mode:;Off;",
                            u";Use retransmission:;Down/up;",
                            u";Diagnostic mode:;Yes;"};
    // Guards the range below, which must not run past the end. Lines behind the expected ones are
    // left unchecked.
    ASSERT_GE(size_t(lines.end() - common), expected.size());
    EXPECT_EQ(Lines(common, common + ptrdiff_t(expected.size())), expected);
}

} // namespace
} // namespace vdslex2common_test
