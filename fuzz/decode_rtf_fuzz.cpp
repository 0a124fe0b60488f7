// Arbitrary records through the decoder's decode, the decode pane's RTF
// writer with destination sizes of every kind, and the rich edit control's
// RTF reader: the control's text must be the entries' texts joined with line
// breaks, every call before the end must give bytes, and the stream must end.
//
// Input: byte 0 the record type, byte 1 the protocol (bit 0) and the swap
// flag (bit 1), bytes 2-5 the category mask, bytes 6-7 the seed of the
// destination sizes; the rest is the record's data, up to 512 bytes (which
// decode to up to some 60 KB of text and outgrow the first buffer several
// times over; a longer record gives more of the same and only slows the run).
#include "decodedisplay.h"
#include "decodertf.h"
#include "for_the_run.h"
#include "qxdecode.h"

#include "win/codepage.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Stops the run, naming the check that failed.
[[noreturn]] void Fail(int line) {
    fprintf(stderr, "decode_rtf_fuzz: check at line %d failed\n", line);
    abort();
}

struct Stream {
    CDecodeRtfWriter writer;
    uint32_t seed = 1;
    long calls = 0;
    bool emptyBeforeEnd = false;
    LONG NextSize() {
        seed = seed * 1103515245u + 12345u;
        const uint32_t r = seed >> 16;
        // Mostly tiny destinations, sometimes the whole 4096.
        switch (r & 3) {
        case 0:
            return LONG(1 + (r >> 2) % 8);
        case 1:
            return LONG(1 + (r >> 2) % 64);
        case 2:
            return LONG(1 + (r >> 2) % 700);
        default:
            return 4096;
        }
    }
    static DWORD CALLBACK Callback(DWORD_PTR cookie, LPBYTE dest, LONG cb, LONG* written) {
        auto* s = reinterpret_cast<Stream*>(cookie);
        const LONG size = std::min(cb, s->NextSize());
        const LONG n = s->writer.Read(dest, size);
        if (n < 0 || n > size) Fail(__LINE__);
        if (n == 0 && !s->writer.Finished()) s->emptyBeforeEnd = true;
        ++s->calls;
        *written = n;
        return 0;
    }
};

// Entries of every output code whose texts hold every byte: streamed once
// when the control is made, they fill what the control and the fonts keep
// for the run (its font, the glyphs of every character, its DC), so that
// no input is taken for a leak for filling them.
std::vector<BYTE> EveryCharacterEntries() {
    std::vector<BYTE> entries;
    for (BYTE code = 0; code <= 20; ++code) {
        entries.push_back(code);
        entries.push_back(0);
        for (int c = 1; c < 256; ++c)
            entries.push_back(BYTE(c));
        entries.push_back(0);
        entries.insert(entries.end(), {code, 0, '\n', 0});
    }
    return entries;
}

// The rich edit control of the run: each input's stream replaces its whole
// text.
HWND RichEdit() {
    static const HWND control = MakeForTheRun([] {
        HWND h = CreateWindowExW(0, RICHEDIT_CLASSW, u"", WS_POPUP | ES_MULTILINE | ES_READONLY, 0, 0, 300,
                                 200, nullptr, nullptr, nullptr, nullptr);
        const std::vector<BYTE> warm = EveryCharacterEntries();
        StreamDecodeRtf(h, warm.data(), DWORD(warm.size()));
        SetWindowTextW(h, u"");
        return h;
    });
    return control;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in, size_t size) {
    if (size < 8 || size - 8 > 512) return 0;
    const size_t dataSize = size - 8;
    std::vector<BYTE> rec(20 + dataSize, 0);
    const DWORD devId = 0x01000100u;
    std::memcpy(&rec[0], &devId, 4);
    rec[16] = in[0];
    rec[18] = BYTE(dataSize);
    rec[19] = BYTE(dataSize >> 8);
    if (dataSize) std::memcpy(&rec[20], in + 8, dataSize);
    DWORD mask;
    std::memcpy(&mask, in + 2, 4);
    mask &= ~DWORD(DCAT_PARSE_ONLY);

    _STraceDevice dev{};
    dev.dwDevId = devId;
    std::strcpy(dev.szName, "COM1");
    std::strcpy(dev.szLine, "L{1}\\");
    DWORD segment = 0;
    tDecodeSettings settings = {BYTE(in[1] & 1), DWORD((in[1] >> 1) & 1), &segment};
    std::vector<BYTE> out(4096);
    tDecodeParam p = {};
    for (;;) {
        p = tDecodeParam{};
        p.rec = reinterpret_cast<const _STRACE*>(rec.data());
        p.source = &dev;
        p.settings = &settings;
        p.mask = mask;
        p.size = DWORD(out.size());
        p.out = out.data();
        decode(&p);
        if (!p.overflow) break;
        if (out.size() >= (1u << 26)) Fail(__LINE__); // a decoding that never fits
        out.resize(out.size() * 2); // decoded again from the start, as often as it takes
    }

    HWND hwnd = RichEdit();
    if (!hwnd) Fail(__LINE__);
    Stream s;
    s.seed = uint32_t(in[6] | (in[7] << 8)) + 1;
    s.writer.Reset(out.data(), p.size);
    EDITSTREAM es{};
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&s);
    es.pfnCallback = &Stream::Callback;
    SendMessageW(hwnd, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&es));
    if (s.emptyBeforeEnd || !s.writer.Finished()) Fail(__LINE__);
    // The whole stream is header, entries and the end: no call may be
    // wasted beyond one per byte.
    const std::string rtf = DecodeEntriesToRtf(out.data(), p.size);
    if (s.calls > long(rtf.size()) + 2) Fail(__LINE__);

    const int n = GetWindowTextLengthW(hwnd);
    std::u16string text(size_t(n) + 1, u'\0');
    GetWindowTextW(hwnd, text.data(), n + 1);
    text.resize(size_t(n));
    if (qx::ToAnsi(text) != DecodeEntriesToText(out.data(), p.size)) Fail(__LINE__);
    // The control goes back to empty, as every input finds it: what the
    // text made (lines, widths, formats) is released within the input.
    SetWindowTextW(hwnd, u"");
    return 0;
}
