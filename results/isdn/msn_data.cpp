/*
 * Turns the bytes of an MSN record into display texts and CSV lines. DecodeMsn looks at the error
 * byte first: a value above 0 yields failure texts and no grid rows, otherwise the grid gets a
 * header and one row per held number. ExportMsnCsv uses that decoding for the failure and overflow
 * flags but builds its number lines straight from the body. Both take the row count from
 * ShownEntries and the cells from EntryColumns, so page and CSV list the same numbers.
 */
#include "msn_data.h"

#include <algorithm>

namespace {

constexpr size_t kMsnFirstEntry = 4;
// Fourteen bytes of packed digits, then one byte each for type of number and numbering plan.
constexpr size_t kMsnEntrySize = 16;
constexpr int kMaxDigits = 26; // 13 digit bytes

// Codes 1 to 5 select texts 59313 to 59317; all others share 59312.
CString TypeOfNumberText(int code) {
    return IsdnText(code >= 1 && code <= 5 ? 59312 + UINT(code) : 59312);
}

CString NumberingPlanText(int code) {
    return IsdnText(code >= 1 && code <= 5 ? 59318 + UINT(code) : 59318);
}

// Numbers the record reports and holds: the count, at most ten, and only
// entries that lie wholly in the record.
int ShownEntries(IsdnBytes body) {
    const int count = std::max(body.Byte(3), 0);
    // The size test keeps the unsigned subtraction from wrapping on a short body. A 60-byte body
    // holds (60 - 4) / 16 = 3 entries, so a count of 12 still shows 3.
    const int held = body.size > kMsnFirstEntry ? int((body.size - kMsnFirstEntry) / kMsnEntrySize) : 0;
    return std::min({count, kMsnEntries, held});
}

std::vector<CString> EntryColumns(IsdnBytes body, int index) {
    const IsdnBytes entry = body.Sub(kMsnFirstEntry + kMsnEntrySize * size_t(index), kMsnEntrySize);
    return {FormatPackedDigits(entry.Sub(0, 14), kMaxDigits), TypeOfNumberText(entry.Byte(14)),
            NumberingPlanText(entry.Byte(15))};
}

} // namespace

MsnView DecodeMsn(IsdnBytes body) {
    MsnView view;
    view.grid.columns = 3;
    if (body.Byte(1) > 0) {
        view.failed = true;
        view.message = IsdnText(59310);
        view.errorLabel = IsdnText(59311);
        if (body.Has(2)) view.errorNumber.Format(u"%d", body.data[2]);
        return view;
    }
    // Taken from the reported count, not from the rows shown.
    view.furtherNumbers = body.Byte(3) > kMsnEntries;
    auto& header = view.grid.AddRow();
    header[0].text = IsdnText(59307);
    header[1].text = IsdnText(59308);
    header[2].text = IsdnText(59309);
    for (int i = 0, n = ShownEntries(body); i < n; ++i) {
        const std::vector<CString> columns = EntryColumns(body, i);
        auto& row = view.grid.AddRow();
        for (size_t c = 0; c < 3; ++c)
            row[c].text = columns[c];
    }
    return view;
}

BOOL ExportMsnCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WriteIsdnCsvTitle(file, 59306)) return FALSE;
    // A record of another type leaves a section with its title alone, which counts as success.
    if (IsdnWholeType(record) != MP_MSN_INTERROGATION_TYPE) return TRUE;
    const IsdnBytes body = IsdnRecordBody(record, version);
    const MsnView view = DecodeMsn(body);
    if (view.failed) return WriteIsdnCsvRow(file, {view.errorLabel, view.errorNumber, view.message});
    if (!WriteIsdnCsvRow(file, {IsdnText(59307), IsdnText(59308), IsdnText(59309)})) return FALSE;
    for (int i = 0, n = ShownEntries(body); i < n; ++i)
        if (!WriteIsdnCsvRow(file, EntryColumns(body, i))) return FALSE;
    return !view.furtherNumbers || WriteIsdnCsvRow(file, {IsdnText(59324)});
}
