// The MDI analysis page over its four layouts: settings, results,
// statistics and PIDs on screen, and the export of 155 and 261.
#include "iptest_host.h"

namespace iptest {
namespace mdi_test {

constexpr int kConfig = 7376, kResult = 7404, kStatistics = 7405, kPids = 7406;

// A result block of the form: 7 lost of 1 received in 2 s, delay 2500,
// ratios 5, events and CC minimum as given.
void PutResult(Bytes& b, size_t r, int form, DWORD events, DWORD ccMin, bool big = false) {
    auto putW = [&](size_t at, WORD v) { big ? PutBigW(b, at, v) : PutLittleW(b, at, v); };
    auto putD = [&](size_t at, DWORD v) { big ? PutBigD(b, at, v) : PutLittleD(b, at, v); };
    b[r] = 1, b[r + 1] = 0, b[r + 2] = 0, b[r + 3] = 239;
    putW(r + 4, 1234);
    putD(r + 6, 2);
    b[r + 10] = 1;
    putD(r + 11, 1);
    putD(r + 15, 7);
    putD(r + 19, events);
    for (size_t at : {23, 27, 31})
        putD(r + at, 2500);
    putD(r + 43, 5);
    putD(r + 47, 5);
    putD(r + 51, ccMin);
    if (form == 96) {
        putW(r + 59, 0xFFFF);
        b[r + 91] = 1;
        putW(r + 94, 1);
        return;
    }
    putW(r + 59, 0xFFFF);
    PutText(b, r + 61, "MPG2");
    b[r + 155] = 1;
    b[r + 156] = 3, b[r + 157] = 2;
    putW(r + 158, 1);
    if (form == 104) return;
    PutText(b, r + 160, "UDP RTP");
    putD(r + 208, 1000), putD(r + 212, 3000), putD(r + 216, 2000);
}

Bytes Record(WORD type, BYTE mode, DWORD events, DWORD ccMin, bool big = false) {
    const bool frame = type == 261;
    const size_t settings = frame ? 8 : 0, result = frame ? 18 : 11;
    const int form = type == 96 ? 96 : type == 104 ? 104 : 155;
    Bytes b(result + (form == 96 ? 96 : form == 104 ? 160 : 220), 0);
    b[frame ? 0 : 10] = 1;
    b[settings] = mode;
    big ? PutBigW(b, settings + 1, 30) : PutLittleW(b, settings + 1, 30);
    b[settings + 3] = 1, b[settings + 6] = 239;
    b[settings + 9] = 1;
    PutResult(b, result, form, events, ccMin, big);
    return b;
}

class MdiPages : public IpTestVersions {
protected:
    Cells Grid(CMDlgView* page, int id) { return GridTexts(PageGrid(page, id)); }
};

TEST_P(MdiPages, FullLayoutsOnScreenAndInCsv) {
    const int v = GetParam();
    ASSERT_NE(OpenProtocol(v, {Rec(v, 155, Record(155, 0, 3, 1))}), nullptr);
    CMDlgView* page = SelectTab(u"MDI");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Rows(Grid(page, kConfig)), (Cells{{u"Mode:", u"Auto"}, {u"Scan time:", u"30 Sec."}, {u"Use IP Header:", u"Yes"}}));
    const Cells result = Rows(Grid(page, kResult));
    EXPECT_EQ(result.size(), 9u);
    EXPECT_EQ(result[0], (std::vector<std::u16string>{u"Multicast Address:", u"239.0.0.1"}));
    EXPECT_EQ(result.back(), (std::vector<std::u16string>{u"Protocols:", u"UDP RTP"}));
    const Cells statistics = Rows(Grid(page, kStatistics));
    ASSERT_EQ(statistics.size(), 5u);
    EXPECT_EQ(statistics[0], (std::vector<std::u16string>{u"Delay factor:", u"2.500 ms", u"2.500 ms", u"2.500 ms"}));
    EXPECT_EQ(statistics[1][2].rfind(u"3.00", 0), 0u); // 7 lost in 2 s, whole numbers
    EXPECT_EQ(statistics[2][1], u"0.5 %");
    EXPECT_EQ(statistics[2][2].rfind(u"8.75", 0), 0u); // 7 of 8 as a percentage
    EXPECT_EQ(statistics[4], (std::vector<std::u16string>{u"Gross bitrate", u"8.00 kbit/s", u"16.00 kbit/s", u"24.00 kbit/s"}));
    EXPECT_EQ(Rows(Grid(page, kPids)), (Cells{{u"---", u"MPG2"}}));
    const std::vector<std::u16string> lines = Section(ExportCsv(), u"MDI");
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(lines[4], u";Multicast Address:;239.0.0.1;");
    const auto head = std::find(lines.begin(), lines.end(), u";;Min.; ;Avg.;;Max.;");
    ASSERT_NE(head, lines.end());
    EXPECT_EQ(*(head + 1), u";Delay factor:;2,500;ms;2,500;ms;2,500;ms;");
    EXPECT_EQ(lines.back(), u";---;MPG2;");

    // 261: the stored delay, the average in single precision; manual mode
    // leaves the address to the settings; no events and CC rows for FB.
    ASSERT_NE(OpenProtocol(v, {Rec(v, 261, Record(261, 1, 0xFFFFFFFB, 0xFFFFFFFB))}), nullptr);
    page = SelectTab(u"MDI");
    const Cells manual = Rows(Grid(page, kResult));
    EXPECT_EQ(manual.size(), 6u);
    EXPECT_EQ(manual[0][0], u"Seconds:");
    const Cells s261 = Rows(Grid(page, kStatistics));
    ASSERT_EQ(s261.size(), 4u);
    EXPECT_EQ(s261[0][1], u"2500 ms");
    EXPECT_EQ(s261[1][2].rfind(u"3.50", 0), 0u);
    EXPECT_EQ(s261[3][0], u"Gross bitrate");
}

TEST_P(MdiPages, OlderLayoutsAndFailures) {
    const int v = GetParam();
    // 96 big-endian from record byte 4: 21 result rows, a PID of 0xFFFF as a number.
    ASSERT_NE(OpenProtocol(v, {RecFrom4(v, 0x8000 | 96, Record(96, 0, 3, 1, true))}), nullptr);
    CMDlgView* page = SelectTab(u"MDI");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Grid(page, kResult).size(), 21u);
    EXPECT_EQ(Rows(Grid(page, kConfig))[1], (std::vector<std::u16string>{u"Scan time:", u"30 Sec."}));
    EXPECT_EQ(Rows(Grid(page, kPids)), (Cells{{u"65535", u"-"}}));
    EXPECT_TRUE(Section(ExportCsv(), u"MDI").empty()); // no export for the older layouts
    // Evaluation off, seconds 0: dashes, and no division.
    Bytes b = Record(155, 0, 3, 1);
    b[11 + 10] = 0;
    PutLittleD(b, 11 + 6, 0);
    ASSERT_NE(OpenProtocol(v, {Rec(v, 155, b)}), nullptr);
    const Cells off = Rows(Grid(SelectTab(u"MDI"), kStatistics));
    EXPECT_EQ(off[1], (std::vector<std::u16string>{u"Packet loss:", u"- /s", u"- /s", u"- /s"}));
    EXPECT_EQ(off[2], (std::vector<std::u16string>{u"Packet loss ratio:", u"- %", u"- %", u"- %"}));
    EXPECT_EQ(off[3][2], u"---");
    // Result not valid: the exit rows; statistics and PIDs hidden.
    b = Record(155, 0, 3, 1);
    b[10] = 0;
    b[11] = 2;
    ASSERT_NE(OpenProtocol(v, {Rec(v, 155, b)}), nullptr);
    page = SelectTab(u"MDI");
    EXPECT_EQ(Rows(Grid(page, kResult))[0][0], u"Test Error:");
    EXPECT_FALSE(PageVisible(page, kStatistics));
    EXPECT_FALSE(PageVisible(page, kPids));
    // 261 without results and a zero test error block: the header only.
    b = Record(261, 0, 3, 1);
    b[0] = 0;
    ASSERT_NE(OpenProtocol(v, {Rec(v, 261, b)}), nullptr);
    EXPECT_EQ(Grid(SelectTab(u"MDI"), kResult).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Versions, MdiPages, ::testing::Values(5, 6));

} // namespace mdi_test
} // namespace iptest
