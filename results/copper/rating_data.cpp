#include "rating_data.h"

#include "coppercsv.h"
#include "kellabels.h"

#include <algorithm>

namespace {

constexpr size_t kOverall = 0, kCount = 1, kEntries = 2;
constexpr COLORREF kGrey = RGB(203, 200, 196);
constexpr COLORREF kGreen = RGB(61, 156, 76);
constexpr COLORREF kYellow = RGB(242, 241, 0);
constexpr COLORREF kRed = RGB(201, 0, 49);
constexpr COLORREF kWhite = RGB(255, 255, 255);

bool IsRating(const CMpRecordReader& r) {
    return r.IsValid() && !r.IsBigEndian() && r.GetType() == MP_KEL_RATING_TYPE;
}

size_t EntryCount(const CMpRecordReader& r) {
    if (!r.Has(kCount, 1)) return 0;
    const size_t room = r.GetBodySize() > kEntries ? (r.GetBodySize() - kEntries) / 2 : 0;
    return std::min(size_t(r.GetByte(kCount)), room);
}

} // namespace

KelRatingLook KelRatingOf(int code) {
    struct Row {
        UINT text;
        COLORREF labelBk, labelText, cellBk, cellText;
    };
    static const Row kRows[] = {
        {6926, kGrey, CLR_DEFAULT, kGrey, CLR_DEFAULT},       // 1 "n/a"
        {6922, CLR_DEFAULT, CLR_DEFAULT, kGrey, CLR_DEFAULT}, // 2 "--"
        {6923, kGreen, CLR_DEFAULT, kGreen, CLR_DEFAULT},     // 3 "OK"
        {6925, kYellow, CLR_DEFAULT, kYellow, CLR_DEFAULT},   // 4 "?"
        {6924, kRed, kWhite, kRed, kWhite},                   // 5 "FAIL"
    };
    KelRatingLook look;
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
    if (!IsRating(r) || !r.Has(kOverall, 1)) return view;
    view.hasOverall = true;
    view.overall = KelRatingOf(r.GetByte(kOverall));
    for (size_t k = 0, n = EntryCount(r); k < n; ++k) {
        const BYTE code = r.GetByte(kEntries + 2 * k + 1);
        if (code < 2) continue;
        const KelRatingLook look = KelRatingOf(code);
        auto& row = view.grid.AddRow();
        row[0].text = KelLineKindNames[r.GetByte(kEntries + 2 * k)];
        row[1].text = look.text;
        row[1].bkColor = look.cellBk;
        row[1].textColor = look.cellText;
    }
    return view;
}

BOOL ExportKelRatingCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WriteCopperCsvTitle(file, 6947)) return FALSE;
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    if (!IsRating(r) || !r.Has(kOverall, 1)) return TRUE;
    if (!WriteCopperCsvLine(file, 1, {CopperText(5954), KelRatingOf(r.GetByte(kOverall)).text})) return FALSE;
    for (size_t k = 0, n = EntryCount(r); k < n; ++k)
        if (!WriteCopperCsvLine(file, 1,
                                {KelLineKindNames[r.GetByte(kEntries + 2 * k)],
                                 KelRatingOf(r.GetByte(kEntries + 2 * k + 1)).text}))
            return FALSE;
    return TRUE;
}
