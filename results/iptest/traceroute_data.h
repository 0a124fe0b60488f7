// Decoding of the trace route records: type 44 with its hop records of type
// 45 (found behind it in the container, or in the older protocol's hop
// table), type 258 with up to 25 hops inside and type 299, whose target and
// hops may be IPv6 and which adds a DNS lookup. Hops of 44 and 258 are read
// in the 78-byte entry layout of type 258 (a type-45 hop is the same from
// its second byte on); type 299 has 120-byte entries.
#pragma once

#include "iptestcommon.h"

#include <vector>

#pragma GCC visibility push(default)

class CHmp5;

enum : WORD {
    MP_TRACE_ROUTE_DATA_TYPE = 44,
    MP_TR_HOPS_DATA_TYPE = 45,
    MP_TRACE_ROUTE_02_TYPE = 258,
    MP_TRACE_ROUTE_V6_TYPE = 299,
};
constexpr UINT IDS_TRACEROUTE_TITLE = 59575;
constexpr size_t kMaxContainerHops = 25;
constexpr size_t kMaxProbeColumns = 10;

// The hop entries of a type-44 record: the type-45 records right behind it
// (at most 25), as entries.
std::vector<IpBytes> TraceRouteHopsBehind(const CHmp5& container, const void* record);
// The older protocol's kept hop records (at most 30), as entries.
std::vector<IpBytes> TraceRouteOldHops(const CMeasureProtocol* protocol);

struct TraceRouteRows {
    IpItems config, dns, after;     // after: the exit or test error rows below the hops
    std::vector<CString> hopHeader; // empty: the grid keeps its three headings
    std::vector<std::vector<CString>> hops;
    explicit TraceRouteRows(IpOut out) : config(out), dns(out), after(out) {}
};
// The rows of a type-44, 258 or 299 body (nothing for another whole type
// word); hops are type 44's entries.
TraceRouteRows DecodeTraceRoute(IpBytes body, WORD wholeType, const std::vector<IpBytes>& hops, IpOut out);
// Title and lines of a record (title alone for another whole type word).
BOOL WriteTraceRouteCsv(HANDLE file, IpBytes body, WORD wholeType, const std::vector<IpBytes>& hops);

// Converters: type 44 (body) and type 45 (from record byte 4).
void SwapTraceRouteRecord44(CMpByteSwapper& body);
void SwapTraceRouteHop(CMpByteSwapper& data);

#pragma GCC visibility pop
