/*
 * Turns an LTE connection record into label and value rows that the grid page and the CSV export
 * both use, so the two show the same texts. DecodeLte picks a layout by record type and passes its
 * offsets to the helpers, which append the text, network and carrier rows. The view holds only the
 * offset of the end-cause block, so a caller that writes that block still needs the record.
 */
#include "lte_data.h"

#include "formatters.h"
#include "ponfields.h"
#include "poncodes.h"
#include "resultblocks.h"

namespace {

constexpr UINT kLteHeading = 6349; // "LTE"

// Offsets count bytes from the start of the record data. Type 515 has an error-cause byte at 10,
// and its result block starts at 12 instead of 11. The block spans 198 bytes in both types, so the
// downlink block follows at 11 + 198 = 209 or 12 + 198 = 210.
struct LteLayout {
    WORD type;
    int errorCause; // -1: none
    size_t result, downlink, uplink;
    bool withBitrate; // carrier blocks of 8 bytes: bit rate, frequency, EARFCN
    size_t endCause;
};

constexpr LteLayout kLteLayouts[] = {
    {396, -1, 11, 209, 213, false, 217},
    {515, 10, 12, 210, 218, true, 226},
};

const LteLayout* FindLteLayout(const CMpRecordReader& record) {
    // An invalid or big-endian record matches no layout; the null result makes DecodeLte return a
    // view with known still false.
    if (!record.IsValid() || record.IsBigEndian()) return nullptr;
    for (const LteLayout& layout : kLteLayouts)
        if (layout.type == record.GetType()) return &layout;
    return nullptr;
}

// Offsets are relative to the result block at b. The last text, 21 bytes at 161, ends at 182,
// where the values read by AddNetwork begin.
void AddTexts(PonRows& rows, const CMpRecordReader& record, size_t b) {
    rows.Add(u"Provider name:", record.GetText(b, 21));
    if (record.Has(b + 21, 1)) rows.Add(u"Radio spectrum:", LteSpectrumText(record.GetByte(b + 21)));
    static const struct {
        const char16_t* label;
        size_t offset, width;
    } kTexts[] = {{u"Phone no.:", 22, 21},        {u"SIM no.:", 43, 21},
                  {u"Vendor name:", 64, 21},      {u"SW version:", 85, 21},
                  {u"SW release date:", 106, 13}, {u"HW name:", 119, 21},
                  {u"HW version:", 140, 21},      {u"IMEI:", 161, 21}};
    for (const auto& t : kTexts)
        rows.Add(t.label, record.GetText(b + t.offset, t.width));
}

void AddNetwork(PonRows& rows, const CMpRecordReader& record, size_t b) {
    // One check covers all seven values, bytes 182 to 197 of the block, so a record cut off inside
    // them gets no network rows at all.
    if (!record.Has(b + 182, 16)) return;
    rows.Add(u"MCC:", FormatScaledU16(record.GetWord(b + 182), CString(), 0));
    rows.Add(u"MNC:", FormatScaledU16(record.GetWord(b + 184), CString(), 0));
    rows.Add(u"TAC:", FormatScaledU16(record.GetWord(b + 186), CString(), 0));
    rows.Add(u"Global cell ID:", FormatScaledU32(record.GetDword(b + 188), CString(), 0, TRUE));
    rows.Add(u"RSRP:", LteRsrpText(record.GetWord(b + 192)));
    rows.Add(u"RSRQ:", LteTenthsDbText(record.GetWord(b + 194)));
    rows.Add(u"SINR:", LteTenthsDbText(record.GetWord(b + 196)));
}

CString Frequency(WORD v) {
    CString text;
    text.Format(u"%.1f MHz", double(v) / 10.0);
    return text;
}

CString Earfcn(WORD v) {
    CString text;
    text.Format(u"%d MHz", v);
    return text;
}

// Adds each value as a pair, downlink first. Both blocks must be complete, otherwise the carrier
// rows are left out for both directions.
void AddCarrier(PonRows& rows, const CMpRecordReader& record, const LteLayout& layout) {
    const size_t width = layout.withBitrate ? 8 : 4;
    if (!record.Has(layout.downlink, width) || !record.Has(layout.uplink, width)) return;
    size_t down = layout.downlink, up = layout.uplink;
    if (layout.withBitrate) {
        rows.AddPair(u"Bitrate:", FormatScaledU32(record.GetDword(down), u"kbit/s", 0, TRUE),
                     FormatScaledU32(record.GetDword(up), u"kbit/s", 0, TRUE));
        // Steps over the 4-byte bit rate so that the reads below suit both layouts. For type 515
        // the downlink frequency is then at 214 and the EARFCN at 216.
        down += 4;
        up += 4;
    }
    rows.AddPair(u"Frequency:", Frequency(record.GetWord(down)), Frequency(record.GetWord(up)));
    rows.AddPair(u"EARFCN:", Earfcn(record.GetWord(down + 2)), Earfcn(record.GetWord(up + 2)));
}

} // namespace

CString LteSpectrumText(BYTE code) {
    static const char16_t* const kTexts[] = {u"Automatic", u"800 MHz", u"1800 MHz", u"2600 MHz"};
    return code < std::size(kTexts) ? CString(kTexts[code]) : OpticalText(kOpticalUnknownValue);
}

CString LteRsrpText(WORD value) {
    CString text;
    // The sentinel check comes first because a marker value has its own text and must not be
    // printed as a level. Other values are read as signed: 0xFFA6 gives "-90 dBm".
    if (!SentinelTextS16(text, value)) text.Format(u"%d dBm", SHORT(value));
    return text;
}

CString LteTenthsDbText(WORD value) {
    CString text;
    // Signed tenths after the sentinel check: 0xFF9C is -100 and gives "-10.0 dB".
    if (!SentinelTextS16(text, value)) text.Format(u"%.1f dB", double(SHORT(value)) / 10.0);
    return text;
}

CString LteCellIdText(DWORD value) {
    CString text;
    if (!SentinelTextU32(text, value)) text.Format(u"%lu", static_cast<unsigned long>(value));
    return text;
}

LteView DecodeLte(const CMpRecordReader& record) {
    LteView view;
    const LteLayout* layout = FindLteLayout(record);
    if (!layout) return view;
    view.known = true;
    if (record.Has(0, 1)) view.config.Add(u"Radio spectrum:", LteSpectrumText(record.GetByte(0)));
    // The PIN is a secret: masked in the grid and in the CSV alike.
    view.config.Add(u"PIN:", u"*****");
    // The sign test must come before the cast to size_t, since type 396 stores -1 here. Cause 0
    // adds no row, so the null first entry of the table is not used; 1 gives "No SIM card", and 3
    // or more the unknown text.
    if (layout->errorCause >= 0 && record.Has(size_t(layout->errorCause), 1)) {
        const BYTE cause = record.GetByte(size_t(layout->errorCause));
        static const char16_t* const kCauses[] = {nullptr, u"No SIM card", u"Wrong PIN"};
        if (cause != 0)
            view.result.Add(u"Error cause:", cause < std::size(kCauses) ? CString(kCauses[cause])
                                                                        : OpticalText(kOpticalUnknownValue));
    }
    if (record.Has(layout->result, 1)) AddTexts(view.result, record, layout->result);
    AddNetwork(view.result, record, layout->result);
    AddCarrier(view.carrier, record, *layout);
    // Only cause 2 is passed on, as the block's offset (217 or 226); for other causes endCause
    // stays -1 and the block is skipped.
    if (record.Has(layout->endCause, 2) && record.GetByte(layout->endCause) == 2)
        view.endCause = int(layout->endCause);
    return view;
}

// The heading is written before the type is known, so a record of another type leaves just the
// heading and still counts as success. The first failed write ends the export with FALSE.
BOOL ExportLteCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WritePonCsvHeading(file, kLteHeading)) return FALSE;
    const CMpRecordReader reader(reinterpret_cast<const BYTE*>(record), version);
    const LteView view = DecodeLte(reader);
    if (!view.known) return TRUE;
    return WritePonRowsCsv(file, view.config) && WritePonRowsCsv(file, view.result) &&
           WritePonRowsCsv(file, view.carrier) &&
           (view.endCause < 0 || WriteCsvEndCause(reader, size_t(view.endCause), file));
}
