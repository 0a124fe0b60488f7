// ATM pages of an access profile: the connection (three layouts), the OAM
// ping, the bit error rate test and the VPI/VCI scan.
#include "xdsloptpages.h"

#include <algorithm>
#include <cstdint>

namespace {

// Fills, limits and saves the ATM settings of an access profile. Most pages are row tables whose
// saving goes through CAdslAtmPage::SaveGrid, which walks the shown rows and leaves certain
// unchanged cells alone. The scan page also keeps its start and end values in order. The bit error
// rate page has its own fill and save, because its duration, pattern and threshold need special
// text forms. Both edit handlers here correct the cells first and call SaveGrid afterwards, since
// saving reads the values back from the grid.
const HcfgOption kAtmEncapsulations[] = {{u"LLC", 0}, {u"VC-MUX", 1}};
const HcfgOption kOamCells[] = {{u"F5 loopback segmented", 0}, {u"F5 loopback end to end", 1}};
const HcfgOption kPatterns[] = {
    {u"(2^11)-1", 0},        {u"(2^11)-1 invers", 1}, {u"(2^15)-1", 2},
    {u"(2^15)-1 invers", 3}, {u"(2^20)-1 QRSS", 4},   {u"(2^20)-1 QRSS invers", 5},
    {u"(2^23)-1", 6},        {u"(2^23)-1 invers", 7}, {u"Period 0", 8},
    {u"Period 1", 9},        {u"User defined", 10},
};

// VPI and VCI are read from their cells' last three characters.
constexpr HcfgRow LastThree(const char16_t* label, int offset, int width) {
    // A non-zero nReadLast also brings the row under the keep test in CAdslAtmPage::SaveGrid.
    return {
        .kind = HcfgRowKind::Number, .pszLabel = label, .nOffset = offset, .nWidth = width, .nReadLast = 3};
}
const HcfgRow kParamRows[] = {LastThree(u"VPI:", 7, 1), LastThree(u"VCI:", 8, 1),
                              HcfgChoiceAt(u"Encapsulation:", 9, kAtmEncapsulations)};
// VCI is two bytes wide here, which moves the encapsulation from 9 to 10.
const HcfgRow kParam02Rows[] = {LastThree(u"VPI:", 7, 1), LastThree(u"VCI:", 8, 2),
                                HcfgChoiceAt(u"Encapsulation:", 10, kAtmEncapsulations)};
// The auto start row shows only while byte 11 is non-zero. Being last, it shifts no other row when
// hidden, so the row numbers in kParam02Limits still fit.
const HcfgRow kParam03Rows[] = {
    LastThree(u"VPI:", 7, 1),
    LastThree(u"VCI:", 8, 2),
    HcfgChoiceAt(u"Encapsulation:", 10, kAtmEncapsulations),
    {.kind = HcfgRowKind::Choice,
     .pszLabel = u"ATM Auto Start:",
     .nOffset = 12,
     .options = kHcfgNoYes,
     .show = {.nOffset = 11, .bNonZero = true}},
};
// The limits name grid rows, counted from 1 below the header. VCIs below 32 are reserved in ATM,
// and 255 stays within the three characters that are read back.
const HcfgLimit kParamLimits[] = {{.nRow = 1, .nMin = 0, .nMax = 255}, {.nRow = 2, .nMin = 32, .nMax = 255}};
const HcfgLimit kParam02Limits[] = {{.nRow = 1, .nMin = 0, .nMax = 127},
                                    {.nRow = 2, .nMin = 32, .nMax = 255}};

// Grid order differs from block order: the timeout is stored first, at 7, but shown in row 4.
// kAtmPingLimits follows the grid order.
const HcfgRow kAtmPingRows[] = {
    HcfgRowAt(HcfgRowKind::Number, u"VPI:", 9),
    HcfgRowAt(HcfgRowKind::Number, u"VCI:", 10, 2),
    HcfgRowAt(HcfgRowKind::Number, u"Number of pings:", 12, 4, u"%lu"),
    HcfgRowAt(HcfgRowKind::Number, u"Timeout:", 7, 2, u"%d ms"),
    HcfgChoiceAt(u"OAM cell type:", 16, kOamCells),
};
const HcfgLimit kAtmPingLimits[] = {{.nRow = 1, .nMin = 0, .nMax = 255},
                                    {.nRow = 2, .nMin = 32, .nMax = 65535},
                                    {.nRow = 3, .nMin = 0, .nMax = 99999},
                                    {.nRow = 4, .nMin = 100, .nMax = 9999, .pszUnit = u" ms"}};

// Grid rows of the scan page; they must match the order of kScanRows.
constexpr int kVpiStart = 1, kVpiEnd = 2, kVciStart = 3, kVciEnd = 4;
const HcfgRow kScanRows[] = {
    HcfgRowAt(HcfgRowKind::Number, u"VPI start:", 7),
    HcfgRowAt(HcfgRowKind::Number, u"VPI end:", 8),
    HcfgRowAt(HcfgRowKind::Number, u"VCI start:", 9, 2),
    HcfgRowAt(HcfgRowKind::Number, u"VCI end:", 11, 2),
    HcfgRowAt(HcfgRowKind::Number, u"Number of scans:", 15, 4, u"%lu"),
    HcfgRowAt(HcfgRowKind::Number, u"Timeout:", 13, 2, u"%d ms"),
};
const HcfgLimit kScanLimits[] = {
    {.nRow = 1, .nMin = 0, .nMax = 255},    {.nRow = 2, .nMin = 0, .nMax = 255},
    {.nRow = 3, .nMin = 32, .nMax = 65535}, {.nRow = 4, .nMin = 32, .nMax = 65535},
    {.nRow = 5, .nMin = 0, .nMax = 99},     {.nRow = 6, .nMin = 100, .nMax = 9999, .pszUnit = u" ms"}};

// Whether the cell still shows the field as a fill shows it.
bool ShowsStored(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, int width, LPCWSTR pszFormat) {
    // A field beyond the end of the block has no stored value to compare with.
    if (!bytes.Has(offset, width)) return false;
    CString shown;
    shown.Format(pszFormat, int(HcfgGetField(bytes, offset, width)));
    return HcfgCellText(grid, row) == shown;
}

} // namespace

void CAdslAtmPage::SaveGrid() {
    const HcfgRowContext ctx = Context();
    int row = 1;
    for (const HcfgRow& desc : m_Rows) {
        // A hidden row has no line in the grid, so the row counter must not move for it.
        if (!HcfgRowShown(ctx.bytes, desc)) continue;
        // "1000" would read back as 0 from its last three characters.
        const bool keep =
            desc.nReadLast > 0 && ShowsStored(m_Grid, row, ctx.bytes, desc.nOffset, desc.nWidth, u"%d");
        // A stored VCI of 1000 still shown as "1000" is kept; once the cell is changed to "45",
        // the text differs and 45 is saved.
        if (!keep) HcfgSaveRow(ctx, row, desc);
        ++row;
    }
}

CAdslAtmParam::CAdslAtmParam(CWnd* pParent) : CAdslAtmPage(pParent, kParamRows, kParamLimits) {}
CAdslAtmParam02::CAdslAtmParam02(CWnd* pParent) : CAdslAtmPage(pParent, kParam02Rows, kParam02Limits) {}
CAdslAtmParam03::CAdslAtmParam03(CWnd* pParent) : CAdslAtmPage(pParent, kParam03Rows, kParam02Limits) {}
CAdslAtmPing::CAdslAtmPing(CWnd* pParent) : CAdslAtmPage(pParent, kAtmPingRows, kAtmPingLimits) {}
CAdslVpiVciScan::CAdslVpiVciScan(CWnd* pParent) : CAdslAtmPage(pParent, kScanRows, kScanLimits) {}

// The limits run first, so start and end are in range before they are compared. With VPI start 10
// and end 5 the end becomes 10; the start is never lowered. Both pairs are checked whichever cell
// was edited.
void CAdslVpiVciScan::OnEndEditCell(int nRow, int nCol) {
    HcfgApplyLimits(m_Grid, m_Limits);
    for (const auto& [start, end] : {std::pair{kVpiStart, kVpiEnd}, std::pair{kVciStart, kVciEnd}}) {
        const int first = HcfgReadInt(HcfgCellText(m_Grid, start));
        if (first > HcfgReadInt(HcfgCellText(m_Grid, end))) {
            CString text;
            text.Format(u"%d", first);
            HcfgSetCellText(m_Grid, end, text);
        }
    }
    (void)nRow, (void)nCol;
    SaveGrid();
}

// ---- the bit error rate test -----------------------------------------------------------------

namespace {

// Starts at 1 because row 0 is the header. kBertRows comes out as 9, the header plus eight rows,
// and serves as the grid's row count.
enum BertRow { kDuration = 1, kVpi, kVci, kPattern, kUserPattern, kThreshold, kHrx, kDataRate, kBertRows };
constexpr int kAfterColonAt = 8, kBeforeColonAt = 9, kThresholdAt = 11, kVciAt = 12, kVpiAt = 14,
              kPatternAt = 15, kUserPatternAt = 16, kDataRateAt = 20, kHrxAt = 24;
// HRX is stored in hundredths of a percent, so 50 % is 5000; a data rate of 64 kBit/s is stored as
// 65536.
constexpr int kHrxScale = 100, kRateScale = 1024;
const char16_t kHrxFormat[] = u"%d %%";
const char16_t kRateFormat[] = u"%d kBit/s";
const char16_t kThresholdFormat[] = u"1E-%.2d";
// Must keep the order of BertRow, as FillGrid takes the label at row - 1.
const char16_t* const kBertLabels[] = {
    u"Duration:",  u"VPI:",       u"VCI:",      u"Pattern:", u"User defined pattern:",
    u"Threshold:", u"HRX value:", u"Data rate:"};
// Threshold and duration are not listed: OnEndEditCell clamps the first and SaveGrid checks the
// range of the second.
const HcfgLimit kBertLimits[] = {{.nRow = kVpi, .nMin = 0, .nMax = 255},
                                 {.nRow = kVci, .nMin = 32, .nMax = 65535},
                                 {.nRow = kHrx, .nMin = 0, .nMax = 100, .pszUnit = u" %"},
                                 {.nRow = kDataRate, .nMin = 32, .nMax = 640, .pszUnit = u" kbit/s"}};
constexpr int kPatternBits = 16, kPatternDigits = 32;

CString BertThresholdText(int exponent) {
    CString text;
    text.Format(kThresholdFormat, exponent);
    return text;
}

// Pads both parts to two digits, so 5 and 3 give "05:03". The caller must have checked that the
// block holds bytes 8 to 10.
CString DurationText(HcfgBytes bytes) {
    CString text;
    text.Format(u"%.02d:%.02d", int(HcfgGetField(bytes, kBeforeColonAt, 2)),
                int(HcfgGetField(bytes, kAfterColonAt, 1)));
    return text;
}

} // namespace

CAdslAtmBert::CAdslAtmBert(CWnd* pParent) : CHcfgFillSavePage(pParent) {}

// Each field is checked against the block's length on its own, so a short block shows the fields
// it has and marks the others absent.
void CAdslAtmBert::FillGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    HcfgSetRowCount(m_Grid, kBertRows);
    for (int row = kDuration; row < kBertRows; ++row)
        HcfgSetLabel(m_Grid, row, kBertLabels[row - 1]);

    // Three bytes from 8 cover both duration fields, the single byte at 8 and the two at 9.
    if (bytes.Has(kAfterColonAt, 3)) {
        HcfgPlainCell(m_Grid, kDuration);
        HcfgSetCellText(m_Grid, kDuration, DurationText(bytes));
    } else {
        HcfgAbsentCell(m_Grid, kDuration);
    }
    HcfgFillNumberRow(m_Grid, kVpi, bytes, kVpiAt, 1);
    HcfgFillNumberRow(m_Grid, kVci, bytes, kVciAt, 2);
    HcfgFillChoiceRow(m_Grid, kPattern, bytes, kPatternAt, 1, kPatterns);
    if (bytes.Has(kUserPatternAt, 2)) {
        const DWORD pattern = HcfgGetField(bytes, kUserPatternAt, 2);
        CString bits;
        // Highest bit first, with leading zeros: 5 shows as 0000000000000101.
        for (int bit = kPatternBits - 1; bit >= 0; --bit)
            bits += (pattern >> bit) & 1 ? u'1' : u'0';
        HcfgPlainCell(m_Grid, kUserPattern);
        HcfgSetCellText(m_Grid, kUserPattern, bits);
    } else {
        HcfgAbsentCell(m_Grid, kUserPattern);
    }
    if (bytes.Has(kThresholdAt, 1)) {
        HcfgPlainCell(m_Grid, kThreshold);
        HcfgSetCellText(m_Grid, kThreshold, BertThresholdText(int(HcfgGetField(bytes, kThresholdAt, 1))));
    } else {
        HcfgAbsentCell(m_Grid, kThreshold);
    }
    HcfgFillScaledRow(m_Grid, kHrx, bytes, kHrxAt, 2, kHrxScale, kHrxFormat);
    HcfgFillScaledRow(m_Grid, kDataRate, bytes, kDataRateAt, 4, kRateScale, kRateFormat);
}

void CAdslAtmBert::SaveGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    if (bytes.Has(kAfterColonAt, 3) && HcfgCellEdited(m_Grid, kDuration)) {
        // "a:b" stores a and b; a text without a colon is all b. A number
        // its field cannot hold refuses the text.
        const CString text = HcfgCellText(m_Grid, kDuration);
        const int colon = text.Find(u':');
        // "5:30" gives 5 and 30, while "90" has no colon and gives 0 and 90.
        const long long before = colon < 0 ? 0 : HcfgReadInteger(text.Left(colon));
        const long long after = HcfgReadInteger(colon < 0 ? text : text.Mid(colon + 1));
        const HcfgRange beforeRange = HcfgFieldRange(2), afterRange = HcfgFieldRange(1);
        // Both parts are tested before either is written, so a refused text such as "5:300", whose
        // 300 does not fit one byte, leaves the stored pair whole.
        if (beforeRange.Holds(before) && afterRange.Holds(after)) {
            HcfgSetField(bytes, kBeforeColonAt, 2, DWORD(before));
            HcfgSetField(bytes, kAfterColonAt, 1, DWORD(after));
            HcfgRememberCell(m_Grid, kDuration);
        } else {
            // The block is still unchanged here, so DurationText gives the last stored duration.
            HcfgRefuseCell(m_Grid, kDuration, HcfgPairForm(beforeRange.nMax, afterRange.nMax),
                           DurationText(bytes));
        }
    }
    HcfgSaveNumberRow(m_Grid, kVpi, bytes, kVpiAt, 1);
    HcfgSaveNumberRow(m_Grid, kVci, bytes, kVciAt, 2);
    HcfgSaveChoiceRow(m_Grid, kPattern, bytes, kPatternAt, 1, kPatterns);
    if (bytes.Has(kUserPatternAt, 2)) {
        // Each digit from the right counts its value times 2^i, summed
        // without overflow; the low 16 bits are the pattern.
        const CString text = HcfgCellText(m_Grid, kUserPattern);
        std::uint64_t sum = 0;
        // "101" adds 1 and 4 and stores 5. Digits above 1 count too: "12" is 2 plus 1 times 2,
        // which makes 4. Any other character adds nothing but still takes up a place, so "1x1" is
        // 5 as well.
        for (int i = 0; i < kPatternDigits && i < text.GetLength(); ++i) {
            const WCHAR c = text[text.GetLength() - 1 - i];
            if (c >= u'0' && c <= u'9') sum += std::uint64_t(c - u'0') << i;
        }
        HcfgSetField(bytes, kUserPatternAt, 2, DWORD(sum & 0xFFFF));
    }
    const CString threshold = HcfgCellText(m_Grid, kThreshold);
    // A cell still showing the stored exponent keeps it (an exponent above
    // 99 shows three digits, of which the last two would be read).
    if (bytes.Has(kThresholdAt, 1) &&
        threshold != BertThresholdText(int(HcfgGetField(bytes, kThresholdAt, 1))))
        HcfgSetField(bytes, kThresholdAt, 1, DWORD(HcfgReadInteger(threshold.Right(2))));
    HcfgSaveScaledRow(m_Grid, kHrx, bytes, kHrxAt, 2, kHrxScale, kHrxFormat);
    HcfgSaveScaledRow(m_Grid, kDataRate, bytes, kDataRateAt, 4, kRateScale, kRateFormat);
}

// The general limits cover VPI, VCI, HRX and data rate. The threshold is clamped separately, and
// only when its own cell was edited, so editing another row leaves a stored exponent outside 1 to
// 99 as it is.
void CAdslAtmBert::OnEndEditCell(int nRow, int nCol) {
    HcfgApplyLimits(m_Grid, kBertLimits);
    if (nRow == kThreshold && nCol == 1) {
        const int exponent = HcfgReadInt(HcfgCellText(m_Grid, kThreshold).Right(2));
        if (exponent > 99) HcfgSetCellText(m_Grid, kThreshold, BertThresholdText(99));
        // "1E-00" becomes "1E-01".
        if (exponent < 1) HcfgSetCellText(m_Grid, kThreshold, BertThresholdText(1));
    }
    // Comes last so that the corrected texts are what gets stored.
    SaveGrid();
}
