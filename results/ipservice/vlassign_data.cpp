/*
 * Lists the values assigned to a connection, from two families of records: names, session and
 * rates in one, IPv6 addresses, servers and tunnel parameters in the other. Each family has a
 * table by type that tells which optional parts exist, and for IPv6 also where. A type outside the
 * table gives no rows, and its CSV writer reports success without writing. Lengths are tested part
 * by part, so a short record can still show its leading parts. The same decoders serve screen and
 * export, with a few rows depending on the output mode.
 */
#include "vlassign_data.h"

#include "formatters.h"
#include "ipservicestrings.h"

#include <algorithm>
#include <iterator>

namespace {

CString VlFormat(const CString& format, int value) {
    CString text;
    text.Format(format, value);
    return text;
}

// ---- BRAS ----

struct BrasLayout {
    WORD type;
    // Flags are enough here because a part has the same offset in each layout that contains it.
    bool sessionId, ppp, hash;
};
const BrasLayout kBrasLayouts[] = {
    {306, false, false, false},
    {329, true, false, false},
    {562, true, true, false},
    {227, true, true, true},
};
const BrasLayout* BrasLayoutOf(WORD type) {
    for (const BrasLayout& l : kBrasLayouts)
        if (l.type == type) return &l;
    return nullptr;
}

// A rate in kbit/s: with its unit on the screen; in CSV the number with a
// blank and the unit in its own column.
void AddBrasRate(IpItems& items, UINT label, IpBytes b, size_t offset) {
    if (!b.Has(offset, 4)) return;
    const DWORD rate = b.Dword(offset);
    if (items.IsGrid())
        items.Add(label, FormatScaledU32(rate, u"kBit/s", 0, TRUE));
    else
        items.Add(label, FormatScaledU32(rate, u"", 0, TRUE), u"kBit/s");
}

// ---- IPv6 ----

constexpr size_t kListSize = 133, kAddressEntrySize = 33, kDnsSize = 65, kAftrSize = 97, kMapESize = 35;

// Text ids for one kind of list: a numbered label for the address itself, and a numbered prefix
// that is put before the labels of its details.
struct AddressList {
    UINT entry, detail;
};
const AddressList kFramed{IDS_IPS_FRAMED_PREFIX_ENTRY, IDS_IPS_FRAMED_PREFIX_DETAIL};
const AddressList kDelegation{IDS_IPS_DELEGATION_PREFIX_ENTRY, IDS_IPS_DELEGATION_PREFIX_DETAIL};
const AddressList kGlobal{IDS_IPS_GLOBAL_UNICAST_ENTRY, IDS_IPS_GLOBAL_UNICAST_DETAIL};
const AddressList kUniqueLocal{IDS_IPS_UNIQUE_LOCAL_ENTRY, IDS_IPS_UNIQUE_LOCAL_DETAIL};
const AddressList kLinkLocal{IDS_IPS_LINK_LOCAL_ENTRY, IDS_IPS_LINK_LOCAL_DETAIL};

struct Ipv6Layout {
    WORD type;
    size_t lists, dns, aftr, mapE; // aftr, mapE: 0 when the layout lacks them
    bool prefixes;                 // the framed and delegation prefix lists come first
};
// The offsets follow from the block sizes. Three lists from 3 end at 3 + 3 * 133 = 402, where the
// DNS block starts; 402 + 65 = 467 and 467 + 97 = 564 give the next two. With five lists the DNS
// block moves to 3 + 5 * 133 = 668.
const Ipv6Layout kIpv6Layouts[] = {
    {298, 3, 402, 0, 0, false},
    {392, 3, 402, 467, 0, false},
    {465, 3, 402, 467, 564, false},
    {585, 3, 668, 733, 830, true},
};
const Ipv6Layout* Ipv6LayoutOf(WORD type) {
    for (const Ipv6Layout& l : kIpv6Layouts)
        if (l.type == type) return &l;
    return nullptr;
}

CString Ipv6ErrorText(BYTE code) {
    static const UINT kTexts[] = {
        IDS_IPS_OK,           IDS_IP_UNKNOWN,    IDS_IPS_PPP_TIMEOUT,        IDS_IPS_IPV6_AUTOCONFIG_TIMEOUT,
        IDS_IPS_DHCP_TIMEOUT, IDS_IPS_PPP_ERROR, IDS_IPS_IPV6_NOT_SUPPORTED, IDS_IPS_IPV6_CONFIG_ERROR,
        IDS_IP_UNKNOWN};
    // Codes past the table have no text.
    return code < std::size(kTexts) ? IpText(kTexts[code]) : CString();
}

CString ClassText(BYTE code) {
    return IpCodeText(code, {IDS_IPS_CLASS_ANYCAST, IDS_IPS_CLASS_MULTICAST, IDS_IPS_CLASS_LINK_LOCAL,
                             IDS_IPS_CLASS_UNIQUE_LOCAL, IDS_IPS_CLASS_GLOBAL_UNICAST,
                             IDS_IPS_CLASS_FRAMED_PREFIX, IDS_IPS_CLASS_DELEGATION_PREFIX});
}

CString ScopeText(BYTE code) {
    CString text;
    // High codes are first tried as sentinels. One that has no sentinel text falls through to the
    // switch and ends as unknown.
    if (code >= 252 && SentinelTextU8(text, code)) return text;
    switch (code) {
    case 1:
        return IpText(IDS_IPS_SCOPE_INTERFACE);
    case 2:
        return IpText(IDS_IPS_SCOPE_LINK);
    case 4:
        return IpText(IDS_IPS_SCOPE_ADMIN);
    case 5:
        return IpText(IDS_IPS_SCOPE_SITE);
    case 8:
        return IpText(IDS_IPS_SCOPE_ORGANIZATION);
    case 14:
        return IpText(IDS_IPS_SCOPE_GLOBAL);
    default:
        return IpText(IDS_IP_UNKNOWN);
    }
}

CString AddressStateText(BYTE code) {
    CString text;
    if (code >= 252 && SentinelTextU8(text, code)) return text;
    return IpCodeText(code, {IDS_IPS_STATE_TENTATIVE, IDS_IPS_STATE_PREFERRED, IDS_IPS_STATE_DEPRECATED,
                             IDS_IPS_STATE_INVALID});
}

CString LifetimeText(DWORD seconds, bool forever) {
    // The special value reads as forever only where the caller allows it; with the flag off it is
    // printed as the number 4294967289.
    if (forever && seconds == 0xFFFFFFF9u) return IpText(IDS_IPS_FOREVER);
    CString text;
    text.Format(u"%lu s", static_cast<unsigned long>(seconds));
    return text;
}

// A field holding its marker gets no row, so the number of detail rows varies from address to
// address.
constexpr BYTE kInfoNotPresent = 251;
constexpr DWORD kLifetimeNotPresent = 0xFFFFFFFBu;

// One address with its details, the detail labels prefixed by the entry.
void AddAssignedAddress(IpItems& items, IpBytes e, const AddressList& list, int n) {
    items.Add(VlFormat(IpText(list.entry), n), IpGroupsAddress(e, 0));
    const CString prefix = VlFormat(IpText(list.detail), n);
    // An entry is a 16-byte address and 17 bytes of details: five single bytes, then three 32-bit
    // lifetimes at 5, 9 and 13. The reads here are not tested again; the caller has checked the
    // whole list block.
    const IpBytes info = e.Sub(16, 17);
    auto detail = [&](UINT label, const CString& value) { items.Add(prefix + IpText(label), value); };
    if (info.data[0] != kInfoNotPresent)
        detail(IDS_IPS_DAD_OK, IpText(info.data[0] ? IDS_IPS_YES : IDS_IPS_NO));
    if (info.data[1] != kInfoNotPresent) detail(IDS_IPS_PREFIX_LENGTH, VlFormat(u"%d bits", info.data[1]));
    if (info.data[2] != kInfoNotPresent) detail(IDS_IPS_ADDRESS_CLASS, ClassText(info.data[2]));
    if (info.data[3] != kInfoNotPresent) detail(IDS_IPS_ADDRESS_SCOPE, ScopeText(info.data[3]));
    if (info.data[4] != kInfoNotPresent) detail(IDS_IPS_ADDRESS_STATE, AddressStateText(info.data[4]));
    const DWORD valid = info.Dword(5), preferred = info.Dword(9), initial = info.Dword(13);
    if (valid != kLifetimeNotPresent) detail(IDS_IPS_VALID_LIFETIME, LifetimeText(valid, true));
    if (preferred != kLifetimeNotPresent) detail(IDS_IPS_PREFERRED_LIFETIME, LifetimeText(preferred, true));
    // The initial lifetime goes to the export only.
    if (!items.IsGrid() && initial != kLifetimeNotPresent)
        detail(IDS_IPS_INITIAL_LIFETIME, LifetimeText(initial, false));
}

void AddAddressList(IpItems& items, IpBytes b, size_t offset, const AddressList& list) {
    // The list block has a fixed size however many entries are in use, so a block cut short is
    // skipped even if its first entries are complete.
    if (!b.Has(offset, kListSize)) return;
    // The block has room for four entries, 1 + 4 * 33 = 133 bytes, and a larger count would read
    // into the next block. Numbering starts at 1 for the labels, hence n - 1 in the offset: entry
    // 3 starts 67 bytes into the block.
    const int count = std::min<int>(b.data[offset], 4);
    for (int n = 1; n <= count; ++n)
        AddAssignedAddress(items, b.Sub(offset + 1 + kAddressEntrySize * size_t(n - 1), kAddressEntrySize),
                           list, n);
}

} // namespace

bool IsVlBrasType(WORD wholeType) {
    return BrasLayoutOf(wholeType) != nullptr;
}

bool IsVlIpv6Type(WORD wholeType) {
    return Ipv6LayoutOf(wholeType) != nullptr;
}

void DecodeVlBras(IpBytes b, WORD wholeType, IpItems& items) {
    const BrasLayout* layout = BrasLayoutOf(wholeType);
    // A zero first byte empties the screen's list, while the export still writes its rows.
    if (!layout || !b.Has(0) || (items.IsGrid() && b.data[0] == 0)) return;
    items.Add(IDS_IPS_AC_NAME, IpFixedText(b, 1, 50));
    items.Add(IDS_IPS_SERVICE_NAME, IpFixedText(b, 51, 50));
    if (layout->sessionId && b.Has(101, 2)) items.Add(IDS_IPS_SESSION_ID, VlFormat(u"%d", b.Word(101)));
    // The first two layouts end here. In the others the rates at 103 and 107 are followed by the
    // line id at 111 and, 50 bytes later, the hash at 161.
    if (!layout->ppp) return;
    AddBrasRate(items, IDS_IPS_PPP_RATE_UP, b, 103);
    AddBrasRate(items, IDS_IPS_PPP_RATE_DOWN, b, 107);
    if (b.ByteOr(111, 0) != 0) items.Add(IDS_IPS_PPP_LINE_ID, IpFixedText(b, 111, 50));
    // The hash runs to its zero byte or the record's end.
    if (layout->hash && b.ByteOr(161, 0) != 0)
        items.Add(IDS_IPS_PPP_LINE_ID_HASH, IpFixedText(b, 161, b.size - 161));
}

void DecodeVlIpv6(IpBytes b, WORD wholeType, IpItems& items) {
    const Ipv6Layout* layout = Ipv6LayoutOf(wholeType);
    if (!layout || !b.Has(0)) return;
    // An error adds its row but does not end the decoding; stored addresses are still listed after
    // it.
    if (b.data[0] != 0) items.Add(IDS_IPS_ERROR, Ipv6ErrorText(b.data[0]));
    size_t list = layout->lists;
    if (layout->prefixes) {
        AddAddressList(items, b, list, kFramed);
        AddAddressList(items, b, list + kListSize, kDelegation);
        // Moves the start past the two prefix lists, from 3 to 269, so that the three address
        // lists below are read the same way for all layouts.
        list += 2 * kListSize;
    }
    AddAddressList(items, b, list, kGlobal);
    AddAddressList(items, b, list + kListSize, kUniqueLocal);
    AddAddressList(items, b, list + 2 * kListSize, kLinkLocal);
    // The count is clamped to the four 16-byte addresses the block holds, 1 + 4 * 16 = 65. With
    // the block at 402 the second address starts at 419.
    if (b.Has(layout->dns, kDnsSize)) {
        const int count = std::min<int>(b.data[layout->dns], 4);
        for (int n = 1; n <= count; ++n)
            items.Add(VlFormat(IpText(IDS_IPS_DNS_SERVER), n),
                      IpGroupsAddress(b, layout->dns + 1 + 16 * size_t(n - 1)));
    }
    // The offset is tested first because 0 means the layout has no such block; without that test
    // the start of the record would be read as one. The two flag bits are independent, so the
    // domain, the address, both or neither may appear.
    if (layout->aftr && b.Has(layout->aftr, kAftrSize)) {
        const BYTE flags = b.data[layout->aftr];
        if (flags & 0x01) items.Add(IDS_IPS_AFTR_DOMAIN, IpFixedText(b, layout->aftr + 1, 80));
        if (flags & 0x02) items.Add(IDS_IPS_AFTR_ADDRESS, IpGroupsAddress(b, layout->aftr + 81));
    }
    // The first byte tells whether the block is filled. After the two lengths come two 16-byte
    // addresses at 3 and 19, which ends the block at 35.
    if (layout->mapE && b.Has(layout->mapE, kMapESize) && b.data[layout->mapE] != 0) {
        const size_t m = layout->mapE;
        items.Add(IDS_IPS_MAPE_EA_LENGTH, VlFormat(u"%d", b.data[m + 1]));
        items.Add(IDS_IPS_MAPE_PREFIX_LENGTH, VlFormat(u"%d", b.data[m + 2]));
        items.Add(IDS_IPS_MAPE_PREFIX, IpGroupsAddress(b, m + 3));
        items.Add(IDS_IPS_MAPE_BR_ADDRESS, IpGroupsAddress(b, m + 19));
    }
}

BOOL WriteVlBrasCsv(HANDLE file, IpBytes body, WORD wholeType) {
    if (!IsVlBrasType(wholeType)) return TRUE;
    IpItems items(IpOut::Csv);
    DecodeVlBras(body, wholeType, items);
    // The title is written even when the decoder found no rows; if that write fails, the rows are
    // not attempted.
    return WriteIpCsvTitle(file, IDS_IPS_ASSIGNED_IPV4_TITLE) && WriteIpCsv(file, items);
}

BOOL WriteVlIpv6Csv(HANDLE file, IpBytes body, WORD wholeType) {
    if (!IsVlIpv6Type(wholeType)) return TRUE;
    IpItems items(IpOut::Csv);
    DecodeVlIpv6(body, wholeType, items);
    return WriteIpCsvTitle(file, IDS_IPS_IPV6_TITLE) && WriteIpCsv(file, items);
}
