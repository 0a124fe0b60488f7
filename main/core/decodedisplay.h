// Decoding one record for display: what the decode pane, the decode window,
// the text export and the decode print share. Records and devices come
// through a small source interface, so that the pieces work on a trace
// document and, in tests and tools, on anything that holds records.
#pragma once

#include "binders.h"
#include "strace.h"

#include <afxwin.h>

class CTraceMDIDoc;

// Where decodings read records (0-based) and device descriptions from.
class CDecodeRecordSource {
public:
    virtual ~CDecodeRecordSource() = default;
    virtual DWORD RecordCount() = 0;
    virtual BOOL ReadRecord(DWORD nRecord, void* pBuffer, DWORD dwSize) = 0;
    // The description of a record's device (bytes 0, 1 and 3 of the id); null when unknown.
    virtual const _STraceDevice* FindDevice(DEVICE_ID id) = 0;
    virtual CString Title() = 0;

    // The decoder's record callback over a source (user = the source).
    static int Fetch(UINT_PTR user, DWORD number, DWORD size, BYTE* buffer);
};

// A trace document as a record source.
class CDocRecordSource : public CDecodeRecordSource {
public:
    explicit CDocRecordSource(CTraceMDIDoc& doc) : m_doc(doc) {}
    DWORD RecordCount() override;
    BOOL ReadRecord(DWORD nRecord, void* pBuffer, DWORD dwSize) override;
    const _STraceDevice* FindDevice(DEVICE_ID id) override;
    CString Title() override;

private:
    CTraceMDIDoc& m_doc;
};

// One decoding for display.
struct DecodeDisplayRequest {
    const _STraceDevice* source = nullptr; // the record's device
    const _STRACE* record = nullptr;
    DWORD mask = 0;
    BYTE protocol = 0; // 0 ISDN D channel, 1 V5
    DWORD swapDirection = 0;
    CDecodeRecordSource* records = nullptr; // for reassembly
    // Decode a segment again, reassembled (the pane's segmented option,
    // not for a device entry the caller gave).
    BOOL reassemble = FALSE;
};

// Decodes into out: 0 done, 1 failed (no buffer; out keeps nothing useful).
// *pPasses (optional) gets the number of decodings run (2 when a segment
// was reassembled).
int DecodeForDisplay(CDecodeDLL& decoder, const DecodeDisplayRequest& req, CDecodeBuffer& out,
                     int* pPasses = nullptr);

// How the records of a trace window are decoded: as its decode pane shows them.
struct TraceDirEntry;
struct DecodeTextOptions {
    DWORD mask = 0; // the pane's effective mask
    BYTE protocol = 0;
    const TraceDirEntry* directions = nullptr;
    size_t directionCount = 0;
    BOOL segmented = FALSE; // reassemble segments
};

enum class SourceDecode { Decoded, NotShown, Unreadable };

// Reads record n (0-based) into raw and decodes it into out with the
// options: Unreadable when it cannot be read, NotShown when its device is
// unknown or the decoder fails (out then holds nothing to show).
SourceDecode DecodeSourceRecord(CDecodeDLL& decoder, CDecodeRecordSource& records,
                                const DecodeTextOptions& options, DWORD nRecord,
                                BYTE (&raw)[STRACE_BUFFER_SIZE], CDecodeBuffer& out);

// Replaces a rich edit control's text with the entries as RTF (EM_STREAMIN),
// after lifting the control's text limit (a decoding can be far longer
// than the default 32767 characters).
BOOL StreamDecodeRtf(HWND hRichEdit, const BYTE* entries, DWORD used);
// Lifts a rich edit control's text limit for decodings.
void AllowLongDecodeText(HWND hRichEdit);

// The device entry of records typed in by hand.
const _STraceDevice& ManualInputDevice();
