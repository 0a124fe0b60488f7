// The exports of QXDecode.
#include "decoders.h"
#include "table_row.h"

#include <atomic>

namespace qxdec {
// Forms the C interface of the decoder. Apart from Version and Init, which answer on the spot,
// each function passes its arguments unchanged to the qxdec function that does the work and
// returns its result, so argument checks belong there.
DWORD DecodeRecord(tDecodeParam* param);
DWORD RunFilter(tDecodeParam* param, const void* settings);
DWORD DecodeSegmentedMessage(tDecodeParam* param);
} // namespace qxdec

namespace {
// The value given to Init; nothing reads it. Atomic, as Init may run while
// other threads decode.
std::atomic<UINT_PTR> g_initValue{0};
} // namespace

extern "C" {

QXDECODE_API DWORD Version() {
    return QXDECODE_VERSION;
}

QXDECODE_API DWORD Init(UINT_PTR value) {
    // Relaxed order is enough because no other data is published through this value.
    g_initValue.store(value, std::memory_order_relaxed);
    return 0;
}

QXDECODE_API DWORD decode(tDecodeParam* param) {
    return qxdec::DecodeRecord(param);
}

QXDECODE_API int GetTabInfo(const BYTE* protocol, int column, char* buffer, int length) {
    return qxdec::ColumnHeading(protocol, column, buffer, length);
}

QXDECODE_API DWORD FillTraceTable(void* ctx, const _STRACE* rec, HWND owner, TraceColumnCallback column,
                                  const tDecodeSettings* settings) {
    return qxdec::FillRow(ctx, rec, owner, column, settings);
}

QXDECODE_API DWORD Filter(tDecodeParam* param, const void* filterSettings) {
    return qxdec::RunFilter(param, filterSettings);
}

QXDECODE_API DWORD IsdnDchSegMsg(tDecodeParam* param) {
    return qxdec::DecodeSegmentedMessage(param);
}

// Callers get untyped pointers to tables of differing types, so an entry's position alone tells
// how to read it. Reordering entries breaks them, and dropping one would leave a null at the end.
const void* const tFilterInfo[FINFO_COUNT] = {
    qxdec::kSapiNames,          qxdec::kIFormatNames,    qxdec::kUFormatNames,  qxdec::kSFormatNames,
    qxdec::kDiscriminatorNames, &qxdec::kQ931Tables,     &qxdec::k1tr6N0Tables, &qxdec::k1tr6N1Tables,
    &qxdec::kCornetTables,      qxdec::kV5ProtocolNames, qxdec::kV5Protocols,
};

} // extern "C"
