/*
 * Turns a decoder's binary entries into one wide string and works out the category mask and
 * direction flags for such a call. DecodeRecordText decodes into a buffer kept per thread, joins
 * the entry texts in a second one and passes the result to a callback. The two helpers are pure
 * functions of their arguments.
 */
#include "decodetext.h"

#include "childfrm.h"

#include <cstring>
#include <vector>

DWORD EffectiveDecodeMask(DWORD storedMask) {
    DWORD m = storedMask;
    if (m & DCAT_L2_BITS) m |= DCAT_L2;
    if (m & DCAT_L3_BITS) m |= DCAT_IE_HEX;
    // The layer-3 test above must run first: a layer-3 bit sets DCAT_IE_HEX, which then brings in
    // DCAT_IE and DCAT_L3 here in the same pass.
    if (m & DCAT_IE_HEX)
        m |= DCAT_IE | DCAT_L3;
    else if (m & DCAT_IE)
        m |= DCAT_L3;
    return m;
}

DWORD DirectionFlagsFor(const TraceDirEntry* table, size_t count, DEVICE_ID id, bool bStopAtEmpty) {
    for (size_t i = 0; table && i < count; ++i) {
        if (bStopAtEmpty && table[i].dwDeviceId == TraceDirEntry::kEmptyId) break;
        if (IsSameDevice(table[i].dwDeviceId, id)) return table[i].dwFlags;
    }
    return 0;
}

namespace {

// The calling thread's decode output and text, kept between calls so that
// a pass over many records allocates once.
struct TextScratch {
    CDecodeBuffer out;
    std::vector<WCHAR> text;
};

TextScratch& ThreadScratch() {
    thread_local TextScratch scratch;
    return scratch;
}

} // namespace

BOOL DecodeRecordText(CDecodeDLL* decoder, const _STRACE* rec, const _STraceDevice& source, BYTE protocol,
                      DWORD swapDirection, DWORD mask, PFN_DECODED_TEXT callback, void* context) {
    if (!decoder || !rec || !callback) return FALSE;
    TextScratch& scratch = ThreadScratch();
    if (scratch.out.m_dwCapacity == 0 && !scratch.out.Reserve(16384)) return FALSE;
    DWORD segment = 0;
    tDecodeSettings settings{protocol, swapDirection, &segment};
    if (decoder->DecodeToBuffer(&source, rec, mask, scratch.out, nullptr, 0, FALSE, &settings) == 1)
        return FALSE;

    // Entries: {u16 code, NUL-terminated text}; a line end is the text "\n".
    const BYTE* p = scratch.out.m_pData;
    const BYTE* end = p + scratch.out.m_dwUsed;
    // The text is never longer than the entries.
    std::vector<WCHAR>& text = scratch.text;
    // Each entry of n characters takes n + 3 bytes, so the entry bytes plus one for the final NUL
    // always suffice. Texts of 2 and 1 characters take 5 + 4 = 9 bytes and need 4 places.
    if (text.size() < size_t(end - p) + 1) text.resize(size_t(end - p) + 1);
    WCHAR* to = text.data();
    while (end - p > 2) {
        const char* s = reinterpret_cast<const char*>(p + 2);
        const size_t n = strnlen(s, size_t(end - p - 2));
        if (!(n == 1 && s[0] == '\n'))
            for (size_t i = 0; i < n; ++i)
                *to++ = WCHAR(BYTE(s[i]));
        p += 2 + n + 1;
    }
    *to = 0;
    // The text lives in the thread's scratch buffer. A callback must copy what it keeps, and must
    // not decode another record while still reading it.
    return callback(text.data(), context);
}
