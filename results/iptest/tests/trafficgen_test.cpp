// The traffic generator page through the test host: the configuration rows
// (bandwidth rounding, the three modes, the layouts' added rows, the bridge
// VLAN and the "L2 - " prefix of type 410), the Tx/Rx rows and rates, the
// relative loss, the destination state and its colours, the test error
// rows in the Tx/Rx grid, the CSV of types 289 and 332, and flagged and
// short records.
#include "iptest_host.h"

#include "iptestresource.h"
#include "mfc/afxres.h"

namespace iptest::trafficgen_test {

// Builds traffic generator records in several layouts from one body writer and compares the page's
// configuration, Tx/Rx and result grids, and the CSV section, with expected texts. A Layout says
// where the result block starts and how long the body is, Values holds the fields that the tests
// vary, and TrafficBody combines both into a record that is then opened and shown. The tests
// select the tab before they read its grids. The last two tests carry the same data on to the
// printout and to the drawn pixels.
constexpr int kConfig = IDC_TRAFFIC_GEN_CONFIG_GRID, kTxRx = IDC_TRAFFIC_GEN_TXRX_GRID,
              kResult = IDC_TRAFFIC_GEN_RESULT_GRID;

// config selects which fields TrafficBody adds to the configuration block, and resultAt is where
// that block ends. The block starts at 8, so type 289 with 35 bytes has its results at 43. For
// type 410 resultAt is the destination byte, and the results begin one byte later.
struct Layout {
    WORD type;
    int config;
    size_t resultAt, size;
};
// The tests pick layouts by their index in this table, which is neither the type nor the config
// number: index 4 is type 405 with config 4, index 1 is type 332 with config 2.
const Layout kLayouts[] = {{289, 1, 43, 81},  {332, 2, 57, 115}, {355, 3, 69, 127},
                           {383, 3, 69, 189}, {405, 4, 70, 190}, {410, 5, 73, 194}};

// The defaults give values that are easy to recognise: 2000 shows as 2 Mbit/s, 1234 as 12.34 %,
// and 3000000000 lies above the signed 32-bit range, so a signed reading would show. The member
// order matters, because one test fills the struct by position.
struct Values {
    DWORD bandwidth = 2000;
    BYTE mode = 0;
    DWORD txFrameRate = 123456, rxFrameRate = 500;
    DWORD framesOk = 3000000000u;
    WORD relativeLoss = 1234;
    BYTE destination = 1;
};

// A body of a layout: the values given, own address 192.168.0.1 (stored
// 1, 0, 168, 192), own port 5000, destination 02:00:5e:10:00:01 /
// 10.0.0.2:7, follow-up 2 s, TTL 64, IP protocol 0x11, layer L3, DHCP
// client, no VLAN (or the bridge VLAN 300 without priority in layout 2),
// VPI 8 / VCI 35; test time 1:02:03, line rates 1000 / 2000 kbit/s, Rx
// frames OK 7, errors 1, absolute loss 5.
Bytes TrafficBody(const Layout& l, const Values& v = {}) {
    Bytes b(l.size, 0);
    b[0] = 1;
    // c is the start of the configuration. s is 1 in the layouts that have an IP protocol byte at
    // c + 15, and it moves the fields behind that byte up by one.
    const size_t c = 8, s = l.config >= 4 ? 1 : 0;
    PutLittleD(b, c, v.bandwidth);
    // Times are stored as seconds, minutes and an hour word, so 3, 2, 1 is 1:02:03. The result
    // block uses the same form.
    b[c + 4] = v.mode, b[c + 5] = 3, b[c + 6] = 2, PutLittleW(b, c + 7, 1);
    // The frame count is written in every mode, but the page shows it only in mode 1. It needs all
    // 32 bits unsigned.
    PutLittleD(b, c + 9, 4000000000u);
    PutLittleW(b, c + 13, 1518);
    if (s) b[c + 15] = 0x11;
    // The DWORD goes in low byte first, while the MAC below is copied in reading order.
    PutLittleD(b, c + 15 + s, 0xC0A80001);
    PutLittleW(b, c + 19 + s, 5000);
    const BYTE mac[] = {0x02, 0x00, 0x5e, 0x10, 0x00, 0x01};
    std::copy(mac, mac + 6, b.begin() + long(c + 21 + s));
    PutLittleD(b, c + 27 + s, 0x0A000002);
    PutLittleW(b, c + 31 + s, 7);
    b[c + 33 + s] = 2, b[c + 34 + s] = 64;
    if (l.config == 2) {
        // The VLAN fields come first here. The priority 251 gives no row on the page, but the CSV
        // does write it.
        b[c + 35] = 1, PutLittleW(b, c + 36, 300), b[c + 38] = 251;
        b[c + 39] = 1, PutLittleD(b, c + 40, 0xFFFFFF00), PutLittleD(b, c + 44, 0xC0A800FE), b[c + 48] = 2;
    } else if (l.config >= 3) {
        // These layouts have 16 VLAN bytes at t, left zero for "No VLAN". Then comes the same
        // ten-byte group as in layout 2, from the 1 through mask and gateway to the 2.
        const size_t t = c + 35 + s;
        b[t + 16] = 1, PutLittleD(b, t + 17, 0xFFFFFF00), PutLittleD(b, t + 21, 0xC0A800FE), b[t + 25] = 2;
    }
    // With s at 1 the ten-byte group ends at c + 61, so these three bytes close the block at c +
    // 64, just before resultAt 73.
    if (l.config == 5) b[c + 62] = 8, PutLittleW(b, c + 63, 35);
    size_t r = l.resultAt;
    // Only type 410 has this byte. Advancing r keeps the offsets below the same for all types.
    if (l.type == 410) b[r++] = v.destination;
    PutLittleD(b, r, v.framesOk);
    // The fields from r on take 38 bytes, which is all that type 289 has: 43 + 38 = 81. Bytes
    // behind them in the longer layouts stay zero.
    b[r + 4] = 3, b[r + 5] = 2, PutLittleW(b, r + 6, 1);
    PutLittleD(b, r + 8, 1000);
    PutLittleD(b, r + 12, v.txFrameRate);
    PutLittleD(b, r + 16, 2000);
    PutLittleD(b, r + 20, 7);
    PutLittleD(b, r + 24, 1);
    PutLittleD(b, r + 28, 5);
    PutLittleW(b, r + 32, v.relativeLoss);
    // The Rx frame rate is stored last, far from the Tx frame rate at r + 12, so a record cut
    // short can lose one and keep the other.
    PutLittleD(b, r + 34, v.rxFrameRate);
    return b;
}

// These seven rows appear together and in this order in the layouts tested; the layouts differ in
// what stands before and after them.
const Cells kCommonConfig = {{u"L3 - Own IPv4:", u"192.168.0.1"},
                             {u"L4 - Own UDP port:", u"5000"},
                             {u"L2 - Destination MAC:", u"02:00:5e:10:00:01"},
                             {u"L3 - Destination IPv4:", u"10.0.0.2"},
                             {u"L4 - Destination UDP port:", u"7"},
                             {u"Follow-up time:", u"2 s"},
                             {u"TTL:", u"64"}};

// Bandwidth is cut down to whole Mbit/s but never below 1: 999 and 0 give 1, 1999 gives 1, 2000
// gives 2. Modes 0 and 1 add a row of their own, while mode 2 and an unknown mode add none.
TEST_P(IpTestVersions, TrafficGenBandwidthAndModes) {
    const int version = GetParam();
    struct Case {
        DWORD bandwidth;
        BYTE mode;
        Cells head; // bandwidth, mode and its row
    } cases[] = {
        {999, 0, {{u"Bandwidth:", u"1 Mbit/s"}, {u"Mode:", u"Time"}, {u"Duration:", u"1:02:03"}}},
        {1999,
         1,
         {{u"Bandwidth:", u"1 Mbit/s"}, {u"Mode:", u"Frames"}, {u"Number of frames:", u"4000000000"}}},
        {2000, 2, {{u"Bandwidth:", u"2 Mbit/s"}, {u"Mode:", u"Endless"}}},
        {0, 7, {{u"Bandwidth:", u"1 Mbit/s"}, {u"Mode:", u"!!! Unknown value !!!"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bandwidth);
        Values v;
        v.bandwidth = c.bandwidth, v.mode = c.mode;
        ASSERT_NE(OpenProtocol(version, {Rec(version, 289, TrafficBody(kLayouts[0], v))}), nullptr);
        ASSERT_NE(SelectTab(u"Traffic gen."), nullptr);
        EXPECT_EQ(
            Rows(GridTexts(Grid(kConfig))),
            Concat<std::vector<std::u16string>>({c.head, {{u"Frame size:", u"1518 Byte"}}, kCommonConfig}));
    }
}

TEST_P(IpTestVersions, TrafficGenConfigurationOfTheLaterLayouts) {
    const int version = GetParam();
    const Cells addresses = {{u"L3 - Net mask:", u"255.255.255.0"}, {u"L3 - Gateway:", u"192.168.0.254"}};
    // The later layouts start with the layer and put the IP mode after the frame size; type 289
    // has neither row.
    const Cells head = {
        {u"Layer:", u"L3"},         {u"Bandwidth:", u"2 Mbit/s"},   {u"Mode:", u"Time"},
        {u"Duration:", u"1:02:03"}, {u"Frame size:", u"1518 Byte"}, {u"IP mode:", u"DHCP client"}};
    const Cells protocol = {{u"L3 - IP protocol:", u"0x11"}};
    // layout is an index into kLayouts.
    struct Case {
        size_t layout;
        Cells rows;
    } cases[] = {
        {1, Concat<std::vector<std::u16string>>(
                {head, kCommonConfig, {{u"Bridge VLAN ID:", u"300"}}, addresses})},
        {2, Concat<std::vector<std::u16string>>(
                {head, kCommonConfig, {{u"VLAN mode:", u"No VLAN"}}, addresses})},
        {4, Concat<std::vector<std::u16string>>(
                {head, protocol, kCommonConfig, {{u"VLAN mode:", u"No VLAN"}}, addresses})},
        {5, Concat<std::vector<std::u16string>>({head,
                                                 protocol,
                                                 kCommonConfig,
                                                 {{u"L2 - VLAN mode:", u"No VLAN"}},
                                                 addresses,
                                                 {{u"L2 - VPI:", u"8"}, {u"L2 - VCI:", u"35"}}})},
    };
    for (const Case& c : cases) {
        const Layout& l = kLayouts[c.layout];
        SCOPED_TRACE(l.type);
        ASSERT_NE(OpenProtocol(version, {Rec(version, l.type, TrafficBody(l))}), nullptr);
        ASSERT_NE(SelectTab(u"Traffic gen."), nullptr);
        EXPECT_EQ(Rows(GridTexts(Grid(kConfig))), c.rows);
        // The CSV: no "L2 - " prefix, the bridge tag as a plain tag with its
        // priority.
        const std::vector<std::u16string> lines = Section(ExportCsv(), u"Traffic gen.");
        // Compares whole lines, so a line with the prefix does not count as the one without it.
        auto has = [&](const std::u16string& line) {
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        };
        // Layout 2 has a bridge tag in place of the VLAN mode, so exactly one of these two lines
        // is expected for each type.
        EXPECT_EQ(has(u";VLAN mode:;No VLAN;"), l.config >= 3);
        EXPECT_EQ(has(u";VLAN priority:;251;"), l.config == 2);
        EXPECT_FALSE(has(u";L2 - VLAN mode:;No VLAN;"));
    }
}

TEST_P(IpTestVersions, TrafficGenResultRowsAndCsv) {
    const int version = GetParam();
    // Rates below 1000 kbit/s as 1 with the decimals of the layout.
    ASSERT_NE(OpenProtocol(version,
                           {Rec(version, 289, TrafficBody(kLayouts[0])),
                            Rec(version, 332, TrafficBody(kLayouts[1], Values{2000, 0, 500, 123456, 7, 0}))}),
              nullptr);
    ASSERT_NE(SelectTab(u"Traffic gen.", 0), nullptr);
    // Type 289 shows two decimals, so 123456 is rounded to 123.46, and the 500 is raised to 1.00.
    // Tx has no error count and shows "-".
    EXPECT_EQ(GridTexts(Grid(kTxRx)), (Cells{{u"", u"Tx", u"Rx"},
                                             {u"Frame rate:", u"123.46 Mbit/s", u"1.00 Mbit/s"},
                                             {u"Line rate:", u"1.00 Mbit/s", u"2.00 Mbit/s"},
                                             {u"Frames OK:", u"3000000000", u"7"},
                                             {u"Frames error:", u"-", u"1"}}));
    EXPECT_EQ(Rows(GridTexts(Grid(kResult))), (Cells{{u"Test time:", u"1:02:03"},
                                                     {u"Frame loss absolute:", u"5"},
                                                     {u"Frame loss relative:", u"12.34 %"}}));
    ASSERT_NE(SelectTab(u"Traffic gen.", 1), nullptr);
    // Type 332 shows three decimals, so the same 123456 appears unrounded as 123.456.
    EXPECT_EQ(Rows(GridTexts(Grid(kTxRx))), (Cells{{u"Frame rate:", u"1.000 Mbit/s", u"123.456 Mbit/s"},
                                                   {u"Line rate:", u"1.000 Mbit/s", u"2.000 Mbit/s"},
                                                   {u"Frames OK:", u"7", u"7"},
                                                   {u"Frames error:", u"-", u"1"}}));
    // The four rows at the end belong to the 20 bytes behind the result fields, two addresses of 4
    // and two MACs of 6 bytes. TrafficBody leaves them zero, and the page still shows them.
    EXPECT_EQ(Rows(GridTexts(Grid(kResult))), (Cells{{u"Test time:", u"1:02:03"},
                                                     {u"Frame loss absolute:", u"5"},
                                                     {u"Frame loss relative:", u"0.00 %"},
                                                     {u"L3 - Own IPv4:", u"0.0.0.0"},
                                                     {u"L3 - Destination IPv4:", u"0.0.0.0"},
                                                     {u"Own MAC:", u"00:00:00:00:00:00"},
                                                     {u"L2 - Destination MAC:", u"00:00:00:00:00:00"}}));
    const std::u16string csv = ExportCsv();
    // In the CSV a value and its unit are separate fields, and the rates and the loss further down
    // use a decimal comma where the grid has a point.
    const std::vector<std::u16string> config289 = {u";Bandwidth:;2;Mbit/s;",
                                                   u";Mode:;Time;",
                                                   u";Duration:;1:02:03;",
                                                   u";Frame size:;1518;Byte;",
                                                   u";L3 - Own IPv4:;192.168.0.1;",
                                                   u";L4 - Own UDP port:;5000;",
                                                   u";L2 - Destination MAC:;02:00:5e:10:00:01;",
                                                   u";L3 - Destination IPv4:;10.0.0.2;",
                                                   u";L4 - Destination UDP port:;7;",
                                                   u";Follow-up time:;2;s;",
                                                   u";TTL:;64;"};
    EXPECT_EQ(Section(csv, u"Traffic gen.", 0),
              Concat<std::u16string>({{u"Traffic gen.;"},
                                      config289,
                                      {u";Tx;Rx;", u";Frame rate:;123,46;Mbit/s;1,00;Mbit/s;",
                                       u";Line rate:;1,00;Mbit/s;2,00;Mbit/s;", u";Frames OK:;3000000000;7;",
                                       u";Frames error:;-;1;", u";Test time:;1:02:03;",
                                       u";Frame loss absolute:;5;", u";Frame loss relative:;12,34;%;"}}));
    const std::vector<std::u16string> lines332 = Section(csv, u"Traffic gen.", 1);
    const std::vector<std::u16string> tail332 = {u";Tx;Rx;",
                                                 u";Frame rate:;1,000;Mbit/s;123,456;Mbit/s;",
                                                 u";Line rate:;1,000;Mbit/s;2,000;Mbit/s;",
                                                 u";Frames OK:;7;7;",
                                                 u";Frames error:;-;1;",
                                                 u";Test time:;1:02:03;",
                                                 u";Frame loss absolute:;5;",
                                                 u";Frame loss relative:;0,00;%;",
                                                 u";L3 - Own IPv4:;0.0.0.0;",
                                                 u";L3 - Destination IPv4:;0.0.0.0;",
                                                 u";Own MAC:;00:00:00:00:00:00;",
                                                 u";L2 - Destination MAC:;00:00:00:00:00:00;"};
    ASSERT_GT(lines332.size(), tail332.size());
    EXPECT_EQ(std::vector<std::u16string>(lines332.end() - long(tail332.size()), lines332.end()), tail332);
    EXPECT_EQ(lines332[1], u";Layer:;L3;");
}

// Code 1 is green with black text, 2 and 4 are red with white text, and 3 keeps the normal
// colours.
TEST_P(IpTestVersions, TrafficGenDestinationReachedColours) {
    const int version = GetParam();
    CSpreadSheet defaults;
    struct Case {
        BYTE code;
        std::u16string text;
        bool coloured;
        COLORREF background, foreground;
    } cases[] = {
        {1, u"OK", true, RGB(0, 255, 0), RGB(0, 0, 0)},
        {3, u"Active", false, 0, 0},
        {4, u"FAIL", true, RGB(255, 0, 0), RGB(255, 255, 255)},
        {2, u"FAIL", true, RGB(255, 0, 0), RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        Values v;
        v.destination = c.code;
        ASSERT_NE(OpenProtocol(version, {Rec(version, 410, TrafficBody(kLayouts[5], v))}), nullptr);
        ASSERT_NE(SelectTab(u"Traffic gen."), nullptr);
        // The pointer is used only before ExportCsv, since the export pumps messages and a page
        // rebuild could free the grid.
        CSpreadSheet* grid = Grid(kResult);
        ASSERT_NE(grid, nullptr);
        const Cells rows = Rows(GridTexts(grid));
        ASSERT_GE(rows.size(), 4u);
        EXPECT_EQ(rows[0], (std::vector<std::u16string>{u"Destination reached:", c.text}));
        EXPECT_EQ(rows[1], (std::vector<std::u16string>{u"Test time:", u"1:02:03"}));
        EXPECT_EQ(rows[3], (std::vector<std::u16string>{u"Frame loss relative:", u"12.34 %"}));
        // The rows about the own port follow the three loss and time rows; only the prefix of 11
        // characters is compared.
        EXPECT_EQ(rows[4][0].substr(0, 11), u"Own port - ");
        if (c.coloured) {
            // Grid row 0 is the heading, so rows[0] is grid row 1, and column 1 holds its value.
            EXPECT_EQ(grid->GetItemBkColour(1, 1), c.background);
            EXPECT_EQ(grid->GetItemFgColour(1, 1), c.foreground);
        } else {
            // The plain state is checked against the test time cell below it, which spares the
            // test from knowing the default colours.
            EXPECT_EQ(grid->GetItemBkColour(1, 1), grid->GetItemBkColour(2, 1));
            EXPECT_EQ(grid->GetItemFgColour(1, 1), grid->GetItemFgColour(2, 1));
        }
        // No destination line in the CSV.
        const std::vector<std::u16string> lines = Section(ExportCsv(), u"Traffic gen.");
        for (const std::u16string& line : lines)
            EXPECT_EQ(line.find(u"Destination reached"), std::u16string::npos);
    }
}

TEST_P(IpTestVersions, TrafficGenTestErrorFlaggedAndShortRecords) {
    const int version = GetParam();
    Bytes failed = TrafficBody(kLayouts[0]);
    // Byte 0 is 1 in a normal body; with 0 the page shows the error rows. Bytes 3 to 7 lie before
    // the configuration at 8, which therefore stays intact.
    failed[0] = 0, failed[3] = 1, failed[4] = 1, failed[5] = 8, PutLittleW(failed, 6, 42);
    Bytes cut = TrafficBody(kLayouts[0]);
    // Of the loss word at 43 + 32 one byte is left, and the Rx frame rate behind it is gone.
    cut.resize(43 + 33); // the result block ends inside the relative loss
    ASSERT_NE(OpenProtocol(version, {Rec(version, 289, failed), Rec(version, 289, cut),
                                     Rec(version, 0x8000 | 332, TrafficBody(kLayouts[1]))}),
              nullptr);
    ASSERT_NE(SelectTab(u"Traffic gen.", 0), nullptr);
    // Bandwidth, mode, duration and frame size plus the seven common rows: a failed test still
    // shows its whole configuration.
    EXPECT_EQ(Rows(GridTexts(Grid(kConfig))).size(), 11u);
    const Cells error = Rows(GridTexts(Grid(kTxRx)));
    ASSERT_EQ(error.size(), 3u);
    EXPECT_EQ(error[0][0], u"Test Error:");
    EXPECT_EQ(error[2][1], u"42");
    // Only the heading is left, as the error rows stand in the Tx/Rx grid instead.
    EXPECT_EQ(GridTexts(Grid(kResult)).size(), 1u);
    ASSERT_NE(SelectTab(u"Traffic gen.", 1), nullptr);
    // The frame rate row is missing altogether, although the Tx value is still in the record,
    // because its Rx half was cut off.
    EXPECT_EQ(Rows(GridTexts(Grid(kTxRx))), (Cells{{u"Line rate:", u"1.00 Mbit/s", u"2.00 Mbit/s"},
                                                   {u"Frames OK:", u"3000000000", u"7"},
                                                   {u"Frames error:", u"-", u"1"}}));
    EXPECT_EQ(Rows(GridTexts(Grid(kResult))),
              (Cells{{u"Test time:", u"1:02:03"}, {u"Frame loss absolute:", u"5"}}));
    ASSERT_NE(SelectTab(u"Traffic gen.", 2), nullptr);
    // The flagged record fills none of the three grids, and its CSV section further down has only
    // the title.
    for (int id : {kConfig, kTxRx, kResult})
        EXPECT_EQ(GridTexts(Grid(id)).size(), 1u) << id;
    const std::u16string csv = ExportCsv();
    const std::vector<std::u16string> first = Section(csv, u"Traffic gen.", 0);
    ASSERT_EQ(first.size(), 1u + 11u + 3u);
    EXPECT_EQ(first[12].substr(0, 13), u";Test Error:;");
    EXPECT_EQ(Section(csv, u"Traffic gen.", 2), (std::vector<std::u16string>{u"Traffic gen.;"}));
}

TEST_F(IpPagePrint, TheTrafficGeneratorRowsArePrinted) {
    ASSERT_NE(OpenProtocol(6, {Rec(6, 410, TrafficBody(kLayouts[5]))}), nullptr);
    // SendMessage returns only after the command has been handled, so the printout can be read
    // right after it.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    const std::string text = PrintedText();
    // The texts come from all three grids: rates and frames from Tx/Rx, the destination from the
    // result grid and the VPI from the configuration.
    for (const char* row : {"Frame rate:", "123.456 Mbit/s", "Line rate:", "Frames OK:", "3000000000",
                            "Frames error:", "Destination reached:", "L2 - VPI:"})
        EXPECT_NE(text.find(row), std::string::npos) << row << "\n" << text;
}

// The default destination code 1 should paint the value cell of the first result row green. This
// looks at the drawn pixels, where the colour test above asks the grid for its settings.
TEST_F(IpTestPages, TheDestinationCellIsRenderedGreen) {
    ASSERT_NE(OpenProtocol(6, {Rec(6, 410, TrafficBody(kLayouts[5]))}), nullptr);
    CMDlgView* page = SelectTab(u"Traffic gen.");
    ASSERT_NE(page, nullptr);
    const std::filesystem::path png = tmp / "trafficgen410.png";
    ASSERT_TRUE(qx::testkit::RenderToPng(page->GetSafeHwnd(), png.string()));
    EXPECT_GT(std::filesystem::file_size(png), 0u);
    CSpreadSheet* grid = Grid(kResult);
    ASSERT_NE(grid, nullptr);
    CRect cell;
    ASSERT_TRUE(grid->GetCellRect(1, 1, &cell));
    // The middle of the cell's right half lies beyond the text "OK".
    const int x = cell.left + cell.Width() * 3 / 4, y = cell.top + cell.Height() / 2;
    EXPECT_EQ(qx::testkit::PixelAt(grid->GetSafeHwnd(), x, y), RGB(0, 255, 0));
    // One cell height further down is the test time row, which must not be green, so the colour is
    // limited to the one cell.
    EXPECT_NE(qx::testkit::PixelAt(grid->GetSafeHwnd(), x, y + cell.Height()), RGB(0, 255, 0));
}

} // namespace iptest::trafficgen_test
