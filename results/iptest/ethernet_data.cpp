#include "ethernet_data.h"

#include "ethlink_data.h"

namespace {

constexpr size_t kAbilitiesAt = 10, kAbilities = 12;

const std::initializer_list<const char16_t*> kSpeed = {u"10 Mbit/s", u"100 Mbit/s", u"1 Gbit/s"};
const std::initializer_list<const char16_t*> kDuplex = {u"Half", u"Full"};
const std::initializer_list<const char16_t*> kPolarity = {u"Normal", u"Reversed"};

// "On" for any non-zero byte.
CString OnOff(BYTE value) {
    return CString(value ? u"On" : u"Off");
}

void AddCode(IpItems& items, IpBytes b, const char16_t* label, size_t at,
             std::initializer_list<const char16_t*> texts) {
    if (b.Has(at)) items.Add(CString(label), IpCodeText(b.data[at], texts));
}

void AddCable(IpBytes b, IpItems& result, IpItems& partner) {
    if (b.Has(1, 2)) result.Add(CString(u"Cable length (+/- 5m):"), IpUnsigned(b.Word(1)));
    AddCode(result, b, u"MDIX status:", 3, {u"Straight", u"Cross over"});
    AddCode(result, b, u"Link speed:", 8, kSpeed);
    AddCode(result, b, u"Duplex:", 9, kDuplex);
    AddCode(result, b, u"Polarity A:", 4, kPolarity);
    AddCode(result, b, u"Polarity B:", 5, kPolarity);
    AddCode(result, b, u"Polarity C:", 6, kPolarity);
    AddCode(result, b, u"Polarity D:", 7, kPolarity);
    // Only the first six abilities have a name; the others keep an empty
    // label.
    static const char16_t* const kModes[kAbilities] = {u"10 Mbit/s half duplex",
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
    for (size_t i = 0; i < kAbilities && b.Has(kAbilitiesAt + i); ++i)
        partner.Add(CString(kModes[i]), CString(b.data[kAbilitiesAt + i] ? u"Possible" : u"No"));
}

void AddSummary(IpBytes b, IpItems& result) {
    if (!b.Has(0)) return;
    if (b.data[0] == 0) {
        result.Add(CString(u"Result:"), CString(u"FAIL"));
        return;
    }
    if (b.Has(3)) result.Add(CString(u"Autonegotiation:"), OnOff(b.data[3]));
    if (b.Has(4)) result.Add(CString(u"Autoneg. link partner:"), OnOff(b.data[4]));
    AddCode(result, b, u"Link speed:", 1, kSpeed);
    AddCode(result, b, u"Duplex:", 2, kDuplex);
    if (b.Has(5)) result.Add(CString(u"Flow control:"), OnOff(b.data[5]));
}

} // namespace

OlderEthernet DecodeOlderEthernet(IpBytes body, WORD wholeType, IpItems& result, IpItems& partner) {
    OlderEthernet eth;
    if (wholeType == MP_ETH_CABLE_TYPE) {
        eth.known = eth.partner = true;
        AddCable(body, result, partner);
    } else if (wholeType == MP_ETH_LINK_SUMMARY_TYPE) {
        eth.known = true;
        AddSummary(body, result);
    }
    return eth;
}

BOOL WriteOlderEthernetCsv(HANDLE file, IpBytes body, WORD wholeType) {
    if (!WriteIpCsvTitle(file, IDS_ETHERNET_TITLE)) return FALSE;
    if (wholeType != MP_ETH_LINK_SUMMARY_TYPE) return TRUE;
    IpItems result(IpOut::Csv);
    AddSummary(body, result);
    return WriteIpCsv(file, result);
}

void SwapEthernetRecord85(CMpByteSwapper& body) {
    body.Word(1);
}
