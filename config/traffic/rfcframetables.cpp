// The RFC 2544 frame configuration tables: one body over the three layouts,
// and the creators of their classes.
#include "rfcframetables.h"
#include "trafficrows.h"

#include "rubricpagecreator.h"

#include "grid/GridCellCombo.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kColumns = 7;
// The order list has eight pairs of an entry index and a used byte and fills 7 to 22. A frame row
// stands for a position in this list, not for a fixed entry.
constexpr int kListOffset = 7;
// The entries start right behind the list, 7 + 2 * 8 = 23. Eight entries of 22 bytes end at 199
// and eight of 26 bytes at 231, which is where the settings of the layouts begin.
constexpr int kEntriesOffset = 23;
constexpr int kFrames = 8;
// Row 0 holds the headers, rows 1 to 4 the settings for all frames, rows 5 to 12 the frames, and
// row 13, where the layout has it, the from-throughput value.
constexpr int kFirstFrameRow = 5;
constexpr int kRelativeRow = 3;
constexpr int kAbsoluteRow = 4;
constexpr int kFromThroughputRow = 13;
constexpr int kLatencyColumn = 3;
constexpr int kLatencyThresholdColumn = 4;
const COLORREF kGrey = RGB(200, 200, 200);

const char16_t* const kHeaders[kColumns] = {
    u"Frame size (0=Off):",     u"Throughput test data rate:", u"Throughput thresholds:",
    u"Latency test data rate:", u"Latency thresholds:",        u"Frame loss test data rate:",
    u"Frame loss thresholds:",
};
// Indexed by row less one, so the order has to follow rows 1 to 4.
const char16_t* const kSettingLabels[] = {u"Get values from:", u"All frames value type:",
                                          u"All frames relative value:", u"All frames absolute value:"};
// OnEndEditCell compares the row's label with this text to recognise the row, so the fill and that
// test have to share the constant.
const char16_t kFromThroughput[] = u"From throughput:";

// "From throughput" has to stay last, because SourceOptions drops it by taking only the first two
// options.
const HcfgOption kRateSources[] = {{u"All frames", 0}, {u"Per frame", 1}, {u"From throughput", 2}};
const HcfgOption kThresholdSources[] = {{u"For all frames", 0}, {u"Per frame", 1}};

bool IsThresholdColumn(int col) {
    return col == 2 || col == 4 || col == 6;
}
// The latency data rate is the one column offering all three sources. The span returned points
// into the constant tables and stays valid after the call.
std::span<const HcfgOption> SourceOptions(int col) {
    if (IsThresholdColumn(col)) return kThresholdSources;
    return std::span<const HcfgOption>(kRateSources).first(col == kLatencyColumn ? 3 : 2);
}

// ---- cells of any column ---------------------------------------------------------------

void PlainCell(CGridCtrl& grid, int row, int col) {
    // A cell may still be a combo box from a choice, so it is turned back into a plain cell before
    // it takes plain text. A cell that is already plain keeps its type.
    if (const CGridCellBase* cell = grid.GetCell(row, col);
        cell && cell->GetRuntimeClass() != RUNTIME_CLASS(CGridCell))
        grid.SetCellType(row, col, RUNTIME_CLASS(CGridCell));
    // A cell greyed before has to lose its read-only state and its colour, or a value filled in
    // later could not be edited.
    grid.SetItemState(row, col, grid.GetItemState(row, col) & ~GVIS_READONLY);
    grid.SetItemBkColour(row, col, CLR_DEFAULT);
}
// Marks a cell without a field. PlainCell has to run first, since it clears the very state and
// colour that are set here.
void GreyCell(CGridCtrl& grid, int row, int col) {
    PlainCell(grid, row, col);
    grid.SetItemText(row, col, u"");
    grid.SetItemState(row, col, grid.GetItemState(row, col) | GVIS_READONLY);
    grid.SetItemBkColour(row, col, kGrey);
}
void TextCell(CGridCtrl& grid, int row, int col, const CString& text) {
    PlainCell(grid, row, col);
    grid.SetItemText(row, col, text);
}
CString GridText(CGridCtrl& grid, int row, int col) {
    return grid.GetItemText(row, col);
}

void FillChoice(CGridCtrl& grid, int row, int col, HcfgBytes bytes, int offset,
                std::span<const HcfgOption> options) {
    // A field beyond the end of the block turns grey instead of being read.
    if (!bytes.Has(offset, 1)) return GreyCell(grid, row, col);
    PlainCell(grid, row, col);
    grid.SetCellType(row, col, RUNTIME_CLASS(CGridCellCombo));
    CString shown;
    CStringArray texts;
    for (const HcfgOption& option : options) {
        texts.Add(option.pszText);
        // A stored value that matches no option leaves the text empty. SaveChoice finds no option
        // for an empty text either, so the unknown byte is kept.
        if (option.dwValue == bytes.pData[offset]) shown = option.pszText;
    }
    // The cell is fetched only after its type was changed, because the change puts a new cell
    // object in its place.
    if (auto* combo = dynamic_cast<CGridCellCombo*>(grid.GetCell(row, col))) {
        combo->SetOptions(texts);
        combo->SetStyle(CBS_DROPDOWNLIST);
    }
    grid.SetItemText(row, col, shown);
}
// The text is looked up among the options and the matching value stored. A text that matches none
// leaves the byte as it was.
void SaveChoice(CGridCtrl& grid, int row, int col, HcfgBytes bytes, int offset,
                std::span<const HcfgOption> options) {
    if (!HcfgCellEdited(grid, row, col)) return;
    HcfgRememberCell(grid, row, col);
    const CString text = GridText(grid, row, col);
    for (const HcfgOption& option : options)
        if (text == option.pszText) HcfgSetField(bytes, offset, 1, option.dwValue);
}

// Rates in kbit/s shown in Mbit/s, latency thresholds in µs shown in ms;
// from 0xFFFFFFFB on the not-used marker.
CString RateText(DWORD value, int col) {
    if (value >= kTrafficFirstUnusedMarker) return u"*";
    CString text;
    // 1500 shows as "1.500", in ms for the latency thresholds and in Mbit/s elsewhere. A float
    // holds about seven digits, so a large value may be shown rounded; SaveRate therefore compares
    // texts before it stores anything.
    text.Format(col == kLatencyThresholdColumn ? u"%.3f ms" : u"%.3f Mbit/s", double(float(value) / 1000.0f));
    return text;
}
CString RelativeText(DWORD value) {
    CString text;
    // The field counts hundredths of a percent and the division drops the rest, so 5050 shows as
    // "50 %".
    text.Format(u"%d %%", int(value / 100));
    return text;
}
CString FromThroughputText(DWORD value) {
    CString text;
    // The same unit as the relative rates, but with two decimals: 9950 shows as "99.50 %".
    text.Format(u"%.2f %%", double(float(value) / 100.0f));
    return text;
}

void FillValue(CGridCtrl& grid, int row, int col, HcfgBytes bytes, int offset, int width,
               CString (*format)(DWORD, int)) {
    // A negative offset is the layout tables' mark for a column without this field. It is tested
    // before the block's length.
    if (offset < 0 || !bytes.Has(offset, width)) return GreyCell(grid, row, col);
    TextCell(grid, row, col, format(HcfgGetField(bytes, offset, width), col));
}

// A cell still showing what a fill shows keeps its bytes; "*" stores the
// marker; anything else is read exactly.
void SaveRate(CGridCtrl& grid, int row, int col, HcfgBytes bytes, int offset) {
    if (offset < 0 || !bytes.Has(offset, 4) || !HcfgCellEdited(grid, row, col)) return;
    HcfgRememberCell(grid, row, col);
    const CString text = GridText(grid, row, col);
    // The test for an empty text has to come first, since the next one reads the first character.
    if (!text.IsEmpty() && text[0] == u'*') return HcfgSetField(bytes, offset, 4, kTrafficUnusedMarker);
    if (text == RateText(HcfgGetField(bytes, offset, 4), col)) return;
    // The factor of 1000 undoes the division in RateText: 1.5 is stored as 1500.
    HcfgSetField(bytes, offset, 4, DWORD(HcfgReadScaledDecimal(text, 1000, false)));
}
void SaveRelative(CGridCtrl& grid, int row, int col, HcfgBytes bytes, int offset) {
    if (offset < 0 || !bytes.Has(offset, 2) || !HcfgCellEdited(grid, row, col)) return;
    HcfgRememberCell(grid, row, col);
    const CString text = GridText(grid, row, col);
    // Without this comparison a stored 5050, shown as "50 %", would be written back as 5000
    // although the text still says the same.
    if (text == RelativeText(HcfgGetField(bytes, offset, 2))) return;
    HcfgSetField(bytes, offset, 2, DWORD(HcfgReadInteger(text) * 100));
}

} // namespace

CRfcFrameTablePage::CRfcFrameTablePage(CWnd* pParent, const RfcFrameTableLayout& layout)
    : CHcfgFillSavePage(pParent), m_Layout(layout) {}

// The count includes the header row: 14 with the from-throughput row, 13 without. FillGrid,
// SaveGrid and OnEndEditCell rely on the same count.
int CRfcFrameTablePage::Rows() const {
    return m_Layout.nFromThroughput >= 0 ? kFromThroughputRow + 1 : kFromThroughputRow;
}

// The layout 01 sub ids differ in the largest frame size only.
int CRfcFrameTablePage::MaxFrameSize() const {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    // The sub id is read as two bytes at offset 5. Any value other than the two named here takes
    // the largest limit, 10232.
    switch (HcfgGetField(bytes, 5, 2)) {
    case 0x10:
        return 1596;
    case 0x12:
        return 4088;
    default:
        return 10232;
    }
}

// Turns a list position into an entry index, or -1 where the position has no usable entry: the
// list lies outside the block, the index is 8 or more, or an earlier position already names it.
// With indices 0, 1, 1 the third position gives -1.
int CRfcFrameTablePage::EntryOf(HcfgBytes bytes, int position) const {
    const int at = kListOffset + 2 * position;
    if (!bytes.Has(at, 2) || bytes.pData[at] >= kFrames) return -1;
    // Without this check two rows would show the same entry, and the save of one could overwrite
    // the other.
    for (int earlier = 0; earlier < position; ++earlier)
        if (bytes.pData[kListOffset + 2 * earlier] == bytes.pData[at]) return -1;
    return bytes.pData[at];
}

int CRfcFrameTablePage::EntrySize(HcfgBytes bytes, int entry) const {
    // A position without an entry counts as size 0, so SortFrameOrder moves it behind the sizes in
    // use.
    if (entry < 0) return 0;
    return int(HcfgGetField(bytes, kEntriesOffset + entry * m_Layout.nEntrySize, 2));
}

void CRfcFrameTablePage::InitGrid() {
    InitStandardGrid();
    m_Grid.SetColumnCount(kColumns);
    // No column is fixed, because column 0 holds the frame sizes, which have to be editable.
    // FillGrid makes the setting labels in it read-only one by one.
    m_Grid.SetFixedColumnCount(0);
    for (int col = 0; col < kColumns; ++col)
        m_Grid.SetItemText(0, col, kHeaders[col]);
    FitGridToPage();
}

void CRfcFrameTablePage::FillGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    const RfcFrameTableLayout& l = m_Layout;
    // Going down to the header row first drops the cells of an earlier fill, so their combo boxes,
    // colours and edits do not carry over.
    HcfgSetRowCount(m_Grid, 1);
    HcfgSetRowCount(m_Grid, Rows());
    for (int row = 1; row <= kAbsoluteRow; ++row) {
        m_Grid.SetItemText(row, 0, kSettingLabels[row - 1]);
        m_Grid.SetItemState(row, 0, m_Grid.GetItemState(row, 0) | GVIS_READONLY);
    }
    for (int col = 1; col < kColumns; ++col) {
        if (l.anSource[col] >= 0)
            FillChoice(m_Grid, 1, col, bytes, l.anSource[col], SourceOptions(col));
        else
            GreyCell(m_Grid, 1, col);
        if (l.anValueType[col] >= 0)
            FillChoice(m_Grid, 2, col, bytes, l.anValueType[col], kTrafficValueTypes);
        else
            GreyCell(m_Grid, 2, col);
        // The formatter is passed as a plain function pointer, so this lambda may not capture
        // anything; it only drops the column that RelativeText has no use for.
        FillValue(m_Grid, kRelativeRow, col, bytes, l.anRelative[col], 2,
                  [](DWORD v, int) { return RelativeText(v); });
        FillValue(m_Grid, kAbsoluteRow, col, bytes, l.anAbsolute[col], 4, RateText);
    }
    for (int k = 0; k < kFrames; ++k) {
        const int row = kFirstFrameRow + k;
        const int entry = EntryOf(bytes, k);
        // For an entry of -1 this gives an offset in front of the entries, for example 1 with
        // 22-byte entries. The next test has to reject it before it is used.
        const int base = kEntriesOffset + entry * l.nEntrySize;
        if (entry < 0 || !bytes.Has(base, 2)) {
            // No entry to show: a free position without fields.
            for (int col = 0; col < kColumns; ++col)
                GreyCell(m_Grid, row, col);
            // The greying empties the text, so the "0" is put in afterwards; the row then reads as
            // a size switched off.
            m_Grid.SetItemText(row, 0, u"0");
            continue;
        }
        // The used byte decides what is shown: an entry switched off shows 0 whatever size it
        // still holds.
        const bool used = bytes.pData[kListOffset + 2 * k + 1] != 0;
        TextCell(m_Grid, row, 0, used ? TrafficFrameSizeText(EntrySize(bytes, entry)) : CString(u"0"));
        // Column 0 is left out because it holds the size itself, filled above with its own format.
        for (int col = 1; col < kColumns; ++col)
            FillValue(m_Grid, row, col, bytes, l.anEntryField[col] < 0 ? -1 : base + l.anEntryField[col], 4,
                      RateText);
    }
    if (l.nFromThroughput >= 0) {
        TextCell(m_Grid, kFromThroughputRow, 0, kFromThroughput);
        for (int col = 1; col < kColumns; ++col)
            if (col == kLatencyColumn)
                FillValue(m_Grid, kFromThroughputRow, col, bytes, l.nFromThroughput, 2,
                          [](DWORD v, int) { return FromThroughputText(v); });
            else
                GreyCell(m_Grid, kFromThroughputRow, col);
    }
}

void CRfcFrameTablePage::SaveGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    const RfcFrameTableLayout& l = m_Layout;
    // A grid that has not been filled yet has too few rows. Nothing is saved then, so empty cells
    // cannot reach the block.
    if (m_Grid.GetRowCount() < Rows() || m_Grid.GetColumnCount() < kColumns) return;
    for (int col = 1; col < kColumns; ++col) {
        // SaveChoice does not test for a negative offset, so it is done here; SaveRelative and
        // SaveRate below test it themselves.
        if (l.anSource[col] >= 0) SaveChoice(m_Grid, 1, col, bytes, l.anSource[col], SourceOptions(col));
        if (l.anValueType[col] >= 0)
            SaveChoice(m_Grid, 2, col, bytes, l.anValueType[col], kTrafficValueTypes);
        SaveRelative(m_Grid, kRelativeRow, col, bytes, l.anRelative[col]);
        SaveRate(m_Grid, kAbsoluteRow, col, bytes, l.anAbsolute[col]);
    }
    // The sort waits until all frame rows are saved. Sorting inside the loop would change which
    // entry a later row stands for while the grid still shows the old order.
    bool changed = false;
    for (int k = 0; k < kFrames; ++k) {
        const int row = kFirstFrameRow + k;
        const int entry = EntryOf(bytes, k);
        const int base = kEntriesOffset + entry * l.nEntrySize;
        // The same test as in FillGrid, so a row greyed there is passed over here.
        if (entry < 0 || !bytes.Has(base, 2)) continue;
        const long long size = HcfgReadInteger(GridText(m_Grid, row, 0));
        if (HcfgCellEdited(m_Grid, row, 0) && size != EntrySize(bytes, entry)) {
            HcfgRememberCell(m_Grid, row, 0);
            changed = true;
            // Size and used byte are written together. A size of 0 clears both, which lets
            // SortFrameOrder work from the sizes alone.
            HcfgSetField(bytes, kListOffset + 2 * k + 1, 1, size != 0);
            HcfgSetField(bytes, base, 2, DWORD(size));
        }
        for (int col = 1; col < kColumns; ++col)
            if (l.anEntryField[col] >= 0) SaveRate(m_Grid, row, col, bytes, base + l.anEntryField[col]);
    }
    // Stored in hundredths of a percent: "99.50 %" becomes 9950. A text equal to what the stored
    // value shows leaves the field alone.
    if (l.nFromThroughput >= 0 && bytes.Has(l.nFromThroughput, 2)) {
        const CString text = GridText(m_Grid, kFromThroughputRow, kLatencyColumn);
        if (HcfgCellEdited(m_Grid, kFromThroughputRow, kLatencyColumn) &&
            text != FromThroughputText(HcfgGetField(bytes, l.nFromThroughput, 2)))
            HcfgSetField(bytes, l.nFromThroughput, 2, DWORD(HcfgReadScaledDecimal(text, 100, false)));
    }
    // Saves that change no size leave the order of the list as it is.
    if (changed) SortFrameOrder(bytes);
}

// Nonzero sizes end ascending, equal sizes in their order, zeros last.
void CRfcFrameTablePage::SortFrameOrder(HcfgBytes bytes) const {
    if (!bytes.Has(kListOffset, 2 * kFrames)) return;
    BYTE* list = bytes.pData + kListOffset;
    // A bubble sort over neighbours: seven passes are enough to carry a size across all eight
    // positions.
    for (int pass = 0; pass < kFrames - 1; ++pass)
        for (int j = 0; j < kFrames - 1; ++j) {
            const int a = EntrySize(bytes, EntryOf(bytes, j));
            const int b = EntrySize(bytes, EntryOf(bytes, j + 1));
            // A zero moves back past its neighbour, and a size never moves behind a zero. From
            // 512, 0, 64 the first pass makes 512, 64, 0 and the second 64, 512, 0. The strict
            // comparison keeps equal sizes in their order.
            if (a == 0 || (a > b && b != 0)) {
                // Only the pairs in the list move, each index with its used byte. The entries stay
                // where they are, so a frame size keeps its own rates and thresholds.
                std::swap(list[2 * j], list[2 * (j + 1)]);
                std::swap(list[2 * j + 1], list[2 * (j + 1) + 1]);
            }
        }
}

// 0 switches the size off; others are held to 64 ... the largest size, and
// a size another frame row shows gives the row back what it showed.
long long CRfcFrameTablePage::LimitFrameSize(int row) {
    const long long typed = HcfgReadInteger(GridText(m_Grid, row, 0));
    // Returning here spares 0 the search for duplicates, so several rows can be off at once.
    if (typed == 0) return 0;
    // The clamp comes before the search, so a typed 20 is compared with the other rows as 64, the
    // value it would be stored as.
    const long long size = std::clamp<long long>(typed, kTrafficMinFrameSize, MaxFrameSize());
    for (int other = kFirstFrameRow; other < kFirstFrameRow + kFrames; ++other)
        if (other != row && HcfgReadInteger(GridText(m_Grid, other, 0)) == size) {
            // The cell already holds the typed text, so the earlier size has to come from the
            // block. This works only while the edit is not yet saved.
            const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
            const int k = row - kFirstFrameRow;
            const bool used = bytes.Has(kListOffset + 2 * k, 2) && bytes.pData[kListOffset + 2 * k + 1] != 0;
            return used ? EntrySize(bytes, EntryOf(bytes, k)) : 0;
        }
    return size;
}

// Every edit is limited, saved and filled again, so an edited size sorts
// into place at once; the from-throughput value is only rewritten and
// reaches the block with the next save.
void CRfcFrameTablePage::OnEndEditCell(int nRow, int nCol) {
    // The smaller of the two row counts is used, so a grid that is not fully filled is not read
    // past its end.
    if (nRow < 1 || nRow >= std::min(Rows(), m_Grid.GetRowCount()) || nCol < 0 || nCol >= kColumns ||
        !HcfgCellEdited(m_Grid, nRow, nCol))
        return;
    const bool fromThroughputRow = m_Layout.nFromThroughput >= 0 && nRow == kFromThroughputRow;
    if (nRow == kRelativeRow && nCol >= 1) {
        // A text that is no whole number is refused and the row kept.
        if (HcfgRefuseTypedNumber(m_Grid, nRow, 1, 100, u"%", nCol)) return;
        // A typed 150 becomes 100. It goes through RelativeText as 10000, which gives the cell the
        // same form as a fill.
        const long long value = std::clamp<long long>(HcfgReadInteger(GridText(m_Grid, nRow, nCol)), 1, 100);
        m_Grid.SetItemText(nRow, nCol, RelativeText(DWORD(value * 100)));
    } else if (nRow >= kAbsoluteRow && !fromThroughputRow && nCol >= 1) {
        // A threshold may be "*" for not used and keeps it. A data rate has no such state here, so
        // its star becomes the minimum.
        const bool threshold = IsThresholdColumn(nCol);
        // This branch serves the row for all frames and the eight frame rows alike. The smallest
        // value, 0.001, is stored as 1.
        HcfgApplyDecimalLimit(m_Grid, nRow,
                              {.dMin = 0.001,
                               .dMax = 1000.0,
                               .pszFormat = nCol == kLatencyThresholdColumn ? u"%.3f ms" : u"%.3f Mbit/s",
                               .star = threshold ? HcfgStar::Keep : HcfgStar::ToMinimum,
                               .bComma = true},
                              nCol);
    } else if (nRow >= kFirstFrameRow && nRow < kFirstFrameRow + kFrames && nCol == 0) {
        // The lower bound is 0, not 64, because 0 has to pass as the way to switch a size off.
        // LimitFrameSize then raises the values between.
        if (HcfgRefuseTypedNumber(m_Grid, nRow, 0, MaxFrameSize(), CString(), 0)) return;
        m_Grid.SetItemText(nRow, 0, TrafficFrameSizeText(LimitFrameSize(nRow)));
    }
    if (fromThroughputRow && GridText(m_Grid, nRow, 0) == kFromThroughput) {
        // The limit goes to the latency column whichever cell of the row was edited, as it is the
        // only one with a value.
        HcfgApplyDecimalLimit(m_Grid, nRow, {.dMin = 0.01, .dMax = 100.0, .pszFormat = u"%.2f %%"},
                              kLatencyColumn);
        return;
    }
    // The save has to come before the refill, which shows the block's values and would lose the
    // edit. After a sort the refill also brings the rows back in line with the list.
    SaveGrid();
    Refill();
}

namespace {

// An entry is a two-byte size and five four-byte values, 22 bytes. The latency threshold at 6 lies
// before the latency rate at 10, so the offsets do not rise with the columns. Column 1 has no
// field per frame and shows grey there.
const RfcFrameTableLayout kLayout01 = {
    .nEntrySize = 22,
    .anEntryField = {0, -1, 2, 10, 6, 14, 18},
    .anSource = {-1, -1, 206, 211, 219, 224, 232},
    .anValueType = {-1, 199, -1, 212, -1, 225, -1},
    .anRelative = {-1, 204, -1, 217, -1, 230, -1},
    .anAbsolute = {-1, 200, 207, 213, 220, 226, 233},
    .nFromThroughput = -1,
};
// The two-byte from-throughput value at 219 pushes the fields behind it back by two: the latency
// threshold source goes from 219 to 221. The offsets before it equal those of layout 01.
const RfcFrameTableLayout kLayout02 = {
    .nEntrySize = 22,
    .anEntryField = {0, -1, 2, 10, 6, 14, 18},
    .anSource = {-1, -1, 206, 211, 221, 226, 234},
    .anValueType = {-1, 199, -1, 212, -1, 227, -1},
    .anRelative = {-1, 204, -1, 217, -1, 232, -1},
    .anAbsolute = {-1, 200, 207, 213, 222, 228, 235},
    .nFromThroughput = 219,
};
// Each entry gains a throughput data rate at 2, making 26 bytes, so the settings start at 23 + 8 *
// 26 = 231. That column now has a source choice too, and the from-throughput value follows the
// latency threshold at 253 to 256.
const RfcFrameTableLayout kLayout03 = {
    .nEntrySize = 26,
    .anEntryField = {0, 2, 6, 10, 14, 18, 22},
    .anSource = {-1, 231, 239, 244, 252, 259, 267},
    .anValueType = {-1, 232, -1, 245, -1, 260, -1},
    .anRelative = {-1, 237, -1, 250, -1, 265, -1},
    .anAbsolute = {-1, 233, 240, 246, 253, 261, 268},
    .nFromThroughput = 257,
};

} // namespace

// The base class is handed the constant table itself; its offsets have to fit the block this class
// is created for, since the page body adapts to nothing else.
CRfcFrameCnfgTbl::CRfcFrameCnfgTbl(CWnd* pParent) : CRfcFrameTablePage(pParent, kLayout01) {}
CRfcFrameCnfgTbl02::CRfcFrameCnfgTbl02(CWnd* pParent) : CRfcFrameTablePage(pParent, kLayout02) {}
CRfcFrameCnfgTbl03::CRfcFrameCnfgTbl03(CWnd* pParent) : CRfcFrameTablePage(pParent, kLayout03) {}

#define RFC_FRAME_TABLE_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "rfcframetablelist.inc"
#undef RFC_FRAME_TABLE_PAGE
