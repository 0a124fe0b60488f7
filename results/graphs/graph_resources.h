// Strings and icons of the result graph widgets.
#pragma once

#include <afxwin.h>

#define IDS_GRAPH_UPSTREAM 915
#define IDS_GRAPH_DOWNSTREAM 916
// Unit texts of the axis blocks: code c is string IDS_GRAPH_UNIT_FIRST + c.
#define IDS_GRAPH_UNIT_FIRST 33000
#define IDS_GRAPH_UNIT_LAST 33026
// y units of the per-tone graph's unit modes
#define IDS_GRAPH_MODE_BIT 59166
#define IDS_GRAPH_MODE_DBM_HZ 549
#define IDS_GRAPH_MODE_DB 61685

// Probe state icons of the line graph, 32 x 32.
#define IDI_GRAPH_PROBE_GREY 8002
#define IDI_GRAPH_PROBE_RED 8003
#define IDI_GRAPH_PROBE_OK 8004

// A string of the graph widgets' table, whatever resource module is current.
CString GraphLoadString(UINT id);
// The unit text of an axis block's unit code; empty for codes without text.
CString GraphUnitText(BYTE code);
// The y unit of the per-tone graph's unit modes: "Bit", "dBm/Hz" or "dB".
CString GraphUnitModeText(int unitMode);
// A new copy of a probe icon (the caller destroys it), or null.
HICON GraphLoadProbeIcon(UINT id);
