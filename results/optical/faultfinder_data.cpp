/*
 * Decodes a type 498 record into event rows and writes them as a CSV block. The record holds a
 * count byte, then entries of three bytes: a code and a distance word.
 */
#include "faultfinder_data.h"

#include "poncodes.h"

#include <algorithm>

namespace {

constexpr UINT kFaultFinderHeading = 60383; // "Ethernet"
constexpr size_t kMaxEvents = 15, kEventSize = 3;

} // namespace

PonRows DecodeOptFaultFind(const CMpRecordReader& record) {
    PonRows rows;
    if (!record.IsValid() || record.IsBigEndian() || record.GetType() != 498) return rows;
    rows.AddCsvOnly(OpticalText(7364), OpticalText(7365));
    // A count above 15 is cut to 15, and a missing count byte gives no events.
    const size_t count = record.Has(0, 1) ? std::min<size_t>(record.GetByte(0), kMaxEvents) : 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = 1 + i * kEventSize;
        if (!record.Has(at, kEventSize)) break;
        CString code, distance;
        code.Format(u"%d", record.GetByte(at));
        // The word counts metres: 12345 gives "12.345 km".
        distance.Format(u"%.3f km", double(record.GetWord(at + 1)) / 1000.0);
        rows.Add(code, distance);
    }
    return rows;
}

BOOL ExportOptFaultFindCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    return WritePonCsvHeading(file, kFaultFinderHeading) &&
           WritePonRowsCsv(
               file, DecodeOptFaultFind(CMpRecordReader(reinterpret_cast<const BYTE*>(record), version)));
}
