/*
 * Builds the counter table of an ADSL2/2+ record; both count columns go through one fill step that
 * differs only in the block's start offset, and the path byte picks the counters within the block.
 */
#include "adsl2_data.h"

namespace {

constexpr size_t kPathByte = 1;
constexpr size_t kNearEndCounters = 17;
constexpr size_t kFarEndCounters = 88;

// Counter indexes of FEC, CRC and HEC for the path byte; null for none.
const size_t* PathCounters(int path) {
    static const size_t kFirst[] = {0, 2, 9};
    static const size_t kSecond[] = {1, 3, 10};
    if (path == 0x11 || path == 0x33) return kFirst;
    if (path == 0x22) return kSecond;
    return nullptr;
}

void FillColumn(IsdnGrid& grid, IsdnBytes body, size_t block, size_t column) {
    const size_t* counters = PathCounters(body.Byte(kPathByte));
    if (!counters) return;
    for (size_t row = 0; row < 3; ++row) {
        // Counters are four bytes wide. For path byte 0x22 in the far-end block, CRC has index 3
        // and is read at 88 + 4 * 3 = 100.
        const size_t at = block + 4 * counters[row];
        if (!body.Has(at, 4)) continue;
        grid.rows[row + 1][column].text.Format(u"%lu", static_cast<unsigned long>(body.Dword(at)));
    }
}

} // namespace

IsdnGrid Adsl2CounterGrid(IsdnBytes body) {
    IsdnGrid grid;
    grid.columns = 3;
    auto& heading = grid.AddRow();
    heading[1].text = u"Far end:";
    heading[2].text = u"Near end:";
    if (!body.data) return grid;
    for (const char16_t* label : {u"FEC:", u"CRC:", u"HEC:"})
        grid.AddRow()[0].text = label;
    FillColumn(grid, body, kFarEndCounters, 1);
    FillColumn(grid, body, kNearEndCounters, 2);
    return grid;
}
