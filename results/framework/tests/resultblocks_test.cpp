// The shared result blocks: grid and CSV forms of each block side by side,
// with the grid's row growth, and the reader forms on short records.
#include "GridCtrl.h"
#include "errortexts.h"
#include "mdlgview.h"
#include "mptest_util.h"
#include "resultblocks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace mptest;

namespace {

using Rows = std::vector<std::pair<CString, CString>>;

// What a grid form leaves behind. The row count and the counter are kept apart from the texts
// because a form may write into existing rows, add rows or cut the grid, and the texts alone would
// not show which.
struct GridRun {
    Rows rows;   // the rows written, from the counter's start
    int count;   // the grid's rows afterwards
    int counter; // the counter afterwards
};

// Runs a grid form on a grid of `rows` rows with the counter at `start`.
GridRun RunGrid(const std::function<void(CGridCtrl*, int*)>& fill, int rows = 0, int start = 0) {
    // Two columns are enough: the label goes into column 0 and the value into column 1.
    CGridCtrl grid;
    grid.SetColumnCount(2);
    grid.SetRowCount(rows);
    int counter = start;
    fill(&grid, &counter);
    GridRun run{{}, grid.GetRowCount(), counter};
    // Rows before the start belong to the caller and are left out. The second bound keeps the loop
    // inside the grid if a form moves the counter past the last row.
    for (int r = start; r < counter && r < grid.GetRowCount(); ++r)
        run.rows.push_back({grid.GetItemText(r, 0), grid.GetItemText(r, 1)});
    return run;
}

// Runs a CSV form and reads its lines ";label;value;" back.
Rows RunCsv(const std::function<BOOL(HANDLE)>& write) {
    TempDir dir;
    std::string path = dir.File("rows.csv");
    HANDLE file = CreateFileW(CString(qx::FromUtf8(path).c_str()), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    // A non-fatal check, since gtest's fatal ones cannot be used in a function that returns a
    // value.
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(write(file));
    // The file was opened with share mode 0, so it is closed before it is read back.
    CloseHandle(file);
    Bytes b = ReadBytes(path);
    std::u16string text;
    // Joins two bytes to one UTF-16 unit, low byte first: 0x3B 0x00 becomes a semicolon.
    for (size_t i = 0; i + 1 < b.size(); i += 2)
        text += char16_t(b[i] | (b[i + 1] << 8));
    Rows rows;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(u'\n', pos);
        std::u16string line = text.substr(pos, end - pos);
        pos = end + 1;
        EXPECT_EQ(line.front(), u';');
        EXPECT_EQ(line.back(), u';');
        // The search starts at 1 to pass the leading semicolon. In ";Cause:;User;" it finds index
        // 7, so the label is the 6 characters from 1 and the value the 13 - 7 - 2 = 4 characters
        // from 8.
        size_t mid = line.find(u';', 1);
        rows.push_back({CString(line.substr(1, mid - 1).c_str()),
                        CString(line.substr(mid + 1, line.size() - mid - 2).c_str())});
    }
    return rows;
}

// The text the forms show for a value they have no name for. Some cases expect it in one form
// only, where grid and CSV know different values.
const CString kUnknown = u"!!! Unknown value !!!";

// Makes rows readable in a failure message, as label=value pairs; it plays no part in the
// comparison.
std::string Show(const Rows& rows) {
    std::string s;
    for (auto& [l, v] : rows)
        s += std::string(CStringA(l).GetString()) + "=" + CStringA(v).GetString() + " | ";
    return s;
}

// One block run through both forms. The expected rows are held separately because the forms may
// differ in labels, in order and in which rows they write. The forms get a bare pointer without a
// length, so the block must be as large as its form expects.
struct BlockCase {
    const char* name;
    Bytes block;
    std::function<void(const BYTE*, CGridCtrl*, int*)> grid;
    std::function<BOOL(const BYTE*, HANDLE)> csv;
    Rows gridRows;
    Rows csvRows;
};

// Builds a block of zeros with single bytes set by offset, so a case names only the bytes that
// matter to it. If an offset is given twice, the later value stays.
Bytes Block(size_t size, std::initializer_list<std::pair<size_t, BYTE>> bytes) {
    Bytes b(size, 0);
    for (auto [at, v] : bytes)
        b[at] = v;
    return b;
}

TEST(ResultBlocks, GridAndCsvFormsSideBySide) {
    // Ties three title numbers to both address forms, so that the two cannot be run with different
    // labels. The inner lambdas must capture by value: they are called long after the parameters
    // a, b and c are gone.
    auto ip = [](UINT a, UINT b, UINT c) {
        return std::make_pair(
            std::function<void(const BYTE*, CGridCtrl*, int*)>(
                [=](const BYTE* p, CGridCtrl* g, int* r) { FillGridIpAddress(p, a, b, c, g, r); }),
            std::function<BOOL(const BYTE*, HANDLE)>(
                [=](const BYTE* p, HANDLE f) { return WriteCsvIpAddress(p, a, b, c, f); }));
    };
    auto [ipGrid, ipCsv] = ip(5197, 5198, 59494);
    // The destination ends at the first zero byte, so it reads "ho". The address is stored low
    // byte first: 4, 3, 2, 1 at bytes 101 to 104 are shown as 1.2.3.4.
    Bytes dns = Block(
        105,
        {{0, 'h'}, {1, 'o'}, {80, 2}, {99, 1}, {101, 4}, {102, 3}, {103, 2}, {104, 1}, {81, 0}, {82, 1}});
    // The values 100, 200, 5 and 30 at bytes 22, 26, 30 and 31 return in the expected rows as the
    // two AS numbers, the hop limit and the timeout. All differ, so a mixed-up offset would show.
    Bytes bgp = Block(33, {{0, 1}, {1, 2}, {22, 100}, {26, 200}, {30, 5}, {31, 30}});
    // The MAC address at bytes 3 to 8 is shown in stored order, while the gateway at 54 to 57 is a
    // number with its low byte first: 1, 0, 0, 10 becomes 10.0.0.1. Byte 2 selects the layer, 0
    // for L1 and 1 for L2.
    Bytes port = Block(58, {{0, 3},
                            {1, 253},
                            {2, 1},
                            {3, 0x00},
                            {4, 0x1A},
                            {5, 0x3C},
                            {6, 0x4D},
                            {7, 0x5E},
                            {8, 0x6F},
                            {53, 2},
                            {54, 1},
                            {57, 10}});
    // After the mode byte each tag takes five bytes: ID, priority, TPID, with both words low byte
    // first. VLAN 1 starts at byte 1 with ID 7 and TPID 0x8100, VLAN 2 at byte 6 with ID 8 and
    // TPID 0x88a8. Priority 251 stands for none and drops the priority row.
    Bytes vlan =
        Block(16, {{0, 2}, {1, 7}, {3, 251}, {4, 0x00}, {5, 0x81}, {6, 8}, {8, 3}, {9, 0xa8}, {10, 0x88}});
    // Expected error texts come from the same tables the forms are checked against, so a case
    // tests which table and number is chosen, not the wording.
    CErrors errors;
    // Numbers inside the blocks are stored low byte first as well. In the exit status case bytes 6
    // and 7, 0x94 and 0x01, make 0x0194, which is 404. In the active service case bytes 2 to 4
    // hold seconds, minutes and hours, so 9, 5, 2 reads 2:05:09.
    BlockCase cases[] = {
        {"IPv4 shows the number from its top byte",
         Block(81, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}),
         ipGrid,
         ipCsv,
         {{u"IPv4 address:", u"4.3.2.1"}},
         {{u"IPv4 address:", u"4.3.2.1"}}},
        {"unknown address type",
         Block(81, {{0, 7}}),
         ipGrid,
         ipCsv,
         {{u"Name", kUnknown}},
         {{u"Name", kUnknown}}},
        {"DNS family 2: v4 valid, v6 error",
         dns,
         [](auto p, auto g, auto r) { FillGridDnsLookup(p, g, r); },
         [](auto p, auto f) { return WriteCsvDnsLookup(p, f); },
         {{u"DNS lookup destination:", u"ho"},
          {u"DNS lookup IPv4 address:", u"1.2.3.4"},
          {u"DNS lookup IPv6 address error:", errors.GetResultErrorText(1)}},
         {{u"DNS lookup destination:", u"ho"},
          {u"DNS lookup IPv4 address:", u"1.2.3.4"},
          {u"DNS lookup IPv6 address error:", errors.GetResultErrorText(1)}}},
        {"DNS family 3: destination only",
         Block(105, {{0, 'x'}, {80, 3}}),
         [](auto p, auto g, auto r) { FillGridDnsLookup(p, g, r); },
         [](auto p, auto f) { return WriteCsvDnsLookup(p, f); },
         {{u"DNS lookup destination:", u"x"}},
         {{u"DNS lookup destination:", u"x"}}},
        {"BGP: prefix in the grid, address second in CSV",
         bgp,
         [](auto p, auto g, auto r) { FillGridBgpSettings(p, g, r, TRUE); },
         [](auto p, auto f) { return WriteCsvBgpSettings(p, f); },
         {{u"L3 - BGP - mode:", u"On"},
          {u"L3 - BGP - AS number ZODOV:", u"100"},
          {u"L3 - BGP - AS number neighbor router:", u"200"},
          {u"L3 - BGP - IP name neighbor router:", kUnknown},
          {u"L3 - BGP - Multihop (TTL):", u"5"},
          {u"L3 - BGP - Connect timeout:", u"30 s"}},
         {{u"BGP - mode:", u"On"},
          {u"Name", kUnknown},
          {u"BGP - AS number ZODOV:", u"100"},
          {u"BGP - AS number neighbor router:", u"200"},
          {u"BGP - Multihop (TTL):", u"5"},
          {u"BGP - Connect timeout:", u"30 s"}}},
        {"port: loop only in the grid, gateway without type",
         port,
         [](auto p, auto g, auto r) { FillGridPortSettings(p, TRUE, g, r, FALSE); },
         [](auto p, auto f) { return WriteCsvPortSettings(p, TRUE, f, FALSE); },
         {{u"Own port - Interface:", u"Loop"},
          {u"Own port - Layer:", u"L2"},
          {u"Own port - MAC address:", u"00:1a:3c:4d:5e:6f"},
          {u"Own port - Gateway:", u"10.0.0.1"}},
         {{u"Own port - Interface:", kUnknown},
          {u"Own port - Layer:", u"L2"},
          {u"Own port - MAC address:", u"00:1a:3c:4d:5e:6f"},
          {u"Own port - Gateway:", u"10.0.0.1"}}},
        {"port: access interface wins, gateway type shown",
         Block(58, {{0, 1}, {1, 4}, {53, 2}}),
         [](auto p, auto g, auto r) { FillGridPortSettings(p, FALSE, g, r, TRUE); },
         [](auto p, auto f) { return WriteCsvPortSettings(p, FALSE, f, TRUE); },
         {{u"Remote port - Interface:", u"VDSL"},
          {u"Remote port - Layer:", u"L1"},
          {u"Remote port - MAC address:", u"00:00:00:00:00:00"},
          {u"Remote port - Gateway type:", u"BGP"},
          {u"Remote port - Gateway:", u"0.0.0.0"}},
         {{u"Remote port - Interface:", u"VDSL"},
          {u"Remote port - Layer:", u"L1"},
          {u"Remote port - MAC address:", u"00:00:00:00:00:00"},
          {u"Remote port - Gateway type:", u"BGP"},
          {u"Remote port - Gateway:", u"0.0.0.0"}}},
        {"VLAN mode 2, VLAN 1 without priority",
         vlan,
         [](auto p, auto g, auto r) { FillGridVlanSettings(p, g, r, TRUE); },
         [](auto p, auto f) { return WriteCsvVlanSettings(p, f); },
         {{u"L2 - VLAN mode:", u"VLAN 1 & 2"},
          {u"L2 - VLAN1 ID:", u"7"},
          {u"L2 - VLAN1 TPID:", u"0x8100"},
          {u"L2 - VLAN2 ID:", u"8"},
          {u"L2 - VLAN2 priority:", u"3"},
          {u"L2 - VLAN2 TPID:", u"0x88a8"}},
         {{u"VLAN mode:", u"VLAN 1 & 2"},
          {u"VLAN1 ID:", u"7"},
          {u"VLAN1 TPID:", u"0x8100"},
          {u"VLAN2 ID:", u"8"},
          {u"VLAN2 priority:", u"3"},
          {u"VLAN2 TPID:", u"0x88a8"}}},
        {"VLAN mode above 3 reads the three stored tags",
         Block(16, {{0, 9}, {3, 251}, {8, 251}, {13, 251}}),
         [](auto p, auto g, auto r) { FillGridVlanSettings(p, g, r, FALSE); },
         [](auto p, auto f) { return WriteCsvVlanSettings(p, f); },
         {{u"VLAN mode:", u""},
          {u"VLAN1 ID:", u"0"},
          {u"VLAN1 TPID:", u"0x0000"},
          {u"VLAN2 ID:", u"0"},
          {u"VLAN2 TPID:", u"0x0000"},
          {u"VLAN3 ID:", u"0"},
          {u"VLAN3 TPID:", u"0x0000"}},
         {{u"VLAN mode:", u""},
          {u"VLAN1 ID:", u"0"},
          {u"VLAN1 TPID:", u"0x0000"},
          {u"VLAN2 ID:", u"0"},
          {u"VLAN2 TPID:", u"0x0000"},
          {u"VLAN3 ID:", u"0"},
          {u"VLAN3 TPID:", u"0x0000"}}},
        {"DHCPv6 basic never writes the prefix row",
         Block(8, {{0, 0x0F}, {1, 1}, {2, 1}, {3, 0xFF}, {4, 0xFF}, {5, 0xFF}, {6, 0xFF}, {7, 1}}),
         [](auto p, auto g, auto r) { FillGridDhcpv6Basic(p, g, r); },
         [](auto p, auto f) { return WriteCsvDhcpv6Basic(p, f); },
         {{u"DHCPv6 Mode:", u"Ignore RA"}, {u"DHCPv6 Options:", u"All"}, {u"DHCPv6 Pen:", u"4294967295"}},
         {{u"DHCPv6 Mode:", u"Ignore RA"}, {u"DHCPv6 Options:", u"All"}, {u"DHCPv6 Pen:", u"4294967295"}}},
        {"DHCPv6 settings with prefix",
         Block(8, {{0, 0x08}, {7, 0}}),
         [](auto p, auto g, auto r) { FillGridDhcpv6Settings(p, g, r); },
         [](auto p, auto f) { return WriteCsvDhcpv6Settings(p, f); },
         {{u"DHCPv6 Use prefix:", u"No"}},
         {{u"DHCPv6 Use prefix:", u"No"}}},
        {"end cause 1/3: origin in CSV only",
         Bytes{1, 3},
         [](auto p, auto g, auto r) { CMDlgView::FillGridEndCause(p, g, r); },
         [](auto p, auto f) { return WriteCsvEndCause(p, f); },
         {{u"Cause:", u"User"}},
         {{u"Cause:", u"User"}, {u"Origin:", u"PPP"}}},
        {"exit status with error number, download table",
         Block(8, {{4, 1}, {5, 8}, {6, 0x94}, {7, 0x01}}),
         [](auto p, auto g, auto r) { FillGridTestError(p, g, r, 3); },
         [](auto p, auto f) { return WriteCsvTestError(p, f, 3); },
         {{u"Exit status:", errors.GetDownloadErrorText(8)}, {u"Error number:", u"404"}},
         {{u"Exit status:", errors.GetDownloadErrorText(8)}, {u"Error number:", u"404"}}},
        {"kind 9 uses the PPP exit texts, test error first",
         Block(8, {{3, 2}, {4, 1}, {5, 3}}),
         [](auto p, auto g, auto r) { FillGridTestError(p, g, r, 9); },
         [](auto p, auto f) { return WriteCsvTestError(p, f, 9); },
         {{u"Test Error:", errors.GetResultErrorText(2)}, {u"Exit status:", errors.GetPppExitText(3)}},
         {{u"Test Error:", errors.GetResultErrorText(2)}, {u"Exit status:", errors.GetPppExitText(3)}}},
        {"service active 2:05:09",
         Block(9, {{0, 1}, {1, 6}, {2, 9}, {3, 5}, {4, 2}}),
         [](auto p, auto g, auto r) { CMDlgView::FillGridServiceState(p, g, r, FALSE); },
         [](auto p, auto f) { return WriteCsvServiceState(p, f, TRUE); },
         {{u"Service:", u"Active"}, {u"Time:", u"2:05:09"}},
         {{u"Name:", u"VoIP"}, {u"Service:", u"Active"}, {u"Time:", u"2:05:09"}}},
        {"service error from the service",
         Block(9, {{1, 10}, {6, 2}, {7, 7}, {8, 12}}),
         [](auto p, auto g, auto r) { CMDlgView::FillGridServiceState(p, g, r, FALSE); },
         [](auto p, auto f) { return WriteCsvServiceState(p, f, FALSE); },
         {{u"Service:", u"Error"},
          {u"Cause:", u"Error"},
          {u"Origin:", u"Service"},
          {u"Error:", u"SIP register wrong realm"}},
         {{u"Service:", u"Error"},
          {u"Cause:", u"Error"},
          {u"Origin:", u"Service"},
          {u"Error:", u"SIP register wrong realm"}}},
        {"service error from PPP: error row in CSV only",
         Block(9, {{1, 10}, {6, 2}, {7, 3}, {8, 13}}),
         [](auto p, auto g, auto r) { CMDlgView::FillGridServiceState(p, g, r, FALSE); },
         [](auto p, auto f) { return WriteCsvServiceState(p, f, FALSE); },
         {{u"Service:", u"Error"}, {u"Cause:", u"Error"}, {u"Origin:", u"PPP"}},
         {{u"Service:", u"Error"}, {u"Cause:", u"Error"}, {u"Origin:", u"PPP"}, {u"Error:", kUnknown}}},
        {"unknown service state",
         Block(9, {{1, 11}, {6, 2}}),
         [](auto p, auto g, auto r) { CMDlgView::FillGridServiceState(p, g, r, FALSE); },
         [](auto p, auto f) { return WriteCsvServiceState(p, f, FALSE); },
         {{u"Service:", kUnknown}},
         {{u"Service:", kUnknown}}},
    };
    for (const BlockCase& c : cases) {
        // The IP address row exists already; every other form makes its rows.
        bool sized = c.name == std::string("IPv4 shows the number from its top byte") ||
                     c.name == std::string("unknown address type");
        GridRun grid = RunGrid([&](CGridCtrl* g, int* r) { c.grid(c.block.data(), g, r); }, sized ? 1 : 0);
        EXPECT_EQ(grid.rows, c.gridRows) << c.name << ": " << Show(grid.rows);
        // Comparing the count too catches an empty row that a form adds but does not count; the
        // rows read back end at the counter and would not show it.
        EXPECT_EQ(grid.count, int(c.gridRows.size())) << c.name;
        // The CSV form gets the same bytes as the grid form, with a new file for each case.
        Rows csv = RunCsv([&](HANDLE f) { return c.csv(c.block.data(), f); });
        EXPECT_EQ(csv, c.csvRows) << c.name << ": " << Show(csv);
    }
}

// Covers how the forms treat rows that exist before the call, which callers rely on when they put
// several blocks into one grid. The temporary blocks live until the end of the full call
// expression, so their pointers stay valid while the form runs.
TEST(ResultBlocks, GridGrowthRules) {
    // The IP address form writes into the row the caller made.
    GridRun ip =
        RunGrid([](CGridCtrl* g, int* r) { FillGridIpAddress(Block(81, {}).data(), 1, 2, 3, g, r); }, 5, 2);
    // Only the counter moves, from 2 to 3; the rows behind the written one stay.
    EXPECT_EQ(ip.count, 5);
    EXPECT_EQ(ip.counter, 3);
    // The status steps cut the grid to the counter's row.
    GridRun cut = RunGrid(
        [](CGridCtrl* g, int* r) {
            CMDlgView::FillGridEndCause(Bytes{2, 1}.data(), g, r);
        },
        10, 2);
    // Of ten rows four remain: the two before the start, the cause and the origin. Whatever stood
    // further down is lost, so a caller must not fill later rows first.
    EXPECT_EQ(cut.count, 4) << "cause at row 2, the origin row added below it";
    EXPECT_EQ(cut.counter, 4);
    // The BGP form adds its six rows at once, below what was there.
    GridRun bgp =
        RunGrid([](CGridCtrl* g, int* r) { FillGridBgpSettings(Block(33, {}).data(), g, r, FALSE); }, 3, 3);
    // Three rows were there and six are added, even though the zeroed block has nothing to show
    // for most settings.
    EXPECT_EQ(bgp.count, 9);
    // No grid or no counter: nothing is written.
    CMDlgView::FillGridServiceState(Block(9, {}).data(), nullptr, nullptr, TRUE);
    // The form is given a null counter in place of the real one, and the single row must be
    // neither removed nor joined by others.
    GridRun none =
        RunGrid([](CGridCtrl* g, int*) { FillGridDnsLookup(Block(105, {}).data(), g, nullptr); }, 1);
    EXPECT_EQ(none.count, 1);
}

// The reader forms check offset plus block size against the body before they write. A block that
// does not fit entirely is left out as a whole, with no partial rows.
TEST(ResultBlocks, ReaderFormsWriteNothingForAShortRecord) {
    // A version-6 record whose body holds 20 bytes.
    Bytes record = RecV6(300, 0, Bytes(20, 1));
    CMpRecordReader reader(record.data(), 6);
    GridRun grid = RunGrid([&](CGridCtrl* g, int* r) {
        FillGridPortSettings(reader, 0, TRUE, g, r, TRUE); // 58 bytes
        FillGridDnsLookup(reader, 0, g, r);                // 105 bytes
        FillGridServiceState(reader, 12, g, r, TRUE);      // 9 bytes from 12: one short
        FillGridEndCause(reader, 19, g, r);                // 2 bytes from 19: one short
    });
    // The four forms share one counter, so a single one that wrote something would show here.
    EXPECT_TRUE(grid.rows.empty());
    EXPECT_EQ(grid.count, 0);
    // Leaving a block out still counts as success: if one form returned FALSE, the chain would
    // stop there and the check in RunCsv would fail. The offsets are chosen to miss by one byte
    // where possible: 5 + 16, 13 + 8 and 17 + 4 are all 21, against a body of 20.
    Rows csv = RunCsv([&](HANDLE f) {
        return WriteCsvIpAddress(reader, 0, 1, 2, 3, f) && WriteCsvBgpSettings(reader, 0, f) &&
               WriteCsvVlanSettings(reader, 5, f) && WriteCsvTestError(reader, 13, f, 0) &&
               ExportVlanRows(reader, 17, f);
    });
    EXPECT_TRUE(csv.empty());
    // A block that the record holds is written.
    Rows whole = RunCsv([&](HANDLE f) { return ExportVlanRows(reader, 16, f); });
    // The four bytes from 16 end exactly with the body. The ID is the word 0x0101, which is 257,
    // and the priority is the byte after it.
    EXPECT_EQ(whole, (Rows{{u"VLAN ID:", u"257"}, {u"VLAN priority:", u"1"}}));
    // Again an exact fit, as 18 + 2 is 20; together with offset 19 above it pins the limit from
    // both sides.
    GridRun cause = RunGrid([&](CGridCtrl* g, int* r) { FillGridEndCause(reader, 18, g, r); });
    EXPECT_EQ(cause.rows, (Rows{{u"Cause:", u"User"}}));
}

} // namespace
