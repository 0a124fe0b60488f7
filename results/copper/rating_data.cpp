/*
 * Turns a rating record into the page's view and into CSV lines. The body holds the overall code
 * at offset 0, the entry count at 1 and, from 2 on, pairs of line kind and rating code. Decoder
 * and exporter share the same record check, entry limit and code lookup, but the grid leaves out
 * codes below 2 while the CSV writes each entry.
 */
#include "rating_data.h"

#include "coppercsv.h"
#include "kelresults_data.h"
#include "kellabels.h"

#include <algorithm>

namespace {

constexpr size_t kRatingOverall = 0, kRatingCount = 1, kRatingEntries = 2;
constexpr COLORREF kGrey = RGB(203, 200, 196);

bool IsRating(const CMpRecordReader& r) {
    return r.IsValid() && !r.IsBigEndian() && r.GetType() == MP_KEL_RATING_TYPE;
}

// The stored count is capped by the whole pairs that fit. With a count of 5 in a 7-byte body, room
// is (7 - 2) / 2 = 2, so two entries are read and the odd byte is ignored.
size_t RatingEntryCount(const CMpRecordReader& r) {
    if (!r.Has(kRatingCount, 1)) return 0;
    // Comparing before subtracting keeps the unsigned difference from wrapping on a short body.
    const size_t room = r.GetBodySize() > kRatingEntries ? (r.GetBodySize() - kRatingEntries) / 2 : 0;
    return std::min(size_t(r.GetByte(kRatingCount)), room);
}

} // namespace

KelRatingLook KelRatingOf(int code) {
    struct Row {
        UINT text;
        COLORREF labelBk, labelText, cellBk, cellText;
    };
    // Rows stand in code order, as the lookup takes kRows[code - 1]; a row moved or inserted
    // shifts the meaning of the codes after it.
    static const Row kRows[] = {
        {6926, kGrey, CLR_DEFAULT, kGrey, CLR_DEFAULT},                       // 1 "n/a"
        {6922, CLR_DEFAULT, CLR_DEFAULT, kGrey, CLR_DEFAULT},                 // 2 "--"
        {6923, kKelRatingGreen, CLR_DEFAULT, kKelRatingGreen, CLR_DEFAULT},   // 3 "OK"
        {6925, kKelRatingYellow, CLR_DEFAULT, kKelRatingYellow, CLR_DEFAULT}, // 4 "?"
        {6924, kKelStateRed213, kIsdnWhite, kKelStateRed213, kIsdnWhite},     // 5 "FAIL"
    };
    KelRatingLook look;
    // Codes outside 1 to 5 get the unknown-value text and keep the default colours.
    if (code < 1 || code > 5) {
        look.text = CopperText(kCopperUnknownValue);
        return look;
    }
    const Row& row = kRows[code - 1];
    look.text = CopperText(row.text);
    look.labelBk = row.labelBk;
    look.labelText = row.labelText;
    look.cellBk = row.cellBk;
    look.cellText = row.cellText;
    return look;
}

KelRatingView DecodeKelRating(const CMpRecordReader& r) {
    KelRatingView view;
    view.grid.columns = 2;
    auto& header = view.grid.AddRow();
    header[0].text = CopperText(5559);
    header[1].text = CopperText(6921);
    if (!IsRating(r) || !r.Has(kRatingOverall, 1)) return view;
    view.hasOverall = true;
    view.overall = KelRatingOf(r.GetByte(kRatingOverall));
    for (size_t k = 0, n = RatingEntryCount(r); k < n; ++k) {
        const BYTE code = r.GetByte(kRatingEntries + 2 * k + 1);
        // Codes 0 and 1 get no row, so the grid can have fewer rows than the record has entries.
        // Codes above 5 do get one, with the unknown-value text.
        if (code < 2) continue;
        const KelRatingLook look = KelRatingOf(code);
        auto& row = view.grid.AddRow();
        row[0].text = KelLineKindNames[r.GetByte(kRatingEntries + 2 * k)];
        row[1].text = look.text;
        row[1].bkColor = look.cellBk;
        row[1].textColor = look.cellText;
    }
    return view;
}

BOOL ExportKelRatingCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WriteCopperCsvTitle(file, 6947)) return FALSE;
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    // A record that cannot be decoded still counts as exported, with the title alone; FALSE is
    // kept for failed writes.
    if (!IsRating(r) || !r.Has(kRatingOverall, 1)) return TRUE;
    if (!WriteCopperCsvLine(file, 1, {CopperText(5954), KelRatingOf(r.GetByte(kRatingOverall)).text}))
        return FALSE;
    for (size_t k = 0, n = RatingEntryCount(r); k < n; ++k)
        if (!WriteCopperCsvLine(file, 1,
                                {KelLineKindNames[r.GetByte(kRatingEntries + 2 * k)],
                                 KelRatingOf(r.GetByte(kRatingEntries + 2 * k + 1)).text}))
            return FALSE;
    return TRUE;
}
