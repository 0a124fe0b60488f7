// The display state record: each event's effect on it, the bounds of every
// write, and payloads read no further than their stated length (each
// payload is an exact heap copy, so the sanitizer build catches a read past
// it).
#include "remoteinfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

using Bytes = std::vector<BYTE>;

namespace {

// Applies one event whose payload is an exact copy of the bytes.
BOOL Apply(CRemoteInfo& info, DWORD number, const Bytes& payload) {
    // An empty payload becomes a null pointer with length 0, so the events tested with {} also
    // check that nothing is read through it.
    std::unique_ptr<BYTE[]> copy(payload.empty() ? nullptr : new BYTE[payload.size()]);
    if (copy) memcpy(copy.get(), payload.data(), payload.size());
    LINK_EVENT ev = {};
    ev.dwEvent = number;
    ev.dwParam = reinterpret_cast<DWORD_PTR>(copy.get());
    ev.dwPayloadLen = DWORD(payload.size());
    return info.ApplyEvent(ev);
}

// The remote state travels in dwParam itself, where the other events carry the payload's address;
// the length stays 0.
BOOL ApplyState(CRemoteInfo& info, DWORD state) {
    LINK_EVENT ev = {};
    ev.dwEvent = LINK_EV_REMOTE;
    ev.dwParam = state;
    return info.ApplyEvent(ev);
}

Bytes Le16(int v) {
    return {BYTE(v), BYTE(v >> 8)};
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The length counts what follows these four bytes, low byte first: 49 for a palette (one byte and
// 48 colour bytes), 13 for a rectangle header (four coordinates of 2 bytes, language, mode, a
// block count of 2 bytes and the last flag).
Bytes ColorHead(BYTE subType, int length, BYTE format = 2) {
    return Cat({{subType}, Le16(length), {format}});
}

Bytes Header(int x0, int y0, int x1, int y1, BYTE mode, int blocks, BYTE language = 0, BYTE last = 0) {
    return Cat(
        {ColorHead(1, 13), Le16(x0), Le16(y0), Le16(x1), Le16(y1), {language, mode}, Le16(blocks), {last}});
}

// A picture block of the bytes first, first+1, ... (mod 251).
Bytes Block(int number, size_t count, int first) {
    Bytes data(count);
    for (size_t i = 0; i < count; ++i)
        data[i] = BYTE((first + int(i)) % 251);
    // The stated length includes the two bytes of the block number, and the head adds four more:
    // 1000 data bytes state 1002 and make a record of 1006 bytes.
    return Cat({ColorHead(2, int(count) + 2), Le16(number), data});
}

// The byte expected at a place in the whole stream; it matches Block when first is the stream
// index of the block's first byte. As 251 divides neither 160 nor 1024, data shifted by one row or
// one block gives other values.
BYTE StreamByte(int index) {
    return BYTE(index % 251);
}

class RemoteInfoTest : public ::testing::Test {
protected:
    // The LED family's record.
    void SetUp() override {
        // Six LEDs and eight lines of 21 characters. Init itself marks the record as changed, so
        // the flag is taken here and a later TakeChanged tells only of the test's own events.
        ASSERT_TRUE(info.Init(6, 21, 8));
        info.SetDisplayParams(kLedFamilyDisplay);
        info.TakeChanged();
    }
    CRemoteInfo info;
};

TEST_F(RemoteInfoTest, InitRefusesLongLinesAndKeepsThePicture) {
    info.m_colorImage[100] = 7;
    EXPECT_FALSE(info.Init(6, 320, 240));
    EXPECT_EQ(6, info.m_nLedCount); // nothing changed
    CRemoteInfo colour;
    EXPECT_FALSE(colour.Init(6, 320, 240));
    EXPECT_EQ(0, colour.m_nLedCount);
    EXPECT_EQ(0, colour.m_nLineCount);
    // Without LEDs only "every LED" is taken, and changes the flag alone.
    EXPECT_FALSE(Apply(colour, LINK_EV_LEDS, {0, 1}));
    EXPECT_FALSE(colour.TakeChanged());
    EXPECT_TRUE(Apply(colour, LINK_EV_LEDS, {255, 1}));
    EXPECT_TRUE(colour.TakeChanged());

    // A successful Init resets the LED states and marks the LEDs for drawing, but leaves the
    // colour image alone: byte 100 still holds the 7 written above.
    info.m_leds[2].nState = 3;
    info.m_leds[2].bChanged = FALSE;
    ASSERT_TRUE(info.Init(5, 16, 4));
    EXPECT_EQ(0, info.m_leds[2].nState);
    EXPECT_TRUE(info.m_leds[2].bChanged);
    EXPECT_EQ(7, info.m_colorImage[100]);
    EXPECT_TRUE(info.TakeChanged());
}

TEST_F(RemoteInfoTest, LedEvents) {
    EXPECT_TRUE(Apply(info, LINK_EV_LEDS, {255, 1}));
    for (const CRemoteInfo::Led& led : info.m_leds) {
        EXPECT_EQ(1, led.nState);
        EXPECT_TRUE(led.bChanged);
    }
    EXPECT_TRUE(info.TakeChanged());
    EXPECT_TRUE(Apply(info, LINK_EV_LEDS, {5, 0x15}));
    EXPECT_EQ(0x15, info.m_leds[5].nState);
    // With six LEDs the last valid number is 5. LED 2 keeps state 1 from the event for 255,
    // because an event without its state byte is refused before anything is stored.
    EXPECT_FALSE(Apply(info, LINK_EV_LEDS, {6, 1}));
    EXPECT_FALSE(Apply(info, LINK_EV_LEDS, {2})); // the state byte is missing
    EXPECT_EQ(1, info.m_leds[2].nState);
}

TEST_F(RemoteInfoTest, RemoteStateOnlyForOffAndOn) {
    EXPECT_TRUE(ApplyState(info, LINK_STATE_ON));
    EXPECT_EQ(1, info.m_lRemoteOn);
    EXPECT_TRUE(info.m_bStateChanged);
    EXPECT_TRUE(info.TakeChanged());
    // Cleared by hand so that the next check shows the refused state leaving the flag alone. Only
    // on and off reach the record; an unsupported state keeps the former value.
    info.m_bStateChanged = FALSE;
    EXPECT_FALSE(ApplyState(info, LINK_STATE_UNSUPPORTED));
    EXPECT_FALSE(info.m_bStateChanged);
    EXPECT_FALSE(info.TakeChanged());
    EXPECT_TRUE(ApplyState(info, LINK_STATE_OFF));
    EXPECT_EQ(0, info.m_lRemoteOn);
}

TEST_F(RemoteInfoTest, TextLines) {
    Bytes entries = {2};
    Bytes line1(26, 0), line5(26, 0);
    line1[0] = 1;
    const char* text = "ABCDEFGHIJKLMNOPQRSTUVWXY"; // 25 characters, no zero byte
    memcpy(line1.data() + 1, text, 25);
    line5[0] = 5;
    line5[1] = 'Z';
    entries = Cat({entries, line1, line5});

    CRemoteInfo text4;
    ASSERT_TRUE(text4.Init(5, 21, 4));
    EXPECT_TRUE(Apply(text4, LINK_EV_TEXT_LINES, entries));
    EXPECT_STREQ("ABCDEFGHIJKLMNOPQRSTU", text4.m_lines[1].szText);

    // An entry count larger than what arrived reads only the whole entries.
    Bytes cut = entries;
    // 200 entries are claimed, but 37 bytes arrived: the count, one whole entry and 10 bytes of
    // the next. (37 - 1) / 26 = 1, so one entry is read.
    cut[0] = 200;
    cut.resize(1 + 26 + 10);
    CRemoteInfo other;
    ASSERT_TRUE(other.Init(5, 16, 4));
    EXPECT_TRUE(Apply(other, LINK_EV_TEXT_LINES, cut));
    EXPECT_STREQ("ABCDEFGHIJKLMNOP", other.m_lines[1].szText);
    EXPECT_FALSE(Apply(other, LINK_EV_TEXT_LINES, {}));

    // A shorter text clears what the line held after it.
    EXPECT_TRUE(other.SetLine(1, "XY", -1));
    EXPECT_STREQ("XY", other.m_lines[1].szText);
    EXPECT_FALSE(other.SetLine(4, "no", -1));
}

// The payload is a cursor number, 0 to 2, and a position. Here position 41 is still row 0, column
// 41, while 50 is row 1, column 8, so a row takes 42 positions and not the 21 characters of a
// line. 255 is no position and is passed on as both column and row.
TEST_F(RemoteInfoTest, Cursors) {
    struct Case {
        Bytes payload;
        BOOL result;
        int column, row;
    } cases[] = {
        {{0, 50}, TRUE, 8, 1}, {{2, 255}, TRUE, 255, 255}, {{1, 41}, TRUE, 41, 0},
        {{3, 5}, FALSE, 0, 0}, {{1}, FALSE, 0, 0},
    };
    for (const Case& c : cases) {
        CRemoteInfo r;
        ASSERT_TRUE(r.Init(6, 21, 8));
        r.TakeChanged();
        EXPECT_EQ(c.result, Apply(r, LINK_EV_CURSORS, c.payload));
        if (!c.result) {
            EXPECT_FALSE(r.TakeChanged());
            continue;
        }
        const CRemoteInfo::Cursor& cursor = r.m_cursors[c.payload[0]];
        EXPECT_EQ(c.column, cursor.nColumn);
        EXPECT_EQ(c.row, cursor.nRow);
        EXPECT_TRUE(cursor.bChanged);
    }
    // A record without lines changes nothing (no division by zero).
    CRemoteInfo none;
    EXPECT_FALSE(Apply(none, LINK_EV_CURSORS, {0, 50}));
    EXPECT_FALSE(none.m_cursors[0].bChanged);
    EXPECT_FALSE(none.TakeChanged());
}

TEST_F(RemoteInfoTest, BandsShowOnlyAfterPictureComplete) {
    // A band is its number and 128 bytes, stored at number * 128: band 7 fills 896 to 1023, and
    // the bytes on either side must stay 0. Band 15 ends at 2047, the end of the buffer, so 16 is
    // refused.
    Bytes band7 = {7};
    band7.resize(129, 0xA5);
    EXPECT_TRUE(Apply(info, LINK_EV_MONO_BAND, band7));
    EXPECT_EQ(0, info.m_bands[895]);
    EXPECT_EQ(0xA5, info.m_bands[896]);
    EXPECT_EQ(0xA5, info.m_bands[1023]);
    EXPECT_EQ(0, info.m_bands[1024]);
    EXPECT_FALSE(info.TakeChanged());
    EXPECT_FALSE(info.m_bPictureReady);

    Bytes band15 = band7, band16 = band7;
    band15[0] = 15;
    band16[0] = 16;
    EXPECT_TRUE(Apply(info, LINK_EV_MONO_BAND, band15));
    EXPECT_EQ(0xA5, info.m_bands[2047]);
    EXPECT_FALSE(Apply(info, LINK_EV_MONO_BAND, band16));
    // A band cut short keeps what arrived.
    EXPECT_TRUE(Apply(info, LINK_EV_MONO_BAND, {0, 1, 2}));
    EXPECT_EQ(2, info.m_bands[1]);
    EXPECT_EQ(0, info.m_bands[2]);

    // This event, not the bands, sets both the ready and the changed flag, so a picture of which
    // only some bands have arrived is not announced.
    EXPECT_TRUE(Apply(info, LINK_EV_MONO_DONE, {}));
    EXPECT_TRUE(info.m_bPictureReady);
    EXPECT_TRUE(info.TakeChanged());

    // This record got neither Init nor SetDisplayParams, and it refuses the same band that info
    // took.
    CRemoteInfo noParams;
    EXPECT_FALSE(Apply(noParams, LINK_EV_MONO_BAND, band7));
}

TEST_F(RemoteInfoTest, PaletteAndHeader) {
    Bytes palette = Cat({ColorHead(0, 49), {0}});
    for (int i = 0; i < 48; ++i)
        palette.push_back(BYTE(i + 1));
    EXPECT_EQ(COLOR_DATA_TAKEN, info.OnColourData(palette.data(), DWORD(palette.size())));
    EXPECT_EQ(48, info.m_palette[47]);
    // With a byte other than 0 behind the head the palette is accepted but not stored: the first
    // colour stays 1 and does not become 99.
    Bytes other = palette;
    other[4] = 1;
    other[5] = 99;
    EXPECT_EQ(COLOR_DATA_TAKEN, info.OnColourData(other.data(), DWORD(other.size())));
    EXPECT_EQ(1, info.m_palette[0]);

    Bytes shortHeader = Header(0, 0, 320, 240, 1, 3);
    shortHeader.pop_back();
    // The colour bytes here are 9, so a palette stored in spite of its fault would show at once in
    // m_palette[0], which must stay 1.
    struct Rejected {
        const char* what;
        Bytes payload;
    } rejected[] = {
        {"format 1", Cat({ColorHead(0, 49, 1), {0}, Bytes(48, 9)})},
        {"sub-type 3", Cat({ColorHead(3, 49), {0}, Bytes(48, 9)})},
        {"short head", {0, 49, 0}},
        {"short palette", Cat({ColorHead(0, 49), {0}, Bytes(47, 9)})},
        {"short header", shortHeader},
        {"block without number", Cat({ColorHead(2, 1), {0}})},
    };
    for (const Rejected& r : rejected) {
        EXPECT_EQ(COLOR_DATA_REJECTED, Apply(info, LINK_EV_COLOR_DATA, r.payload) ? 1 : 0) << r.what;
        EXPECT_EQ(1, info.m_palette[0]) << r.what;
    }

    // The 13 bytes behind the head are kept as they came, and ColorHeader decodes them on request.
    // Neither the palettes nor the header count as a change, since no picture data has arrived
    // yet.
    const Bytes header = Header(16, 10, 48, 20, 1, 5, 3, 1);
    EXPECT_TRUE(Apply(info, LINK_EV_COLOR_DATA, header));
    EXPECT_EQ(0, memcmp(info.m_colorHeader, header.data() + 4, 13));
    const REMOTE_COLOR_HEADER h = info.ColorHeader();
    EXPECT_EQ(16, h.x0);
    EXPECT_EQ(48, h.x1);
    EXPECT_EQ(5, h.blockCount);
    EXPECT_EQ(3, h.language);
    EXPECT_EQ(1, h.lastScreen);
    EXPECT_FALSE(info.TakeChanged());
}

// Sends the blocks and checks the image against the stream laid out in rows
// of rowBytes from start, 160 bytes apart.
void ExpectRectangle(CRemoteInfo& r, int start, int rowBytes, int total) {
    for (int i = 0; i < total; ++i) {
        // Example with start 1616 and rows of 16 bytes: stream byte 37 is row 2, byte 5, so it is
        // expected at 1616 + 2 * 160 + 5 = 1941.
        const int at = start + (i / rowBytes) * REMOTE_COLOR_ROW_BYTES + i % rowBytes;
        ASSERT_EQ(StreamByte(i), r.m_colorImage[at]) << "stream byte " << i;
    }
}

TEST_F(RemoteInfoTest, RectangleTransferSplitsRowsAcrossBlocks) {
    CRemoteInfo r;
    // Two pixels share a byte, so 320 pixels make rows of 160 bytes. A block of 1000 bytes ends 40
    // bytes into its seventh row, and the next must go on from there. Completion follows the block
    // count alone: the third block completes the transfer although 3000 of 38400 bytes came.
    ASSERT_TRUE(Apply(r, LINK_EV_COLOR_DATA, Header(0, 0, 320, 240, 1, 3)));
    for (int b = 0; b < 3; ++b) {
        EXPECT_EQ(COLOR_DATA_TAKEN, r.OnColourData(Block(b, 1000, b * 1000).data(), 1006));
        EXPECT_EQ(b == 2, r.m_bColorComplete) << b;
    }
    ExpectRectangle(r, 0, 160, 3000);
    EXPECT_TRUE(r.TakeChanged());

    // Rows of 16 bytes from byte 1616 (x0 not halved), 1776, 1936...
    CRemoteInfo s;
    // The width is halved, (48 - 16) / 2 = 16 bytes, but the start is 10 * 160 + 16 = 1616. The
    // first block ends 5 bytes into the third row.
    ASSERT_TRUE(Apply(s, LINK_EV_COLOR_DATA, Header(16, 10, 48, 20, 1, 2)));
    EXPECT_TRUE(Apply(s, LINK_EV_COLOR_DATA, Block(0, 37, 0)));
    EXPECT_TRUE(Apply(s, LINK_EV_COLOR_DATA, Block(1, 43, 37)));
    ExpectRectangle(s, 1616, 16, 80);
    EXPECT_EQ(0, s.m_colorImage[1615]);
    EXPECT_EQ(0, s.m_colorImage[1616 + 16]);
    EXPECT_TRUE(s.m_bColorComplete);
}

TEST_F(RemoteInfoTest, ColourWritesStayInTheImage) {
    // A rectangle at the bottom right corner running past the image's end,
    // and one whose row length is negative.
    CRemoteInfo r;
    ASSERT_TRUE(Apply(r, LINK_EV_COLOR_DATA, Header(300, 65535, 65535, 65535, 1, 0)));
    EXPECT_TRUE(Apply(r, LINK_EV_COLOR_DATA, Block(0, 5000, 1)));
    EXPECT_FALSE(r.m_bColorComplete); // a block count of 0 never completes
    // The row length is (0 - 100) / 2 = -50, so nothing is stored; the block still counts and
    // completes the transfer.
    ASSERT_TRUE(Apply(r, LINK_EV_COLOR_DATA, Header(100, 200, 0, 0, 1, 1)));
    EXPECT_TRUE(Apply(r, LINK_EV_COLOR_DATA, Block(0, 100, 1)));
    EXPECT_EQ(0, r.m_colorImage[200 * 160 + 100]);
    EXPECT_TRUE(r.m_bColorComplete);

    // A rectangle that ends inside the image keeps the bytes that fit.
    CRemoteInfo t;
    // Row 248 starts at byte 39680 and the image has 39688 bytes, so 8 of the 400 bytes fit; the
    // rest is dropped without an error.
    ASSERT_TRUE(Apply(t, LINK_EV_COLOR_DATA, Header(0, 248, 320, 250, 1, 1)));
    EXPECT_TRUE(Apply(t, LINK_EV_COLOR_DATA, Block(0, 400, 0)));
    EXPECT_EQ(StreamByte(0), t.m_colorImage[248 * 160]);
    EXPECT_EQ(StreamByte(REMOTE_COLOR_IMAGE_SIZE - 1 - 248 * 160),
              t.m_colorImage[REMOTE_COLOR_IMAGE_SIZE - 1]);

    // A full-screen block far beyond the image stores nothing.
    CRemoteInfo u;
    // In mode 0 a block's place is its number times 1024, whatever came before. Block 38 starts at
    // 38912, which leaves room for 776 of its 1024 bytes.
    ASSERT_TRUE(Apply(u, LINK_EV_COLOR_DATA, Header(0, 0, 320, 240, 0, 65535)));
    EXPECT_TRUE(Apply(u, LINK_EV_COLOR_DATA, Block(60000, 1024, 1)));
    EXPECT_TRUE(Apply(u, LINK_EV_COLOR_DATA, Block(38, 1024, 1)));
    EXPECT_EQ(StreamByte(1), u.m_colorImage[38 * 1024]);
    EXPECT_EQ(StreamByte(1 + 39688 - 38 * 1024 - 1), u.m_colorImage[REMOTE_COLOR_IMAGE_SIZE - 1]);
}

TEST_F(RemoteInfoTest, FullScreenTransferReportsItsLastBlock) {
    CRemoteInfo r;
    // 37 blocks of 1024 bytes and one of 512 make 38400, which is 240 rows of 160. The end of a
    // mode 0 transfer is told by the return value alone; neither the complete nor the changed flag
    // is set.
    ASSERT_TRUE(Apply(r, LINK_EV_COLOR_DATA, Header(0, 0, 320, 240, 0, 38)));
    for (int b = 0; b < 38; ++b) {
        const size_t count = b == 37 ? 512 : 1024;
        const Bytes block = Block(b, count, b * 1024);
        EXPECT_EQ(b == 37 ? COLOR_DATA_SCREEN_DONE : COLOR_DATA_TAKEN,
                  r.OnColourData(block.data(), DWORD(block.size())));
    }
    // A step of 97 shares no factor with 160 or 1024, so the samples fall on changing places
    // within rows and blocks.
    for (int i = 0; i < 38400; i += 97)
        ASSERT_EQ(StreamByte(i), r.m_colorImage[i]) << i;
    EXPECT_FALSE(r.m_bColorComplete);
    EXPECT_FALSE(r.TakeChanged());

    // A stated length beyond the record is cut to what arrived.
    Bytes cut = Block(0, 10, 200);
    cut[1] = 0xFF;
    cut[2] = 0xFF;
    EXPECT_EQ(COLOR_DATA_TAKEN, r.OnColourData(cut.data(), DWORD(cut.size())));
    EXPECT_EQ(StreamByte(209), r.m_colorImage[9]);
    EXPECT_EQ(StreamByte(10), r.m_colorImage[10]);
}

TEST_F(RemoteInfoTest, CopyPictureAndGetPicture) {
    // The source is longer than the 2048 bytes of the band buffer, so the copy must stop at the
    // buffer's end. GetPicture hands out the address of m_bands itself, not a copy, and
    // CopyPicture sets the same flags as the event that ends a picture.
    Bytes source(4000, 0x3C);
    const BYTE* p = source.data();
    EXPECT_TRUE(info.CopyPicture(&p, int(source.size())));
    BYTE* buffer = nullptr;
    int size = 0;
    info.GetPicture(&buffer, &size);
    EXPECT_EQ(info.m_bands, buffer);
    EXPECT_EQ(REMOTE_BAND_BUFFER_SIZE, size);
    EXPECT_EQ(0x3C, buffer[2047]);
    EXPECT_TRUE(info.m_bPictureReady);
    EXPECT_TRUE(info.TakeChanged());
}

} // namespace
