// The copper unit's version page and the PoE test page: their grids, the
// PoE drawing's texts and wires, and both CSV sections.
#include "copper_host.h"

#include "copperresource.h"
#include "devtypenames.h"
#include "poetestpage.h"

namespace coppertest {
namespace version_poe_test {

// Adds access to the PoE drawing itself, because its texts and wire states are members of the
// control and cannot be read from the page's grid.
class VersionAndPoe : public CopperPages {
protected:
    // Gives null when the nth tab holds no such page, so callers assert before they use it. The
    // pointer leads into the page object and must not outlive it.
    CPoeTestGraph* ShowPoe(int nth) {
        auto* page = dynamic_cast<CPoeTest*>(SelectTab(u"PoE test", nth));
        return page ? &page->m_wndGraph : nullptr;
    }
};

// Software 4.07.12, build 3-7, loader 1.5, hardware 2.1.
Bytes VersionBody(BYTE flags, BYTE model, DWORD serial, BYTE options) {
    // Each pair is a field's size in bytes and its value, 26 bytes in all. The flags byte selects
    // the rows shown but moves nothing: a field keeps its offset whether or not it is flagged.
    return Fields({{1, flags},
                   {1, model},
                   {1, 4},
                   {1, 7},
                   {1, 12},
                   {2, 3},
                   {2, 7},
                   {1, 1},
                   {1, 5},
                   {1, 2},
                   {1, 1},
                   {4, serial},
                   {4, 0},
                   {4, 0},
                   {1, options}});
}

TEST_P(VersionAndPoe, VersionRowsByTheirFlags) {
    const std::u16string model(DevTypeNames[70].GetString());
    // The flag bits choose the rows: 0x22 is bits 1 and 5, software version and serial number;
    // 0x5C is bits 2, 3, 4 and 6, build id, loader, hardware version and options. Options show in
    // the grid but have no CSV line. Serial 0x80000001 must print unsigned, as 2147483649.
    const struct {
        // The last case has only six bytes. Its flags 0x27 also ask for the build id and the
        // serial number, but just one byte of the two-byte build field is there, so both rows stay
        // away.
        Bytes body;
        Rows rows;
        std::u16string csv;
    } cases[] = {
        {VersionBody(0x22, 1, 0x80000001, 0),
         {{u"Parameter", u"Value"}, {u"SW version:", u"4.07.12"}, {u"Serial number:", u"2147483649"}},
         u"Version;\n;SW version:;4.07.12;\n;Serial number:;2147483649;\n"},
        {VersionBody(0x5C, 70, 1, 0x05),
         {{u"Parameter", u"Value"},
          {u"Build ID:", u"03-07"},
          {u"Loader:", u"1.05"},
          {u"HW version:", u"2.1"},
          {u"SW options:", u"- DC voltage (U=)"},
          {u"", u"- Resistance (R)"}},
         u"Version;\n;Build ID:;03-07;\n;Loader:;1.05;\n;HW version:;2.1;\n"},
        // Options flagged but none set; a model code past the table.
        {VersionBody(0x41, 70, 1, 0x80),
         {{u"Parameter", u"Value"}, {u"Device:", model}},
         u"Version;\n;Device:;" + model + u";\n"},
        {VersionBody(0x00, 1, 1, 0x7F), {{u"Parameter", u"Value"}}, u"Version;\n"},
        // A record that ends inside the build id: the fields it holds.
        {Bytes{0x27, 70, 1, 2, 3, 9},
         {{u"Parameter", u"Value"}, {u"Device:", model}, {u"SW version:", u"1.02.03"}},
         u"Version;\n;Device:;" + model + u";\n;SW version:;1.02.03;\n"},
    };
    std::vector<std::pair<WORD, Bytes>> records;
    std::u16string csv;
    // The CSV section joins the records in file order, so the expected text is built in the same
    // order as the records.
    for (const auto& c : cases) {
        records.emplace_back(201, c.body);
        csv += c.csv;
    }
    // The flagged type keeps the record from being decoded: the same flags 0x22 that gave two rows
    // above now leave the header row alone and a bare caption in the CSV.
    records.emplace_back(kFlagged | 201, VersionBody(0x22, 1, 1, 0));
    csv += u"Version;\n";
    ASSERT_NE(Open(records), nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_NE(SelectTab(u"Version", int(i)), nullptr);
        EXPECT_EQ(GridTexts(Grid(IDC_VERSION_GRID)), cases[i].rows) << i;
    }
    ASSERT_NE(SelectTab(u"Version", int(std::size(cases))), nullptr);
    EXPECT_EQ(GridTexts(Grid(IDC_VERSION_GRID)), (Rows{{u"Parameter", u"Value"}}));
    EXPECT_EQ(Csv(u"Version"), csv);
}

// Wire n in state n % 4.
Bytes PoeBody(BYTE setting, BYTE found, BYTE mode, WORD voltage, WORD power, BYTE error) {
    // The two dwords hold the wire states, lowest byte first: 0, 1, 2, 3 for wires 0 to 3 and
    // again for wires 4 to 7. The found class is at offset 10, the voltage at 12, the power at 14,
    // and the error is the last of 21 bytes.
    return Fields({{1, setting},
                   {1, 0},
                   {4, 0x03020100},
                   {4, 0x03020100},
                   {1, found},
                   {1, mode},
                   {2, voltage},
                   {2, power},
                   {4, 0},
                   {1, error}});
}

TEST_P(VersionAndPoe, PoeSettingResultWiresAndError) {
    ASSERT_NE(Open({{421, PoeBody(0, 3, 1, 48190, 5099, 0)},
                    {421, PoeBody(5, 4, 2, 0xFFFF, 0xFFFB, 2)},
                    {421, PoeBody(9, 0, 3, 0, 999, 3)},
                    {kFlagged | 421, PoeBody(0, 3, 1, 48190, 5099, 1)}}),
              nullptr);
    // Codes lie one above the class they name: setting 5 is class 4, and found 3 is class 2. The
    // error text does the same sum without a lower limit, so found 0 reads "class -1". Voltage and
    // power are cut to one decimal, not rounded: 48190 gives 48.1 and 5099 gives 5.0. The values
    // 0xFFFF and 0xFFFB stand for texts instead of numbers.
    const struct {
        const char16_t *setting, *cls, *mode, *voltage, *power, *error;
    } cases[] = {
        {u"Automatic", u"Class 2", u"Mode B", u"48.1", u"5.0", nullptr},
        {u"4", u"Class 3", u"No mode", u"Not received (n/r)", u"---", u"Error: class 3 power not reached!"},
        {u"!!! Unknown value !!!", u"Class Auto", u"!!! Unknown value !!!", u"0.0", u"0.9",
         u"Error: class -1 voltage not reached!"},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CPoeTestGraph* g = ShowPoe(i);
        ASSERT_NE(g, nullptr);
        const auto& c = cases[i];
        EXPECT_EQ(GridTexts(Grid(IDC_POE_GRID)),
                  (Rows{{u"Configuration", u"Value"}, {u"Power class:", c.setting}}));
        EXPECT_EQ(g->m_strClass, CString(c.cls));
        EXPECT_EQ(g->m_strMode, CString(c.mode));
        EXPECT_EQ(g->m_strVoltage, CString(c.voltage));
        EXPECT_EQ(g->m_strPower, CString(c.power));
        EXPECT_EQ(g->m_bError, c.error != nullptr);
        EXPECT_EQ(g->m_strError, CString(c.error ? c.error : u""));
        ASSERT_EQ(g->m_aWires.GetSize(), 8);
        for (int n = 0; n < 8; ++n)
            EXPECT_EQ(g->m_aWires[n].nState, BYTE(n % 4)) << n;
    }
    // A flagged record: the drawing as constructed, laid out in its control.
    const CPoeTestGraph* g = ShowPoe(3);
    ASSERT_NE(g, nullptr);
    CRect client;
    ::GetClientRect(g->GetSafeHwnd(), &client);
    EXPECT_EQ(CRect(g->m_rcArea), client) << "the drawing's area";
    EXPECT_EQ(g->m_nWires, 8u);
    EXPECT_EQ(GridTexts(Grid(IDC_POE_GRID)), (Rows{{u"Configuration", u"Value"}}));
    EXPECT_EQ(g->m_strClass, CString(u"---"));
    // The record's bytes would have put wire 0 in state 0, so state 3 shows that they were not
    // taken over.
    EXPECT_EQ(g->m_aWires[0].nState, 3);
    EXPECT_FALSE(g->m_bError);
    EXPECT_EQ(
        Csv(u"PoE test"),
        u"PoE test;\n;Configuration:;\n;Power class:;Automatic;\n;Result:;\n;Power class:;Class 2;\n"
        u";Mode:;Mode B;\n;Voltage:;48.1;\n;Power:;5.0;\n"
        u"PoE test;\n;Configuration:;\n;Power class:;4;\n;Result:;\n;Power class:;Class 3;\n"
        u";Mode:;No mode;\n;Voltage:;Not received (n/r);\n;Power:;---;\n;Error: class 3 power not reached!;\n"
        u"PoE test;\n;Configuration:;\n;Power class:;!!! Unknown value !!!;\n;Result:;\n;Power class:;Class "
        u"Auto;\n"
        u";Mode:;!!! Unknown value !!!;\n;Voltage:;0.0;\n;Power:;0.9;\n;Error: class -1 voltage not "
        u"reached!;\n"
        u"PoE test;\n");
}

TEST_P(VersionAndPoe, AShortPoeRecordShowsWhatItHolds) {
    Bytes body = PoeBody(1, 6, 0, 12000, 300, 4);
    // Fourteen bytes end right after the voltage at offsets 12 and 13. The drawing shows "---" for
    // the missing power while the CSV leaves its line out, and error code 4 is cut off too, so no
    // error may appear.
    body.resize(14); // ends before the power
    ASSERT_NE(Open({{421, body}}), nullptr);
    const CPoeTestGraph* g = ShowPoe(0);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->m_strClass, CString(u"No class"));
    EXPECT_EQ(g->m_strVoltage, CString(u"12.0"));
    EXPECT_EQ(g->m_strPower, CString(u"---"));
    EXPECT_FALSE(g->m_bError);
    EXPECT_EQ(Csv(u"PoE test"),
              u"PoE test;\n;Configuration:;\n;Power class:;0;\n;Result:;\n;Power class:;No class;\n"
              u";Mode:;Mode A;\n;Voltage:;12.0;\n");
}

// The test bodies never look at the parameter, so the same expectations must hold for both values.
INSTANTIATE_TEST_SUITE_P(Versions, VersionAndPoe, ::testing::Values(5, 6));

} // namespace version_poe_test
} // namespace coppertest
