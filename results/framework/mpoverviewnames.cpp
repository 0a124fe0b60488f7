/*
 * Turns an interface, virtual line or service index into its fixed label. Each public lookup
 * passes its own constant table to one shared template, which takes the table's size from its type
 * and gives null for an index outside it, so callers must be ready for null.
 */
#include "mpoverviewnames.h"

#include <iterator>

namespace {

// A label's place is its index, so an entry can't be removed or moved without shifting the ones
// after it. The "None" entries hold such places: they keep "ETH (SFP)" at index 42.
const LPCWSTR kInterfaces[] = {
    u"ADSL",       u"VDSL",        u"SHDSL",        u"LAN1",          u"ETH 1",       u"LAN2",
    u"SFP1",       u"SFP2",        u"WLAN",         u"USB ETH",       u"GPON (SFP1)", u"GPON (SFP2)",
    u"LTE",        u"xDSL (auto)", u"CU",           u"G.fast",        u"2G4 Scope",   u"OPM",
    u"E1",         u"WLAN (int.)", u"OPM (SFP1)",   u"OPM (SFP2)",    u"ETH 5",       u"OFF (SFP1)",
    u"OFF (SFP2)", u"Tel",         u"OTDR",         u"FMS",           u"CAL",         u"Intern Eth",
    u"None",       u"None",        u"None",         u"None",          u"None",        u"None",
    u"None",       u"None",        u"OPM (SFP)",    u"GPON (SFP)",    u"None",        u"None",
    u"ETH (SFP)",  u"ETH (LAN)",   u"XGSPON (SFP)", u"XGSPON (SFP1)",
};
static_assert(std::size(kInterfaces) == 46);

// The number in a label isn't its index: "VL 10" is index 9, but "VL 11" is index 14 because four
// other names stand between them.
const LPCWSTR kVirtualLines[] = {
    u"VL 1",  u"VL 2",  u"VL 3",   u"VL 4",  u"VL 5",   u"VL 6",  u"VL 7",  u"VL 8",   u"VL 9",
    u"VL 10", u"Phys",  u"VL Eth", u"Admin", u"Bridge", u"VL 11", u"VL 12", u"VL 13",  u"VL 14",
    u"VL 15", u"VL 16", u"VL 17",  u"VL 18", u"VL 19",  u"VL 20", u"WLAN",  u"Phys 2",
};
static_assert(std::size(kVirtualLines) == 26);

const LPCWSTR kOverviewServices[] = {
    u"Data",       u"VoIP",       u"IPTV",       u"Opt.",       u"Bridge", u"Router",      u"Physical",
    u"VNC server", u"WEB server", u"Physical 2", u"Management", u"CU",     u"Maintenance",
};
static_assert(std::size(kOverviewServices) == 13);

template <size_t N> LPCWSTR OverviewEntry(const LPCWSTR (&table)[N], int index) {
    return index >= 0 && static_cast<size_t>(index) < N ? table[index] : nullptr;
}

} // namespace

LPCWSTR MpInterfaceName(int index) {
    return OverviewEntry(kInterfaces, index);
}
LPCWSTR MpVirtualLineName(int index) {
    return OverviewEntry(kVirtualLines, index);
}
LPCWSTR MpServiceName(int index) {
    return OverviewEntry(kOverviewServices, index);
}
