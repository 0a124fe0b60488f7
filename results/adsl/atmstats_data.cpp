/*
 * Turns the ATM cell and AAL5 counters of a statistics record into a three-column grid or into CSV
 * lines. Lines reads the body once through a table of offsets and returns finished texts, which
 * AtmStatisticsGrid and WriteAtmStatisticsCsv only arrange, so both drop the same rows.
 */
#include "atmstats_data.h"

#include "csvline.h"
#include "formatters.h"

namespace {

constexpr WORD kAtmStatisticsType = 272;
// Marks a row without a Tx counter; no real offset can have this value.
constexpr size_t kNoTxCounter = size_t(-1);
constexpr DWORD kDashU32 = 0xFFFFFFFB;
constexpr WORD kDashU16 = 0xFFFB;

struct CounterRow {
    const char16_t* label;
    size_t tx, rx;
};
const CounterRow kAtmStatisticsRows[] = {
    {u"ATM cells:", 20, 0},
    {u"OAM cells:", 24, 4},
    {u"Bad CRC 10 cells:", kNoTxCounter, 16},
    {u"VCC user cells:", 28, 8},
    {u"Unmapped cells:", kNoTxCounter, 12},
    {u"AAL5 PDUs:", 48, 44},
    {u"Bad CRC32:", kNoTxCounter, 40},
};

struct CounterLine {
    CString label, tx, rx; // tx empty: the row has no Tx counter
};

std::vector<CounterLine> Lines(IsdnBytes b) {
    std::vector<CounterLine> lines;
    for (const CounterRow& row : kAtmStatisticsRows) {
        // The Rx counter alone decides whether a row exists: if it is cut off or holds the marker
        // value, the Tx counter goes with it.
        if (!b.Has(row.rx, 4) || b.Dword(row.rx) == kDashU32) continue;
        CounterLine line{row.label, CString(), FormatScaledU32(b.Dword(row.rx), CString(), 0, FALSE)};
        if (row.tx != kNoTxCounter && b.Has(row.tx, 4))
            line.tx = FormatScaledU32(b.Dword(row.tx), CString(), 0, FALSE);
        lines.push_back(line);
    }
    const struct {
        const char16_t* label;
        size_t offset;
    } channel[] = {{u"Last unmapped VPI:", 32}, {u"Last unmapped VCI", 34}};
    // These two 16-bit values have their own marker value and fill the Rx column only.
    for (const auto& c : channel)
        if (b.Has(c.offset, 2) && b.Word(c.offset) != kDashU16)
            lines.push_back({c.label, CString(), FormatScaledU16(b.Word(c.offset), CString(), 0)});
    return lines;
}

} // namespace

IsdnGrid AtmStatisticsGrid(IsdnBytes body, WORD wholeType) {
    IsdnGrid grid;
    grid.columns = 3;
    auto& heading = grid.AddRow();
    heading[0].text = u"Parameter";
    heading[1].text = u"Tx";
    heading[2].text = u"Rx";
    // Any other type, including the 0 of a page without a container, gives the heading row alone.
    if (wholeType != kAtmStatisticsType) return grid;
    for (const CounterLine& line : Lines(body)) {
        auto& row = grid.AddRow();
        row[0].text = line.label;
        row[1].text = line.tx;
        row[2].text = line.rx;
    }
    return grid;
}

BOOL WriteAtmStatisticsCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    // The type is checked before the title, so a record of another type writes nothing and still
    // succeeds.
    if (IsdnWholeType(record) != kAtmStatisticsType) return TRUE;
    const CString none, blank(u" ");
    if (!WriteCsvLine(0, CString(u"ATM statistics"), none, none, none, none, file, TRUE) ||
        !WriteCsvLine(1, CString(u"WAN ATM:"), none, none, none, none, file, TRUE) ||
        !WriteCsvLine(2, blank, CString(u"Tx"), none, CString(u"Rx"), none, file, TRUE))
        return FALSE;
    // An empty Tx text is written as a single blank, like the empty label in the heading line.
    for (const CounterLine& line : Lines(IsdnRecordBody(record, version)))
        if (!WriteCsvLine(2, line.label, line.tx.IsEmpty() ? blank : line.tx, none, line.rx, none, file,
                          TRUE))
            return FALSE;
    return TRUE;
}
