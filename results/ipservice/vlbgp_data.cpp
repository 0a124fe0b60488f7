/*
 * Turns the body of a type 435 record into label and value rows and route lines. The settings
 * start at byte 0, the result at 33, the route count at 38 and the routes at 39. The three
 * decoders read these parts independently, so they can run in any order, and each yields nothing
 * when its part is not in the body. The export runs all three; the dialog runs the last two and
 * draws the settings another way.
 */
#include "vlbgp_data.h"

#include "csvline.h"
#include "formatters.h"
#include "ipservicestrings.h"
#include "resultblocks.h"

#include <algorithm>

namespace {

// The five result bytes end right before the count (33 + 5 = 38). In a route's 44 bytes the type
// is at 0, the prefix address at 1 (IPv4) or 5 (IPv6), the next hop at 21 or 25, the prefix length
// at 41 and the direction at 43.
constexpr size_t kBgpResult = 33, kRouteCount = 38, kRoutes = 39, kRouteSize = 44;

CString BgpNumber(unsigned long value, const char16_t* format = u"%lu") {
    CString text;
    text.Format(format, value);
    return text;
}

// The address of an entry by its type byte: IPv4 at v4, IPv6 at v6.
CString BgpAddress(IpBytes b, BYTE type, size_t v4, size_t v6) {
    if (type == 0) return IpDottedAddress(b, v4);
    if (type == 1) return IpGroupsAddress(b, v6);
    return IpText(IDS_IP_UNKNOWN);
}

// A subcode has a meaning only together with its code, so each code has a list of its own. The
// default branch holds the texts of code 7 and would also catch 4 or 5; HasSubcode keeps those out
// and must change together with this switch.
CString SubcodeText(BYTE code, BYTE subcode) {
    switch (code) {
    case 1:
        return IpCodeText(subcode, {IDS_IPS_BGP_SUB1_OK, IDS_IPS_BGP_SUB1_NOT_SYNC, IDS_IPS_BGP_SUB1_LENGTH,
                                    IDS_IPS_BGP_SUB1_TYPE});
    case 2:
        return IpCodeText(subcode, {IDS_IPS_BGP_SUB2_UNSPECIFIC, IDS_IPS_BGP_SUB2_VERSION,
                                    IDS_IPS_BGP_SUB2_PEER_AS, IDS_IPS_BGP_SUB2_IDENTIFICATION,
                                    IDS_IPS_BGP_SUB2_PARAMETER, IDS_IPS_BGP_SUB2_AUTHENTICATION,
                                    IDS_IPS_BGP_SUB2_HOLD_TIME, IDS_IPS_BGP_SUB2_CAPABILITY});
    case 3:
        return IpCodeText(subcode,
                          {IDS_IPS_BGP_SUB3_OK, IDS_IPS_BGP_SUB3_MALFORMED, IDS_IPS_BGP_SUB3_UNRECOGNIZED,
                           IDS_IPS_BGP_SUB3_MISSING, IDS_IPS_BGP_SUB3_FLAG, IDS_IPS_BGP_SUB3_LENGTH,
                           IDS_IPS_BGP_SUB3_ORIGIN, IDS_IPS_BGP_SUB3_LOOP, IDS_IPS_BGP_SUB3_NEXT_HOP,
                           IDS_IPS_BGP_SUB3_OPTIONAL, IDS_IPS_BGP_SUB3_NETWORK, IDS_IPS_BGP_SUB3_AS_PATH});
    case 6:
        return IpCodeText(
            subcode, {IDS_IPS_BGP_SUB6_OK, IDS_IPS_BGP_SUB6_MAX_PREFIX, IDS_IPS_BGP_SUB6_SHUTDOWN,
                      IDS_IPS_BGP_SUB6_UNCONFIGURED, IDS_IPS_BGP_SUB6_RESET, IDS_IPS_BGP_SUB6_REJECTED,
                      IDS_IPS_BGP_SUB6_CONFIG_CHANGE, IDS_IPS_BGP_SUB6_COLLISION, IDS_IPS_BGP_SUB6_RESOURCE});
    default:
        return IpCodeText(subcode, {IDS_IPS_BGP_SUB7_OK, IDS_IPS_BGP_SUB7_ACTION, IDS_IPS_BGP_SUB7_LENGTH,
                                    IDS_IPS_BGP_SUB7_CODE});
    }
}

bool HasSubcode(BYTE code) {
    return code == 1 || code == 2 || code == 3 || code == 6 || code == 7;
}

} // namespace

void DecodeVlBgpSettingsCsv(IpBytes b, IpItems& items) {
    if (!b.Has(0, MP_BGP_SETTINGS_BLOCK)) return;
    items.Add(IDS_IPS_BGP_MODE,
              IpCodeText(b.data[0], {IDS_IPS_BGP_MODE_OFF, IDS_IPS_BGP_MODE_ON, IDS_IPS_BGP_MODE_OPTIONAL}));
    const BYTE type = b.data[1];
    // The type byte picks label and value together: 0 reads IPv4 at byte 2, 1 reads IPv6 at byte
    // 6, and another value gives the name label with the unknown text.
    items.Add(type == 0   ? IDS_IPS_IPV4_ADDRESS
              : type == 1 ? IDS_IPS_IPV6_ADDRESS
                          : IDS_IPS_NAME,
              BgpAddress(b, type, 2, 6));
    items.Add(IDS_IPS_BGP_AS_OWN, BgpNumber(b.Dword(22)));
    items.Add(IDS_IPS_BGP_AS_NEIGHBOR, BgpNumber(b.Dword(26)));
    items.Add(IDS_IPS_BGP_MULTIHOP, BgpNumber(b.data[30], u"%lu"));
    items.Add(IDS_IPS_BGP_CONNECT_TIMEOUT, BgpNumber(b.Word(31), u"%lu s"));
}

void DecodeVlBgpResult(IpBytes b, IpItems& items) {
    if (!b.Has(kBgpResult, 5)) return;
    const BYTE error = b.data[kBgpResult], code = b.data[kBgpResult + 1], subcode = b.data[kBgpResult + 2];
    if (error != 0)
        items.Add(IDS_IPS_BGP_ERROR, IpCodeText(error, {IDS_IPS_BGP_ERROR_OK, IDS_IPS_BGP_ERROR_CONNECT_RETRY,
                                                        IDS_IPS_BGP_ERROR_HOLD, IDS_IPS_BGP_ERROR_KEEPALIVE,
                                                        IDS_IPS_BGP_ERROR_NOTIFY, IDS_IPS_BGP_ERROR_STARTED,
                                                        IDS_IPS_BGP_ERROR_DOWN}));
    // Only error 4, the notification, gets a code row. With error 2, code 6 and subcode 2 the rows
    // are error, subcode (shutdown) and route count.
    if (error == 4)
        items.Add(IDS_IPS_BGP_CODE,
                  IpCodeText(code, {IDS_IPS_BGP_CODE_OK, IDS_IPS_BGP_CODE_HEADER, IDS_IPS_BGP_CODE_OPEN,
                                    IDS_IPS_BGP_CODE_UPDATE, IDS_IPS_BGP_CODE_HOLD, IDS_IPS_BGP_CODE_FSM,
                                    IDS_IPS_BGP_CODE_CEASE, IDS_IPS_BGP_CODE_CAPABILITY}));
    // The subcode is told whenever the code has subcodes, whatever the error.
    if (HasSubcode(code)) items.Add(IDS_IPS_BGP_SUBCODE, SubcodeText(code, subcode));
    // This 16-bit count can be larger than the number of routes listed, which stops at ten.
    items.Add(IDS_IPS_BGP_ROUTE_COUNT, BgpNumber(b.Word(kBgpResult + 3)));
}

std::vector<VlBgpRoute> DecodeVlBgpRoutes(IpBytes b) {
    std::vector<VlBgpRoute> routes;
    if (!b.Has(kRouteCount)) return routes;
    const int count = std::min<int>(b.data[kRouteCount], 10);
    for (int i = 0; i < count; ++i) {
        const IpBytes r = b.Sub(kRoutes + kRouteSize * size_t(i), kRouteSize);
        // A record cut short ends the list at its last whole entry: a count of 5 with bytes for
        // two and a half entries gives two routes.
        if (!r.Has(0, kRouteSize)) break;
        CString prefix;
        prefix.Format(u"%s/%d", BgpAddress(r, r.data[0], 1, 5).GetString(), int(r.Word(41)));
        routes.push_back({CString(r.data[43] ? u">" : u"<"), prefix, BgpAddress(r, r.data[0], 21, 25)});
    }
    return routes;
}

BOOL WriteVlBgpCsv(HANDLE file, IpBytes body, WORD wholeType) {
    if (wholeType != kVlBgpType) return TRUE;
    IpItems items(IpOut::Csv);
    DecodeVlBgpSettingsCsv(body, items);
    DecodeVlBgpResult(body, items);
    BOOL ok = WriteIpCsvTitle(file, IDS_IPS_BGP_TITLE) && WriteIpCsv(file, items);
    // The write stands left of &&, so the remaining routes are still written after a failure,
    // while ok keeps that failure for the caller.
    for (const VlBgpRoute& route : DecodeVlBgpRoutes(body))
        ok = WriteIpCsvColumns(file, {route[0], route[1], route[2]}) && ok;
    return ok;
}
