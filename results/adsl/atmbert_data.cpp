/*
 * Turns the body of an ATM bit error rate test into three grids and into CSV lines. ParameterLines
 * and ResultLines build a neutral list of BertLine, which LineGrid turns into grid rows and
 * WriteLines into CSV, so both outputs share labels and order. The G.821 and G.826 blocks are
 * driven by the kEvaluations tables in the same way. Each value is added only if the body is long
 * enough for it, so a short body gives fewer rows. The decoders read words in host order, which
 * SwapAtmBert60 has to establish first for a body in the tester's order.
 */
#include "atmbert_data.h"

#include "../isdn/bertblocks.h"
#include "csvline.h"
#include "errortexts.h"

#include <vector>

namespace {

constexpr WORD kAtmBertType = 60;
enum : size_t {
    kDuration = 1,
    kThreshold = 5,
    kVci = 6,
    kVpi = 8,
    kPattern = 9,
    kUserPattern = 10,
    kBlockSize = 12,
    kRate = 14,
    kCompleted = 18,
    kError = 19,
    kCounters = 20,
    kOverall = 31,
    kTimes = 32,
    kG821Counters = 44,
    kG821Ratios = 72,
    kG821Verdict = 86,
    kG826Stats = 87,
    kG826Ratios = 105,
    kG826Verdict = 115,
};
// A verdict byte of 255 marks an evaluation block that has no result. The user defined pattern is
// also the last index of kPatterns, so it serves as the upper bound there.
constexpr int kNoEvaluation = 255, kUserDefined = 10;

const char16_t* const kPatterns[] = {u"2^11",      u"2^11 invers",      u"2^15",        u"2^15 invers",
                                     u"2^20 QRSS", u"2^20 QRSS invers", u"2^23",        u"2^23 invers",
                                     u"Period 0",  u"Period 1",         u"User defined"};

enum class BertVerdict { None, Ok, NotOk, Failed };

// One line of the parameter or result part: the grid's value, the CSV's
// value and unit, an optional verdict; an empty line is a grid row only.
struct BertLine {
    CString label, value, csvValue, unit;
    BertVerdict verdict = BertVerdict::None;
    // Set for the spacer row above the verdict; WriteLines skips such a line.
    bool gridOnly = false;
};

CString Format(const char16_t* format, unsigned value) {
    CString text;
    text.Format(format, value);
    return text;
}

// The entry holds seconds, then minutes, then the hours as a word: bytes 5 and 30 with the word 1
// give "01:30:05". There is no length check here, so callers must first make sure that four bytes
// are present.
CString Clock(IsdnBytes b, size_t at) {
    CString text;
    text.Format(u"%.02u:%.02u:%.02u", unsigned(b.Word(at + 2)), unsigned(b.data[at + 1]),
                unsigned(b.data[at]));
    return text;
}

void Add(std::vector<BertLine>& lines, const char16_t* label, const CString& value,
         const CString& csvValue = CString(), const CString& unit = CString()) {
    // An empty csvValue means that the CSV takes the grid's text. Only values shown with their
    // unit need a separate one, such as "2048 kbit/s" in the grid against "2048" and "kbit/s" in
    // the CSV.
    lines.push_back({label, value, csvValue.IsEmpty() ? value : csvValue, unit});
}

void AddVerdict(std::vector<BertLine>& lines, BertVerdict verdict) {
    const CString text = verdict == BertVerdict::Ok       ? u"OK"
                         : verdict == BertVerdict::Failed ? u"FAILED"
                                                          : u"Not OK";
    lines.push_back({u"Result:", text, text, CString(), verdict});
}

std::vector<BertLine> ParameterLines(IsdnBytes b) {
    std::vector<BertLine> lines;
    if (b.Has(kDuration, 4)) Add(lines, u"Duration of Test:", Clock(b, kDuration));
    if (b.Has(kThreshold)) Add(lines, u"OK Threshold:", Format(u"1.00 E-%u", b.data[kThreshold]));
    const int pattern = b.Byte(kPattern);
    // The bounds keep the index inside the eleven names. Codes from 11 to 254 add no row at all.
    if (pattern >= 0 && pattern <= kUserDefined) Add(lines, u"Pattern:", kPatterns[pattern]);
    if (pattern == 255) Add(lines, u"Pattern:", u"Unknown");
    if (pattern == kUserDefined && b.Has(kUserPattern, 2)) {
        // The first record byte gives the first eight digits, highest bit first.
        CString bits;
        // The two bytes are read one after the other, so the result does not depend on the host's
        // byte order: 0xF0 and 0x01 give "1111000000000001".
        for (size_t i = 0; i < 2; ++i)
            for (int bit = 7; bit >= 0; --bit)
                bits += (b.data[kUserPattern + i] >> bit) & 1 ? u'1' : u'0';
        Add(lines, u"User defined:", bits);
    }
    if (b.Has(kVci, 2)) Add(lines, u"VCI:", Format(u"%u", b.Word(kVci)));
    if (b.Has(kVpi)) Add(lines, u"VPI:", Format(u"%u", b.data[kVpi]));
    if (b.Has(kBlockSize, 2)) Add(lines, u"Block size:", Format(u"%u", b.Word(kBlockSize)));
    if (b.Has(kRate, 4)) {
        // The shift divides by 1024 and drops the fraction, so 2097152 is shown as 2048.
        const CString rate = Format(u"%u", b.Dword(kRate) >> 10);
        Add(lines, u"Rate:", rate + u" kbit/s", rate, u"kbit/s");
    }
    return lines;
}

// A body too short to hold the completed flag counts as failed too, because the default is 0.
bool Failed(IsdnBytes b) {
    return b.ByteOr(kCompleted, 0) == 0;
}

std::vector<BertLine> ResultLines(IsdnBytes b) {
    std::vector<BertLine> lines;
    // A failed test ends here with the verdict and its error text; counters and times are not
    // read.
    if (Failed(b)) {
        AddVerdict(lines, BertVerdict::Failed);
        if (b.Has(kError)) Add(lines, u"Error:", CErrors().GetIpTestErrorText(b.data[kError]));
        return lines;
    }
    if (b.Has(kCounters, 4)) {
        const CString sent = Format(u"%u", b.Dword(kCounters));
        Add(lines, u"Bytes sent:", sent + u" kbit", sent, u"kbit");
    }
    if (b.Has(kCounters + 4, 4)) Add(lines, u"Bit errors:", Format(u"%u", b.Dword(kCounters + 4)));
    if (b.Has(kCounters + 8, 3)) {
        CString rate;
        // The mantissa is a word in hundredths that starts at an odd offset, after the exponent
        // byte: exponent 6 and word 125 give "1.25 E-6".
        rate.Format(u"%.2f E-%u", double(b.Word(kCounters + 9)) / 100.0, unsigned(b.data[kCounters + 8]));
        Add(lines, u"Bit error rate:", rate);
    }
    const char16_t* const times[] = {u"Absolute time:", u"Synchron time:", u"Loss of sync. time:"};
    for (size_t i = 0; i < 3; ++i) {
        const size_t at = kTimes + 4 * i;
        // An entry whose seconds or minutes are 255 is absent.
        if (b.Has(at, 4) && b.data[at] != 255 && b.data[at + 1] != 255) Add(lines, times[i], Clock(b, at));
    }
    // A body that ends before the overall verdict gets neither the spacer row nor a result line.
    if (!b.Has(kOverall)) return lines;
    lines.push_back({CString(), CString(), CString(), CString(), BertVerdict::None, true});
    AddVerdict(lines, b.data[kOverall] == 0 ? BertVerdict::Ok : BertVerdict::NotOk);
    return lines;
}

// One evaluation block: its title, its rows (a percentage x 100 or a u32
// count) and its verdict byte.
struct EvaluationRow {
    const char16_t* label;
    size_t offset;
    // True reads a word in hundredths of a percent, false reads a plain 32-bit count.
    // EvaluationValue checks for two or four bytes accordingly.
    bool ratio;
};
struct Evaluation {
    const char16_t* title;
    const EvaluationRow* rows;
    size_t rowCount;
    size_t verdict;
};
// The rows stand in display order, not in storage order: HRX comes first here although its ratio
// is the last one stored.
const EvaluationRow kG821Rows[] = {
    {u"HRX:", kG821Ratios + 12, true},
    {u"Error free seconds:", kG821Ratios + 0, true},
    {u"Errored seconds:", kG821Ratios + 2, true},
    {u"Severly errored sec.:", kG821Ratios + 4, true},
    {u"Unavailable seconds:", kG821Ratios + 6, true},
    {u"Available seconds:", kG821Ratios + 8, true},
    {u"Degraded minutes:", kG821Ratios + 10, true},
    {u"Loss of synch.:", kG821Counters + 24, false},
};
const EvaluationRow kG826Rows[] = {
    {u"HRX:", kG826Ratios + 8, true},
    {u"Errored blocks:", kG826Ratios + 0, true},
    {u"Errored seconds:", kG826Ratios + 2, true},
    {u"Severly errored sec.:", kG826Ratios + 4, true},
    {u"Backgr. block error:", kG826Ratios + 6, true},
    {u"Severly dist. periods:", kG826Stats + 14, false},
};
// The order sets the blocks from left to right in the grid and from top to bottom in the CSV.
// EvaluationGrid and the CSV writer both loop over this table, so a further block belongs here.
const Evaluation kEvaluations[] = {
    {u"G.821", kG821Rows, std::size(kG821Rows), kG821Verdict},
    {u"G.826", kG826Rows, std::size(kG826Rows), kG826Verdict},
};

bool Evaluated(IsdnBytes b, const Evaluation& e) {
    // The checks run from left to right, so the verdict byte is read only when it is present. A
    // failed test has no evaluation, whatever its verdict bytes hold.
    return !Failed(b) && b.Has(e.verdict) && b.data[e.verdict] != kNoEvaluation;
}

CString EvaluationValue(IsdnBytes b, const EvaluationRow& row, bool forCsv) {
    if (!row.ratio) return b.Has(row.offset, 4) ? Format(u"%u", b.Dword(row.offset)) : CString();
    if (!b.Has(row.offset, 2)) return CString();
    CString text;
    // A stored 1234 becomes "12.34%" in the grid and "12,34" in the CSV, where the percent sign
    // goes into the unit column instead.
    text.Format(forCsv ? u"%.2f" : u"%.2f%%", double(b.Word(row.offset)) / 100.0);
    if (forCsv) text.Replace(u".", u",");
    return text;
}

void ColourVerdict(IsdnCell& cell, BertVerdict verdict) {
    // Lines without a verdict keep the cell's default colours.
    if (verdict == BertVerdict::None) return;
    const bool ok = verdict == BertVerdict::Ok;
    cell.bkColor = ok ? kIsdnGreen : kIsdnRed;
    cell.textColor = ok ? kIsdnBlack : kIsdnWhite;
}

IsdnGrid LineGrid(const std::vector<BertLine>& lines, size_t minimumRows) {
    IsdnGrid grid;
    grid.fixedRows = 0;
    grid.fixedColumns = 1;
    grid.columns = 2;
    for (const BertLine& line : lines) {
        auto& row = grid.AddRow();
        row[0].text = line.label;
        row[1].text = line.value;
        ColourVerdict(row[1], line.verdict);
    }
    // Blank rows fill the grid up to the minimum, so a short body still gives a grid of that
    // height; longer lists are not cut.
    while (grid.rows.size() < minimumRows)
        grid.AddRow();
    return grid;
}

// The evaluation blocks side by side; the grid has 12 rows with G.821, 10
// with G.826 alone.
IsdnGrid EvaluationGrid(IsdnBytes b) {
    IsdnGrid grid;
    grid.fixedRows = 2;
    grid.columns = 0;
    for (const Evaluation& e : kEvaluations) {
        if (!Evaluated(b, e)) continue;
        // Each evaluated block takes the next two columns, so G.826 starts at column 0 when G.821
        // was not evaluated and at column 2 otherwise.
        const size_t label = size_t(grid.columns), value = label + 1;
        grid.columns += 2;
        // Four extra rows hold the two headings, a blank row and the result. The maximum keeps the
        // rows of a taller block to the left: G.826 needs 10, but after G.821 the grid stays at
        // 12. All rows are then widened, the existing ones included, before any cell of the new
        // columns is written.
        const size_t rows = std::max(grid.rows.size(), e.rowCount + 4);
        grid.rows.resize(rows);
        for (auto& row : grid.rows)
            row.resize(size_t(grid.columns));
        grid.rows[0][label].text = e.title;
        grid.rows[1][label].text = u"Description";
        grid.rows[1][value].text = u"Value";
        for (size_t i = 0; i < e.rowCount; ++i) {
            grid.rows[2 + i][label].text = e.rows[i].label;
            grid.rows[2 + i][value].text = EvaluationValue(b, e.rows[i], false);
        }
        // The row before this one stays blank as a separator. For the eight G.821 rows, the values
        // fill rows 2 to 9 and the result lands in row 11.
        IsdnCell& result = grid.rows[e.rowCount + 3][value];
        grid.rows[e.rowCount + 3][label].text = u"Result:";
        const BertVerdict verdict = b.data[e.verdict] == 0 ? BertVerdict::Ok : BertVerdict::NotOk;
        result.text = verdict == BertVerdict::Ok ? u"OK" : u"Not OK";
        ColourVerdict(result, verdict);
    }
    // With no block evaluated, two blank rows remain to match the two fixed rows. DecodeAtmBert
    // tells this case by the row count, so more placeholder rows would make the grid count as
    // shown.
    if (grid.columns == 0) {
        grid.columns = 2;
        grid.rows.assign(2, std::vector<IsdnCell>(2));
    }
    return grid;
}

BOOL WriteLines(HANDLE file, const std::vector<BertLine>& lines) {
    const CString none;
    for (const BertLine& line : lines)
        if (!line.gridOnly && !WriteCsvLine(1, line.label, line.csvValue, line.unit, none, none, file, TRUE))
            return FALSE;
    return TRUE;
}

} // namespace

AtmBertView DecodeAtmBert(IsdnBytes body) {
    AtmBertView view;
    const bool failed = Failed(body);
    view.parameters = LineGrid(ParameterLines(body), 7);
    view.result = LineGrid(ResultLines(body), failed ? 2 : 5);
    view.evaluation = EvaluationGrid(body);
    view.evaluationShown = view.evaluation.rows.size() > 2;
    return view;
}

BOOL WriteAtmBertCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CString none;
    if (!WriteCsvLine(0, CString(u"ATM-BERT"), none, none, none, none, file, TRUE)) return FALSE;
    // For another type the title has already been written, and this still counts as success.
    if (IsdnWholeType(record) != kAtmBertType) return TRUE;
    const IsdnBytes b = IsdnRecordBody(record, version);
    if (!WriteLines(file, ParameterLines(b)) || !WriteLines(file, ResultLines(b))) return FALSE;
    // Skips the same blocks as the grid does, so a failed test ends after its error line.
    for (const Evaluation& e : kEvaluations) {
        if (!Evaluated(b, e)) continue;
        if (!WriteCsvLine(2, CString(e.title), none, none, none, none, file, TRUE)) return FALSE;
        for (size_t i = 0; i < e.rowCount; ++i) {
            const EvaluationRow& row = e.rows[i];
            if (!WriteCsvLine(1, CString(row.label), EvaluationValue(b, row, true),
                              row.ratio ? CString(u"%") : none, none, none, file, TRUE))
                return FALSE;
        }
        const CString verdict = b.data[e.verdict] == 0 ? u"OK" : u"Not OK";
        if (!WriteCsvLine(1, CString(u"Result:"), verdict, none, none, none, file, TRUE)) return FALSE;
    }
    return TRUE;
}

// Covers the multi-byte fields that the decoders read as words or double words. The user pattern
// is left out on purpose, since ParameterLines takes it byte by byte and swapping would exchange
// its two halves.
void SwapAtmBert60(CMpByteSwapper& body) {
    SwapWordAt2(body, kDuration);
    body.Word(kVci);
    body.Word(kBlockSize);
    body.Dword(kRate);
    SwapBertCounters(body, kCounters);
    for (size_t i = 0; i < 3; ++i)
        SwapWordAt2(body, kTimes + 4 * i);
    SwapG821Stats32(body, kG821Counters);
    SwapG821Stats16(body, kG821Ratios);
    SwapG826Stats(body, kG826Stats);
    SwapG826Ratios(body, kG826Ratios);
}

MP_BYTE_ORDER(kAtmBertType, SwapAtmBert60);
