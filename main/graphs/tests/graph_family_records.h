// Records of the four graph families as a tester writes them, for tests and
// benchmarks that build traces by code: stamped in seconds after
// 2026-06-01 00:00:00 local time (days roll over), all of one device.
#pragma once

#include "graphiptvdata.h"
#include "graphl1data.h"
#include "graphsarnicdata.h"
#include "graphxdsldata.h"

#include <windows.h>

#include <cstring>

namespace graphrecords {

constexpr DWORD kDevice = 0x01000100u;

inline void PutU32(BYTE* p, DWORD v) {
    for (int i = 0; i < 4; ++i)
        p[i] = (BYTE)(v >> (8 * i));
}

inline void StampAt(_STRACE& r, int year, int month, int day, int hour, int minute, int second) {
    SYSTEMTIME st{};
    st.wYear = (WORD)year;
    st.wMonth = (WORD)month;
    st.wDay = (WORD)day;
    st.wHour = (WORD)hour;
    st.wMinute = (WORD)minute;
    st.wSecond = (WORD)second;
    PackTraceTime(&r.stTime, st);
}

// seconds after the first of June 2026 began.
inline void Stamp(_STRACE& r, int seconds) {
    StampAt(r, 2026, 6, 1 + seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
}

// A D-channel frame, of 12 bytes unless told.
inline _STRACE Dch(int seconds, WORD bytes = 12) {
    _STRACE r{};
    r.dwDevId = kDevice;
    r.bType = STRACE_DCH_TN;
    r.wLen = bytes;
    Stamp(r, seconds);
    for (int i = 0; i < r.wLen; ++i)
        r.abData[i] = (BYTE)(seconds + i);
    return r;
}

// A BERT record of instance 1 on a framed channel.
inline _STRACE Sarnic(sarnic::InfoType info, int seconds, int elapsed, DWORD bitErrors = 0) {
    _STRACE r{};
    r.dwDevId = kDevice;
    r.bType = sarnic::kRecordType;
    r.wLen = sarnic::kRecordBytes;
    Stamp(r, seconds);
    BYTE* d = r.abData;
    d[1] = 2;
    d[2] = info;
    d[3] = 1;
    d[12] = 2;
    PutU32(d + 13, 0xFFFFFFFEu);
    d[17] = (BYTE)(elapsed % 60);
    d[18] = (BYTE)(elapsed / 60 % 60);
    d[19] = (BYTE)(elapsed / 3600);
    d[20] = (BYTE)(elapsed / 3600 >> 8);
    d[21] = 3;
    PutU32(d + 27, bitErrors);
    PutU32(d + 31, 2048);
    PutU32(d + 35, bitErrors / 2);
    return r;
}

// An S2M layer-1 statistics report of direction 0; elapsed 0 starts a
// measurement.
inline _STRACE L1(int seconds, int elapsed, DWORD crc = 0) {
    _STRACE r{};
    r.dwDevId = kDevice;
    r.bType = l1::kRecordType;
    r.wLen = l1::kRecordBytes;
    Stamp(r, seconds);
    BYTE* d = r.abData;
    d[1] = 4;
    d[3] = l1::kStatistics;
    PutU32(d + 14, crc);
    d[34] = (BYTE)(elapsed / 3600);
    d[35] = (BYTE)(elapsed / 60 % 60);
    d[36] = (BYTE)(elapsed % 60);
    return r;
}

// An ADSL line record of line 1: a start with its rated rates, or a result
// with its value block.
inline _STRACE Xdsl(xdsl::TraceType type, int seconds, DWORD value = 0) {
    _STRACE r{};
    r.dwDevId = kDevice;
    r.bType = xdsl::kRecordType;
    Stamp(r, seconds);
    BYTE* d = r.abData;
    d[0] = xdsl::kDrawnVersion;
    d[1] = 1;
    d[6] = type;
    if (type == xdsl::kResult) {
        d[7] = 1; // in sync
        d[8] = xdsl::kAdsl;
        for (int at = xdsl::kBlockStart; at + 4 <= xdsl::kBlockStart + xdsl::kAdslBlock; at += 4)
            PutU32(d + at, value + (DWORD)at);
        r.wLen = xdsl::kBlockStart + xdsl::kAdslBlock;
    } else {
        d[7] = xdsl::kAdsl;
        PutU32(d + 9, 8000);
        PutU32(d + 17, 1000);
        r.wLen = type == xdsl::kStart ? 25 : 8;
    }
    return r;
}

// An IPTV report of instance 1 referring to no start record.
inline _STRACE IpTv(iptv::Info info, int seconds, int testTime, WORD pcr = 0, WORD cc = 0) {
    _STRACE r{};
    r.dwDevId = kDevice;
    r.bType = iptv::kRecordType;
    r.wLen = info == iptv::kStop ? iptv::kStopBytes : iptv::kReportBytes;
    Stamp(r, seconds);
    BYTE* d = r.abData;
    d[0] = iptv::kStructureVersion;
    d[1] = 1;
    d[8] = info;
    d[9] = iptv::kStatusOk;
    d[10] = (BYTE)(testTime % 60);
    d[11] = (BYTE)(testTime / 60 % 60);
    d[12] = (BYTE)(testTime / 3600);
    d[14] = (BYTE)pcr;
    d[15] = (BYTE)(pcr >> 8);
    d[16] = (BYTE)cc;
    d[17] = (BYTE)(cc >> 8);
    return r;
}

} // namespace graphrecords
