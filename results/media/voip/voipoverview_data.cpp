/*
 * Turns an overview record into a view for the dialog and into lines for the CSV. Both paths first
 * ask IsOverview, then walk the same kRatedRows table, so the byte offsets and the row order agree
 * between screen and export. The tail of the body goes to the shared QoS helpers in both cases.
 * Nothing is kept between calls.
 */
#include "voipoverview_data.h"

#include "../../copper/coppercsv.h"
#include "formatters.h"
#include "mpstrings.h"
#include "../mediarows.h"
#include "../qos_data.h"

namespace {

// The result byte and the rated values take bytes 0 to 24, which leaves four bytes from 25 for the
// VLAN part and six from 29 to 34 for the marking part.
constexpr size_t kOverviewBodySize = 35, kVlanPart = 25, kMarkingPart = 29;

// The rated rows in their order: label, Rx value/rating, Tx value/rating,
// unit and decimals.
struct RatedRow {
    UINT label;
    // Byte offsets into the body, not values; the ratings are single bytes and the values are
    // words.
    size_t rx, rxRating, tx, txRating;
    const char16_t* unit;
    int decimals;
};
// Each row owns six bytes, two ratings and then two words: the first has ratings at 1 and 2 and
// words at 3 and 5. The last two rows are shown in the reverse of their body order, so offsets
// cannot be derived from the row index.
constexpr RatedRow kRatedRows[] = {
    {6079, 3, 1, 5, 2, u"", 1},
    {6082, 9, 7, 11, 8, u"", 0},
    {6080, 21, 19, 23, 20, u"ms", 0},
    {6081, 15, 13, 17, 14, u"%", 2},
};

// Only a whole body of the unflagged type is shown; a shorter one is
// treated as a record of another type.
bool IsOverview(const CMpRecordReader& r) {
    return IsMediaRecord(r, MP_VOIP_OVERVIEW_TYPE, kOverviewBodySize);
}

// The caller passes row.rx or row.tx as the offset, so both directions share the unit and decimals
// of the row.
CString RatedValueText(const CMpRecordReader& r, const RatedRow& row, size_t at) {
    return FormatScaledU16(r.GetWord(at), CString(row.unit), row.decimals);
}

// A rating other than 1 or 2 leaves the cell's colours as they were.
void ColourByRating(IsdnCell& cell, BYTE rating) {
    if (rating == 1) {
        cell.bkColor = kIsdnRed;
        cell.textColor = kIsdnWhite;
    } else if (rating == 2) {
        cell.bkColor = kIsdnGreen;
        cell.textColor = kIsdnBlack;
    }
}

} // namespace

VoipOverviewView DecodeVoipOverview(const CMpRecordReader& r) {
    VoipOverviewView view;
    view.grid.columns = 3;
    auto& header = view.grid.AddRow();
    header[1].text = MpLoadString(6078);
    header[2].text = MpLoadString(6077);
    // Any other record yields the header row alone, with hasResult still false.
    if (!IsOverview(r)) return view;
    switch (r.GetByte(0)) {
    case 0:
        break;
    case 1:
        view.hasResult = true;
        view.resultText = MpLoadString(61777);
        view.resultBk = kIsdnRed;
        view.resultFore = kIsdnWhite;
        break;
    case 2:
        view.hasResult = true;
        view.resultText = MpLoadString(61776);
        // resultFore stays CLR_DEFAULT here, which makes the page leave the label's text colour
        // alone.
        view.resultBk = kIsdnGreen;
        break;
    default:
        view.hasResult = true;
        view.resultText = MpLoadString(6073);
        break;
    }
    for (const RatedRow& rated : kRatedRows) {
        auto& row = view.grid.AddRow();
        row[0].text = MpLoadString(rated.label);
        row[1].text = RatedValueText(r, rated, rated.rx);
        row[2].text = RatedValueText(r, rated, rated.tx);
        ColourByRating(row[1], r.GetByte(rated.rxRating));
        ColourByRating(row[2], r.GetByte(rated.txRating));
    }
    // The last argument asks for the VLAN ID row as well as the priority.
    AddQosVlanRows(view.grid, r, kVlanPart, CString(), true);
    AddQosMarkingRows(view.grid, r, kMarkingPart, CString());
    return view;
}

BOOL ExportVoipOverviewCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    // The title precedes the type check, so a record of another type still gets its title and
    // counts as success.
    if (!WriteCopperCsvTitle(file, 6088)) return FALSE;
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    if (!IsOverview(r)) return TRUE;
    const BYTE result = r.GetByte(0);
    // The CSV knows no "Not possible": every result but OK reads FAIL.
    if (result &&
        !WriteCopperCsvLine(file, 1, {MpLoadString(5954), MpLoadString(result == 2 ? 61776 : 61777)}))
        return FALSE;
    for (const RatedRow& rated : kRatedRows)
        if (!WriteCopperCsvLine(file, 1,
                                {MpLoadString(rated.label), RatedValueText(r, rated, rated.rx),
                                 RatedValueText(r, rated, rated.tx)}))
            return FALSE;
    return WriteCsvQosVlan(r, kVlanPart, CString(), file) &&
           WriteCsvQosMarking(r, kMarkingPart, CString(), file);
}
