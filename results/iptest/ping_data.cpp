/*
 * Decodes ping records into configuration and result rows. DecodePing02 serves the types 43, 257
 * and 296, which hold much the same blocks at different offsets, and WritePing02Csv writes its
 * rows to the export. DecodePing38 reads the older type 38, whose result goes into named texts
 * rather than rows. All of them share the block readers for settings and results, which check the
 * length themselves and add nothing when the block is cut short.
 */
#include "ping_data.h"

#include "iptesterrortables.h"
#include "mprecord.h"

namespace {

constexpr size_t kPingResultSize = 32;

// Number of pings (u32), delay and packet size (u16), fragmentation (u8).
void AddPingSettingsItems(IpItems& items, IpBytes b, size_t at, bool withFragmentation) {
    // Nine bytes from at, or eight without the fragmentation; the callers check them. A count of 0
    // stands for an endless ping.
    const DWORD pings = b.Dword(at);
    items.Add(u"Number of pings:", pings == 0 ? CString(u"Continuous") : IpUnsigned(pings));
    items.Add(u"Delay:", IpUnsigned(b.Word(at + 4)), u"ms");
    items.Add(u"Packet size:", IpUnsigned(b.Word(at + 6)), u"Byte");
    if (withFragmentation) items.Add(u"Fragmentation:", IpCodeText(b.data[at + 8], {u"On", u"Off", u"Auto"}));
}

// tagPingConfig2: the destination as an address block, then the settings.
void AddPingConfig2Items(IpItems& items, IpBytes b, size_t at) {
    // The address block takes 81 bytes and the settings 9, together 90.
    if (!b.Has(at, 90)) return;
    items.AddIpAddress(b, at);
    AddPingSettingsItems(items, b, at + 81, true);
}

} // namespace

void AddPingConfigItems(IpItems& items, IpBytes b, size_t at, bool withFragmentation) {
    // One type byte, 50 bytes of destination and 8 of settings make 59, and the fragmentation byte
    // makes 60. A destination type other than 0 or 1 gets no destination row, but the settings
    // still follow.
    if (!b.Has(at, withFragmentation ? 60 : 59)) return;
    const BYTE type = b.data[at];
    items.Add(u"Destination type:", IpCodeText(type, {u"Number", u"Name"}));
    if (type == 0)
        items.Add(u"Destination number:", IpDottedAddress(b, at + 1));
    else if (type == 1)
        items.Add(u"Destination name:", IpFixedText(b, at + 1, 50));
    AddPingSettingsItems(items, b, at + 51, withFragmentation);
}

void AddPingResultItems(IpItems& items, IpBytes b, size_t at) {
    if (!b.Has(at, kPingResultSize)) return;
    static const char16_t* const kCounts[] = {u"Sent:", u"Received:", u"Repeated:", u"Checksum Error:",
                                              u"Error:"};
    for (size_t i = 0; i < 5; ++i)
        items.Add(kCounts[i], IpUnsigned(b.Dword(at + 4 * i)));
    // The record stores minimum, average, maximum at 20, 24 and 28, while the rows go minimum,
    // maximum, average. DecodePing38 picks the rows by position, so this order must stay.
    items.Add(u"Minimum Time:", IpMillisecondsText(b.Dword(at + 20)), u"ms");
    items.Add(u"Maximum Time:", IpMillisecondsText(b.Dword(at + 28)), u"ms");
    items.Add(u"Average Time:", IpMillisecondsText(b.Dword(at + 24)), u"ms");
}

void DecodePing02(IpBytes b, WORD wholeType, IpItems& config, IpItems& result) {
    const bool grid = result.IsGrid();
    switch (wholeType) {
    case 43:
        AddPingConfigItems(config, b, 1, true);
        // Bytes from 62 hold either the result or the exit status; the byte at 61 tells which. It
        // follows the 60 bytes of settings that start at 1.
        if (b.ByteOr(61, 0))
            AddPingResultItems(result, b, 62);
        else
            AddExitStatusItems(result, b, 62);
        return;
    case 257: {
        AddPingConfigItems(config, b, 8, true);
        const bool results = b.ByteOr(0, 0) != 0;
        if (results) AddPingResultItems(result, b, 68);
        // The grid asks for the test error rows in either case, the export only when there is no
        // result.
        if (grid || !results) result.AddTestError(b, 0, kIpPingErrorTable);
        return;
    }
    case 296: {
        AddPingConfig2Items(config, b, 9);
        const bool results = b.ByteOr(1, 0) != 0;
        if (results) AddPingResultItems(result, b, 99);
        // The byte at 131, right after the 32 result bytes from 99, says whether a DNS block
        // follows. The export takes it only along with a result.
        if ((grid || results) && b.ByteOr(131, 0)) result.AddDnsLookup(b, 132);
        if (grid || !results) result.AddTestError(b, 1, kIpPingErrorTable);
        return;
    }
    default:
        return;
    }
}

BOOL WritePing02Csv(HANDLE file, IpBytes body, WORD wholeType) {
    if (wholeType != 43 && wholeType != 257 && wholeType != 296) return TRUE;
    IpItems config(IpOut::Csv), result(IpOut::Csv);
    DecodePing02(body, wholeType, config, result);
    // The first failed write stops the rest, so the file may then hold just the title or the title
    // and settings.
    return WriteIpCsvTitle(file, IDS_PING_TITLE) && WriteIpCsv(file, config) && WriteIpCsv(file, result);
}

Ping38Texts DecodePing38(IpBytes b, IpItems& config) {
    Ping38Texts t;
    // 167 bytes reach up to the result flag at 166. The block behind it is not covered here; its
    // readers have to cope with a shorter body.
    if (!b.Has(0, 167)) return t;
    t.filled = true;
    const BYTE kind = b.data[1], protocol = b.data[2], test = b.data[3];
    CString mode = IpText(IDS_IP_UNKNOWN);
    if (kind == 14) mode = u"ZODOV-ADSL";
    if (kind == 24 || kind == 25) mode = u"PC-ZODOV-ADSL";
    if (kind == 32) mode = u"ZODOV-MODEM";
    config.Add(u"Mode:", mode);
    config.Add(u"Protocol:", IpCodeText(protocol, {u"PPPoE", u"PPPoA", u"IPoA", u"IP", u"EoA", u"PPTP"}));
    config.Add(u"Test:", IpCodeText(test, {u"Bridge", u"Router", u"Ping", u"Traceroute", u"Download",
                                           u"ATM-OAM-Ping", u"VPI/VCI scanning"}));
    if (kind == 14 || kind == 25) {
        config.Add(u"VPI:", IpUnsigned(b.data[4]));
        config.Add(u"VCI:", IpUnsigned(b.data[5]));
        config.Add(u"Encapsulation:", IpCodeText(b.data[6], {u"LLC", u"VC MUX"}));
    }
    if (protocol == 0 || protocol == 1) {
        config.Add(u"PPP User name:", IpFixedText(b, 7, 50));
        // The row shows a fixed mask; the password is not read from the record.
        config.Add(u"PPP Password:", kIpPasswordMask);
    }
    static const std::initializer_list<const char16_t*> kIpModes = {u"Static IP", u"DHCP client",
                                                                    u"DHCP server"};
    const bool router25 = kind == 25 && test == 1;
    // LAN rows appear for kind 32, and for kind 25 in the router test with protocols 0 to 2. For
    // kind 25 with protocol 2 the WAN rows below follow as well.
    if (kind == 32 || (router25 && protocol <= 2)) {
        config.Add(u"LAN IP mode:", IpCodeText(b.data[136], kIpModes));
        config.Add(u"LAN Local IP:", IpDottedAddress(b, 137));
        config.Add(u"LAN Net mask:", IpDottedAddress(b, 141));
        config.Add(CString(), IpDottedAddress(b, 145)); // the tester gives this address no label
    }
    if ((router25 && protocol == 2) || (kind == 14 && protocol == 2)) {
        config.Add(u"WAN IP mode:", IpCodeText(b.data[149], kIpModes));
        config.Add(u"WAN Local IP:", IpDottedAddress(b, 150));
        config.Add(u"WAN Net mask:", IpDottedAddress(b, 154));
        config.Add(u"WAN Gateway IP:", IpDottedAddress(b, 158));
    }
    if ((kind == 32 && protocol == 3) || (kind == 14 && protocol == 2))
        config.Add(u"Name Server 1 IP:", IpDottedAddress(b, 162));
    if (kind == 32 || kind == 14) AddPingConfigItems(config, b, 77, false);

    t.resultValid = b.data[166] != 0;
    if (t.resultValid) {
        IpItems counts(IpOut::Grid);
        AddPingResultItems(counts, b, 167);
        const auto& items = counts.Items();
        // Either eight rows or none: a result block that is cut short leaves the texts empty
        // although resultValid is true.
        if (items.size() == 8) {
            CString* fields[] = {&t.sent,   &t.received, &t.repeated, &t.checksumErrors,
                                 &t.errors, &t.minimum,  &t.maximum,  &t.average};
            for (size_t i = 0; i < 8; ++i)
                *fields[i] = items[i].value;
        }
    } else {
        IpItems exits(IpOut::Grid);
        AddExitStatusItems(exits, b, 167);
        for (const IpItem& item : exits.Items()) {
            // Exit rows are told apart by their label text, so these must be the same string
            // resources the rows were built with. A label that matches neither is taken as the
            // script exit.
            if (item.label == IpText(IDS_IP_TEST_ERROR)) {
                t.testError = item.value;
            } else if (item.label == IpText(IDS_IP_PPPD_EXIT)) {
                t.showPppdExit = true;
                t.pppdExit = item.value;
            } else {
                t.showScriptExit = true;
                t.scriptExit = item.value;
            }
        }
    }
    return t;
}

void SwapPingRecord43(CMpByteSwapper& body) {
    // The settings start at body byte 1: delay at 55, packet size at 57 and the number of pings at
    // 51 within them.
    body.Word(1 + 55);
    body.Word(1 + 57);
    body.Dword(1 + 51);
    const BYTE* data = body.GetBody();
    // Without a result, bytes from 62 are the exit status and must not be swapped as eight u32.
    if (body.GetSize() > 61 && data[61] != 0) body.Dwords(62, 8);
}
