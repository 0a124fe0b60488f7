/*
 * Turns the bytes of a latency record into set-up rows, a result table with bars, and CSV lines.
 * The stored type word picks one row of an offset table, so all layouts share a single decoding
 * path into plain entries. The page fill and the CSV export both start from these entries and the
 * same set-up rows, and part only when they place the table. The page fill derives one scale from
 * all entries before it writes the first row, because cells and bars have to agree on the unit.
 * What offsets cannot express is decided by comparing generations, so their order matters.
 */
#include "rfclatency_data.h"

#include "bargraph.h"
#include "formatters.h"
#include "rfcresulttable.h"
#include "rfcvocabulary.h"
#include "spreadsheet.h"

#include <algorithm>
#include <vector>

namespace {

// The generations in the order their layouts grew.
enum LatencyGeneration { G336, G352, G363, G403, G483, G506, G619 };

// One record type: where its head, set-up and slots are; the set-up and
// slot fields at their offsets (-1: the layout has no such field).
struct LatencyLayout {
    WORD type;
    LatencyGeneration generation;
    // These four count from the start of the record, while the fields below count from their own
    // block. A slot field therefore lies at slotsAt + i * slotLength + offset: the rate in the
    // second slot of type 363 is at 21 + 30 + 16 = 67.
    short directionAt, countAt, setupAt, slotsAt;
    BYTE slotLength;
    // Set-up block.
    short fromThroughput, thresholdMode, threshold, pause;
    // Slot.
    short frameSize, prefix, targetTx, load, rate, latency, paused, pauseFrames, verdict, slotThreshold;
};
// Values are matched to members by position, so a new member needs a value at the same place in
// each row. From type 363 on the slot ends with its threshold, which gives a quick check of a row:
// 26 + 4 = 30 for type 363, 35 + 4 = 39 for type 619.
const LatencyLayout kLatencyLayouts[] = {
    {336, G336, -1, 0, 1, 14, 16, -1, -1, -1, -1, 4, -1, -1, 6, 8, 12, -1, -1, -1, -1},
    {352, G352, 0, 1, 2, 15, 17, -1, -1, -1, -1, 4, -1, -1, 6, 8, 12, 16, -1, -1, -1},
    {363, G363, 0, 1, 3, 21, 30, -1, 13, 14, -1, 6, -1, -1, 14, 16, 20, 24, -1, 25, 26},
    {403, G403, 0, 1, 3, 22, 33, -1, 13, 14, 18, 6, -1, 10, 14, 16, 20, -1, 24, 28, 29},
    {483, G483, 0, 1, 3, 24, 33, 13, 15, 16, 20, 6, -1, 10, 14, 16, 20, -1, 24, 28, 29},
    {506, G506, 0, 1, 3, 9, 33, -1, -1, -1, 5, 6, -1, 10, 14, 16, 20, -1, 24, 28, 29},
    {619, G619, 0, 1, 3, 9, 39, -1, -1, -1, 5, 6, 10, 11, 15, 18, 22, -1, 26, 34, 35},
};
// Counted from the set-up block and equal in all layouts, hence not a column of the table.
constexpr int kRepetitionsAt = 4;

// The pointer leads into the constant table and stays valid. It is null for a type without a row,
// which both public functions check before they decode anything.
const LatencyLayout* FindLatencyLayout(WORD type) {
    for (const LatencyLayout& l : kLatencyLayouts)
        if (l.type == type) return &l;
    return nullptr;
}

// One slot in a form common to all generations. A field the layout lacks is 0, so a 0 does not
// tell whether the record stored it; code that needs to know asks the generation.
struct LatencyEntry {
    WORD frameSize = 0, load = 0;
    DWORD targetTx = 0, rate = 0, latency = 0, threshold = 0;
    ULONGLONG pauseFrames = 0;
    BYTE paused = 0, verdict = 0;
};

struct LatencyTable {
    std::vector<LatencyEntry> entries;
    std::optional<BYTE> firstPrefix; // 619: read also without entries
};

// RfcUsedSlots limits the count to slots the record holds whole, so the reads in the loop need no
// checks of their own. The order of the slots becomes the order of rows and bars.
LatencyTable ReadLatencyTable(const CMpRecordReader& r, const LatencyLayout& l) {
    LatencyTable table;
    // Read separately from the slots because the CSV writes its unit header even for a table
    // without entries.
    if (l.prefix >= 0) table.firstPrefix = RfcByte(r, l.slotsAt + l.prefix);
    const int count = RfcUsedSlots(r, l.countAt, size_t(l.slotsAt), l.slotLength);
    for (int i = 0; i < count; ++i) {
        const RfcSlotReader s{r, size_t(l.slotsAt) + size_t(i) * l.slotLength};
        LatencyEntry e;
        e.frameSize = s.Word(l.frameSize);
        e.load = s.Word(l.load);
        e.targetTx = s.Dword(l.targetTx);
        e.rate = s.Dword(l.rate);
        e.latency = s.Dword(l.latency);
        e.threshold = s.Dword(l.slotThreshold);
        // Only type 619 stores 64 bits: the count fills bytes 26 to 33 of the slot and the verdict
        // follows at 34. In type 403 it fills 24 to 27, with the verdict at 28.
        e.pauseFrames = s.Count(l.pauseFrames, l.generation == G619);
        e.paused = s.Byte(l.paused);
        e.verdict = s.Byte(l.verdict);
        table.entries.push_back(e);
    }
    return table;
}

// The top five values, 0xFFFFFFFB to 0xFFFFFFFF, are not treated as times. ScaleOf leaves them
// out, since a single one would stretch the axis to more than four million milliseconds, and
// AddBar gives them height 0.
bool Reserved(DWORD latency) {
    return latency >= 0xFFFFFFFBu;
}
// From type 363 on a slot has a verdict and its own threshold. This also switches on the verdict
// column, the second value of the bars and the rounding of the axis to steps of 5.
bool Verdicts(const LatencyLayout& l) {
    return l.generation >= G363;
}
// Verdict 3 means "not tested" from type 403 on.
bool NotTested(const LatencyLayout& l, const LatencyEntry& e) {
    // In type 363 a stored 3 is not special: the row shows its numbers, with dashes as the
    // verdict.
    return l.generation >= G403 && e.verdict == 3;
}

CString FrameSizeText(WORD v) {
    CString text;
    text.Format(u"%d", int(v));
    return text;
}
CString PauseFrames(const LatencyLayout& l, ULONGLONG v) {
    return RfcCountText(v, l.generation == G619);
}
CString Microseconds(DWORD latency) {
    return FormatScaledU32(latency, u" µs", 0, TRUE);
}
CString PrefixOf(const LatencyTable& t) {
    return t.firstPrefix ? PrefixText(*t.firstPrefix) : CString();
}

// ---- Set-up ----------------------------------------------------------------

void LatencyThresholdRows(EthRows& rows, const CString& label, DWORD threshold) {
    // The threshold is stored in thousandths of a millisecond. RfcRateText serves here only as a
    // division by 1000 with three decimals, so 1500 becomes "1.500".
    rows.push_back(EthValueRow(label, FormatScaledU32(threshold, u" ms", 3, TRUE), EthShow::Screen));
    rows.push_back(EthValueRow(label, RfcRateText(threshold) + u" ms", EthShow::Csv));
}

// Empty when the layout has no mode or the record does not hold it. An empty optional equals
// neither mode constant, so no threshold row appears then.
std::optional<BYTE> LatencyThresholdMode(const CMpRecordReader& r, const LatencyLayout& l) {
    return l.thresholdMode < 0 ? std::nullopt : RfcByte(r, l.setupAt + l.thresholdMode);
}

// Needs the table read beforehand, because thresholds per frame size are stored in the slots and
// not in the set-up block.
EthRows LatencySetupRows(const CMpRecordReader& r, const LatencyLayout& l, const LatencyTable& table) {
    // Keeps -1 as it is; adding setupAt to it would address a real byte in front of the block.
    const auto field = [&](short offset) { return offset < 0 ? -1 : l.setupAt + offset; };
    EthRows rows;
    if (LatencyThresholdMode(r, l) == RFC_THRESHOLD_PER_FRAME)
        for (const LatencyEntry& e : table.entries) {
            CString label;
            label.Format(u"Threshold value frame size %d:", int(e.frameSize));
            LatencyThresholdRows(rows, label, e.threshold);
        }
    if (LatencyThresholdMode(r, l) == RFC_THRESHOLD_COMMON)
        if (const auto threshold = RfcDword(r, field(l.threshold)))
            LatencyThresholdRows(rows, u"Threshold value:", *threshold);
    rows.push_back(EthValueRow(u"Duration [mm:ss]", RfcMinutesSecondsText(r, l.setupAt + kRfcSetupSecondsAt,
                                                                          l.setupAt + kRfcSetupMinutesAt)));
    CString repetitions;
    if (const auto v = RfcByte(r, l.setupAt + kRepetitionsAt)) repetitions.Format(u"%d", int(*v));
    rows.push_back(EthValueRow(u"Repetitions:", repetitions));
    // A layout without this field gets no row, while a record too short for it gets the row with
    // an empty value.
    if (l.pause >= 0) {
        const auto v = RfcByte(r, field(l.pause));
        rows.push_back(EthValueRow(u"Pause frame behavior:", v ? RfcPauseFrameBehaviorText(*v) : CString()));
    }
    if (l.fromThroughput >= 0)
        if (const auto v = RfcWord(r, field(l.fromThroughput))) {
            // The page shows the percent sign, the CSV only the number.
            rows.push_back(EthValueRow(u"From throughput:", RfcPercentText(*v) + u" %", EthShow::Screen));
            rows.push_back(EthValueRow(u"From throughput:", RfcPercentText(*v), EthShow::Csv));
        }
    return rows;
}

// ---- Page ------------------------------------------------------------------

struct LatencyScale {
    bool milliseconds = false;
    UINT yMax = 0;
};

// Chooses one unit and one axis end for the whole graph. Entries above the limit count as big;
// reserved latencies count as not big.
LatencyScale ScaleOf(const LatencyLayout& l, const LatencyTable& table) {
    const DWORD limit = l.generation == G336 ? 1000 : 2000;
    size_t big = 0;
    ULONGLONG maximum = 0;
    for (const LatencyEntry& e : table.entries) {
        if (!Reserved(e.latency)) {
            if (e.latency > limit) ++big;
            maximum = std::max<ULONGLONG>(maximum, e.latency);
        }
        // Thresholds count only where AddBar also flags the second value, that is, for a verdict
        // other than 0.
        if (Verdicts(l) && e.verdict != 0) maximum = std::max<ULONGLONG>(maximum, e.threshold);
    }
    const size_t n = table.entries.size();
    LatencyScale scale;
    // Milliseconds apply when at least half of the entries are big (three of five, two of four),
    // or when a single maximum exceeds 5000 µs.
    scale.milliseconds = n - big <= n / 2 || maximum > 5000;
    // Goes to the next hundred above the maximum, even from an exact one: 1234 gives 1300 and 1300
    // gives 1400. Near the 32-bit limit the result no longer fits a DWORD, hence the 64-bit type.
    ULONGLONG yMax = (maximum / 100 + 1) * 100;
    if (scale.milliseconds) yMax /= 1000;
    // A maximum of 7200 µs gives 7300, then 7 ms by integer division, and 10 here. Without
    // verdicts the axis ends at 7, which suits bars that AddBar cuts to whole milliseconds.
    if (Verdicts(l)) yMax = (yMax + 4) / 5 * 5;
    scale.yMax = UINT(std::min<ULONGLONG>(yMax, 0xFFFFFFFFu));
    return scale;
}

// Has to run before the rows are filled, since it sets the columns and the number of fixed rows:
// one for types 336 and 352, two from type 363 on. Column 1 has no title in the latter because it
// holds the verdict.
void FillLatencyHeader(CSpreadSheet& grid, const LatencyLayout& l, const CString& prefix) {
    switch (l.generation) {
    case G336:
    case G352:
        SetRfcResultColumns(grid, 1,
                            std::vector<int>(l.generation == G336 ? 4 : 5, l.generation == G336 ? 138 : 110));
        SetRfcHeaderRow(grid, 0,
                        {u"Frame size (Bytes)", u"Throughput", u"Throughput", u"Avg. latency", u"Paused"});
        return;
    case G363:
        SetRfcResultColumns(grid, 2, {80, 60, 100, 100, 100, 100});
        SetRfcHeaderRow(grid, 0,
                        {u"Tx Frames", nullptr, u"Throughput", u"Throughput", u"Max. latency", u"Paused"});
        SetRfcHeaderRow(grid, 1, {u"[Bytes]", nullptr, u"[Mbit/s]", u"[%]"});
        return;
    default: {
        SetRfcResultColumns(grid, 2, {80, 40, 87, 87, 87, 86, 85});
        SetRfcHeaderRow(grid, 0,
                        {u"Tx Frames", nullptr, u"Target Tx rate", u"Tx rate", u"Tx rate", u"Max. latency",
                         u"Pause frames"});
        // The prefix of the first slot names the unit for the whole column.
        const CString rate = l.generation == G619 ? u"[" + prefix + u"bit/s]" : CString(u"[Mbit/s]");
        SetRfcHeaderRow(grid, 1, {u"[Bytes]", nullptr, rate, rate, u"[%]"});
        return;
    }
    }
}

void FillLatencyRow(CSpreadSheet& grid, int row, const LatencyLayout& l, const LatencyEntry& e,
                    const LatencyScale& scale) {
    const CString latency =
        scale.milliseconds ? FormatScaledU32(e.latency, u" ms", 3, TRUE) : Microseconds(e.latency);
    std::vector<CString> cells;
    switch (l.generation) {
    case G336:
    case G352:
        cells = {FrameSizeText(e.frameSize), RfcRateText(e.rate) + u" Mbit/s", RfcPercentText(e.load) + u" %",
                 latency};
        if (l.generation == G352) cells.push_back(RfcYesNoText(e.paused));
        break;
    case G363:
        cells = {FrameSizeText(e.frameSize), CString(), RfcRateText(e.rate),
                 RfcPercentText(e.load),     latency,   RfcYesNoText(e.paused)};
        break;
    default:
        if (NotTested(l, e))
            cells = {FrameSizeText(e.frameSize), CString(), u"not tested", u"---", u"---", u"---", u"---"};
        else
            cells = {FrameSizeText(e.frameSize), CString(), RfcRateText(e.targetTx),      RfcRateText(e.rate),
                     RfcPercentText(e.load),     latency,   PauseFrames(l, e.pauseFrames)};
        break;
    }
    // The empty string at column 1 only keeps the later values in their columns; that cell is
    // written by SetRfcVerdictCell below.
    for (size_t c = 0; c < cells.size(); ++c)
        if (!cells[c].IsEmpty()) grid.SetItemText(row, int(c), cells[c]);
    if (!Verdicts(l)) return;
    const RfcVerdictText verdict = e.verdict == 1   ? RfcVerdictFail()
                                   : e.verdict == 2 ? RfcVerdictOk()
                                                    : RfcVerdictNone();
    SetRfcVerdictCell(grid, row, 1, verdict);
}

void AddBar(CBarGraph& graph, const LatencyLayout& l, const LatencyEntry& e, const LatencyScale& scale) {
    const auto inUnit = [&](DWORD us) { return scale.milliseconds ? double(us) / 1000.0 : double(us); };
    const double second = inUnit(e.threshold);
    // Checked before the reserved values: both cases give height 0, but an untested frame size
    // keeps its threshold on the graph.
    if (NotTested(l, e)) {
        graph.AddBar(0.0, e.frameSize, 0, 1, second);
        return;
    }
    if (Reserved(e.latency)) {
        graph.AddBar(0.0, e.frameSize, 0, 0, 0.0);
        return;
    }
    if (!Verdicts(l)) {
        // Whole milliseconds in the layouts without verdicts: 2500 µs is drawn as 2, where the
        // later ones draw 2.5.
        const double value = scale.milliseconds ? double(e.latency / 1000) : double(e.latency);
        graph.AddBar(value, e.frameSize, 0, 0, 0.0);
        return;
    }
    // A failed entry gets 2 and a passed one 1. Type 363 uses 1 for everything that did not fail,
    // whereas later types leave an entry without a verdict at 0.
    BYTE colour = 0;
    if (e.verdict == 1)
        colour = 2;
    else if (e.verdict == 2 || l.generation == G363)
        colour = 1;
    graph.AddBar(inUnit(e.latency), e.frameSize, colour, e.verdict != 0, second);
}

// ---- CSV -------------------------------------------------------------------

CString LatencyCsvVerdict(BYTE v) {
    return v == 1 ? u"FAIL" : v == 2 ? u"OK" : u"---";
}

// Latencies stay in microseconds whatever unit the page chose, so no scale is needed. Type 336
// puts the percentage before the rate; the other types put the rate first.
void LatencyCsvTable(EthCsvSink& sink, const LatencyLayout& l, const LatencyTable& table) {
    switch (l.generation) {
    case G336:
        sink.Line({u"Frame size (Bytes)", u"Throughput", u"Throughput", u"Avg. latency"});
        for (const LatencyEntry& e : table.entries)
            sink.Line({FrameSizeText(e.frameSize), RfcPercentText(e.load) + u" %",
                       RfcRateText(e.rate) + u" Mbit/s", Microseconds(e.latency)});
        return;
    case G352:
        sink.Line({u"Frame size (Bytes)", u"Throughput", u"Throughput", u"Avg. latency", u"Paused"});
        for (const LatencyEntry& e : table.entries)
            sink.Line({FrameSizeText(e.frameSize), RfcRateText(e.rate) + u" Mbit/s",
                       RfcPercentText(e.load) + u" %", Microseconds(e.latency), RfcYesNoText(e.paused)});
        return;
    case G363:
        sink.Line({u"Tx Frames", u" ", u"Throughput", u"Throughput", u"Avg. latency", u"Paused"});
        for (const LatencyEntry& e : table.entries)
            sink.Line({FrameSizeText(e.frameSize), LatencyCsvVerdict(e.verdict), RfcRateText(e.rate),
                       RfcPercentText(e.load), Microseconds(e.latency), RfcYesNoText(e.paused)});
        return;
    default: {
        sink.Line({u"Tx Frames", u" ", u"Target Tx rate", u"Throughput", u"Throughput", u"Max. latency",
                   u"Pause frames"});
        const CString rate = l.generation == G619 ? u"[" + PrefixOf(table) + u"bit/s]" : CString(u"[Mbit/s]");
        sink.Line({u"[Bytes]", u" ", rate, rate, u"[%]"});
        for (const LatencyEntry& e : table.entries) {
            if (NotTested(l, e))
                sink.Line(
                    {FrameSizeText(e.frameSize), u"---", u"not tested", u"---", u"---", u"---", u"---"});
            else
                sink.Line({FrameSizeText(e.frameSize), LatencyCsvVerdict(e.verdict), RfcRateText(e.targetTx),
                           RfcRateText(e.rate), RfcPercentText(e.load), Microseconds(e.latency),
                           PauseFrames(l, e.pauseFrames)});
        }
        return;
    }
    }
}

} // namespace

void FillRfcLatency(const tagMpRecord* record, BYTE version, CSpreadSheet& setup, CSpreadSheet& result,
                    CBarGraph& graph, const RECT& area, CWnd* page, bool* hideGraph) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    const LatencyLayout* l = FindLatencyLayout(EthStoredType(r));
    if (!l) return;
    const LatencyTable table = ReadLatencyTable(r, *l);
    EthGridSink sink(r, &setup);
    sink.Rows(LatencySetupRows(r, *l, table));
    // The set-up rows are already placed, so they show even without entries, while the result grid
    // and graph stay untouched. The flag is never set to false here; the caller has to initialise
    // it.
    if (table.entries.empty()) {
        if (hideGraph) *hideGraph = true;
        return;
    }
    // A direction that cannot be read compares unequal to RFC_SINGLE_PORT and so gets the
    // end-to-end title.
    const auto direction = RfcByte(r, l->directionAt);
    graph.m_strTitle = direction == RFC_SINGLE_PORT ? u"Latency (RTD)" : u"Latency (End-to-End)";
    FillLatencyHeader(result, *l, PrefixOf(table));
    // Valid only after FillLatencyHeader, which sets it. Entry i goes to row i + fixed.
    const int fixed = result.GetFixedRowCount();
    result.SetRowCount(int(table.entries.size()) + fixed);
    const LatencyScale scale = ScaleOf(*l, table);
    graph.SetScale(0.0f, float(scale.yMax), 8, &area, page);
    graph.m_strYUnit = scale.milliseconds ? u"ms" : u"µs";
    // The verdict of the first entry decides for the whole graph.
    if (Verdicts(*l) && table.entries[0].verdict != 0) graph.EnableSecondValue(TRUE);
    for (size_t i = 0; i < table.entries.size(); ++i) {
        FillLatencyRow(result, int(i) + fixed, *l, table.entries[i], scale);
        AddBar(graph, *l, table.entries[i], scale);
    }
}

BOOL ExportRfcLatencyCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    const LatencyLayout* l = FindLatencyLayout(EthStoredType(r));
    if (!l) return TRUE;
    const CString title = u"Latency";
    // Type 336 has no direction byte. Its byte 0 is the slot count, which RfcDirectionCaption
    // would take for a direction.
    if (!WriteEthCsvCaption(file, l->directionAt < 0 ? title : RfcDirectionCaption(r, title))) return FALSE;
    const LatencyTable table = ReadLatencyTable(r, *l);
    EthCsvSink sink(r, file);
    sink.Rows(LatencySetupRows(r, *l, table));
    LatencyCsvTable(sink, *l, table);
    return sink.Ok();
}
