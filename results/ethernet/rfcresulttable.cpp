/*
 * Formats the numbers of the RFC 2544 result tables and writes their header and verdict cells. The
 * text functions read through bounds-checked access and return an empty string for fields the
 * record does not hold, so callers can pass the result straight to a row. RfcUsedSlots is the
 * guard for the slot readers, which check nothing themselves and must stay below the count it
 * returns.
 */
#include "rfcresulttable.h"

#include "formatters.h"
#include "rfcvocabulary.h"
#include "spreadsheet.h"

#include <algorithm>

CString RfcMinutesSecondsText(const CMpRecordReader& record, int secondsAt, int minutesAt) {
    const auto seconds = RfcByte(record, secondsAt);
    const auto minutes = RfcByte(record, minutesAt);
    CString text;
    if (seconds && minutes) text.Format(u"%.02d:%.02d", int(*minutes), int(*seconds));
    return text;
}

// A rate of 1488 gives "1.488". Above 16777216 a float cannot hold every integer, so the last
// decimals can differ from a division in double precision.
CString RfcRateText(DWORD kbits) {
    CString text;
    text.Format(u"%.3f", double(float(kbits) / 1000.0f));
    return text;
}

CString RfcPercentText(WORD hundredths) {
    CString text;
    text.Format(u"%.2f", double(float(hundredths) / 100.0f));
    return text;
}

CString RfcCountText(ULONGLONG count, bool wide) {
    CString text;
    if (wide)
        text.Format(u"%llu", static_cast<unsigned long long>(count));
    else
        text.Format(u"%lu", static_cast<unsigned long>(count));
    return text;
}

// Only the two old styles are handled here; every other case goes on to RfcRateSettingText. The
// block holds the mode at 0, the rate at 1 and the percentage at 5.
CString RfcStyledRateSettingText(const CMpRecordReader& r, int at, bool oneDecimal, bool wholePercent) {
    if (at < 0 || !r.Has(size_t(at), kRfcRateSettingSize)) return CString();
    const BYTE mode = r.GetByte(size_t(at));
    CString text;
    if (mode == 1 && oneDecimal) {
        text.Format(u"%.1f Mbit/s", double(float(r.GetDword(size_t(at) + 1)) / 1000.0f));
        return text;
    }
    if (mode == 0 && wholePercent) {
        // Integer division cuts the decimals: 9995 shows as "99 %", not "100 %".
        text.Format(u"%d %%", int(r.GetWord(size_t(at) + 5) / 100u));
        return text;
    }
    return RfcRateSettingText(r, size_t(at));
}

CString RfcPrefixedRateSettingText(const CMpRecordReader& r, int at) {
    if (at < 0 || !r.Has(size_t(at), 8)) return CString();
    switch (r.GetByte(size_t(at))) {
    case 1:
        return FormatPrefixedValue(r.GetByte(size_t(at) + 1), r.GetDword(size_t(at) + 2), 1000, FALSE);
    case 0:
        return RfcPercentText(r.GetWord(size_t(at) + 6)) + u" %";
    default:
        return RfcUnknownValueText();
    }
}

// With slots of 16 bytes from offset 14, a record of 50 bytes and a count byte of 5, two slots are
// used: the second ends at 46, the third would end at 62.
int RfcUsedSlots(const CMpRecordReader& record, int countAt, size_t firstAt, size_t slotLength) {
    constexpr int kMaxSlots = 8;
    const int count = std::min<int>(RfcByte(record, countAt).value_or(0), kMaxSlots);
    int held = 0;
    while (held < count && record.Has(firstAt + size_t(held) * slotLength, slotLength))
        ++held;
    return held;
}

RfcVerdictText RfcVerdictOk() {
    return {u"OK", RGB(0, 255, 0), RGB(0, 0, 0)};
}

RfcVerdictText RfcVerdictFail() {
    return {u"FAIL", RGB(255, 0, 0), RGB(255, 255, 255)};
}

RfcVerdictText RfcVerdictNone() {
    return {u"---", std::nullopt, std::nullopt};
}

// The colour and text calls name no cell and act on the current one, so row and column must be set
// first.
void SetRfcVerdictCell(CSpreadSheet& grid, int row, int column, const RfcVerdictText& verdict) {
    grid.m_nRow = row;
    grid.m_nCol = column;
    if (verdict.bkColor) grid.SetCellBkColor(*verdict.bkColor);
    if (verdict.textColor) grid.SetCellTextColor(*verdict.textColor);
    grid.SetText(verdict.text);
}

void SetRfcResultColumns(CSpreadSheet& grid, int fixedRows, const std::vector<int>& widths) {
    grid.SetColumnCount(int(widths.size()));
    grid.SetFixedRowCount(fixedRows);
    int column = 0;
    for (int width : widths)
        grid.SetColWidth(column++, width);
}

// Callers pass null for the untitled verdict column, which keeps the later titles in place.
void SetRfcHeaderRow(CSpreadSheet& grid, int row, std::initializer_list<const char16_t*> texts) {
    int column = 0;
    for (const char16_t* text : texts)
        grid.SetItemText(row, column++, text ? text : u"");
}

// Takes byte 0 as the direction without knowing the layout, so it suits only records that begin
// with one.
CString RfcDirectionCaption(const CMpRecordReader& record, const CString& title) {
    const auto direction = RfcByte(record, 0);
    if (!direction || *direction == RFC_SINGLE_PORT) return title;
    return RfcPortDirectionText(*direction) + u" " + title;
}

// GetWindowRect yields screen coordinates, hence the conversion to the page.
RECT RfcGraphArea(CWnd& graph, CWnd& page) {
    CRect rect;
    graph.GetWindowRect(&rect);
    page.ScreenToClient(&rect);
    return rect;
}
