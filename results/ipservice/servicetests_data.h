// Decoding of the single-record service tests: path MTU (490), text browser
// (526) and port check (600), each into a settings and a result list of
// rows (the port check also into its port table). Records are read as
// stored; a type word with bit 15 set is none of them.
#pragma once

#include "../iptest/iptestcommon.h"

#include <vector>

#pragma GCC visibility push(default)

enum : WORD {
    MP_PATH_MTU_TYPE = 490,
    MP_TEXT_BROWSER_TYPE = 526,
    MP_PORT_CHECK_TYPE = 600,
};

void DecodePathMtu(IpBytes body, WORD wholeType, IpItems& settings, IpItems& result);
void DecodeTextBrowser(IpBytes body, WORD wholeType, IpItems& settings, IpItems& result);
void DecodePortCheck(IpBytes body, WORD wholeType, IpItems& settings, IpItems& result);

// A port of the port check: its number and the four states (TCP outgoing,
// TCP incoming, UDP outgoing, UDP incoming) as codes.
struct PortCheckPort {
    WORD port;
    BYTE states[4];
};
// The ports the record holds (at most its count).
std::vector<PortCheckPort> PortCheckPorts(IpBytes body);
// A state's text ("" for 0 and codes above 4) and its cell colour (false
// for those: the cell keeps the grid's colour).
CString PortStateText(BYTE code);
bool PortStateColour(BYTE code, COLORREF* colour);

BOOL WritePathMtuCsv(HANDLE file, IpBytes body, WORD wholeType);
BOOL WriteTextBrowserCsv(HANDLE file, IpBytes body, WORD wholeType);
BOOL WritePortCheckCsv(HANDLE file, IpBytes body, WORD wholeType);

#pragma GCC visibility pop
