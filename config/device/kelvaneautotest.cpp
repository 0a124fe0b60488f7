// The copper test unit's auto-test profile pages. A profile lists up to 15
// positions in its order list; each dedicated position names a step record
// with its test kind and the settings of that kind. The fill shows the
// dedicated positions and the first free one ("Not dedicated"); choosing a
// test there adds a step, setting a step back to "Not dedicated" removes it
// and every later one.
#include "copperpages.h"

#include "hcfgpagehelpers.h"

#include <algorithm>
#include <optional>
#include <span>

// Where a layout keeps its fields; -1: the layout has none.
struct AutoTestLayout {
    int nVersion; // 1 to 9
    // Two bytes an entry. State 2 keeps an entry off the page, 0 marks it free, and SaveStep
    // writes 1 when a test is added.
    int nOrder;   // 15 entries {step record, state}
    // Starts right behind the order list: 5 + 15 * 2 = 0x23 in the first layout.
    int nSteps;   // 15 records of nStepSize bytes
    int nStepSize;
    int nName;
    int nNotice;
    int nHardware;
    // With two bytes a mask cannot hold bit 0x10000, so "Fast cable check" is offered only from
    // layout 8 on, where the width is 4.
    int nMaskWidth; // 2 or 4: test kind and jack assignment masks
    int nTestMask;
    int nJackMasks;
    int nJacks;
    int nStartMask;
    int nCommandMask;
    int nVoltageMask;
    int nFrequencyMask; // u8
};

namespace {

// The row index is the version minus one; the constructors below rely on it. The step records end
// where the name begins: in layout 9, 0x24 + 15 * 82 = 0x4f2. A new row can be checked the same
// way.
const AutoTestLayout kAutoTestLayouts[] = {
    {1, 5, 0x23, 8, 0x9b, -1, -1, 2, 0xb4, 0xb6, 5, -1, 0xc5, -1, 0xc4},
    {2, 5, 0x23, 9, 0xaa, -1, -1, 2, 0xc3, 0xc5, 5, -1, 0xd3, -1, -1},
    {3, 5, 0x23, 10, 0xb9, -1, -1, 2, 0xd2, 0xd4, 8, 0xe6, 0xe8, 0xea, -1},
    {4, 5, 0x23, 10, 0xb9, -1, -1, 2, 0xd2, 0xd4, 8, 0xe6, 0xe8, 0xea, -1},
    {5, 5, 0x23, 10, 0xb9, 0xd2, -1, 2, 0x104, 0x106, 8, 0x118, 0x11a, 0x11c, -1},
    {6, 5, 0x23, 11, 0xc8, 0xe1, -1, 2, 0x113, 0x115, 8, 0x127, 0x129, 0x12b, -1},
    {7, 6, 0x24, 11, 0xc9, 0xe2, 5, 2, 0x114, 0x116, 8, 0x128, 0x12a, 0x12c, -1},
    {8, 6, 0x24, 11, 0xc9, 0xe2, 5, 4, 0x114, 0x118, 8, 0x13a, 0x13c, 0x13e, -1},
    {9, 6, 0x24, 82, 0x4f2, 0x50b, 5, 4, 0x53d, 0x541, 8, 0x563, 0x565, 0x567, -1},
};

// Counts the entries of the order list and the step records alike, so it also bounds a step number
// read from an entry.
constexpr int kPositions = 15;
// The field behind the name starts 25 bytes after it in each layout, one more than the characters
// allowed here.
constexpr int kProfileNameChars = 24;
constexpr int kNoticeChars = 49;

// The values are the bytes stored in a step. Only kinds the code treats specially have a name; 9,
// 10, 13 and 14 appear in kTests alone.
enum Kind : DWORD {
    kVoltageDc = 0,
    kVoltageAc = 1,
    kCurrent = 2,
    kLoop = 3,
    kIsolation = 4,
    kCapacitance = 5,
    kLcl = 6,
    kNext = 7,
    kRemote = 8,
    kRSym = 11,
    kCSym = 12,
    kVoltage = 15,
    kFastCheck = 16,
    kNotDedicated = 255,
};

// The third value is the bit that offers the test, 1 shifted left by the kind: kind 11 has 0x800.
// "Not dedicated" has no bit, and the fill decides by position whether to offer it.
const HcfgOption kTests[] = {
    {u"Not dedicated", kNotDedicated},
    {u"U= (DC voltage measurement)", 0, 0x1},
    {u"U~ (AC voltage measurement)", 1, 0x2},
    {u"I= (DC current measurement)", 2, 0x4},
    {u"R (Loop resistance measurement)", 3, 0x8},
    {u"Iso. (Isolation resistance measurement)", 4, 0x10},
    {u"C (Capacitance measurement)", 5, 0x20},
    {u"LCL (Unbalance @1 MHz)", 6, 0x40},
    {u"NEXT (Near-end crosstalk @1 MHz)", 7, 0x80},
    {u"Sig. (Termination detection)", 10, 0x400},
    {u"Rem. (Remote control of loop assistance)", 8, 0x100},
    {u"Rem.FT", 9, 0x200},
    {u"R SYM (Resistance symmetry)", 11, 0x800},
    {u"C SYM (Capacitive symmetry)", 12, 0x1000},
    {u"Temp. (FT)", 13, 0x2000},
    {u"U (FT)", 14, 0x4000},
    {u"U (Voltage measurement)", 15, 0x8000},
    {u"Fast cable check", 16, 0x10000},
};
// The availability bit of a test kind; 0 for a kind the table lacks.
DWORD KindBit(DWORD kind) {
    // A result of 0 makes the jack row offer nothing, since no mask can match it.
    for (const HcfgOption& option : kTests)
        if (option.dwValue == kind) return option.dwGate;
    return 0;
}

// The index is the stored jack number and also the index of the jack's mask. Layouts 1 and 2 use
// the first five only.
const char16_t* const kWireJacks[] = {u"a1/T1 - b1/R1",
                                      u"a1/T1 - GND",
                                      u"b1/R1 - GND",
                                      u"a1/T1 - b1/R1 - GND",
                                      u"a1/T1 - b1/R1 - GND - opt.",
                                      u"a1/T1 - opt.",
                                      u"b1/R1 - opt.",
                                      u"a1/T1 - b1/R1 - opt."};
// Must stay parallel to kWireJacks, since both are indexed by the same stored byte. Index 4, all
// four wires, is the one a NEXT step gets.
const char16_t* const kPairJacks[] = {u"T1 - R1",           u"T1 - T2", u"R1 - T2", u"T1 - R1 - T2",
                                      u"T1 - R1 - T2 - R2", u"T1 - R2", u"R1 - R2", u"T1 - R1 - R2"};

// The bits do not follow the values: the pause has value 0 but bit 0x2.
const HcfgOption kStart[] = {{u"Pause: manuel loop", 0, 0x2}, {u"Automatic start", 1, 0x1}};
const HcfgOption kIsoLimitHw2[] = {{u"Automatic (to 1 GOhm)", 0},
                                   {u"Range 1 (to 1 GOhm)", 1},
                                   {u"Range 2 (to 100 MOhm)", 2},
                                   {u"Range 3 (to 10 MOhm)", 3},
                                   {u"Range 4 (to 1 MOhm)", 4}};
const HcfgOption kIsoLimitHw3[] = {{u"Automatic (to 1 GOhm)", 0},
                                   {u"Range 1 (25 MOhm - 1 GOhm)", 1},
                                   {u"Range 2 (2 MOhm - 500 MOhm)", 2},
                                   {u"Range 3 (200 kOhm - 50 MOhm)", 3},
                                   {u"Range 4 (0,1 kOhm - 5 MOhm)", 4}};
const HcfgOption kVoltages[] = {{u"Off", 0, 0x1},  {u"5 V", 1, 0x2},   {u"8 V", 2, 0x4},
                                {u"10 V", 3, 0x8}, {u"13 V", 4, 0x10}, {u"105 V", 5, 0x20}};
// There is no entry for 0, which the fill replaces by 2. Values 6 to 13 share bit 0x40, so they
// are offered together or not at all.
const HcfgOption kCommands[] = {{u"Short circuit a/T-b/R", 1, 0x2},
                                {u"Exchange connect", 2, 0x4},
                                {u"Short circuit a/t-b/r-GND", 3, 0x8},
                                {u"Open circuit", 4, 0x10},
                                {u"Tone mode", 5, 0x20},
                                {u"Port 1 loop 3 seconds (90x)", 6, 0x40},
                                {u"Port 1+3 connect (90x)", 7, 0x40},
                                {u"Port 1+2 & 3+4 connect (90x)", 8, 0x40},
                                {u"Port 1+4 connect (90x)", 9, 0x40},
                                {u"Port 1+4 loop (90x)", 10, 0x40},
                                {u"Port 4 loop 3 seconds (90x)", 11, 0x40},
                                {u"Port 2+4 connect (90x)", 12, 0x40},
                                {u"Port 3+4 connect (90x)", 13, 0x40},
                                {u"Switch 600 Ohm", 14, 0x80}};
const HcfgOption kInputResistance[] = {{u"High-resistance", 0}, {u"Low-resistance (167 kOhm load)", 1}};
const HcfgOption kSwitch[] = {{u"Off", 0}, {u"On", 1}};
const HcfgOption kHardware[] = {{u"HW 2", 0}, {u"HW 3", 1}, {u"HW 4", 2}};
// The values are indexes into kPrefixTexts: 5 is the blank, 6 is "k" and 7 is "M".
const HcfgOption kPrefixChoice[] = {{u"None", 5}, {u"Kilo", 6}, {u"Mega", 7}};

// Indexed by the prefix byte of a threshold record; index 3 is "m" and index 1 is "n", the ones
// CorrectPrefix sets for current and capacitance.
const char16_t* const kPrefixTexts[] = {u"p", u"n", u"\u00b5", u"m", u"d", u" ", u"k", u"M", u"G"};

// Marks kept in place of a number. They lie far above 999999, the highest threshold an edit lets
// through, so no typed figure can turn into one.
constexpr DWORD kStar = 0xFFFFFFFD;
constexpr DWORD kHash = 0xF0000000;
constexpr DWORD kAbsentRecord = 0xFFFFFFFE;
constexpr COLORREF kThresholdColour = RGB(245, 200, 200);

// The rows a fill makes; the save reads them in the same order.
enum AutoTestRow {
    // The order carries meaning: the fill gives kSwitchRow and everything after it the threshold
    // colour. A new field that is no threshold belongs before kSwitchRow.
    kName,
    kNotice,
    kHardwareRow,
    kTest,
    kJack,
    kStartRow,
    kWait,
    kFrequencyRow,
    kIsoLimit,
    kSusceptibilityRow,
    kPolarityRow,
    kVoltageRow,
    kCommand,
    kInputResistanceRow,
    kSwitchRow,
    kOk,
    kFail,
    kPrefix,
};

// Step record fields.
constexpr int kKind = 0, kJackAt = 1, kStartAt = 2, kWaitAt = 3, kSusceptibilityAt = 7, kPolarityAt = 8,
              kVoltageAt = 9, kInputResistanceAt = 10, kSwitchAt = 11, kRecordsAt = 12, kRecordSize = 10;
// In the first layout byte 5 holds the capacitance frequency. Later layouts lack that field, so
// the limit and the command each move down by one.
int IsoLimitAt(const AutoTestLayout& l) {
    return l.nVersion == 1 ? 6 : 5;
}
int CommandAt(const AutoTestLayout& l) {
    return l.nVersion == 1 ? 7 : 6;
}

bool IsOneOf(DWORD kind, std::initializer_list<DWORD> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The threshold records a kind shows: their names and units.
struct ThresholdRecord {
    int nRecord;
    CString name; // short name and line, or the record's own name
    // A unit that begins with a blank is shown without a prefix; ThresholdText tests that first
    // character.
    const char16_t* pszUnit = u"";
    bool bPrefixRow;
    bool bHash; // "#" shown and entered
};
// The list drives both the rows and their texts. nRecord is the index of the record within the
// step, so the order here has to follow the stored records. Kinds without a case get an empty list
// and show the threshold switch alone.
std::vector<ThresholdRecord> Thresholds(DWORD kind) {
    static const char16_t* const lines[] = {u"a1/T1 - b1/R1", u"a1/T1 - GND", u"b1/R1 - GND"};
    std::vector<ThresholdRecord> out;
    auto lineRecords = [&](const char16_t* shortName, const char16_t* unit, bool prefixRow) {
        for (int k = 0; k < 3; ++k)
            out.push_back({k, CString(shortName) + u" " + lines[k], unit, prefixRow, false});
    };
    switch (kind) {
    case kVoltage:
        // Records 0 to 2 are the DC values of the three lines and 3 to 5 the AC values, so k % 3
        // picks the line.
        for (int k = 0; k < 6; ++k)
            out.push_back({k, CString(k < 3 ? u"U=" : u"U~") + u" " + lines[k % 3], u" V", false, false});
        break;
    case kLcl:
    case kNext:
        out.push_back(
            {0, CString(kind == kLcl ? u"LCL" : u"NEXT") + u" a1/T1 - b1/R1 - GND", u" dB", false, false});
        break;
    case kCurrent:
        lineRecords(u"I", u"A", false);
        break;
    case kLoop:
        lineRecords(u"R", u"Ohm", true);
        break;
    case kIsolation:
        lineRecords(u"Iso-R", u"Ohm", true);
        break;
    case kCapacitance:
        lineRecords(u"C", u"F", false);
        break;
    case kRSym: {
        static const char16_t* const names[] = {u"R sym Rs",    u"R sym R a1/T1",      u"R sym R b1/R1",
                                                u"R sym R GND", u"R sym delta R abs.", u"R sym delta R rel.",
                                                u"R sym WUmax."};
        // Record 5 is a percentage and gets no prefix row. Record 4 is the only one that shows
        // "#", and SaveStep and OnEndEditCell test for the same record on their own.
        for (int k = 0; k < 7; ++k)
            out.push_back({k, names[k], k == 5 ? u"%" : u"Ohm", k != 5, k == 4});
        break;
    }
    case kCSym: {
        static const char16_t* const names[] = {u"C sym Cm",           u"C sym C ab / TR",
                                                u"C sym C aE / TGND",  u"C sym C bE / RGND",
                                                u"C sym delta C abs.", u"C sym delta C rel."};
        for (int k = 0; k < 6; ++k)
            out.push_back({k, names[k], k == 5 ? u"%" : u"F", false, false});
        break;
    }
    default:
        break;
    }
    return out;
}
// Only for these kinds does the value kAbsentRecord in a record's first four bytes hide its rows.
bool SkipsAbsentRecords(DWORD kind) {
    return kind == kRSym || kind == kCSym;
}

// Brings a record's prefix into the range of its kind: both
// prefixes of the record are written when the OK prefix is out of range.
void CorrectPrefix(HcfgBytes record, DWORD kind, int k) {
    // A record is the OK value in bytes 0 to 3 with its prefix in byte 4, then the FAIL value in
    // bytes 5 to 8 with its prefix in byte 9.
    const DWORD ok = HcfgGetField(record, 4, 1);
    DWORD wanted = ok;
    if (kind == kCurrent)
        wanted = 3;
    else if (kind == kCapacitance || (kind == kCSym && k <= 4))
        wanted = 1;
    else if ((kind == kLoop || kind == kIsolation || kind == kRSym) && (ok < 5 || ok > 7))
        wanted = 7;
    if (wanted == ok) return;
    HcfgSetField(record, 4, 1, wanted);
    HcfgSetField(record, 9, 1, wanted);
}

CString ThresholdText(DWORD value, DWORD prefix, const ThresholdRecord& t) {
    // The marks are tested before formatting, as they would otherwise show as very large numbers.
    // An ordinary 250 with prefix 6 and unit "Ohm" gives "250 kOhm"; a prefix beyond the table is
    // left out.
    if (value == kStar) return u"*";
    if (t.bHash && value == kHash) return u"#";
    CString text;
    if (t.pszUnit[0] == u' ') // "%lu V", "%lu dB"
        text.Format(u"%lu%s", (unsigned long)value, t.pszUnit);
    else
        text.Format(u"%lu %s%s", (unsigned long)value,
                    prefix < std::size(kPrefixTexts) ? kPrefixTexts[prefix] : u"", t.pszUnit);
    return text;
}

// A position's step record (empty when it lies outside the block).
HcfgBytes StepBytes(HcfgBytes bytes, const AutoTestLayout& l, int step) {
    // The result is a view into the block, so writing to it changes the block. Offsets inside it
    // count from the step's start: step 2 of layout 9 begins at 36 + 82 * 2 = 200.
    const int at = l.nSteps + l.nStepSize * step;
    if (!bytes.Has(at, l.nStepSize)) return {};
    return {bytes.pData + at, l.nStepSize};
}
HcfgBytes RecordBytes(HcfgBytes step, int k) {
    // The seventh record, k = 6, takes bytes 72 to 81 and ends the 82-byte step of layout 9. The
    // shorter steps of the other layouts have no room for a record, so the result is empty there.
    const int at = kRecordsAt + kRecordSize * k;
    if (!step.Has(at, kRecordSize)) return {};
    return {step.pData + at, kRecordSize};
}

std::span<const HcfgOption> IsoLimits(const AutoTestLayout& l, HcfgBytes bytes) {
    // Layouts before the seventh have no hardware byte, so it must not be read for them.
    if (l.nVersion < 7) return kKelvaneIsoLimits;
    return HcfgGetField(bytes, l.nHardware, 1) == 0 ? std::span<const HcfgOption>(kIsoLimitHw2)
                                                    : std::span<const HcfgOption>(kIsoLimitHw3);
}

// The jack assignment texts for a kind: pair notation for NEXT from the
// fourth layout on.
std::vector<CString> JackTexts(const AutoTestLayout& l, DWORD kind) {
    const bool pairs = l.nVersion >= 4 && kind == kNext;
    std::vector<CString> texts;
    // Limited to the layout's own jacks, so that an index into the result is always a jack number.
    for (int j = 0; j < l.nJacks; ++j)
        texts.emplace_back(pairs ? kPairJacks[j] : kWireJacks[j]);
    return texts;
}

// The jack assignment a new step of the kind starts with.
DWORD NewJack(const AutoTestLayout& l, DWORD kind) {
    // These are jack numbers, not positions in the offered list. For NEXT and LCL they are the
    // same ones SaveStep enforces.
    if (kind == kNext) return 4;
    if (kind == kLcl) return 3;
    if (l.nVersion >= 2 && (kind == kRSym || kind == kCSym)) return 3;
    if (l.nVersion >= 8 && kind == kFastCheck) return 3;
    return 0;
}

// The plain choice rows of a step: the field, its options and the ones
// the block offers.
struct StepChoice {
    int nOffset;
    std::span<const HcfgOption> options;
    DWORD dwOffered = kHcfgAllOffered;
};
// Fill and save both get a row's offset and options here, so they cannot disagree on where a value
// lies. A result of none means the row needs handling of its own in their switch statements.
std::optional<StepChoice> StepChoiceOf(const AutoTestLayout& l, HcfgBytes bytes, int field) {
    auto mask = [&](int offset, int width = 2) {
        // A layout without the mask offers every option.
        return offset < 0 ? kHcfgAllOffered : HcfgGetField(bytes, offset, width);
    };
    switch (field) {
    case kStartRow:
        return StepChoice{kStartAt, kStart, mask(l.nStartMask)};
    case kFrequencyRow:
        return StepChoice{5, kKelvaneFrequencies, mask(l.nFrequencyMask, 1)};
    case kIsoLimit:
        return StepChoice{IsoLimitAt(l), IsoLimits(l, bytes)};
    case kSusceptibilityRow:
        return StepChoice{kSusceptibilityAt, kKelvaneSusceptibilities};
    case kPolarityRow:
        return StepChoice{kPolarityAt, kKelvanePolarities};
    case kVoltageRow:
        return StepChoice{kVoltageAt, kVoltages, mask(l.nVoltageMask)};
    case kCommand:
        return StepChoice{CommandAt(l), kCommands, mask(l.nCommandMask)};
    case kInputResistanceRow:
        return StepChoice{kInputResistanceAt, kInputResistance};
    case kSwitchRow:
        return StepChoice{kSwitchAt, kSwitch};
    default:
        return std::nullopt;
    }
}

} // namespace

CKelvaneAutoTestPage::CKelvaneAutoTestPage(CWnd* pParent, const AutoTestLayout& layout)
    : CHcfgFillSavePage(pParent), m_Layout(layout) {}

// The version counts from 1 and the table from 0. The classes differ in nothing but the layout
// they pass on.
#define HCFG_KELVANE_AUTO_TEST_CREATOR(cls, version)                                                         \
    cls::cls(CWnd* pParent) : CKelvaneAutoTestPage(pParent, kAutoTestLayouts[version - 1]) {}
HCFG_KELVANE_AUTO_TEST_CREATOR(CKelvaneAutoTest01, 1)
HCFG_KELVANE_AUTO_TEST_CREATOR(CKelvaneAutoTest02, 2)
HCFG_KELVANE_AUTO_TEST_CREATOR(CKelvaneAutoTest03, 3)
HCFG_KELVANE_AUTO_TEST_CREATOR(CKelvaneAutoTest04, 4)
HCFG_KELVANE_AUTO_TEST_CREATOR(CKelvaneAutoTest05, 5)
HCFG_KELVANE_AUTO_TEST_CREATOR(CKelvaneAutoTest06, 6)
HCFG_KELVANE_AUTO_TEST_CREATOR(CKelvaneAutoTest07, 7)
HCFG_KELVANE_AUTO_TEST_CREATOR(CKelvaneAutoTest08, 8)
HCFG_KELVANE_AUTO_TEST_CREATOR(CKelvaneAutoTest09, 9)
#undef HCFG_KELVANE_AUTO_TEST_CREATOR

void CKelvaneAutoTestPage::AddStepRows(HcfgBytes bytes, int i, std::vector<CString>& labels) {
    const AutoTestLayout& l = m_Layout;
    const HcfgBytes step = StepBytes(bytes, l, m_Positions[size_t(i)].nStep);
    const int n = i + 1;
    // Read from the bytes of the fill, where a free position has already been set to "Not
    // dedicated".
    const DWORD kind = HcfgGetField(step, kKind, 1);
    // A row and its label are added together, as FillFrom pairs the two lists by index. A row
    // pushed without a label would shift all labels after it.
    auto add = [&](int field, const char16_t* label, int record = -1) {
        m_Rows.push_back({field, i, record});
        labels.push_back(FormatNumbered(label, n));
    };
    add(kTest, u"%d. Test:");
    if (kind == kNotDedicated) return;
    add(kJack, u"%d. Jack assignment:");
    // The version tests here and below follow the length of the step. Susceptibility at byte 7,
    // for example, needs the 9-byte step of layout 2, and the voltage at byte 9 the 10-byte step
    // of layout 3.
    if (kind == kLoop || (l.nVersion >= 9 && kind == kRSym)) add(kStartRow, u"%d. Start function:");
    add(kWait, u"%d. Wait for the next test:");
    if (l.nVersion == 1 && kind == kCapacitance) add(kFrequencyRow, u"%d. C frequency:");
    if (kind == kIsolation) add(kIsoLimit, u"%d. Iso-R measure limit:");
    if (l.nVersion >= 2 &&
        (IsOneOf(kind, {kLoop, kCapacitance, kRSym, kCSym}) || (l.nVersion >= 4 && kind == kIsolation)))
        add(kSusceptibilityRow, u"%d. Susceptibility:");
    if (l.nVersion >= 2 && kind == kIsolation) add(kPolarityRow, u"%d. Polarity:");
    if (l.nVersion >= 3 && kind == kIsolation) add(kVoltageRow, u"%d. Voltage:");
    if (kind == kRemote) add(kCommand, u"%d. Command:");
    if (l.nVersion >= 6 && IsOneOf(kind, {kVoltageDc, kVoltageAc, kVoltage}))
        add(kInputResistanceRow, u"%d. Input resistance:");
    // The first comparison covers the kinds 0 to 7, from DC voltage to NEXT.
    if (l.nVersion < 9 || !(kind <= kNext || kind == kRSym || kind == kCSym || kind == kVoltage)) return;
    add(kSwitchRow, u"%d. Threshold:");
    // The threshold rows exist only while the switch is on, so changing it changes the number of
    // rows and needs a new fill.
    if (HcfgGetField(step, kSwitchAt, 1) != 1) return;
    const CString base = FormatNumbered(u"%d. Threshold:", n);
    for (const ThresholdRecord& t : Thresholds(kind)) {
        const HcfgBytes record = RecordBytes(step, t.nRecord);
        if (!record.pData) continue;
        if (SkipsAbsentRecords(kind) && HcfgGetField(record, 0, 4) == kAbsentRecord) continue;
        // Done before the texts are made, so that value and prefix rows show the corrected prefix.
        // It changes the fill's copy, not the block.
        CorrectPrefix(record, kind, t.nRecord);
        const CString stem = base + u" " + t.name + u" ";
        // The FAIL row must follow its OK row directly: OnEndEditCell finds the partner one row
        // below or above. It also looks for these label texts, including the two blanks after
        // "OK".
        m_Rows.push_back({kOk, i, t.nRecord});
        labels.push_back(stem + u"OK  value:");
        m_Rows.push_back({kFail, i, t.nRecord});
        labels.push_back(stem + u"FAIL value:");
        if (t.bPrefixRow) {
            m_Rows.push_back({kPrefix, i, t.nRecord});
            labels.push_back(stem + u"unit prefix:");
        }
    }
}

void CKelvaneAutoTestPage::FillGrid() {
    const HcfgBytes block = HcfgBlockBytes(m_pBlock);
    // The fill works on a copy because it corrects prefixes, kinds and commands on the way.
    // Showing a page therefore leaves the block as it is. A missing block gives an empty copy.
    m_Shown.assign(block.pData, block.pData + (block.pData ? block.nLength : 0));
    FillFrom({m_Shown.data(), int(m_Shown.size())});
}

void CKelvaneAutoTestPage::FillFrom(HcfgBytes bytes) {
    const AutoTestLayout& l = m_Layout;

    // The listed positions: entries not of state 2 that name a record of
    // the block.
    m_Positions.clear();
    for (int e = 0; e < kPositions; ++e) {
        const int at = l.nOrder + 2 * e;
        if (!bytes.Has(at, 2) || bytes.pData[at + 1] == 2) continue;
        // The step number comes from the block and may be anything up to 255; numbers from 15 on
        // are passed over. Positions follow the order list, not the order of the records.
        const int step = bytes.pData[at];
        if (step < kPositions && StepBytes(bytes, l, step).pData) m_Positions.push_back({e, step});
    }

    m_Rows.clear();
    std::vector<CString> labels;
    // Position -1 marks the rows of the whole profile. They come before all steps, which SaveGrid
    // relies on.
    m_Rows.push_back({kName, -1, -1});
    labels.emplace_back(u"Profile name:");
    if (l.nNotice >= 0) {
        m_Rows.push_back({kNotice, -1, -1});
        labels.emplace_back(u"Notice:");
    }
    if (l.nHardware >= 0) {
        m_Rows.push_back({kHardwareRow, -1, -1});
        labels.emplace_back(u"Kelvane HW:");
    }
    m_nUndedicated = -1;
    for (int i = 0; i < int(m_Positions.size()); ++i) {
        const Position& p = m_Positions[size_t(i)];
        const HcfgBytes step = StepBytes(bytes, l, p.nStep);
        // A free entry may still name a step with an old test in it. Setting the kind in the copy
        // makes it show as "Not dedicated".
        if (bytes.pData[l.nOrder + 2 * p.nEntry + 1] == 0) HcfgSetField(step, kKind, 1, kNotDedicated);
        AddStepRows(bytes, i, labels);
        if (HcfgGetField(step, kKind, 1) == kNotDedicated) {
            // The listing ends at the first free position, even if later entries are in use. With
            // the states 1, 1, 0, 1 three positions show, and the third is the free one.
            m_nUndedicated = i;
            break;
        }
    }

    // Grid row 0 is the header, so m_Rows[r] is shown in grid row r + 1 throughout this page.
    HcfgSetRowCount(m_Grid, 1 + int(m_Rows.size()));
    const DWORD testMask = HcfgGetField(bytes, l.nTestMask, l.nMaskWidth);
    for (size_t r = 0; r < m_Rows.size(); ++r) {
        const Row& row = m_Rows[r];
        const int g = int(r) + 1;
        HcfgSetLabel(m_Grid, g, labels[r]);
        if (row.nPosition < 0) {
            if (row.nField == kName)
                HcfgFillTextRow(m_Grid, g, bytes, l.nName, kProfileNameChars, HcfgText::BlankPadded);
            else if (row.nField == kNotice)
                HcfgFillTextRow(m_Grid, g, bytes, l.nNotice, kNoticeChars, HcfgText::BlankPadded);
            else
                HcfgFillChoiceRow(m_Grid, g, bytes, l.nHardware, 1, kHardware);
            continue;
        }
        // Fetched again for each row, because AddStepRows may have corrected the step since the
        // positions were collected.
        const HcfgBytes step = StepBytes(bytes, l, m_Positions[size_t(row.nPosition)].nStep);
        const DWORD kind = HcfgGetField(step, kKind, 1);
        // Has to come before the choice row is filled, so that it finds an option for the value: 2
        // is "Exchange connect".
        if (row.nField == kCommand && HcfgGetField(step, CommandAt(l), 1) == 0)
            HcfgSetField(step, CommandAt(l), 1, 2);
        if (const std::optional<StepChoice> choice = StepChoiceOf(l, bytes, row.nField))
            HcfgFillChoiceRow(m_Grid, g, step, choice->nOffset, 1, choice->options, choice->dwOffered);
        switch (row.nField) {
        case kTest: {
            std::vector<HcfgOption> offered;
            for (const HcfgOption& option : kTests) {
                const bool free = option.dwGate == 0;
                // "Not dedicated" is offered from layout 4 on and not in the first position. The
                // tests depend on their bit in the block's mask.
                if (free ? l.nVersion >= 4 && row.nPosition > 0 : (option.dwGate & testMask) != 0)
                    offered.push_back(option);
            }
            HcfgFillChoiceRow(m_Grid, g, step, kKind, 1, offered);
            break;
        }
        case kJack: {
            const DWORD bit = KindBit(kind);
            const std::vector<CString> all = JackTexts(l, kind);
            std::vector<CString> texts;
            int selected = -1;
            for (int j = 0; j < l.nJacks; ++j) {
                // Each jack has a mask of its own with one bit for each kind. In layout 8 the mask
                // of jack 3 is at 0x118 + 4 * 3 = 0x124.
                if (!bit || !(HcfgGetField(bytes, l.nJackMasks + l.nMaskWidth * j, l.nMaskWidth) & bit))
                    continue;
                // The selection counts the offered texts, not the jacks: if jacks 0, 3 and 4 are
                // offered and 3 is stored, it is 1.
                if (DWORD(j) == HcfgGetField(step, kJackAt, 1)) selected = int(texts.size());
                texts.push_back(all[size_t(j)]);
            }
            // The newer layouts show the last offered one for a stored one not offered.
            if (selected < 0 && l.nVersion >= 8) selected = int(texts.size()) - 1;
            HcfgFillListCell(m_Grid, g, texts, selected);
            break;
        }
        case kWait:
            HcfgFillNumberRow(m_Grid, g, step, kWaitAt, 2, u"%d ms");
            break;
        case kOk:
        case kFail: {
            const HcfgBytes record = RecordBytes(step, row.nRecord);
            ThresholdRecord t{};
            // The rows keep only the record's number, so its unit and marks are looked up again by
            // kind.
            for (const ThresholdRecord& each : Thresholds(kind))
                if (each.nRecord == row.nRecord) t = each;
            HcfgPlainCell(m_Grid, g);
            // Both values are shown with the OK prefix from byte 4, which is why changes to a
            // prefix are written to bytes 4 and 9 together.
            m_Grid.SetItemText(g, 1,
                               ThresholdText(HcfgGetField(record, row.nField == kOk ? 0 : 5, 4),
                                             HcfgGetField(record, 4, 1), t));
            break;
        }
        case kPrefix:
            HcfgFillChoiceRow(m_Grid, g, RecordBytes(step, row.nRecord), 4, 1, kPrefixChoice);
            break;
        }
        // Cells that were made read-only keep the colour they have.
        if (m_Grid.GetItemState(g, 1) & GVIS_READONLY) continue;
        const bool threshold = row.nField >= kSwitchRow;
        m_Grid.SetItemBkColour(g, 1, threshold ? kThresholdColour : HcfgEntryColour(row.nPosition + 1));
    }
    // Brings the row edited last back into view after a refill. The new fill may have fewer rows,
    // hence the comparison with the count.
    if (l.nVersion >= 3 && m_Grid.GetRowCount() > m_nEditedRow) m_Grid.EnsureVisible(m_nEditedRow, 1);
}

void CKelvaneAutoTestPage::SaveGrid() {
    const AutoTestLayout& l = m_Layout;
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    // The rows are read by their place in m_Rows, so a grid of another size cannot be matched to
    // them and is not saved.
    if (m_Grid.GetRowCount() != 1 + int(m_Rows.size())) return;
    // Without an edited cell nothing at all is written to the block.
    if (!HcfgAnyCellEdited(m_Grid, 1, m_Grid.GetRowCount())) return;
    size_t r = 0;
    // Stops at the first row of a step; SaveStep takes over from there with the same index.
    while (r < m_Rows.size() && m_Rows[r].nPosition < 0) {
        const int g = int(r) + 1;
        switch (m_Rows[r].nField) {
        case kName:
            HcfgSaveTextRow(m_Grid, g, bytes, l.nName, kProfileNameChars, HcfgText::BlankPadded,
                            kProfileNameChars);
            break;
        case kNotice:
            HcfgSaveTextRow(m_Grid, g, bytes, l.nNotice, kNoticeChars, HcfgText::ZeroFilled, kNoticeChars);
            break;
        default:
            HcfgSaveChoiceRow(m_Grid, g, bytes, l.nHardware, 1, kHardware);
            break;
        }
        ++r;
    }
    while (r < m_Rows.size())
        if (!SaveStep(bytes, r)) return;
}

// Reads the rows of one step from row r on and moves r past them; false
// when the save ends here (a step freed or added).
bool CKelvaneAutoTestPage::SaveStep(HcfgBytes bytes, size_t& r) {
    const AutoTestLayout& l = m_Layout;
    const int i = m_Rows[r].nPosition;
    const Position& p = m_Positions[size_t(i)];
    const HcfgBytes step = StepBytes(bytes, l, p.nStep);
    const int stateAt = l.nOrder + 2 * p.nEntry + 1;
    if (!step.pData || !bytes.Has(stateAt, 1)) return false; // not the block the rows were made for
    // A reference into the block: assigning to it below changes the order list at once.
    BYTE& state = bytes.pData[stateAt];

    // The kind the rows were made for, then the one chosen now.
    const DWORD rowsKind = HcfgGetField(step, kKind, 1);
    const bool kindEdited = HcfgCellEdited(m_Grid, int(r) + 1);
    // The full table is passed, not the offered part, so any test's text can be turned back into
    // its value.
    HcfgSaveChoiceRow(m_Grid, int(r) + 1, step, kKind, 1, kTests);
    ++r;
    // Read again after the save: this is the test chosen now, while rowsKind stays the one the
    // following rows were made for.
    const DWORD kind = HcfgGetField(step, kKind, 1);
    if (kindEdited && kind == kNotDedicated) {
        state = 0;
        // The later steps are cleared up to the free position, which needs no clearing. With five
        // positions shown and the last one free, freeing the second also clears the third and
        // fourth.
        const int end = m_nUndedicated >= 0 ? m_nUndedicated : int(m_Positions.size());
        for (int j = i + 1; j < end; ++j)
            HcfgSetField(StepBytes(bytes, l, m_Positions[size_t(j)].nStep), kKind, 1, kNotDedicated);
        return false;
    }
    // Only the free position gets starting values. Changing the test of a dedicated step keeps its
    // other fields.
    if (kindEdited && i == m_nUndedicated) {
        HcfgSetField(step, kJackAt, 1, NewJack(l, kind));
        HcfgSetField(step, kStartAt, 1, 0);
        // In milliseconds; 100 is also the lowest wait an edit accepts.
        HcfgSetField(step, kWaitAt, 2, kind == kRemote ? 1000 : 100);
        // Counts the records whose prefix is fixed for the kind. Capacitive symmetry has six
        // records, but the last is a percentage and is left out.
        const int prefixRecords = kind == kCurrent || kind == kCapacitance ? 3 : kind == kCSym ? 5 : 0;
        // Layouts before the ninth have no threshold records to prepare.
        for (int k = 0; k < prefixRecords && l.nVersion >= 9; ++k) {
            const DWORD prefix = kind == kCurrent ? 3 : 1;
            HcfgSetField(RecordBytes(step, k), 4, 1, prefix);
            HcfgSetField(RecordBytes(step, k), 9, 1, prefix);
        }
        state = 1;
        // Only the test row existed for the free position, so there is nothing more to read; the
        // next fill makes the other rows.
        return false;
    }
    for (; r < m_Rows.size() && m_Rows[r].nPosition == i; ++r) {
        const Row& row = m_Rows[r];
        const int g = int(r) + 1;
        // Unedited cells are skipped, so values the fill corrected only for display do not reach
        // the block through them.
        if (!HcfgCellEdited(m_Grid, g)) continue;
        // The options are not narrowed by the offered mask here, because the text alone has to be
        // found.
        if (const std::optional<StepChoice> choice = StepChoiceOf(l, bytes, row.nField))
            HcfgSaveChoiceRow(m_Grid, g, step, choice->nOffset, 1, choice->options);
        switch (row.nField) {
        case kJack: {
            // Searched in the complete list and not in the offered one, so the index found is the
            // jack number itself.
            const int found = HcfgFindCellText(m_Grid, g, JackTexts(l, kind), true);
            if (found >= 0) HcfgSetField(step, kJackAt, 1, DWORD(found));
            // These kinds have a fixed jack, which replaces whatever was chosen: 4 for NEXT in all
            // layouts, 3 for LCL up to layout 7.
            if (kind == kNext) HcfgSetField(step, kJackAt, 1, 4);
            if (kind == kLcl && l.nVersion <= 7) HcfgSetField(step, kJackAt, 1, 3);
            break;
        }
        case kWait:
            HcfgSaveNumberRow(m_Grid, g, step, kWaitAt, 2);
            break;
        case kOk:
        case kFail: {
            const HcfgBytes record = RecordBytes(step, row.nRecord);
            const CString text = HcfgCellText(m_Grid, g);
            // '#' only where the fill's kind shows it: R SYM record 4.
            const bool hash = rowsKind == kRSym && row.nRecord == 4;
            DWORD value = DWORD(HcfgReadInteger(text));
            // The marks come after the number is read and replace it.
            if (!text.IsEmpty() && text[0] == u'*') value = kStar;
            if (hash && !text.IsEmpty() && text[0] == u'#') value = kHash;
            HcfgSetField(record, row.nField == kOk ? 0 : 5, 4, value);
            // The value is meant in the prefix the row showed.
            CorrectPrefix(record, rowsKind, row.nRecord);
            break;
        }
        case kPrefix: {
            const HcfgBytes record = RecordBytes(step, row.nRecord);
            HcfgSaveChoiceRow(m_Grid, g, record, 4, 1, kPrefixChoice);
            // The prefix row stands for both values, so the FAIL prefix follows the OK prefix.
            HcfgSetField(record, 9, 1, HcfgGetField(record, 4, 1));
            break;
        }
        default:
            break;
        }
        // The cell counts as unedited from here on, so another save does not write it again.
        HcfgRememberCell(m_Grid, g);
    }
    return true;
}

void CKelvaneAutoTestPage::OnEndEditCell(int nRow, int nCol) {
    // An edit that changed nothing corrects nothing.
    if (!HcfgCellEdited(m_Grid, nRow)) return;
    // The handler tells the rows apart by their labels, so a label changed in AddStepRows or
    // FillFrom has to be changed here too.
    const CString label = m_Grid.GetItemText(nRow, 0);
    const CString text = HcfgCellText(m_Grid, nRow);
    const CString wait = u" next test:"; // the last ten characters of the wait label
    // A text that is no whole number is refused before a limit reads it.
    const bool threshold = label.Find(u"Threshold:") >= 0;
    // Comparing only the ending "next test:" leaves the position number in front out of it.
    if (label.Right(10) == wait.Right(10) && HcfgRefuseTypedNumber(m_Grid, nRow, 100, 5000, u"ms")) return;
    // A leading "#" is a mark, not a figure, and passes by the number check.
    if (threshold && !(!text.IsEmpty() && text[0] == u'#') &&
        HcfgRefuseTypedNumber(m_Grid, nRow, 0, 999999, u""))
        return;
    if (label.Right(10) == wait.Right(10)) {
        // Also puts the text into its usual form: 250 becomes "250 ms", and a 7000 that got this
        // far would become "5000 ms".
        const long long v = std::clamp<long long>(HcfgReadInteger(text), 100, 5000);
        HcfgSetCellText(m_Grid, nRow, FormatNumbered(u"%d ms", int(v)));
    }
    if (label == u"Profile name:") KeepCellLength(nRow, nCol, 0, kProfileNameChars);
    if (label == u"Notice:") KeepCellLength(nRow, nCol, 0, kNoticeChars);
    if (threshold) {
        long long v = HcfgReadInteger(text);
        if (v < 0 || v > 999999) {
            v = std::clamp<long long>(v, 0, 999999);
            HcfgSetCellText(m_Grid, nRow, FormatNumbered(u"%d", int(v)));
        }
        // For these names a large value is the good one; for the other thresholds a small one is.
        const bool higherIsBetter =
            label.Find(u"Iso-R") >= 0 || label.Find(u"LCL") >= 0 || label.Find(u"NEXT") >= 0;
        const bool hashRow = label.Find(u"R sym delta R abs.") >= 0;
        const bool ok = label.Find(u"OK  value:") >= 0;
        const bool fail = label.Find(u"FAIL value:") >= 0;
        if (ok || fail) {
            // Relies on the OK and FAIL rows of a record being neighbours, with OK on top.
            const int other = ok ? nRow + 1 : nRow - 1;
            const CString otherText = HcfgCellText(m_Grid, other);
            // When the partner holds a mark and a number was typed here, the partner takes the
            // number too, so that no mark faces a number.
            const bool marked = !otherText.IsEmpty() && (otherText[0] == u'*' || otherText[0] == u'#');
            // The typed value stands and the partner gives way. For a loop resistance, OK 300
            // above FAIL 250 raises FAIL to 300; for Iso-R, OK 100 with FAIL 150 lowers FAIL to
            // 100.
            const long long o = HcfgReadInteger(otherText);
            // The FAIL value may not lie on the good side of the OK value.
            const bool wrongSide = ok ? (higherIsBetter ? o > v : o < v) : (higherIsBetter ? o < v : o > v);
            // A mark applies to both values of a record, so it is copied to the partner as typed.
            if (!text.IsEmpty() && text[0] == u'*')
                HcfgSetCellText(m_Grid, other, text);
            else if (!text.IsEmpty() && text[0] == u'#' && hashRow)
                HcfgSetCellText(m_Grid, other, text);
            else if (marked || wrongSide)
                HcfgSetCellText(m_Grid, other, FormatNumbered(u"%d", int(v)));
        }
    }
    // Set before the refill, which scrolls to this row; FillFrom makes the same version test.
    if (m_Layout.nVersion >= 3) m_nEditedRow = nRow;
    // The save comes first: the fill builds its rows from the block, and an edit not yet stored
    // would be lost.
    SaveGrid();
    Refill();
}
