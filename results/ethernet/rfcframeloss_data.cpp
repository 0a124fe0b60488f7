/*
 * Decodes a stored frame-loss record into grid rows, a graph and CSV lines. Each exported function
 * first looks up the layout for the record's type word, and the helpers read through that layout's
 * offsets, so one set of code serves six record types. Steps lie in fixed blocks of 100 slots per
 * frame size; a step count and a first-step byte turn a block into a ring that ReadStep decodes
 * slot by slot. No state is kept between calls, but both views write to the same result grid, so
 * each must clear the colours the other may have left.
 */
#include "rfcframeloss_data.h"

#include "formatters.h"
#include "pointlinegraph.h"
#include "rfcresulttable.h"
#include "rfcvocabulary.h"
#include "spreadsheet.h"

#include <algorithm>

namespace {

// Upper bounds for counts read from the record. kMaxSteps is also the stride between two frame
// sizes' step blocks, so changing it would move the steps of every frame size after the first.
constexpr int kMaxFrames = 8, kMaxSteps = 100;

// Declared from oldest to newest layout: HasVerdict and NotTestedKnown compare with >=, so a new
// enumerator has to keep this order.
enum LossGeneration { G337, G364, G404, G507, G620 };
enum class Pause { Flag, Count32, Count64 };
enum class Reached { None, Kbits, Prefixed };

// One record type; offsets in the body, in the set-up block and in a step
// (-1: the layout has no such field).
struct LossLayout {
    WORD type;
    LossGeneration generation;
    // stepCountsAt and firstStepsAt each start a run of one byte per frame size. In 364 the counts
    // fill 28 to 35, the first steps 36 to 43, and the steps begin at 44.
    short directionAt, countAt, summaryAt, setupAt, stepCountsAt, firstStepsAt, stepsAt;
    BYTE stepLength;
    // Set-up block.
    short sourceAt, rateBlockAt, thresholdFlagAt, thresholdAt, shortfallAt, pauseAt;
    // Step.
    Reached reached;
    // Offsets from the start of a step slot, unlike the set-up offsets above, which count from
    // setupAt.
    short lossAt, pauseAt2;
    Pause pause;
    short succeededAt, verdictAt;
};
// 353 is 337 with a direction byte put in front, so its body offsets are one higher while the
// offsets inside the set-up block and the step stay the same.
const LossLayout kLossLayouts[] = {
    {337, G337,          -1, 0, -1,          2, 21, 29, 41, 14, 11, 12, -1, -1, -1,
     -1,  Reached::None, 6,  8, Pause::Flag, 9, -1},
    {353, G337, 0, 1, -1, 3, 22, 30, 42, 14, 11, 12, -1, -1, -1, -1, Reached::None, 6, 8, Pause::Flag, 9, -1},
    {364, G364, 0, 1, 2, 4, 28, 36, 44, 15, 11, 12, 19, 20, -1, -1, Reached::None, 6, 8, Pause::Flag, 9, 10},
    {404, G404,           0,  1, 2, 4, 94, 102, 110, 18, 11, 12, 19, 20, 24, 25, Reached::Kbits, 10,
     12,  Pause::Count32, 16, 17},
    {507, G507,           0,  1, 2, 4, 17, 25, 33, 18, -1, -1, -1, -1, 11, 12, Reached::Kbits, 10,
     12,  Pause::Count32, 16, 17},
    {620, G620,           0,  1, 2, 4, 18, 26, 34, 28, -1, -1, -1, -1, 12, 13, Reached::Prefixed, 11,
     13,  Pause::Count64, 21, 22},
};
// Eight entries of 8 bytes fill 30 to 93 and end right before the step counts at 94.
constexpr short kFrameTableAt = 30; // 404: {u32 threshold, u32 test data rate} per frame size
constexpr int kStepSizeAt = 4, kConfiguredAt = 2, kReachedPercentAt = 4, kReachedAbsoluteAt = 6;

// The null result for an unlisted type word is what the exported functions test before they read
// anything else.
const LossLayout* FindLossLayout(const CMpRecordReader& r) {
    const WORD type = EthStoredType(r);
    for (const LossLayout& l : kLossLayouts)
        if (l.type == type) return &l;
    return nullptr;
}

// A count byte that cannot be read gives 0, and a larger one is cut to 8, the number of
// per-frame-size count bytes.
int FrameCount(const CMpRecordReader& r, const LossLayout& l) {
    return std::min<int>(RfcByte(r, l.countAt).value_or(0), kMaxFrames);
}
// Layouts without a summary count of their own (337 and 353) show one summary row per tested frame
// size.
int SummaryRows(const CMpRecordReader& r, const LossLayout& l) {
    return l.summaryAt < 0 ? FrameCount(r, l)
                           : std::min<int>(RfcByte(r, l.summaryAt).value_or(0), kMaxFrames);
}
// The cut to 100 keeps a step index inside its own frame size's block; index 100 would already be
// slot 0 of the next one.
int StepCount(const CMpRecordReader& r, const LossLayout& l, int frame) {
    return std::min<int>(RfcByte(r, l.stepCountsAt + frame).value_or(0), kMaxSteps);
}
// A first step at or above the step count counts as 0.
int FirstStep(const CMpRecordReader& r, const LossLayout& l, int frame) {
    const int first = RfcByte(r, l.firstStepsAt + frame).value_or(0);
    return first < StepCount(r, l, frame) ? first : 0;
}
// The steps of a frame size in ring order.
std::vector<int> RingOrder(const CMpRecordReader& r, const LossLayout& l, int frame) {
    // With five steps and first step 3 the order is 3, 4, 0, 1, 2. With first step 0 the second
    // loop adds nothing and the order is that of the slots.
    const int n = StepCount(r, l, frame), f = FirstStep(r, l, frame);
    std::vector<int> ring;
    for (int k = f; k < n; ++k)
        ring.push_back(k);
    for (int k = 0; k < f; ++k)
        ring.push_back(k);
    return ring;
}

struct LossStep {
    bool held = false;
    // Percentages are in hundredths: 1000 is 10.00 %.
    WORD frameSize = 0, configured = 0, reachedPercent = 0, loss = 0;
    DWORD reachedValue = 0;
    BYTE prefix = 0, succeeded = 0, verdict = 0;
    // Holds either the yes/no flag or the frame count, depending on the layout's Pause kind;
    // PauseText picks the matching wording.
    ULONGLONG pause = 0;
};

// A step the record does not hold whole is not read.
LossStep ReadStep(const CMpRecordReader& r, const LossLayout& l, int frame, int k) {
    LossStep step;
    // For 364, frame size 1 and step 2 start at 44 + (1 * 100 + 2) * 15 = 1574. The stride is the
    // full 100 slots, however few steps were stored.
    const size_t at = size_t(l.stepsAt) + (size_t(frame) * kMaxSteps + size_t(k)) * l.stepLength;
    // The whole slot is checked at once. A step that fails comes back with held false and zeros,
    // which callers have to test before showing its values.
    if (!r.Has(at, l.stepLength)) return step;
    const RfcSlotReader s{r, at};
    step.held = true;
    step.frameSize = s.Word(0);
    step.configured = s.Word(kConfiguredAt);
    step.reachedPercent = s.Word(kReachedPercentAt);
    if (l.reached == Reached::Kbits) step.reachedValue = s.Dword(kReachedAbsoluteAt);
    // Here a unit prefix byte comes before the value, which moves the value to offset 7 and the
    // loss to 11, against 6 and 10 in the Kbits layouts.
    if (l.reached == Reached::Prefixed) {
        step.prefix = s.Byte(kReachedAbsoluteAt);
        step.reachedValue = s.Dword(kReachedAbsoluteAt + 1);
    }
    step.loss = s.Word(l.lossAt);
    step.pause = l.pause == Pause::Flag ? s.Byte(l.pauseAt2) : s.Count(l.pauseAt2, l.pause == Pause::Count64);
    step.succeeded = s.Byte(l.succeededAt);
    step.verdict = s.Byte(l.verdictAt);
    return step;
}

// Walks the ring in two legs, from the first step to the end of the slots and then from slot 0 up
// to the first step. A step that is not held reads as not succeeded and so breaks a pair.
int FindSummaryStep(const CMpRecordReader& r, const LossLayout& l, int frame) {
    const int n = StepCount(r, l, frame), f = FirstStep(r, l, frame);
    if (n == 0) return -1;
    const auto succeeded = [&](int k) { return ReadStep(r, l, frame, k).succeeded != 0; };
    // Kept across both legs, so that a pair may span the wrap. With n = 5, f = 3 and successes in
    // slots 4 and 0, the second leg finds the pair at k = 0 and returns n - 1 = 4.
    bool previous = false;
    for (int k = f; k < n; ++k) {
        const bool s = succeeded(k);
        if (s && previous) return k - 1;
        previous = s;
    }
    // A ring that starts at slot 0 ends at the last slot, and there is no second leg to walk.
    if (f == 0) return n - 1;
    for (int k = 0; k < f; ++k) {
        const bool s = succeeded(k);
        if (s && previous) return k == 0 ? n - 1 : k - 1;
        previous = s;
    }
    // No pair was found: the slot just before the first step is the last one in ring order.
    return f - 1;
}

CString LossPercentText(WORD v) {
    return RfcPercentText(v) + u" %";
}
// Meant for layouts that store an absolute rate. For Reached::None the value would be the default
// 0, so the 337 and 364 branches of the views do not call this.
CString ReachedAbsolute(const LossLayout& l, const LossStep& s) {
    if (l.reached == Reached::Prefixed) return FormatPrefixedValue(s.prefix, s.reachedValue, 1000, FALSE);
    return RfcRateText(s.reachedValue) + u" Mbit/s";
}
CString PauseText(const LossLayout& l, const LossStep& s) {
    if (l.pause == Pause::Flag) return RfcYesNoText(int(s.pause));
    return RfcCountText(s.pause, l.pause == Pause::Count64);
}
bool NotTestedKnown(const LossLayout& l) {
    return l.generation >= G507;
}
bool HasVerdict(const LossLayout& l) {
    return l.generation >= G364;
}
// Reads slot 0 rather than the ring's first step, and gives an empty text when that slot is not
// held.
CString FrameSizeOfStep0(const CMpRecordReader& r, const LossLayout& l, int frame) {
    const LossStep s = ReadStep(r, l, frame, 0);
    CString text;
    if (s.held) text.Format(u"%d", int(s.frameSize));
    return text;
}

// ---- Set-up ----------------------------------------------------------------

CString TestRateSourceText(int code) {
    // The words for 404's source byte. For 337 and 364 the same field goes through
    // RfcRateSourceText instead, so its codes must not be mixed: the rate block is shown for code
    // 0 in 404 but for code 1 in the others.
    static const LPCWSTR kTexts[] = {u"for all frames", u"per frame", u"from throughput result"};
    return code >= 0 && code < 3 ? CString(kTexts[code]) : RfcUnknownValueText();
}

// Grid and CSV format the number differently, so a threshold becomes separate rows, each marked
// for one output.
void LossThresholdRows(EthRows& rows, const CString& label, DWORD threshold, EthShow show) {
    if (show != EthShow::Csv)
        rows.push_back(EthValueRow(label, FormatScaledU32(threshold, u" Mbit/s", 3, TRUE), EthShow::Screen));
    if (show != EthShow::Screen)
        rows.push_back(EthValueRow(label, RfcRateText(threshold) + u" Mbit/s", EthShow::Csv));
}

// The set-up rows of the grid or of the CSV, whose orders differ (364's
// threshold and 404's rate lines).
EthRows LossSetupRows(const CMpRecordReader& r, const LossLayout& l, bool csv) {
    const int at = l.setupAt;
    // Passes -1 on for a field the layout lacks; adding it to the block's start would address the
    // byte before the set-up block.
    const auto field = [&](short offset) { return offset < 0 ? -1 : at + offset; };
    const bool old = l.generation == G337;
    const EthShow show = csv ? EthShow::Csv : EthShow::Screen;
    const auto source = RfcByte(r, field(l.sourceAt));
    const auto flag = RfcByte(r, field(l.thresholdFlagAt));
    const auto threshold = RfcDword(r, field(l.thresholdAt));
    EthRows rows;
    const auto thresholdRow = [&] {
        if (threshold) LossThresholdRows(rows, u"Threshold value:", *threshold, show);
    };
    // Comparing the optional with 0 is false when the byte could not be read, so a missing flag
    // adds no row. A flag of 1 means per-frame thresholds, which FrameThresholdRows lists.
    if (l.generation == G404 && flag == 0) thresholdRow();
    // In the grid 364's threshold comes first; in the CSV it follows the maximum data rate. The
    // same lambda is therefore called at two places, with opposite csv tests so that it runs once
    // per output.
    if (l.generation == G364 && flag && *flag != 0 && !csv) thresholdRow();
    const auto testRate = [&] {
        rows.push_back(EthValueRow(u"Test data rate:", source ? TestRateSourceText(*source) : CString()));
        if (source == 0)
            rows.push_back(EthValueRow(u"All frames data rate:",
                                       RfcStyledRateSettingText(r, field(l.rateBlockAt), false, false)));
    };
    // 404's test rate stands above the duration in the grid and below the step size in the CSV.
    if (l.generation == G404 && !csv) testRate();
    rows.push_back(EthValueRow(u"Duration [mm:ss]", RfcMinutesSecondsText(r, at, at + 1)));
    rows.push_back(EthValueRow(u"Step size:", l.generation == G620
                                                  ? RfcPrefixedRateSettingText(r, at + kStepSizeAt)
                                                  : RfcStyledRateSettingText(r, at + kStepSizeAt, old, old)));
    if (l.generation == G337 || l.generation == G364) {
        rows.push_back(EthValueRow(u"Max. data rate:", source ? RfcRateSourceText(*source) : CString()));
        if (source == 1)
            rows.push_back(EthValueRow(u"User def. max. data rate:",
                                       RfcStyledRateSettingText(r, field(l.rateBlockAt), old, old)));
    }
    if (l.generation == G364 && flag && *flag != 0 && csv) thresholdRow();
    if (l.generation == G404 && csv) testRate();
    // The row is kept with an empty value when the layout has the field but the byte cannot be
    // read; without the field there is no row.
    if (l.shortfallAt >= 0) {
        const auto v = RfcByte(r, field(l.shortfallAt));
        rows.push_back(
            EthValueRow(u"Threshold shortfall behavior:", v ? RfcShortfallBehaviorText(*v) : CString()));
    }
    if (l.pauseAt >= 0) {
        const auto v = RfcByte(r, field(l.pauseAt));
        rows.push_back(EthValueRow(u"Pause frame behavior:", v ? RfcPauseFrameBehaviorText(*v) : CString()));
    }
    return rows;
}

// 404: per frame size its threshold and test data rate, above the set-up.
EthRows FrameThresholdRows(const CMpRecordReader& r, const LossLayout& l) {
    EthRows rows;
    if (l.generation != G404) return rows;
    const auto flag = RfcByte(r, l.setupAt + l.thresholdFlagAt);
    const auto source = RfcByte(r, l.setupAt + l.sourceAt);
    for (int i = 0; i < FrameCount(r, l); ++i) {
        const CString size = FrameSizeOfStep0(r, l, i);
        // For i = 2 the entry starts at 30 + 16 = 46, with the threshold at 46 and the test data
        // rate at 50.
        const int entry = kFrameTableAt + 8 * i;
        if (flag == 1)
            if (const auto v = RfcDword(r, entry))
                rows.push_back(EthValueRow(u"Threshold value frame size " + size + u":",
                                           FormatScaledU32(*v, u" Mbit/s", 3, TRUE)));
        if (source == 1)
            if (const auto v = RfcDword(r, entry + 4))
                rows.push_back(EthValueRow(u"Test data rate value frame size " + size + u":",
                                           FormatScaledU32(*v, u" Mbit/s", 3, TRUE)));
    }
    return rows;
}

// ---- Views -----------------------------------------------------------------

const COLORREF kPlainBkColor = RGB(255, 255, 255), kPlainTextColor = RGB(0, 0, 0);

// The row and column members choose what the colour calls act on, so they are set first. They keep
// these values on return.
void ResetColumn(CSpreadSheet& grid, int column) {
    grid.m_nRow = -1;
    grid.m_nCol = column;
    grid.SetCellBkColor(kPlainBkColor);
    grid.SetCellTextColor(kPlainTextColor);
}

// The verdict cell of a step: "not tested" and "---" on white, black text,
// so no colour of another frame size or view stays behind.
RfcVerdictText StepVerdict(const LossLayout& l, BYTE verdict) {
    // Code 3 is recognised from 507 on; in 364 and 404 it falls through to "---" like any other
    // code.
    if (verdict == 1) return RfcVerdictFail();
    if (verdict == 2) return RfcVerdictOk();
    if (verdict == 3 && NotTestedKnown(l)) return {u"not tested", kPlainBkColor, kPlainTextColor};
    return {u"---", kPlainBkColor, kPlainTextColor};
}

// Widths and header texts run in parallel, one of each per column. The verdict column's title is
// passed as nullptr.
void SetLossColumns(CSpreadSheet& grid, const std::vector<int>& widths,
                    std::initializer_list<const char16_t*> header) {
    SetRfcResultColumns(grid, 1, widths);
    SetRfcHeaderRow(grid, 0, header);
}

void SetCells(CSpreadSheet& grid, int row, int from, const std::vector<CString>& cells) {
    for (size_t c = 0; c < cells.size(); ++c)
        grid.SetItemText(row, from + int(c), cells[c]);
}

} // namespace

bool IsRfcFrameLossRecord(const tagMpRecord* record, BYTE version) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    return FindLossLayout(r) != nullptr;
}

void FillRfcFrameLossSetup(const tagMpRecord* record, BYTE version, CSpreadSheet& setup) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    const LossLayout* l = FindLossLayout(r);
    if (!l) return;
    EthGridSink sink(r, &setup);
    // These come first so that the per-frame-size lines stand above the common set-up; for types
    // other than 404 the list is empty.
    sink.Rows(FrameThresholdRows(r, *l));
    sink.Rows(LossSetupRows(r, *l, false));
}

std::vector<CString> RfcFrameLossButtonTexts(const tagMpRecord* record, BYTE version) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    const LossLayout* l = FindLossLayout(r);
    std::vector<CString> texts;
    // One text per frame size, even an empty one, so that the position in the list stays the frame
    // index the page's buttons use.
    for (int i = 0; l && i < FrameCount(r, *l); ++i)
        texts.push_back(FrameSizeOfStep0(r, *l, i));
    return texts;
}

int RfcFindLossSummaryStep(const tagMpRecord* record, BYTE version, int frame) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    const LossLayout* l = FindLossLayout(r);
    // Index 8 would read past the eight step counts: in 364, 28 + 8 = 36 is already the first-step
    // byte of frame size 0.
    if (!l || frame < 0 || frame >= kMaxFrames) return -1;
    return FindSummaryStep(r, *l, frame);
}

void ShowRfcLossSummary(const tagMpRecord* record, BYTE version, CSpreadSheet& result) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    const LossLayout* l = FindLossLayout(r);
    if (!l) return;
    // The steps view paints its verdicts in column 0, which holds frame sizes here, so those
    // colours are cleared first. Layouts without verdicts paint none.
    if (HasVerdict(*l)) ResetColumn(result, 0);
    if (l->generation == G337)
        SetLossColumns(result, {110, 110, 110}, {u"Frame size (Bytes)", u"Rate", u"Frame loss rate"});
    else if (l->generation == G364)
        SetLossColumns(result, {110, 110, 110, 110},
                       {u"Frame size (Bytes)", nullptr, u"Rate", u"Frame loss rate"});
    else
        SetLossColumns(result, {110, 60, 80, 110, 100, 90},
                       {u"Frame size (Bytes)", nullptr, u"Config. rate", u"Reached rate", u"Frame loss rate",
                        u"Pause frames"});
    const int rows = SummaryRows(r, *l);
    // One row more than the frame sizes, for the header in row 0; row 1 belongs to frame size 0.
    result.SetRowCount(rows + 1);
    const int columns = result.GetColumnCount();
    for (int row = 1; row <= rows; ++row) {
        const int k = FindSummaryStep(r, *l, row - 1);
        // A frame size without steps yields -1, which must not reach ReadStep as a slot index; a
        // default step has held false and takes the same "---" path.
        const LossStep s = k < 0 ? LossStep() : ReadStep(r, *l, row - 1, k);
        if (!s.held) {
            // No step to show: every cell "---", nothing read.
            SetCells(result, row, 0, std::vector<CString>(size_t(columns), u"---"));
            continue;
        }
        result.SetItemText(row, 0, RfcCountText(s.frameSize, false));
        if (l->generation == G337) {
            SetCells(result, row, 1, {LossPercentText(s.configured), LossPercentText(s.loss)});
            continue;
        }
        SetRfcVerdictCell(result, row, 1, StepVerdict(*l, s.verdict));
        if (l->generation == G364) {
            SetCells(result, row, 2, {LossPercentText(s.configured), LossPercentText(s.loss)});
        } else if (s.verdict == 3 && NotTestedKnown(*l)) {
            SetCells(result, row, 2, {u"---", u"---", u"---", u"---"});
        } else {
            SetCells(result, row, 2,
                     {LossPercentText(s.configured), ReachedAbsolute(*l, s), LossPercentText(s.loss),
                      PauseText(*l, s)});
        }
    }
}

BOOL ShowRfcLossSteps(const tagMpRecord* record, BYTE version, int frame, CSpreadSheet& result,
                      CPointLineGraph& graph, const RECT& area, CWnd* page) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    const LossLayout* l = FindLossLayout(r);
    // Tested before the grid or graph is touched, so that a refused frame size leaves the current
    // view as it is.
    if (!l || frame < 0 || frame >= FrameCount(r, *l)) return FALSE;
    // The summary paints its verdicts in column 1, which holds the configured rate here.
    if (HasVerdict(*l)) ResetColumn(result, 1);
    if (l->generation == G337)
        SetLossColumns(
            result, {110, 110, 110, 110, 110},
            {u"Config. rate", u"Reached rate", u"Frame loss rate", u"Pause detected", u"Succeeded"});
    else if (l->generation == G364)
        SetLossColumns(result, {110, 110, 110, 110, 110},
                       {nullptr, u"Config. rate", u"Reached rate", u"Frame loss rate", u"Pause detected"});
    else
        SetLossColumns(result, {60, 80, 100, 110, 100, 100},
                       {nullptr, u"Config. rate", u"Reached rate", u"Reached rate", u"Frame loss rate",
                        u"Pause frames"});
    const std::vector<int> ring = RingOrder(r, *l, frame);
    // Rates below 10.00 % plot on an x axis of tenths.
    const LossStep first = ring.empty() ? LossStep() : ReadStep(r, *l, frame, ring[0]);
    // The first step in ring order decides the scale for the whole graph. The divisor is set on
    // each call, since the graph object keeps the one from the frame size shown before.
    graph.m_nXDivisor = first.held && first.configured < 1000 ? 10 : 1;
    graph.SetScale(0, 100, 100, &area, page);
    result.SetRowCount(StepCount(r, *l, frame) + 1);
    graph.ClearValues();
    // 100 hundredths per x unit normally, 10 on the fine axis. A rate of 50.00 % plots at 5000 /
    // 100 = 50; one of 9.50 % on the fine axis at 950 / 10 = 95.
    const UINT xStep = 100 / graph.m_nXDivisor;
    for (int k : ring) {
        const LossStep s = ReadStep(r, *l, frame, k);
        if (!s.held) continue;
        // Rows follow slot order while the points are added in ring order: with first step 3, the
        // first point belongs to row 4.
        const int row = k + 1;
        if (l->generation == G337) {
            SetCells(result, row, 0,
                     {LossPercentText(s.configured), LossPercentText(s.reachedPercent),
                      LossPercentText(s.loss), PauseText(*l, s), RfcYesNoText(s.succeeded)});
        } else {
            SetRfcVerdictCell(result, row, 0, StepVerdict(*l, s.verdict));
            if (s.verdict == 3 && NotTestedKnown(*l)) {
                SetCells(result, row, 1, {u"---", u"---", u"---", u"---", u"---"});
                // Leaves the step out of the graph as well as dashing its cells.
                continue;
            }
            if (l->generation == G364)
                SetCells(result, row, 1,
                         {LossPercentText(s.configured), LossPercentText(s.reachedPercent),
                          LossPercentText(s.loss), PauseText(*l, s)});
            else
                SetCells(result, row, 1,
                         {LossPercentText(s.configured), LossPercentText(s.reachedPercent),
                          ReachedAbsolute(*l, s), LossPercentText(s.loss), PauseText(*l, s)});
        }
        // Integer division cuts both values to whole units: a loss of 2.50 % is stored as 250 and
        // plots as 2.
        graph.AddValue(s.loss / 100u, s.configured / xStep);
    }
    return TRUE;
}

BOOL ExportRfcFrameLossCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    const LossLayout* l = FindLossLayout(r);
    // An unlisted type word counts as success with nothing written, so that it is not taken for a
    // write error.
    if (!l) return TRUE;
    const CString title = u"Frame loss";
    if (!WriteEthCsvCaption(file, l->directionAt < 0 ? title : RfcDirectionCaption(r, title))) return FALSE;
    EthCsvSink sink(r, file);
    sink.Rows(LossSetupRows(r, *l, true));
    for (int i = 0; i < FrameCount(r, *l); ++i) {
        sink.Line({u"Frame loss " + FrameSizeOfStep0(r, *l, i)});
        if (l->generation == G337)
            sink.Line(
                {u"Config. rate", u"Reached rate", u"Frame loss rate", u"Pause detected", u"Succeeded"});
        else
            sink.Line({u" ", u"Config. rate", u"Reached rate", u"Frame loss rate",
                       l->generation == G364 ? u"Pause detected" : u"Pause frames"});
        // Lines come out in ring order, unlike the grid rows, which keep slot order.
        for (int k : RingOrder(r, *l, i)) {
            const LossStep s = ReadStep(r, *l, i, k);
            if (!s.held) continue;
            if (l->generation == G337) {
                sink.Line({LossPercentText(s.configured), LossPercentText(s.reachedPercent),
                           LossPercentText(s.loss), PauseText(*l, s), RfcYesNoText(s.succeeded)});
            } else if (s.verdict == 3 && NotTestedKnown(*l)) {
                sink.Line({u"not tested", u"---", u"---", u"---", u"---"});
            } else {
                // The line carries the reached rate as a percentage; the absolute rate that the
                // grid adds from 404 on is not exported.
                const CString verdict = s.verdict == 1 ? u"FAIL" : s.verdict == 2 ? u"OK" : u"---";
                sink.Line({verdict, LossPercentText(s.configured), LossPercentText(s.reachedPercent),
                           LossPercentText(s.loss), PauseText(*l, s)});
            }
        }
    }
    // The results of the single lines are not tested above; the sink reports the outcome here.
    return sink.Ok();
}
