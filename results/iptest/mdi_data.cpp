/*
 * Turns the bytes of an MDI record into labelled rows, for the screen through DecodeMdi and for
 * the export through WriteMdiCsv. Both look up the type in kMdiLayouts to find the settings, the
 * valid byte and the result block, then share the helpers that build the rows. Where the valid
 * byte is zero, error or exit rows stand in for the results. The helpers index the bytes directly
 * and rely on the size checks made in those two functions. The swap functions at the end must
 * agree with the offsets the helpers read.
 */
#include "mdi_data.h"

#include "csvline.h"
#include "formatters.h"
#include "iptvnumbers.h"

#include <algorithm>

namespace {

constexpr size_t kSettingsSize = 10;

// Where a layout keeps its blocks; form 96 and 104 are the older result
// blocks, 155 the full one (261 reads it too, with its own number forms).
struct MdiLayout {
    WORD type;
    bool fromByte4;
    // Byte offsets within the block. Types 96, 104 and 155 have the settings in bytes 0 to 9, the
    // valid byte at 10 and the result from 11; type 261 has the valid byte first, the settings at
    // 8 to 17 and the result from 18.
    size_t settings, valid, result;
    int form;
    // Must reach the last byte read for the form, since a single Has check on it guards the
    // result: the full forms end with the u32 at 216, so 220, and form 104 with the hours at 158,
    // so 160.
    size_t resultSize;
};
const MdiLayout kMdiLayouts[] = {
    {96, true, 0, 10, 11, 96, 96},
    {104, true, 0, 10, 11, 104, 160},
    {155, false, 0, 10, 11, 155, 220},
    {261, false, 8, 0, 18, 261, 220},
};
const MdiLayout* MdiLayoutOf(WORD type) {
    for (const MdiLayout& l : kMdiLayouts)
        if (l.type == type) return &l;
    return nullptr;
}

// The first number of the address is in the highest byte: 1, 0, 168, 192 from at onwards give
// 192.168.0.1.
CString Dotted(IpBytes b, size_t at) {
    CString text;
    text.Format(u"%d.%d.%d.%d", b.data[at + 3], b.data[at + 2], b.data[at + 1], b.data[at]);
    return text;
}

CString Float(double value, const char16_t* format) {
    CString text;
    text.Format(format, value);
    return text;
}

// The settings: mode, scan time or the configured group, the IP header.
void AddSettings(IpItems& items, IpBytes s) {
    // The ten settings bytes must be present. Mode 0 uses the scan time at 1, mode 1 the address
    // at 3 and the port at 7.
    const BYTE mode = s.data[0];
    items.Add(u"Mode:", IpCodeText(mode, {u"Auto", u"Manual"}));
    if (mode == 0) items.Add(u"Scan time:", IpTvNumber(s.Word(1)), u"Sec.");
    if (mode == 1) {
        items.Add(u"Multicast Address:", Dotted(s, 3));
        items.Add(u"Port:", IpTvNumber(s.Word(7)));
    }
    if (mode > 1 && items.IsGrid()) items.AddEmptyRow(); // the screen keeps the row
    items.Add(u"Use IP Header:", s.data[9] ? u"Yes" : u"No");
}

// The test time of a result block at its form's place.
CString TestTime(IpBytes r, int form) {
    // Seconds, minutes and the 16-bit hours follow each other from here: 5, 30 and 2 give
    // 02:30:05.
    const size_t at = form == 96 ? 92 : 156;
    CString text;
    text.Format(u"%.2d:%.2d:%.2d", int(r.Word(at + 2)), int(r.data[at + 1]), int(r.data[at]));
    return text;
}

// The single results: address and port of the stream found (always in the
// older forms; in the full form unless one group was configured), the
// counts, the events, the test time and the protocols.
void AddMdiResult(IpItems& items, IpBytes r, int form, BYTE mode) {
    const bool full = form == 155 || form == 261;
    if (!full || mode != 1) {
        items.Add(u"Multicast Address:", Dotted(r, 0));
        items.Add(u"Port:", IpTvNumber(r.Word(4)));
    }
    items.Add(u"Seconds:", IpTvNumber(r.Dword(6)));
    items.Add(u"Packet count:", IpTvNumber(r.Dword(11)));
    items.Add(u"Packet loss evaluation:", r.data[10] ? u"Yes" : u"No");
    items.Add(u"Packet loss:", IpTvNumber(r.Dword(15)));
    const DWORD events = r.Dword(19);
    if (!full)
        items.Add(u"Continuity counter error events:", IpTvNumber(events));
    else if (events != kIpTvNotGiven)
        items.Add(u"Continuity counter error events:", FormatScaledU32(events, u"", 0, TRUE));
    items.Add(u"Test time:", TestTime(r, form));
    if (full) items.Add(u"Protocols:", IpFixedText(r, 160, 48));
}

// The average of a quotient; "---" where the divisor is 0 (no finite value).
CString MdiAverage(double numerator, double divisor, const char16_t* unit, int exponent) {
    if (divisor == 0) return CString(u"---");
    return FormatEngineering(float(numerator / divisor), unit, exponent);
}

// The statistics rows for the screen (csv false) or the export (units in
// their own columns, decimal commas where the export has them).
std::vector<std::array<CString, 4>> MdiStatistics(IpBytes r, int form, bool csv) {
    // Columns are label, minimum, average, maximum, but the record does not keep that order
    // throughout: the gross bit rates are stored as minimum, maximum, average at 208, 212 and 216.
    std::vector<std::array<CString, 4>> rows;
    const bool full = form == 155 || form == 261;
    const DWORD seconds = r.Dword(6), received = r.Dword(11), lost = r.Dword(15), events = r.Dword(19);
    const bool evaluation = r.data[10] != 0;
    // Delay factor in thousandths of a millisecond; type 261's screen shows the stored number.
    std::array<CString, 4> delay{u"Delay factor:"};
    for (size_t i = 0; i < 3; ++i) {
        // A stored 1234 becomes 1.234, or 1,234 in the export.
        const DWORD v = r.Dword(23 + 4 * i);
        if (csv)
            delay[i + 1] = IpTvWithComma(Float(double(float(v) / 1000.0f), u"%.3f"));
        else
            delay[i + 1] =
                form == 261 ? IpTvNumber(v, u"%lu ms") : Float(double(float(v) / 1000.0f), u"%.3f ms");
    }
    rows.push_back(delay);
    // The screen of 261 divides in single precision, the others in whole numbers.
    const double perSecond = form == 261 && !csv ? double(lost) : double(seconds ? lost / seconds : 0);
    // With zero seconds the divisor is 0 and MdiAverage prints the dashes. For 7 packets lost in 2
    // seconds the whole-number way gives 3, the screen of 261 gives 3.5.
    const double perSecondDivisor = form == 261 && !csv ? double(seconds) : (seconds ? 1.0 : 0.0);
    if (evaluation) {
        rows.push_back({u"Packet loss:", IpTvNumber(r.Dword(35), csv ? u"%lu" : u"%lu/s"),
                        MdiAverage(perSecond, perSecondDivisor, csv ? u"" : u"/s", 0),
                        IpTvNumber(r.Dword(39), csv ? u"%lu" : u"%lu/s")});
        const auto ratio = [&](DWORD v) {
            return csv ? IpTvWithComma(Float(double(float(v) / 10.0f), u"%.1f"))
                       : Float(double(float(v) / 10.0f), u"%.1f %%");
        };
        // Minimum and maximum are stored in tenths of a percent (125 is 12.5), while the average
        // comes from the counts. They are added as doubles because the sum could pass 32 bits.
        rows.push_back({u"Packet loss ratio:", ratio(r.Dword(43)),
                        MdiAverage(double(lost), double(received) + double(lost), csv ? u"" : u"%", 2),
                        ratio(r.Dword(47))});
    } else {
        const CString none = csv ? CString(u"-") : CString(u"- /s");
        rows.push_back({u"Packet loss:", none, none, none});
        const CString noRatio = csv ? CString(u"-") : CString(u"- %");
        rows.push_back({u"Packet loss ratio:", noRatio, noRatio, noRatio});
    }
    const DWORD ccMin = r.Dword(51), ccMax = r.Dword(55);
    if (!full) {
        rows.push_back({u"CC error:", IpTvNumber(ccMin, u"%lu/s"),
                        MdiAverage(double(seconds ? events / seconds : 0), seconds ? 1.0 : 0.0, u"/s", 0),
                        IpTvNumber(ccMax, u"%lu/s")});
        // The older blocks end before byte 208, where the bit rates start, so their table must
        // stop here.
        return rows;
    }
    // A minimum that was not given drops the whole row; an event count that was not given only
    // turns the average into dashes.
    if (ccMin != kIpTvNotGiven) {
        const CString unit = csv ? CString() : CString(u"/s");
        rows.push_back(
            {u"CC error:", FormatScaledU32(ccMin, unit, 0, TRUE),
             events < kIpTvNotGiven ? MdiAverage(double(events), double(seconds), unit, 0) : CString(u"---"),
             FormatScaledU32(ccMax, unit, 0, TRUE)});
    }
    // The gross bit rates are bytes per second, taken times 8 in 32 bits.
    rows.push_back({u"Gross bitrate", FormatBitRate(r.Dword(208) * 8u), FormatBitRate(r.Dword(216) * 8u),
                    FormatBitRate(r.Dword(212) * 8u)});
    return rows;
}

std::vector<std::array<CString, 2>> Pids(IpBytes r, int form) {
    std::vector<std::array<CString, 2>> pids;
    // The count byte follows sixteen fixed slots: 59 + 16 * 2 = 91 in form 96, 59 + 16 * 6 = 155
    // in the others. The cap keeps a larger stored count from reading past them.
    const size_t count = std::min<size_t>(r.data[form == 96 ? 91 : 155], 16);
    for (size_t i = 0; i < count; ++i) {
        if (form == 96) {
            pids.push_back({IpTvNumber(r.Word(59 + 2 * i)), CString(u"-")});
            continue;
        }
        const size_t at = 59 + 6 * i;
        const WORD pid = r.Word(at);
        const bool dash = form != 104 && pid >= 0xFFFB;
        pids.push_back({dash ? CString(u"---") : IpTvNumber(pid), IpFixedText(r, at + 2, 4)});
    }
    return pids;
}

} // namespace

bool IsMdiType(WORD wholeType) {
    return MdiLayoutOf(wholeType) != nullptr;
}

// The type is masked here but not in DecodeMdi, so a type with further bits set is located yet
// gives no rows.
IpBytes MdiRecordData(const void* record, BYTE version) {
    const MdiLayout* l = MdiLayoutOf(WORD(IpWholeType(record) & MP_TYPE_MASK));
    return l && l->fromByte4 ? IpRecordData4(record) : IpRecordBody(record, version);
}

MdiRows DecodeMdi(IpBytes b, WORD wholeType) {
    MdiRows rows;
    const MdiLayout* l = MdiLayoutOf(wholeType);
    if (!l || !b.Has(l->settings, kSettingsSize)) return rows;
    const IpBytes settings = b.Sub(l->settings, kSettingsSize);
    AddSettings(rows.settings, settings);
    const BYTE mode = settings.data[0];
    const bool results = b.ByteOr(l->valid, 0) != 0;
    if (!results) {
        if (l->form == 261) {
            rows.result.AddTestError(b, 0, 0);
        } else {
            // The exit status starts where the result would, so the valid byte alone decides how
            // these bytes are read.
            AddExitStatusItems(rows.result, b, l->result);
            rows.statisticsHidden = true;
        }
        return rows;
    }
    const IpBytes r = b.Sub(l->result, l->resultSize);
    // A result block that is cut short leaves just the settings rows.
    if (!r.Has(0, l->resultSize)) return rows;
    AddMdiResult(rows.result, r, l->form, mode);
    // The oldest form keeps the empty rows of its fixed grid.
    if (l->form == 96)
        for (int i = 0; i < 12; ++i)
            rows.result.AddEmptyRow();
    rows.statistics = MdiStatistics(r, l->form, false);
    rows.pids = Pids(r, l->form);
    return rows;
}

BOOL WriteMdiCsv(HANDLE file, IpBytes b, WORD wholeType) {
    const MdiLayout* l = MdiLayoutOf(WORD(wholeType & MP_TYPE_MASK));
    // Types 96 and 104 and unknown types write nothing, not even the title, and still count as
    // success.
    if (!l || l->fromByte4) return TRUE;
    BOOL ok = WriteIpCsvTitle(file, u"MDI");
    if (!IsMdiType(wholeType) || !b.Has(l->settings, kSettingsSize)) return ok;
    IpItems lines(IpOut::Csv);
    const IpBytes settings = b.Sub(l->settings, kSettingsSize);
    AddSettings(lines, settings);
    const bool results = b.ByteOr(l->valid, 0) != 0;
    const IpBytes r = b.Sub(l->result, l->resultSize);
    if (!results) {
        if (l->form == 261)
            lines.AddTestError(b, 0, 0);
        else
            AddExitStatusItems(lines, b, l->result);
        return WriteIpCsv(file, lines) && ok;
    }
    if (!r.Has(0, l->resultSize)) return WriteIpCsv(file, lines) && ok;
    AddMdiResult(lines, r, l->form, settings.data[0]);
    // The write stands before ok so that it is tried even after an earlier failure, which the
    // return value still carries.
    ok = WriteIpCsv(file, lines) && ok;
    // The table: heads over the three value columns, then each row in two
    // parts so that the maximum falls under its head.
    const CString none;
    CString text = BuildCsvLine(2, none, u"Min.", u" ", u"Avg.", none, FALSE) +
                   BuildCsvLine(1, none, u"Max.", none, none, none, TRUE);
    const char16_t* const units[] = {u"ms", u"/s", u"%", u"/s", u" "};
    for (const auto& row : MdiStatistics(r, l->form, true)) {
        // The unit is found by comparing labels with the texts set in MdiStatistics. A label
        // changed there must change here too, or its row falls through to the blank unit.
        size_t unit = row[0] == u"Delay factor:"        ? 0
                      : row[0] == u"Packet loss:"       ? 1
                      : row[0] == u"Packet loss ratio:" ? 2
                      : row[0] == u"CC error:"          ? 3
                                                        : 4;
        const CString u(units[unit]);
        text += BuildCsvLine(1, row[0], row[1], u, row[2], u, FALSE);
        text += BuildCsvLine(0, none, row[3], unit == 4 ? none : u, none, none, TRUE);
    }
    text += BuildCsvLine(1, u"PID", u"Type", none, none, none, TRUE);
    for (const auto& pid : Pids(r, l->form))
        text += BuildCsvLine(1, pid[0], pid[1], none, none, none, TRUE);
    return WriteUtf16Le(file, text.GetString(), size_t(text.GetLength())) && ok;
}

namespace {

void SwapMdi(CMpByteSwapper& data, int form) {
    data.Word(1);
    data.Word(7);
    // The valid byte must be tested before going on: without a result the bytes from 11 hold the
    // exit status, not the fields swapped below.
    if (data.GetSize() <= 10 || data.GetBody()[10] == 0) return;
    constexpr size_t r = 11;
    data.Word(r + 4);
    data.Dword(r + 6);
    // Twelve u32 in a row, from the packet count at 11 to the CC error maximum at 55.
    data.Dwords(r + 11, 12);
    // Each of the sixteen slots is swapped, whatever the count byte says.
    for (size_t i = 0; i < 16; ++i)
        data.Word(r + 59 + (form == 96 ? 2 : 6) * i);
    // The hours of the test time, two bytes into the place TestTime reads: 92 + 2 or 156 + 2.
    data.Word(r + (form == 96 ? 94 : 158));
}

} // namespace

void SwapMdiRecord96(CMpByteSwapper& data) {
    SwapMdi(data, 96);
}

void SwapMdiRecord104(CMpByteSwapper& data) {
    SwapMdi(data, 104);
}
