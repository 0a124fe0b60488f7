/*
 * Lists the addresses, DHCP client data, errors and names of a configuration record as rows of
 * label and text. DecodeAdslDynConf picks the block offsets by type and runs the Add functions in
 * a fixed order, which is also the row order. Each block opens with a valid byte, and a block
 * where it is zero or absent adds no rows. The CSV export uses the same decoder for type 140, and
 * the swap functions at the end handle the lease times, the only fields read as 32-bit numbers.
 */
#include "dynconf_data.h"

#include "errortexts.h"

namespace {

struct DynConfLayout {
    WORD type;
    size_t ppp, lan, wan;
    bool errors, names;
};
// The blocks follow each other without gaps. A PPP block takes 1 + 4 * 4 = 17 bytes and a client
// block 28, so type 100 has them at 0, 17 and 45 and its errors at 73. Type 55 has everything one
// byte later.
const DynConfLayout kDynConfLayouts[] = {
    {55, 1, 18, 46, false, false},
    {100, 0, 17, 45, true, false},
    {140, 0, 17, 45, true, true},
};
// The error and name offsets count from the start of the body and fit only the types whose PPP
// block is at 0. The lease offset counts from the start of a client block.
constexpr size_t kErrors = 73, kNames = 82, kLease = 16, kNameWidth = 50;

// A block's valid byte is there and non-zero.
bool Valid(IpBytes b, size_t at) {
    return b.ByteOr(at, 0) != 0;
}

void Address(IpItems& items, IpBytes b, const char16_t* label, size_t at) {
    // An address cut off by the record's end loses its row rather than showing partial bytes.
    if (b.Has(at, 4)) items.Add(label, IpDottedAddress(b, at));
}

void AddPpp(IpItems& items, IpBytes b, size_t at) {
    if (!Valid(b, at)) return;
    Address(items, b, u"PPP Local IP:", at + 1);
    Address(items, b, u"PPP Remote IP:", at + 5);
    Address(items, b, u"PPP DNS 1:", at + 9);
    Address(items, b, u"PPP DNS 2:", at + 13);
}

CString InterfaceText(int code) {
    switch (code) {
    case 1:
    case 5:
    case 7:
        return u"Ethernet";
    case 2:
    case 8:
    case 9:
        return u"NAS";
    case 3:
        return u"ATM";
    case 4:
        return u"PPP";
    default:
        return MP_UNKNOWN_VALUE_TEXT;
    }
}

// The eight rows of a DHCP client block; side is "LAN" or "WAN".
void AddClient(IpItems& items, IpBytes b, size_t at, const char16_t* side) {
    // Offsets count from the valid byte: interface 1, info 2, addresses from 4, lease 16, DNS 20
    // and 24. Each field is checked by itself, so a short block still gives the rows it holds.
    if (!Valid(b, at)) return;
    const CString prefix(side);
    auto label = [&](const char16_t* rest) { return prefix + rest; };
    if (b.Has(at + 1)) items.Add(label(u" DHCP client interface:"), InterfaceText(b.data[at + 1]));
    if (b.Has(at + 2))
        items.Add(label(u" DHCP client info:"),
                  IpCodeText(b.data[at + 2], {u"Bound", u"Renew", u"NAK", u"Deconfig", u"No config"}));
    const struct {
        const char16_t* label;
        size_t offset;
    } addresses[] = {{u" Local IP:", 4}, {u" Net mask:", 8}, {u" Gateway IP:", 12}};
    for (const auto& a : addresses)
        if (b.Has(at + a.offset, 4)) items.Add(label(a.label), IpDottedAddress(b, at + a.offset));
    if (b.Has(at + kLease, 4)) {
        CString lease;
        lease.Format(u"%u s", b.Dword(at + kLease));
        items.Add(label(u" Lease time:"), lease);
    }
    if (b.Has(at + 20, 4)) items.Add(label(u" DNS 1:"), IpDottedAddress(b, at + 20));
    if (b.Has(at + 24, 4)) items.Add(label(u" DNS 2:"), IpDottedAddress(b, at + 24));
}

void AddErrors(IpItems& items, IpBytes b) {
    if (!Valid(b, kErrors)) return;
    CErrors errors;
    const char16_t* const labels[] = {u"PPP error:", u"DHCP LAN error:", u"DHCP WAN error:",
                                      u"Global error:"};
    for (size_t i = 0; i < 4; ++i) {
        // Each error is a pair of flag and code behind the valid byte. For the WAN error, i = 2,
        // the flag is at 73 + 1 + 4 = 78 and the code at 79.
        const size_t flag = kErrors + 1 + 2 * i;
        if (!b.Has(flag, 2) || b.data[flag] == 0) continue;
        const BYTE code = b.data[flag + 1];
        items.Add(labels[i], i == 0 ? errors.GetPppExitText(code) : errors.GetIpTestErrorText(code));
    }
}

void AddNames(IpItems& items, IpBytes b) {
    if (!Valid(b, kNames)) return;
    if (b.Has(kNames + 1)) items.Add(u"AC name:", IpFixedText(b, kNames + 1, kNameWidth));
    // The service name has no width of its own: it ends at the record's end.
    const size_t service = kNames + 1 + kNameWidth;
    // The test for a first byte also guarantees that the size is above the offset, so the unsigned
    // subtraction cannot wrap.
    if (b.Has(service)) items.Add(u"Service name:", IpFixedText(b, service, b.size - service));
}

} // namespace

void DecodeAdslDynConf(IpBytes body, WORD wholeType, IpItems& items) {
    for (const DynConfLayout& layout : kDynConfLayouts) {
        if (layout.type != wholeType) continue;
        AddPpp(items, body, layout.ppp);
        AddClient(items, body, layout.lan, u"LAN");
        AddClient(items, body, layout.wan, u"WAN");
        if (layout.errors) AddErrors(items, body);
        if (layout.names) AddNames(items, body);
    }
}

BOOL WriteAdslDynConfCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    // Other types write nothing, not even the title, and still count as success.
    if (IpWholeType(record) != 140) return TRUE;
    if (!WriteIpCsvTitle(file, u"Assigned Conf.")) return FALSE;
    IpItems items(IpOut::Csv);
    DecodeAdslDynConf(IpRecordBody(record, version), 140, items);
    return WriteIpCsv(file, items);
}

void SwapAdslDynConf55(CMpByteSwapper& body) {
    // These are the LAN and WAN offsets of type 55 in the layout table, giving 34 and 62. They
    // must change together with the table, or the wrong bytes are swapped.
    body.Dword(18 + kLease);
    body.Dword(46 + kLease);
}

void SwapAdslDynConf100(CMpByteSwapper& body) {
    // The same two fields for type 100, at 33 and 61.
    body.Dword(17 + kLease);
    body.Dword(45 + kLease);
}

MP_BYTE_ORDER_FROM_BYTE4(55, SwapAdslDynConf55);
MP_BYTE_ORDER_FROM_BYTE4(100, SwapAdslDynConf100);
