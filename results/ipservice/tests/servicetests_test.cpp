// The single-record service tests: path MTU, text browser, port check and
// the IPv6 trace route, on screen and in the CSV export.
#include "ipservice_host.h"

#include "testkit/testkit.h"
#include "ui/render.h"

#include <cairo.h>

namespace ipservicetest {
namespace servicetests_test {

constexpr int kSettings = 7634, kResult = 7018, kPorts = 7019;
constexpr int kTraceConfig = 7378, kTraceDns = 7379, kTraceHops = 7380;

// A test error block at offset: code, exit status present and code.
void PutTestError(Bytes& b, size_t at, BYTE flag, BYTE error) {
    // In the path MTU and port check records this byte also decides whether the page shows a
    // result. The error code is written either way, so a test can tell which of the two is
    // displayed.
    b[at] = flag;
    b[at + 3] = error;
}

bool HasLabel(const Rows& rows, const std::u16string& label) {
    for (const auto& row : rows)
        if (!row.empty() && row[0] == label) return true;
    return false;
}

// ---- path MTU ----

Bytes PathMtu(BYTE flag, WORD size, BYTE version) {
    // The test error block at 198 fills the last eight bytes: 198 + 8 = 206.
    Bytes b(206, 0);
    b[0] = 0;
    PutIp(b, 1, 192, 0, 2, 1);
    PutLittleD(b, 81, 200);
    PutLittleW(b, 85, 3);
    // A count of 0 stands for no limit and is shown as "Continuous".
    PutLittleW(b, 87, 0);
    PutLittleW(b, 89, size);
    b[91] = version;
    PutTestError(b, 198, flag, 2);
    return b;
}

TEST_P(IpServicePages, PathMtu) {
    // The export section is titled "Ping" although the tab reads "Path MTU", so the CSV title has
    // to be passed separately.
    std::vector<Rows> grids = Show(490, PathMtu(1, 1472, 0), {}, {kSettings, kResult}, u"Path MTU", u"Ping");
    EXPECT_EQ(grids[0], (Rows{{u"Parameter", u"Value"},
                              {u"IPv4 address:", u"192.0.2.1"},
                              {u"Number of pings:", u"Continuous"},
                              {u"Delay:", u"200 ms"},
                              {u"Timeout:", u"3 s"}}));
    // A result with a test error: both on the screen, the result alone in CSV.
    EXPECT_EQ(Labels(grids[1]), (std::vector<std::u16string>{u"Parameter", u"Packet size:", u"IP version:", u"Test Error:"}));
    EXPECT_EQ(ValueOf(grids[1], u"Packet size:"), u"1472 Byte");
    // The export splits value and unit into two cells, so "200 ms" on the screen becomes
    // ";200;ms;".
    EXPECT_EQ(lines, (Lines{u"Ping;", u";IPv4 address:;192.0.2.1;", u";Number of pings:;Continuous;",
                            u";Delay:;200;ms;", u";Timeout:;3;s;", u";Packet size:;1472;Byte;",
                            u";IP version:;IPv4;"}));

    // No result: the test error alone, on screen and in CSV; a sentinel size
    // keeps its unit; IP version 251 has no row.
    grids = Show(490, PathMtu(0, 1472, 0), {}, {kResult}, u"Path MTU", u"Ping");
    EXPECT_EQ(Labels(grids[0]), (std::vector<std::u16string>{u"Parameter", u"Test Error:"}));
    // Six lines are the title, four settings and the test error. Only the start of the last is
    // compared, which leaves the error's wording free.
    EXPECT_TRUE(lines.size() == 6 && lines[5].rfind(u";Test Error:;", 0) == 0) << testing::PrintToString(lines);
    grids = Show(490, PathMtu(1, 0xFFFF, 251), {}, {kResult}, u"Path MTU", u"Ping");
    EXPECT_EQ(ValueOf(grids[0], u"Packet size:"), u"Not received (n/r)");
    EXPECT_FALSE(HasLabel(grids[0], u"IP version:"));
    // The size is the last line only because version 251 adds none after it. The unit cell stays
    // in the export, while the grid shows the sentinel text without it.
    EXPECT_EQ(lines.back(), u";Packet size:;Not received (n/r);Byte;");
}

// ---- text browser ----

TEST_P(IpServicePages, TextBrowser) {
    // Fifty slots of 37 bytes from 161 end at 161 + 1850 = 2011, where the eight-byte test error
    // block begins; 2011 + 8 = 2019.
    Bytes b(2019, 0);
    PutText(b, 0, "http://example.test/");
    PutText(b, 80, "http://example.test/home");
    // The count is larger than the 50 slots. Reading a 51st line would take its text from the test
    // error block, so both grid and export must stop at 50.
    b[160] = 60;
    for (size_t n = 0; n < 50; ++n)
        PutText(b, 161 + 37 * n, "line " + std::to_string(n + 1));
    std::fill(b.begin() + 161, b.begin() + 161 + 37, 'x'); // 37 characters, no zero byte
    b[161 + 37 * 2] = 0;                                   // an empty line
    b[2011] = 1;
    std::vector<Rows> grids = Show(526, b, {}, {kSettings, kResult}, u"Text browser");
    EXPECT_EQ(grids[0], (Rows{{u"Parameter", u"Value"}, {u"URL:", u"http://example.test/"}}));
    // The heading and the second URL come before the lines, so line n is in row n + 1.
    ASSERT_EQ(grids[1].size(), 2u + 50u);
    EXPECT_EQ(grids[1][2], (std::vector<std::u16string>{u"1. Line:", std::u16string(37, u'x')}));
    EXPECT_EQ(grids[1][3], (std::vector<std::u16string>{u"2. Line:", u"line 2"}));
    EXPECT_EQ(grids[1][4], (std::vector<std::u16string>{u"3. Line:", u""}));
    EXPECT_EQ(grids[1].back(), (std::vector<std::u16string>{u"50. Line:", u"line 50"}));
    ASSERT_EQ(lines.size(), 1u + 1u + 1u + 50u);
    EXPECT_EQ(lines[2], u";URL:;http://example.test/home;");
    EXPECT_EQ(lines[5], u";3. Line:;");

    // No result: the test error rows only.
    b[2011] = 0;
    // The error code is three bytes into the block, as in PutTestError: 2011 + 3 = 2014.
    b[2014] = 1;
    grids = Show(526, b, {}, {kResult}, u"Text browser");
    EXPECT_EQ(Labels(grids[0]), (std::vector<std::u16string>{u"Parameter", u"Test Error:"}));
    // The title, the first URL and the test error remain; the second URL and the text lines go
    // with the result, though their bytes are still in the record.
    EXPECT_EQ(lines.size(), 3u);
}

// ---- port check ----

Bytes PortCheck(BYTE flag, std::vector<std::array<BYTE, 4>> states) {
    // Each port takes six bytes after the 539-byte header: the port number as a word, then one
    // state byte each for TCP out, TCP in, UDP out and UDP in.
    Bytes b(539 + 6 * states.size(), 0);
    PutTestError(b, 0, flag, 2);
    b[8] = 2;
    PutText(b, 9, "host.example");
    // The timeout is stored in tenths of a second: 25 is shown as "2.5 s".
    b[89] = 25;
    PutText(b, 90, "80,443");
    PutText(b, 290, "user");
    PutText(b, 291 + 20, "secret");
    PutText(b, 391, "Office");
    b[431] = 251;
    b[538] = BYTE(states.size());
    for (size_t i = 0; i < states.size(); ++i) {
        PutLittleW(b, 539 + 6 * i, WORD(8000 + i));
        for (size_t s = 0; s < 4; ++s)
            b[539 + 6 * i + 2 + s] = states[i][s];
    }
    return b;
}

TEST_P(IpServicePages, PortCheckStatesAndColours) {
    const int v = GetParam();
    ASSERT_NE(OpenProtocol(v, {viewerhost::Rec(v, 600, PortCheck(1, {{2, 1, 3, 4}, {0, 5, 2, 2}}))}), nullptr);
    CMDlgView* page = SelectTab(u"Portcheck");
    CSpreadSheet* ports = PageGrid(page, kPorts);
    ASSERT_NE(ports, nullptr);
    // Two heading rows come first, so the first port is row 2 in the colour checks. States 1 to 4
    // read "-", "Ok", "T" and "X"; 0 and 5 give an empty cell.
    EXPECT_EQ(viewerhost::GridTexts(ports), (Rows{{u"Port", u"TCP", u"", u"UDP", u""},
                                                  {u"", u"Outgoing", u"Incoming", u"Outgoing", u"Incoming"},
                                                  {u"8000", u"Ok", u"-", u"T", u"X"},
                                                  {u"8001", u"", u"", u"Ok", u"Ok"}}));
    EXPECT_EQ(ports->GetFixedRowCount(), 2);
    // The colours follow the columns of port 8000, whose states are 2, 1, 3, 4, and not the
    // numeric order of the states.
    const COLORREF expected[] = {RGB(61, 156, 76), RGB(203, 200, 196), RGB(242, 241, 0), RGB(201, 0, 49)};
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(ports->GetItemBkColour(2, s + 1), expected[s]) << s;
    // States 0 and 5 keep the colour of a cell nobody coloured.
    EXPECT_EQ(ports->GetItemBkColour(3, 1), ports->GetItemBkColour(3, 0));
    EXPECT_EQ(ports->GetItemBkColour(3, 2), ports->GetItemBkColour(3, 0));
    const Rows settings = viewerhost::GridTexts(PageGrid(page, kSettings));
    // The password is replaced by five stars although it has six characters, so neither its text
    // nor its length is shown.
    EXPECT_EQ(settings, (Rows{{u"Parameter", u"Value"},
                              {u"Name", u"host.example"},
                              {u"Timeout:", u"2.5 s"},
                              {u"Ports:", u"80,443"},
                              {u"User Name:", u"user"},
                              {u"Password:", u"*****"},
                              {u"Profile name:", u"Office"}}));
    // The grid as drawn: the state cells in their colours.
    const std::filesystem::path png = tmp / "ports.png";
    ASSERT_TRUE(qx::ui::RenderWindowToPng(ports->GetSafeHwnd(), png.string().c_str()));
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.string().c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    int green = 0, red = 0;
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < cairo_image_surface_get_height(image); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(image); ++x) {
            // Rows are stepped by the stride because cairo may pad them beyond four bytes per
            // pixel. The byte order given here is that of a little-endian machine.
            const unsigned char* p = data + y * stride + 4 * x; // B, G, R, A
            // Only exact colour matches count, so smoothed text edges inside a cell are left out.
            // The limit of 100 pixels asks for a filled area without fixing the cell size.
            green += p[2] == 61 && p[1] == 156 && p[0] == 76;
            red += p[2] == 201 && p[1] == 0 && p[0] == 49;
        }
    // data points into the surface's own memory, so the surface may be released only after the
    // scan.
    cairo_surface_destroy(image);
    EXPECT_GT(green, 100);
    EXPECT_GT(red, 100);

    // With a result: the port lines in place of the test error.
    std::vector<Rows> grids = Show(600, PortCheck(1, {{2, 1, 3, 4}, {0, 5, 2, 2}}), {}, {kResult}, u"Portcheck");
    EXPECT_EQ(Labels(grids[0]), (std::vector<std::u16string>{u"Parameter"}));
    // Port 8001 has the states 0, 5, 2, 2. Its two blank TCP cells are dropped, and the two "Ok"
    // left are the UDP ones.
    EXPECT_EQ(lines, (Lines{u"Portcheck;", u";Name;host.example;", u";Timeout:;2.5 s;", u";Ports:;80,443;",
                            u";User Name:;user;", u";Password:;*****;", u";Profile name:;Office;",
                            u";8000;Ok;-;T;X;", u";8001;Ok;Ok;"}));
    // Without a result: ports on the screen, test error in both, no port lines.
    grids = Show(600, PortCheck(0, {{2, 2, 2, 2}, {1, 1, 1, 1}, {3, 3, 3, 3}}), {}, {kResult, kPorts}, u"Portcheck");
    EXPECT_TRUE(HasLabel(grids[0], u"Test Error:"));
    EXPECT_EQ(grids[1].size(), 5u);
    // The title, six settings and the test error make 8, so none of the three ports reached the
    // export.
    EXPECT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[7].rfind(u";Test Error:;", 0), 0u);
}

TEST_P(IpServicePages, PortCheckPrints) {
    if (!qx::testkit::ProgramInPath("pdftotext")) GTEST_SKIP() << "poppler tools missing";
    viewerhost::PdfPrinter printer(tmp);
    const int v = GetParam();
    ASSERT_NE(OpenProtocol(v, {viewerhost::Rec(v, 600, PortCheck(1, {{2, 1, 3, 4}, {4, 4, 2, 2}}))}), nullptr);
    // SendMessage returns once the command has been handled, so the PDF can be looked for straight
    // away.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(std::filesystem::exists(printer.Pdf()));
    const std::string text = printer.Text();
    for (const char* word : {"Portcheck", "host.example", "8000", "8001", "Outgoing", "Incoming"})
        EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
}

// ---- IPv6 trace route ----

// A type-299 record: the target, a DNS lookup, hops with probe times.
Bytes TraceV6(BYTE state, BYTE hops, WORD probes, BYTE family) {
    // The 25 hop entries of 120 bytes start at 205 and end the record exactly: 205 + 3000 = 3205.
    Bytes b(3205, 0);
    b[0] = state;
    b[3] = 1; // a test error
    b[8] = 2;
    PutText(b, 9, "target.example");
    PutLittleW(b, 8 + 81, 30);
    PutLittleW(b, 8 + 83, probes);
    PutLittleW(b, 8 + 85, 1000);
    b[97] = family;
    b[98] = 1;
    PutText(b, 99, "target.example");
    b[99 + 80] = 2;
    // This flag marks the IPv6 lookup as answered, so the address at 99 + 83 gets a row. The IPv4
    // flag at 99 + 99 is 0 and yields an error row instead.
    b[99 + 81] = 1;
    PutIpv6(b, 99 + 83, {0x2001, 0xdb8, 0, 0, 0, 0, 0, 7});
    b[99 + 99] = 0; // IPv4 lookup failed
    b[204] = hops;
    // The entries are filled whatever hops says, so the number of rows shown depends on the count
    // byte and the limit of 25, not on blank entries.
    for (size_t i = 0; i < 25; ++i) {
        const size_t e = 205 + 120 * i;
        // The second hop is marked unanswered but still gets an address, name and times. The page
        // must go by the flag and print "no answer" with dashes.
        b[e + 1] = i == 1 ? 0 : 1;
        if (family == 0)
            PutIp(b, e + 2, 10, 0, 0, BYTE(i + 1));
        else
            PutIpv6(b, e + 2, {0x2001, 0xdb8, 0, 0, 0, 0, 0, WORD(i + 1)});
        PutText(b, e + 18, "hop" + std::to_string(i + 1));
        // Ten words from offset 100 fill the entry up to 120. Probe p holds p + 1 except the
        // second, whose 0 is shown as "-"; three probes read 1 ms, -, 3 ms.
        for (size_t p = 0; p < 10; ++p)
            PutLittleW(b, e + 100 + 2 * p, WORD(p == 1 ? 0 : p + 1));
    }
    return b;
}

TEST_P(IpServicePages, TraceRouteV6) {
    std::vector<Rows> grids =
        Show(299, TraceV6(1, 30, 3, 1), {}, {kTraceConfig, kTraceDns, kTraceHops}, u"Traceroute");
    EXPECT_EQ(grids[0], (Rows{{u"Parameter", u"Value"},
                              {u"Destination:", u"target.example"},
                              {u"Maximum hops:", u"30"},
                              {u"Probes:", u"3"},
                              {u"Time out:", u"1000 ms"}}));
    EXPECT_EQ(Labels(grids[1]), (std::vector<std::u16string>{u"Parameter", u"DNS lookup destination:",
                                                              u"DNS lookup IPv4 address error:",
                                                              u"DNS lookup IPv6 address:"}));
    const Rows& hops = grids[2];
    ASSERT_EQ(hops.size(), 1u + 25u + 1u); // 25 hops, then the test error row
    // Three fixed columns are followed by one for each probe set in the record.
    EXPECT_EQ(hops[0], (std::vector<std::u16string>{u"No.", u"IP-Address", u"Name", u"Time 1", u"Time 2", u"Time 3"}));
    EXPECT_EQ(hops[1], (std::vector<std::u16string>{u"1", u"2001:0db8::0001", u"hop1", u"1 ms", u"-", u"3 ms"}));
    EXPECT_EQ(hops[2], (std::vector<std::u16string>{u"2", u"no answer", u"", u"-", u"-", u"-"}));
    EXPECT_EQ(hops.back()[0], u"Test Error:");
    // The export: target by its kind, the lookup, the hops, the test error.
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ((Lines(lines.begin(), lines.begin() + 5)),
              (Lines{u"Traceroute;", u";Name;target.example;", u";Maximum hops:;30;", u";Probes:;3;",
                     u";Time out:;1000;ms;"}));
    EXPECT_EQ(lines[5], u";DNS lookup destination:;target.example;");
    EXPECT_EQ(lines[8], u";No.;IP-Address;Name;Time 1;Time 2;Time 3;");
    EXPECT_EQ(lines[10], u";2;no answer;-;-;-;");
    // Nine lines come before the hops: the title, four settings, three lookup rows and the hop
    // heading. The 25 hops and the test error follow.
    EXPECT_EQ(lines.size(), 9u + 25u + 1u);

    // State 0: no hops; the DNS rows on the screen only; the test error in both.
    grids = Show(299, TraceV6(0, 3, 3, 0), {}, {kTraceDns, kTraceHops}, u"Traceroute");
    EXPECT_EQ(grids[0].size(), 4u);
    EXPECT_EQ(Labels(grids[1]), (std::vector<std::u16string>{u"No.", u"Test Error:"}));
    // The title, four settings and the test error make six; the three lookup rows seen in the grid
    // are not exported in this state.
    EXPECT_EQ(lines.size(), 6u);
    // State 2: the test error on the screen only; IPv4 hops; probes 0 and 12.
    grids = Show(299, TraceV6(2, 1, 0, 0), {}, {kTraceHops}, u"Traceroute");
    EXPECT_EQ(grids[0][1], (std::vector<std::u16string>{u"1", u"10.0.0.1", u"hop1"}));
    // The last line being the hop shows that the test error was left out of the export, and that a
    // count of 1 hides the other 24 filled entries.
    EXPECT_EQ(lines.back(), u";1;10.0.0.1;hop1;");
    grids = Show(299, TraceV6(2, 1, 12, 0), {}, {kTraceHops}, u"Traceroute");
    // Twelve probes are cut to the ten stored slots, which with number, address and name gives 13
    // columns. An eleventh would read into the next hop's entry.
    EXPECT_EQ(grids[0][0].size(), 13u); // at most ten probe columns
}

} // namespace servicetests_test
} // namespace ipservicetest
