// Reading IPTV test reports.
#include "graphiptvdata.h"

namespace iptv {

// Fills a local report and copies it out last, so *report stays untouched when the result is
// false.
bool ReadReport(const _STRACE& record, Report* report) {
    if (record.bType != kRecordType || record.wLen < kStopBytes) return false;
    const BYTE* d = record.abData;
    if ((d[6] | d[7] << 8) != 0) return false;
    Report r;
    r.info = d[8];
    // A stop report of 9 to 17 bytes passes, its status, time and counters left at zero.
    if (r.info != kStop && record.wLen < kReportBytes) return false;
    r.version = d[0];
    r.instance = d[1];
    r.reference = (DWORD)d[2] | (DWORD)d[3] << 8 | (DWORD)d[4] << 16 | (DWORD)d[5] << 24;
    r.device = record.dwDevId;
    if (record.wLen >= kReportBytes) {
        r.status = d[9];
        r.seconds = d[10];
        r.minutes = d[11];
        // Low byte first: 0x2C, 0x01 gives 300 hours.
        r.hours = (WORD)(d[12] | d[13] << 8);
        r.pcrJitter = (DWORD)(d[14] | d[15] << 8);
        r.ccError = (DWORD)(d[16] | d[17] << 8);
    }
    *report = r;
    return true;
}

} // namespace iptv
