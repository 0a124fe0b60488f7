/*
 * Decodes the type 92 VDSL record into rows for line state, directions and error counters.
 * SwapRecord92 is tied to the record type and brings the fields to host order, and DecodeVdsl92
 * then reads them at fixed offsets, refusing a record still flagged big-endian. Direction rows
 * come from a list that pairs each offset with a text function, which is called once for the down
 * block and once for the up block.
 */
#include "vdsl92_data.h"

#include "formatters.h"

namespace {

constexpr WORD kVdsl92Type = 92;
// The blocks adjoin: each direction takes 58 bytes, so 12 + 58 = 70 and 70 + 58 = 128. A changed
// field size moves all that follows and must be matched in SwapRecord92.
constexpr size_t kDownBlock = 12, kUpBlock = 70, kCounterBlock = 128;

struct ModemStateText {
    DWORD code;
    LPCWSTR text;
};

// Matched by exact code, so a value between two entries, such as 0x0802, yields the unknown text.
const ModemStateText kModemStates[] = {
    {0x0000, u"Initialize"},
    {0x0001, u"Exception"},
    {0x00FF, u"Idle request"},
    {0x0100, u"Idle"},
    {0x01FF, u"Silent request"},
    {0x0200, u"Silent"},
    {0x0300, u"Handshake"},
    {0x0380, u"Full init"},
    {0x0400, u"Discovery"},
    {0x0500, u"Training"},
    {0x0600, u"Analysis"},
    {0x0700, u"Exchange"},
    {0x0800, u"Showtime no sync."},
    {0x0801, u"Showtime"},
    {0x0860, u"Orderly shutdown"},
    {0x0900, u"Fastretrain"},
    {0x0A00, u"Low power L2"},
    {0x0B00, u"Loop diagnostic active"},
    {0x0B10, u"Loop diagnostic data active"},
    {0x0B20, u"Loop diagnostic data request"},
    {0x0C00, u"Loop diagnostic complete"},
    {0x0D00, u"Resync."},
    {0x01000000, u"Test"},
    {0x01000001, u"Test loop"},
    {0x01000010, u"Test reverb"},
    {0x01000020, u"Test medley"},
    {0x01000030, u"Test showtime lock"},
    {0x01000100, u"Self test active"},
    {0x01000101, u"Self test data active"},
    {0x01000102, u"Self test complete"},
    {0x02000000, u"Low power L3"},
};

CString FormatDouble(LPCWSTR format, double value) {
    CString text;
    text.Format(format, value);
    return text;
}

// The direction rows: each value by its direction's block.
struct Vdsl92DirectionRow {
    LPCWSTR label;
    size_t at;
    int band; // 1 to 5: the label's number; 0: no number
    // Receives the absolute offset, block start included, so the function need not know the
    // direction.
    CString (*text)(const CMpRecordReader& r, size_t at);
};

// Signed tenths of a dB, accepted from -64.0 to 63.0: a word of 0xFFF6 is -10 and gives "-1.0 dB",
// while 631 gives "-".
CString SnrMargin(const CMpRecordReader& r, size_t at) {
    const int v = SHORT(r.GetWord(at));
    return v >= -640 && v <= 630 ? FormatDouble(u"%.1f dB", v / 10.0) : CString(u"-");
}

// Read unsigned, unlike the SNR margin, so 0xFFFF is 65535 and fails the limit of 127.0 dB instead
// of passing as -1.
CString LoopAttenuation(const CMpRecordReader& r, size_t at) {
    const unsigned v = r.GetWord(at);
    return v <= 1270 ? FormatDouble(u"%.1f dB", v / 10.0) : CString(u"-");
}

// A signed 32-bit field in tenths, shown within 31.0 dBm either way.
CString OutputPower(const CMpRecordReader& r, size_t at) {
    const LONG v = LONG(r.GetDword(at));
    return v >= -310 && v <= 310 ? FormatDouble(u"%.1f dBm", v / 10.0) : CString(u"-");
}

CString BitRateText(const CMpRecordReader& r, size_t at) {
    return FormatBitRate(r.GetDword(at));
}

// Hundredths of a millisecond with no range check: 250 gives "2.50 ms".
CString DelayText(const CMpRecordReader& r, size_t at) {
    return FormatDouble(u"%.2f ms", double(float(r.GetDword(at)) / 100.0f));
}

CString ProtectionText(const CMpRecordReader& r, size_t at) {
    return FormatULongOrDash(r.GetDword(at), u"");
}

// The order of the pushes is the order of the grid rows. Bands count from 1 in the label but from
// 0 in the offset, so SNR margin band 5 is read at 36 + 8 = 44.
std::vector<Vdsl92DirectionRow> Vdsl92DirectionRows() {
    std::vector<Vdsl92DirectionRow> rows;
    for (int band = 1; band <= 5; ++band)
        rows.push_back({u"SNR margin band %d:", 36 + 2 * size_t(band - 1), band, SnrMargin});
    for (int band = 1; band <= 5; ++band)
        rows.push_back({u"Loop attenuation band %d:", 16 + 2 * size_t(band - 1), band, LoopAttenuation});
    rows.push_back({u"Output power:", 54, 0, OutputPower});
    rows.push_back({u"Net Data Rate:", 0, 0, BitRateText});
    rows.push_back({u"Previous bitrate:", 4, 0, BitRateText});
    rows.push_back({u"Interleave delay:", 8, 0, DelayText});
    rows.push_back({u"Impulse noise protection:", 12, 0, ProtectionText});
    return rows;
}

// Type 92 arrives big-endian: every field wider than a byte, in the body.
void SwapRecord92(CMpByteSwapper& body) {
    body.Dword(2);
    // The bytes at 8 and 9 between these two words are single values and need no swap.
    body.Word(6);
    body.Word(10);
    for (size_t direction : {kDownBlock, kUpBlock}) {
        // Four dwords, fifteen words and three dwords add up to 16 + 30 + 12 = 58 bytes, the whole
        // direction block.
        body.Dwords(direction, 4);
        body.Words(direction + 16, 15);
        body.Dwords(direction + 46, 3);
    }
    body.Dwords(kCounterBlock, 6);
}

} // namespace

MP_BYTE_ORDER(kVdsl92Type, SwapRecord92);

CString Vdsl92ModemStateText(DWORD code) {
    for (const ModemStateText& s : kModemStates)
        if (s.code == code) return s.text;
    return u"!!! Unknown value !!!";
}

Vdsl92 DecodeVdsl92(const CMpRecordReader& r) {
    Vdsl92 page;
    // The byte order test keeps an unconverted record from being read with swapped values; the
    // caller gets three empty lists.
    if (!r.IsValid() || r.IsBigEndian() || r.GetType() != kVdsl92Type || !r.Has(0, 1)) return page;
    const BYTE sync = r.GetByte(0);
    page.state.push_back({u"Synchronisation:", {sync == 1 ? u"Ok" : u"Fail", u""}});
    // Only 0 ends the decoding here. Another value than 1 also reads "Fail", but the remaining
    // rows still follow.
    if (sync == 0) return page;
    page.state.push_back({u"Modem state:", {Vdsl92ModemStateText(r.GetDword(2)), u""}});
    CString open, show;
    open.Format(u"%d Sec.", int(r.GetWord(6)));
    // Hours are the word at 10, minutes the byte at 9 and seconds the byte at 8.
    show.Format(u"%.2d:%.2d:%.2d", int(r.GetWord(10)), int(r.GetByte(9)), int(r.GetByte(8)));
    page.state.push_back({u"Open time:", {open, u""}});
    page.state.push_back({u"Showtime:", {show, u""}});
    for (const Vdsl92DirectionRow& row : Vdsl92DirectionRows()) {
        CString label = row.label;
        if (row.band) label.Format(row.label, row.band);
        page.directions.push_back(
            {label, {row.text(r, kDownBlock + row.at), row.text(r, kUpBlock + row.at)}});
    }
    const struct {
        LPCWSTR label;
        size_t at;
    } counters[] = {{u"FEC:", 0}, {u"CRC:", 4}, {u"HEC:", 8}};
    // The first value is the far end, the second the near end 12 bytes later: CRC is read at 132
    // and 144. The page headings rely on this order.
    for (const auto& c : counters)
        page.counters.push_back({c.label,
                                 {FormatULongOrDash(r.GetDword(kCounterBlock + c.at), u""),
                                  FormatULongOrDash(r.GetDword(kCounterBlock + 12 + c.at), u"")}});
    return page;
}
