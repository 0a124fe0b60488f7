// The four pages of group "Netscan": settings with progress, DHCP discovery,
// clients and services, on screen and in the CSV export.
#include "ipservice_host.h"

#include "spreadsheet.h"

namespace ipservicetest {
namespace netscan_test {

constexpr int kConfig = 7634, kResult = 7018;

// steps is the number of progress rows that read "Ok": 2 gives Ok for DHCP discovery and Clients
// and "Not Ok" for Services. A nonzero error adds the test error after them.
Bytes Info(BYTE shown, BYTE flag, BYTE steps, BYTE error) {
    Bytes b(23, 0);
    b[0] = 1;
    b[1] = 0, b[2] = 1, b[3] = 168, b[4] = 192;   // 192.168.1.0
    b[5] = 0, b[6] = 255, b[7] = 255, b[8] = 255; // 255.255.255.0
    b[9] = shown;
    b[10] = steps;
    b[11] = 7;
    b[12] = 5;
    // The time is stored smallest unit first: 7 and 5 in single bytes, then 100 as a word, shown
    // as 100:05:07. The leading part may therefore exceed two digits.
    PutLittleW(b, 13, 100);
    b[15] = flag;
    b[18] = error;
    return b;
}

TEST_P(IpServicePages, NetscanCommonProgressAndColours) {
    const int v = GetParam();
    ASSERT_NE(OpenProtocol(v, {viewerhost::Rec(v, 422, Info(1, 1, 2, 1))}), nullptr);
    CMDlgView* page = SelectInGroup(u"Netscan", 422);
    CSpreadSheet* result = PageGrid(page, kResult);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(viewerhost::GridTexts(PageGrid(page, kConfig)),
              (Rows{{u"Mode:", u"Auto"}, {u"Net address:", u"192.168.1.0"}, {u"Net mask:", u"255.255.255.0"}}));
    const Rows rows = viewerhost::GridTexts(result);
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ((Rows(rows.begin(), rows.begin() + 4)),
              (Rows{{u"DHCP discovery:", u"Ok"}, {u"Clients:", u"Ok"}, {u"Services:", u"Not Ok"}, {u"Time:", u"100:05:07"}}));
    EXPECT_EQ(rows[4][0], u"Test Error:"); // after the progress rows
    // Colours are read from the live grid and so must come before ExportCsv below, which rebuilds
    // the page.
    EXPECT_EQ(result->GetItemBkColour(0, 1), RGB(0, 255, 0));
    EXPECT_EQ(result->GetItemFgColour(0, 1), RGB(0, 0, 0));
    EXPECT_EQ(result->GetItemBkColour(2, 1), RGB(255, 0, 0));
    EXPECT_EQ(result->GetItemFgColour(2, 1), RGB(255, 255, 255));
    const Lines lines = viewerhost::CsvSectionLines(ExportCsv(), u"Common");
    // The title, three settings, three progress rows, the time and one test error line make 9.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ((Lines(lines.begin(), lines.begin() + 8)),
              (Lines{u"Common;", u";Mode:;Auto;", u";Net address:;192.168.1.0;", u";Net mask:;255.255.255.0;",
                     u";DHCP discovery:;Ok;", u";Clients:;Ok;", u";Services:;Not Ok;", u";Time:;100:05:07;"}));

    // The progress needs both the shown flag and the block's first byte.
    for (const auto& [shown, flag] : {std::pair<BYTE, BYTE>{0, 1}, {1, 0}}) {
        // Steps is 3 and the error 0, so neither a failed step nor a test error can add a row; an
        // empty grid shows that one cleared flag hides the progress.
        const std::vector<Rows> grids = Show(422, Info(shown, flag, 3, 0), u"Netscan", {kResult}, u"Common");
        EXPECT_TRUE(grids[0].empty());
        // The local lines above hides the fixture's member, so this-> is needed to reach what Show
        // stored. Four lines are the title and the three settings.
        EXPECT_EQ(this->lines.size(), 4u);
    }
}

TEST_P(IpServicePages, NetscanDhcpClientsAndServices) {
    Bytes dhcp(18, 0);
    PutIp(dhcp, 0, 192, 168, 1, 1);
    PutIp(dhcp, 12, 255, 255, 255, 0);
    PutLittleW(dhcp, 16, 254);
    std::vector<Rows> grids = Show(423, dhcp, u"Netscan", {kResult}, u"DHCP discovery");
    EXPECT_EQ(grids[0].size(), 6u);
    EXPECT_EQ(ValueOf(grids[0], u"Number of hosts:"), u"254");
    EXPECT_EQ(lines[4], u";Net mask:;255.255.255.0;");

    // 60 clients listed as 50; an empty name; ports joined.
    Bytes clients(2 + 203 * 60, 0);
    // The buffer really holds 60 entries of 203 bytes after a two-byte header, so the cut to 50
    // comes from the display limit and not from a short record.
    clients[0] = 60;
    for (size_t i = 0; i < 60; ++i) {
        const size_t e = 2 + 203 * i;
        PutIp(clients, e + 6, 192, 168, 1, BYTE(i + 10));
        if (i != 1) PutText(clients, e + 10, "pc" + std::to_string(i));
        PutText(clients, e + 61, "NB" + std::to_string(i));
        if (i == 0) {
            clients[e + 78] = 2;
            PutLittleW(clients, e + 79, 80);
            PutLittleW(clients, e + 81, 443);
        }
    }
    grids = Show(424, clients, u"Netscan", {kResult}, u"Clients");
    ASSERT_EQ(grids[0].size(), 51u);
    EXPECT_EQ(grids[0][0], (std::vector<std::u16string>{u"IP address", u"Name", u"NetBios name", u"Ports"}));
    EXPECT_EQ(grids[0][1], (std::vector<std::u16string>{u"192.168.1.10", u"pc0", u"NB0", u"80, 443"}));
    EXPECT_EQ(grids[0][2], (std::vector<std::u16string>{u"192.168.1.11", u"", u"NB1", u""}));
    ASSERT_EQ(lines.size(), 52u);
    EXPECT_EQ(lines[1], u";IP address;Name;NetBios name;Ports;");
    // The export drops empty cells: without a name the NetBios name moves up one column, while the
    // grid above keeps the blank cell.
    EXPECT_EQ(lines[3], u";192.168.1.11;NB1;");
    EXPECT_FALSE(PageVisible(SelectInGroup(u"Netscan", 424), 7688));
    // Byte 1 alone brings up the notice. The count was already 60 in the run before, and there
    // control 7688 stayed hidden.
    clients[1] = 1;
    grids = Show(424, clients, u"Netscan", {kResult}, u"Clients");
    EXPECT_EQ(lines.back(), u";More devices are active. They are not displayed!;");
    EXPECT_TRUE(PageVisible(SelectInGroup(u"Netscan", 424), 7688));

    // Services: 9 addresses over three rows; type 7 unknown; count 0 one row.
    Bytes services(515, 0);
    // The 515 bytes are five entries of 103, with the type at 0, the count at 1 and the addresses
    // from 3. The second entry's type is therefore at 103.
    services[0] = 1;
    services[1] = 9;
    for (size_t a = 0; a < 9; ++a)
        PutIp(services, 3 + 4 * a, 10, 0, 0, BYTE(a + 1));
    services[103] = 7;
    grids = Show(425, services, u"Netscan", {kResult}, u"Services");
    // Nine addresses at four to a row take three rows (4 + 4 + 1); the four entries with count 0
    // take one each, below the heading.
    ASSERT_EQ(grids[0].size(), 1u + 3u + 4u);
    EXPECT_EQ(grids[0][1], (std::vector<std::u16string>{u"Web", u"9", u"10.0.0.1,   10.0.0.2,   10.0.0.3,   10.0.0.4,   "}));
    EXPECT_EQ(grids[0][2], (std::vector<std::u16string>{u"", u"", u"10.0.0.5,   10.0.0.6,   10.0.0.7,   10.0.0.8,   "}));
    EXPECT_EQ(grids[0][3], (std::vector<std::u16string>{u"", u"", u"10.0.0.9"}));
    EXPECT_EQ(grids[0][4], (std::vector<std::u16string>{u"!!! Unknown value !!!", u"0", u""}));
    EXPECT_EQ(lines[4], u";Web;9;10.0.0.9;");
    EXPECT_EQ(lines[3], u";Web;9;10.0.0.5,   10.0.0.6,   10.0.0.7,   10.0.0.8,   ;");

    // A flagged record: the heading alone, the title line alone.
    grids = Show(425 | 0x8000, services, u"Netscan", {kResult}, u"Services");
    // The body is the one decoded just above, so only bit 15 of the type can have emptied the
    // page.
    EXPECT_EQ(grids[0], (Rows{{u"", u""}}));
    EXPECT_EQ(lines, Lines{u"Services;"});
}

} // namespace netscan_test
} // namespace ipservicetest
