/*
 * Decodes the records of a pluggable optical module into groups of rows for identity, optics, link
 * lengths, diagnostics and power. FindSffLayout gives the offsets for the record type, and
 * DecodeSff reads the result byte and the flags before it lets the helpers fill the groups,
 * because the flags decide which rows are left out. ExportSffCsv writes the groups one after
 * another in a fixed order.
 */
#include "sff_data.h"

#include "formatters.h"
#include "poncodes.h"

#include <span>

namespace {

constexpr UINT kSffHeading = 60383; // "Ethernet"
constexpr WORD kNotPresent16 = 0xFFFB, kNotAvailable = 0x8001;

// Offsets into the record's body, one for the start of each block. The blocks adjoin: identity
// takes 62 bytes, optics 6, links 12 and diagnostics 16, so in type 552 diagnostics at 86 end
// where calibration starts, at 102.
struct SffLayout {
    WORD type;
    int flags; // -1: none
    size_t result, identity, optics, links, diagnostics;
    int calibration; // -1: none
};

constexpr SffLayout kSffLayouts[] = {
    {349, -1, 0, 1, 63, 69, 81, -1},
    {511, 1, 5, 6, 68, 74, 86, -1},
    {552, 1, 5, 6, 68, 74, 86, 102},
};

const SffLayout* FindSffLayout(const CMpRecordReader& record) {
    // A record that is invalid or big-endian is treated like one of an unknown type.
    if (!record.IsValid() || record.IsBigEndian()) return nullptr;
    for (const SffLayout& layout : kSffLayouts)
        if (layout.type == record.GetType()) return &layout;
    return nullptr;
}

CString SffNumberText(const char16_t* format, double value) {
    CString text;
    text.Format(format, value);
    return text;
}

// The year byte counts from 2000, so 23 gives 2023.
CString Date(BYTE day, BYTE month, BYTE year) {
    CString text;
    text.Format(u"%02d.%02d.%04d", day, month, year + 2000);
    return text;
}

CString SffCodeText(std::span<const char16_t* const> texts, BYTE code) {
    // A null entry marks a code without a text, such as transceiver type 0, and shows the unknown
    // value just as a code past the table does.
    return code < texts.size() && texts[code] ? CString(texts[code]) : OpticalText(kOpticalUnknownValue);
}

void AddIdentity(PonRows& rows, const CMpRecordReader& record, size_t b) {
    rows.Add(u"Vendor name:", record.GetText(b, 17));
    if (const BYTE* oui = record.GetBytes(b + 17, 3)) {
        CString text;
        text.Format(u"%02x %02x %02x", oui[0], oui[1], oui[2]);
        rows.Add(u"Vendor OUI (HEX):", text);
    }
    rows.Add(u"Vendor part number:", record.GetText(b + 20, 17));
    rows.Add(u"Vendor revision:", record.GetText(b + 37, 5));
    rows.Add(u"Vendor serial number:", record.GetText(b + 42, 17));
    const BYTE* date = record.GetBytes(b + 59, 3);
    // 0xFE in any one of the three bytes drops the row.
    if (date && date[0] != 0xFE && date[1] != 0xFE && date[2] != 0xFE)
        rows.Add(u"Vendor date code:", Date(date[0], date[1], date[2]));
}

void AddOptics(PonRows& rows, const CMpRecordReader& record, size_t b, bool withSpeed) {
    static const char16_t* const kTransceivers[] = {
        nullptr,       u"1000BASE-SX", u"1000BASE-LX", u"1000BASE-CX", u"1000BASE-T", u"100BASE-LX/LX10",
        u"100BASE-FX", u"BASE-BX10",   u"BASE-PX",     u"1000BASE-ZX", u"GPON"};
    static const char16_t* const kEncodings[] = {u"Unspecified", u"8B/10B",     u"4B/5B",
                                                 u"NRZ",         u"Manchaster", u"Sonet scramble",
                                                 u"64B/66B",     u"Unallocated"};
    static const char16_t* const kMedia[] = {u"Electrical", u"Optical"};
    static const char16_t* const kSpeeds[] = {u"100 Mbit/s", u"1 Gbit/s", u"10 Gbit/s", u"25 Gbit/s"};
    // The block is taken whole or not at all: a wavelength word and four code bytes.
    if (!record.Has(b, 6)) return;
    const WORD nm = record.GetWord(b);
    if (nm != kNotPresent16) rows.Add(u"Wavelength:", SffNumberText(u"%.0f nm", nm));
    rows.Add(u"Transceiver type:", SffCodeText(kTransceivers, record.GetByte(b + 2)));
    rows.Add(u"Encoding:", SffCodeText(kEncodings, record.GetByte(b + 3)));
    rows.Add(u"Medium:", SffCodeText(kMedia, record.GetByte(b + 4)));
    const BYTE speed = record.GetByte(b + 5);
    // 251 is left out here, as SffCodeText would call it unknown. The caller turns the row off for
    // all speeds through withSpeed.
    if (speed != 251 && withSpeed) rows.Add(u"Interface speed:", SffCodeText(kSpeeds, speed));
}

void AddLinks(PonRows& rows, const CMpRecordReader& record, size_t b) {
    static const char16_t* const kLabels[] = {u"Cable:",    u"Single mode:", u"Mode OM1:",
                                              u"Mode OM2:", u"Mode OM3:",    u"Mode OM4:"};
    for (size_t i = 0; i < 6; ++i) {
        // Later lengths lie further back in the record, so the first one not held ends the loop,
        // while a length marked not present skips just its own row.
        if (!record.Has(b + 2 * i, 2)) break;
        const WORD v = record.GetWord(b + 2 * i);
        if (v == kNotPresent16) continue;
        // Index 1, single mode, counts tenths of a kilometre: 100 shows as 10.0 km. The others are
        // whole metres.
        rows.Add(kLabels[i], i == 1 ? SffNumberText(u"%.1f km", v / 10.0) : SffNumberText(u"%.0f m", v));
    }
}

// A level in 0.01 dBm; "not available" on its own shows its text rather
// than a number.
CString Level(WORD v, bool opticalCodes) {
    if (opticalCodes) return FormatOpticalPower(v, 2);
    CString text;
    // Without this test 0x8001 would show as -327.67 dBm.
    if (v == kNotAvailable && SentinelTextS16(text, v)) return text;
    return SffNumberText(u"%.2f dBm", double(float(SHORT(v)) / 100.0f));
}

void AddDiagnostics(SffView& view, const CMpRecordReader& record, size_t b, bool extended) {
    if (!record.Has(b, 16)) return;
    // A zero first byte means no diagnostics, and one row says so in place of the measured values.
    if (record.GetByte(b) == 0) {
        view.diagnostics.AddSplit(OpticalText(808), OpticalText(5866), OpticalText(808),
                                  u"No results available!");
        return;
    }
    // Temperature is signed tenths of a degree: 0xFFCE is -50 and shows as -5.0. Voltage and bias
    // are unsigned, so 33000 shows as 3300.0 mV.
    view.diagnostics.Add(u"Temperature:",
                         SffNumberText(u"%.1f \u00B0C", double(SHORT(record.GetWord(b + 10))) / 10.0));
    view.diagnostics.Add(u"Voltage:", SffNumberText(u"%.1f mV", record.GetWord(b + 12) / 10.0));
    view.diagnostics.Add(u"Tx bias:", SffNumberText(u"%.2f mA", record.GetWord(b + 14) / 100.0));
    // DecodeSff must set powerHidden before this call, or the power rows would appear despite the
    // flags.
    if (view.powerHidden) return;
    view.power.AddPair(u"Power:", SffNumberText(u"%.2f mW", record.GetWord(b + 2) / 100.0),
                       SffNumberText(u"%.2f mW", record.GetWord(b + 4) / 100.0));
    const WORD tx = record.GetWord(b + 6), rx = record.GetWord(b + 8);
    // The row goes only when both levels are not available; if one is, the other column shows its
    // text.
    if (tx != kNotAvailable || rx != kNotAvailable)
        view.power.AddPair(u"Level:", Level(tx, false), Level(rx, extended));
}

} // namespace

SffView DecodeSff(const CMpRecordReader& record) {
    SffView view;
    const SffLayout* layout = FindSffLayout(record);
    if (!layout) return view;
    view.known = true;
    // The type is known but the result byte is not held: the view stays without rows.
    if (!record.Has(layout->result, 1)) return view;
    if (record.GetByte(layout->result) == 0) {
        view.module.Add(OpticalText(808), u"No results available!");
        return view;
    }
    const bool extended = layout->flags >= 0;
    const DWORD flags = extended ? record.GetDword(size_t(layout->flags)) : 0;
    // Any of the four low bits hides power and level. Further up, 0x10 hides the interface speed,
    // 0x20 hides the link lengths and 0x40 marks a calibration date. Type 349 has no flags and
    // reads as 0, so nothing is hidden.
    view.powerHidden = (flags & 0x0F) != 0;
    AddIdentity(view.module, record, layout->identity);
    // Without flags the optics rows join the module group, behind the identity rows.
    AddOptics(extended ? view.optics : view.module, record, layout->optics, (flags & 0x10) == 0);
    if ((flags & 0x20) == 0) AddLinks(view.links, record, layout->links);
    AddDiagnostics(view, record, layout->diagnostics, extended);
    if (layout->calibration >= 0 && (flags & 0x40) != 0) {
        if (const BYTE* date = record.GetBytes(size_t(layout->calibration), 3)) {
            const bool none = date[0] == 0 && date[1] == 0 && date[2] == 0;
            // The bytes are stored year first, unlike the vendor date, so they are passed in
            // reverse: 23, 5, 17 gives 17.05.2023. Three zeros stand for no date.
            const CString text = none ? OpticalText(7623) : Date(date[2], date[1], date[0]);
            // The grid shows the date among the module rows, but the CSV has it at the very end,
            // hence two one-sided rows.
            view.module.AddGridOnly(OpticalText(7622), text);
            view.last.AddCsvOnly(OpticalText(7622), text);
        }
    }
    return view;
}

BOOL ExportSffCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WritePonCsvHeading(file, kSffHeading)) return FALSE;
    const SffView view = DecodeSff(CMpRecordReader(reinterpret_cast<const BYTE*>(record), version));
    // This order is the order of the CSV lines. An unknown type has empty groups, so the heading
    // stands alone and the result is TRUE.
    for (const PonRows* rows :
         {&view.module, &view.optics, &view.links, &view.diagnostics, &view.power, &view.last})
        if (!WritePonRowsCsv(file, *rows)) return FALSE;
    return TRUE;
}
