/*
 * Turns the codes and raw bytes of ISDN records into display texts, and writes decoded results out
 * as CSV lines or grid cells. Codes come as int, and the -1 that IsdnBytes::Byte gives for a
 * missing field becomes an empty text here. A code outside a table gives a visible marker instead,
 * except in ProtocolText, which stays empty. For the grid, a decoder first builds an IsdnGrid,
 * which FillIsdnGrid then copies into the control.
 */
#include "isdncommon.h"

#include "csvline.h"
#include "mdlgview.h"
#include "mpstrings.h"
#include "spreadsheet.h"

#include <algorithm>

namespace {

// Shown for codes outside a table, and used as filler for the gaps inside the table of
// InterfaceTextB.
constexpr UINT kUnknownValueText = 59490; // "!!! Unknown value !!!"

} // namespace

CString IsdnText(UINT id) {
    return MpLoadString(id);
}

void SetCountedText(CString& text, IsdnBytes field, int count) {
    // A negative count has to become 0 before the cast, since size_t would turn it into a huge
    // length. A count of 10 on a field of 4 bytes gives 4.
    size_t n = count > 0 ? std::min(size_t(count), field.size) : 0;
    for (size_t i = 0; i < n; ++i)
        if (field.data[i] == 0) {
            n = i;
            break;
        }
    SetStringFromBytes(text, field.data, int(n));
}

CString FormatPackedDigits(IsdnBytes field, int maxDigits) {
    CString text;
    // This test also guarantees a size of at least 1, so size - 1 below cannot wrap.
    if (!field.Has(0)) return text;
    size_t digits = std::min<size_t>(field.data[0], size_t(std::max(maxDigits, 0)));
    // Each byte behind the count holds two digits. The bytes 03 12 3F with maxDigits 20 give
    // min(3, 20) = 3, then min(3, 4) = 3, and the text "123"; the low half of the last byte is not
    // read.
    digits = std::min(digits, 2 * (field.size - 1));
    static const char16_t kHex[] = u"0123456789abcdef";
    for (size_t i = 0; i < digits; ++i) {
        const BYTE packed = field.data[1 + i / 2];
        text += kHex[i % 2 == 0 ? packed >> 4 : packed & 0x0F];
    }
    return text;
}

CString FormatSystemDate(IsdnBytes body) {
    CString text;
    if (!body.Has(0, 6)) return text;
    // The bytes are plain binary numbers, with the year at 1 and the day at 3. Bytes 1 to 5 of 2,
    // 5, 16, 11, 55 give "16.05.02  11:55".
    text.Format(u"%02d.%02d.%02d  %02d:%02d", body.data[3], body.data[2], body.data[1], body.data[4],
                body.data[5]);
    return text;
}

CString InterfaceTextA(int code) {
    if (code < 0) return CString();
    // Codes 0 to 17 map to consecutive ids, so 17 gives 407.
    return IsdnText(code <= 17 ? 390 + UINT(code) : kUnknownValueText);
}

CString InterfaceTextB(int code) {
    // Agrees with InterfaceTextA for codes 0 to 16 only: 17 is 5666 here but 407 there, and this
    // table reaches 407 at code 29. The two functions are therefore not interchangeable.
    static const UINT kIds[30] = {390,
                                  391,
                                  392,
                                  393,
                                  394,
                                  395,
                                  396,
                                  397,
                                  398,
                                  399,
                                  400,
                                  401,
                                  402,
                                  403,
                                  404,
                                  405,
                                  406,
                                  5666,
                                  5679,
                                  5589,
                                  6145,
                                  6326,
                                  6695,
                                  6696,
                                  6902,
                                  6991,
                                  kUnknownValueText,
                                  kUnknownValueText,
                                  kUnknownValueText,
                                  407};
    if (code < 0) return CString();
    return IsdnText(code < 30 ? kIds[code] : kUnknownValueText);
}

CString ConnectionText(int code) {
    switch (code) {
    case -1:
        return CString();
    case 1:
        return u"P-P";
    case 2:
        return u"P-MP";
    case 128:
        return u"Annex A";
    case 129:
        return u"Annex B";
    default:
        return u"?";
    }
}

CString ProtocolText(int code) {
    static const char16_t* const kFixed[] = {nullptr, u"DSS1",     u"1TR6",     u"BILINGUAL",
                                             nullptr, u"CORNET_N", u"CORNET_T", u"QSIG",
                                             u"VN_X", u"Q.931",    u"CORNET_NQ"};
    // The null entries at 0 and 4 fail the last test and end as an empty text, like any unlisted
    // code.
    if (code >= 0 && code <= 10 && kFixed[code]) return kFixed[code];
    // Code 128 gives id 59648 and 130 gives 59650.
    if (IsFramingCode(code)) return IsdnText(59648 + UINT(code - 128));
    return CString();
}

bool IsFramingCode(int code) {
    return code >= 128 && code <= 130;
}

CString ModeTextA(int code) {
    static const char16_t* const kModes[] = {u"TE",           u"NT",
                                             u"Monitor",      u"Permanent switch",
                                             u"Recorder",     u"Read out recorder",
                                             u"PC control",   u"STU-C 2 wire",
                                             u"STU-R 2 wire", u"STU-C 4 wire",
                                             u"STU-R 4 wire", u"XTU-R",
                                             u"XTU-C",        u"DIGITAL FRAMER"};
    if (code < 0) return CString();
    // The table starts at code 1, hence the index code - 1; code 0 ends as "?".
    if (code >= 1 && code <= 14) return kModes[code - 1];
    return u"?";
}

CString ModeTextB(int code) {
    if (code < 0) return CString();
    // Stays in force for the codes that no branch below assigns: 26 to 31 and those above 74.
    UINT id = kUnknownValueText;
    if (code <= 25)
        id = 408 + UINT(code);
    else if (code >= 32 && code <= 46)
        id = 434 + UINT(code - 32);
    else if (code >= 47 && code <= 53)
        id = 726 + UINT(code - 47);
    else if (code >= 59 && code <= 62)
        id = 5667 + UINT(code - 59);
    else if (code >= 64 && code <= 66)
        id = 6146 + UINT(code - 64);
    else if (code >= 68 && code <= 73)
        id = 6904 + UINT(code - 68);
    else {
        // Single codes whose ids do not continue a neighbouring range; 58, for example, gives
        // 5671, while 59 starts a range at 5667.
        switch (code) {
        case 54:
            id = 5522;
            break;
        case 55:
            id = 5523;
            break;
        case 56:
            id = 5351;
            break;
        case 57:
            id = 5174;
            break;
        case 58:
            id = 5671;
            break;
        case 63:
            id = 5680;
            break;
        case 67:
            id = 6327;
            break;
        case 74:
            id = 6903;
            break;
        default:
            break;
        }
    }
    return IsdnText(id);
}

// The position in a list carries the meaning, so entries must not be sorted or merged: index 0 is
// 350 in the list of twelve but 353 in the list of nineteen. The lists are static, so the returned
// reference stays valid after the call.
const std::vector<UINT>& ServiceListIds(int type) {
    static const std::vector<UINT> kTen = {300, 301, 302, 303, 304, 305, 306, 307, 308, 309};
    static const std::vector<UINT> kTwelve = {350, 351, 352, 353, 354, 355, 356, 357, 358, 359, 360, 361};
    static const std::vector<UINT> kFifteen = {350, 351, 352, 353, 354,   355,   356,  357,
                                               358, 359, 360, 361, 59258, 59259, 59260};
    static const std::vector<UINT> kNineteen = {353,   357,   59328, 59329, 59330, 351,   355,
                                                356,   59331, 359,   358,   59332, 59333, 352,
                                                59334, 59335, 59258, 59259, 59260};
    static const std::vector<UINT> kNone;
    switch (type) {
    case 18:
    case 6:
        return kTen;
    case 21:
    case 20:
        return kTwelve;
    case 28:
    case 26:
        return kFifteen;
    case 33:
    case 32:
        return kNineteen;
    default:
        return kNone;
    }
}

BOOL WriteIsdnCsvTitle(HANDLE file, UINT titleId) {
    const CString none;
    return WriteCsvLine(0, IsdnText(titleId), none, none, none, none, file, TRUE);
}

BOOL WriteIsdnCsvRow(HANDLE file, const std::vector<CString>& columns) {
    // WriteCsvLine takes five columns: a longer line is written in parts, the
    // first with the leading separator, the last with the line feed.
    const CString none;
    size_t at = 0;
    int indent = 1;
    // Runs at least once, so an empty column list still ends its line. Seven columns take two
    // calls: the first five with indent 1 and no line feed, then the other two with three empty
    // texts, indent 0 and the line feed.
    do {
        CString c[5];
        for (size_t k = 0; k < 5 && at + k < columns.size(); ++k)
            c[k] = columns[at + k];
        at += 5;
        // Has to follow the advance of at: with exactly five columns, 5 >= 5 makes the first part
        // the last one too.
        const bool last = at >= columns.size();
        if (!WriteCsvLine(indent, c[0], c[1], c[2], c[3], c[4], file, last)) return FALSE;
        indent = 0;
    } while (at < columns.size());
    return TRUE;
}

void FillIsdnGrid(CSpreadSheet& grid, const IsdnGrid& contents) {
    if (!grid.GetSafeHwnd()) return;
    grid.SetListMode(TRUE);
    grid.SetRowCount(int(contents.rows.size()));
    grid.SetColumnCount(contents.columns);
    // Fixed counts are clamped to the totals: the default of one fixed row with no rows at all
    // gives 0.
    grid.SetFixedRowCount(std::min(contents.fixedRows, int(contents.rows.size())));
    grid.SetFixedColumnCount(std::min(contents.fixedColumns, contents.columns));
    for (size_t r = 0; r < contents.rows.size(); ++r)
        for (size_t c = 0; c < contents.rows[r].size() && c < size_t(contents.columns); ++c) {
            const IsdnCell& cell = contents.rows[r][c];
            grid.SetItemText(int(r), int(c), cell.text);
            if (cell.textColor != CLR_DEFAULT) grid.SetItemFgColour(int(r), int(c), cell.textColor);
            if (cell.bkColor != CLR_DEFAULT) grid.SetItemBkColour(int(r), int(c), cell.bkColor);
            // Centring wins when both flags are set; with neither, the cell's alignment is left
            // alone.
            if (cell.centred || cell.leftAligned) {
                // SetAlignment takes no cell position, so the target cell is set through these two
                // members first.
                grid.m_nRow = int(r);
                grid.m_nCol = int(c);
                grid.SetAlignment(cell.centred ? 2 : 0);
            }
        }
    grid.m_nRow = -1;
    grid.m_nCol = -1;
}
