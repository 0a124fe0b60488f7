/*
 * Decodes an optical power meter record into configuration and result rows. FindMeterLayout picks
 * the offsets and options by record type, and DecodeOptPowerMeter walks the fields in order,
 * returning early when the type is unknown, the result is absent or there is no reference. The CSV
 * export writes the same view and adds the test-error lines when the result is missing.
 */
#include "powermeter_data.h"

#include "formatters.h"
#include "ponfields.h"
#include "poncodes.h"
#include "resultblocks.h"

namespace {

constexpr UINT kPowerMeterHeading = 60383, kPowerMeterTitle = 7378; // "Ethernet", "Opt. Power Meter"

// Offsets count from the start of the record's body. The result offset is that of the level; the
// reference fields are found relative to it.
struct MeterLayout {
    WORD type;
    bool withMode; // fibre mode and interface before the wavelength
    size_t wavelength;
    size_t result;
    bool withReference; // reference present, reference level, attenuation
    bool allCodes;      // the level codes beyond 10000 and 11000
};

constexpr MeterLayout kMeterLayouts[] = {
    {219, false, 8, 10, false, false},
    {221, false, 8, 10, true, true},
    {226, false, 8, 10, true, true},
    {235, true, 10, 12, true, true},
};

const MeterLayout* FindMeterLayout(const CMpRecordReader& record) {
    if (!record.IsValid() || record.IsBigEndian()) return nullptr;
    for (const MeterLayout& layout : kMeterLayouts)
        if (layout.type == record.GetType()) return &layout;
    return nullptr;
}

CString Hundredths(WORD v, const char16_t* format) {
    CString text;
    // The cast to SHORT restores the sign: 0xFF38 is -200 and shows as -2.00.
    text.Format(format, double(float(SHORT(v)) / 100.0f));
    return text;
}

// A level's sentinel or special-code text; empty for a plain number.
CString LevelCode(WORD v, bool allCodes) {
    CString text;
    // Sentinels come first, since as plain numbers they would show as levels: 0x8000 would read
    // -327.68.
    if (SentinelTextS16(text, v)) return text;
    static const struct {
        WORD code;
        UINT text;
        bool always;
    } kCodes[] = {{55000, 7813, false}, {51000, 7812, false}, {50000, 7811, false}, {8000, 7835, false},
                  {9000, 7810, false},  {10000, 7694, true},  {11000, 7695, true}};
    // Without allCodes, as for type 219, 50000 is no code and is formatted as the signed number
    // -155.36.
    for (const auto& c : kCodes)
        if (v == c.code && (c.always || allCodes)) return OpticalText(c.text);
    return CString();
}

// The grid shows "x.xx dBm"; the CSV the number (or code text) and "dBm"
// in a column of its own.
void AddLevel(PonRows& rows, const CMpRecordReader& record, size_t offset, const MeterLayout& layout) {
    const WORD v = PonS16(record, offset);
    const CString code = LevelCode(v, layout.allCodes);
    // Type 221 leaves the whole grid text to FormatOpticalPower, while its CSV value below still
    // comes from LevelCode.
    const CString grid = layout.type == 221 ? FormatOpticalPower(v, 2)
                         : code.IsEmpty()   ? Hundredths(v, u"%.2f dBm")
                                            : code;
    rows.AddSplit(OpticalText(7380), grid, OpticalText(7380), code.IsEmpty() ? Hundredths(v, u"%.2f") : code);
    rows.rows.back().csvValue2 = u"dBm";
}

} // namespace

OptPowerMeterView DecodeOptPowerMeter(const CMpRecordReader& record) {
    OptPowerMeterView view;
    const MeterLayout* layout = FindMeterLayout(record);
    if (!layout) return view;
    view.known = true;
    if (layout->withMode && record.Has(9, 1)) {
        const BYTE mode = record.GetByte(8), port = record.GetByte(9);
        // Modes 0 to 5 use the ids 8125 to 8130, and interfaces 0 to 4 the ids 8120 to 8124.
        view.config.Add(OpticalText(8131), OpticalText(mode <= 5 ? 8125 + mode : kOpticalUnknownValue));
        view.config.Add(OpticalText(8132), OpticalText(port <= 4 ? 8120 + port : kOpticalUnknownValue));
    }
    if (record.Has(layout->wavelength, 2)) {
        CString nm;
        nm.Format(u"%d", record.GetWord(layout->wavelength));
        view.config.AddSplit(OpticalText(7379), nm + u" nm", OpticalText(7379), nm);
        view.config.rows.back().csvValue2 = u"nm";
    }
    // Byte 0 tells whether a result exists. The configuration rows are already in the view, so
    // they show without one.
    view.hasResult = record.Has(0, 1) && record.GetByte(0) != 0;
    if (!view.hasResult) return view;
    const size_t r = layout->result;
    AddLevel(view.result, record, r, *layout);
    // A zero byte behind the level drops both reference level and attenuation. With the result at
    // 10, the level is at 10, this byte at 12, the reference at 13 and the attenuation at 15.
    if (!layout->withReference || !record.Has(r + 2, 1) || record.GetByte(r + 2) == 0) return view;
    const WORD ref = PonS16(record, r + 3);
    CString refText = LevelCode(ref, true);
    if (refText.IsEmpty()) refText = Hundredths(ref, u"%.2f dBm");
    view.result.Add(OpticalText(7740), refText);
    view.result.rows.back().csvValue2 = u"dBm";
    const WORD att = PonS16(record, r + 5);
    CString attText;
    if (!SentinelTextS16(attText, att))
        attText = layout->type == 221 && att == 0x8010 ? OpticalText(7850) : Hundredths(att, u"%.2f dB");
    view.result.Add(OpticalText(7741), attText);
    view.result.rows.back().csvValue2 = u"dB";
    return view;
}

BOOL ExportOptPowerMeterCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WritePonCsvHeading(file, kPowerMeterHeading)) return FALSE;
    const CMpRecordReader reader(reinterpret_cast<const BYTE*>(record), version);
    const OptPowerMeterView view = DecodeOptPowerMeter(reader);
    // An unknown type leaves just the first heading in the file and still counts as success.
    if (!view.known) return TRUE;
    if (!WritePonCsvHeading(file, kPowerMeterTitle) || !WritePonRowsCsv(file, view.config) ||
        !WritePonRowsCsv(file, view.result))
        return FALSE;
    return view.hasResult || WriteCsvTestError(reader, 0, file, 0);
}
