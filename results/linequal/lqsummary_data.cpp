/*
 * Decodes a summary record once into finished texts, kept separately for the page and the CSV
 * because units and number formats differ. DecodeLqSummary reads the configuration, whose layout
 * depends on the type, and then hands the start of the result block to DecodeSummaryResult.
 * WriteLqSummaryCsv works from these texts alone and does not touch the record.
 */
#include "lqsummary_data.h"

#include "csvline.h"
#include "devtypenames.h"
#include "formatters.h"
#include "lqcodes.h"
#include "mpstrings.h"
#include "tonecurves.h"

#include <algorithm>

namespace {

constexpr WORD kType178 = 178;
constexpr WORD kType187 = 187;

// Offsets inside the result block.
constexpr size_t kPassedAt = 0, kErrorAt = 1, kPointCountAt = 2, kFrequenciesAt = 3, kHlogAt = 35,
                 kSnrAt = 67, kQlnAt = 99, kRateDownAt = 131, kRateUpAt = 135;

CString LqNumberText(LONG value, LPCTSTR format = u"%d") {
    CString s;
    s.Format(format, int(value));
    return s;
}

// The text the page shows for an error number.
CString ErrorText(BYTE error) {
    // Error 1 has a text of its own; other numbers are put into the loaded format string.
    if (error == 1) return MpLoadString(5533);
    CString s;
    s.Format(MpLoadString(59445).GetString(), int(error));
    return s;
}

// Both record types share this block and differ only in where it starts. A failed test ends early
// with the same verdict and error rows for page and CSV, and both point lists stay empty.
void DecodeSummaryResult(const CMpRecordReader& r, size_t block, LqSummary& s) {
    s.passed = r.GetByte(block + kPassedAt) != 0;
    if (!s.passed) {
        const BYTE error = r.GetByte(block + kErrorAt);
        AddLqRow(s.result, 5331, MpLoadString(61763));
        AddLqRow(s.result, 993, ErrorText(error));
        s.csvResult = s.result;
        return;
    }
    const LONG down = LONG(r.GetDword(block + kRateDownAt));
    const LONG up = LONG(r.GetDword(block + kRateUpAt));
    AddLqRow(s.result, 5332, LqNumberText(down, u"%d kBit/s"));
    AddLqRow(s.result, 5333, LqNumberText(up, u"%d kBit/s"));
    AddLqRow(s.csvResult, 5332, LqNumberText(down, u"%d kBit"));
    AddLqRow(s.csvResult, 5333, LqNumberText(up, u"%d kBit"));
    // The arrays hold 16 words each, so the stored count is capped: a 17th frequency would be read
    // at 3 + 2 * 16 = 35, where the HLOG values begin.
    const size_t count = std::min<size_t>(r.GetByte(block + kPointCountAt), kLqMaxPoints);
    for (size_t i = 0; i < count; ++i) {
        const WORD frequency = r.GetWord(block + kFrequenciesAt + 2 * i);
        const WORD snr = r.GetWord(block + kSnrAt + 2 * i);
        const WORD qln = r.GetWord(block + kQlnAt + 2 * i);
        const WORD hlog = r.GetWord(block + kHlogAt + 2 * i);
        // The texts go in as frequency, SNR, QLN, HLOG, which is not the record's order; the
        // headings rely on it.
        s.points.push_back({LqNumberText(frequency, u"%d kHz"), FormatScaledS16(SHORT(snr), u" dB", 1),
                            FormatScaledS16(SHORT(qln), u" dBm/Hz", 1),
                            FormatScaledS16(SHORT(hlog), u" dB", 1)});
        s.csvPoints.push_back(
            {LqNumberText(frequency), LqCsvTenths(snr), LqCsvTenths(qln), LqCsvTenths(hlog)});
    }
}

} // namespace

LqSummary DecodeLqSummary(const CMpRecordReader& r, WORD storedType) {
    LqSummary s;
    if (!r.IsValid() || (storedType != kType178 && storedType != kType187)) return s;
    size_t block = 3;
    if (storedType == kType178) {
        AddLqRow(s.config, 5322, LqModeText(r.GetByte(0)));
        AddLqRow(s.config, 5107, LqBandwidthText(r.GetByte(1), false));
        AddLqRow(s.config, 5325, LqImpedanceText(r.GetByte(2)));
    } else {
        const BYTE bandwidth = r.GetByte(0);
        AddLqRow(s.config, 5107, LqBandwidthText(bandwidth, true));
        AddLqRow(s.config, 5278, LqBandPlanText(r.GetByte(1)));
        AddLqRow(s.config, 5325, LqImpedanceText(r.GetByte(2)));
        AddLqRow(s.config, 5249, LqSendLevelText(r.GetByte(3)));
        CString remote;
        remote.Format(MpLoadString(5400).GetString(), DevTypeNames[r.GetByte(4)].GetString());
        AddLqRow(s.config, 5254, remote);
        AddLqRow(s.config, 5255, LqNumberText(LONG(r.GetDword(5))));
        s.toneCount = LqBandwidthToneCount(bandwidth);
        // The configuration takes bytes 0 to 4 and a double word at 5 to 8, so the result block
        // starts at 9 instead of 3.
        block = 9;
    }
    DecodeSummaryResult(r, block, s);
    s.filled = true;
    return s;
}

BOOL WriteLqSummaryCsv(HANDLE file, const LqSummary& s) {
    if (!WriteIsdnCsvTitle(file, 5334)) return FALSE;
    if (!s.filled) return TRUE;
    if (!WriteLqRows(file, s.config) || !WriteLqRows(file, s.csvResult)) return FALSE;
    if (!s.passed) return TRUE;
    // The blanks stand over the unit columns; empty strings would leave no trace and the headings
    // would move left.
    if (!WriteIsdnCsvRow(file, {MpLoadString(5318), u" ", MpLoadString(5320), u" ", MpLoadString(5321), u" ",
                                MpLoadString(5319)}))
        return FALSE;
    for (const auto& p : s.csvPoints)
        if (!WriteIsdnCsvRow(file, {p[0], u"kHz", p[1], u"dB", p[2], u"dBm/Hz", p[3], u"dB"})) return FALSE;
    return TRUE;
}
