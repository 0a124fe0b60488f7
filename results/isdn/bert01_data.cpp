/*
 * Decodes one bit error test record twice: DecodeBert01 builds the texts and grids of the page,
 * and ExportBert01Csv writes the same fields as CSV lines. Both begin with the result code, then
 * read the general values, the channels in a layout chosen by the interface byte, and last the
 * G.821 and G.826 evaluations. The small readers at the top check the record's length, so a short
 * record gives empty fields. The page and the export have separate channel and evaluation code, so
 * a change of layout must be made in both.
 */
#include "bert01_data.h"

#include "berttexts.h"
#include "csvline.h"

#include <algorithm>
#include <iterator>
#include <tuple>

namespace {

// Byte offsets in the record body. The bytes from 0x0C to 0x13 depend on the interface: two 32-bit
// masks for 1 and 2, a line rate for 3, two counts and two bitmaps for 4. The names that share
// 0x0C are therefore alternatives, and one may be read only after the interface is known.
enum : size_t {
    kBert01Mode = 0x01,
    kBert01ResultCode = 0x02,
    kBert01Cause = 0x03,
    kBert01Seconds = 0x04,
    kBert01Minutes = 0x05,
    kBert01Hours = 0x06,
    kBert01Threshold = 0x07,
    kBert01Interface = 0x08,
    kBert01Pattern = 0x09,
    kBert01UserPattern = 0x0A,
    kBert01OutMask = 0x0C,
    kBert01InMask = 0x10,
    kBert01LineRate = 0x0C,
    kBert01BCount = 0x0C,
    kBert01ZCount = 0x0D,
    kBert01BBitmap = 0x0E,
    kBert01ZBitmap = 0x13,
    kBert01Counters = 0x14,
    kBert01RateVerdict = 0x1F,
    kBert01G821Counters = 0x20,
    kBert01G821Ratios = 0x3C,
    kBert01G821Verdict = 0x4A,
    kBert01G826Counters = 0x4B,
    kBert01G826Ratios = 0x5D,
    kBert01G826Verdict = 0x67,
};
// These limits match the bitmap sizes: 40 bits fill the five bytes from 0x0E to 0x12, and 8 bits
// fill the one byte at 0x13, just before the counters at 0x14.
constexpr int kMaxBChannels = 40;
constexpr int kMaxZChannels = 8;
constexpr int kBert01NoEvaluation = 0xFF;
constexpr int kBert01UserDefined = 10;

CString FormattedUnsigned(const char16_t* format, unsigned value) {
    CString text;
    text.Format(format, value);
    return text;
}

CString TwoDigits(int n) {
    CString text;
    text.Format(u"%02d", n);
    return text;
}

// The pattern text of a code, empty outside the table.
CString PatternText(int code) {
    // Codes 0 to 10 map to consecutive text numbers, so code 10 gives 59399. The code 0xFF has the
    // number just below the range.
    if (code >= 0 && code <= 10) return IsdnText(59389 + UINT(code));
    return code == 0xFF ? IsdnText(59388) : CString();
}

// Writes the 16-bit user pattern with its highest bit first: 0x8001 becomes a 1, fourteen zeros
// and a 1. The result is empty when the two bytes are not both in the record.
CString PatternBits(IsdnBytes body) {
    CString bits;
    if (!body.Has(kBert01UserPattern, 2)) return bits;
    const WORD pattern = body.Word(kBert01UserPattern);
    for (int bit = 15; bit >= 0; --bit)
        bits += (pattern >> bit) & 1 ? u'1' : u'0';
    return bits;
}

IsdnCell BitCell(bool set) {
    IsdnCell cell;
    cell.text = set ? u"X" : u"-";
    cell.bkColor = set ? kIsdnGreen : kIsdnRed;
    cell.textColor = set ? kIsdnBlack : kIsdnWhite;
    return cell;
}

// The bit of a bitmap that starts at offset, bit 0 of the first byte first.
bool BitmapBit(IsdnBytes body, size_t offset, int bit) {
    // Bit 10 is bit 2 of the second byte. A byte outside the record reads as 0, so its channels
    // appear as not set.
    return (body.ByteOr(offset + size_t(bit / 8), 0) >> (bit % 8)) & 1;
}

// The word holds hundredths of a percent: 1234 becomes "12.34%" on the page and "12,34" in the
// CSV. The CSV form has a decimal comma and no percent sign, because WriteCsvEvaluation puts the
// sign in a column of its own.
CString Ratio(IsdnBytes body, size_t offset, bool forCsv) {
    if (!body.Has(offset, 2)) return CString();
    CString text;
    text.Format(forCsv ? u"%.2f" : u"%.2f%%", double(body.Word(offset)) / 100.0);
    if (forCsv) text.Replace(u".", u",");
    return text;
}

CString Counter(IsdnBytes body, size_t offset) {
    return body.Has(offset, 4) ? FormattedUnsigned(u"%u", body.Dword(offset)) : CString();
}

// One line of an evaluation. The tables below give the order on the page and in the CSV, which
// differs from the order in the record.
struct Bert01StatisticRow {
    UINT label;
    size_t offset;
    bool ratio; // a percentage, else a 32-bit counter
};
// The ratios are seven words from 0x3C that end right before the verdict at 0x4A. The seventh
// word, at +12, is shown first. The last row is a 32-bit counter at 0x38.
const Bert01StatisticRow kBert01G821Rows[] = {
    {59410, kBert01G821Ratios + 12, true}, {59411, kBert01G821Ratios + 0, true},
    {59412, kBert01G821Ratios + 2, true},  {59413, kBert01G821Ratios + 4, true},
    {59414, kBert01G821Ratios + 6, true},  {59415, kBert01G821Ratios + 8, true},
    {59416, kBert01G821Ratios + 10, true}, {59417, kBert01G821Counters + 24, false},
};
// Here five ratio words run from 0x5D up to the verdict at 0x67, and the fifth is shown first. The
// counter at 0x59 is the last row.
const Bert01StatisticRow kBert01G826Rows[] = {
    {59410, kBert01G826Ratios + 8, true}, {59419, kBert01G826Ratios + 0, true},
    {59412, kBert01G826Ratios + 2, true}, {59413, kBert01G826Ratios + 4, true},
    {59420, kBert01G826Ratios + 6, true}, {59421, kBert01G826Counters + 14, false},
};

// A verdict byte: -1 for no evaluation (0xFF or outside the record).
int VerdictCode(IsdnBytes body, size_t offset) {
    // A byte outside the record already reads as negative, so callers need only test for v >= 0.
    const int v = body.Byte(offset);
    return v == kBert01NoEvaluation ? -1 : v;
}

// Appends one evaluation as a pair of columns to the right of those present. The grid must already
// have 12 rows: 0 and 1 are headings, the statistics start at 2, and row 11 holds the verdict.
// That leaves room for at most nine statistics.
void AddEvaluation(IsdnGrid& grid, IsdnBytes body, UINT title, const Bert01StatisticRow* rows, size_t count,
                   int verdict) {
    // The old column count is the index of the new label column. The first evaluation added gets
    // columns 0 and 1, the second 2 and 3, so G.826 moves to the left when G.821 is absent.
    const size_t label = size_t(grid.columns), value = label + 1;
    grid.columns += 2;
    // The existing rows must be widened before the new cells are written, since they were made for
    // the old column count.
    for (auto& row : grid.rows)
        row.resize(size_t(grid.columns));
    grid.rows[0][label].text = IsdnText(title);
    grid.rows[1][label].text = IsdnText(59408);
    grid.rows[1][value].text = IsdnText(59409);
    for (size_t i = 0; i < count; ++i) {
        grid.rows[2 + i][label].text = IsdnText(rows[i].label);
        grid.rows[2 + i][value].text =
            rows[i].ratio ? Ratio(body, rows[i].offset, false) : Counter(body, rows[i].offset);
    }
    // The verdict has a fixed row, so both evaluations line up although one has eight statistics
    // and the other six.
    grid.rows[11][label].text = IsdnText(59418);
    IsdnCell& result = grid.rows[11][value];
    result.text = verdict == 0 ? u"OK" : u"Not OK";
    result.bkColor = verdict == 0 ? kIsdnGreen : kIsdnRed;
    result.textColor = verdict == 0 ? kIsdnBlack : kIsdnWhite;
}

// Makes a header row and one state row, with the first row and column fixed. Callers add a third
// row for a second direction.
IsdnGrid ChannelGrid(int columns) {
    IsdnGrid grid;
    grid.fixedRows = 1;
    grid.fixedColumns = 1;
    grid.columns = columns;
    grid.AddRow();
    grid.AddRow();
    return grid;
}

// Fills the channel grids and clears the shown flag of those the interface does not use. An
// unknown interface leaves the one-column grids that DecodeBert01 prepared.
void FillChannels(Bert01View& view, IsdnBytes body) {
    const int interfaceCode = body.Byte(kBert01Interface);
    // Both masks are read before the interface is known, but only cases 1 and 2 use them.
    const DWORD out = body.Dword(kBert01OutMask), in = body.Dword(kBert01InMask);
    switch (interfaceCode) {
    case 1: {
        view.upperShown = view.lowerShown = false;
        view.small = ChannelGrid(4);
        view.small.rows[0][0].text = IsdnText(59400);
        view.small.rows[0][1].text = u"01";
        view.small.rows[0][2].text = u"02";
        view.small.rows[0][3].text = IsdnText(59405);
        view.small.rows[1][0].text = IsdnText(59401);
        for (int bit = 0; bit < 3; ++bit)
            view.small.rows[1][size_t(1 + bit)] = BitCell((out >> bit) & 1);
        // A zero mask gives no second state row at all, rather than a row of "-" cells.
        if (in) {
            auto& row = view.small.AddRow();
            row[0].text = IsdnText(59402);
            for (int bit = 0; bit < 3; ++bit)
                row[size_t(1 + bit)] = BitCell((in >> bit) & 1);
        }
        break;
    }
    case 2: {
        view.smallShown = false;
        view.upper = ChannelGrid(17);
        view.lower = ChannelGrid(17);
        for (IsdnGrid* grid : {&view.upper, &view.lower}) {
            grid->rows[0][0].text = IsdnText(59400);
            grid->rows[1][0].text = IsdnText(59401);
            // The third row has to exist before the bit loop below writes to rows[2].
            if (in) grid->AddRow()[0].text = IsdnText(59402);
        }
        view.upper.rows[0][1].text = IsdnText(59403);
        view.lower.rows[0][1].text = IsdnText(59404);
        // Column 1 of each grid has its own text, and the numbers start in column 2: the upper
        // grid runs from 01 to 15, the lower from 16 to 30.
        for (int c = 2; c <= 16; ++c) {
            view.upper.rows[0][size_t(c)].text = TwoDigits(c - 1);
            view.lower.rows[0][size_t(c)].text = TwoDigits(c + 14);
        }
        for (int bit = 0; bit < 32; ++bit) {
            // Bits 0 to 15 go to the upper grid and 16 to 31 to the lower. Bit 17 falls in lower
            // column 2, which is headed 16.
            IsdnGrid& grid = bit < 16 ? view.upper : view.lower;
            const size_t column = size_t(1 + bit % 16);
            grid.rows[1][column] = BitCell((out >> bit) & 1);
            if (in) grid.rows[2][column] = BitCell((in >> bit) & 1);
        }
        break;
    }
    case 3:
        view.upperShown = view.lowerShown = false;
        view.small = ChannelGrid(2);
        view.small.rows[0][1].text = IsdnText(59511);
        view.small.rows[1][0].text = IsdnText(59512);
        if (body.Has(kBert01LineRate, 4))
            view.small.rows[1][1].text = FormattedUnsigned(u"%u kbit/s", body.Dword(kBert01LineRate));
        break;
    case 4: {
        view.smallShown = false;
        // The lower bound turns the negative value of a missing byte into 0; the upper bound keeps
        // the loop inside the bitmap.
        const int n = std::min(std::max(body.Byte(kBert01BCount), 0), kMaxBChannels);
        const int m = std::min(std::max(body.Byte(kBert01ZCount), 0), kMaxZChannels);
        view.upper = ChannelGrid(n + 1);
        view.upper.rows[0][0].text = IsdnText(59644);
        view.upper.rows[1][0].text = IsdnText(59646);
        for (int i = 0; i < n; ++i) {
            view.upper.rows[0][size_t(1 + i)].text = TwoDigits(i + 1);
            view.upper.rows[1][size_t(1 + i)] = BitCell(BitmapBit(body, kBert01BBitmap, i));
        }
        // The second grid appears only if its count is above zero, while the first is shown even
        // with no channels.
        view.lowerShown = m > 0;
        if (m > 0) {
            view.lower = ChannelGrid(m + 1);
            view.lower.rows[0][0].text = IsdnText(59645);
            view.lower.rows[1][0].text = IsdnText(59646);
            for (int i = 0; i < m; ++i) {
                view.lower.rows[0][size_t(1 + i)].text = TwoDigits(i + 1);
                view.lower.rows[1][size_t(1 + i)] = BitCell(BitmapBit(body, kBert01ZBitmap, i));
            }
        }
        break;
    }
    default:
        break;
    }
}

// CSV: a row of cells that continues its label's line, then the line end.
BOOL WriteCsvCells(HANDLE file, const CString& label, const std::vector<bool>& cells) {
    const CString none;
    // FALSE as the last argument keeps the line open for the cells that follow; the closing call
    // passes TRUE.
    if (!WriteCsvLine(1, label, none, none, none, none, file, FALSE)) return FALSE;
    for (bool set : cells)
        if (!WriteCsvLine(0, set ? u"X" : u"-", none, none, none, none, file, FALSE)) return FALSE;
    return WriteCsvLine(0, none, none, none, none, none, file, TRUE);
}

// Lists count bits from first upwards, lowest first: mask 6 with first 0 and count 3 gives false,
// true, true. The sum of first and count must not exceed 32, as a wider shift of a DWORD is
// undefined.
std::vector<bool> MaskBits(DWORD mask, int first, int count) {
    std::vector<bool> bits;
    for (int bit = first; bit < first + count; ++bit)
        bits.push_back((mask >> bit) & 1);
    return bits;
}

// Writes the channels that FillChannels shows as grids. An unknown interface writes nothing and
// counts as success.
BOOL WriteCsvChannels(HANDLE file, IsdnBytes body) {
    const CString none;
    const DWORD out = body.Dword(kBert01OutMask), in = body.Dword(kBert01InMask);
    switch (body.Byte(kBert01Interface)) {
    case 1:
        if (!WriteIsdnCsvRow(file, {IsdnText(59400), u"01", u"02", IsdnText(59405)}) ||
            !WriteCsvCells(file, IsdnText(59401), MaskBits(out, 0, 3)))
            return FALSE;
        return !in || WriteCsvCells(file, IsdnText(59402), MaskBits(in, 0, 3));
    case 2: {
        if (!WriteCsvLine(1, IsdnText(59400), IsdnText(59403), none, none, none, file, FALSE)) return FALSE;
        // The page's two grids become one line of 32 columns here. With the column written above
        // as bit 0, c equals the bit number: c 15 is headed 15, c 16 has its own text, and c 17 is
        // headed 16.
        for (int c = 1; c <= 31; ++c) {
            const CString column = c <= 15 ? TwoDigits(c) : c == 16 ? IsdnText(59404) : TwoDigits(c - 1);
            if (!WriteCsvLine(0, column, none, none, none, none, file, FALSE)) return FALSE;
        }
        if (!WriteCsvLine(0, none, none, none, none, none, file, TRUE)) return FALSE;
        if (!WriteCsvCells(file, IsdnText(59401), MaskBits(out, 0, 32))) return FALSE;
        return !in || WriteCsvCells(file, IsdnText(59402), MaskBits(in, 0, 32));
    }
    case 3:
        return WriteCsvLine(2, IsdnText(59511), none, none, none, none, file, TRUE) &&
               WriteIsdnCsvRow(file, {IsdnText(59512), Counter(body, kBert01LineRate), u"kbit/s"});
    case 4: {
        const int n = std::min(std::max(body.Byte(kBert01BCount), 0), kMaxBChannels);
        const int m = std::min(std::max(body.Byte(kBert01ZCount), 0), kMaxZChannels);
        for (const auto& [label, count, bitmap] :
             {std::tuple{59644u, n, size_t(kBert01BBitmap)}, std::tuple{59645u, m, size_t(kBert01ZBitmap)}}) {
            // As on the page, the second block is left out when its count is zero.
            if (label == 59645u && m == 0) break;
            std::vector<CString> header = {IsdnText(label)};
            std::vector<bool> cells;
            for (int i = 0; i < count; ++i) {
                header.push_back(TwoDigits(i + 1));
                cells.push_back(BitmapBit(body, bitmap, i));
            }
            if (!WriteIsdnCsvRow(file, header) || !WriteCsvCells(file, IsdnText(59646), cells)) return FALSE;
        }
        return TRUE;
    }
    default:
        return TRUE;
    }
}

BOOL WriteCsvEvaluation(HANDLE file, IsdnBytes body, UINT title, const Bert01StatisticRow* rows, size_t count,
                        int verdict) {
    if (!WriteIsdnCsvRow(file, {IsdnText(title)})) return FALSE;
    for (size_t i = 0; i < count; ++i) {
        const Bert01StatisticRow& row = rows[i];
        const std::vector<CString> columns =
            row.ratio ? std::vector<CString>{IsdnText(row.label), Ratio(body, row.offset, true), u"%"}
                      : std::vector<CString>{IsdnText(row.label), Counter(body, row.offset)};
        if (!WriteIsdnCsvRow(file, columns)) return FALSE;
    }
    return WriteIsdnCsvRow(file, {IsdnText(59418), verdict == 0 ? u"OK" : u"Not OK"});
}

CString Bert01DurationText(IsdnBytes body) {
    CString text;
    // The record stores seconds, minutes and hours in that order, and the text reverses it. All
    // three bytes must be present, or the text stays empty.
    if (body.Has(kBert01Seconds, 3))
        text.Format(u"%d h %d min %d sec", body.data[kBert01Hours], body.data[kBert01Minutes],
                    body.data[kBert01Seconds]);
    return text;
}

} // namespace

Bert01View DecodeBert01(IsdnBytes body) {
    Bert01View view;
    const int code = body.Byte(kBert01ResultCode);
    // A code above zero is a failed test and yields an error text. A negative code means there is
    // no such byte, so the result stays empty. In both cases all grids are hidden and ran remains
    // false.
    if (code != 0) {
        if (code > 0) view.result = BertResultErrorText(code, body.ByteOr(kBert01Cause, 0));
        view.smallShown = view.upperShown = view.lowerShown = view.statisticsShown = false;
        return view;
    }
    view.ran = true;
    view.duration = Bert01DurationText(body);
    view.threshold = BertThresholdText(body, kBert01Threshold);
    // The first counter is the amount sent and the next one, four bytes on, the bit errors.
    // BertRateText gets the offset of the pair.
    if (body.Has(kBert01Counters, 4))
        view.amountSent = FormattedUnsigned(u"%u kbit ", body.Dword(kBert01Counters));
    view.bitErrors = Counter(body, kBert01Counters + 4);
    view.bitErrorRate = BertRateText(body, kBert01Counters);
    const int pattern = body.Byte(kBert01Pattern);
    view.pattern = PatternText(pattern);
    if (pattern == kBert01UserDefined) view.patternBits = PatternBits(body);
    // Result code 0 only means that the test ran. The result shown comes from the separate verdict
    // byte at 0x1F, and stays empty if the record ends before it.
    if (body.Has(kBert01RateVerdict)) view.result = body.data[kBert01RateVerdict] == 0 ? u"OK" : u"NOT OK";

    // One-column grids stand ready before FillChannels, which replaces those its interface needs.
    view.small = ChannelGrid(1);
    view.small.fixedColumns = 0;
    view.upper = view.lower = ChannelGrid(1);
    FillChannels(view, body);
    // For interface 1 in mode 1 the page shows no statistics and "-" as the pattern. This has to
    // come after the pattern texts are set, because it overwrites them.
    if (body.Byte(kBert01Interface) == 1 && body.Byte(kBert01Mode) == 1) {
        view.statisticsShown = false;
        view.pattern = u"-";
        view.patternBits.Empty();
        return view;
    }
    // The 12 rows start without columns, and AddEvaluation widens them for each verdict that is
    // present.
    view.statistics.fixedRows = 2;
    view.statistics.columns = 0;
    for (int r = 0; r < 12; ++r)
        view.statistics.AddRow();
    if (const int v = VerdictCode(body, kBert01G821Verdict); v >= 0)
        AddEvaluation(view.statistics, body, 59406, kBert01G821Rows, std::size(kBert01G821Rows), v);
    if (const int v = VerdictCode(body, kBert01G826Verdict); v >= 0)
        AddEvaluation(view.statistics, body, 59407, kBert01G826Rows, std::size(kBert01G826Rows), v);
    return view;
}

BOOL ExportBert01Csv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WriteIsdnCsvTitle(file, 59387)) return FALSE;
    // Without a record the export consists of the title alone and still succeeds.
    if (!record) return TRUE;
    // The container brought the record to host order when it took it in.
    const IsdnBytes body = IsdnRecordBody(record, version);
    const int code = body.Byte(kBert01ResultCode);
    const int cause = body.Byte(kBert01Cause);
    // Only codes 1 and 2 have texts of their own here; other nonzero codes become "Not Ok".
    CString result = code == 0                ? CString(u"Ok")
                     : code == 1 || code == 2 ? IsdnText(code == 1 ? 7310 : 7311)
                                              : CString(u"Not Ok");
    // A line break inside a field would split the CSV line.
    result.Replace(u"\n", u" ");
    // A missing code is negative and would otherwise be written as "Not Ok".
    if (code < 0) result.Empty();
    if (!WriteIsdnCsvRow(file, {IsdnText(808), result})) return FALSE;
    // A failed test with a cause ends with the cause line. With a cause of 0 or none the value
    // lines still follow.
    if (code > 0 && cause > 0) {
        CString causeText;
        // Text 7313 serves as the format string, so it must take exactly one unsigned argument.
        causeText.Format(IsdnText(7313), unsigned(cause));
        return WriteIsdnCsvRow(file, {IsdnText(59757), causeText});
    }
    if (!WriteIsdnCsvRow(file, {IsdnText(59856), Bert01DurationText(body)}) ||
        !WriteIsdnCsvRow(file, {IsdnText(977), Counter(body, kBert01Counters), u"kbit"}) ||
        !WriteIsdnCsvRow(file, {IsdnText(978), Counter(body, kBert01Counters + 4)}) ||
        !WriteIsdnCsvRow(file, {IsdnText(7579), BertThresholdText(body, kBert01Threshold)}) ||
        !WriteIsdnCsvRow(file, {IsdnText(979), BertRateText(body, kBert01Counters)}))
        return FALSE;
    const int pattern = body.Byte(kBert01Pattern);
    // A code without a text drops the whole pattern line. The third field holds the bits for code
    // 10 and is empty for the others.
    if (const CString text = PatternText(pattern); !text.IsEmpty())
        if (!WriteIsdnCsvRow(
                file, {IsdnText(59858), text, pattern == kBert01UserDefined ? PatternBits(body) : CString()}))
            return FALSE;
    if (!WriteCsvChannels(file, body)) return FALSE;
    // The same condition hides the statistics on the page, so the export ends here too.
    if (body.Byte(kBert01Interface) == 1 && body.Byte(kBert01Mode) == 1) return TRUE;
    if (const int v = VerdictCode(body, kBert01G821Verdict); v >= 0)
        if (!WriteCsvEvaluation(file, body, 59406, kBert01G821Rows, std::size(kBert01G821Rows), v))
            return FALSE;
    if (const int v = VerdictCode(body, kBert01G826Verdict); v >= 0)
        if (!WriteCsvEvaluation(file, body, 59407, kBert01G826Rows, std::size(kBert01G826Rows), v))
            return FALSE;
    return TRUE;
}
