// Decoding of the IPTV test records: the IPTV and VoD test (types 68, 82,
// 116, 152, 260, 304: six configuration and result layouts in one table)
// and the basic IPTV test (172, 262); the stream statistics blocks they
// share with the stream page, with their converters. Types 68, 82 and 116
// are read from record byte 4 in either container version.
#pragma once

#include "iptestcommon.h"
#include "mprecord.h"

#include <vector>

#pragma GCC visibility push(default)

enum : WORD {
    MP_IPTV_TEST_TYPE = 68,
    MP_IPTV_TEST_02_TYPE = 82,
    MP_IPTV_TEST_03_TYPE = 116,
};

// The stream totals (packets, bytes, average, minimum and maximum bit rate,
// and in the extended block the continuity errors) as cell texts, and
// their converters at an offset of a bounded swapper.
constexpr size_t kIpTvStreamStatsSize = 20, kIpTvStreamStatsExSize = 24;
std::vector<CString> IpTvStreamTotals(IpBytes stats, bool extended);
void SwapIpTvStreamStats(CMpByteSwapper& body, size_t at);
void SwapIpTvStreamStatsEx(CMpByteSwapper& body, size_t at);

// The totals grid of the IPTV test page: its headings (set up again once a
// result is shown) and its data row.
struct IpTvTotals {
    std::vector<CString> headings; // empty: the set-up headings stay
    std::vector<CString> row;      // empty: no data row
};

// The bytes the IPTV test page reads of a record (from byte 4 for 68, 82
// and 116), and its rows; the totals go to the grid's table or, in CSV,
// behind the result lines.
IpBytes IpTvRecordData(const void* record, BYTE version);
bool IsIpTvTestType(WORD wholeType);
void DecodeIpTvTest(IpBytes data, WORD wholeType, IpItems& config, IpItems& result, IpTvTotals* totals);
// Title "IPTV" and the lines of 152, 260 and 304; nothing for other words.
BOOL WriteIpTvTestCsv(HANDLE file, IpBytes data, WORD wholeType);
// Converters of the two flagged layouts, on the bytes from record byte 4.
void SwapIpTvRecord68(CMpByteSwapper& data);
void SwapIpTvRecord82(CMpByteSwapper& data);

// The stream page (69; 81 and 310 with continuity errors per stream): one
// row a stream kind (label, PID, codec, totals) and the error rows.
bool IsIpTvStreamType(WORD wholeType);
struct IpTvStreams {
    std::vector<std::vector<CString>> rows; // "Audio:" ... with their cells
    bool continuityColumn = false;
};
IpTvStreams DecodeIpTvStreams(IpBytes body, WORD wholeType);
void DecodeIpTvStreamErrors(IpBytes body, WORD wholeType, IpItems& items);
// Title "Stream" and, for 81 and 310, the table and error lines.
BOOL WriteIpTvStreamCsv(HANDLE file, IpBytes body, WORD wholeType);
void SwapIpTvStreamRecord69(CMpByteSwapper& body);
void SwapIpTvStreamRecord81(CMpByteSwapper& body);

// The information (70, 308) and packets (71, 309) pages.
bool IsIpTvInfoType(WORD wholeType);
bool IsIpTvPacketsType(WORD wholeType);
void DecodeIpTvInfo(IpBytes body, WORD wholeType, IpItems& items);
void DecodeIpTvPackets(IpBytes body, WORD wholeType, IpItems& items);
BOOL WriteIpTvInfoCsv(HANDLE file, IpBytes body, WORD wholeType);
BOOL WriteIpTvPacketsCsv(HANDLE file, IpBytes body, WORD wholeType);
void SwapIpTvInfoRecord70(CMpByteSwapper& body);
void SwapIpTvPacketsRecord71(CMpByteSwapper& body);

// The basic IPTV test (172, 262).
bool IsIpTvBasicType(WORD wholeType);
void DecodeIpTvBasic(IpBytes body, WORD wholeType, IpItems& items);
// Title "IPTV Test" and the lines (the title alone for another word).
BOOL WriteIpTvBasicCsv(HANDLE file, IpBytes body, WORD wholeType);

#pragma GCC visibility pop
