// What every ISDN result page shares: its texts (the library's string
// table), counted texts and packed digits, the system-date text, the code
// tables of the access data, the CSV lines and the grid contents that the
// decoders build for the pages to show.
#pragma once

#include "afx.h"
#include "isdnbytes.h"

#include <initializer_list>
#include <vector>

#pragma GCC visibility push(default)

class CSpreadSheet;

// A text of the library's string table (empty when it has none).
CString IsdnText(UINT id);

// The first n 8-bit characters of the field (ANSI code page), ending early
// at a NUL; never more than the field holds.
void SetCountedText(CString& text, IsdnBytes field, int count);
// A digit count at byte 0, then digits packed two to a byte, high half
// first, each written as a lower-case hexadecimal digit. The count is
// clamped to maxDigits and to what the field holds.
CString FormatPackedDigits(IsdnBytes field, int maxDigits);
// "dd.mm.yy  hh:mm" of a system-date body; empty when the body is short.
CString FormatSystemDate(IsdnBytes body);

// Code tables of the access data.
CString InterfaceTextA(int code); // type 3 byte 1
CString InterfaceTextB(int code); // type 99 byte 1
CString ConnectionText(int code); // type 3 byte 2
// Protocol or framing (type 3 byte 3, type 99 byte 6); empty: none shown.
CString ProtocolText(int code);
bool IsFramingCode(int code);
CString ModeTextA(int code); // type 3 byte 4
CString ModeTextB(int code); // type 99 byte 2
// The service list of a configuration or service-test layout: the string
// ids in index order (empty for another type). Configuration types 18, 21,
// 28, 33 share their lists with service types 6, 20, 26, 32.
const std::vector<UINT>& ServiceListIds(int type);

// CSV: the title line ("title;" and a line feed), and a data line with one
// leading separator and the columns, each non-empty one followed by ";".
// FALSE at the first failed write.
BOOL WriteIsdnCsvTitle(HANDLE file, UINT titleId);
BOOL WriteIsdnCsvRow(HANDLE file, const std::vector<CString>& columns);

// Grid contents built by the decoders. Colours are CLR_DEFAULT for the
// grid's own.
struct IsdnCell {
    CString text;
    COLORREF textColor = CLR_DEFAULT;
    COLORREF bkColor = CLR_DEFAULT;
    bool centred = false;
    bool leftAligned = false;
};
struct IsdnGrid {
    int fixedRows = 1;
    int fixedColumns = 0;
    int columns = 0;
    std::vector<std::vector<IsdnCell>> rows; // rows[r][c], every row `columns` wide

    std::vector<IsdnCell>& AddRow() { return rows.emplace_back(size_t(columns)); }
};
// Puts the contents into the grid: list mode, counts, texts, colours and
// alignment; the current row and column are -1 afterwards.
void FillIsdnGrid(CSpreadSheet& grid, const IsdnGrid& contents);

constexpr COLORREF kIsdnBlack = RGB(0, 0, 0);
constexpr COLORREF kIsdnWhite = RGB(255, 255, 255);
constexpr COLORREF kIsdnGreen = RGB(0, 255, 0);
constexpr COLORREF kIsdnRed = RGB(255, 0, 0);
constexpr COLORREF kIsdnBlue = RGB(0, 0, 255);
constexpr COLORREF kIsdnLightGrey = RGB(192, 192, 192);

#pragma GCC visibility pop
