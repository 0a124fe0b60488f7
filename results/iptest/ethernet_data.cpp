/*
 * Decodes two older Ethernet records, cable and link summary, into rows with fixed English labels.
 * DecodeOlderEthernet picks the routine by type word and returns whether the type was known and
 * whether it has link partner rows, which only the cable record does. Each row depends on its own
 * bytes being present, so a short body yields fewer rows and no failure. The export shares only
 * the summary routine.
 */
#include "ethernet_data.h"

#include "ethlink_data.h"

namespace {

constexpr size_t kPartnerAbilitiesAt = 10, kPartnerAbilities = 12;

// The stored code is the position in the list: 0 stands for 10 Mbit/s and 2 for 1 Gbit/s.
const std::initializer_list<const char16_t*> kOlderEthSpeeds = {u"10 Mbit/s", u"100 Mbit/s", u"1 Gbit/s"};
const std::initializer_list<const char16_t*> kOlderEthDuplex = {u"Half", u"Full"};

// "On" for any non-zero byte.
CString OlderEthOnOff(BYTE value) {
    return CString(value ? u"On" : u"Off");
}

void AddOlderEthCode(IpItems& items, IpBytes b, const char16_t* label, size_t at,
                     std::initializer_list<const char16_t*> texts) {
    if (b.Has(at)) items.Add(CString(label), IpCodeText(b.data[at], texts));
}

void AddOlderEthCable(IpBytes b, IpItems& result, IpItems& partner) {
    // Rows are added in display order, not byte order: after length (bytes 1 and 2) and MDIX (3)
    // come speed (8) and duplex (9), then the polarities (4 to 7).
    if (b.Has(1, 2)) result.Add(CString(u"Cable length (+/- 5m):"), IpUnsigned(b.Word(1)));
    AddOlderEthCode(result, b, u"MDIX status:", 3, {u"Straight", u"Cross over"});
    AddOlderEthCode(result, b, u"Link speed:", 8, kOlderEthSpeeds);
    AddOlderEthCode(result, b, u"Duplex:", 9, kOlderEthDuplex);
    AddOlderEthCode(result, b, u"Polarity A:", 4, kEthPolarityTexts);
    AddOlderEthCode(result, b, u"Polarity B:", 5, kEthPolarityTexts);
    AddOlderEthCode(result, b, u"Polarity C:", 6, kEthPolarityTexts);
    AddOlderEthCode(result, b, u"Polarity D:", 7, kEthPolarityTexts);
    // Only the first six abilities have a name; the others keep an empty
    // label.
    static const char16_t* const kModes[kPartnerAbilities] = {u"10 Mbit/s half duplex",
                                                              u"10 Mbit/s full duplex",
                                                              u"100 Mbit/s half duplex",
                                                              u"100 Mbit/s full duplex",
                                                              u"1 Gbit/s half duplex",
                                                              u"1 Gbit/s full duplex",
                                                              u"",
                                                              u"",
                                                              u"",
                                                              u"",
                                                              u"",
                                                              u""};
    // One byte per ability, from byte 10 to 21. The loop ends at the first byte the body lacks, so
    // a body of 16 bytes gives just the six named rows.
    for (size_t i = 0; i < kPartnerAbilities && b.Has(kPartnerAbilitiesAt + i); ++i)
        partner.Add(CString(kModes[i]), CString(b.data[kPartnerAbilitiesAt + i] ? u"Possible" : u"No"));
}

void AddOlderEthSummary(IpBytes b, IpItems& result) {
    if (!b.Has(0)) return;
    // With a zero first byte the FAIL row stands alone and the other bytes are not read. Any other
    // value adds no result row, only the link details.
    if (b.data[0] == 0) {
        result.Add(CString(u"Result:"), CString(u"FAIL"));
        return;
    }
    if (b.Has(3)) result.Add(CString(u"Autonegotiation:"), OlderEthOnOff(b.data[3]));
    if (b.Has(4)) result.Add(CString(u"Autoneg. link partner:"), OlderEthOnOff(b.data[4]));
    AddOlderEthCode(result, b, u"Link speed:", 1, kOlderEthSpeeds);
    AddOlderEthCode(result, b, u"Duplex:", 2, kOlderEthDuplex);
    if (b.Has(5)) result.Add(CString(u"Flow control:"), OlderEthOnOff(b.data[5]));
}

} // namespace

OlderEthernet DecodeOlderEthernet(IpBytes body, WORD wholeType, IpItems& result, IpItems& partner) {
    OlderEthernet eth;
    if (wholeType == MP_ETH_CABLE_TYPE) {
        eth.known = eth.partner = true;
        AddOlderEthCable(body, result, partner);
    } else if (wholeType == MP_ETH_LINK_SUMMARY_TYPE) {
        eth.known = true;
        AddOlderEthSummary(body, result);
    }
    return eth;
}

BOOL WriteOlderEthernetCsv(HANDLE file, IpBytes body, WORD wholeType) {
    // The title is written whatever the type word is; only the link summary adds rows below it.
    if (!WriteIpCsvTitle(file, IDS_ETHERNET_TITLE)) return FALSE;
    if (wholeType != MP_ETH_LINK_SUMMARY_TYPE) return TRUE;
    IpItems result(IpOut::Csv);
    AddOlderEthSummary(body, result);
    return WriteIpCsv(file, result);
}

void SwapEthernetRecord85(CMpByteSwapper& body) {
    // The cable length, the only number wider than a byte that AddOlderEthCable reads.
    body.Word(1);
}
