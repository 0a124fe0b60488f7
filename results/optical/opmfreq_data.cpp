/*
 * Decodes the optical power record into configuration rows, up to four wavelength entries and
 * light-source rows, all as finished texts for the page and the CSV export. One flag decides
 * whether there is a result, another whether the entries compare against a reference. Callers
 * check known, then hasResult, before using the rest of the view.
 */
#include "opmfreq_data.h"

#include "csvline.h"
#include "formatters.h"
#include "poncodes.h"
#include "resultblocks.h"

namespace {

constexpr UINT kOpmFreqHeading = 60383, kOpmFreqTitle = 7378; // "Ethernet", "Opt. Power Meter"
// The four entries of 12 bytes start at 11 and end at 11 + 4 * 12 = 59, where the device word
// lies.
constexpr size_t kOpmEntriesAt = 11, kOpmEntrySize = 12, kEntryCount = 4, kDevice = 59;
constexpr WORD kNotInUse = 0xFFFB;

} // namespace

OpmFreqView DecodeOpmFreqMeas(const CMpRecordReader& record) {
    OpmFreqView view;
    if (!record.IsValid() || record.IsBigEndian() || record.GetType() != 554) return view;
    view.known = true;
    if (record.Has(8, 2)) {
        const BYTE mode = record.GetByte(8), port = record.GetByte(9);
        // The code is added to the first text's ID, so mode 3 gives 8128. The limit matters
        // because the IDs adjoin: mode 6 would fetch 8131, the row's own label.
        view.config.Add(OpticalText(8131), OpticalText(mode <= 5 ? 8125 + mode : kOpticalUnknownValue));
        view.config.Add(OpticalText(8132), OpticalText(port <= 4 ? 8120 + port : kOpticalUnknownValue));
    }
    view.hasResult = record.Has(0, 1) && record.GetByte(0) != 0;
    if (!view.hasResult) return view;
    const bool reference = record.Has(10, 1) && record.GetByte(10) != 0;
    view.column2 = OpticalText(reference ? 8152 : 6077);
    for (size_t k = 0; k < kEntryCount; ++k) {
        const size_t at = kOpmEntriesAt + k * kOpmEntrySize;
        if (!record.Has(at, kOpmEntrySize)) break;
        const WORD nm = record.GetWord(at);
        // Unused entries are skipped, not left blank, so an entry's index in the view can differ
        // from its position in the record.
        if (nm == kNotInUse) continue;
        std::array<CString, 4>& e = view.entries.emplace_back();
        e[0].Format(u"%d nm", nm);
        e[1] = FormatOpticalPower(record.GetWord(at + 2), 2);
        // With a reference, the level and attenuation come from +8 and +10, and the attenuation is
        // signed; without one, they come from +4 and +6, unsigned.
        e[2] = FormatOpticalPower(record.GetWord(reference ? at + 8 : at + 4), 2);
        e[3] = reference ? FormatScaledS16(SHORT(record.GetWord(at + 10)), u"dB", 2)
                         : FormatScaledU16(record.GetWord(at + 6), u"dB", 2);
    }
    if (record.Has(kDevice, 2)) {
        const WORD device = record.GetWord(kDevice);
        view.source.Add(OpticalText(5715),
                        OpticalText(device >= 1 && device <= 3 ? 8148 + device : kOpticalUnknownValue));
    }
    if (record.Has(kDevice + 2, 4)) {
        CString firmware;
        // The second number is padded to two digits: 2 and 5 give "2.05".
        firmware.Format(u"%d.%02d", record.GetWord(kDevice + 2), record.GetWord(kDevice + 4));
        view.source.Add(OpticalText(5973), firmware);
    }
    return view;
}

BOOL ExportOpmFreqMeasCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WritePonCsvHeading(file, kOpmFreqHeading)) return FALSE;
    const CMpRecordReader reader(reinterpret_cast<const BYTE*>(record), version);
    const OpmFreqView view = DecodeOpmFreqMeas(reader);
    if (!view.known) return TRUE;
    if (!WritePonCsvHeading(file, kOpmFreqTitle) || !WritePonRowsCsv(file, view.config)) return FALSE;
    if (!view.hasResult) return WriteCsvTestError(reader, 0, file, 0);
    if (!WriteCsvLine(1, OpticalText(5817), OpticalText(6078), view.column2, OpticalText(7741), CString(),
                      file, TRUE))
        return FALSE;
    for (const auto& e : view.entries)
        if (!WriteCsvLine(1, e[0], e[1], e[2], e[3], CString(), file, TRUE)) return FALSE;
    return WritePonRowsCsv(file, view.source);
}
