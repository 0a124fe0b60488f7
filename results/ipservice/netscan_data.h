// Decoding of the network scan records of group "Netscan": settings and
// progress (422), DHCP discovery (423), clients (424) and services (425).
// Records are read as stored; a type word with bit 15 set is none of them.
#pragma once

#include "../iptest/iptestcommon.h"

#include <array>
#include <vector>

#pragma GCC visibility push(default)

enum : WORD {
    MP_NETSCAN_INFO_TYPE = 422,
    MP_NETSCAN_DHCP_TYPE = 423,
    MP_NETSCAN_CLIENTS_TYPE = 424,
    MP_NETSCAN_SERVICES_TYPE = 425,
};

// 422: the settings rows; the progress rows (three steps, each "Ok" or
// "Not Ok", then the run time) when the block is shown, and the test error.
void DecodeNetscanSettings(IpBytes body, IpItems& items);
struct NetscanProgress {
    bool shown = false;
    bool ok[3] = {};
    CString time;
};
NetscanProgress DecodeNetscanProgress(IpBytes body);
// The labels of the three steps and the text of a step's state.
extern const char16_t* const kNetscanSteps[3];
CString NetscanStepText(bool ok);
void AddNetscanTestError(IpBytes body, IpItems& items);
// 423: the five rows.
void DecodeNetscanDhcp(IpBytes body, WORD wholeType, IpItems& items);
// 424: the clients (at most 50 and what the record holds): address, name,
// NetBios name, ports ("80, 443"); and the more-devices flag.
using NetscanClient = std::array<CString, 4>;
std::vector<NetscanClient> DecodeNetscanClients(IpBytes body);
bool NetscanMoreDevices(IpBytes body);
// 425: one row per four addresses of each entry: server type, count (both
// empty on continuation rows) and addresses; rows but the entry's last keep
// their trailing comma and blanks.
using NetscanServiceRow = std::array<CString, 3>;
std::vector<NetscanServiceRow> DecodeNetscanServices(IpBytes body);

BOOL WriteNetscanInfoCsv(HANDLE file, IpBytes body, WORD wholeType);
BOOL WriteNetscanDhcpCsv(HANDLE file, IpBytes body, WORD wholeType);
BOOL WriteNetscanClientsCsv(HANDLE file, IpBytes body, WORD wholeType);
BOOL WriteNetscanServicesCsv(HANDLE file, IpBytes body, WORD wholeType);

#pragma GCC visibility pop
