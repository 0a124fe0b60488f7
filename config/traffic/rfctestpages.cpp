// The RFC 2544 test pages as tables of rows, and the creators of the
// family's classes.
#include "rfctestpages.h"
#include "trafficrows.h"

#include "rubricpagecreator.h"

namespace {

// Each entry pairs the shown text with the byte stored for it. The stored numbers matter beyond
// the list, because conditional rows compare against them.
const HcfgOption kCommonSource[] = {{u"Common data rate", 0}, {u"User def. for all frames", 1}};
// Values 1 and 2 are the ones kFrameLoss02Rows tests to show the rows for all frames or the eight
// per frame.
const HcfgOption kFrameLossSource[] = {
    {u"Common data rate", 0}, {u"User def. for all frames", 1}, {u"User def. per frame", 2}};
// Has no entry for 0. Value 2 means per frame here as in kFrameLossSource, which lets FrameRates
// serve both.
const HcfgOption kLatencySource[] = {
    {u"User def. for all frames", 1}, {u"User def. per frame", 2}, {u"From throughput", 3}};
// The value 0 shows the single threshold row and 1 the eight rows of FrameThresholds.
const HcfgOption kThresholdType[] = {{u"For all frames", 0}, {u"Per frame", 1}};
const HcfgOption kShortfall[] = {{u"Continue frame", 0}, {u"Skip frame", 1}};
const HcfgOption kPauseFrame[] = {{u"Discard", 0}, {u"Accept", 1}};
const HcfgOption kTestMethod[] = {{u"Standard", 0}, {u"Optimised (fast)", 1}};
const HcfgOption kOptimized[] = {
    {u"Completely test", 0}, {u"Abort frame size", 1}, {u"Abort throughput test", 2}, {u"Abort test", 3}};

// With one decimal, a stored 1234 shows as 1.2 Mbit/s; kMbit3 shows the full 1.234.
constexpr const char16_t* kMbit1 = u"%.1f Mbit/s";
constexpr const char16_t* kMbit3 = u"%.3f Mbit/s";
constexpr const char16_t* kPercent2 = u"%.2f %%";
constexpr const char16_t* kThresholdLabel = u"Threshold value (* = not used):";
// The %d takes the frame number, so this label and the next belong only on rows with nRepeat above
// 1.
constexpr const char16_t* kFrameThresholdLabel = u"Threshold value frame %d (* = not used):";
constexpr const char16_t* kFrameRateLabel = u"Test data rate frame %d:";

// Takes two bytes, seconds at 7 and minutes at 8, in every table below.
constexpr RfcTestRow DurationRow() {
    return {.kind = RfcRowKind::Duration, .pszLabel = u"Duration [mm:ss]:", .nOffset = 7};
}
// One byte. The range 1 to 50 is not in the row; OnEndEditCell applies it by the row's kind.
constexpr RfcTestRow Repetitions(int offset) {
    return {.kind = RfcRowKind::Repetitions, .pszLabel = u"Repetitions:", .nOffset = offset};
}
// An ifOffset of -1 shows the row at all times, and ifValue then has no effect. The options are
// held as a span, so they must be a lasting array such as those above.
constexpr RfcTestRow TestChoice(const char16_t* label, int offset, std::span<const HcfgOption> options,
                                int ifOffset = -1, int ifValue = 0) {
    return {.kind = RfcRowKind::Choice,
            .pszLabel = label,
            .nOffset = offset,
            .options = options,
            .nIfOffset = ifOffset,
            .nIfValue = ifValue};
}
// Whole percent, limited to 1 to 100 at the end of an edit; a text that is
// no whole number is refused.
constexpr RfcTestRow Percent(const char16_t* label, int offset, int ifOffset = -1, int ifValue = 0) {
    // The field is a u16 in hundredths although only whole percents are shown: 25 % is stored as
    // 2500. The limits are in percent, not in hundredths.
    return {.kind = RfcRowKind::Percent,
            .pszLabel = label,
            .nOffset = offset,
            .nWidth = 2,
            .limit = {.dMin = 1, .dMax = 100, .bInteger = true},
            .nIfOffset = ifOffset,
            .nIfValue = ifValue};
}
// Uses the same stored unit as Percent but shows two decimals: 1234 is 12.34 %. The minimum of
// 0.01 is one stored step, so an edit cannot leave 0.
constexpr RfcTestRow Percent2(const char16_t* label, int offset, double max) {
    return {.kind = RfcRowKind::Decimal,
            .pszLabel = label,
            .nOffset = offset,
            .nWidth = 2,
            .nScale = 100,
            .pszFormat = kPercent2,
            .limit = {.dMin = 0.01, .dMax = max}};
}
// A u32 in thousandths (kbit/s, µs).
constexpr RfcTestRow Rate(const char16_t* label, int offset, const char16_t* format, double min, double max,
                          int ifOffset = -1, int ifValue = 0) {
    // The limits are in the shown unit: 0.001 is a stored 1 and 1000.0 a stored 1000000.
    return {.kind = RfcRowKind::Decimal,
            .pszLabel = label,
            .nOffset = offset,
            .nWidth = 4,
            .nScale = 1000,
            .pszFormat = format,
            .limit = {.dMin = min, .dMax = max},
            .nIfOffset = ifOffset,
            .nIfValue = ifValue};
}
// Eight u32 fields in a row, 32 bytes from offset on. They show only while the source byte at
// ifOffset is 2, the per frame choice.
constexpr RfcTestRow FrameRates(int offset, int ifOffset) {
    RfcTestRow row = Rate(kFrameRateLabel, offset, kMbit3, 0.001, 1000.0, ifOffset, 2);
    row.limit.bComma = true;
    row.nRepeat = 8;
    return row;
}
// Adds bStar to a Rate row: unused markers show as "*", and a typed "*" is kept by the limit and
// saved as the marker.
constexpr RfcTestRow ThresholdTestRow(int offset, const char16_t* format, int ifOffset = -1,
                                      int ifValue = 0) {
    RfcTestRow row = Rate(kThresholdLabel, offset, format, 0.001, 1000.0, ifOffset, ifValue);
    row.bStar = true;
    return row;
}
// Starts from the single threshold row with the condition value 1, the per frame choice, and makes
// eight u32 fields of it.
constexpr RfcTestRow FrameThresholds(int offset, const char16_t* format, int ifOffset) {
    RfcTestRow row = ThresholdTestRow(offset, format, ifOffset, 1);
    // The single row's label has no %d: with it all eight rows would read the same, and
    // OnEndEditCell would always find the first.
    row.pszLabel = kFrameThresholdLabel;
    row.limit.bComma = true;
    row.nRepeat = 8;
    return row;
}

// Rows stand in reading order, not in offset order: the absolute step is at 12 to 15 and the
// relative one behind it at 16 and 17. The rate fields repeat this pattern from 19. No row has a
// condition, so the row count never changes.
const RfcTestRow kFrameLossRows[] = {
    DurationRow(),
    TestChoice(u"Step width value type:", 11, kTrafficValueTypes),
    Percent(u"Step width relative:", 16),
    Rate(u"Step width absolute:", 12, kMbit1, 0.1, 1000.0),
    TestChoice(u"Get max. data rate from:", 18, kCommonSource),
    TestChoice(u"User def. max. data rate value type:", 19, kTrafficValueTypes),
    Percent(u"User def. max. data rate relative:", 24),
    Rate(u"User def. max. data rate absolute:", 20, kMbit1, 0.1, 1000.0),
};
// These texts must match the labels in kFrameLossRows exactly. If one is changed alone, its row is
// saved at the end of each edit like the others.
const char16_t* const kFrameLossRewriteOnly[] = {u"Step width absolute:",
                                                 u"User def. max. data rate absolute:"};

// Byte 18 chooses the rate rows: 0 shows none of them, 1 the three for all frames, 2 the eight per
// frame, which gives 7, 10 or 15 rows in all. The eight rates fill 31 to 62, right behind the
// threshold at 27 to 30.
const RfcTestRow kFrameLoss02Rows[] = {
    DurationRow(),
    TestChoice(u"Step width value type:", 11, kTrafficValueTypes),
    Percent(u"Step width relative:", 16),
    Rate(u"Step width absolute:", 12, kMbit3, 0.001, 100.0),
    TestChoice(u"Get max. data rate from:", 18, kFrameLossSource),
    TestChoice(u"User def. max. data rate value type:", 19, kTrafficValueTypes, 18, 1),
    Percent(u"User def. max. data rate relative:", 24, 18, 1),
    Rate(u"User def. max. data rate absolute:", 20, kMbit3, 0.001, 100.0, 18, 1),
    FrameRates(31, 18),
    TestChoice(u"Use threshold:", 26, kHcfgNoYes),
    ThresholdTestRow(27, kMbit3),
};

// Bytes 18 and 19 hold the shortfall and pause frame choices here, not the rate source and value
// type of the two tables above, so offsets cannot be carried over between the layouts.
const RfcTestRow kFrameLoss03Rows[] = {
    DurationRow(),
    TestChoice(u"Step width value type:", 11, kTrafficValueTypes),
    Percent(u"Step width relative:", 16),
    Rate(u"Step width absolute:", 12, kMbit3, 0.001, 100.0),
    TestChoice(u"Threshold shortfall behavior:", 18, kShortfall),
    TestChoice(u"Pause frame behavior:", 19, kPauseFrame),
};

const RfcTestRow kLatencyRows[] = {DurationRow(), Repetitions(11)};

// Two independent conditions: byte 12 chooses the rate rows and byte 20 the threshold rows. The
// source value 3 shows no rate row. The eight thresholds fill 25 to 56, so the frame rates start
// at 57. With both set to per frame, the page has 20 rows.
const RfcTestRow kLatency02Rows[] = {
    DurationRow(),
    Repetitions(11),
    TestChoice(u"Get max. data rate from:", 12, kLatencySource),
    TestChoice(u"Max. data rate value type:", 13, kTrafficValueTypes, 12, 1),
    Percent(u"Max. data rate relative:", 18, 12, 1),
    Rate(u"Max. data rate absolute:", 14, kMbit3, 0.001, 1000.0, 12, 1),
    FrameRates(57, 12),
    TestChoice(u"Get threshold type:", 20, kThresholdType),
    ThresholdTestRow(21, u"%.3f ms", 20, 0),
    FrameThresholds(25, u"%.3f ms", 20),
};

// Byte 12 is the pause frame choice here, where kLatency02Rows has its rate source.
const RfcTestRow kLatency03Rows[] = {
    DurationRow(),
    Repetitions(11),
    TestChoice(u"Pause frame behavior:", 12, kPauseFrame),
};

// Uses the same offsets as kFrameLossRows, but the percents are Percent2 rows and so keep their
// hundredths.
const RfcTestRow kThroughPutRows[] = {
    DurationRow(),
    TestChoice(u"Result accuracy value type:", 11, kTrafficValueTypes),
    Percent2(u"Result accuracy relative:", 16, 100.0),
    Rate(u"Result accuracy absolute:", 12, kMbit1, 0.1, 1000.0),
    TestChoice(u"Get max. data rate from:", 18, kCommonSource),
    TestChoice(u"User def. max. data rate value type:", 19, kTrafficValueTypes),
    Percent2(u"User def. max. data rate relative:", 24, 100.0),
    Rate(u"User def. max. data rate absolute:", 20, kMbit1, 0.1, 1000.0),
};

// A macro, because an array cannot be spliced into another array's initializer. The four rows
// cover the bytes 7 to 17, so each table using it goes on at 18.
#define RFC_ACCURACY_ROWS                                                                                    \
    DurationRow(), TestChoice(u"Result accuracy value type:", 11, kTrafficValueTypes),                       \
        Percent2(u"Result accuracy relative:", 16, 10.0),                                                    \
        Rate(u"Result accuracy absolute:", 12, kMbit3, 0.001, 1000.0)

// Only the threshold rows depend on a choice: byte 26 shows either the one at 27 or the eight at
// 31 to 62. The rate rows stay in view whatever byte 18 holds.
const RfcTestRow kThroughPut02Rows[] = {
    RFC_ACCURACY_ROWS,
    TestChoice(u"Get max. data rate from:", 18, kCommonSource),
    TestChoice(u"User def. max. data rate value type:", 19, kTrafficValueTypes),
    Percent2(u"User def. max. data rate relative:", 24, 10.0),
    Rate(u"User def. max. data rate absolute:", 20, kMbit3, 0.001, 1000.0),
    TestChoice(u"Get threshold type:", 26, kThresholdType),
    ThresholdTestRow(27, kMbit3, 26, 0),
    FrameThresholds(31, kMbit3, 26),
};

const RfcTestRow kThroughPut03Rows[] = {
    RFC_ACCURACY_ROWS,
    TestChoice(u"Threshold shortfall behavior:", 18, kShortfall),
    TestChoice(u"Pause frame behavior:", 19, kPauseFrame),
};

// The test method takes byte 18, which moves the shortfall and pause frame choices one byte up
// from where kThroughPut03Rows has them.
const RfcTestRow kThroughPut04Rows[] = {
    RFC_ACCURACY_ROWS,
    TestChoice(u"Test method:", 18, kTestMethod),
    TestChoice(u"Threshold shortfall behavior:", 19, kShortfall),
    TestChoice(u"Pause frame behavior:", 20, kPauseFrame),
};

// The optimized procedure at 19 moves the last two choices up once more, to 20 and 21. Its row
// shows for either test method.
const RfcTestRow kThroughPut05Rows[] = {
    RFC_ACCURACY_ROWS,
    TestChoice(u"Test method:", 18, kTestMethod),
    TestChoice(u"Optimized procedure:", 19, kOptimized),
    TestChoice(u"Threshold shortfall behavior:", 20, kShortfall),
    TestChoice(u"Pause frame behavior:", 21, kPauseFrame),
};

#undef RFC_ACCURACY_ROWS

} // namespace

// Saving is enough without a refill, since no row of this table depends on another's value.
CRfcFrameLoss::CRfcFrameLoss(CWnd* pParent)
    : CRfcTestPage(pParent, kFrameLossRows, RfcAfterEdit::SaveOnly, true, kFrameLossRewriteOnly) {}
// Needs the refill because byte 18 changes which rows exist. The page itself passes false for the
// comma, so at the end of an edit only the frame rate rows allow one, through their own flag.
CRfcFrameLoss02::CRfcFrameLoss02(CWnd* pParent)
    : CRfcTestPage(pParent, kFrameLoss02Rows, RfcAfterEdit::SaveAndRefill, false) {}
CRfcFrameLoss03::CRfcFrameLoss03(CWnd* pParent)
    : CRfcTestPage(pParent, kFrameLoss03Rows, RfcAfterEdit::SaveAndRefill, true) {}
// Nothing is written at the end of an edit; the values reach the block when SaveGrid is next
// called.
CRfcLatency::CRfcLatency(CWnd* pParent) : CRfcTestPage(pParent, kLatencyRows, RfcAfterEdit::Nothing, true) {}
// The refill makes a change of rate source or threshold type show its rows at once.
CRfcLatency02::CRfcLatency02(CWnd* pParent)
    : CRfcTestPage(pParent, kLatency02Rows, RfcAfterEdit::SaveAndRefill, true) {}
CRfcLatency03::CRfcLatency03(CWnd* pParent)
    : CRfcTestPage(pParent, kLatency03Rows, RfcAfterEdit::SaveAndRefill, true) {}
// Unlike CRfcFrameLoss it names no rewrite-only rows, so its absolute values are saved as soon as
// their edit ends.
CRfcThroughPut::CRfcThroughPut(CWnd* pParent)
    : CRfcTestPage(pParent, kThroughPutRows, RfcAfterEdit::SaveOnly, true) {}
// The refill swaps the single threshold row and the eight per frame when byte 26 changes.
CRfcThroughPut02::CRfcThroughPut02(CWnd* pParent)
    : CRfcTestPage(pParent, kThroughPut02Rows, RfcAfterEdit::SaveAndRefill, true) {}
CRfcThroughPut03::CRfcThroughPut03(CWnd* pParent)
    : CRfcTestPage(pParent, kThroughPut03Rows, RfcAfterEdit::SaveAndRefill, true) {}
CRfcThroughPut04::CRfcThroughPut04(CWnd* pParent)
    : CRfcTestPage(pParent, kThroughPut04Rows, RfcAfterEdit::SaveAndRefill, true) {}
CRfcThroughPut05::CRfcThroughPut05(CWnd* pParent)
    : CRfcTestPage(pParent, kThroughPut05Rows, RfcAfterEdit::SaveAndRefill, true) {}

// The included list is expanded with this macro, one HCFG_RUBRIC_PAGE for each class it names. A
// new page class needs an entry there as well as its constructor above.
#define RFC_TEST_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "rfctestpagelist.inc"
#undef RFC_TEST_PAGE
