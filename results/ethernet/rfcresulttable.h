// What the RFC 2544 graph pages (throughput, latency, frame loss) share:
// the duration text, the coloured verdict cell, the result table's columns,
// the caption of their CSV and the graph's rectangle on the page.
#pragma once

#include "afx.h"
#include "mprecord.h"

#include <initializer_list>
#include <optional>
#include <vector>

#pragma GCC visibility push(default)

class CSpreadSheet;
class CWnd;

// "%.02d:%.02d" of the minutes and seconds bytes; empty when the record
// does not hold them.
CString RfcMinutesSecondsText(const CMpRecordReader& record, int secondsAt, int minutesAt);
// Where a set-up block holds the test duration: seconds, then minutes.
inline constexpr int kRfcSetupSecondsAt = 0, kRfcSetupMinutesAt = 1;

// Table numbers: a rate in kbit/s as "%.3f" of Mbit/s and a percentage in
// hundredths as "%.2f", both divided in single precision; a count "%lu",
// or "%llu" when the layout stores 64 bits.
CString RfcRateText(DWORD kbits);
CString RfcPercentText(WORD hundredths);
CString RfcCountText(ULONGLONG count, bool wide);

// A rate setting (RfcRateSetting) in the oldest records' style when asked:
// absolute rates with one decimal, percentages as whole percent (truncated).
// Empty when the offset is negative or the record does not hold it; the
// unknown-value text for a mode other than 0 and 1.
CString RfcStyledRateSettingText(const CMpRecordReader& record, int at, bool oneDecimal, bool wholePercent);
// The prefixed rate setting, 8 bytes: u8 mode, u8 unit prefix, u32 rate in
// thousandths of the prefixed bit rate, u16 hundredths of a percent.
CString RfcPrefixedRateSettingText(const CMpRecordReader& record, int at);

// Fields of one table slot that the record holds whole; an offset of -1
// (the layout has no such field) reads 0.
struct RfcSlotReader {
    const CMpRecordReader& record;
    size_t at;
    BYTE Byte(short offset) const { return offset < 0 ? BYTE(0) : record.GetByte(at + size_t(offset)); }
    WORD Word(short offset) const { return offset < 0 ? WORD(0) : record.GetWord(at + size_t(offset)); }
    DWORD Dword(short offset) const { return offset < 0 ? DWORD(0) : record.GetDword(at + size_t(offset)); }
    // A count of 32 or 64 bits.
    ULONGLONG Count(short offset, bool wide) const {
        return offset < 0 ? 0
               : wide     ? record.GetQword(at + size_t(offset))
                          : record.GetDword(at + size_t(offset));
    }
};
// The number of used slots to read: the count byte (0 when the record does
// not hold it), at most eight, and no more than the whole slots the record
// holds from the first.
int RfcUsedSlots(const CMpRecordReader& record, int countAt, size_t firstAt, size_t slotLength);

// A verdict cell: the grid's current cell moves to it and takes the colours
// (when given) before the text.
struct RfcVerdictText {
    CString text;
    std::optional<COLORREF> bkColor;
    std::optional<COLORREF> textColor;
};
RfcVerdictText RfcVerdictOk();   // "OK", black on green
RfcVerdictText RfcVerdictFail(); // "FAIL", white on red
RfcVerdictText RfcVerdictNone(); // "---", colours unchanged
void SetRfcVerdictCell(CSpreadSheet& grid, int row, int column, const RfcVerdictText& verdict);

// Fixed rows, the column count and the widths of a result table.
void SetRfcResultColumns(CSpreadSheet& grid, int fixedRows, const std::vector<int>& widths);
// Header texts of one row from column 0; a null text empties its cell.
void SetRfcHeaderRow(CSpreadSheet& grid, int row, std::initializer_list<const char16_t*> texts);

// The caption of a two-port record's CSV: the direction text, a blank and
// the title; the title alone for direction 0 (or when the record does not
// hold the direction byte).
CString RfcDirectionCaption(const CMpRecordReader& record, const CString& title);

// The window rectangle of the graph in the page's client coordinates.
RECT RfcGraphArea(CWnd& graph, CWnd& page);

#pragma GCC visibility pop
