/*
 * Reads a sweep record into WlanSpectrum and turns its levels and frequencies into graph values,
 * read-out texts, axis limits and CSV lines. The level functions each test for the no-value mark
 * first, since it would otherwise pass as an ordinary number.
 */
#include "wlanspectrum_data.h"

#include "../../copper/coppercsv.h"
#include "../mediarows.h"
#include "mpstrings.h"

namespace {

constexpr int kLevelOffset = 1360, kLevelTop = 1275;
constexpr BYTE kUnitMHz = 9;
// Body offsets of the traces in series order (current, maximum, minimum).
constexpr size_t kTraceAt[3] = {8, 1032, 520};

CString CsvLevel(short level) {
    if (level == kWlanNoLevel) return CString(u"-");
    CString s;
    s.Format(u"%.1f", double(float(level) / 10.0f));
    // The CSV uses a decimal comma: -455 becomes "-45,5".
    s.Replace(u".", u",");
    return s;
}

} // namespace

bool LoadWlanSpectrum(const CMpRecordReader& record, WlanSpectrum& sweep) {
    sweep = WlanSpectrum{};
    if (!IsMediaRecord(record, MP_WLAN_SPECTRUM_TYPE, kWlanSpectrumSize)) return false;
    sweep.start = record.GetDword(0);
    sweep.step = record.GetWord(5);
    sweep.flags = record.GetByte(7);
    for (size_t s = 0; s < 3; ++s)
        for (size_t i = 0; i < kWlanSpectrumPoints; ++i)
            sweep.levels[s][i] = static_cast<short>(record.GetWord(kTraceAt[s] + 2 * i));
    return true;
}

DWORD WlanSpectrumGraphValue(short level) {
    if (level == kWlanNoLevel) return kGraphNoValue;
    // Shifts tenths of dBm to start at 0: -800, which is -80.0 dBm, gives 560.
    const int v = level + kLevelOffset;
    return DWORD(v < 0 ? 0 : v > kLevelTop ? kLevelTop : v);
}

CString WlanSpectrumLevelText(short level) {
    if (level == kWlanNoLevel) return CString(u"--- dBm");
    CString s;
    s.Format(u"%.1f dBm", double(float(level) / 10.0f));
    return s;
}

CString WlanSpectrumFrequencyText(const WlanSpectrum& sweep, unsigned i) {
    CString s;
    s.Format(u"%.3lf MHz", double(DWORD(sweep.step * i + sweep.start)) / 1000.0);
    return s;
}

tagScopeAxis WlanSpectrumXAxis(const WlanSpectrum& sweep) {
    const INT min = INT(sweep.start / 1000);
    // Sums in 64 bits so that a high start cannot wrap. Start 2400000 and step 400 give 2502400 /
    // 1000 = 2502, and label steps of (2502 - 2400) / 5 = 20 MHz.
    const INT max = INT((ULONGLONG(sweep.start) + ULONGLONG(kWlanSpectrumPoints) * sweep.step) / 1000);
    return tagScopeAxis{min, max, WORD((max - min) / 5), 1, kUnitMHz};
}

BOOL ExportWlanSpectrumCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    if (!WriteCopperCsvTitle(file, 7341)) return FALSE;
    WlanSpectrum sweep;
    if (!LoadWlanSpectrum(r, sweep)) return TRUE;
    if (!WriteCopperCsvLine(file, 1,
                            {MpLoadString(6864), MpLoadString(7346), MpLoadString(7347), MpLoadString(7348)}))
        return FALSE;
    for (unsigned i = 0; i < kWlanSpectrumPoints; ++i) {
        CString n;
        // The first column holds the point's index, 0 to 255.
        n.Format(u"%d", int(i));
        if (!WriteCopperCsvLine(file, 1,
                                {n, CsvLevel(sweep.levels[0][i]), CsvLevel(sweep.levels[1][i]),
                                 CsvLevel(sweep.levels[2][i])}))
            return FALSE;
    }
    return TRUE;
}
