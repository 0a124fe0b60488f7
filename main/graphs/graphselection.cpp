// The selection flags' names and the tests on a selection.
#include "graphselection.h"

#include <string_view>

namespace {

// Builds a table of UTF-16 display names indexed by selection flag, and tests which flags of a
// selection are set. The names come from a list for the first indexes, a generated block per VLAN,
// and a list from GRAPH_FIRST_SIGNAL_ROW on. The tests share one scan over an index range, and the
// record type test ties each type byte to fixed ranges. Names, ranges and the dialog's bindings
// all rely on the same numbering, so they must change together.
constexpr void Put(GraphSignalNameTable& t, int index, std::u16string_view text) {
    for (size_t i = 0; i < text.size() && i < 63; ++i)
        t[(size_t)index][i] = text[i];
}

constexpr GraphSignalNameTable MakeNames() {
    GraphSignalNameTable t{};
    constexpr std::u16string_view named[] = {
        u"Bitfehler",
        u"CRC",
        u"E-Bit",
        u"Code",
        u"Frame",
        u"CRC",
        u"E-Bit",
        u"Code",
        u"Frame",
        u"Sync. error",
        u"PCR jitter (ms)",
        u"Error indication",
        u"CC error (%)",
        u"CC error ratio",
        u"Audio bytes",
        u"Video bytes",
        u"RTP jitter",
        u"RTP sequence error",
        u"RTP loss ratio",
        u"Actual bitrate down (kBit/s)",
        u"Attain. bitrate down (kBit/s)",
        u"SNR margin down (dB)",
        u"Output power down (dBm)",
        u"Actual bitrate up (kBit/s)",
        u"Attain. bitrate up (kBit/s)",
        u"SNR margin up (dB)",
        u"Output power up (dBm)",
        u"CRC far",
        u"FEC far",
        u"HEC far",
        u"CRC near",
        u"FEC near",
        u"HEC near",
        // 33 to 60: ADSL interface and ATM statistics.
        u"ADSL Bytes Tx",
        u"ADSL Frames Tx",
        u"ADSL Errors Tx",
        u"Dropped Tx",
        u"Fifo error Tx",
        u"ADSL Bytes Rx",
        u"ADSL Frames Rx",
        u"ADSL Errors Rx",
        u"Dropped Rx",
        u"Fifo error Rx",
        u"Frame error Rx",
        u"Carrier error Tx",
        u"Collisions Tx",
        u"ATM cells Tx",
        u"ATM OAM cells Tx",
        u"ATM VCC cells Tx",
        u"ATM AAL5 PDUs Tx",
        u"ATM Last unmapped VPI",
        u"ATM Last unmapped VCI",
        u"ATM Last OAM VPI",
        u"ATM Last OAM VCI",
        u"ATM cells Rx",
        u"ATM OAM cells Rx",
        u"ATM VCC cells Rx",
        u"ATM AAL5 PDUs Rx",
        u"ATM unmapped cells Rx",
        u"ATM bad CRC10 cells Rx",
        u"ATM bad CRC32",
        // 61 to 86: VDSL.
        u"Actual bitrate down (kBit/s)",
        u"Attain. bitrate down (kBit/s)",
        u"SNR margin band 0 down (dB)",
        u"SNR margin band 1 down (dB)",
        u"SNR margin band 2 down (dB)",
        u"SNR margin band 3 down (dB)",
        u"SNR margin band 4 down (dB)",
        u"Output power down (dBm)",
        u"Actual bitrate up (kBit/s)",
        u"Attain. bitrate up (kBit/s)",
        u"SNR margin band 0 up (dB)",
        u"SNR margin band 1 up (dB)",
        u"SNR margin band 2 up (dB)",
        u"SNR margin band 3 up (dB)",
        u"SNR margin band 4 up (dB)",
        u"Output power up (dBm)",
        u"CRC far ",
        u"FEC far ",
        u"CRC near ",
        u"FEC near ",
        u"VDSL Bytes Tx",
        u"VDSL Frames Tx",
        u"VDSL Errors Tx",
        u"VDSL Bytes Rx",
        u"VDSL Frames Rx",
        u"VDSL Errors Rx",
    };
    // A name's place in the list is its flag index. The 87 names fill 0 to 86; one more or one
    // fewer would shift those after it away from their flags.
    int index = 0;
    for (std::u16string_view name : named)
        Put(t, index++, name);
    // 87 to 230: per VLAN n, protocol p and counter k.
    constexpr std::u16string_view protocols[] = {u"IP", u"ETH", u"PPP"};
    constexpr std::u16string_view counters[] = {u"Bytes Tx", u"Frames Tx", u"Errors Tx",
                                                u"Bytes Rx", u"Frames Rx", u"Errors Rx"};
    for (int n = 0; n < 8; ++n)
        for (int p = 0; p < 3; ++p)
            for (int k = 0; k < 6; ++k) {
                // Each VLAN takes 18 slots, 3 protocols of 6 counters. For n = 2, p = 1, k = 3 the
                // index is 87 + 36 + 6 + 3 = 132, "VL2 ETH Bytes Rx"; the last one is 87 + 126 +
                // 12 + 5 = 230.
                auto& slot = t[(size_t)(87 + 18 * n + 6 * p + k)];
                // Written without Put's limit of 63, as the longest name has 17 characters. The
                // table starts zeroed, so no terminator is added.
                size_t at = 0;
                slot[at++] = u'V';
                slot[at++] = u'L';
                // A single digit is enough because n stops at 7.
                slot[at++] = (WCHAR)(u'0' + n);
                slot[at++] = u' ';
                for (WCHAR c : protocols[p])
                    slot[at++] = c;
                slot[at++] = u' ';
                for (WCHAR c : counters[k])
                    slot[at++] = c;
            }
    // In the order of the flags the leaf pages bind as 231 to 245. The last three are the IPTV
    // page's 243, the ADSL page's 244 and the VDSL page's 245.
    constexpr std::u16string_view rows[] = {u"Signal", u"CRC4",   u"FAS",    u"A-Bit",     u"AIS",
                                            u"Sync",   u"Signal", u"CRC4",   u"FAS",       u"A-Bit",
                                            u"AIS",    u"E-Bit",  u"Signal", u"Not Sync.", u"Not Sync."};
    index = GRAPH_FIRST_SIGNAL_ROW;
    for (std::u16string_view name : rows)
        Put(t, index++, name);
    return t;
}

// Both ends belong to the range, so a single flag is tested with from equal to to.
bool AnySet(const GRAPH_SIGNAL_SELECTION& s, int from, int to) {
    for (int i = from; i <= to; ++i)
        if (s.nFlag[i] != 0) return true;
    return false;
}

} // namespace

const GraphSignalNameTable GraphSignalNames = MakeNames();

bool IsSelectionEmpty(const GRAPH_SIGNAL_SELECTION& selection) {
    return !AnySet(selection, 0, GRAPH_SIGNAL_COUNT - 1);
}

// Tells whether a record type feeds anything selected: its graph flags or its state row flags.
// Flags 81 to 230 are in none of the ranges, so a selection of only those isn't empty, yet wants
// no type.
BOOL SelectionWantsType(const GRAPH_SIGNAL_SELECTION& s, BYTE bType) {
    switch (bType) {
    case 0xCC:
        // The same flags as the SR page's boxes.
        return AnySet(s, 0, 4) || AnySet(s, 231, 236);
    case 0xF1:
        return AnySet(s, 5, 8) || AnySet(s, 237, 242);
    case 0xE5:
        return AnySet(s, 9, 18) || AnySet(s, 243, 243);
    case 0xE7:
        // Covers the ADSL and VDSL pages together, and also 33 to 60, which no box is bound to.
        return AnySet(s, 19, 80) || AnySet(s, 244, 245);
    default:
        return FALSE;
    }
}
