/*
 * Decodes the blocks that several PON record types have in common and puts them out either to a
 * grid or to CSV. The callers supply the block offsets, so nothing here depends on the record
 * type. Rows are built first and drawn or written afterwards; the VLAN table has its own row type
 * because its entries need up to six columns. Drawing functions take the row as a pointer and move
 * it on, which lets one block follow another in the same grid.
 */
#include "ponblocks.h"

#include "csvline.h"
#include "formatters.h"
#include "poncodes.h"
#include "ponfields.h"
#include "resultblocks.h"
#include "spreadsheet.h"

#include <algorithm>

namespace {

constexpr BYTE kBlockByteNotPresent = 251;
// An entity takes 4 bytes of head and 12 entries of 4 bytes, hence 52; with the count byte in
// front, the table is 1 + 8 * 52 = 417 bytes long.
constexpr size_t kEntities = 8, kEntitySize = 52, kVlans = 12, kVlanSize = 4;

CString CfiText(BYTE cfi) {
    return OpticalText(cfi == 0 ? 60457 : 59956);
}

} // namespace

// The search for the zero byte stops at the end of the span or of the record, whichever comes
// first: with a span of 38 at offset 480 in a body of 500 bytes, 20 bytes are searched. The
// asterisks are a fixed text, so they do not even reflect the length of the password.
void AddSerialRows(PonRows& rows, const CMpRecordReader& record, size_t offset, size_t span) {
    const size_t held = record.Has(offset, 1) ? std::min(span, record.GetBodySize() - offset) : 0;
    const BYTE* bytes = held ? record.GetBytes(offset, held) : nullptr;
    const bool terminated = bytes && std::find(bytes, bytes + held, BYTE(0)) != bytes + held;
    rows.Add(OpticalText(6164), terminated ? record.GetText(offset, span) : CString());
    rows.Add(OpticalText(6165), u"*****");
}

void AddArpRow(PonRows& rows, const CMpRecordReader& record, size_t offset) {
    if (!record.Has(offset, 1)) return;
    const BYTE code = record.GetByte(offset);
    if (code != kBlockByteNotPresent)
        rows.Add(OpticalText(6797), OpticalText(code == 0 ? 6795 : code == 1 ? 6796 : 59490));
}

PonRows IdentityRows(const CMpRecordReader& record, size_t offset, bool withVersion) {
    PonRows rows;
    const BYTE* vendor = record.GetBytes(offset, 4);
    // A vendor block past the end of the record gives a null pointer, which must be tested before
    // the four bytes are compared.
    const bool none = vendor && std::all_of(vendor, vendor + 4, [](BYTE b) { return b == 0xFF; });
    rows.Add(OpticalText(6180), none ? CString(u"-") : record.GetText(offset, 4));
    rows.Add(OpticalText(6181), record.GetText(offset + 4, 20));
    if (withVersion) {
        const BYTE* version = record.GetBytes(offset + 24, 14);
        rows.Add(OpticalText(6182), version ? FormatHexBytes(version, 14) : OpticalText(526));
    }
    return rows;
}

void FillGridIdentity(CSpreadSheet& grid, const CMpRecordReader& record, size_t offset, int* row) {
    DrawPonRows(grid, IdentityRows(record, offset, false), row);
}

BOOL WriteCsvIdentity(const CMpRecordReader& record, size_t offset, HANDLE file) {
    return WritePonRowsCsv(file, IdentityRows(record, offset, false));
}

// An entity holds the ME ID word, the FO byte and its entry count, then the entries: PCP, CFI and
// the VLAN ID word. Unused entries still take up space, so the second entity starts at offset + 53
// whatever the first one's count is.
std::vector<PonVlanRow> DecodeVlanTable(const CMpRecordReader& record, size_t offset,
                                        VlanNumbering numbering) {
    std::vector<PonVlanRow> table;
    if (!record.Has(offset, 1)) return table;
    const size_t entities = std::min<size_t>(record.GetByte(offset), kEntities);
    int number = 0;
    for (size_t i = 0; i < entities; ++i) {
        const size_t entity = offset + 1 + i * kEntitySize;
        if (!record.Has(entity, 4)) break;
        const size_t vlans = std::min<size_t>(record.GetByte(entity + 3), kVlans);
        for (size_t j = 0; j < vlans; ++j) {
            const size_t vlan = entity + 4 + j * kVlanSize;
            if (!record.Has(vlan, kVlanSize)) break;
            // With two entries in the first entity and three in the second, the numbers run 1 to 5
            // over the table, or 1, 1, 2, 2, 2 by entity.
            number = numbering == VlanNumbering::OverTable ? number + 1 : int(i) + 1;
            table.push_back(PonVlanRow{number, record.GetWord(entity), record.GetByte(entity + 2),
                                       record.GetWord(vlan + 2), record.GetByte(vlan + 1),
                                       record.GetByte(vlan)});
        }
    }
    return table;
}

void FillGridVlanTable(CSpreadSheet& grid, const std::vector<PonVlanRow>& table) {
    if (!grid.GetSafeHwnd()) return;
    grid.SetColumnCount(4);
    const UINT headers[] = {7400, 7398, 7399, 7401};
    for (int c = 0; c < 4; ++c)
        grid.SetItemText(0, c, OpticalText(headers[c]));
    int row = 1;
    for (const PonVlanRow& v : table) {
        // The grid grows by one row per entry, and the row must exist before its cells are set.
        grid.SetRowCount(row + 1);
        CString fo;
        fo.Format(u"0x%.2x", v.fo);
        grid.SetItemText(row, 0, PonNumberText(unsigned(v.number)));
        grid.SetItemText(row, 1, PonNumberText(v.meId));
        grid.SetItemText(row, 2, fo);
        grid.SetItemText(row, 3, PonNumberText(v.vlanId));
        int col = 4;
        // Each optional value takes the next column of its row, added when
        // missing, and names that column.
        auto place = [&](UINT header, const CString& text) {
            if (grid.GetColumnCount() <= col) grid.SetColumnCount(col + 1);
            grid.SetItemText(0, col, OpticalText(header));
            grid.SetItemText(row, col, text);
            ++col;
        };
        if (v.cfi != kBlockByteNotPresent) place(6196, CfiText(v.cfi));
        if (v.pcp != kBlockByteNotPresent) place(6197, PonNumberText(v.pcp));
        ++row;
    }
}

BOOL WriteCsvVlanTable(const std::vector<PonVlanRow>& table, HANDLE file) {
    // Unlike in the grid, CFI and PCP keep fixed places in the CSV: an absent value leaves its
    // field empty, and a title appears only if some entry has the value. A line has more fields
    // than one WriteCsvLine call takes, so each is written in two calls, the second of which ends
    // it.
    const CString none;
    const bool anyCfi = std::any_of(table.begin(), table.end(),
                                    [](const PonVlanRow& v) { return v.cfi != kBlockByteNotPresent; });
    const bool anyPcp = std::any_of(table.begin(), table.end(),
                                    [](const PonVlanRow& v) { return v.pcp != kBlockByteNotPresent; });
    if (!WriteCsvLine(1, OpticalText(7400), OpticalText(7398), OpticalText(7399), OpticalText(7401), none,
                      file, FALSE) ||
        !WriteCsvLine(0, anyCfi ? OpticalText(6196) : none, anyPcp ? OpticalText(6197) : none, none, none,
                      none, file, TRUE))
        return FALSE;
    for (const PonVlanRow& v : table) {
        CString fo;
        fo.Format(u"0x%.2x", v.fo);
        if (!WriteCsvLine(1, PonNumberText(unsigned(v.number)), PonNumberText(v.meId), fo,
                          PonNumberText(v.vlanId), none, file, FALSE) ||
            !WriteCsvLine(0, v.cfi != kBlockByteNotPresent ? CfiText(v.cfi) : none,
                          v.pcp != kBlockByteNotPresent ? PonNumberText(v.pcp) : none, none, none, none, file,
                          TRUE))
            return FALSE;
    }
    return TRUE;
}

// The row runs on from the result rows into the end cause, so the result grid has to be drawn
// first. A negative endCause skips that block, and it must be tested before the cast to size_t.
void DrawPhysicalGrids(const PonPhysicalGrids& grids, const CMpRecordReader& record, const PonRows& config,
                       const PonRows& result, int endCause, const std::vector<PonVlanRow>* vlan) {
    int row = 1;
    DrawPonRows(grids.config, config, &row);
    row = 1;
    DrawPonRows(grids.result, result, &row);
    if (endCause >= 0 && grids.result.GetSafeHwnd())
        FillGridEndCause(record, size_t(endCause), &grids.result, &row);
    if (vlan) FillGridVlanTable(grids.vlan, *vlan);
}
