// The tester's front panel as the remote program knows it between a link
// event and the next repaint: remote state, LEDs, the monochrome picture in
// bands, the colour picture with its palette, text lines and cursors.
//
// The record has no window: its owning window takes the lock, applies an
// event, and posts itself a repaint when the changed flag was set. Every
// read of an event payload stays within the payload length the link gives;
// every write stays within the record's buffers.
#pragma once

#include "displayparams.h"
#include "zodovcomm_common.h"

#include <afxmt.h>

#include <cstdint>
#include <vector>

#define REMOTE_MAX_LINE_CHARS 64
#define REMOTE_BAND_BUFFER_SIZE 2048
#define REMOTE_PALETTE_SIZE 48
#define REMOTE_COLOR_HEADER_SIZE 13
#define REMOTE_COLOR_IMAGE_SIZE 39688
#define REMOTE_COLOR_ROW_BYTES 160
#define REMOTE_FULL_SCREEN_BLOCK 1024
#define REMOTE_CURSOR_COUNT 3
#define REMOTE_NO_POSITION 255
#define REMOTE_ALL_LEDS 255
// Bytes of one text entry of event 6: the line number and 25 characters.
#define REMOTE_TEXT_ENTRY_SIZE 26
#define REMOTE_TEXT_ENTRY_CHARS 25

// Private messages of the remote program, posted with wParam and lParam 0
// unless said otherwise.
#define WM_REMOTE_REPAINT (WM_USER + 3)
#define WM_BIGDISPLAY_REPAINT (WM_USER + 4)
#define WM_BIGDISPLAY_CLOSED (WM_USER + 5)
#define WM_LANGUAGE_SCREEN (WM_USER + 6) // wParam: the screen's language number

// Results of CRemoteInfo::OnColourData.
enum : int {
    COLOR_DATA_REJECTED = 0,
    COLOR_DATA_TAKEN = 1,
    COLOR_DATA_SCREEN_DONE = 2, // the last block of a full-screen transfer
};

// Fields of the stored colour header (the header body as received).
struct REMOTE_COLOR_HEADER {
    WORD x0, y0, x1, y1;
    BYTE language;
    BYTE mode; // 0 full screen, 1 rectangle
    WORD blockCount;
    BYTE lastScreen;
};

class CRemoteInfo {
public:
    struct Line {
        BOOL bChanged;
        char szText[REMOTE_MAX_LINE_CHARS + 1];
    };
    struct Led {
        BOOL bChanged;
        BYTE nState;
    };
    struct Cursor {
        int nColumn;
        int nRow;
        BOOL bChanged;
    };

    CRemoteInfo();
    virtual ~CRemoteInfo() = default;
    CRemoteInfo(const CRemoteInfo&) = delete;
    CRemoteInfo& operator=(const CRemoteInfo&) = delete;

    // Replaces the lines and LEDs (all changed, empty, state 0); FALSE and
    // nothing changed for more than 64 characters per line.
    BOOL Init(int ledCount, int charsPerLine, int lineCount);
    void SetRemoteState(BOOL on);
    // maxChars -1: the characters per line.
    BOOL SetLine(int line, const char* text, int maxChars);
    BOOL SetLed(int index, BYTE state);
    // Event 8: cursor number and position.
    BOOL SetCursor(const BYTE* payload, DWORD length);
    // Event 12: band number and the band's bytes (display width of them).
    BOOL SetBand(const BYTE* payload, DWORD length);
    BOOL SetPictureReady();
    // Event 14: one of the COLOR_DATA_ results.
    int OnColourData(const BYTE* payload, DWORD length);
    // The palette body: palette number, then 16 colours; FALSE when short.
    BOOL SetPalette(const BYTE* body, DWORD length);
    void GetPicture(BYTE** buffer, int* size);
    BOOL CopyPicture(const BYTE* const* source, int size);

    // One link event through the operation its number selects, as the
    // owning window's handler applies it under the lock; the OR of the
    // operations' results.
    BOOL ApplyEvent(const LINK_EVENT& event);
    // Reads and clears the changed flag: TRUE when a repaint is due.
    BOOL TakeChanged();

    REMOTE_COLOR_HEADER ColorHeader() const;
    void SetDisplayParams(const DISPLAY_PARAMS& params) { m_params = params; }

    BOOL m_bStateChanged = FALSE;
    DWORD m_dwRemoteState = 0;
    int m_nCharsPerLine = 0;
    int m_nLineCount = 0;
    std::vector<Line> m_lines;
    BOOL m_bPictureReady = FALSE;
    BYTE m_bands[REMOTE_BAND_BUFFER_SIZE] = {};
    BOOL m_bColorComplete = FALSE;
    WORD m_nCurrentBlock = 0;
    BYTE m_palette[REMOTE_PALETTE_SIZE] = {};
    BYTE m_colorHeader[REMOTE_COLOR_HEADER_SIZE] = {};
    BYTE m_colorImage[REMOTE_COLOR_IMAGE_SIZE] = {};
    int m_nLedCount = 0;
    std::vector<Led> m_leds;
    Cursor m_cursors[REMOTE_CURSOR_COUNT] = {};
    CCriticalSection m_lock;
    BOOL m_bChanged = FALSE;
    DISPLAY_PARAMS m_params = {};
    // Read by the keypad before it takes the lock: written by interlocked
    // exchange only.
    volatile LONG m_lRemoteOn = 0;

private:
    void StoreColorBytes(int64_t offset, const BYTE* data, size_t count);
    void TakeRectangleBlock(const BYTE* data, size_t count);

    // Where the next byte of a rectangle transfer goes, and the bytes its
    // current row still misses.
    int64_t m_nTransferPos = 0;
    int m_nRowRemainder = 0;
};
