/*
 * Decodes an LTE cell scan into ready-made texts for the page and the CSV export. A record gives
 * either a cell table or a test-error block, and callers must check known first and then table to
 * tell which. The number formats come from the LTE connection decoder.
 */
#include "ltescan_data.h"

#include "csvline.h"
#include "lte_data.h"
#include "poncodes.h"
#include "resultblocks.h"

#include <algorithm>

namespace {

constexpr UINT kLteScanHeading = 6365; // "LTE scan"
// The count byte and 20 cells of 32 bytes fill 1 + 20 * 32 = 641 bytes, which is exactly where the
// error block starts.
constexpr size_t kMaxCells = 20, kCellSize = 32;

// Six columns: five in a first call, the sixth and the line end in a second.
BOOL WriteSixColumns(const std::array<CString, 6>& c, HANDLE file) {
    const CString none;
    return WriteCsvLine(1, c[0], c[1], c[2], c[3], c[4], file, FALSE) &&
           WriteCsvLine(0, c[5], none, none, none, none, file, TRUE);
}

} // namespace

const std::array<CString, 6>& LteScanHeaders() {
    static const std::array<CString, 6> kHeaders = {u"Provider name:", u"Radio spectrum:", u"Global cell ID:",
                                                    u"RSRP:",          u"RSRQ:",           u"SINR:"};
    return kHeaders;
}

LteScanView DecodeLteScan(const CMpRecordReader& record) {
    LteScanView view;
    if (!record.IsValid() || record.IsBigEndian()) return view;
    const WORD type = record.GetType();
    if (type != 398 && type != 522) return view;
    view.known = true;
    // Type 398 always has the table. Type 522 has it only if the byte at 641 is present and not
    // zero.
    view.table =
        type == 398 || (record.Has(kLteScanErrorBlock, 1) && record.GetByte(kLteScanErrorBlock) != 0);
    if (!view.table || !record.Has(0, 1)) return view;
    // The limit keeps a larger count, such as 25, from reading the error block as a 21st cell.
    const size_t count = std::min<size_t>(record.GetByte(0), kMaxCells);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = 1 + i * kCellSize;
        // A record that ends early keeps its complete cells; the partial one is dropped.
        if (!record.Has(at, kCellSize)) break;
        view.cells.push_back({record.GetText(at, 21), LteSpectrumText(record.GetByte(at + 21)),
                              LteCellIdText(record.GetDword(at + 22)), LteRsrpText(record.GetWord(at + 26)),
                              LteTenthsDbText(record.GetWord(at + 28)),
                              LteTenthsDbText(record.GetWord(at + 30))});
    }
    return view;
}

BOOL ExportLteScanCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WritePonCsvHeading(file, kLteScanHeading)) return FALSE;
    const CMpRecordReader reader(reinterpret_cast<const BYTE*>(record), version);
    const LteScanView view = DecodeLteScan(reader);
    if (!view.known) return TRUE;
    // Without a table the test-error lines take the place of the header and cells.
    if (!view.table) return WriteCsvTestError(reader, kLteScanErrorBlock, file, 0);
    if (!WriteSixColumns(LteScanHeaders(), file)) return FALSE;
    for (const auto& cell : view.cells)
        if (!WriteSixColumns(cell, file)) return FALSE;
    return TRUE;
}
