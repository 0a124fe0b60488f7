/*
 * Judges the rated values stored in an ADSL record against the values measured in the same record
 * and lays the verdicts out as a grid. BuildAdslEvaluation looks up the layout of the record type,
 * cuts four byte sets out of the data (measured and rated, down and up) and runs row rules over
 * them. A rule's offset counts from the start of a set, so one rule reads all four. AddRow has
 * Judge decide both directions and drops a row where neither has a verdict. AdslEvaluationGrid
 * works from the finished rows alone.
 */
#include "evaluation_data.h"

#include "classiclayout.h"

#include <iterator>

namespace {

enum class Test { AtLeast, AtMost };
// The kind settles three things at once: the bytes read, the value that means "no threshold", and
// whether the comparison is signed.
enum class Kind { Word, Tenths, Dword };

// The format must suit the kind, because FormatThreshold picks the argument type from it: a
// floating-point conversion for Tenths, %lu for Dword, and %d or %lu for Word.
struct RowRule {
    const char16_t* label;
    const char16_t* testerLabel;
    size_t offset; // in the set
    Kind kind;
    const char16_t* format;
    Test test;
};

// The line figures of 35, 41 and 63 (eleven u16 per set).
const RowRule kFigureRows[] = {
    {u"Relative capacity:", u"Rel.capacity", 0, Kind::Word, u"%d %%", Test::AtMost},
    {u"SNR margin:", u"SNR margin", 2, Kind::Tenths, u"%.1f dB", Test::AtLeast},
    {u"Output power:", u"Out.power", 4, Kind::Tenths, u"%.1f dBm", Test::AtLeast},
    {u"Attenuation:", u"Attenuation", 6, Kind::Tenths, u"%.1f dB", Test::AtMost},
    {u"ATM fast bitrate:", u"ATM", 8, Kind::Word, u"%lu kbit/s", Test::AtLeast},
    {u"ATM interleaved bitrate:", u"ATM", 10, Kind::Word, u"%lu kbit/s", Test::AtLeast},
    {u"Achieved line rate:", u"Line rate", 14, Kind::Word, u"%lu kbit/s", Test::AtLeast},
    {u"Current attainable line rate:", u"Cur.attain", 16, Kind::Word, u"%lu kbit/s", Test::AtLeast},
    {u"Max attainable line rate:", u"Max.attain", 18, Kind::Word, u"%lu kbit/s", Test::AtLeast},
    {u"Average attainable line rate:", u"Ave.attain", 20, Kind::Word, u"%lu kbit/s", Test::AtLeast},
    {u"Attainable Data Rate:", u"Attain.ATM", 12, Kind::Word, u"%lu kbit/s", Test::AtLeast},
};
// Positions in kFigureRows, not byte offsets: moving a row in the table means changing these too.
constexpr size_t kAtmFastRow = 4;
constexpr size_t kAtmInterleavedRow = 5;

// The line values of 76, 87, 106 and 112; the ATM row's labels follow the
// measured latency path, the relative capacity is in the 21-byte sets only.
const RowRule kValueRows[] = {
    {u"ATM fast bitrate:", u"ATM (fast)", 6, Kind::Dword, u"%lu kbit/s", Test::AtLeast},
    {u"Attainable Data Rate:", u"Attain. ATM", 15, Kind::Dword, u"%lu kbit/s", Test::AtLeast},
    {u"Relative capacity:", u"Rel.capacity", 19, Kind::Word, u"%d %%", Test::AtMost},
    {u"SNR margin:", u"SNR margin", 0, Kind::Tenths, u"%.1f dB", Test::AtLeast},
    {u"Output power:", u"Outp. power", 2, Kind::Tenths, u"%.1f dBm", Test::AtLeast},
    {u"Attenuation:", u"Attenuation", 4, Kind::Tenths, u"%.1f dB", Test::AtMost},
    {u"Interleave depth:", u"Interl. depth", 11, Kind::Word, u"%d", Test::AtMost},
    {u"SATN:", u"SATN", 13, Kind::Tenths, u"%.1f dB", Test::AtLeast},
};
// Position in kValueRows. The ATM row there must likewise stay first, since the loop tests for
// index 0.
constexpr size_t kRelCapacityRow = 2;

// 114 and 129: the rated ATM bit rates (up, then down) against the ATM bit
// rates of the result block behind the status part (far end, then near end).
const RowRule kAtmRow = {u"ATM bitrate:", u"ATM bitrate", 0, Kind::Dword, u"%lu kbit/s", Test::AtLeast};
// Offsets inside the result block: the far-end line parameters start 10 bytes in, the near-end
// ones 24 bytes later, and the ATM bit rate lies 14 bytes into either.
constexpr size_t kResultBlockLatency = 10, kResultLineParams = 24, kResultAtmBitrate = 14;
constexpr size_t kLatencyPath = 10;

size_t Width(Kind kind) {
    return kind == Kind::Dword ? 4 : 2;
}

// A threshold with this value was not set. Tenths use the largest positive int16, so that 0xFFFF
// stays usable as -0.1.
DWORD Sentinel(Kind kind) {
    switch (kind) {
    case Kind::Tenths: return 0x7FFF;
    case Kind::Dword: return 0xFFFFFFFF;
    case Kind::Word: break;
    }
    return 0xFFFF;
}

DWORD Read(IsdnBytes set, size_t offset, Kind kind) {
    return kind == Kind::Dword ? set.Dword(offset) : set.Word(offset);
}

// Signed tenths are compared as signed values: a measured -1.0 dB margin
// does not pass a 6.0 dB threshold. Equality always passes.
bool Passes(const RowRule& row, DWORD value, DWORD threshold) {
    // The WORD is reinterpreted as int16: 0xFFF6 is -10, that is -1.0 dB, and fails against 60
    // (6.0 dB). Compared unsigned, 65526 would pass.
    if (row.kind == Kind::Tenths) {
        const int v = int16_t(WORD(value)), t = int16_t(WORD(threshold));
        return row.test == Test::AtLeast ? v >= t : v <= t;
    }
    return row.test == Test::AtLeast ? value >= threshold : value <= threshold;
}

// The argument must match the conversion in the format, as Format takes variable arguments. Word
// rows occur with both %d and %lu, so the character after the percent sign decides for them. A
// Tenths threshold of 60 prints as 6.0.
CString FormatThreshold(const RowRule& row, DWORD threshold) {
    CString text;
    if (row.kind == Kind::Tenths)
        text.Format(row.format, double(int16_t(WORD(threshold))) / 10.0);
    else if (row.kind == Kind::Dword)
        text.Format(row.format, (unsigned long)threshold);
    else if (row.format[1] == u'l')
        text.Format(row.format, (unsigned long)threshold);
    else
        text.Format(row.format, int(threshold));
    return text;
}

AdslVerdictCell Judge(const RowRule& row, IsdnBytes rated, IsdnBytes measured) {
    AdslVerdictCell cell;
    const size_t width = Width(row.kind);
    // A set too short for the field gives an empty cell, so a truncated record loses verdicts
    // instead of being read past its end.
    if (!rated.Has(row.offset, width) || !measured.Has(row.offset, width)) return cell;
    const DWORD threshold = Read(rated, row.offset, row.kind);
    // Only the rated side is tested for the "not set" value; 0 is an ordinary threshold.
    if (threshold == Sentinel(row.kind)) return cell;
    cell.shown = true;
    cell.threshold = FormatThreshold(row, threshold);
    cell.ok = Passes(row, Read(measured, row.offset, row.kind), threshold);
    return cell;
}

// The byte ranges one table run works on. Each measured set has the same field order as its rated
// set.
struct Sets {
    IsdnBytes valueDown, valueUp, ratedDown, ratedUp;
};

// The labels are passed apart from the rule so that the ATM row can carry another name with the
// same offset and test.
void AddRow(const RowRule& row, const Sets& sets, const char16_t* label, const char16_t* testerLabel,
            std::vector<AdslEvaluationRow>& rows) {
    AdslEvaluationRow out;
    out.down = Judge(row, sets.ratedDown, sets.valueDown);
    out.up = Judge(row, sets.ratedUp, sets.valueUp);
    // One judged direction is enough to keep the row; the other then stays an empty cell.
    if (!out.down.shown && !out.up.shown) return;
    out.label = label;
    out.testerLabel = testerLabel;
    rows.push_back(std::move(out));
}

} // namespace

std::vector<AdslEvaluationRow> BuildAdslEvaluation(IsdnBytes data, WORD type) {
    std::vector<AdslEvaluationRow> rows;
    const AdslClassicLayout* layout = FindAdslClassicLayout(type);
    // A threshold offset of 0 marks a layout without rated values.
    if (!layout || !layout->thresholdDown) return rows;
    if (layout->lineForm == AdslLineForm::Result114 || layout->lineForm == AdslLineForm::Result129) {
        // The result block starts behind a status part of 11 bytes (Result114) or 15 bytes
        // (Result129). For Result114 the far-end rate is therefore at lineOffset + 11 + 10 + 14 =
        // lineOffset + 35, and the near-end rate at lineOffset + 59.
        const size_t block = layout->lineOffset + (layout->lineForm == AdslLineForm::Result114 ? 11 : 15);
        const size_t farRate = block + kResultBlockLatency + kResultAtmBitrate;
        Sets sets;
        // The upstream rate comes first here, at the offset the layout calls thresholdDown, and
        // the downstream rate follows it. Each set is a single DWORD, which is why kAtmRow has
        // offset 0.
        sets.ratedUp = data.Sub(layout->thresholdDown, 4);
        sets.ratedDown = data.Sub(layout->thresholdDown + 4, 4);
        sets.valueUp = data.Sub(farRate, 4);
        sets.valueDown = data.Sub(farRate + kResultLineParams, 4);
        AddRow(kAtmRow, sets, kAtmRow.label, kAtmRow.testerLabel, rows);
        return rows;
    }
    const IsdnBytes line = data.Sub(layout->lineOffset, layout->lineLength);
    const size_t setLength = layout->thresholdLength;
    Sets sets;
    sets.ratedDown = data.Sub(layout->thresholdDown, setLength);
    sets.ratedUp = data.Sub(layout->thresholdUp, setLength);

    if (layout->lineForm == AdslLineForm::Figures) {
        // Eleven u16 make 22 bytes, so the upstream set starts at 52 + 22 = 74.
        sets.valueDown = line.Sub(52, setLength);
        sets.valueUp = line.Sub(74, setLength);
        for (size_t i = 0; i < std::size(kFigureRows); ++i) {
            const RowRule& row = kFigureRows[i];
            // Only one ATM path carries traffic: a path measured at 0
            // downstream has no row.
            if ((i == kAtmFastRow || i == kAtmInterleavedRow) && sets.valueDown.Has(row.offset, 2) &&
                sets.valueDown.Word(row.offset) == 0)
                continue;
            AddRow(row, sets, row.label, row.testerLabel, rows);
        }
        return rows;
    }

    // The measured sets follow the counters, which take 12 bytes more in the Counters48 form. The
    // upstream set follows the downstream one directly, so its start depends on the threshold
    // length.
    const size_t down = layout->lineForm == AdslLineForm::Counters48 ? 108 : 96;
    sets.valueDown = line.Sub(down, setLength);
    sets.valueUp = line.Sub(down + setLength, setLength);
    for (size_t i = 0; i < std::size(kValueRows); ++i) {
        const RowRule& row = kValueRows[i];
        if (i == kRelCapacityRow && layout->lineForm == AdslLineForm::Counters) continue;
        // The ATM row is named interleaved only if the latency byte is 0 in both directions;
        // otherwise the table's fast label stands.
        if (i == 0 && sets.valueDown.Byte(kLatencyPath) == 0 && sets.valueUp.Byte(kLatencyPath) == 0) {
            AddRow(row, sets, u"ATM interleaved bitrate:", u"ATM (int.)", rows);
            continue;
        }
        AddRow(row, sets, row.label, row.testerLabel, rows);
    }
    return rows;
}

namespace {

// Fills a pair of neighbouring cells, threshold and result. Without a verdict both keep their
// default look.
void PutVerdict(const AdslVerdictCell& verdict, IsdnCell& threshold, IsdnCell& result) {
    if (!verdict.shown) return;
    threshold.text = verdict.threshold;
    result.text = verdict.ok ? u"OK" : u"not OK";
    result.bkColor = verdict.ok ? kIsdnGreen : RGB(255, 0, 0);
    result.textColor = verdict.ok ? kIsdnBlack : kIsdnWhite;
}

} // namespace

IsdnGrid AdslEvaluationGrid(const std::vector<AdslEvaluationRow>& rows) {
    IsdnGrid grid;
    grid.fixedRows = 2;
    grid.fixedColumns = 2;
    // Columns 0 and 1 hold the labels, 2 and 3 the downstream pair, 4 and 5 the upstream pair.
    // Each row reference is used up before the next AddRow, so nothing relies on an older one
    // staying valid.
    grid.columns = 6;
    auto& heading = grid.AddRow();
    heading[2].text = u"Down / Near end:";
    heading[4].text = u"Up / Far end:";
    auto& names = grid.AddRow();
    names[1].text = u"Zodov display:";
    names[2].text = u"Rated / Threshold value";
    names[3].text = u"Result";
    names[4].text = u"Rated / Threshold value";
    names[5].text = u"Result";
    for (const AdslEvaluationRow& row : rows) {
        auto& cells = grid.AddRow();
        cells[0].text = row.label;
        cells[1].text = row.testerLabel;
        PutVerdict(row.down, cells[2], cells[3]);
        PutVerdict(row.up, cells[4], cells[5]);
    }
    if (rows.empty()) grid.AddRow()[2].text = u"No reference values!";
    return grid;
}
