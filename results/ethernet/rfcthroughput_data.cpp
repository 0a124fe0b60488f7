/*
 * Turns a stored throughput record into set-up rows, a result table and bars, or into CSV lines.
 * Both entry points look the stored type up in kTypes, which names the set-up and the entry
 * layout. ThroughputSetupRows reads the set-up block straight from the record, while
 * ReadThroughputTable copies the used slots into Slot values, so the code behind it needs the
 * entry kind but no slot offsets. The kinds are ordered: Verdicted and Late compare them, and the
 * kind decides columns, units, colours and how a verdict code is read.
 */
#include "rfcthroughput_data.h"

#include "bargraph.h"
#include "formatters.h"
#include "rfcresulttable.h"
#include "rfcvocabulary.h"
#include "spreadsheet.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The value is the row number in kSetups, so a new kind goes at the same place in both.
enum class SetupKind { S1, S2, S3, S4, S5, S6, S7 };
// The value is the row number in kThroughputEntries, and the order counts as well: Verdicted takes
// E3 and later, Late takes E5 and later, so a new kind has to sit on the right side of both
// limits.
enum class EntryKind { E1, E2, E3, E4, E5, E6 };

// Offsets inside the set-up block; -1: the layout has no such field.
struct SetupLayout {
    SetupKind kind;
    short maxRateMode, userMaxRate, testRate, thresholdMode, threshold, method, procedure, shortfall, pause;
};
// Added to TypeLayout::setupAt. Type 362 uses S2 with its block at 3: the threshold mode is the
// byte at 3 + 19 = 22 and the threshold the four bytes from 23 to 26, which end right before the
// first slot at 27.
const SetupLayout kSetups[] = {
    {SetupKind::S1, 11, 12, -1, -1, -1, -1, -1, -1, -1}, {SetupKind::S2, 11, 12, -1, 19, 20, -1, -1, -1, -1},
    {SetupKind::S3, -1, -1, 11, 18, 19, -1, -1, 23, 24}, {SetupKind::S4, -1, -1, 14, 21, 22, 11, -1, 12, 13},
    {SetupKind::S5, -1, -1, -1, -1, -1, 11, -1, 12, 13}, {SetupKind::S6, -1, -1, -1, -1, -1, 11, 12, 13, 14},
    {SetupKind::S7, -1, -1, -1, -1, -1, 12, 13, 14, 15},
};
constexpr int kAccuracyAt = 4;

// Offsets inside one slot; -1: the layout has no such field.
struct EntryLayout {
    EntryKind kind;
    BYTE slotLength;
    short frameSize, rxFrameSize, reachedTp, theoreticalTp, reachedRate, fps, prefix, targetTx, targetPercent,
        txRate, rxRate, pause, bitErrors, threshold, paused, succeeded, verdict;
    bool wideCounts; // pause and bit-error frames as 64-bit counts
};
// Added to the start of a slot. In type 335 the second slot starts at 20 + 21 = 41, so its frame
// size is the word at 45 and its succeeded byte, the last of the slot, is at 61.
const EntryLayout kThroughputEntries[] = {
    {EntryKind::E1, 21, 4, -1, 6, 10, 14, -1, -1, -1, -1, 16, -1, -1, -1, -1, -1, 20, -1, false},
    {EntryKind::E2, 22, 4, -1, 6, 10, 14, -1, -1, -1, -1, 16, -1, -1, -1, -1, 20, 21, -1, false},
    {EntryKind::E3, 43, 6, 8, -1, -1, -1, 10, -1, 20, 18, 26, 32, -1, -1, 39, -1, -1, 38, false},
    {EntryKind::E4, 46, 6, 8, -1, -1, -1, 10, -1, 20, 18, 26, 32, 36, -1, 42, -1, -1, 41, false},
    {EntryKind::E5, 50, 38, 40, -1, -1, -1, 4, -1, 12, 42, 16, 20, 24, 32, 28, -1, -1, 48, false},
    {EntryKind::E6, 62, 50, 52, -1, -1, -1, 4, 12, 13, 54, 18, 23, 27, 40, 36, -1, -1, 60, true},
};

// One record type: where its count, set-up and first slot are, and the
// columns of its result table.
struct TypeLayout {
    WORD type;
    short countAt, setupAt, slotsAt;
    SetupKind setup;
    EntryKind entry;
    std::vector<int> widths;
};
const TypeLayout kTypes[] = {
    {335, 0, 1, 20, SetupKind::S1, EntryKind::E1, {92, 92, 92, 92, 92, 92}},
    {351, 1, 2, 21, SetupKind::S1, EntryKind::E2, {68, 92, 92, 100, 80, 50, 70}},
    {362, 1, 3, 27, SetupKind::S2, EntryKind::E3, {63, 40, 80, 80, 89, 60, 77, 63}},
    {402, 1, 3, 28, SetupKind::S3, EntryKind::E4, {65, 43, 80, 80, 89, 70, 70, 55}},
    {527, 5, 7, 32, SetupKind::S3, EntryKind::E4, {65, 43, 80, 80, 89, 70, 70, 55}},
    {499, 5, 7, 33, SetupKind::S4, EntryKind::E4, {65, 43, 80, 80, 89, 70, 70, 55}},
    {505, 5, 7, 21, SetupKind::S5, EntryKind::E4, {60, 60, 78, 78, 63, 60, 67, 52}},
    {510, 5, 7, 22, SetupKind::S6, EntryKind::E5, {60, 60, 78, 78, 63, 60, 67, 52, 50}},
    {618, 6, 8, 24, SetupKind::S7, EntryKind::E6, {60, 60, 78, 78, 63, 60, 67, 52, 50}},
};

// Null for a type the table does not list; the fill then leaves its controls alone and the export
// returns TRUE without writing.
const TypeLayout* FindType(WORD type) {
    for (const TypeLayout& t : kTypes)
        if (t.type == type) return &t;
    return nullptr;
}
const SetupLayout& SetupOf(SetupKind kind) {
    return kSetups[int(kind)];
}
const EntryLayout& EntryOf(EntryKind kind) {
    return kThroughputEntries[int(kind)];
}

// ---- Set-up ----------------------------------------------------------------

CString Enumerated(const CMpRecordReader& r, int at, CString (*text)(int)) {
    // A negative offset or one beyond the record gives an empty cell; a byte that is there but has
    // no text of its own gives the unknown-value text.
    const auto v = RfcByte(r, at);
    return v ? text(*v) : CString();
}
CString MethodText(int code) {
    static const LPCWSTR kTexts[] = {u"Standard", u"Optimised (fast)"};
    return code >= 0 && code < 2 ? CString(kTexts[code]) : RfcUnknownValueText();
}
CString ProcedureText(int code) {
    static const LPCWSTR kTexts[] = {u"Completely test", u"Abort frame size", u"Abort throughput test",
                                     u"Abort test"};
    return code >= 0 && code < 4 ? CString(kTexts[code]) : RfcUnknownValueText();
}

// A threshold row: the screen's scaled text (reserved codes by name), the
// CSV's plain "%.3f Mbit/s".
void ThroughputThresholdRows(EthRows& rows, const CString& label, DWORD threshold) {
    rows.push_back(EthValueRow(label, FormatScaledU32(threshold, u" Mbit/s", 3, TRUE), EthShow::Screen));
    rows.push_back(EthValueRow(label, RfcRateText(threshold) + u" Mbit/s", EthShow::Csv));
}

// Nothing for a layout without the field, or when the byte lies beyond the record. An empty
// optional equals neither threshold mode, so the callers then add no threshold rows.
std::optional<BYTE> ThroughputThresholdMode(const CMpRecordReader& r, const TypeLayout& t) {
    const SetupLayout& s = SetupOf(t.setup);
    return s.thresholdMode < 0 ? std::nullopt : RfcByte(r, t.setupAt + s.thresholdMode);
}

// Builds the rows in display order and leaves out optional settings whose offset is -1. An
// enumerated field that lies beyond the record still gets its row, with empty text, whereas a
// common threshold that cannot be read gets none.
EthRows ThroughputSetupRows(const CMpRecordReader& r, const TypeLayout& t) {
    const SetupLayout& s = SetupOf(t.setup);
    const int at = t.setupAt;
    // Keeps -1 as it is. Adding the block's start to it would give the byte before the block: for
    // type 351, 2 - 1 = 1 is the slot count, not a setting.
    const auto field = [&](short offset) { return offset < 0 ? -1 : at + offset; };
    EthRows rows;
    // Thresholds per frame size are not handled here; the two entry points take them from the
    // slots and put them ahead of these rows.
    if (ThroughputThresholdMode(r, t) == RFC_THRESHOLD_COMMON)
        if (const auto threshold = RfcDword(r, field(s.threshold)))
            ThroughputThresholdRows(rows, u"Threshold value:", *threshold);
    rows.push_back(EthValueRow(u"Duration [mm:ss]",
                               RfcMinutesSecondsText(r, at + kRfcSetupSecondsAt, at + kRfcSetupMinutesAt)));
    const bool s1 = s.kind == SetupKind::S1;
    rows.push_back(
        EthValueRow(u"Result accuracy:", s.kind == SetupKind::S7
                                             ? RfcPrefixedRateSettingText(r, at + kAccuracyAt)
                                             : RfcStyledRateSettingText(r, at + kAccuracyAt, s1, false)));
    if (s.maxRateMode >= 0) {
        const auto mode = RfcByte(r, field(s.maxRateMode));
        rows.push_back(EthValueRow(u"Max. data rate:", mode ? RfcRateSourceText(*mode) : CString()));
        // Code 1 is the user-defined rate for all frames, the one source whose value is shown from
        // this block; a mode byte that could not be read compares unequal.
        if (mode == 1)
            rows.push_back(EthValueRow(u"User def. max. data rate:",
                                       RfcStyledRateSettingText(r, field(s.userMaxRate), s1, s1)));
    }
    if (s.testRate >= 0)
        rows.push_back(
            EthValueRow(u"Test data rate:", RfcStyledRateSettingText(r, field(s.testRate), false, false)));
    if (s.method >= 0)
        rows.push_back(EthValueRow(u"Test method:", Enumerated(r, field(s.method), MethodText)));
    if (s.procedure >= 0)
        rows.push_back(
            EthValueRow(u"Optimized procedure:", Enumerated(r, field(s.procedure), ProcedureText)));
    if (s.shortfall >= 0)
        rows.push_back(EthValueRow(u"Threshold shortfall behavior:",
                                   Enumerated(r, field(s.shortfall), RfcShortfallBehaviorText)));
    if (s.pause >= 0)
        rows.push_back(
            EthValueRow(u"Pause frame behavior:", Enumerated(r, field(s.pause), RfcPauseFrameBehaviorText)));
    return rows;
}

// ---- Slots -----------------------------------------------------------------

// One used slot, read whole (only slots the record holds are read).
struct Slot {
    WORD frameSize = 0, rxFrameSize = 0, reachedRate = 0, targetPercent = 0;
    DWORD reachedTp = 0, theoreticalTp = 0, fps = 0, targetTx = 0, txRate = 0, rxRate = 0, threshold = 0;
    ULONGLONG pause = 0, bitErrors = 0;
    BYTE paused = 0, succeeded = 0, verdict = 0;
};

struct ThroughputTable {
    const EntryLayout* layout = nullptr;
    std::vector<Slot> slots;
    std::optional<BYTE> firstPrefix; // E6: the first slot's unit prefix, read also without slots
};

ThroughputTable ReadThroughputTable(const CMpRecordReader& r, const TypeLayout& t) {
    ThroughputTable table;
    const EntryLayout& e = EntryOf(t.entry);
    table.layout = &e;
    const size_t first = size_t(t.slotsAt);
    // Read apart from the slots, because the CSV writes its unit line even for a table without
    // any. For type 618 it is the byte at 24 + 12 = 36, and this one prefix labels the whole table
    // and the axis.
    if (e.prefix >= 0) table.firstPrefix = RfcByte(r, int(first) + e.prefix);
    const int count = RfcUsedSlots(r, t.countAt, first, e.slotLength);
    for (int i = 0; i < count; ++i) {
        // Slots lie back to back: for type 510 the third starts at 22 + 2 * 50 = 122, and its
        // frame size is the word at 122 + 38 = 160.
        const RfcSlotReader slot{r, first + size_t(i) * e.slotLength};
        const auto w = [&](short o) { return slot.Word(o); };
        const auto d = [&](short o) { return slot.Dword(o); };
        const auto b = [&](short o) { return slot.Byte(o); };
        const auto q = [&](short o) { return slot.Count(o, e.wideCounts); };
        Slot s;
        s.frameSize = w(e.frameSize);
        s.rxFrameSize = w(e.rxFrameSize);
        s.reachedRate = w(e.reachedRate);
        s.targetPercent = w(e.targetPercent);
        s.reachedTp = d(e.reachedTp);
        s.theoreticalTp = d(e.theoreticalTp);
        s.fps = d(e.fps);
        s.targetTx = d(e.targetTx);
        s.txRate = d(e.txRate);
        s.rxRate = d(e.rxRate);
        s.threshold = d(e.threshold);
        s.pause = q(e.pause);
        s.bitErrors = q(e.bitErrors);
        s.paused = b(e.paused);
        s.succeeded = b(e.succeeded);
        s.verdict = b(e.verdict);
        table.slots.push_back(s);
    }
    return table;
}

// E1 and E2 hold a succeeded byte instead of a verdict code, and their bars are percentages rather
// than rates.
bool Verdicted(EntryKind k) {
    return k >= EntryKind::E3;
}
// E5 and E6 are the kinds that hold a bit-error count and know the codes 3 (not tested) and 5 (bit
// errors).
bool Late(EntryKind k) {
    return k >= EntryKind::E5;
}
// The verdict as the layout knows it; 0 for a code it does not know.
BYTE KnownVerdict(EntryKind k, BYTE v) {
    // E3 knows 1 and 2, E4 knows 1, 2 and 4, and E5 and E6 know 1 to 5. So code 3 in an E4 slot
    // gives 0 and its row shows the measured values, while in an E5 slot it stays 3 and the row
    // gets dashes.
    const BYTE last = k == EntryKind::E3 ? 2 : k == EntryKind::E4 ? 4 : 5;
    return (v >= 1 && v <= last && !(k == EntryKind::E4 && v == 3)) ? v : 0;
}

CString FrameSize(WORD v) {
    return RfcCountText(v, false);
}
// Empty for all kinds but E6, the one with a prefix offset, and for an E6 record that ends before
// it.
CString UnitPrefix(const ThroughputTable& t) {
    return t.firstPrefix ? PrefixText(*t.firstPrefix) : CString();
}

void ThresholdSlotRows(EthRows& rows, const ThroughputTable& table) {
    for (const Slot& s : table.slots) {
        CString label;
        label.Format(u"Threshold value frame size %d:", int(s.frameSize));
        ThroughputThresholdRows(rows, label, s.threshold);
    }
}

// ---- Page ------------------------------------------------------------------

void FillThroughputHeader(CSpreadSheet& grid, EntryKind k, const CString& prefix) {
    // E1 writes row 0 alone, the others rows 0 and 1. This has to agree with the number of fixed
    // rows in FillRfcThroughput, which is also where the first slot's row goes.
    switch (k) {
    case EntryKind::E1:
        SetRfcHeaderRow(grid, 0,
                        {u"Frame size (Bytes)", u"Theoretical TP (Frames/s)", u"Reached TP (Frames/s)",
                         u"Reached rate", u"Tx rate", u"Succeeded"});
        return;
    case EntryKind::E2:
        SetRfcHeaderRow(grid, 0,
                        {u"Tx Frames", u"Theoretical TP", u"Reached TP", u"Tx rate", u"Reached rate",
                         u"Paused", u"Succeeded"});
        SetRfcHeaderRow(grid, 1, {u"(Bytes)", u"(Frames/s)", u"(Frames/s)"});
        return;
    case EntryKind::E3:
        SetRfcHeaderRow(grid, 0,
                        {u"Tx Frames", nullptr, u"Target Tx rate", u"Target Tx rate", u"Tx rate", u"Frames/s",
                         u"Rx calc. rate", u"Rx Frames"});
        SetRfcHeaderRow(
            grid, 1,
            {u"[Bytes]", nullptr, u"[Mbit/s]", u"[%]", u"[Mbit/s]", nullptr, u"[Mbit/s]", u"[Bytes]"});
        return;
    default: {
        SetRfcHeaderRow(grid, 0,
                        {u"Tx Frames", nullptr, u"Target Tx rate", u"Target Tx rate", u"Tx rate", u"Frames/s",
                         u"Rx Frames", u"Pause", u"Bit error"});
        const CString rate = k == EntryKind::E6 ? u"[" + prefix + u"bit/s]" : CString(u"[Mbit/s]");
        SetRfcHeaderRow(grid, 1,
                        {u"[Bytes]", nullptr, rate, u"[%]", rate, nullptr, u"[Bytes]", u"frames", u"frames"});
        return;
    }
    }
}

// Works on the filtered code, so a code unknown to the layout looks the same as no verdict. Code 4
// shares the FAIL cell with 1; the difference shows in the row itself, where FillThroughputRow
// writes dashes for the Tx results.
RfcVerdictText ThroughputVerdictCell(EntryKind k, BYTE raw) {
    switch (KnownVerdict(k, raw)) {
    case 1:
    case 4:
        return RfcVerdictFail();
    case 2:
        return RfcVerdictOk();
    case 3:
        return {u"not tested", std::nullopt, std::nullopt};
    case 5:
        return {u"Bit errors", RGB(255, 150, 0), RGB(0, 0, 0)};
    default:
        return RfcVerdictNone();
    }
}

// Builds the texts by column and writes them in one pass. Column 1 stays empty in the kinds with a
// verdict, as ThroughputVerdictCell supplies it last; empty texts are skipped, so such cells are
// not written at all.
void FillThroughputRow(CSpreadSheet& grid, int row, EntryKind k, const Slot& s, bool bitErrorColumn) {
    std::vector<CString> cells;
    const bool wide = k == EntryKind::E6;
    switch (k) {
    case EntryKind::E1:
        cells = {FrameSize(s.frameSize),
                 RfcCountText(s.theoreticalTp, false),
                 RfcCountText(s.reachedTp, false),
                 RfcPercentText(s.reachedRate) + u" %",
                 RfcRateText(s.txRate) + u" Mbit/s",
                 RfcYesNoText(s.succeeded)};
        break;
    case EntryKind::E2:
        cells = {FrameSize(s.frameSize),
                 RfcCountText(s.theoreticalTp, false),
                 RfcCountText(s.reachedTp, false),
                 RfcRateText(s.txRate) + u" Mbit/s",
                 RfcPercentText(s.reachedRate) + u" %",
                 RfcYesNoText(s.paused),
                 RfcYesNoText(s.succeeded)};
        break;
    case EntryKind::E3:
        cells = {FrameSize(s.frameSize),  CString(),
                 RfcRateText(s.targetTx), RfcPercentText(s.targetPercent),
                 RfcRateText(s.txRate),   RfcCountText(s.fps, false),
                 RfcRateText(s.rxRate),   FrameSize(s.rxFrameSize)};
        break;
    default: {
        const BYTE v = KnownVerdict(k, s.verdict);
        const CString dash = u"---";
        if (v == 4)
            cells = {FrameSize(s.frameSize),          CString(), RfcRateText(s.targetTx),
                     RfcPercentText(s.targetPercent), dash,      dash,
                     FrameSize(s.rxFrameSize),        dash,      dash};
        else if (v == 3)
            cells = {FrameSize(s.frameSize),   CString(), CString(), dash, dash, dash,
                     FrameSize(s.rxFrameSize), dash,      CString()};
        else
            cells = {FrameSize(s.frameSize),         CString(),
                     RfcRateText(s.targetTx),        RfcPercentText(s.targetPercent),
                     RfcRateText(s.txRate),          RfcCountText(s.fps, false),
                     FrameSize(s.rxFrameSize),       RfcCountText(s.pause, wide),
                     RfcCountText(s.bitErrors, wide)};
        // All three branches above give nine cells; the bit errors are the last and go when the
        // grid has eight columns.
        if (!bitErrorColumn) cells.resize(8);
        break;
    }
    }
    for (size_t c = 0; c < cells.size(); ++c)
        if (!cells[c].IsEmpty()) grid.SetItemText(row, int(c), cells[c]);
    if (Verdicted(k)) SetRfcVerdictCell(grid, row, 1, ThroughputVerdictCell(k, s.verdict));
}

void FillBars(CBarGraph& graph, const ThroughputTable& table, const RECT& area, CWnd* page) {
    const EntryKind k = table.layout->kind;
    // The percentage bars, on the scale of 0 to 100 that FillRfcThroughput has set. reachedRate is
    // in hundredths of a percent and is rounded down to whole ones, so 9876 gives a bar of 98.
    if (!Verdicted(k)) {
        if (k == EntryKind::E2) graph.EnableSecondValue(TRUE);
        for (const Slot& s : table.slots)
            graph.AddBar(std::floor(double(s.reachedRate) / 100.0), s.frameSize, 0,
                         k == EntryKind::E2 ? 50 : 0, 0.0);
        return;
    }
    DWORD maximum = 0;
    // The threshold of a slot without a verdict does not stretch the axis; the same test is the
    // flag passed with its bar.
    for (const Slot& s : table.slots) {
        maximum = std::max(maximum, s.txRate);
        if (s.verdict != 0) maximum = std::max(maximum, s.threshold);
    }
    graph.SetScale(0.0f, float(RfcThroughputYMax(maximum)), 8, &area, page);
    if (!table.slots.empty() && table.slots[0].verdict != 0) graph.EnableSecondValue(TRUE);
    for (const Slot& s : table.slots) {
        const double second = double(s.threshold) / 1000.0;
        // Slots whose Tx results are dashes in the table get a bar of height 0, so their frame
        // size and threshold are still passed to the graph. Code 3 counts here for E5 and E6
        // alone, in line with KnownVerdict.
        const bool empty = (k != EntryKind::E3 && s.verdict == 4) || (Late(k) && s.verdict == 3);
        if (empty) {
            graph.AddBar(0.0, s.frameSize, 0, 1, second);
            continue;
        }
        // A colour number, not the verdict: FAIL, code 1, gives 2 and OK, code 2, gives 1. E3
        // takes 1 for all codes but 1; in later kinds a code without a match keeps 0.
        BYTE colour = 0;
        if (s.verdict == 1)
            colour = 2;
        else if (k == EntryKind::E3 || s.verdict == 2)
            colour = 1;
        else if (Late(k) && s.verdict == 5)
            colour = 5;
        // Divided by 1000 as RfcThroughputYMax does, to be in the unit of the axis. E3 plots the
        // target rate, the others the Tx rate.
        const double value = double(k == EntryKind::E3 ? s.targetTx : s.txRate) / 1000.0;
        graph.AddBar(value, s.frameSize, colour, s.verdict != 0, second);
    }
}

// ---- CSV -------------------------------------------------------------------

CString ThroughputCsvVerdict(EntryKind k, BYTE raw) {
    // Takes the raw code. For E5 and E6 the codes 3 and 4 do not arrive here, since
    // ThroughputCsvTable writes those lines itself.
    if (raw == 1) return u"FAIL";
    if (raw == 2) return u"OK";
    if (Late(k) && raw == 5) return u"Bit errors";
    return u"---";
}

void ThroughputCsvTable(EthCsvSink& sink, const ThroughputTable& table, std::optional<BYTE> procedure) {
    const EntryKind k = table.layout->kind;
    const bool wide = k == EntryKind::E6;
    // Same condition as for the ninth grid column: code 0, the complete test. An empty optional is
    // not equal to 0, so an unreadable procedure drops the column both here and on the page.
    const bool bitErrors = Late(k) && procedure == 0;
    if (k == EntryKind::E1 || k == EntryKind::E2) {
        if (k == EntryKind::E1)
            sink.Line({u"Frame size (Bytes)", u"Theoretical TP (Frames/s)", u"Reached TP (Frames/s)",
                       u"Reached rate", u"Tx rate", u"Succeeded"});
        else
            sink.Line({u"Frame size (Bytes)", u"Theoretical TP (Frames/s)", u"Reached TP (Frames/s)",
                       u"Tx rate", u"Reached rate", u"Paused", u"Succeeded"});
        for (const Slot& s : table.slots) {
            if (k == EntryKind::E1)
                sink.Line({FrameSize(s.frameSize), RfcCountText(s.theoreticalTp, false),
                           RfcCountText(s.reachedTp, false), RfcPercentText(s.reachedRate) + u" %",
                           RfcRateText(s.txRate) + u" Mbit/s", RfcYesNoText(s.succeeded)});
            else
                sink.Line({FrameSize(s.frameSize), RfcCountText(s.theoreticalTp, false),
                           RfcCountText(s.reachedTp, false), RfcRateText(s.txRate) + u" Mbit/s",
                           RfcPercentText(s.reachedRate) + u" %", RfcYesNoText(s.paused),
                           RfcYesNoText(s.succeeded)});
        }
        return;
    }
    // The CSV columns are not those of the grid: the calculated Rx rate is written for E3 to E6,
    // while the page shows it for E3 alone, so cell positions cannot be carried over from
    // FillThroughputRow.
    std::vector<CString> header{u"Tx Frames", u" ",        u"Target Tx rate", u"Target Tx rate",
                                u"Tx rate",   u"Frames/s", u"Rx calc. rate",  u"Rx Frames"};
    if (k != EntryKind::E3) header.push_back(u"Pause frames");
    if (bitErrors) header.push_back(u"Bit error");
    sink.Line(header);
    if (k != EntryKind::E3) {
        const CString rate = k == EntryKind::E6 ? u"[" + UnitPrefix(table) + u"bit/s]" : CString(u"[Mbit/s]");
        sink.Line({u"[Bytes]", u" ", rate, u"[%]", rate, u" ", rate, u"[Bytes]"});
    }
    const CString dash = u"---";
    for (const Slot& s : table.slots) {
        const CString size = FrameSize(s.frameSize), rx = FrameSize(s.rxFrameSize);
        if (Late(k) && s.verdict == 3) {
            sink.Line({size, u"not tested", dash, dash, dash, dash, dash, rx, dash});
            continue;
        }
        if (Late(k) && s.verdict == 4) {
            sink.Line({size, u"FAIL", RfcRateText(s.targetTx), RfcPercentText(s.targetPercent), dash, dash,
                       dash, rx, dash});
            continue;
        }
        std::vector<CString> line{size,
                                  ThroughputCsvVerdict(k, s.verdict),
                                  RfcRateText(s.targetTx),
                                  RfcPercentText(s.targetPercent),
                                  RfcRateText(s.txRate),
                                  RfcCountText(s.fps, false),
                                  RfcRateText(s.rxRate),
                                  rx};
        if (k != EntryKind::E3) line.push_back(RfcCountText(s.pause, wide));
        if (bitErrors) line.push_back(RfcCountText(s.bitErrors, wide));
        sink.Line(line);
    }
}

std::optional<BYTE> Procedure(const CMpRecordReader& r, const TypeLayout& t) {
    const SetupLayout& s = SetupOf(t.setup);
    return s.procedure < 0 ? std::nullopt : RfcByte(r, t.setupAt + s.procedure);
}

} // namespace

UINT RfcThroughputYMax(DWORD maximum) {
    // The sum is 64 bits wide so that adding 999 cannot wrap near the top of the DWORD range. For
    // 101200, whole is 102199 / 1000 = 102, and (102 + 4) / 5 * 5 gives 105.
    const UINT whole = UINT((ULONGLONG(maximum) + 999) / 1000);
    const UINT raised = (whole + 4) / 5 * 5;
    return raised == 0 ? 5 : raised;
}

void FillRfcThroughput(const tagMpRecord* record, BYTE version, CSpreadSheet& setup, CSpreadSheet& result,
                       CBarGraph& graph, const RECT& area, CWnd* page, bool* hideGraph) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    const TypeLayout* t = FindType(EthStoredType(r));
    if (!t) return;
    const ThroughputTable table = ReadThroughputTable(r, *t);
    const EntryKind k = table.layout->kind;
    if (!Verdicted(k)) {
        // The axis for percentages is fixed; for the rate kinds FillBars sets it after it has
        // found the maximum.
        graph.SetScale(0.0f, 100.0f, 8, &area, page);
        graph.m_strYUnit = u"%";
    }
    EthRows rows;
    if (ThroughputThresholdMode(r, *t) == RFC_THRESHOLD_PER_FRAME) ThresholdSlotRows(rows, table);
    const EthRows setupRows = ThroughputSetupRows(r, *t);
    rows.insert(rows.end(), setupRows.begin(), setupRows.end());
    EthGridSink sink(r, &setup);
    sink.Rows(rows);

    // The ninth column (bit errors) only when every frame size was tested
    // completely.
    std::vector<int> widths = t->widths;
    // Both types with a late layout have nine widths, so eight remain. The change is made to a
    // copy, as kTypes serves later records too.
    if (Late(k) && Procedure(r, *t) != 0) widths.pop_back();
    const int fixed = k == EntryKind::E1 ? 1 : 2;
    SetRfcResultColumns(result, fixed, widths);
    result.SetRowCount(int(table.slots.size()) + fixed);
    // By now the set-up grid is filled and the result grid sized; no header text or bar is added.
    // The flag is set to true but not cleared here, so the caller has to start it at false. E1 and
    // E2 go on and show an empty table with its header.
    if (Verdicted(k) && table.slots.empty()) {
        if (hideGraph) *hideGraph = true;
        return;
    }
    const CString prefix = UnitPrefix(table);
    if (Verdicted(k)) graph.m_strYUnit = k == EntryKind::E6 ? prefix + u"bit/s" : CString(u"Mbit/s");
    FillThroughputHeader(result, k, prefix);
    // More than eight grid columns means the bit-error column was kept, and FillThroughputRow
    // trims its cells to match.
    for (size_t i = 0; i < table.slots.size(); ++i)
        FillThroughputRow(result, int(i) + fixed, k, table.slots[i], result.GetColumnCount() > 8);
    FillBars(graph, table, area, page);
}

BOOL ExportRfcThroughputCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    const TypeLayout* t = FindType(EthStoredType(r));
    if (!t) return TRUE;
    const CString title = u"Throughput";
    if (!WriteEthCsvCaption(file, t->type == 335 ? title : RfcDirectionCaption(r, title))) return FALSE;
    const ThroughputTable table = ReadThroughputTable(r, *t);
    EthCsvSink sink(r, file);
    EthRows rows;
    if (ThroughputThresholdMode(r, *t) == RFC_THRESHOLD_PER_FRAME) ThresholdSlotRows(rows, table);
    sink.Rows(rows);
    sink.Rows(ThroughputSetupRows(r, *t));
    ThroughputCsvTable(sink, table, Procedure(r, *t));
    return sink.Ok();
}
