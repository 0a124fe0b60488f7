// The VoIP call generator page: the call configuration rows with the
// ringing check above, the connected count and test errors below, and the
// CSV block of each record.
#include "media_host.h"

#include <cstring>

#include "errortexts.h"
#include "mediaresource.h"
#include "voip/voipmulticallpage.h"

namespace mediatest {
namespace voipmulticall_test {

// The defaults produce exactly kConfigRows. Mask bits 0x03 cover direction and destination, 0x0C
// caller and profile name, and 0x10 the preferred header state; a clear bit leaves the row out.
struct Config {
    BYTE mask = 0x1F, direction = 4, headerState = 1;
    std::string destination = "sip:100@host", caller = "200", profile = "Office";
};

Bytes ConfigPart(const Config& c) {
    // Fixed layout of 118 bytes: mask, direction, destination (50), header state, caller (50),
    // profile name (15). The zero fill ends shorter texts.
    Bytes b(118, 0);
    b[0] = c.mask;
    b[1] = c.direction;
    // The copy is cut at the field width so that a long text cannot overwrite the next field. A
    // text of 50 or more characters is then stored without an ending zero.
    std::memcpy(&b[2], c.destination.data(), std::min<size_t>(c.destination.size(), 50));
    b[52] = c.headerState;
    std::memcpy(&b[53], c.caller.data(), std::min<size_t>(c.caller.size(), 50));
    std::memcpy(&b[103], c.profile.data(), std::min<size_t>(c.profile.size(), 15));
    return b;
}

Bytes Body456(const Config& c, BYTE connected) {
    // 119 bytes in all. This layout has no result byte and no ringing byte; the connected count
    // comes straight after the configuration.
    Bytes b = ConfigPart(c);
    b.push_back(connected);
    return b;
}

// Result byte, test error code, exit-status flag and code, error number.
Bytes Body501(const Config& c, BYTE result, BYTE ringing, BYTE connected, BYTE error = 0, BYTE exit = 0,
              WORD number = 0) {
    // Eight bytes come before the configuration, which makes the whole body 128 bytes. The exit
    // flag is derived from the code, so this helper cannot build a record with the flag set and
    // exit code 0.
    Bytes b{result, 0, 0, error, BYTE(exit != 0), exit, 0, 0};
    PutLittleW(b, 6, number);
    const Bytes part = ConfigPart(c);
    b.insert(b.end(), part.begin(), part.end());
    b.push_back(ringing);
    b.push_back(connected);
    return b;
}

class MultiCall : public MediaPages {
protected:
    // Hides the base class Show and returns null when the page is of another class. The ASSERT_NE
    // on its result therefore checks the page type as well.
    CVoIPMultiCall* Show(int nth = 0, WORD type = 456) {
        return dynamic_cast<CVoIPMultiCall*>(MediaPages::Show(u"VoIP call", type, nth));
    }
};

const Rows kConfigRows{{u"Parameter", u"Value"},
                       {u"Direction:", u"Call generator"},
                       {u"Destination:", u"sip:100@host"},
                       {u"Preferred header state:", u"On"},
                       {u"Caller:", u"200"},
                       {u"Profile name:", u"Office"}};

TEST_P(MultiCall, ConfigurationAndConnectedCountOfBothLayouts) {
    // 0 and 255 are the ends of the byte range: neither may be taken for a missing count.
    ASSERT_NE(Open({{456, Body456(Config{}, 0)}, {501, Body501(Config{}, 2, 1, 255)}}), nullptr);
    ASSERT_NE(Show(0, 456), nullptr);
    EXPECT_EQ(GridTexts(Grid(IDC_VOIP_MULTICALL_CONFIG)), kConfigRows);
    EXPECT_EQ(GridTexts(Grid(IDC_VOIP_MULTICALL_RESULT)),
              (Rows{{u"Parameter", u"Value"}, {u"Connected:", u"0"}}));

    ASSERT_NE(Show(0, 501), nullptr);
    Rows config = kConfigRows;
    // The ringing byte is stored behind the configuration part, yet its row belongs to the
    // configuration grid.
    config.push_back({u"Ringing check:", u"Yes"});
    EXPECT_EQ(GridTexts(Grid(IDC_VOIP_MULTICALL_CONFIG)), config);
    EXPECT_EQ(GridTexts(Grid(IDC_VOIP_MULTICALL_RESULT)),
              (Rows{{u"Parameter", u"Value"}, {u"Connected:", u"255"}}));

    // One block per record, each with its heading.
    const std::u16string config456 = u";Direction:;Call generator;\n;Destination:;sip:100@host;\n"
                                     u";Preferred header state:;On;\n;Caller:;200;\n;Profile name:;Office;\n";
    // In the CSV the rows of both grids run on in one block, so Ringing check stands between the
    // profile name and the connected count.
    EXPECT_EQ(CsvSection(ExportCsv(), u"Call generator"),
              u"Call generator;\n" + config456 + u";Connected:;0;\nCall generator;\n" + config456 +
                  u";Ringing check:;Yes;\n;Connected:;255;\n");
}

TEST_P(MultiCall, NoResultByteHidesTheCountButNotTheRingingCheckAndErrors) {
    Config c;
    c.mask = 0x0C;                   // caller and profile name only
    c.profile = "ABCDEFGHIJKLMNOPQ"; // fills the field without an end
    // Result 0 suppresses the connected count of 9, while ringing value 7 still gets a row with
    // the unknown-value text. The error, exit and number fields are all non-zero here, so each of
    // the three gets a row.
    ASSERT_NE(Open({{501, Body501(c, 0, 7, 9, 1, 8, 0x1234)}}), nullptr);
    ASSERT_NE(Show(0, 501), nullptr);
    EXPECT_EQ(GridTexts(Grid(IDC_VOIP_MULTICALL_CONFIG)),
              (Rows{{u"Parameter", u"Value"},
                    {u"Caller:", u"200"},
                    {u"Profile name:", u"ABCDEFGHIJKLMNO"},
                    {u"Ringing check:", u"!!! Unknown value !!!"}}));
    CErrors errors;
    const std::u16string error = errors.GetResultErrorText(1).GetString();
    const std::u16string exit = errors.GetPppExitText(8).GetString();
    // 0x1234 is shown in decimal as 4660. Read in the wrong byte order it would be 13330.
    EXPECT_EQ(GridTexts(Grid(IDC_VOIP_MULTICALL_RESULT)), (Rows{{u"Parameter", u"Value"},
                                                                {u"Test Error:", error},
                                                                {u"Exit status:", exit},
                                                                {u"Error number:", u"4660"}}));
    EXPECT_EQ(CsvSection(ExportCsv(), u"Call generator"),
              u"Call generator;\n;Caller:;200;\n;Profile name:;ABCDEFGHIJKLMNO;\n;Ringing check:;!!! Unknown "
              u"value !!!;\n"
              u";Test Error:;" +
                  error + u";\n;Exit status:;" + exit + u";\n;Error number:;4660;\n");
}

TEST_P(MultiCall, MaskZeroLongTextsAndRecordsOfAnotherTypeWord) {
    Config zero;
    zero.mask = 0;
    Config full;
    full.mask = 0x03;
    full.direction = 5;
    // The 50 letters fill bytes 2 to 51 of the configuration part, and the X set below lands on
    // byte 52. A reader that ran past the field would show it as a 51st character.
    full.destination = std::string(50, 'd'); // no end before the header state byte
    full.headerState = 'X';
    Bytes shortBody = Body456(full, 1);
    // One byte too short: the configuration is complete, but the connected count is gone. The page
    // then shows neither part.
    shortBody.pop_back();
    ASSERT_NE(Open({{456, Body456(zero, 3)},
                    {501, Body501(full, 1, 0, 2)},
                    {kFlagged | 456, Body456(zero, 3)},
                    {456, shortBody}}),
              nullptr);
    ASSERT_NE(Show(0, 456), nullptr);
    // An empty mask yields a placeholder row instead of an empty grid. The connected count does
    // not depend on the mask, as the CSV below still has 3 for this record.
    EXPECT_EQ(GridTexts(Grid(IDC_VOIP_MULTICALL_CONFIG)),
              (Rows{{u"Parameter", u"Value"}, {u"", u"Nothing to display"}}));
    ASSERT_NE(Show(0, 501), nullptr);
    EXPECT_EQ(GridTexts(Grid(IDC_VOIP_MULTICALL_CONFIG)), (Rows{{u"Parameter", u"Value"},
                                                                {u"Direction:", u"!!! Unknown value !!!"},
                                                                {u"Destination:", std::u16string(50, u'd')},
                                                                {u"Ringing check:", u"No"}}));
    // The flagged record has a type word of its own and so is number 0 there, while the short body
    // is the second plain 456. Both leave just the header rows.
    for (const auto& [type, nth] : {std::pair{WORD(kFlagged | 456), 0}, std::pair{WORD(456), 1}}) {
        SCOPED_TRACE(nth);
        ASSERT_NE(Show(nth, type), nullptr);
        EXPECT_EQ(GridTexts(Grid(IDC_VOIP_MULTICALL_CONFIG)), (Rows{{u"Parameter", u"Value"}}));
        EXPECT_EQ(GridTexts(Grid(IDC_VOIP_MULTICALL_RESULT)), (Rows{{u"Parameter", u"Value"}}));
    }
    // The export walks the 456 row's records, then the 501 row's.
    EXPECT_EQ(CsvSection(ExportCsv(), u"Call generator"),
              u"Call generator;\n;Nothing to display;\n;Connected:;3;\nCall generator;\nCall generator;\n"
              u"Call generator;\n;Direction:;!!! Unknown value !!!;\n;Destination:;" +
                  std::u16string(50, u'd') + u";\n;Ringing check:;No;\n;Connected:;2;\n");
}

INSTANTIATE_TEST_SUITE_P(Versions, MultiCall, ::testing::Values(5, 6));

} // namespace voipmulticall_test
} // namespace mediatest
