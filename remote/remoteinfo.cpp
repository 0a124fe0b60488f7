/*
 * Turns link events into the stored state of the tester's panel. ApplyEvent picks an operation by
 * event number; each operation checks its payload against the stated length, updates its part of
 * the record and, where something is ready to show, raises the common changed flag that
 * TakeChanged hands out once. Bands and colour blocks only fill buffers, and a later event or the
 * last block marks the picture as ready. Colour blocks are read against the header stored before
 * them, so the header has to arrive first.
 */
#include "remoteinfo.h"
#include "lebytes.h"

#include <algorithm>
#include <cstring>

namespace {

// Bytes of the event-14 head before the body.
constexpr DWORD kColorHeadSize = 4;
constexpr BYTE kColorFormat = 2;
enum : BYTE { kSubPalette = 0, kSubHeader = 1, kSubBlock = 2 };
enum : BYTE { kModeFullScreen = 0, kModeRectangle = 1 };

// Past this the transfer position writes nothing more; it only stops the
// position growing without bound over endless blocks.
constexpr int64_t kPositionCeiling = int64_t(1) << 40;

} // namespace

CRemoteInfo::CRemoteInfo() = default;

BOOL CRemoteInfo::Init(int ledCount, int charsPerLine, int lineCount) {
    // All checks come before the first assignment, so a refused call leaves the record as it was.
    // Exactly 64 characters pass, since szText has one more byte for the closing zero.
    if (charsPerLine > REMOTE_MAX_LINE_CHARS || charsPerLine < 0 || lineCount < 0 || ledCount < 0)
        return FALSE;
    m_lines.assign(size_t(lineCount), Line{TRUE, {}});
    m_nCharsPerLine = charsPerLine;
    m_nLineCount = lineCount;
    m_leds.assign(size_t(ledCount), Led{TRUE, 0});
    m_nLedCount = ledCount;
    m_bChanged = TRUE;
    return TRUE;
}

void CRemoteInfo::SetRemoteState(BOOL on) {
    // The state is kept twice: this copy and its flag are for the repaint under the lock, while
    // m_lRemoteOn can be read without the lock.
    m_dwRemoteState = DWORD(on);
    m_bStateChanged = TRUE;
    InterlockedExchange(&m_lRemoteOn, LONG(on));
    m_bChanged = TRUE;
}

BOOL CRemoteInfo::SetLine(int line, const char* text, int maxChars) {
    if (line < 0 || line >= m_nLineCount || !text) return FALSE;
    Line& entry = m_lines[size_t(line)];
    entry.bChanged = TRUE;
    m_bChanged = TRUE;
    const int count = std::min(maxChars < 0 ? m_nCharsPerLine : maxChars, m_nCharsPerLine);
    bool ended = false;
    for (int i = 0; i < count; ++i) {
        // After the first zero byte the source is not read any more and the rest of the line is
        // cleared, so no old characters remain. With 21 characters per line, "AB" stores two
        // letters and 19 zeros.
        if (!ended && text[i] == 0) ended = true;
        entry.szText[i] = ended ? 0 : text[i];
    }
    entry.szText[m_nCharsPerLine] = 0;
    return TRUE;
}

BOOL CRemoteInfo::SetLed(int index, BYTE state) {
    if (index == REMOTE_ALL_LEDS) {
        for (Led& led : m_leds)
            led = Led{TRUE, state};
    } else if (index >= 0 && index < m_nLedCount) {
        m_leds[size_t(index)] = Led{TRUE, state};
    } else {
        return FALSE;
    }
    m_bChanged = TRUE;
    return TRUE;
}

BOOL CRemoteInfo::SetCursor(const BYTE* payload, DWORD length) {
    if (!payload || length < 2 || payload[0] >= REMOTE_CURSOR_COUNT || m_nCharsPerLine <= 0) return FALSE;
    Cursor& cursor = m_cursors[payload[0]];
    const int position = payload[1];
    if (position == REMOTE_NO_POSITION) {
        cursor.nColumn = cursor.nRow = REMOTE_NO_POSITION;
    } else {
        // One row of the position spans two text lines. With 21 characters per line the span is
        // 42, so position 50 becomes column 8, row 1.
        const int span = 2 * m_nCharsPerLine;
        cursor.nColumn = position % span;
        cursor.nRow = position / span;
    }
    cursor.bChanged = TRUE;
    m_bChanged = TRUE;
    return TRUE;
}

BOOL CRemoteInfo::SetBand(const BYTE* payload, DWORD length) {
    const int width = m_params.nWidth;
    if (!payload || length < 1 || width <= 0) return FALSE;
    const int band = payload[0];
    // The whole band must fit, even when fewer bytes arrived. With a width of 128, band 15 ends
    // exactly at 2048 and band 16 is refused.
    if ((band + 1) * width > REMOTE_BAND_BUFFER_SIZE) return FALSE;
    // A band cut short by its record keeps the bytes that arrived.
    const size_t count = std::min<size_t>(size_t(width), length - 1);
    memcpy(m_bands + band * width, payload + 1, count);
    return TRUE;
}

BOOL CRemoteInfo::SetPictureReady() {
    m_bPictureReady = TRUE;
    m_bChanged = TRUE;
    return TRUE;
}

BOOL CRemoteInfo::SetPalette(const BYTE* body, DWORD length) {
    if (!body || length < 1) return FALSE;
    if (body[0] != 0) return TRUE; // another palette: nothing changes
    if (length < 1 + REMOTE_PALETTE_SIZE) return FALSE;
    memcpy(m_palette, body + 1, REMOTE_PALETTE_SIZE);
    return TRUE;
}

REMOTE_COLOR_HEADER CRemoteInfo::ColorHeader() const {
    const BYTE* h = m_colorHeader;
    return REMOTE_COLOR_HEADER{LeWord(h), LeWord(h + 2), LeWord(h + 4),  LeWord(h + 6),
                               h[8],      h[9],          LeWord(h + 10), h[12]};
}

void CRemoteInfo::StoreColorBytes(int64_t offset, const BYTE* data, size_t count) {
    if (offset < 0 || offset >= REMOTE_COLOR_IMAGE_SIZE) return;
    // Bytes past the end of the image are cut off. Block 38 of a full-screen transfer starts at
    // 38,912, so at most 776 of its bytes are stored.
    const size_t room = size_t(REMOTE_COLOR_IMAGE_SIZE - offset);
    memcpy(m_colorImage + offset, data, std::min(count, room));
}

// Rectangle blocks carry no position of their own: each continues where the previous one stopped,
// so they must come in order. Block 0 sets the start again.
void CRemoteInfo::TakeRectangleBlock(const BYTE* data, size_t count) {
    const REMOTE_COLOR_HEADER header = ColorHeader();
    const int rowBytes = (int(header.x1) - int(header.x0)) / 2;
    if (m_nCurrentBlock == 0) {
        m_nTransferPos = int64_t(header.y0) * REMOTE_COLOR_ROW_BYTES + header.x0;
        m_nRowRemainder = 0;
    }
    if (rowBytes <= 0) return;
    size_t done = 0;
    while (done < count && m_nTransferPos < kPositionCeiling) {
        // A row may be split between blocks, and the remainder carries over. With rows of 50
        // bytes, a block of 120 writes 50, 50 and 20 and leaves 30 for the next block.
        if (m_nRowRemainder <= 0) m_nRowRemainder = rowBytes;
        const size_t part = std::min(size_t(m_nRowRemainder), count - done);
        StoreColorBytes(m_nTransferPos, data + done, part);
        m_nTransferPos += int64_t(part);
        m_nRowRemainder -= int(part);
        done += part;
        // Moves from the end of this row to the start of the next one in the image: after a row of
        // 50 bytes, 110 are skipped.
        if (m_nRowRemainder == 0) m_nTransferPos += REMOTE_COLOR_ROW_BYTES - rowBytes;
    }
}

int CRemoteInfo::OnColourData(const BYTE* payload, DWORD length) {
    if (!payload || length < kColorHeadSize) return COLOR_DATA_REJECTED;
    const BYTE subType = payload[0];
    if (payload[3] != kColorFormat || subType > kSubBlock) return COLOR_DATA_REJECTED;
    const BYTE* body = payload + kColorHeadSize;
    const DWORD bodyLength = length - kColorHeadSize;
    if (subType == kSubPalette) return SetPalette(body, bodyLength) ? COLOR_DATA_TAKEN : COLOR_DATA_REJECTED;
    if (subType == kSubHeader) {
        if (bodyLength < REMOTE_COLOR_HEADER_SIZE) return COLOR_DATA_REJECTED;
        // The header stays in force for every block that follows until another header replaces it.
        memcpy(m_colorHeader, body, REMOTE_COLOR_HEADER_SIZE);
        return COLOR_DATA_TAKEN;
    }
    // A picture block: its stated length is cut to what arrived.
    const DWORD stated = LeWord(payload + 1);
    // The stated length includes the two bytes of the block number, so 1026 means 1024 bytes of
    // picture.
    const DWORD blockLength = std::min(stated, bodyLength);
    if (blockLength < 2) return COLOR_DATA_REJECTED;
    m_nCurrentBlock = LeWord(body);
    const BYTE* data = body + 2;
    const size_t count = blockLength - 2;
    const REMOTE_COLOR_HEADER header = ColorHeader();
    // Blocks count from 0: with a blockCount of 39, block 38 is the last. A count of 0 has no last
    // block.
    const bool last = header.blockCount > 0 && m_nCurrentBlock == header.blockCount - 1;
    if (header.mode == kModeRectangle) {
        TakeRectangleBlock(data, count);
        // Only a finished rectangle raises the flags for a repaint; a finished full screen is
        // reported through the return value instead.
        if (last) {
            m_bColorComplete = TRUE;
            m_bChanged = TRUE;
            m_nTransferPos = 0;
            m_nRowRemainder = 0;
        }
        return COLOR_DATA_TAKEN;
    }
    if (header.mode == kModeFullScreen) {
        // The place follows from the block number alone, so a lost block leaves older bytes in its
        // own range and does not shift the others.
        StoreColorBytes(int64_t(m_nCurrentBlock) * REMOTE_FULL_SCREEN_BLOCK, data, count);
        return last ? COLOR_DATA_SCREEN_DONE : COLOR_DATA_TAKEN;
    }
    return COLOR_DATA_TAKEN;
}

void CRemoteInfo::GetPicture(BYTE** buffer, int* size) {
    if (buffer) *buffer = m_bands;
    if (size) *size = REMOTE_BAND_BUFFER_SIZE;
}

BOOL CRemoteInfo::CopyPicture(const BYTE* const* source, int size) {
    if (!source || !*source || size < 0) return FALSE;
    // A longer source is cut to the buffer; a shorter one leaves the remaining bands unchanged.
    memcpy(m_bands, *source, size_t(std::min(size, REMOTE_BAND_BUFFER_SIZE)));
    m_bPictureReady = TRUE;
    m_bChanged = TRUE;
    return TRUE;
}

BOOL CRemoteInfo::ApplyEvent(const LINK_EVENT& event) {
    const BYTE* payload = event.Payload();
    const DWORD length = payload ? event.dwPayloadLen : 0;
    switch (event.dwEvent) {
    case LINK_EV_REMOTE:
        if (event.dwParam == LINK_STATE_OFF || event.dwParam == LINK_STATE_ON) {
            SetRemoteState(BOOL(event.dwParam));
            return TRUE;
        }
        return FALSE;
    case LINK_EV_TEXT_LINES: {
        if (length < 1) return FALSE;
        // The stated entry count is limited to the entries that arrived whole. A payload of 53
        // bytes holds two, as 52 / 26 = 2.
        const DWORD entries = std::min<DWORD>(payload[0], (length - 1) / REMOTE_TEXT_ENTRY_SIZE);
        BOOL result = FALSE;
        for (DWORD i = 0; i < entries; ++i) {
            const BYTE* entry = payload + 1 + i * REMOTE_TEXT_ENTRY_SIZE;
            // The entry's characters need not end in a zero byte.
            char text[REMOTE_TEXT_ENTRY_CHARS + 1] = {};
            memcpy(text, entry + 1, REMOTE_TEXT_ENTRY_CHARS);
            // One accepted line makes the event a success, even if others had a line number out of
            // range.
            result |= SetLine(entry[0], text, -1);
        }
        return result;
    }
    case LINK_EV_LEDS:
        return length >= 2 ? SetLed(payload[0], payload[1]) : FALSE;
    case LINK_EV_CURSORS:
        return SetCursor(payload, length);
    case LINK_EV_MONO_BAND:
        return SetBand(payload, length);
    case LINK_EV_MONO_DONE:
        return SetPictureReady();
    case LINK_EV_COLOR_DATA:
        return OnColourData(payload, length) != COLOR_DATA_REJECTED;
    default:
        return FALSE;
    }
}

BOOL CRemoteInfo::TakeChanged() {
    // Reading and clearing are two steps, so the caller must hold the lock or a change made
    // between them would be lost.
    const BOOL changed = m_bChanged;
    m_bChanged = FALSE;
    return changed;
}
