/*
 * Decodes SIP registration records into service state rows, result rows and a flag that tells the
 * caller to show the log. DecodeVoipRegistration finds the offsets by the record type, and the
 * first body byte then selects the parts to add. The registration block and proxy list builders
 * take their own offset, so another page can use them on a different record. Rows go into IpItems,
 * whose output kind decides the few differences between grid and CSV.
 */
#include "sipregistration_data.h"

#include "formatters.h"
#include "mdlgview.h"
#include "mpstrings.h"
#include "resultblocks.h"
#include "resultblocks_out.h"

#include <algorithm>

namespace {

CString SipIpv4Text(IpBytes b, size_t at) {
    return b.Has(at, 4) ? MpIpv4Text(b.data + at) : CString();
}

// The address as the IP version reads it: IPv4, IPv6, else unknown.
CString SipServerAddress(IpBytes b, size_t at, int ipVersion) {
    if (ipVersion == 0) return SipIpv4Text(b, at);
    if (ipVersion == 1) return IpGroupsAddress(b, at);
    return MpLoadString(59490);
}

void AddText(IpItems& items, UINT label, IpBytes b, size_t at, size_t width) {
    if (b.Has(at)) items.Add(label, IpFixedText(b, at, width));
}

// State at 0, status at 1, three IPv4 addresses at 2, 6 and 10 under flags 4, 8 and 16, and a text
// of 50 bytes at 14: 64 bytes in all.
void AddOlderBlock(IpItems& items, IpBytes b, size_t at, BYTE flags) {
    if ((flags & 1) && b.Has(at)) items.Add(374, GetSipRegisterStateText(BYTE(b.Byte(at))));
    if ((flags & 2) && b.Has(at + 1)) items.Add(7541, GetSipStatusCodeText(BYTE(b.Byte(at + 1))));
    const UINT labels[] = {7600, 7601, 7550};
    for (size_t i = 0; i < 3; ++i)
        if ((flags & (4 << i)) && b.Has(at + 2 + 4 * i, 4))
            items.Add(labels[i], SipIpv4Text(b, at + 2 + 4 * i));
    if (flags & 32) AddText(items, 7551, b, at + 14, 50);
}

void AddNewerBlock(IpItems& items, IpBytes b, size_t at, bool realm) {
    if (!b.Has(at)) return;
    const BYTE flags = BYTE(b.Byte(at));
    if ((flags & 1) && b.Has(at + 1)) items.Add(374, GetSipRegisterStateText(BYTE(b.Byte(at + 1))));
    if ((flags & 2) && b.Has(at + 2)) items.Add(7541, GetSipStatusCodeText(BYTE(b.Byte(at + 2))));
    // Decides how both address fields are read, even when flag 64, which only adds the version's
    // own row, is clear. Each field takes 16 bytes, so an IPv4 address fills just the first four.
    const int ipVersion = b.Byte(at + 3);
    if ((flags & 64) && ipVersion >= 0)
        items.Add(5431, IpCodeText(ipVersion, {u"IPv4", u"IPv6", u"Dual stack native", u"Dual stack lite"}));
    if ((flags & 4) && b.Has(at + 4, 16)) items.Add(7600, SipServerAddress(b, at + 4, ipVersion));
    if ((flags & 128) && (!items.IsGrid() || b.Byte(at + 20) > 0)) items.AddDnsLookup(b, at + 21);
    if ((flags & 8) && b.Has(at + 126, 16)) items.Add(7601, SipServerAddress(b, at + 126, ipVersion));
    if (flags & 32) {
        AddText(items, 7551, b, at + 142, 50);
        // The realm has no flag of its own and depends on flag 32 like the text before it.
        if (realm && b.Has(at + 192)) items.Add(CString(u"SIP Realm:"), IpFixedText(b, at + 192, 50));
    }
}

struct SipRegistrationLayout {
    WORD type;
    int version;
    int proxies; // -1: none
    size_t service;
};

// Offsets follow from the block sizes. After 713, version 1 takes 65 bytes (778), version 2 takes
// 192 (905) and version 3 takes 242 (955). A proxy list adds 151, giving 1056 and 1106.
const SipRegistrationLayout kSipRegistrationLayouts[] = {
    {268, 1, -1, 778},
    {330, 2, -1, 905},
    {463, 2, 905, 1056},
    {484, 3, 955, 1106},
};

// The flag byte and the 712 bytes of kSipLogBlockSize come before it.
constexpr size_t kRegistrationAt = 713;

void FillServiceState(const BYTE* block, CGridCtrl* grid, int* row) {
    CMDlgView::FillGridServiceState(block, grid, row, FALSE);
}

BOOL WriteServiceState(const BYTE* block, HANDLE file) {
    return WriteCsvServiceState(block, file, FALSE);
}

} // namespace

CString GetSipRegisterStateText(BYTE code) {
    return IpCodeText(code, {u"Failed", u"Unregistered", u"Reg. sent", u"Auth. sent", u"Registered",
                             u"Rejected", u"Timeout", u"No auth.", u"Unknown"});
}

CString GetSipStatusCodeText(BYTE code) {
    return IpCodeText(code, {u"Unauthorized", u"Forbidden", u"Not found", u"Authentication required",
                             u"Not able to process URI", u"Code ok"});
}

// Version 0 has no flag byte, so 0x3F switches on its six fields. Version 1 has the same layout
// one byte later, behind its flags.
void AddSipRegistrationItems(IpItems& items, IpBytes b, size_t at, int version) {
    if (version == 0)
        AddOlderBlock(items, b, at, 0x3F);
    else if (version == 1)
        b.Has(at) ? AddOlderBlock(items, b, at + 1, BYTE(b.Byte(at))) : void();
    else
        AddNewerBlock(items, b, at, version == 3);
}

void AddSipProxyItems(IpItems& items, IpBytes b, size_t at) {
    if (!b.Has(at)) return;
    // The limit keeps a larger count from reading what follows the list as proxies. Five entries
    // of 30 bytes and the count byte make kSipProxyListSize, 151.
    const size_t count = std::min<size_t>(size_t(b.Byte(at)), 5);
    for (size_t n = 1; n <= count; ++n) {
        const size_t e = at + 1 + 30 * (n - 1);
        if (!b.Has(e)) return;
        const auto label = [&](const char16_t* what) {
            CString text;
            text.Format(u"%d. Proxy server %s:", int(n), what);
            return text;
        };
        const bool registered = b.Byte(e) != 0;
        items.Add(label(u"client registration"), MpLoadString(registered ? 60226 : 60225));
        // An unregistered proxy has only its state row but keeps its number, so the next one is
        // still numbered by its place.
        if (!registered) continue;
        if (b.Has(e + 1)) items.Add(label(u"username"), IpFixedText(b, e + 1, 21));
        if (b.Has(e + 22, 2)) items.Add(label(u"phone number"), IpUnsigned(b.Word(e + 22)));
        if (b.Has(e + 24, 4)) items.Add(label(u"host IP"), SipIpv4Text(b, e + 24));
        if (b.Has(e + 28, 2)) items.Add(label(u"port"), IpUnsigned(b.Word(e + 28)));
    }
}

VoipRegistrationResult DecodeVoipRegistration(WORD wholeType, IpBytes b, IpOut out) {
    VoipRegistrationResult r{IpItems(out), IpItems(out)};
    const SipRegistrationLayout* l =
        std::find_if(std::begin(kSipRegistrationLayouts), std::end(kSipRegistrationLayouts),
                     [&](const SipRegistrationLayout& x) { return x.type == wholeType; });
    // An unknown type or an empty body leaves both lists empty and the log off.
    if (l == std::end(kSipRegistrationLayouts) || !b.Has(0)) return r;
    const BYTE flags = BYTE(b.Byte(0));
    if (!flags) {
        r.result.Add(CString(), MpLoadString(495));
        return r;
    }
    if (flags & 1)
        r.service.AddBlockWriters(b, l->service, MP_SERVICE_STATE_BLOCK, FillServiceState, WriteServiceState);
    // Only the grid says that registrar data is absent; CSV output has no line for it.
    if (flags & 4)
        AddSipRegistrationItems(r.result, b, kRegistrationAt, l->version);
    else if (r.result.IsGrid())
        r.result.Add(CString(), CString(u"No registrar informations available"));
    // The test for -1 must stand before the cast, which would turn it into a huge offset.
    if (l->proxies >= 0 && (flags & 8)) AddSipProxyItems(r.result, b, size_t(l->proxies));
    r.log = (flags & 2) != 0;
    return r;
}
