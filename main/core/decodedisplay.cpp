// Decoding one record for display.
#include "decodedisplay.h"

#include "childfrm.h"
#include "decodertf.h"
#include "decodetext.h"
#include "tracemdidoc.h"

#include <cstring>

// `user` must be the address of the CDecodeRecordSource base, as DecodeForDisplay passes it,
// because the cast back does no adjustment. A missing source or buffer and a failed read all give
// 0.
int CDecodeRecordSource::Fetch(UINT_PTR user, DWORD number, DWORD size, BYTE* buffer) {
    auto* source = reinterpret_cast<CDecodeRecordSource*>(user);
    if (!source || !buffer) return 0;
    return source->ReadRecord(number, buffer, size) ? 1 : 0;
}

DWORD CDocRecordSource::RecordCount() {
    return m_doc.GetRecordCount();
}

BOOL CDocRecordSource::ReadRecord(DWORD nRecord, void* pBuffer, DWORD dwSize) {
    return m_doc.ReadRecord(nRecord, pBuffer, dwSize);
}

const _STraceDevice* CDocRecordSource::FindDevice(DEVICE_ID id) {
    return m_doc.Devices().FindDeviceDesc(id);
}

CString CDocRecordSource::Title() {
    return m_doc.GetTitle();
}

// The counter at pPasses follows the work: 0 when there is no record to decode, 1 after the first
// call, 2 after a reassembling one. Without req.records the decoder gets no callback.
int DecodeForDisplay(CDecodeDLL& decoder, const DecodeDisplayRequest& req, CDecodeBuffer& out, int* pPasses) {
    if (pPasses) *pPasses = 0;
    if (!req.record) return 1;
    DWORD segment = 0;
    tDecodeSettings settings{};
    settings.protocol = req.protocol;
    settings.swapDirection = req.swapDirection;
    settings.segmentFlag = &segment;
    const UINT_PTR user = reinterpret_cast<UINT_PTR>(req.records);
    GetTraceRecordCallback fetch = req.records ? &CDecodeRecordSource::Fetch : nullptr;
    int result = decoder.DecodeToBuffer(req.source, req.record, req.mask, out, fetch, user, FALSE, &settings);
    if (pPasses) *pPasses = 1;
    if (result == 1) return 1;
    // Result 2 asks for a second decoding only when the request wants it; otherwise the first
    // decoding stands and counts as done. The flag is cleared first because settings still points
    // to it.
    if (result == 2 && req.reassemble) {
        CWaitCursor wait;
        segment = 0;
        result = decoder.DecodeToBuffer(req.source, req.record, req.mask, out, fetch, user, TRUE, &settings);
        if (pPasses) *pPasses = 2;
        if (result == 1) return 1;
    }
    return 0;
}

// raw must be aligned for _STRACE, since it is read in place. An unknown device returns before the
// decoder runs, so out still holds whatever an earlier record left there; use it only after
// Decoded.
SourceDecode DecodeSourceRecord(CDecodeDLL& decoder, CDecodeRecordSource& records,
                                const DecodeTextOptions& options, DWORD nRecord,
                                BYTE (&raw)[STRACE_BUFFER_SIZE], CDecodeBuffer& out) {
    if (!records.ReadRecord(nRecord, raw, sizeof raw)) return SourceDecode::Unreadable;
    const auto* rec = reinterpret_cast<const _STRACE*>(raw);
    DecodeDisplayRequest req;
    req.source = records.FindDevice(rec->dwDevId);
    if (!req.source) return SourceDecode::NotShown;
    req.record = rec;
    req.mask = options.mask;
    req.protocol = options.protocol;
    req.swapDirection = DirectionFlagsFor(options.directions, options.directionCount, rec->dwDevId, true);
    req.records = &records;
    req.reassemble = options.segmented;
    return DecodeForDisplay(decoder, req, out) == 0 ? SourceDecode::Decoded : SourceDecode::NotShown;
}

void AllowLongDecodeText(HWND hRichEdit) {
    if (hRichEdit) ::SendMessageW(hRichEdit, EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
}

// The writer can live on the stack because SendMessage returns only after the control has made its
// last callback. The limit is lifted first, or a long decoding would be cut off.
BOOL StreamDecodeRtf(HWND hRichEdit, const BYTE* entries, DWORD used) {
    if (!hRichEdit) return FALSE;
    AllowLongDecodeText(hRichEdit);
    CDecodeRtfWriter writer;
    writer.Reset(entries, used);
    EDITSTREAM es{};
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&writer);
    es.pfnCallback = &CDecodeRtfWriter::StreamCallback;
    ::SendMessageW(hRichEdit, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&es));
    return es.dwError == 0;
}

// Built once, on the first call, and valid until the program ends, so callers may keep the
// reference. Fields not set here are zero.
const _STraceDevice& ManualInputDevice() {
    static const _STraceDevice device = [] {
        _STraceDevice d{};
        d.dwDevId = 0xFFFFFFFF;
        std::strcpy(d.szName, "Manual Input");
        std::strcpy(d.szLine, "-");
        return d;
    }();
    return device;
}
