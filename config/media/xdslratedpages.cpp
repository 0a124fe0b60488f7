// xDSL rated values (relative capacity, noise margin, output power,
// attenuation, bit rates) and error-counter thresholds, one value per
// direction in columns 1 (down / near end) and 2 (up / far end). Rows whose
// two fields are both unset are not shown; an empty cell keeps its field.
#include "xdslratedpages.h"

#include "gridrows.h"
#include "rubricpagecreator.h"

#include <algorithm>
#include <array>
#include <span>

#define XDSL_RATED_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "xdslratedpagelist.inc"
#undef XDSL_RATED_PAGE

enum class XdslValue {
    Tenths,    // signed 16-bit tenths, shown and clamped as a fraction
    Whole,     // unsigned 16-bit, clamped as a fraction and stored truncated
    Rate,      // unsigned 32-bit, above the maximum (compared unsigned) the maximum
    Threshold, // unsigned 32-bit, 0xFFFFFFFB and above shown as a star
};

struct XdslRatedRow {
    const char16_t* pszLabel;
    int nDown, nUp, nWidth;
    XdslValue value;
    DWORD dwNotSet;                       // shown empty; a row with both fields so is not shown
    const char16_t* pszFormat;            // how the fill shows a value
    double dMin, dMax;                    // the clamp of the end of an edit
    const char16_t* pszChecked;           // how the clamped value is written back
    const char16_t* pszStar = nullptr;    // threshold: how a reserved value is shown
    int nMirrorDown = -1, nMirrorUp = -1; // fields kept equal to the row's fields
};

struct XdslRatedLayout {
    const char16_t* pszDown;
    const char16_t* pszUp;
    std::span<const XdslRatedRow> rows;
};

namespace {

constexpr DWORD kNotSet16 = 0xFFFF, kNotSetTenths = 0x7FFF, kNotUsed32 = 0xFFFFFFFF;
constexpr DWORD kFirstReserved = 0xFFFFFFFB, kStarStored = 0xFFFFFFFD;

// Eleven 2-byte values per direction from first, the upstream ones 22 bytes
// further; value 5 is a copy of value 4 and has no row.
constexpr std::array<XdslRatedRow, 10> TwoByteRows(int first) {
    const auto down = [first](int i) { return first + 2 * i; };
    const auto up = [first](int i) { return first + 22 + 2 * i; };
    const auto rate = [&](const char16_t* label, int i) {
        return XdslRatedRow{label,     down(i),      up(i), 2,     XdslValue::Whole,
                            kNotSet16, u"%d kbit/s", 0,     65534, u"%.0f kbit/s"};
    };
    const auto tenths = [&](const char16_t* label, int i, double min, double max, const char16_t* format) {
        return XdslRatedRow{label,         down(i), up(i), 2,   XdslValue::Tenths,
                            kNotSetTenths, format,  min,   max, format};
    };
    XdslRatedRow atm = rate(u"ATM bitrate:", 4);
    atm.nMirrorDown = down(5);
    atm.nMirrorUp = up(5);
    return {{
        {u"Relative capacity:", down(0), up(0), 2, XdslValue::Whole, kNotSet16, u"%d %%", 0, 100, u"%.0f %%"},
        tenths(u"Noise margin:", 1, -64.0, 63.5, u"%.1f dB"),
        tenths(u"Output power:", 2, -32.0, 31.5, u"%.1f dBm"),
        tenths(u"Attenuation:", 3, 0, 31.5, u"%.1f dB"),
        atm,
        rate(u"Attainable ATM bitrate:", 6),
        rate(u"Line rate:", 7),
        rate(u"Attainable actual bitrate:", 8),
        rate(u"Attainable maximal bitrate:", 9),
        rate(u"Attainable average bitrate:", 10),
    }};
}
constexpr auto kMainRows = TwoByteRows(4);
constexpr auto kSubRows = TwoByteRows(7);

constexpr XdslRatedRow RateRow(const char16_t* label, double max) {
    return {label, 7, 11, 4, XdslValue::Rate, kNotUsed32, u"%lu kbit/s", 0, max, u"%lu kbit/s"};
}
const XdslRatedRow kAtmRateRows[] = {RateRow(u"ATM bitrate:", 99999)};
const XdslRatedRow kActualRateRows[] = {RateRow(u"Actual bitrate:", 9999999)};

constexpr XdslRatedRow ThresholdRow(const char16_t* label, int down, int up, double max, bool rate) {
    return {label,
            down,
            up,
            4,
            XdslValue::Threshold,
            kFirstReserved,
            rate ? u"%lu kbit/s" : u"%lu",
            0,
            max,
            rate ? u"%d kbit/s" : u"%d",
            rate ? u"* kbit/s" : u"*"};
}
constexpr double kMaxCount = 999999999;
const XdslRatedRow kAdslThresholdRows[] = {
    ThresholdRow(u"ATM bitrate:", 7, 11, 99999, true),
    ThresholdRow(u"CRC error:", 15, 27, kMaxCount, false),
    ThresholdRow(u"FEC error:", 19, 31, kMaxCount, false),
    ThresholdRow(u"HEC error:", 23, 35, kMaxCount, false),
};
const XdslRatedRow kVdslThresholdRows[] = {
    ThresholdRow(u"ATM bitrate:", 7, 11, 9999999, true),
    ThresholdRow(u"CRC error:", 15, 23, kMaxCount, false),
    ThresholdRow(u"FEC error:", 19, 27, kMaxCount, false),
};

const XdslRatedLayout kMainLayout{u"Down", u"Up", kMainRows};
const XdslRatedLayout kSubLayout{u"Down", u"Up", kSubRows};
const XdslRatedLayout kAtmRateLayout{u"Down", u"Up", kAtmRateRows};
const XdslRatedLayout kActualRateLayout{u"Down", u"Up", kActualRateRows};
const XdslRatedLayout kAdslThresholdLayout{u"Down / Near end", u"Up / Far end", kAdslThresholdRows};
const XdslRatedLayout kVdslThresholdLayout{u"Down / Near end", u"Up / Far end", kVdslThresholdRows};

// A field outside the block reads as unset and is never written.
DWORD FieldOf(HcfgBytes bytes, const XdslRatedRow& row, int offset) {
    return bytes.Has(offset, row.nWidth) ? HcfgGetField(bytes, offset, row.nWidth) : row.dwNotSet;
}

bool RowShown(HcfgBytes bytes, const XdslRatedRow& row) {
    return FieldOf(bytes, row, row.nDown) != row.dwNotSet || FieldOf(bytes, row, row.nUp) != row.dwNotSet;
}

CString ShownText(HcfgBytes bytes, const XdslRatedRow& row, int offset) {
    const DWORD value = FieldOf(bytes, row, offset);
    CString text;
    if (row.value == XdslValue::Threshold) {
        if (value >= kFirstReserved) return row.pszStar;
        text.Format(row.pszFormat, value);
        return text;
    }
    if (value == row.dwNotSet) return text;
    if (row.value == XdslValue::Tenths)
        text.Format(row.pszFormat, static_cast<short>(value) / 10.0);
    else
        text.Format(row.pszFormat, value);
    return text;
}

void CheckCell(CGridCtrl& grid, int gridRow, int col, const XdslRatedRow& row) {
    if (!HcfgCellEdited(grid, gridRow, col)) return;
    const CString text = grid.GetItemText(gridRow, col);
    CString kept;
    HcfgRememberedText(grid, gridRow, col, &kept);
    const CString unit = HcfgShownUnit(kept.IsEmpty() || kept[0] == u'*' ? CString(row.pszChecked) : kept);
    const HcfgRange range{(long long)row.dMin, (long long)row.dMax};
    // An emptied cell is no value: refused like any other text that is none.
    if (CString(text).Trim().IsEmpty()) {
        if (row.value != XdslValue::Tenths)
            return HcfgRefuseCell(grid, gridRow, HcfgNumberForm(range.nMin, range.nMax, unit), kept, col);
        CString least, most;
        least.Format(row.pszChecked, row.dMin);
        most.Format(row.pszChecked, row.dMax);
        return HcfgRefuseCell(grid, gridRow, HcfgDecimalForm(least, most), kept, col);
    }
    if (row.value == XdslValue::Tenths)
        return HcfgApplyDecimalLimit(grid, gridRow,
                                     {.dMin = row.dMin, .dMax = row.dMax, .pszFormat = row.pszChecked}, col);
    if (row.value == XdslValue::Threshold && text[0] == u'*') return;
    // Whole numbers only: "12.5" is no rate.
    long long value = 0;
    if (!HcfgIsNumberText(text, unit, &value))
        return HcfgRefuseCell(grid, gridRow, HcfgNumberForm(range.nMin, range.nMax, unit), kept, col);
    CString checked;
    switch (row.value) {
    case XdslValue::Whole:
        checked.Format(row.pszChecked, double(std::clamp(value, range.nMin, range.nMax)));
        break;
    case XdslValue::Rate:
        // Compared unsigned, as the tester reads the field.
        checked.Format(row.pszChecked,
                       std::min(DWORD(std::clamp(value, -(1LL << 31), (1LL << 32) - 1)), DWORD(row.dMax)));
        break;
    default:
        checked.Format(row.pszChecked, int(std::clamp(value, range.nMin, range.nMax)));
        break;
    }
    grid.SetItemText(gridRow, col, checked);
    grid.RedrawCell(gridRow, col);
}

// Only an edited cell is stored; true when it was.
bool StoreCell(CGridCtrl& grid, int gridRow, int col, HcfgBytes bytes, const XdslRatedRow& row, int offset) {
    const CString text = grid.GetItemText(gridRow, col);
    if (!bytes.Has(offset, row.nWidth) || !HcfgCellEdited(grid, gridRow, col)) return false;
    HcfgRememberCell(grid, gridRow, col);
    switch (row.value) {
    case XdslValue::Tenths:
        if (!text.IsEmpty()) HcfgSetField(bytes, offset, 2, DWORD(HcfgReadScaledDecimal(text, 10, true)));
        return true;
    case XdslValue::Whole:
        if (!text.IsEmpty()) HcfgSetField(bytes, offset, 2, DWORD(HcfgReadScaledDecimal(text, 1, true)));
        return true;
    case XdslValue::Rate:
        if (!text.IsEmpty()) HcfgSetField(bytes, offset, 4, DWORD(HcfgReadInteger(text)));
        return true;
    case XdslValue::Threshold:
        // A star as the fill showed it keeps the reserved value it stands for.
        if (!text.IsEmpty() && text[0] == u'*') {
            if (text != ShownText(bytes, row, offset)) HcfgSetField(bytes, offset, 4, kStarStored);
            return true;
        }
        HcfgSetField(bytes, offset, 4, DWORD(HcfgReadInteger(text)));
        return true;
    }
    return false;
}

} // namespace

CXdslRatedPage::CXdslRatedPage(CWnd* pParent, const XdslRatedLayout& layout)
    : CHcfgFillSavePage(pParent), m_Layout(layout) {}

void CXdslRatedPage::InitGrid() {
    InitStandardGrid();
    m_Grid.SetColumnCount(3);
    m_Grid.SetItemText(0, 1, m_Layout.pszDown);
    m_Grid.SetItemText(0, 2, m_Layout.pszUp);
    FitGridToPage();
}

void CXdslRatedPage::FillGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    m_Placed.clear();
    for (size_t i = 0; i < m_Layout.rows.size(); ++i)
        if (RowShown(bytes, m_Layout.rows[i])) m_Placed.push_back(i);
    HcfgSetRowCount(m_Grid, 1);
    HcfgSetRowCount(m_Grid, int(m_Placed.size()) + 1);
    for (size_t r = 0; r < m_Placed.size(); ++r) {
        const XdslRatedRow& row = m_Layout.rows[m_Placed[r]];
        const int gridRow = int(r) + 1;
        m_Grid.SetItemText(gridRow, 0, row.pszLabel);
        m_Grid.SetItemText(gridRow, 1, ShownText(bytes, row, row.nDown));
        m_Grid.SetItemText(gridRow, 2, ShownText(bytes, row, row.nUp));
    }
    m_Grid.Invalidate();
}

void CXdslRatedPage::SaveGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    for (size_t r = 0; r < m_Placed.size() && int(r) + 1 < m_Grid.GetRowCount(); ++r) {
        const XdslRatedRow& row = m_Layout.rows[m_Placed[r]];
        const int gridRow = int(r) + 1;
        // A mirrored value follows its row's edit only.
        const bool down = StoreCell(m_Grid, gridRow, 1, bytes, row, row.nDown);
        const bool up = StoreCell(m_Grid, gridRow, 2, bytes, row, row.nUp);
        if (down && row.nMirrorDown >= 0 && bytes.Has(row.nDown, row.nWidth))
            HcfgSetField(bytes, row.nMirrorDown, row.nWidth, HcfgGetField(bytes, row.nDown, row.nWidth));
        if (up && row.nMirrorUp >= 0 && bytes.Has(row.nUp, row.nWidth))
            HcfgSetField(bytes, row.nMirrorUp, row.nWidth, HcfgGetField(bytes, row.nUp, row.nWidth));
    }
}

void CXdslRatedPage::OnEndEditCell(int, int) {
    for (size_t r = 0; r < m_Placed.size() && int(r) + 1 < m_Grid.GetRowCount(); ++r)
        for (const int col : {1, 2})
            CheckCell(m_Grid, int(r) + 1, col, m_Layout.rows[m_Placed[r]]);
    SaveGrid();
}

CAdslRatedVal::CAdslRatedVal(CWnd* pParent) : CXdslRatedPage(pParent, kMainLayout) {}
CAdslRatedVal2::CAdslRatedVal2(CWnd* pParent) : CXdslRatedPage(pParent, kSubLayout) {}
CAdslRatedVal3::CAdslRatedVal3(CWnd* pParent) : CXdslRatedPage(pParent, kAtmRateLayout) {}
CVdslRatedValues::CVdslRatedValues(CWnd* pParent) : CXdslRatedPage(pParent, kActualRateLayout) {}
CAdslRatedVal4::CAdslRatedVal4(CWnd* pParent) : CXdslRatedPage(pParent, kAdslThresholdLayout) {}
CVdslRatedValues2::CVdslRatedValues2(CWnd* pParent) : CXdslRatedPage(pParent, kVdslThresholdLayout) {}
