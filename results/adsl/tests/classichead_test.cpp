// The header and status texts of the classic ADSL records.
#include "result_pages.h"

#include "classichead_data.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace classichead_test {
namespace {

using viewerhost::Bytes;
using viewerhost::PutLittleW;

// The bytes are passed as a pointer and a length, so the vector has to live through the call; a
// temporary such as Bytes{} does, until the end of the caller's full expression.
AdslClassicHead Decode(const Bytes& data, WORD type) {
    return DecodeAdslClassicHead(IsdnBytes{data.data(), data.size()}, type);
}

// A header of layout 3 at offset 0 (types 76 and newer) with its own number.
Bytes Layout3(size_t size, BYTE mode, BYTE margin, BYTE shutdown, const std::string& number) {
    // Mode, margin, shutdown and length take bytes 0 to 3 and the number up to 25 bytes from 4 to
    // 28. The length byte keeps the full count even when the copy stops early: 30 digits store 30
    // but write 25, and a body of 6 bytes takes just two digits. Without the bound on size the
    // loop would write past the vector.
    Bytes data(size, 0);
    data[0] = mode;
    data[1] = margin;
    data[2] = shutdown;
    data[3] = BYTE(number.size());
    for (size_t i = 0; i < number.size() && 4 + i < std::min<size_t>(size, 29); ++i)
        data[4 + i] = BYTE(number[i]);
    return data;
}

TEST(AdslClassicHead, HeaderTextsByLayout) {
    // A "-" stands for a field the layout lacks and leaves its label shown. An empty text with a
    // hidden label comes from the value 255, while an unlisted value such as margin 3 gives the
    // unknown text and keeps the label.
    struct Case {
        WORD type;
        Bytes data;
        const char16_t *configured, *margin, *shutdown, *number;
        bool marginShown, shutdownShown;
    } cases[] = {
        // Layout 1 at byte 1: legacy modes, no margin or shutdown.
        {23, [] { Bytes d(197, 0); d[1] = 3; d[2] = 3; d[3] = '1'; d[4] = '2'; d[5] = '3'; return d; }(),
         u"G.Lite", u"-", u"-", u"123", true, true},
        {25, [] { Bytes d(198, 0); d[1] = 6; return d; }(), u"Not specified", u"-", u"-", u"", true, true},
        // Layout 2: entries 0 to 6 of table A only.
        {29, [] { Bytes d(234, 0); d[1] = 6; return d; }(), u"Max ADSL Mode", u"-", u"-", u"", true, true},
        {35, [] { Bytes d(296, 0); d[1] = 7; return d; }(), u"Not specified", u"-", u"-", u"", true, true},
        // Layout 3: entries 0 to 21, margin and shutdown with 255 hiding.
        {76, Layout3(457, 21, 1, 0, "0301234"), u"ADSL2+ ITU-T G.992.5 Annex J", u"6 dB", u"Dying gasp", u"0301234",
         true, true},
        {112, Layout3(478, 22, 255, 255, ""), u"Not specified", u"", u"", u"", false, false},
        {129, Layout3(220, 0, 3, 2, ""), u"Annex B ITU", u"!!! Unknown value !!!", u"!!! Unknown value !!!", u"",
         true, true},
        // The length byte above 25 is cut at the field's 25 characters.
        {87, Layout3(466, 2, 0, 1, std::string(30, '9')), u"Annex A auto", u"Max dB", u"Orderly",
         u"9999999999999999999999999", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const AdslClassicHead head = Decode(c.data, c.type);
        EXPECT_EQ(head.configuredMode, CString(c.configured));
        EXPECT_EQ(head.targetMargin, CString(c.margin));
        EXPECT_EQ(head.shutdown, CString(c.shutdown));
        EXPECT_EQ(head.ownNumber, CString(c.number));
        EXPECT_EQ(head.marginLabelShown, c.marginShown);
        EXPECT_EQ(head.shutdownLabelShown, c.shutdownShown);
    }
}

TEST(AdslClassicHead, StatusTextsByForm) {
    // The status bytes are copied to offset line. They start with the synchronisation state, the
    // cause and the activation time. Times run from seconds upwards with the hours as a
    // little-endian word: 5, 4, 0x10, 0x27 is 10000:04:05. Types 114 and 129 store the activation
    // time in that form too, which moves the showtime to byte 6 and the detected mode to byte 10.
    struct Case {
        WORD type;
        size_t size, line;
        Bytes status;
        int sync;
        const char16_t *syncText, *cause, *activation, *showtime, *detected;
    } cases[] = {
        {23, 197, 28, {0, 15, 9}, 0, u"Failed", u"Protocol error", u"9 Sec.", u" ", u""},
        {25, 198, 28, {1, 15, 9, 6}, 1, u"Ok", u"", u"9 Sec.", u" ", u""},
        {25, 198, 28, {1, 0, 9, 7}, 1, u"Ok", u"", u"9 Sec.", u" ", u"Not specified"},
        {29, 234, 28, {2, 5, 12, 11, 22, 3, 0, 10}, 2, u"Ok", u"", u"12 Sec.", u"3:22:11", u"Not specified"},
        {41, 298, 30, {0, 40, 12, 0, 0, 0, 0, 13}, 0, u"Failed", u"Forced silence", u"12 Sec.", u"0:00:00", u""},
        {63, 426, 30, {1, 0, 1, 5, 4, 0x10, 0x27, 40}, 1, u"Ok", u"", u"1 Sec.", u"10000:04:05",
         u"Not specified"},
        // Without the cause from 76 on.
        {76, 457, 29, {0, 10, 3}, 0, u"Failed", u"", u"3 Sec.", u"0:00:00", u""},
        {112, 478, 29, {1, 0, 3, 0, 0, 0, 0, 32}, 1, u"Ok", u"", u"3 Sec.", u"0:00:00",
         u"ADSL2 ITU-T G.992.3 Annex L Narrow"},
        {114, 216, 29, {1, 0, 7, 6, 5, 0, 3, 2, 1, 0, 13}, 1, u"Ok", u"", u"5:06:07", u"1:02:03",
         u"ADSL2+ ITU-T G.992.5 Annex A"},
        {129, 220, 29, {0, 251, 0, 0, 0, 0, 9, 8, 7, 0, 1, 2, 3, 0, 1}, 0, u"Failed", u"Not specified", u"7:08:09",
         u"3:02:01", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Bytes data(c.size, 0);
        // The copy does not check the space, so line plus the status length must stay within size;
        // the longest case ends at 29 + 15 = 44 of 220 bytes.
        std::copy(c.status.begin(), c.status.end(), data.begin() + c.line);
        const AdslClassicHead head = Decode(data, c.type);
        // States 1 and 2 both read "Ok". A cause is shown just for state 0: type 25 carries cause
        // 15 with state 1 and expects no text. The detected mode works the other way round, so
        // type 41 with state 0 leaves its mode 13 blank.
        EXPECT_EQ(head.syncState, c.sync);
        EXPECT_EQ(head.sync, CString(c.syncText));
        EXPECT_EQ(head.cause, CString(c.cause));
        EXPECT_EQ(head.activation, CString(c.activation));
        EXPECT_EQ(head.showtime, CString(c.showtime));
        EXPECT_EQ(head.detectedMode, CString(c.detected));
    }
}

TEST(AdslClassicHead, ShortDataAndUnknownTypes) {
    // Data that ends inside the header: only what it holds is shown, and the
    // missing synchronisation byte hides nothing.
    Bytes data = Layout3(6, 2, 1, 0, "12345");
    // The length byte says 5, but the body ends after bytes 4 and 5, which leaves "12".
    const AdslClassicHead head = Decode(data, 76);
    EXPECT_EQ(head.configuredMode, CString(u"Annex A auto"));
    EXPECT_EQ(head.ownNumber, CString(u"12"));
    // The value -1 keeps a missing state apart from 0, which means a failed synchronisation.
    EXPECT_EQ(head.syncState, -1);
    EXPECT_TRUE(head.sync.IsEmpty());
    EXPECT_TRUE(head.showtime.IsEmpty());

    const AdslClassicHead none = Decode(Bytes{}, 63);
    EXPECT_TRUE(none.configuredMode.IsEmpty());
    EXPECT_EQ(none.syncState, -1);

    // The high bit alone makes type 63 unknown. The 500 bytes would be plenty for its layout, so
    // the empty texts come from the type and not from a lack of data.
    const AdslClassicHead unknown = Decode(Bytes(500, 1), 0x8000 | 63);
    EXPECT_TRUE(unknown.configuredMode.IsEmpty());
    EXPECT_TRUE(unknown.sync.IsEmpty());
}

} // namespace
} // namespace classichead_test
