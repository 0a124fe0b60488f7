/*
 * Decodes the line symmetry record into configuration and result rows, with separate result texts
 * for page and CSV. The pass byte decides what the result rows are: measuring points after a
 * passed test, otherwise a verdict and an error text. The CSV writer must follow the same flag,
 * because the rows themselves do not tell which kind they are.
 */
#include "lqsymmetry_data.h"

#include "errortexts.h"
#include "formatters.h"
#include "lqcodes.h"
#include "mpstrings.h"

#include <algorithm>

namespace {

constexpr WORD kType183 = 183;
constexpr BYTE kNoBandPlan = 0xFB;
// Offsets count from kBlock, the start of the result part. The 16 frequency words from 3 end at 3
// + 32 = 35, where the values begin.
constexpr size_t kBlock = 4, kSymmetryPointCount = 2, kSymmetryFrequencies = 3, kValues = 35, kMaxPoints = 16;

} // namespace

LqSymmetry DecodeLqSymmetry(const CMpRecordReader& r, WORD storedType) {
    LqSymmetry s;
    if (!r.IsValid() || storedType != kType183) return s;
    AddLqRow(s.config, 5107, LqBandwidthText(r.GetByte(0), true));
    // The code 0xFB gives no band plan row at all.
    if (r.GetByte(1) != kNoBandPlan) AddLqRow(s.config, 5278, LqBandPlanText(r.GetByte(1)));
    AddLqRow(s.config, 5325, LqImpedanceText(r.GetByte(2)));
    AddLqRow(s.config, 5249, LqSendLevelText(r.GetByte(3)));
    s.passed = r.GetByte(kBlock) != 0;
    if (!s.passed) {
        CErrors errors;
        AddLqRow(s.result, 5331, MpLoadString(61763));
        AddLqRow(s.result, 993, errors.GetIpTestErrorText(r.GetByte(kBlock + 1)));
        s.csvResult = s.result;
    } else {
        // A larger stored count is cut to 16, since reading on would take values for frequencies.
        const size_t count = std::min<size_t>(r.GetByte(kBlock + kSymmetryPointCount), kMaxPoints);
        for (size_t i = 0; i < count; ++i) {
            CString frequency;
            frequency.Format(u"%d kHz", int(r.GetWord(kBlock + kSymmetryFrequencies + 2 * i)));
            const WORD raw = r.GetWord(kBlock + kValues + 2 * i);
            s.result.push_back({frequency, FormatScaledS16(SHORT(raw), u" dB", 1)});
            CString value = LqCsvTenths(raw);
            CString probe;
            // The probe text is thrown away; only the answer counts. Reserved values are texts
            // already and get no unit.
            if (!SentinelTextS16(probe, raw)) value += u" dB";
            s.csvResult.push_back({frequency, value});
        }
    }
    s.filled = true;
    return s;
}

BOOL WriteLqSymmetryCsv(HANDLE file, const LqSymmetry& s) {
    if (!WriteIsdnCsvTitle(file, 5114)) return FALSE;
    if (!s.filled) return TRUE;
    if (!WriteLqRows(file, s.config)) return FALSE;
    if (!s.passed) return WriteLqRows(file, s.csvResult);
    for (const LqLabelValue& point : s.csvResult)
        if (!WriteIsdnCsvRow(file, {point.label, u"kHz", point.value, u"dB"})) return FALSE;
    return TRUE;
}
