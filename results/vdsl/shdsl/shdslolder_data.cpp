/*
 * Turns the raw bytes of an older SHDSL record into the cell texts of three tables, and converts
 * the byte order of two of the types. DecodeShdslOlder looks up the type's layout, cuts the data
 * at the layout's state offset into configuration and line state, and hands each part to the
 * function that fills its table. The unit table also needs the tester mode from the configuration.
 * SwapShdslLineState and AddUnits must agree on where the counters lie, since one converts what
 * the other reads.
 */
#include "shdslolder_data.h"

#include "formatters.h"
#include "shdslresource.h"
#include "shdsltexts.h"

#include <iterator>

namespace {

// state is the offset of the line state in the data, counted with the type byte. The bytes between
// the two are the configuration, so type 39 with state 6 has five of them.
struct OlderLayout {
    WORD type;
    int configRows;
    size_t state;
};

const OlderLayout kOlderLayouts[] = {{39, 3, 6},  {48, 3, 7},  {57, 4, 9},
                                     {58, 5, 10}, {72, 6, 19}, {118, 6, 19}};

const OlderLayout* FindOlderLayout(WORD type) {
    for (const OlderLayout& l : kOlderLayouts)
        if (l.type == type) return &l;
    return nullptr;
}

// Four single bytes and five 4-byte counters make 24; 18 entries are the tester, the far end and
// two sides for each of 8 repeaters.
constexpr size_t kUnitEntrySize = 24;
constexpr size_t kUnitEntries = 18;

// A code that is negative or past the table's end gives the unknown text, so the table is not read
// out of range.
CString OlderCodeText(const char16_t* const* table, size_t count, int code) {
    return code >= 0 && size_t(code) < count ? CString(table[code]) : ShdslText(IDS_SHDSL_UNKNOWN);
}

template <size_t N>
CString OlderCoded(const char16_t* const (&table)[N], const IsdnBytes& config, size_t at) {
    return config.Has(at) ? OlderCodeText(table, N, config.Byte(at)) : CString();
}

const char16_t* const kTesterModes[] = {u"STU-R", u"STU-C"};
const char16_t* const kSpectrumModes[] = {u"Annex A", u"Annex B",        u"Annex F",
                                          u"Annex G", u"Annex A/F auto", u"Annex B/G auto"};
const char16_t* const kFramingModes[] = {u"Automatic", u"Synchron", u"Plesiochron"};
const char16_t* const kOlderTransmissionModes[] = {
    u"2 wire",       u"4 wire",       u"4 wire",       u"6 wire",       u"8 wire",       u"4 wire (IMA)",
    u"6 wire (IMA)", u"8 wire (IMA)", u"2 wire (EFM)", u"4 wire (EFM)", u"6 wire (EFM)", u"8 wire (EFM)"};
const char16_t* const kEocUsing[] = {u"Off", u"Passive", u"Active"};
const char16_t* const kEocModes[] = {u"ITU", u"QD2.Lite", u"Alcatel"};
const char16_t* const kTs0Framing[] = {u"Unframed", u"FAS / NFAS"};

CString FormatOlderValue(const char16_t* format, int value) {
    CString text;
    text.Format(format, value);
    return text;
}

CString OlderHex(const IsdnBytes& data, size_t at, size_t count) {
    return data.Has(at, count) ? FormatHexBytes(data.data + at, int(count)) : CString();
}

// A label with its value, or two empty cells when the field is missing.
void PutHalf(std::array<CString, 4>& row, int half, const char16_t* label, const CString& value,
             bool present) {
    // The caller has already built the value, even for missing bytes; this test keeps that text
    // out of the table.
    if (!present) return;
    row[size_t(2 * half)] = label;
    row[size_t(2 * half + 1)] = value;
}

// Each layout extends the one before it, and the early returns on configRows stop before rows that
// resize did not create.
void AddOlderConfig(const OlderLayout& l, const IsdnBytes& c, ShdslOlderPage* page) {
    std::vector<std::array<CString, 4>>& rows = page->config;
    rows.resize(size_t(l.configRows));
    PutHalf(rows[0], 0, u"Line number:", FormatOlderValue(u"%d", c.Byte(0) + 1), c.Has(0));
    PutHalf(rows[0], 1, u"Zodov mode:", OlderCoded(kTesterModes, c, 3), c.Has(3));
    PutHalf(rows[1], 0, u"Spectrum mode:", OlderCoded(kSpectrumModes, c, 1), c.Has(1));
    PutHalf(rows[1], 1, u"Transmission mode:", OlderCoded(kOlderTransmissionModes, c, 4), c.Has(4));
    PutHalf(rows[2], 0, u"Framing mode:", OlderCoded(kFramingModes, c, 2), c.Has(2));
    // Type 39 has configuration bytes 0 to 4 only, so there is no byte 5 to show.
    if (l.type != 39)
        PutHalf(rows[2], 1, u"Power back off:", FormatOlderValue(u"%d db", c.Byte(5)), c.Has(5));
    if (l.configRows < 4) return;
    PutHalf(rows[3], 0, u"EOC using:", OlderCoded(kEocUsing, c, 6), c.Has(6));
    PutHalf(rows[3], 1, u"EOC mode:", OlderCoded(kEocModes, c, 7), c.Has(7));
    if (l.configRows < 5) return;
    PutHalf(rows[4], 0, u"TS0 framing:", OlderCoded(kTs0Framing, c, 8), c.Has(8));
    if (l.configRows < 6) return;
    PutHalf(rows[4], 1, u"Message mode:", OlderCoded(kShdslMessageModes, c, 9), c.Has(9));
    PutHalf(rows[5], 0, u"Sync word:", OlderHex(c, 10, 6), c.Has(10, 6));
    PutHalf(rows[5], 1, u"Vendor info field:", OlderHex(c, 16, 2), c.Has(16, 2));
}

// Nine or more counts as no repeater, which caps the table at 2 * 8 + 2 = 18 entries;
// SwapShdslLineState applies the same rule.
int Repeaters(const IsdnBytes& s) {
    const int n = s.Byte(10);
    return n >= 0 && n < 9 ? n : 0;
}

void AddGlobal(const OlderLayout& l, const IsdnBytes& s, ShdslOlderPage* page) {
    std::vector<std::array<CString, 4>>& rows = page->global;
    rows.resize(3);
    const int state = s.Byte(0);
    PutHalf(rows[0], 0, u"State:",
            state == 0   ? CString(u"No connection")
            : state == 1 ? CString(u"Connection ok")
                         : ShdslText(IDS_SHDSL_UNKNOWN),
            s.Has(0));
    PutHalf(rows[0], 1, u"B channel count:",
            s.Byte(8) == 37 ? CString(u"auto") : FormatOlderValue(u"%d", s.Byte(8)), s.Has(8));
    PutHalf(rows[1], 0, u"Bitrate:",
            s.Word(6) == 65535 ? CString(u"auto") : FormatOlderValue(u"%d kbit/s", s.Word(6)), s.Has(6, 2));
    PutHalf(rows[1], 1, u"Z channel count:", FormatOlderValue(u"%d", s.Byte(9)), s.Has(9));
    CString voltage;
    // The voltage is stored in tenths: 1234 shows as 123.4 V, and 65535 as a dash.
    if (s.Word(11) == 65535)
        voltage = u"- V";
    else
        voltage.Format(u"%.1f V", s.Word(11) / 10.0);
    PutHalf(rows[2], 0, u"Voltage:", voltage, s.Has(11, 2));
    if (l.type == 118 && s.Has(13)) {
        const int b = s.Byte(13);
        CString firmware;
        // Bit 7 picks the side, bits 4 to 6 the number before the point and the low four bits the
        // one after it: 0x93 gives "CO 1.3".
        firmware.Format(u"%s %d.%d", b < 128 ? u"RT" : u"CO", (b >> 4) & 7, b & 15);
        PutHalf(rows[2], 1, u"Firmware version:", firmware, true);
    }
}

// Reads the byte as two's complement: 254 gives -2, while 127 stays 127.
CString SignedByteText(int b, const char16_t* unit) {
    CString text;
    if (b > 127)
        text.Format(u"-%d %s", 256 - b, unit);
    else
        text.Format(u"%d %s", b, unit);
    return text;
}

// The columns follow the line from the tester over both sides of each repeater to the far end,
// with the roles alternating. With tester mode 0 and one repeater they read STU-R, STU-C, STU-R,
// STU-C, four value columns after the label column.
void AddUnits(const OlderLayout& l, const IsdnBytes& s, WORD tester, ShdslOlderPage* page) {
    if (!s.Has(0) || s.Byte(0) == 0) return;
    const int n = Repeaters(s);
    const bool r = tester == 0;
    std::vector<CString> names{CString(), ShdslText(IDS_SHDSL_TESTER)};
    std::vector<CString> roles{CString(), ShdslText(r ? IDS_SHDSL_STU_R : IDS_SHDSL_STU_C)};
    for (int i = 0; i < 2 * n; ++i) {
        names.push_back(i % 2 == 0 ? FormatOlderValue(ShdslText(IDS_SHDSL_REPEATER).GetString(), i / 2 + 1)
                                   : CString());
        roles.push_back(ShdslText((i % 2 == 0) == r ? IDS_SHDSL_STU_C : IDS_SHDSL_STU_R));
    }
    names.push_back(ShdslText(r ? IDS_SHDSL_CO : IDS_SHDSL_CPE));
    roles.push_back(ShdslText(r ? IDS_SHDSL_STU_C : IDS_SHDSL_STU_R));
    page->units = {names, roles};
    static const char16_t* const kLabels[] = {u"SNR margin:",
                                              u"Attenuation:",
                                              u"Power:",
                                              u"CRC count:",
                                              u"Loss of sync. word cnt.:",
                                              u"Errored seconds cnt.:",
                                              u"Severly errored sec. cnt.:",
                                              u"Unavailable sec. cnt.:"};
    const size_t columns = names.size();
    for (const char16_t* label : kLabels) {
        page->units.emplace_back(columns);
        page->units.back()[0] = label;
    }
    // Type 118 has its firmware byte at 13, which moves the entries on by one.
    const size_t first = l.type == 118 ? 14 : 13; // inside the line state
    for (size_t k = 0; k < size_t(2 * n + 2) && k < kUnitEntries; ++k) {
        const IsdnBytes e = s.Sub(first + kUnitEntrySize * k, kUnitEntrySize);
        if (!e.Has(0)) continue;
        const size_t column = k + 1;
        // A zero first byte marks an entry without values: its column gets dashes, while an entry
        // the data does not reach stays blank.
        if (e.Byte(0) == 0) {
            for (size_t row = 2; row < 10; ++row)
                page->units[row][column] = u"-";
            continue;
        }
        if (e.Has(1)) page->units[2][column] = SignedByteText(e.Byte(1), u"dB");
        if (e.Has(2)) page->units[3][column] = FormatOlderValue(u"%d dB", e.Byte(2));
        if (e.Has(3)) page->units[4][column] = FormatOlderValue(u"%d dBm", e.Byte(3));
        // Counter c sits at byte 4 + 4c and goes to row 5 + c, so the order of kLabels is tied to
        // the record.
        for (size_t c = 0; c < 5; ++c)
            if (e.Has(4 + 4 * c, 4)) page->units[5 + c][column].Format(u"%u", unsigned(e.Dword(4 + 4 * c)));
    }
}

} // namespace

bool IsShdslOlderType(WORD type) {
    return FindOlderLayout(type) != nullptr;
}

// An unknown type returns an empty page. config starts after the type byte, so its offset 3 is
// data byte 4; a missing tester mode counts as 0.
ShdslOlderPage DecodeShdslOlder(WORD type, const IsdnBytes& data) {
    ShdslOlderPage page;
    const OlderLayout* l = FindOlderLayout(type);
    if (!l) return page;
    const IsdnBytes config = data.Sub(1, l->state - 1);
    const IsdnBytes state = data.Sub(l->state);
    AddOlderConfig(*l, config, &page);
    AddGlobal(*l, state, &page);
    AddUnits(*l, state, config.ByteOr(3, 0), &page);
    return page;
}

// The repeater count is a single byte and reads the same before and after conversion, so it can
// size the loop here. The entry start q + 13 is the one AddUnits uses for the types other than
// 118.
void SwapShdslLineState(CMpByteSwapper& body, size_t q) {
    body.Word(q + 6);
    body.Word(q + 11);
    const BYTE count = q + 10 < body.GetSize() ? body.GetBody()[q + 10] : 0;
    const size_t n = count < 9 ? count : 0;
    for (size_t k = 0; k < 2 * n + 2; ++k)
        body.Dwords(q + 13 + kUnitEntrySize * k + 4, 5);
}

namespace {

// The data of 58 and 72 starts at record byte 4; their line state at 10
// and 19.
void SwapShdslRecord58(CMpByteSwapper& body) {
    SwapShdslLineState(body, 10);
}

void SwapShdslRecord72(CMpByteSwapper& body) {
    SwapShdslLineState(body, 19);
}

} // namespace

MP_BYTE_ORDER_FROM_BYTE4(58, SwapShdslRecord58);
MP_BYTE_ORDER_FROM_BYTE4(72, SwapShdslRecord72);
