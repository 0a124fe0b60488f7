/*
 * Turns WLAN code bytes into resource strings and writes the error line for grid and CSV. Most
 * lookups share one range check over consecutive string ids; the others use small tables. Codes
 * outside either fall back to text 59490.
 */
#include "wlantexts.h"

#include "../../copper/coppercsv.h"
#include "mpstrings.h"
#include "spreadsheet.h"

namespace {

// The text of id first + code for codes up to last - first, else the
// unknown-value text.
CString WlanRangeText(BYTE code, UINT first, UINT last) {
    // The ids from first to last must be consecutive. With 6867 to 6873, code 6 loads 6873 and
    // code 7 loads 59490.
    return MpLoadString(code <= last - first ? first + code : 59490);
}

} // namespace

CString WlanModeText(BYTE code) {
    return WlanRangeText(code, 6867, 6873);
}

CString WlanCipherText(BYTE code) {
    return WlanRangeText(code, 6888, 6894);
}

CString WlanAuthSuiteText(BYTE code) {
    return WlanRangeText(code, 6895, 6897);
}

CString WlanRatePrefixText(BYTE code) {
    static const char16_t* const prefixes[] = {u"", u"K", u"M", u"G"};
    return code < std::size(prefixes) ? CString(prefixes[code]) : MpLoadString(59490);
}

CString FormatWlanSecurity(BYTE code) {
    return WlanRangeText(code, 6874, 6877);
}

CString WlanErrorText(BYTE code) {
    // The ids jump from 7298 to 7301, so a range lookup would not fit.
    static const UINT ids[] = {59490, 7295, 7296, 7297, 7298, 7301};
    return MpLoadString(code < std::size(ids) ? ids[code] : 59490);
}

BOOL WriteCsvWlanError(const BYTE* code, HANDLE file) {
    // A null code writes nothing and counts as success.
    return !code || WriteCopperCsvLine(file, 1, {MpLoadString(7294), WlanErrorText(*code)});
}

void FillGridWlanError(const BYTE* code, CSpreadSheet* grid, int* row) {
    if (!code || !grid || !row) return;
    grid->SetRowCount(*row + 1);
    grid->SetItemText(*row, 0, MpLoadString(7294));
    grid->SetItemText(*row, 1, WlanErrorText(*code));
    ++*row;
}
