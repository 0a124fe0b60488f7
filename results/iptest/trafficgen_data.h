// Decoding of the traffic generator records (types 289, 332, 355, 383, 405
// and 410): the configuration by layout, the two-direction rows, the
// single-value rows and the destination state of the newest layout, or the
// test error rows of a test without results.
#pragma once

#include "iptestcommon.h"

#include <vector>

#pragma GCC visibility push(default)

constexpr UINT IDS_TRAFFIC_GEN_TITLE = 5128;

// A row of the Tx/Rx grid: label, Tx value and unit, Rx value and unit.
struct TrafficGenTxRx {
    CString label, tx, txUnit, rx, rxUnit;
};

struct TrafficGenRows {
    explicit TrafficGenRows(IpOut out) : config(out), txRxError(out), result(out) {}
    IpItems config;
    std::vector<TrafficGenTxRx> txRx;
    IpItems txRxError; // the test error rows, shown in the Tx/Rx grid
    IpItems result;
    int destination = -1; // the destination-reached code (page only), -1 for none
};

// The rows of a body of that whole type word (none for another one).
void DecodeTrafficGen(IpBytes body, WORD wholeType, TrafficGenRows& rows);
// "Active", "OK", "FAIL" or the unknown-value text of a destination code.
CString TrafficGenDestinationText(int code);
// The title line "Traffic gen.;" and the lines of a record.
BOOL WriteTrafficGenCsv(HANDLE file, IpBytes body, WORD wholeType);

#pragma GCC visibility pop
