// One trace record decoded into one plain wide text, for the filter chain's
// text criterion and the trace search. The decoder keeps no state between
// calls and the output buffer is the calling thread's own, so any thread may
// call these at once.
#pragma once

#include "binders.h"

#include <array>

struct TraceDirEntry;

// The category mask the text criterion decodes with when it does not take
// the decode pane's own: text, header lines, hex dump, both layer-2 levels
// and all four layer-3 levels.
constexpr DWORD kSearchDecodeMask = 0x1E061C;

// A stored decode-pane mask with the levels that a finer level implies:
// layer-2 bits bring layer 2, layer-3 bits bring the element hex dump, the
// element hex dump brings the elements and layer 3, the elements bring
// layer 3.
DWORD EffectiveDecodeMask(DWORD storedMask);

// The direction flags of a record's source in a trace window's direction
// table: the first entry naming the same device (bytes 0, 1 and 3 of the id);
// 0 when none does. With bStopAtEmpty the search ends at the first unused
// entry.
DWORD DirectionFlagsFor(const TraceDirEntry* table, size_t count, DEVICE_ID id, bool bStopAtEmpty);

// Receives the decoded text: a NUL-terminated wide text and the caller's
// context; its result is DecodeRecordText's.
typedef BOOL (*PFN_DECODED_TEXT)(LPCWSTR text, void* context);

// Decodes rec (as the device `source` recorded it, for a window of the given
// protocol and direction flags) with the category mask, no reassembly, and
// hands the callback the texts of all entries that are not line ends joined
// without separators, each byte one character of the same value. FALSE,
// without calling back, when the decoder cannot decode (no binder, no decode
// export, no buffer); else the callback's result.
BOOL DecodeRecordText(CDecodeDLL* decoder, const _STRACE* rec, const _STraceDevice& source, BYTE protocol,
                      DWORD swapDirection, DWORD mask, PFN_DECODED_TEXT callback, void* context);
