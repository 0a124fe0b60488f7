// IPTV test records for the IPTV graph's tests: start, result and stop
// reports built field by field, and the tool bar with the IPTV family.
#pragma once

#include "graph_family_fixture.h"

#include "graphiptvdata.h"
#include "graphviewiptv.h"

namespace graphtest {
// The records, under short names for the tests' tables.
namespace iptvrec {

// A report; stamp in seconds after noon, test time in seconds.
struct Rep {
    BYTE info = iptv::kResult;
    int stamp = 0;
    int testTime = 0;
    WORD pcr = 0, cc = 0;
    BYTE status = iptv::kStatusOk;
    DWORD reference = 0;
    BYTE version = iptv::kStructureVersion;
    BYTE instance = 1;
};

inline _STRACE Make(const Rep& r) {
    _STRACE rec{};
    rec.dwDevId = kFamilyDev;
    rec.bType = iptv::kRecordType;
    rec.wLen = r.info == iptv::kStop ? iptv::kStopBytes : iptv::kReportBytes;
    StampRecord(rec, r.stamp);
    BYTE* d = rec.abData;
    d[0] = r.version;
    d[1] = r.instance;
    PutU32(d + 2, r.reference);
    d[8] = r.info;
    d[9] = r.status;
    d[10] = (BYTE)(r.testTime % 60);
    d[11] = (BYTE)(r.testTime / 60 % 60);
    d[12] = (BYTE)(r.testTime / 3600);
    d[14] = (BYTE)r.pcr;
    d[15] = (BYTE)(r.pcr >> 8);
    d[16] = (BYTE)r.cc;
    d[17] = (BYTE)(r.cc >> 8);
    return rec;
}

inline Rep StartRep(int stamp, int testTime, WORD pcrLimit = 50, WORD ccLimit = 20) {
    Rep r;
    r.info = iptv::kStart;
    r.stamp = stamp;
    r.testTime = testTime;
    r.pcr = pcrLimit;
    r.cc = ccLimit;
    return r;
}
inline Rep ResultRep(int testTime, WORD pcr = 0, int stampOffset = 100) {
    Rep r;
    r.stamp = stampOffset + testTime;
    r.testTime = testTime;
    r.pcr = pcr;
    return r;
}

} // namespace iptvrec

class IpTvGraph : public FamilyGraph {
protected:
    CGraphCtrl& Ctrl() override { return *View().Ctrl(); }
    CGraphViewIpTv& View() {
        return *static_cast<CGraphViewIpTv*>(bar.m_wndGraph.GetFamily(CGraphWnd::kIpTv));
    }
};

} // namespace graphtest
