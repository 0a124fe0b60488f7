// What the ADSL tests share beside the result-page fixture.
#pragma once

#include "result_pages.h"

namespace adsltest {

// A record whose data starts at record byte 4 in either container version
// (the oldest ADSL layouts keep their data where newer records keep the
// line number).
inline viewerhost::Bytes RecordFrom4(int version, WORD type, const viewerhost::Bytes& data) {
    if (version == 5) return viewerhost::Rec(5, type, data);
    viewerhost::Bytes rec = viewerhost::Rec(6, type, viewerhost::Bytes(data.begin() + 2, data.end()));
    rec[4] = data[0];
    rec[5] = data[1];
    return rec;
}

} // namespace adsltest
