// Arbitrary link events into the remote program's display state record
// under each family's display parameters. Every payload is an exact heap
// copy of its stated length, so a read past it is caught; the record lives
// on the heap and the fields that no event writes are checked after each
// event, so a write past one of its buffers is caught as well.
//
// Input: a byte choosing the family (mod 3); then events, each an event
// number byte, a 16-bit little-endian payload length (cut to what the input
// still holds) and the payload. Event 1 takes its state from the length's
// low byte and carries no payload. At the end the record's pictures go
// through the display conversions.
#include "pictureconvert.h"
#include "remoteinfo.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct Family {
    DISPLAY_PARAMS params;
    int leds, chars, lines;
};

constexpr Family kFamilies[] = {
    {kTextFamilyDisplay, 5, 16, 4},
    {kLedFamilyDisplay, 6, 21, 8},
    {kColorFamilyDisplay, 6, 320, 240},
};

void CheckUntouched(const CRemoteInfo& info, const Family& family) {
    if (memcmp(&info.m_params, &family.params, sizeof(DISPLAY_PARAMS)) != 0) abort();
    if (size_t(info.m_nLedCount) != info.m_leds.size()) abort();
    if (size_t(info.m_nLineCount) != info.m_lines.size()) abort();
    for (const CRemoteInfo::Line& line : info.m_lines)
        if (line.szText[info.m_nCharsPerLine] != 0) abort();
    for (const CRemoteInfo::Cursor& cursor : info.m_cursors)
        if (cursor.nColumn < 0 || cursor.nRow < 0) abort();
}

volatile unsigned g_sink;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const Family& family = kFamilies[data[0] % 3];
    auto info = std::make_unique<CRemoteInfo>();
    info->Init(family.leds, family.chars, family.lines);
    info->SetDisplayParams(family.params);
    size_t at = 1;
    while (size - at >= 3) {
        LINK_EVENT ev = {};
        ev.dwEvent = data[at];
        size_t length = data[at + 1] | size_t(data[at + 2]) << 8;
        at += 3;
        if (length > size - at) length = size - at;
        std::unique_ptr<BYTE[]> payload;
        if (ev.dwEvent == LINK_EV_REMOTE) {
            ev.dwParam = length & 0xFF;
            length = 0;
        } else if (length) {
            payload = std::make_unique<BYTE[]>(length);
            memcpy(payload.get(), data + at, length);
            ev.dwParam = reinterpret_cast<DWORD_PTR>(payload.get());
            ev.dwPayloadLen = DWORD(length);
        }
        at += length;
        info->m_lock.Lock();
        info->ApplyEvent(ev);
        info->m_lock.Unlock();
        info->TakeChanged();
        CheckUntouched(*info, family);
    }
    // The conversions the display controls run on a complete picture, each
    // with its output on the heap at its exact size.
    auto plain = std::make_unique<MonoBits>(PlainRows(info->m_bands, info->m_params));
    auto framed = std::make_unique<MonoBits>(FramedRows(info->m_bands, info->m_params));
    auto rows = std::make_unique<BYTE[]>(PICTURE_COLOR_BITS_SIZE);
    ColorRows(info->m_colorImage, rows.get());
    g_sink = (*plain)[0] + (*framed)[PICTURE_MONO_BITS_SIZE - 1] + rows[0];
    return 0;
}
