// The WLAN scan records' CSV: access point and detail tables of the 478 and
// 563 layouts, the 450 layout written as its 478 copy, device removal, end
// causes and WLAN errors.
#include "media_host.h"

#include <cstring>

#include "wlan/wlanscan_data.h"
#include "wlan/wlanscanpage.h"

namespace mediatest {
namespace wlanscan_test {

// The signed level goes into the body as its raw byte, so -55 is stored as 201. Seconds and
// minutes come before the hours, the reverse of the printed order.
struct Ap {
    WORD id;
    std::string ssid;
    signed char level;
    BYTE quality, seconds, minutes;
    WORD hours;
};

struct Detail {
    WORD id;
    std::string protocol;
    BYTE mode, channel;
    WORD frequency, rate;
    BYTE prefix;
    signed char level;
    BYTE quality;
    std::array<BYTE, 5> security1, security2;
};

// The two device bytes count as a pair: the tests expect "Device removed." for {1, 0}, while {1,
// 1} and {0, 0} both give the tables.
struct Scan {
    BYTE devicePresent = 1, device = 1;
    std::vector<Ap> aps;
    std::vector<Detail> details;
    BYTE apCount = 0xFF, detailCount = 0xFF; // 0xFF: the entries' number
};

// Id 7 stands third and is expected as 8, so the printed number comes from the stored id plus one
// and not from the position. 300 hours need the WORD and are not folded into days.
const std::vector<Ap> kAps{
    {0, "Office", -55, 80, 9, 5, 1}, {1, "", -70, 40, 0, 0, 300}, {7, "Cafe", -88, 10, 59, 59, 0}};
// The first security byte picks the encoding, the second tells whether group cipher, pairwise
// cipher and authentication follow. {3, 1, 4, 4, 2} gives WPA2, CCMP, CCMP, PSK; {3, 0, 9, 9, 9}
// gives WPA2 alone; {4, 0, 0, 0, 0} adds no text.
const std::vector<Detail> kDetails{
    {0, "802.11n", 3, 6, 2437, 150, 2, -55, 80, {3, 1, 4, 4, 2}, {4, 0, 0, 0, 0}},
    {1, "", 2, 36, 5180, 54, 2, -70, 40, {4, 0, 0, 0, 0}, {4, 0, 0, 0, 0}},
    {7, "802.11g", 9, 11, 2462, 11, 7, -88, 10, {3, 0, 9, 9, 9}, {1, 1, 1, 5, 3}},
};

// Writes one 46-byte entry at the offset; the caller must leave that much room. The protocol has
// 16 bytes (11 to 26) and gets no terminator of its own: a shorter text ends at the zeros the
// buffer was filled with.
void PutDetail(Bytes& b, size_t at, const Detail& d) {
    PutLittleW(b, at, d.id);
    const BYTE mac[6] = {0x00, 0x11, 0x22, 0xAA, 0xBB, BYTE(d.id)};
    std::memcpy(&b[at + 5], mac, 6);
    std::memcpy(&b[at + 11], d.protocol.data(), d.protocol.size());
    b[at + 27] = d.mode;
    b[at + 28] = d.channel;
    PutLittleW(b, at + 29, d.frequency);
    std::memcpy(&b[at + 31], d.security1.data(), 5);
    std::memcpy(&b[at + 36], d.security2.data(), 5);
    PutLittleW(b, at + 41, d.rate);
    b[at + 43] = d.prefix;
    b[at + 44] = BYTE(d.level);
    b[at + 45] = d.quality;
}

// A body of the type: end cause, the scan part, then the error code.
Bytes Body(WORD type, const Scan& s, BYTE cause = 0, BYTE origin = 0, BYTE error = 0) {
    // A type other than 450 and 563 falls into the 478 layout.
    const bool old = type == 450, big = type == 563;
    // The sizes follow from the tables. For 478, 50 entries of 42 bytes from 7 end at 2107, the
    // details start at 2108, and 50 of 46 bytes end at 4408. For 563 it is 200 entries: 8414 + 200
    // * 46 = 17614.
    const size_t scanSize = old ? 4358 : big ? 17614 : 4408;
    const size_t apEntry = old ? 41 : 42, apTable = big ? 13 : 7,
                 detailTable = old   ? 2058
                               : big ? 8414
                                     : 2108;
    const size_t counts = big ? 10 : 4, device = old ? 2 : 1;
    Bytes b(2 + scanSize + (old ? 0 : 1), 0);
    b[0] = cause;
    b[1] = origin;
    Bytes scan(scanSize, 0);
    scan[device] = s.devicePresent;
    scan[device + 1] = s.device;
    scan[counts] = s.apCount == 0xFF ? BYTE(s.aps.size()) : s.apCount;
    scan[counts + 1] = s.detailCount == 0xFF ? BYTE(s.details.size()) : s.detailCount;
    for (size_t i = 0; i < s.aps.size(); ++i) {
        const Ap& a = s.aps[i];
        // The SSID starts at 3 and has 32 bytes in the 450 layout, 33 in the others, which moves
        // the level and the rest of the entry by one.
        const size_t at = apTable + i * apEntry, rest = at + (old ? 35 : 36);
        PutLittleW(scan, at, a.id);
        std::memcpy(&scan[at + 3], a.ssid.data(), a.ssid.size());
        scan[rest] = BYTE(a.level);
        scan[rest + 1] = a.quality;
        scan[rest + 2] = a.seconds;
        scan[rest + 3] = a.minutes;
        PutLittleW(scan, rest + 4, a.hours);
    }
    for (size_t i = 0; i < s.details.size(); ++i)
        PutDetail(scan, detailTable + i * 46, s.details[i]);
    std::copy(scan.begin(), scan.end(), b.begin() + 2);
    // The 450 body has no error byte; its last byte is the quality of the 50th detail entry and
    // must stay untouched.
    if (!old) b.back() = error;
    return b;
}

const std::u16string kApLines = u";ID;SSID:;Signal level:;Signal quality:;Time:;\n"
                                u";1;Office;-55 dBm;80%;1:05:09;\n"
                                u";2;[Hidden];-70 dBm;40%;300:00:00;\n"
                                u";8;Cafe;-88 dBm;10%;0:59:59;\n";
const std::u16string kDetailHeader =
    u";ID;MAC:;Protocol:;Mode:;Channel:;Max. bitrate:;Signal level:;Signal quality:;"
    u"Encoding: 1;Group cipher 1;Pairwise cipher 1;Authentication suite 1;"
    u"Encoding: 2;Group cipher 2;Pairwise cipher 2;Authentication suite 2;\n";
// The empty protocol of entry 2 and the skipped blocks close up.
const std::u16string kDetailLines =
    u";1;00:11:22:aa:bb:00;802.11n;Master;6 (2.437 GHz);150 Mbit/s;-55 dBm;80%;WPA2;CCMP;CCMP;PSK;\n"
    u";2;00:11:22:aa:bb:01;Managed;36 (5.180 GHz);54 Mbit/s;-70 dBm;40%;\n"
    u";8;00:11:22:aa:bb:07;802.11g;!!! Unknown value !!!;11 (2.462 GHz);11 !!! Unknown value !!!bit/s;-88 "
    u"dBm;10%;"
    u"WPA2;WEP;WEP 40;WEP 104;!!! Unknown value !!!;\n";

class WlanScan : public MediaPages {
protected:
    // Exports afresh on each call, so the text belongs to the body opened last.
    std::u16string Section() { return CsvSection(ExportCsv(), u"WLAN"); }
};

TEST_P(WlanScan, TablesOfEachLayoutAndTheOldLayoutThroughItsCopy) {
    const Scan scan{1, 1, kAps, kDetails};
    const std::u16string block = u"WLAN;\n" + kApLines + kDetailHeader + kDetailLines;
    // One expected block serves the three types: the layouts differ in storage, not in the text
    // they give.
    for (const WORD type : {WORD(478), WORD(563), WORD(450)}) {
        SCOPED_TRACE(type);
        ASSERT_NE(Open({{type, Body(type, scan)}}), nullptr);
        EXPECT_EQ(Section(), block);
    }
}

TEST_P(WlanScan, SsidsFillingTheOldFieldAndCountsBeyondTheTable) {
    // With 32 characters the old field has no terminating zero, and the level byte (-40, 0xD8)
    // follows at once. Reading up to a zero would carry that byte into the name.
    Scan scan{0, 0, {{2, std::string(32, 'S'), -40, 99, 1, 2, 3}}, {}};
    scan.detailCount = 0;
    ASSERT_NE(Open({{450, Body(450, scan)}}), nullptr);
    EXPECT_EQ(Section(), u"WLAN;\n;ID;SSID:;Signal level:;Signal quality:;Time:;\n;3;" +
                             std::u16string(32, u'S') + u";-40 dBm;99%;3:02:01;\n" + kDetailHeader);
    // 60 of 50 entries: the table's 50 lines, the last entry read being the
    // table's own.
    Scan many{1, 1, {}, {}};
    // A 51st entry would start at 7 + 50 * 42 = 2107, one byte before the detail table, so the
    // count has to be capped at 50.
    many.apCount = 60;
    ASSERT_NE(Open({{478, Body(478, many)}}), nullptr);
    EXPECT_EQ(CsvLines(Section()).size(), 1 + 1 + 50 + 1u); // heading, header, entries, header
    // 250 is beyond the 200 entries and still differs from 0xFF, which Body replaces with the size
    // of the list.
    many.apCount = 250;
    ASSERT_NE(Open({{563, Body(563, many)}}), nullptr);
    EXPECT_EQ(CsvLines(Section()).size(), 1 + 1 + 200 + 1u);
}

TEST_P(WlanScan, DeviceRemovedEndCausesErrorsAndOtherTypeWords) {
    const Scan removed{1, 0, kAps, kDetails};
    const Scan full{1, 1, {}, {}};
    // One byte less than the full 4411 is enough for the record to give its heading and nothing
    // else.
    Bytes shortBody = Body(478, full);
    shortBody.pop_back();
    // Cause 2 brings the cause and origin lines; cause 1 brings neither, though its origin is 3.
    // Error 0 gives no error line. The flagged type word and the short body are the two bare
    // headings in the middle of the expected text.
    ASSERT_NE(Open({{478, Body(478, removed, 2, 3, 2)},
                    {478, Body(478, full, 1, 3, 0)},
                    {kFlagged | 478, Body(478, full)},
                    {478, shortBody},
                    {450, Body(450, removed, 2, 9)},
                    {563, Body(563, full, 0, 0, 9)}}),
              nullptr);
    const std::u16string empty = u";ID;SSID:;Signal level:;Signal quality:;Time:;\n" + kDetailHeader;
    // The factory's order: 450, then 478, then 563.
    EXPECT_EQ(Section(), u"WLAN;\n;Device removed.;\n;Cause:;Error;\n;Origin:;!!! Unknown value !!!;\n"
                         u"WLAN;\n;Device removed.;\n;Cause:;Error;\n;Origin:;PPP;\n;WLAN error:;Timeout;\n"
                         u"WLAN;\n" +
                             empty + u"WLAN;\nWLAN;\nWLAN;\n" + empty +
                             u";WLAN error:;!!! Unknown value !!!;\n");
}

TEST_P(WlanScan, PagesOfTheThreeTypesAreMadeInTheLineResultGroup) {
    ASSERT_NE(Open({{450, Body(450, Scan{})}, {478, Body(478, Scan{})}, {563, Body(563, Scan{})}}), nullptr);
    for (const WORD type : {WORD(450), WORD(478), WORD(563)}) {
        SCOPED_TRACE(type);
        // The cast keeps a null from Show null, so a missing page and a page of another class both
        // fail here.
        EXPECT_NE(dynamic_cast<CWlanPl*>(Show(u"Line Result", type)), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, WlanScan, ::testing::Values(5, 6));

} // namespace wlanscan_test
} // namespace mediatest
