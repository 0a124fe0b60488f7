/*
 * Builds the VLAN and marking rows of the QoS results and writes the matching CSV lines. The
 * record stores the sent value before the received one, while rows and lines show received first,
 * so the offsets are read in reverse. The grid functions go through AddPairRow, which handles
 * unavailable values and mismatches; the CSV functions format the raw bytes themselves.
 */
#include "qos_data.h"

#include "../copper/coppercsv.h"
#include "formatters.h"
#include "mediarows.h"
#include "mpstrings.h"

namespace {

// One received/sent pair; 0xFE shows "---", and in the marked style a pair
// of differing available values is marked in both cells.
void AddPairRow(IsdnGrid& grid, const CString& label, BYTE rx, BYTE tx, CString (*format)(BYTE),
                QosRowStyle style) {
    auto& row = grid.AddRow();
    // Cells 0 to 2 are written without a check, so the grid must have three columns.
    row[0].text = label;
    row[1].text = rx == kQosNotAvailable ? CString(u"---") : format(rx);
    row[2].text = tx == kQosNotAvailable ? CString(u"---") : format(tx);
    // 6 against 5 is marked, but 0xFE against 5 is not, since a missing value is no mismatch.
    if (style == QosRowStyle::Marked && rx != tx && rx != kQosNotAvailable && tx != kQosNotAvailable)
        row[1].bkColor = row[2].bkColor = kQosMismatch;
}

CString QosFormattedByte(BYTE v) {
    return FormatScaledU8(v, CString(), 0);
}

CString QosPlainByte(BYTE v) {
    CString s;
    s.Format(u"%d", int(v));
    return s;
}

} // namespace

void AddQosVlanRows(IsdnGrid& grid, const CMpRecordReader& r, size_t at, const CString& prefix,
                    bool showVlanId, QosRowStyle style) {
    const WORD id = r.GetWord(at);
    // The one VLAN ID fills both value cells. Its label goes without the prefix here, while the
    // CSV line has it.
    if (id != kQosNoVlanId && showVlanId) {
        auto& row = grid.AddRow();
        row[0].text = MpLoadString(6087);
        row[1].text = row[2].text = FormatScaledU16(id, CString(), 0);
    }
    // For a part with ID 100 and priority bytes 5 and 6, the row reads 6 received and 5 sent.
    AddPairRow(grid, prefix + MpLoadString(6084), r.GetByte(at + 3), r.GetByte(at + 2),
               style == QosRowStyle::Marked ? QosFormattedByte : QosPlainByte, style);
}

void AddQosMarkingRows(IsdnGrid& grid, const CMpRecordReader& r, size_t at, const CString& prefix,
                       QosRowStyle style) {
    // The flag byte alone decides on the row; the values behind a zero flag are ignored.
    if (r.GetByte(at))
        AddPairRow(grid, prefix + MpLoadString(6085), r.GetByte(at + 2), r.GetByte(at + 1), MediaHex, style);
    if (r.GetByte(at + 3))
        AddPairRow(grid, prefix + MpLoadString(6086), r.GetByte(at + 5), r.GetByte(at + 4), MediaHex, style);
}

// Unlike the grid, this writes 0xFE through the number formatter and not as "---".
BOOL WriteCsvQosVlan(const CMpRecordReader& r, size_t at, const CString& prefix, HANDLE file) {
    const WORD id = r.GetWord(at);
    if (id != kQosNoVlanId) {
        const CString value = FormatScaledU16(id, CString(), 0);
        if (!WriteCopperCsvLine(file, 1, {prefix + MpLoadString(6087), value, value})) return FALSE;
    }
    return WriteCopperCsvLine(file, 1,
                              {prefix + MpLoadString(6084), QosFormattedByte(r.GetByte(at + 3)),
                               QosFormattedByte(r.GetByte(at + 2))});
}

// A clear flag skips its line and still counts as success; FALSE means a failed write. An
// unavailable value appears as 0xFE.
BOOL WriteCsvQosMarking(const CMpRecordReader& r, size_t at, const CString& prefix, HANDLE file) {
    if (r.GetByte(at) &&
        !WriteCopperCsvLine(
            file, 1, {prefix + MpLoadString(6085), MediaHex(r.GetByte(at + 2)), MediaHex(r.GetByte(at + 1))}))
        return FALSE;
    if (r.GetByte(at + 3) &&
        !WriteCopperCsvLine(
            file, 1, {prefix + MpLoadString(6086), MediaHex(r.GetByte(at + 5)), MediaHex(r.GetByte(at + 4))}))
        return FALSE;
    return TRUE;
}

CString FormatQosInputType(BYTE v) {
    // The limit keeps the sum on the two text ids 5464 and 5465; a value of 2 would reach 5466,
    // which is another label.
    return v <= 1 ? MpLoadString(5464 + v) : MpLoadString(59490);
}
