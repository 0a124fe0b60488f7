// The VDSL2 and G.fast pair result records (types 343, 367, 385, 407, 408,
// 509, 587): seven layouts of one record, read through one offset table,
// turned into the rows of the result page's three grids and the lines of
// its CSV export.
//
// Every block is one row table that yields both the grid texts and the CSV
// texts of its rows. Fields outside a short record leave their rows out.
#pragma once

#include "mprecord.h"

#include <vector>

#pragma GCC visibility push(default)

struct PairRow {
    CString label;
    CString grid[2];       // grid value columns (down/up, near/far; general rows: one)
    CString csv[2];        // the CSV value texts in the same order
    CString unit;          // the CSV unit column after each value; empty: none
    bool heading = false;  // a shaded section heading
    bool gridOnly = false; // not written to the CSV
};

// The shade of a heading row in the result grids.
inline constexpr COLORREF kXdslHeadingShade = RGB(203, 200, 196);

// How a field reads and prints: the grid's unit and the CSV's unit column.
enum class XdslWidth { U8, U16, S16, U32, S32 };
struct XdslValueFormat {
    XdslWidth width;
    LPCWSTR unit; // grid unit text (with its leading blank)
    int decimals;
    bool asFloat;
    LPCWSTR csvUnit;
    CString (*text)(BYTE code); // enumerated u8 values
};
// kbit/s from bit/s, percent, dB, dBm, ms, symbols, dBm/Hz, counts, the
// electrical length in dB and 16-bit codes.
extern const XdslValueFormat kXdslRate, kXdslPercent, kXdslDb, kXdslDbm, kXdslMs, kXdslSymbols, kXdslPsd,
    kXdslCount, kXdslLength, kXdslCount16;

// A value's texts: the grid's with the unit, the CSV's without it and with a
// decimal comma.
void XdslValueTexts(const XdslValueFormat& fmt, DWORD raw, CString* grid, CString* csv);
// A row of two values (down/up or near/far) at body offsets first and second
// (SIZE_MAX: not in the layout); false when a field lies outside the record
// or both hold "---" (a single "---" shows as such).
bool XdslTwoValueRow(const CMpRecordReader& r, const CString& label, const XdslValueFormat& fmt, size_t first,
                     size_t second, PairRow* row);
// A 4-byte vendor or provider code as text; four 0xFF bytes read "-".
CString XdslVendorText(const CMpRecordReader& r, size_t at);
// The CSV lines of the rows: label, value, unit, value, unit (indent 1);
// FALSE at the first failed write.
BOOL WriteXdslRows(HANDLE file, const std::vector<PairRow>& rows);

struct PairResult {
    bool known = false; // one of the seven types
    // m_gridGeneral: times, profile, voltage, then resync and vectoring.
    std::vector<PairRow> head, resync, vectoring;
    // m_gridLine: the line values, then the DSLAM settings of type 587.
    std::vector<PairRow> lineValues;
    bool hasDslam = false;
    std::vector<PairRow> dslam; // the heading row first
    // m_gridErrors.
    std::vector<PairRow> errors;
    int profileCode = -1; // the profile of the tone count; -1 none
};

PairResult DecodePairResult(const CMpRecordReader& record);

// The tone count an export needs for a profile code: a profile raises it
// to its own count; a code without a profile of its own sets 4096, also
// below an earlier count. Code 251 (no profile) leaves it.
void RaiseToneCountForProfile(int* toneCount, BYTE code);

// "Result;" and the record's lines; raises the tone count by the profile.
// FALSE at the first failed write.
BOOL WritePairResultCsv(HANDLE file, const tagMpRecord* record, BYTE version, int* toneCount);

#pragma GCC visibility pop
