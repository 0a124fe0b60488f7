/*
 * Decodes auto-test records of types 200, 202 and 203 and renders them twice, as three grids for a
 * page and as CSV. ReadKelAutoTest turns the bytes into bounded tests whose slots still point into
 * the record. ElementOf then formats one slot by the rules of its type and also hands back raw
 * capacitances. Capacitances collects these per wire pair, and from them come the unbalance and
 * the line length. Both outputs share the setting rows, the heading choice and the slot
 * formatting, so a change there affects page and CSV alike.
 */
#include "kelautotest_data.h"

#include "coppercsv.h"
#include "resultblocks.h"
#include "kellabels.h"
#include "kelvalue.h"

#include <algorithm>

namespace {

// Offsets in the record body; the tests follow each other without gaps from byte 9, so test 2 of
// type 200 starts at 9 + 2 * 56 = 121.
constexpr size_t kResultFlag = 0, kTestCount = 8, kFirstTest = 9;
constexpr size_t kTime = 2, kFrequency = 4, kIsoRange = 5, kCommand = 6;
constexpr BYTE kByteNotSet = 0xFB;
constexpr WORD kWordNotSet = 0xFFFB;
// Kinds and unit codes are separate number spaces: 4 is isolation as a kind but capacitance as a
// unit, so a code must be compared with the constant of its own space.
constexpr BYTE kCapacitanceKind = 5, kIsolationKind = 4, kCapacitanceUnit = 4;
constexpr BYTE kFirstUnitWithoutText = 7;
constexpr int kPairAB = 0, kPairAGround = 1, kPairBGround = 3;

// The sizes leave room for five slots behind the test's head: 6 + 5 * 10 = 56, 6 + 5 * 12 = 66 and
// 7 + 5 * 12 = 67. The command byte of type 203 is what moves its slots from 6 to 7.
struct AutoTestLayout {
    size_t testSize, slotsAt, slotSize;
    bool hasCommand;
};

// Null for other types. ReadKelAutoTest leaves the record's type unset in that case, which is why
// callers that have checked the type dereference the result directly.
const AutoTestLayout* AutoTestLayoutOf(WORD type) {
    static const AutoTestLayout k200{56, 6, 10, false}, k202{66, 6, 12, false}, k203{67, 7, 12, true};
    switch (type) {
    case MP_KEL_AUTOTEST_200_TYPE:
        return &k200;
    case MP_KEL_AUTOTEST_202_TYPE:
        return &k202;
    case MP_KEL_AUTOTEST_203_TYPE:
        return &k203;
    default:
        return nullptr;
    }
}

// The capacitances an element reports for the calculation.
struct Capacitances {
    DWORD aGround = 0, bGround = 0, ab = 0;
    BYTE abDecimals = 0, abPrefix = ' ';

    // A later value for the same pair replaces the earlier one, and other pairs are ignored. Only
    // pair AB keeps decimals and prefix, which the length text needs.
    void Keep(int pair, DWORD raw, BYTE decimals, BYTE prefix) {
        if (pair == kPairAB) {
            ab = raw;
            abDecimals = decimals;
            abPrefix = prefix;
        } else if (pair == kPairAGround) {
            aGround = raw;
        } else if (pair == kPairBGround) {
            bGround = raw;
        }
    }
    // Zero stands for no value. This must hold before Unbalance is called, since that divides by
    // the A value; 100 for A and 120 for B give 0.2.
    bool HasUnbalance() const { return aGround != 0 && bGround != 0; }
    // (B - A) / A in single precision.
    float Unbalance() const { return (float(bGround) - float(aGround)) / float(aGround); }
};

// The text of one element slot, and what it adds to the calculation.
struct ElementText {
    // The pair, raw, decimals and prefix fields are filled only when capacitance is true.
    CString text;
    bool capacitance = false;
    int pair = 0;
    DWORD raw = 0;
    BYTE decimals = 0, prefix = ' ';
    BYTE valueKind = 0; // 202: the value's measurement kind
};

// Names the frequency only when the value's own differs from that of the test, so the usual case
// stays short.
CString FrequencyNote(BYTE index, BYTE testFrequency) {
    return index != testFrequency ? u" (@" + KelFrequencyNames[index] + u")" : CString();
}

// A type 200 value carries no unit code, so the test's kind picks both the formatter and the unit.
// In the slot, byte 1 is the pair and the value starts at byte 2.
ElementText Element200(const KelTest& test, const BYTE* e) {
    ElementText t;
    const BYTE* value = e + 2;
    BYTE qualifier = 0;
    bool formatted = true;
    switch (test.kind) {
    case 0:
        t.text = FormatKelValue200Short(value, true, e[0], TRUE, &qualifier) + u"V";
        break;
    case 1:
        t.text = FormatKelValue200Short(value, false, e[0], TRUE, &qualifier) + u"V";
        break;
    case 2:
        t.text = FormatKelValue200Short(value, true, e[0], TRUE, &qualifier) + u"A";
        break;
    case 3:
    case 4:
        t.text = FormatKelValue200Long(value, e[0], TRUE, &qualifier) + u"Ohm";
        break;
    case 5:
        t.text = FormatKelValue200Long(value, e[0], TRUE, &qualifier) + u"F";
        break;
    case 6:
    case 7:
        t.text = FormatKelValue200Short(value, false, e[0], TRUE, &qualifier) + u"B";
        break;
    default:
        t.text = u"---";
        formatted = false;
        break;
    }
    if (test.kind == kCapacitanceKind) {
        // Value byte 7 is slot byte 9, the last of the ten.
        t.text += FrequencyNote(value[7], test.frequency);
        t.capacitance = true;
        t.pair = e[1];
        t.raw = MpGetDword(value);
        t.decimals = value[4];
        t.prefix = value[5];
    }
    // Comes last so that an overload replaces the whole text, unit and frequency note included.
    if (formatted && qualifier == KEL_QUALIFIER_OVERLOAD) t.text = u"U>>!";
    return t;
}

// Here each value brings its own code in its first byte, a measurement kind in 202 and a unit code
// in 203. That moves the raw number to value bytes 1 to 4, decimals to 5 and prefix to 6; the
// frequency is the last of the slot's twelve bytes.
ElementText Element202or203(WORD type, const KelTest& test, const BYTE* e) {
    ElementText t;
    const BYTE* value = e + 2;
    t.valueKind = value[0];
    if (type == MP_KEL_AUTOTEST_202_TYPE) {
        t.text = FormatKelValue202(value, e[0], TRUE) + KelKindUnitNames[value[0]];
        t.capacitance = value[0] == kCapacitanceKind;
    } else {
        t.text = FormatKelValue203(value, e[0], TRUE);
        // Codes from 7 on get no unit appended.
        if (value[0] < kFirstUnitWithoutText) t.text += KelUnitText(value[0]);
        t.capacitance = value[0] == kCapacitanceUnit;
    }
    if (t.capacitance) {
        t.text += FrequencyNote(e[11], test.frequency);
        t.pair = e[1];
        t.raw = MpGetDword(value + 1);
        t.decimals = value[5];
        t.prefix = value[6];
    }
    return t;
}

ElementText ElementOf(WORD type, const AutoTestLayout& layout, const KelTest& test, size_t slot) {
    const BYTE* e = test.slots + slot * layout.slotSize;
    return type == MP_KEL_AUTOTEST_200_TYPE ? Element200(test, e) : Element202or203(type, test, e);
}

// Whether a test's calculation runs: by its kind (200), or by the first
// slot's value kind (202) or unit code (203).
bool IsCapacitanceTest(WORD type, const KelTest& test) {
    if (type == MP_KEL_AUTOTEST_200_TYPE) return test.kind == kCapacitanceKind;
    // Slot byte 2 is the first byte of the first slot's value, the same code that Element202or203
    // reads.
    const BYTE code = test.slots[2];
    return type == MP_KEL_AUTOTEST_202_TYPE ? code == kCapacitanceKind : code == kCapacitanceUnit;
}

// The test whose slots name the result columns: the first test, or in 203
// the first test with the largest element count.
const KelTest* HeadingTest(WORD type, const std::vector<KelTest>& tests) {
    if (tests.empty()) return nullptr;
    if (type != MP_KEL_AUTOTEST_203_TYPE) return &tests.front();
    // max_element returns the first of equal maxima: with element counts 2, 4 and 4 the second
    // test supplies the headings.
    return &*std::max_element(tests.begin(), tests.end(),
                              [](const KelTest& a, const KelTest& b) { return a.elements < b.elements; });
}

size_t LargestElementCount(const std::vector<KelTest>& tests) {
    size_t m = 0;
    for (const KelTest& t : tests)
        m = std::max(m, t.elements);
    return m;
}

struct SettingFlags {
    bool time = false, frequency = false, isoRange = false, command = false;
};

// A setting gets its row as soon as one test has it set; a row that no test uses is left out.
SettingFlags FlagsOf(const KelAutoTestRecord& rec) {
    SettingFlags f;
    for (const KelTest& t : rec.tests) {
        f.time |= t.time != kWordNotSet;
        f.frequency |= t.frequency != kByteNotSet;
        f.isoRange |= t.isoRange != kByteNotSet;
        f.command |= rec.type == MP_KEL_AUTOTEST_203_TYPE && t.command != kByteNotSet;
    }
    return f;
}

// The setting rows in their order: label, then the cell of a test.
struct SettingRow {
    UINT label;
    CString (*cell)(const KelTest&);
};

// The cell functions share one signature so that SettingRow can hold any of them. Those for
// frequency and isolation range go by the test's kind and give dashes for tests of other kinds.
CString TimeCell(const KelTest& t) {
    CString s;
    s.Format(u"%d ms", int(t.time));
    return s;
}
CString FrequencyCell(const KelTest& t) {
    return t.kind == kCapacitanceKind ? KelFrequencyNames[t.frequency] : CString(u"---");
}
CString IsoRangeCell(const KelTest& t) {
    return t.kind == kIsolationKind ? KelIsoRangeNames[t.isoRange] : CString(u"---");
}
CString CommandCell(const KelTest& t) {
    return t.command == kByteNotSet ? CString(u"---") : KelCommandNames[t.command];
}

// This order is the order of the rows. Page and CSV take label and cells from the same entry, so a
// new setting needs a flag, a cell function and a line here.
std::vector<SettingRow> SettingRows(const SettingFlags& f) {
    std::vector<SettingRow> rows;
    if (f.time) rows.push_back({5561, TimeCell});
    if (f.frequency) rows.push_back({5562, FrequencyCell});
    if (f.isoRange) rows.push_back({5563, IsoRangeCell});
    if (f.command) rows.push_back({5917, CommandCell});
    return rows;
}

CString UnbalanceText(float r) {
    CString s;
    s.Format(u"%.03f", double(r));
    return s;
}

// Writes into rows 1 and 2, which DecodeKelAutoTest must have added before. The colour goes by the
// size of the unbalance, not its sign: 100 against 95 gives 0.050 and green, 100 against 120 gives
// 0.200 and red.
void ShowCalculations(IsdnGrid& grid, const Capacitances& c) {
    if (c.HasUnbalance()) {
        float r = c.Unbalance();
        if (r < 0) r = -r;
        IsdnCell& cell = grid.rows[1][1];
        cell.text = UnbalanceText(r);
        const bool balanced = r < 0.1f;
        cell.bkColor = balanced ? kIsdnGreen : kIsdnRed;
        cell.textColor = balanced ? kIsdnBlack : kIsdnWhite;
    }
    if (c.ab != 0) grid.rows[2][1].text = KelLineLengthText(c.ab, c.abDecimals, c.abPrefix);
}

// Gives each grid its heading row up front, so a record that cannot be decoded still shows the
// headings.
void InitialGrids(KelAutoTestView& view) {
    for (IsdnGrid* g : {&view.configuration, &view.results, &view.calculations}) {
        g->columns = 2;
        g->AddRow();
    }
    view.configuration.rows[0][0].text = CopperText(59466);
    view.calculations.rows[0][0].text = CopperText(5587);
    view.calculations.rows[0][1].text = CopperText(59467);
}

// Gives every row of the grid its new width.
void SetAutoTestColumns(IsdnGrid& grid, size_t columns) {
    grid.columns = int(columns);
    for (auto& row : grid.rows)
        row.resize(columns);
}

} // namespace

KelAutoTestRecord ReadKelAutoTest(const CMpRecordReader& r) {
    KelAutoTestRecord rec;
    // The fields are read for little-endian records only; others come back with the type unset,
    // which callers take as no such record.
    if (!r.IsValid() || r.IsBigEndian()) return rec;
    const AutoTestLayout* layout = AutoTestLayoutOf(r.GetType());
    if (!layout) return rec;
    rec.type = r.GetType();
    rec.hasResult = r.Has(kResultFlag, 1) && r.GetByte(kResultFlag) != 0;
    if (!rec.hasResult || !r.Has(kTestCount, 1)) return rec;
    // The stored count is only a claim: it is capped here, and the loop also ends at the first
    // test the record does not wholly hold, keeping those before it.
    const size_t count = std::min(size_t(r.GetByte(kTestCount)), kKelMaxTests);
    for (size_t i = 0; i < count; ++i) {
        const BYTE* p = r.GetBytes(kFirstTest + i * layout->testSize, layout->testSize);
        if (!p) break;
        KelTest t;
        t.kind = p[0];
        // Capped so that loops over the elements stay within the slots of the test.
        t.elements = std::min(size_t(p[1]), kKelElementSlots);
        t.time = MpGetWord(p + kTime);
        t.frequency = p[kFrequency];
        t.isoRange = p[kIsoRange];
        // Types without a command byte get the not-set code, so later code needs no case for them.
        t.command = layout->hasCommand ? p[kCommand] : kByteNotSet;
        // Points into the record's bytes, so the tests must not be used after that memory is gone.
        t.slots = p + layout->slotsAt;
        rec.tests.push_back(t);
    }
    return rec;
}

ULONGLONG KelCapacitancePicofarad(DWORD raw, BYTE decimals, BYTE prefix) {
    // Widened first because the factor 1000 can exceed 32 bits. For nanofarads the decimals cancel
    // part of that factor: 1234 with two decimals is 12.34 nF, so 1234 * 10 = 12340 pF.
    const ULONGLONG value = raw;
    if (prefix == 'n') {
        switch (decimals) {
        case 3:
            return value;
        case 2:
            return value * 10;
        case 1:
            return value * 100;
        default:
            return value * 1000;
        }
    }
    if (prefix == 'p') {
        switch (decimals) {
        // Integer division drops the remainder: 1239 with one decimal gives 123 pF.
        case 1:
            return value / 10;
        case 2:
            return value / 100;
        case 3:
            return value / 1000;
        default:
            return value;
        }
    }
    return value;
}

CString KelLineLengthText(DWORD raw, BYTE decimals, BYTE prefix) {
    CString s;
    // Reckons 50 pF per metre and cuts off the fraction: 12340 pF give 246 m.
    s.Format(u"%I64u m", KelCapacitancePicofarad(raw, decimals, prefix) / 50);
    return s;
}

KelAutoTestView DecodeKelAutoTest(const CMpRecordReader& r) {
    KelAutoTestView view;
    InitialGrids(view);
    const KelAutoTestRecord rec = ReadKelAutoTest(r);
    if (!rec.type) return view;
    if (!rec.hasResult) {
        view.errorRecord = true;
        return view;
    }
    const AutoTestLayout& layout = *AutoTestLayoutOf(rec.type);
    IsdnGrid& calc = view.calculations;
    // Both rows are added before the tests are read, so they keep their labels and an empty value
    // when no capacitance turns up.
    calc.AddRow()[0].text = CopperText(5585);
    calc.AddRow()[0].text = CopperText(5586);

    const size_t m = LargestElementCount(rec.tests);
    IsdnGrid& config = view.configuration;
    IsdnGrid& results = view.results;
    SetAutoTestColumns(config, rec.tests.size() + 1);
    SetAutoTestColumns(results, m + 1);
    config.AddRow()[0].text = CopperText(5559);
    const std::vector<SettingRow> settings = SettingRows(FlagsOf(rec));
    for (const SettingRow& s : settings)
        config.AddRow()[0].text = CopperText(s.label);
    if (const KelTest* heading = HeadingTest(rec.type, rec.tests))
        for (size_t e = 0; e < m; ++e)
            results.rows[0][e + 1].text = KelPairNames[heading->slots[e * layout.slotSize + 1]];

    for (size_t i = 0; i < rec.tests.size(); ++i) {
        const KelTest& test = rec.tests[i];
        const CString name = KelLineKindNames[test.kind];
        config.rows[1][i + 1].text = name;
        // Row 0 is the heading and row 1 holds the kinds, so setting s sits in row 2 + s, matching
        // the labels added above.
        for (size_t s = 0; s < settings.size(); ++s)
            config.rows[2 + s][i + 1].text = settings[s].cell(test);
        auto& row = results.AddRow();
        row[0].text = name;
        // Starts afresh for each test, so values of different tests are not mixed; a later
        // capacitance test overwrites the calculation cells with what it yields.
        Capacitances kept;
        for (size_t e = 0; e < m; ++e) {
            const ElementText t = ElementOf(rec.type, layout, test, e);
            if (t.capacitance) kept.Keep(t.pair, t.raw, t.decimals, t.prefix);
            row[e + 1].text = t.text;
            // Only in 202 is the value's code a kind that can be compared with the test's; a
            // mismatch is marked red.
            if (rec.type == MP_KEL_AUTOTEST_202_TYPE && t.valueKind != test.kind) {
                row[e + 1].bkColor = kIsdnRed;
                row[e + 1].textColor = kIsdnWhite;
            }
        }
        if (IsCapacitanceTest(rec.type, test)) ShowCalculations(calc, kept);
    }
    return view;
}

BOOL ExportKelAutoTestCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WriteCopperCsvTitle(file, 5558)) return FALSE;
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    const KelAutoTestRecord rec = ReadKelAutoTest(r);
    // A record that cannot be read leaves just the title and still counts as success; FALSE is
    // kept for failed writes.
    if (!rec.type) return TRUE;
    if (!rec.hasResult) return WriteCsvTestError(r, 0, file, 0);
    const AutoTestLayout& layout = *AutoTestLayoutOf(rec.type);

    std::vector<CString> names{CopperText(5559)};
    for (const KelTest& t : rec.tests)
        names.push_back(KelLineKindNames[t.kind]);
    if (!WriteCopperCsvLine(file, 1, names)) return FALSE;
    for (const SettingRow& s : SettingRows(FlagsOf(rec))) {
        std::vector<CString> cells{CopperText(s.label)};
        for (const KelTest& t : rec.tests)
            cells.push_back(s.cell(t));
        if (!WriteCopperCsvLine(file, 1, cells)) return FALSE;
    }
    if (!WriteCopperCsvLine(file, 0, {})) return FALSE;

    std::vector<CString> heading;
    if (const KelTest* h = HeadingTest(rec.type, rec.tests))
        for (size_t e = 0; e < h->elements; ++e)
            heading.push_back(KelPairNames[h->slots[e * layout.slotSize + 1]]);
    if (!WriteCopperCsvLine(file, 2, heading)) return FALSE;
    // Unlike on the page, this collects over all tests, and the results are written once after the
    // last of them.
    Capacitances kept;
    for (const KelTest& test : rec.tests) {
        std::vector<CString> cells{KelLineKindNames[test.kind]};
        for (size_t e = 0; e < test.elements; ++e) {
            const ElementText t = ElementOf(rec.type, layout, test, e);
            if (t.capacitance) kept.Keep(t.pair, t.raw, t.decimals, t.prefix);
            cells.push_back(t.text);
        }
        if (!WriteCopperCsvLine(file, 1, cells)) return FALSE;
    }
    if (!WriteCopperCsvLine(file, 0, {})) return FALSE;
    // The condition comes first, so a missing value skips the line without ending the export. The
    // unbalance keeps its sign here, while the page shows its absolute value.
    if (kept.HasUnbalance() &&
        !WriteCopperCsvLine(file, 1, {CopperText(5585), UnbalanceText(kept.Unbalance())}))
        return FALSE;
    if (kept.ab != 0 &&
        !WriteCopperCsvLine(file, 1,
                            {CopperText(5586), KelLineLengthText(kept.ab, kept.abDecimals, kept.abPrefix)}))
        return FALSE;
    return TRUE;
}
