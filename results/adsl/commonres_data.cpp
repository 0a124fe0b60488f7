/*
 * Sorts the rows decoded from a result block into the two grids of the result page. The decoding
 * is done by BuildAdslResultRows; the code here finds the block and fixes the order of the rows.
 */
#include "commonres_data.h"

#include "resultblock_data.h"

namespace {

void AddRow(IsdnGrid& grid, const AdslResultRow& row) {
    auto& cells = grid.AddRow();
    cells[0].text = row.label;
    cells[1].text = row.nearText;
    cells[2].text = row.farText;
}

// The first heading cell stays empty, above the row labels.
IsdnGrid Headed(const char16_t* nearHeading, const char16_t* farHeading) {
    IsdnGrid grid;
    grid.columns = 3;
    auto& heading = grid.AddRow();
    heading[1].text = nearHeading;
    heading[2].text = farHeading;
    return grid;
}

} // namespace

AdslResultGrids BuildAdslResultGrids(IsdnBytes body, WORD typeWord) {
    AdslResultGrids grids{Headed(u"Down / Near end:", u"Up / Far end:"), Headed(u"Near end:", u"Far end:")};
    AdslResultPlace place;
    // The place is filled by the lookup and may be used only after it succeeded.
    if (!body.data || !FindAdslResultPlace(typeWord, place)) return grids;
    // The detected mode is read from the whole body, since its offset does not count from the
    // result block.
    const AdslResultRows rows =
        BuildAdslResultRows(body.Sub(place.blockOffset), place.version, place.reservedByte,
                            body.Byte(place.modeOffset), AdslResultStyle::Grid);
    if (rows.hasLatencyMode) AddRow(grids.lines, rows.latencyMode);
    for (const AdslResultRow& row : rows.lineParams)
        AddRow(grids.lines, row);
    for (const AdslResultRow& row : rows.counters)
        AddRow(grids.counters, row);
    if (rows.hasResync) AddRow(grids.counters, rows.resync);
    if (rows.hasRateAdaptive) AddRow(grids.counters, rows.rateAdaptive);
    for (const AdslResultRow& row : rows.vendor)
        AddRow(grids.counters, row);
    if (rows.hasSuperframes) {
        // An empty row sets the superframes apart from the counters.
        grids.counters.AddRow();
        AddRow(grids.counters, rows.superframes);
    }
    return grids;
}
