// The WLAN connection page: the link rows of the three layouts and the two
// device layouts, the grey hidden SSID, and the CSV lines that differ from
// the grid.
#include "media_host.h"

#include <cstring>

#include "vlan/vlanresource.h"
#include "wlan/wlanconnectionpage.h"

namespace mediatest {
namespace wlanconnection_test {

// The defaults describe a normal link, so a test changes only the fields it is about. Status 3
// reads "Active", mode 2 "Managed" and prefix 2 gives the "M" of the bitrate. The two rates mean
// the same speed: the 16-bit one is 54 as shown, the 32-bit one is in thousandths, so 54000 also
// shows as 54. Noise and SNR are signed values kept in words.
struct Link {
    BYTE status = 3;
    std::string ssid = "HomeNet", oui = "Acme Radio", protocol = "IEEE 802.11g";
    BYTE ouiFlag = 1, mode = 2, channel = 6, prefix = 2;
    WORD frequency = 2437, rate = 54;
    DWORD rate32 = 54000;
    signed char level = -61;
    BYTE quality = 70;
    WORD noise = WORD(-92), snr = 31;
};

// Offsets count from the start of the body, where the link flag is at 1 and the link at 2. The
// device flag follows the link, so it is linkSize + 2.
struct Layout {
    WORD type;
    size_t linkSize, deviceFlag, size;
    int link; // 1 to 3
};
// The link grows with each layout: 22 bytes of OUI and 4 of noise and SNR make 65 into 91, and the
// wider rate makes that 93. Type 564 keeps the first link but adds a 6-byte MAC address after the
// device state, hence 75 instead of 69.
const Layout kLayouts[] = {
    {492, 65, 67, 69, 1}, {564, 65, 67, 75, 1}, {571, 91, 93, 101, 2}, {616, 93, 95, 103, 3}};

// An unlisted type falls back to the first layout. The flagged form isn't listed either, so bodies
// are built from the bare type even when the record is flagged.
const Layout& LayoutOf(WORD type) {
    for (const Layout& l : kLayouts)
        if (l.type == type) return l;
    return kLayouts[0];
}

// No terminator is copied; the zeroed body supplies it. The text must be shorter than its field,
// since nothing here checks the length: the SSID has 33 bytes and the protocol 16.
void PutText(Bytes& b, size_t at, const std::string& text) {
    std::memcpy(&b[at], text.data(), text.size());
}

Bytes Body(WORD type, const Link& k, BYTE linkFlag = 1, BYTE deviceFlag = 1, BYTE device = 1) {
    const Layout& l = LayoutOf(type);
    Bytes b(l.size, 0);
    b[1] = linkFlag;
    const size_t at = 2;
    b[at] = k.status;
    PutText(b, at + 1, k.ssid);
    const BYTE mac[6] = {0x00, 0x1A, 0x2B, 0xC3, 0xD4, 0xE5};
    std::memcpy(&b[at + 34], mac, 6);
    // From here p is the start of the part that all layouts share but at different offsets: 42
    // without the OUI and 64 with it.
    size_t p = at + 40;
    if (l.link > 1) {
        b[at + 40] = k.ouiFlag;
        PutText(b, at + 41, k.oui);
        p = at + 62;
    }
    PutText(b, p, k.protocol);
    b[p + 16] = k.mode;
    b[p + 17] = k.channel;
    PutLittleW(b, p + 18, k.frequency);
    // Layouts 1 and 2 store a 16-bit rate and then the prefix; layout 3 stores the prefix first
    // and then a 32-bit rate. The block is therefore 23 or 25 bytes long, and p moves on by that
    // much to reach the signal level.
    if (l.link < 3) {
        PutLittleW(b, p + 20, k.rate);
        b[p + 22] = k.prefix;
        p += 23;
    } else {
        b[p + 20] = k.prefix;
        PutLittleD(b, p + 21, k.rate32);
        p += 25;
    }
    b[p] = BYTE(k.level);
    b[p + 1] = k.quality;
    // These words close the link. In layout 3 the level is at 89 and SNR at 93, which ends exactly
    // at the device flag, 95.
    if (l.link > 1) {
        PutLittleW(b, p + 2, k.noise);
        PutLittleW(b, p + 4, k.snr);
    }
    b[l.deviceFlag] = deviceFlag;
    b[l.deviceFlag + 1] = device;
    // For type 492 the body ends here (67 + 2 = 69), so the check prevents a write past its end.
    if (l.deviceFlag + 2 < l.size) {
        const BYTE own[6] = {0xAA, 0xBB, 0xCC, 0x01, 0x02, 0x03};
        std::memcpy(&b[l.deviceFlag + 2], own, 6);
    }
    return b;
}

class WlanConnection : public MediaPages {
protected:
    CMDlgView* Show(WORD type, int nth = 0) { return MediaPages::Show(u"Line Result", type, nth); }
    std::u16string Section() { return CsvSection(ExportCsv(), u"Connection"); }
};

using Row = std::vector<std::u16string>;

TEST_P(WlanConnection, LinkAndDeviceRowsOfEachLayoutAndTheirLines) {
    // Only type 492 lists its full grid and lines. The others name just the rows that tell their
    // layout apart, and their empty CSV text isn't compared.
    const struct {
        WORD type;
        Rows rows;
        std::u16string csv;
    } cases[] = {
        {492,
         {{u"Link status:", u"Active"},
          {u"SSID:", u"HomeNet"},
          {u"AP MAC address:", u"00:1a:2b:c3:d4:e5"},
          {u"Protocol:", u"IEEE 802.11g"},
          {u"Mode:", u"Managed"},
          {u"Channel:", u"6 (2.437 GHz)"},
          {u"Current bitrate:", u"54 Mbit/s"},
          {u"Signal level:", u"-61 dBm"},
          {u"Signal quality:", u"70%"},
          {u"Device status:", u"Ready"}},
         u"Connection;\n;Link status:;Active;\n;SSID:;HomeNet;\n;AP MAC address:;00:1a:2b:c3:d4:e5;\n"
         u";Protocol:;IEEE 802.11g;\n;Mode:;Managed;\n;Channel:;6 (2.437 GHz);\n;Max. bitrate:;54 Mbit/s;\n"
         u";Signal level:;-61 dBm;\n;Signal quality:;70%;\n;Device status:;Ready;\n"},
        {564, {{u"Device status:", u"Ready"}, {u"MAC address:", u"aa:bb:cc:01:02:03"}}, u""},
        {571,
         {{u"OUI:", u"Acme Radio"},
          {u"Current bitrate:", u"54 Mbit/s"},
          {u"Noise:", u"-92 dBm"},
          {u"SNR:", u"31 dB"},
          {u"MAC address:", u"aa:bb:cc:01:02:03"}},
         u""},
        {616,
         {{u"OUI:", u"Acme Radio"},
          {u"Current bitrate:", u"54 MBit/s"},
          {u"Noise:", u"-92 dBm"},
          {u"SNR:", u"31 dB"}},
         u""},
    };
    // The unit differs by layout: the first two write "Mbit/s" and the third "MBit/s".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_NE(Open({{c.type, Body(c.type, Link{})}}), nullptr);
        ASSERT_NE(Show(c.type), nullptr);
        const Rows rows = GridTexts(Grid(IDC_MEDIA_SINGLE_GRID));
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0], (Row{u"Parameter", u"Value"}));
        for (const Row& row : c.rows)
            EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end())
                << std::string(row[0].begin(), row[0].end());
        if (c.type == 492) {
            EXPECT_EQ(Rows(rows.begin() + 1, rows.end()), c.rows);
            // The grid's "Current bitrate:" row is labelled "Max. bitrate:" in the CSV; the rest
            // matches the grid.
            EXPECT_EQ(Section(), c.csv);
        }
    }
}

TEST_P(WlanConnection, NoValuesHiddenSsidAndTheirLinesPerLayout) {
    Link k;
    // With no SSID the page shows "[Hidden]" in place of the name.
    k.ssid.clear();
    // Level -100 and quality 0 stand for no value and show as dashes, while 0x8004 in noise or SNR
    // removes the row altogether.
    k.level = -100;
    k.quality = 0;
    k.noise = k.snr = 0x8004;
    for (const WORD type : {WORD(492), WORD(571), WORD(616)}) {
        SCOPED_TRACE(type);
        ASSERT_NE(Open({{type, Body(type, k)}}), nullptr);
        ASSERT_NE(Show(type), nullptr);
        CSpreadSheet* grid = Grid(IDC_MEDIA_SINGLE_GRID);
        const Rows rows = GridTexts(grid);
        // Row 0 is the heading, row 1 the status and row 2 the SSID, so the index below needs
        // three rows.
        ASSERT_GE(rows.size(), 3u);
        EXPECT_EQ(rows[2], (Row{u"SSID:", u"[Hidden]"}));
        // The last argument false asks for the text colour. Only the hidden SSID is grey; the
        // status cell above it keeps the default.
        EXPECT_EQ(CellColour(grid, 2, 1, false), RGB(102, 102, 102));
        EXPECT_EQ(CellColour(grid, 1, 1, false), CLR_DEFAULT);
        EXPECT_NE(std::find(rows.begin(), rows.end(), Row{u"Signal level:", u"--- dBm"}), rows.end());
        EXPECT_NE(std::find(rows.begin(), rows.end(), Row{u"Signal quality:", u"--- %"}), rows.end());
        for (const Row& row : rows)
            EXPECT_TRUE(row[0] != u"Noise:" && row[0] != u"SNR:");
        // Layout 1 writes the numbers in the CSV, the others the grid's texts.
        const std::u16string csv = Section();
        EXPECT_NE(csv.find(u";SSID:;[Hidden];\n"), std::u16string::npos);
        EXPECT_NE(csv.find(type == 492 ? u";Signal level:;-100 dBm;\n;Signal quality:;0%;\n"
                                       : u";Signal level:;--- dBm;\n;Signal quality:;--- %;\n"),
                  std::u16string::npos)
            << std::string(csv.begin(), csv.end());
        EXPECT_EQ(csv.find(u"Noise"), std::u16string::npos);
    }
}

TEST_P(WlanConnection, FlagsCodesOtherSentinelsAndRecordsOfAnotherTypeWord) {
    // Each code lies outside the known ones. An unknown prefix replaces only the letter, which
    // leaves "54 !!! Unknown value !!!bit/s".
    Link odd;
    odd.status = 4;
    odd.mode = 7;
    odd.prefix = 4;
    // These neighbours of 0x8004 are no sentinels here: read as signed words they give -32768 and
    // -32765, and both rows stay.
    odd.noise = 0x8000;
    odd.snr = 0x8003;
    Bytes shortBody = Body(616, Link{});
    // One byte below the 103 of this layout is enough for the page to show only its heading.
    shortBody.pop_back();
    // The records are deliberately out of type order, so the CSV check at the end can tell file
    // order from the order of the export. Device state 0 reads "Device removed.", 1 "Ready" and 2
    // is unknown.
    ASSERT_NE(Open({{571, Body(571, odd, 1, 1, 0)},
                    {564, Body(564, Link{}, 0, 0)},
                    {kFlagged | 616, Body(616, Link{})},
                    {616, shortBody},
                    {492, Body(492, Link{}, 0, 1, 2)}}),
              nullptr);
    ASSERT_NE(Show(571), nullptr);
    const Rows rows = GridTexts(Grid(IDC_MEDIA_SINGLE_GRID));
    for (const Row& row :
         {Row{u"Link status:", u"!!! Unknown value !!!"}, Row{u"Mode:", u"!!! Unknown value !!!"},
          Row{u"Current bitrate:", u"54 !!! Unknown value !!!bit/s"}, Row{u"Noise:", u"-32768 dBm"},
          Row{u"SNR:", u"-32765 dB"}, Row{u"Device status:", u"Device removed."}})
        EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end())
            << std::string(row[1].begin(), row[1].end());
    // Three ways to an empty grid: both flags zero, a flagged type word and a short body. Each is
    // number 0, because the flagged 616 and the plain one are counted apart.
    for (const auto& [type, nth] :
         {std::pair{WORD(564), 0}, std::pair{WORD(kFlagged | 616), 0}, std::pair{WORD(616), 0}}) {
        SCOPED_TRACE(type);
        ASSERT_NE(Show(type, nth), nullptr);
        EXPECT_EQ(GridTexts(Grid(IDC_MEDIA_SINGLE_GRID)), (Rows{{u"Parameter", u"Value"}}));
    }
    // With the link flag at 0 the filled link is skipped, but the device row still appears: the
    // two flags work independently.
    ASSERT_NE(Show(492), nullptr);
    EXPECT_EQ(GridTexts(Grid(IDC_MEDIA_SINGLE_GRID)),
              (Rows{{u"Parameter", u"Value"}, {u"Device status:", u"!!! Unknown value !!!"}}));
    // Factory order: 492, 564, 571, 616 (flagged and short).
    const std::u16string csv = Section();
    // A record without rows still writes its heading. Type 492 gives a heading and one line, 564 a
    // heading alone, and then 571 starts its link lines.
    const std::u16string head =
        u"Connection;\n;Device status:;!!! Unknown value !!!;\nConnection;\nConnection;\n;Link";
    // The first characters end the last line of 571; the two bare headings are the flagged and the
    // short record.
    const std::u16string tail = u";\nConnection;\nConnection;\n";
    EXPECT_EQ(csv.substr(0, head.size()), head);
    EXPECT_EQ(csv.substr(csv.size() - tail.size()), tail);
}

INSTANTIATE_TEST_SUITE_P(Versions, WlanConnection, ::testing::Values(5, 6));

} // namespace wlanconnection_test
} // namespace mediatest
