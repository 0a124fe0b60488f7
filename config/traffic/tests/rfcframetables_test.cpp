// The RFC 2544 frame configuration tables in the editor's tree on files on
// disk: seven columns with grey cells where a column has no setting, frame
// sizes kept unique and sorted, rates and thresholds limited as a user
// sees them and saved byte for byte, and the grid as it is drawn.
#include "hcfg_page_fixture.h"
#include "rfcframetables.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace rfcframetables_test {

namespace tk = qx::testkit;
namespace {

using Bytes = std::vector<BYTE>;
using hcfg_page_bytes::Join;
using hcfg_page_bytes::Layout;
using hcfg_page_bytes::Le16;
using hcfg_page_bytes::Le32;
using hcfg_page_bytes::Patched;
using hcfg_page_bytes::Patches;
// The offsets count from the start of the block with its 7-byte header, so kList is the first
// payload byte. The list is eight pairs of entry index and in-use flag, 16 bytes, which puts the
// entries at 7 + 16 = 23.
constexpr WORD kRfcProfile = 0x10D;
constexpr size_t kList = 7, kEntries = 23;

// Layout 01 and 02 entries: size, throughput threshold, latency threshold,
// latency rate, frame loss rate, frame loss threshold.
Bytes Entry22(WORD size, DWORD first) {
    // The fields lie at 0, 2, 6, 10, 14 and 18, 22 bytes in all. The five numbers rise by one, so
    // a value shown in the wrong column is noticed. The grid's order differs from the file's:
    // columns 2 to 6 read offsets 2, 10, 6, 14 and 18.
    return Join(
        {Le16(size), Le32(first), Le32(first + 1), Le32(first + 2), Le32(first + 3), Le32(first + 4)});
}

// Layouts 01 and 02: sizes 128, 256, 64 in entries 0 to 2, listed
// ascending; entry 3 free; the settings for all frames behind them.
Patches Fields01(size_t end) {
    // The list is what orders the rows: position 0 names entry 2 (64), position 1 entry 0 (128),
    // position 2 entry 1 (256), so these appear in grid rows 5, 6 and 7. Eight entries of 22 bytes
    // end at 23 + 176 = 199, where the settings for all frames begin.
    Patches fields = {{kList, {2, 1, 0, 1, 1, 1, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0}},
                      {kEntries, Entry22(128, 1000)},
                      {kEntries + 22, Entry22(256, 2000)},
                      {kEntries + 44, Entry22(64, 3000)},
                      {199, Join({{1}, Le32(12500), Le16(1050)})},
                      {206, Join({{1}, Le32(0xFFFFFFFD)})},
                      {211, Join({{2, 0}, Le32(500), Le16(5000)})}};
    // The longer layout has two more bytes at 219, the "From throughput" percentage in hundredths
    // (250 is 2.50 %). Everything behind it moves up by two: the frame loss source is at 226
    // instead of 224.
    if (end == 239) {
        fields.push_back({219, Le16(250)});
        fields.push_back({221, Join({{0}, Le32(12500)})});
        fields.push_back({226, Join({{1, 1}, Le32(100), Le16(10000)})});
    } else {
        fields.push_back({219, Join({{0}, Le32(12500)})});
        fields.push_back({224, Join({{1, 1}, Le32(100), Le16(10000)})});
    }
    return fields;
}

// Row 0 of the grid holds the headers, rows 1 to 4 the settings for all frames and rows 5 to 12
// the eight list positions. Row 13 exists for sub ids 0x17 and 0x19 and holds "From throughput:".
struct FrameTables : HcfgPageFixture {
    void Show(WORD subId, const Bytes& payload) { ShowSubBlock(kRfcProfile, subId, payload); }
    // Types into any column's cell through its editor.
    void TypeAt(int row, int col, std::u16string_view text) {
        // The grid needs the keyboard focus before the keys are sent, and Return ends the edit.
        // Pump then lets the pending messages run, so that a check right after the call sees the
        // limited, sorted grid.
        Grid().SetFocus();
        Grid().SetFocusCell(row, col);
        qx::testkit::TypeText(text);
        qx::testkit::PressKey(VK_RETURN);
        qx::testkit::Pump();
    }
    std::vector<std::u16string> Column(int col, int first, int n) {
        std::vector<std::u16string> out;
        for (int r = first; r < first + n; ++r)
            out.push_back(Text(r, col));
        return out;
    }
    // A grey cell has to be read-only, coloured and empty at once; a cell that merely refuses
    // input, such as the size cell of a bad index, does not pass.
    bool Grey(int row, int col) {
        return (Grid().GetItemState(row, col) & GVIS_READONLY) &&
               Grid().GetItemBkColour(row, col) == RGB(200, 200, 200) && Text(row, col).empty();
    }
};

} // namespace

TEST_F(FrameTables, EverySubIdOpensItsTableAndSavesUnchanged) {
    const Bytes block01 = Layout(237, Fields01(237));
    const Bytes block02 = Layout(239, Fields01(239));
    // Layout 03 starts an entry with size and throughput rate, so the 1 behind 1518 is expected in
    // column 1 as 0.001 Mbit/s, a column that is grey for single frames in the other layouts.
    const Bytes block03 = Layout(272, {{kList, {0, 1, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0}},
                                       {kEntries, Join({Le16(1518), Le32(1), Le32(2)})}});
    const std::vector<HcfgPageCase> cases = {
        {0x10, "CRfcFrameCnfgTbl", block01, {}},   {0x12, "CRfcFrameCnfgTbl", block01, {}},
        {0x13, "CRfcFrameCnfgTbl", block01, {}},   {0x17, "CRfcFrameCnfgTbl02", block02, {}},
        {0x19, "CRfcFrameCnfgTbl03", block03, {}},
    };
    const auto check = [&](const HcfgPageCase& c) {
        EXPECT_EQ(Grid().GetColumnCount(), 7);
        EXPECT_EQ(Grid().GetFixedColumnCount(), 0);
        // 1 header row, 4 rows for all frames and 8 frame rows make 13; sub ids from 0x17 on add
        // the "From throughput:" row.
        EXPECT_EQ(Rows(), c.id < 0x17 ? 13 : 14);
        EXPECT_EQ(Text(0, 0), u"Frame size (0=Off):");
        EXPECT_EQ(Text(0, 6), u"Frame loss thresholds:");
    };
    // Five sub ids share three page classes, and 3 is the count expected back.
    EXPECT_EQ(ExpectEveryPageSavesUnchanged(
                  kRfcProfile, cases, check,
                  [&] {
                      ASSERT_NE(OpenPage(kRfcProfile, 0x17), nullptr);
                      EXPECT_EQ(Column(0, 1, 4),
                                (std::vector<std::u16string>{u"Get values from:", u"All frames value type:",
                                                             u"All frames relative value:",
                                                             u"All frames absolute value:"}));
                      // Layout 02 has no source byte for the throughput rate, so this cell is
                      // grey, while sub id 0x19 offers a choice of two in the same cell further
                      // down.
                      EXPECT_TRUE(Grey(1, 1));
                      EXPECT_EQ(Text(1, 2), u"Per frame");
                      EXPECT_EQ(Text(1, 3), u"From throughput");
                      EXPECT_EQ(Text(1, 4), u"For all frames");
                      EXPECT_EQ(Text(2, 1), u"Absolute");
                      EXPECT_TRUE(Grey(2, 2));
                      // The stored relative value is 1050 hundredths, and the cell shows whole
                      // percents, so 10.5 appears as 10. The absolute value 12500 counts
                      // thousandths and appears as 12.500.
                      EXPECT_EQ(Text(3, 1), u"10 %");
                      EXPECT_EQ(Text(4, 1), u"12.500 Mbit/s");
                      EXPECT_EQ(Text(4, 2), u"*");
                      EXPECT_EQ(Text(4, 4), u"12.500 ms");
                      // The fourth position names entry 3, which is free and shows 0, the text for
                      // "off".
                      EXPECT_EQ(Column(0, 5, 4), (std::vector<std::u16string>{u"64", u"128", u"256", u"0"}));
                      // Row 5 shows entry 2: its thresholds and rates in column order.
                      EXPECT_TRUE(Grey(5, 1));
                      EXPECT_EQ(Text(5, 2), u"3.000 Mbit/s");
                      EXPECT_EQ(Text(5, 3), u"3.002 Mbit/s");
                      EXPECT_EQ(Text(5, 4), u"3.001 ms");
                      EXPECT_EQ(Text(13, 0), u"From throughput:");
                      EXPECT_EQ(Text(13, 3), u"2.50 %");
                      EXPECT_TRUE(Grey(13, 2));
                      ASSERT_NE(OpenPage(kRfcProfile, 0x19), nullptr);
                      EXPECT_EQ(Text(1, 1), u"All frames");
                      EXPECT_EQ(Entries(1), (std::vector<std::u16string>{u"All frames", u"Per frame"}));
                      EXPECT_EQ(Column(0, 5, 2), (std::vector<std::u16string>{u"1518", u"0"}));
                      EXPECT_EQ(Text(5, 1), u"0.001 Mbit/s");
                  }),
              3u);
}

// Sizes typed into column 0 are limited by sub id, taken back when another
// row shows them, and sorted into place with their rows at once.
TEST_F(FrameTables, FrameSizesStayUniqueAndSorted) {
    // The upper limit differs by sub id. 50 is raised to 64, and as row 5 already shows 64, the
    // old 256 returns. -5 must not count as 0 either, for then the row would be switched off and
    // show 0.
    const struct {
        WORD subId;
        const char16_t* typed;
        const char16_t* shown;
    } limits[] = {
        {0x10, u"20000", u"1596"},  {0x12, u"20000", u"4088"}, {0x13, u"20000", u"10232"},
        {0x17, u"20000", u"10232"}, {0x10, u"50", u"256"}, // 64: row 5's, so row 7 keeps 256
        {0x10, u"-5", u"256"},      {0x10, u"128", u"256"},
    };
    for (const auto& l : limits) {
        // Three characters are taken from each text. For "50" and "-5" the third is the
        // terminator, so a text of a single character added here would be read past its end.
        SCOPED_TRACE(testing::Message() << l.subId << " " << std::string(l.typed, l.typed + 3));
        Show(l.subId, Layout(l.subId == 0x17 ? 239 : 237, Fields01(l.subId == 0x17 ? 239 : 237)));
        // The largest size is the one edited because raising it leaves it in row 7; a smaller one
        // could be sorted away from the row that is checked next.
        TypeAt(7, 0, l.typed); // entry 1, the largest
        EXPECT_EQ(Text(7, 0), l.shown);
        Save();
    }

    // From here the edits build on one another, and each row number refers to the order the
    // previous edit left. After 100 the rows name entries 2, 3, 0, 1; after 2000, limited to 1596,
    // they name 3, 0, 1, 2.
    Show(0x10, Layout(237, Fields01(237)));
    TypeAt(8, 0, u"100"); // the free position
    EXPECT_EQ(Column(0, 5, 5), (std::vector<std::u16string>{u"64", u"100", u"128", u"256", u"0"}));
    EXPECT_EQ(Text(6, 2), u"0.000 Mbit/s"); // entry 3's own fields came with its size
    TypeAt(5, 0, u"2000");
    EXPECT_EQ(Column(0, 5, 5), (std::vector<std::u16string>{u"100", u"128", u"256", u"1596", u"0"}));
    EXPECT_EQ(Text(8, 2), u"3.000 Mbit/s"); // entry 2's threshold moved with it
    // Row 6 now shows entry 0 with 128. Setting it to 0 frees the entry, and the rows behind it
    // close up.
    TypeAt(6, 0, u"0");
    EXPECT_EQ(Column(0, 5, 4), (std::vector<std::u16string>{u"100", u"256", u"1596", u"0"}));
    Save();
    const Bytes saved = SavedBlock(kRfcProfile, 0x10);
    ASSERT_EQ(saved.size(), 237u);
    // In use: entries 3 (100), 1 (256), 2 (1596); the rest free, each index once.
    EXPECT_EQ(Bytes(saved.begin() + kList, saved.begin() + kList + 6), (Bytes{3, 1, 1, 1, 2, 1}));
    // The order of the free positions is left open, so their indexes are sorted before the
    // comparison. What must hold is that no index is lost or doubled, since entries 0 and 4 to 7
    // have to remain available.
    std::vector<int> free;
    for (size_t p = 3; p < 8; ++p) {
        EXPECT_EQ(saved[kList + 2 * p + 1], 0);
        free.push_back(saved[kList + 2 * p]);
    }
    std::sort(free.begin(), free.end());
    EXPECT_EQ(free, (std::vector<int>{0, 4, 5, 6, 7}));
    // Sorting changes the list and not the place of the entries: entry 2 still lies at 23 + 44 and
    // holds 1596, although it is now third in the list.
    for (const auto& [entry, size] :
         std::vector<std::pair<size_t, WORD>>{{0, 0}, {1, 256}, {2, 1596}, {3, 100}})
        EXPECT_EQ(saved[kEntries + 22 * entry] | saved[kEntries + 22 * entry + 1] << 8, size);
}

TEST_F(FrameTables, AFrameSizeThatIsNoNumberIsRefusedAndKept) {
    // Each text begins with digits, so a reader that stops at the first odd character would accept
    // 7, 1, 12 or 0. A comma is refused here, whereas the rate and threshold cells take it as the
    // decimal sign.
    for (const char16_t* typed : {u"7abc", u"1,000", u"12.5", u"0x10"}) {
        SCOPED_TRACE(std::string(typed, typed + std::char_traits<char16_t>::length(typed)));
        Show(0x10, Layout(237, Fields01(237)));
        // An untouched save gives the reference block, and the same payload is shown anew before
        // the edit. The refused text must then lead to exactly the same bytes.
        Save();
        const Bytes before = SavedBlock(kRfcProfile, 0x10);
        Show(0x10, Layout(237, Fields01(237)));
        qx::testkit::MessageBoxSeen seen;
        // The answer is arranged before the typing, because the message box comes up while TypeAt
        // is still running and would otherwise wait for a click.
        AnswerBox(IDOK, &seen);
        TypeAt(7, 0, typed);
        EXPECT_TRUE(seen.seen);
        EXPECT_EQ(seen.text.find(u"Frame size (0=Off): \"" + std::u16string(typed) + u"\" is refused."), 0u)
            << std::string(seen.text.begin(), seen.text.end());
        EXPECT_EQ(Text(7, 0), u"256");
        Save();
        EXPECT_EQ(SavedBlock(kRfcProfile, 0x10), before);
    }
}

using EditCase = HcfgEditCase<FrameTables>;

TEST_F(FrameTables, RatesThresholdsAndPercentagesAreLimitedAndSaved) {
    const std::vector<EditCase> cases = {
        {"star per column, commas, limits, exact decimals",
         0x10,
         [](FrameTables& t) {
             // A star depends on the column. The frame loss threshold has a "not used" marker and
             // stores 0xFFFFFFFD at 233; the latency rate has none, so there a star becomes the
             // smallest rate, 1 at 213.
             t.TypeAt(4, 6, u"*");
             EXPECT_EQ(t.Text(4, 6), u"*");
             t.TypeAt(4, 3, u"*");
             EXPECT_EQ(t.Text(4, 3), u"0.001 Mbit/s");
             // Row 5 is entry 2, which starts at 23 + 44 = 67. Its latency threshold at +6 takes
             // 12500, and its frame loss rate at +14 the upper limit of 1000000.
             t.TypeAt(5, 4, u"12,5");
             EXPECT_EQ(t.Text(5, 4), u"12.500 ms");
             t.TypeAt(5, 5, u"5000");
             EXPECT_EQ(t.Text(5, 5), u"1000.000 Mbit/s");
             // A text that is no number is refused; the rate stays.
             t.AnswerBox(IDOK);
             t.TypeAt(6, 6, u"abc");
             EXPECT_EQ(t.Text(6, 6), u"1.004 Mbit/s");
             // 2.01 has no exact binary form, and 2.01 * 1000 in doubles lies just below 2010.
             // Cutting off the fraction would store 2009, so this value tells exact conversion
             // from a truncated one.
             t.TypeAt(7, 2, u"2.01");
             EXPECT_EQ(t.Text(7, 2), u"2.010 Mbit/s");
         },
         {{213, Le32(1)},
          {233, Le32(0xFFFFFFFD)},
          {kEntries + 44 + 6, Le32(12500)},
          {kEntries + 44 + 14, Le32(1000000)},
          {kEntries + 22 + 2, Le32(2010)}}},
        {"relative values limited; an untouched 1050 keeps its bytes",
         0x10,
         [](FrameTables& t) {
             t.TypeAt(3, 3, u"0");
             EXPECT_EQ(t.Text(3, 3), u"1 %");
             // 100 % is stored as 10000, which the block already holds here, so this edit adds no
             // patch.
             t.TypeAt(3, 5, u"150");
             EXPECT_EQ(t.Text(3, 5), u"100 %");
             EXPECT_EQ(t.Text(3, 1), u"10 %");
         },
         {{217, Le16(100)}}},
        {"sources and value types chosen",
         0x10,
         [](FrameTables& t) {
             // The cell is chosen first, then F2 opens its editor, whose combo box is a child
             // window of the grid.
             t.Grid().SetFocusCell(1, 3);
             t.Grid().SetFocus();
             tk::PressKey(VK_F2);
             HWND list = tk::FindByClass(u"ComboBox", t.Grid().m_hWnd);
             ASSERT_NE(list, nullptr);
             EXPECT_EQ(::SendMessageW(list, CB_GETCOUNT, 0, 0), 3);
             ::SendMessageW(list, CB_SETCURSEL, 1, 0);
             // CB_SETCURSEL sends no selection notice to the parent, so Return is needed to carry
             // the choice over. The source at 211 goes from 2 to 1.
             tk::PressKey(VK_RETURN);
             tk::Pump();
             EXPECT_EQ(t.Text(1, 3), u"Per frame");
         },
         {{211, {1}}}},
        {"from throughput stored at once, a comma is the decimal sign, saved exactly",
         0x17,
         [](FrameTables& t) {
             // The first text, 2,5, equals the stored 250, so the comparison with this copy is
             // made after 1.15 has been typed. That value also checks exactness: 1.15 * 100 in
             // doubles lies just below 115.
             const Bytes before = t.PageBlock();
             t.TypeAt(13, 3, u"2,5");
             EXPECT_EQ(t.Text(13, 3), u"2.50 %");
             t.TypeAt(13, 3, u"0");
             EXPECT_EQ(t.Text(13, 3), u"0.01 %");
             t.TypeAt(13, 3, u"1.15");
             EXPECT_NE(t.PageBlock(), before); // stored at once
             t.TypeAt(13, 0, u"x"); // the label edited: saved, and the label comes back
             EXPECT_EQ(t.Text(13, 0), u"From throughput:");
             EXPECT_EQ(t.Text(13, 3), u"1.15 %");
         },
         {{219, Le16(115)}}},
        {"stored markers shown as a star keep their bytes while another cell is edited",
         0x10,
         [](FrameTables& t) {
             // Row 5 holds 0xFFFFFFFB and row 6 holds 0xFFFFFFFF, and both appear as a star. A
             // typed star is stored as 0xFFFFFFFD, so writing the cells back from their text would
             // change them.
             EXPECT_EQ(t.Text(5, 6), u"*");
             EXPECT_EQ(t.Text(6, 4), u"*");
             t.TypeAt(3, 1, u"20");
         },
         {{204, Le16(2000)}}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t end = c.id == 0x17 ? 239 : 237;
        Patches fields = Fields01(end);
        // The two other markers are put in by the start of the case's name, so renaming that case
        // would leave it without them. They overlap bytes set by Entry22 and therefore come behind
        // it in the list.
        if (std::string(c.name).starts_with("stored")) {
            fields.push_back({kEntries + 44 + 18, Le32(0xFFFFFFFB)});
            fields.push_back({kEntries + 6, Le32(0xFFFFFFFF)});
        }
        Show(c.id, Layout(end, fields));
        // The empty second argument means that no list of shown lines is compared; these cases
        // check their cells inside act.
        ExpectEditSaved([&] { c.act(*this); }, {}, c.patches, kRfcProfile, c.id);
    }
}

// The table as it is drawn: grey cells, the header row, seven columns
// filling the grid.
TEST_F(FrameTables, TheGridIsDrawnWithGreyCellsAndItsHeaders) {
    Show(0x17, Layout(239, Fields01(239)));
    const std::filesystem::path png = dir / "frametable.png";
    ASSERT_TRUE(tk::RenderToPng(Grid().m_hWnd, png.string()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    const auto centre = [&](int row, int col) {
        CRect r;
        EXPECT_TRUE(Grid().GetCellRect(row, col, &r));
        return r.CenterPoint();
    };
    // Column 2 holds a threshold, which has no value type, so its cell in row 2 is grey. Row 6 of
    // the same column is an ordinary cell and serves as the contrast.
    const CPoint grey = centre(2, 2);
    EXPECT_EQ(tk::PixelAt(Grid().m_hWnd, grey.x, grey.y + 4), RGB(200, 200, 200));
    const CPoint header = centre(0, 2);
    const CPoint plain = centre(6, 2);
    EXPECT_NE(tk::PixelAt(Grid().m_hWnd, header.x, header.y + 4), RGB(200, 200, 200));
    EXPECT_NE(tk::PixelAt(Grid().m_hWnd, plain.x - 2, plain.y + 5), RGB(200, 200, 200));
    CRect client;
    Grid().GetClientRect(&client);
    int width = 0;
    for (int col = 0; col < 7; ++col) {
        EXPECT_GT(Grid().GetColumnWidth(col), 20) << col;
        width += Grid().GetColumnWidth(col);
    }
    // The columns together may fall at most two pixels short of the client area.
    EXPECT_GE(width, client.Width() - 2);
}

// Blocks shorter than their layout and list entries naming no entry: the
// fields that are there show and save, the others stay grey, and nothing
// behind the block is written.
TEST_F(FrameTables, ShortBlocksAndBadIndexesKeepToTheirBytes) {
    // The list is replaced by its place in the vector, so Fields01 has to keep it as the first
    // patch.
    Patches fields = Fields01(237);
    fields[0] = {kList, {2, 1, 9, 1, 1, 1, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0}}; // position 1 names entry 9
    Bytes payload = Layout(237, fields);
    // Entry 3 starts at 23 + 66 = 89. With the block ending at 100 its size and both thresholds at
    // 91 and 95 are complete, while its latency rate from 99 to 102 is cut.
    payload.resize(100 - 7); // entries 0 to 2 and part of 3
    Show(0x10, payload);
    EXPECT_EQ(Column(0, 5, 4), (std::vector<std::u16string>{u"64", u"0", u"256", u"0"}));
    EXPECT_TRUE(Grey(6, 2));
    // The size cell of the bad position shows 0 and is not grey, so its read-only state is checked
    // by itself.
    EXPECT_TRUE(Grid().GetItemState(6, 0) & GVIS_READONLY);
    EXPECT_TRUE(Grey(4, 1));
    EXPECT_TRUE(Grey(8, 6)); // entry 3's frame loss threshold ends at 107
    EXPECT_EQ(Text(8, 2), u"0.000 Mbit/s");
    const Bytes before = PageBlock();
    // Row 8 is entry 3. Once it has a size, it is sorted into row 6, and the position naming entry
    // 9 is no longer among those in use; the next edit in row 6 therefore reaches entry 3.
    TypeAt(8, 0, u"100");
    EXPECT_EQ(Column(0, 5, 3), (std::vector<std::u16string>{u"64", u"100", u"256"}));
    TypeAt(6, 2, u"7");
    Save();
    // In use are entries 2, 3 and 1. The second patch covers entry 3's size and throughput
    // threshold, 7 Mbit/s being 7000.
    Bytes expected = Patched(before, kList, {2, 1, 3, 1, 1, 1});
    expected = Patched(expected, kEntries + 66, Join({Le16(100), Le32(7000)}));
    const Bytes saved = SavedBlock(kRfcProfile, 0x10);
    // The block must keep its length of 100. Bytes 13 to 22, the five free list positions, are
    // left out of the two comparisons.
    ASSERT_EQ(saved.size(), 100u);
    // The free positions behind the three in use are ordered among themselves.
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + kList + 6),
              Bytes(expected.begin(), expected.begin() + kList + 6));
    EXPECT_EQ(Bytes(saved.begin() + kList + 16, saved.end()),
              Bytes(expected.begin() + kList + 16, expected.end()));
}

} // namespace rfcframetables_test
