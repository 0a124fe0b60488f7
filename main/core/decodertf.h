// The decoder's output entries as an RTF stream for the rich edit control,
// and the plain text the control shows for them.
//
// An output entry is a little-endian u16 output code followed by a
// NUL-terminated 8-bit text; a line end is the text "\n". Entry texts carry
// bytes of the record itself, so the writer escapes what RTF would read as
// markup: '\', '{' and '}' are written with a backslash, control bytes and
// bytes 0x80-0xFF as \'hh. The control's text is then the entry bytes read
// as code page 1252.
#pragma once

#include "win/types.h"

#include <cstring>
#include <string>

// The colour index (into the stream's colour table) of an output code.
int DecodeEntryColour(WORD code);

// One output entry: its code and text (without the NUL).
struct DecodeEntry {
    WORD code;
    const char* text;
    size_t length;
    bool IsLineEnd() const { return length == 1 && text[0] == '\n'; }
};

// Calls fn(const DecodeEntry&) for each entry of the first `used` bytes.
// A text that runs to the end of the bytes without its NUL ends there.
template <class Fn> void ForEachDecodeEntry(const BYTE* data, DWORD used, Fn&& fn) {
    DWORD at = 0;
    while (data && at + 2 <= used) {
        DecodeEntry e{WORD(data[at] | (data[at + 1] << 8)), reinterpret_cast<const char*>(data + at + 2), 0};
        const void* nul = std::memchr(data + at + 2, 0, used - (at + 2));
        const DWORD end = nul ? DWORD(static_cast<const BYTE*>(nul) - data) : used;
        e.length = end - (at + 2);
        fn(e);
        at = end + 1;
    }
}

// Streams entries as RTF in calls of any size: the header, a "\cf" colour
// prefix before a text whose colour differs from the last one written in
// the same call (always before the first text of a call), "\line " for each
// line end, and the closing bytes. An entry that does not fit waits for the
// next call, unless the call is still empty: then it is split (so a call
// that has anything left to give never gives 0 bytes). Read returns 0 only
// once the stream has ended.
class CDecodeRtfWriter {
public:
    static constexpr size_t kHeaderSize = 323;
    static constexpr size_t kTrailerSize = 9;
    static const char kHeader[];
    static const char kTrailer[];

    // Starts a stream over entries (not copied: they must outlive it).
    void Reset(const BYTE* entries, DWORD used);
    // Writes up to cb bytes into dest; the number written, 0 at the end.
    LONG Read(BYTE* dest, LONG cb);
    bool Finished() const { return m_phase == Phase::Done && m_carry.empty(); }

    // EDITSTREAM callback; the cookie is a CDecodeRtfWriter*.
    static DWORD CALLBACK StreamCallback(DWORD_PTR cookie, LPBYTE dest, LONG cb, LONG* written);

private:
    enum class Phase { Header, Entries, Trailer, Done };
    // Appends the RTF of the current entry's text from m_textAt, whole units
    // only, while it stays within room bytes; the bytes appended.
    size_t AppendText(std::string& out, size_t room, int& callColour);
    bool NextEntry();

    const BYTE* m_data = nullptr;
    DWORD m_used = 0;
    Phase m_phase = Phase::Done;
    size_t m_fixedAt = 0; // offset in the header or the trailer
    DWORD m_entryAt = 0;  // offset of the current entry
    DecodeEntry m_entry{};
    bool m_haveEntry = false;
    size_t m_textAt = 0; // bytes of the current entry's text already written
    std::string m_carry; // the rest of a unit that did not fit a tiny call
};

// The RTF of one byte of entry text (1, 2 or 4 bytes).
void AppendRtfEscaped(std::string& out, unsigned char c);
// The whole stream at once (header, entries, trailer) as one call would give it.
std::string DecodeEntriesToRtf(const BYTE* entries, DWORD used);
// The text the rich edit control gives (WM_GETTEXT) after the stream, as
// 8-bit code page 1252: entry bytes as they are, a line end and a CR byte
// as CR LF, then the blank and paragraph end of the closing bytes.
std::string DecodeEntriesToText(const BYTE* entries, DWORD used);
// Appends it to out (the export builds one record after the other).
void AppendDecodeEntriesText(std::string& out, const BYTE* entries, DWORD used);
