// The ADSL common page: parameter rows by record type and its evaluation
// grid, through the test host in both container versions.
#include "adsl_host.h"

#include "adslresource.h"
#include "commonpage.h"

#include <gtest/gtest.h>

namespace commonpage_test {
namespace {

using adsltest::ClearLongReferences;
using adsltest::CommonBody;
using adsltest::SetCommonStatus;
using viewerhost::Bytes;
using viewerhost::GridTexts;
using viewerhost::PutLittleD;
using viewerhost::PutLittleW;
using viewerhost::Rec;
using Rows = std::vector<std::vector<std::u16string>>;

// Fixture for the common page. The test parameter is the container version, so each TEST_P below
// runs once for every version named in the instantiation at the end. The page handling
// (OpenProtocol, SelectInGroup, PageGrid) is inherited from ResultPages.
class AdslCommonPage : public viewerhost::ResultPages, public ::testing::WithParamInterface<int> {
protected:
    // Builds a protocol with a single record of the given type, opens it and selects the record's
    // page under the tab. The result is null if opening fails or the selected page is not a
    // CADSLCommon, so a caller must assert on it before reading a grid.
    CADSLCommon* Open(WORD type, const Bytes& body, const std::u16string& tab = u"Line Result") {
        const int version = GetParam();
        if (!OpenProtocol(version, {Rec(version, type, body)})) return nullptr;
        return dynamic_cast<CADSLCommon*>(SelectInGroup(tab, type));
    }
};

// Each case edits a fresh body and states the complete grid, heading included. A row that is
// missing, extra or out of order therefore fails the case, which is how the left-out rows are
// tested.
TEST_P(AdslCommonPage, ParameterRowsByType) {
    struct Case {
        WORD type;
        std::function<void(Bytes&)> setup;
        Rows rows;
    } cases[] = {
        // Configuration version 2: margin and ETSI left out, INP beyond the
        // table unknown; a failed line shows its cause and no detected mode.
        {139,
         [](Bytes& b) {
             // Values 255 in byte 1 and 251 in bytes 29 and 33 suppress their rows: noise margin,
             // ETSI and INP downstream. Byte 32 holds 7, which is no known INP value, so its row
             // stays and reads as unknown.
             b[1] = 255;
             b[2] = 1;
             b[29] = 251;
             b[30] = 1;
             b[32] = 7;
             b[33] = 251;
             // The status block starts at byte 34. Seconds are at +6, minutes at +7 and the hours
             // as a word at +8, so 5, 4 and 3 read as 3:04:05.
             b[34 + 6] = 5;
             b[34 + 7] = 4;
             PutLittleW(b, 34 + 8, 3);
             SetCommonStatus(b, 139, 0, 15, 13, 0x8000);
         },
         {{u"Parameter", u"Value"},
          {u"Config ADSL mode:", u"Annex B ITU"},
          {u"Shutdown mode:", u"Orderly"},
          {u"DPBO support (Annex B):", u"Yes"},
          {u"Nokia support (Annex B):", u"No"},
          {u"INP upstream:", u"!!! Unknown value !!!"},
          {u"Activation time:", u"3:04:05"},
          {u"Showtime:", u"0:00:00"},
          {u"Synchronisation:", u"Failed"},
          {u"Cause:", u"Protocol error"},
          {u"Voltage:", u"Not received (n/r)"}}},
        // Flag 251: no diagnostic row, the detected mode shown though the
        // line failed; cause 251 left out; MAC rows behind the firmware.
        {380,
         [](Bytes& b) {
             // Byte 0 is the diagnostic flag, which moves the configuration block to byte 1. The
             // address type is then at byte 3 and the six address bytes at 4 to 9, shown in stored
             // order. Address type 3 has no text.
             b[0] = 251;
             b[2] = 251;
             const BYTE mac[] = {3, 0x0A, 0x1B, 0xC4, 0xD5, 0xE6, 0xF7};
             std::copy(std::begin(mac), std::end(mac), b.begin() + 3);
             b[10] = 1;
             b[11] = 4;
             // The arguments after the type are the synchronisation state, the cause, the detected
             // mode and the voltage in tenths of a volt: 123 is shown as 12.3 V.
             SetCommonStatus(b, 380, 0, 251, 40, 123);
         },
         {{u"Parameter", u"Value"},
          {u"Config ADSL mode:", u"Annex A/M auto"},
          {u"Annex B/J firmware:", u"R5"},
          {u"MAC address type:", u"!!! Unknown value !!!"},
          {u"MAC address:", u"0a:1b:c4:d5:e6:f7"},
          {u"Retransmission mode:", u"!!! Unknown value !!!"},
          {u"Activation time:", u"0:00:00"},
          {u"Showtime:", u"0:00:00"},
          {u"Synchronisation:", u"Failed"},
          {u"Detected ADSL mode:", u"!!! Unknown value !!!"},
          {u"Voltage:", u"12.3  V"}}},
        // No configuration block: the diagnostic row comes first.
        {529,
         [](Bytes& b) { SetCommonStatus(b, 529, 1, 0, 13, 0); },
         {{u"Parameter", u"Value"},
          {u"Diagnostic mode:", u"No"},
          {u"Activation time:", u"0:00:00"},
          {u"Showtime:", u"0:00:00"},
          {u"Synchronisation:", u"Ok"},
          {u"Detected ADSL mode:", u"ADSL2+ ITU-T G.992.5 Annex A"},
          {u"Voltage:", u"0.0  V"}}},
        // Version 5 shows INP/SNRM even at 251; version 6 leaves it out.
        {282,
         [](Bytes& b) {
             // Mode 25 has no text and shows as unknown. Byte 1 holds the same 251 as in the type
             // 293 case below, where it removes the INP/SNRM row instead of showing it as unknown.
             b[0] = 25;
             b[1] = 251;
             SetCommonStatus(b, 282, 1, 0, 3, 0);
         },
         {{u"Parameter", u"Value"},
          {u"Config ADSL mode:", u"!!! Unknown value !!!"},
          {u"INP/SNRM:", u"!!! Unknown value !!!"},
          {u"MAC address type:", u"Standard"},
          {u"MAC address:", u"00:00:00:00:00:00"},
          {u"Activation time:", u"0:00:00"},
          {u"Showtime:", u"0:00:00"},
          {u"Synchronisation:", u"Ok"},
          {u"Detected ADSL mode:", u"ANSI T1.413"},
          {u"Voltage:", u"0.0  V"}}},
        {293,
         [](Bytes& b) {
             b[1] = 251;
             // Byte 9 at 251 leaves out the firmware row. Type 380 has the same field one byte
             // later, at 10, because of its leading diagnostic flag.
             b[9] = 251;
             SetCommonStatus(b, 293, 1, 0, 3, 0);
         },
         {{u"Parameter", u"Value"},
          {u"Config ADSL mode:", u"Annex A/M auto"},
          {u"MAC address type:", u"Standard"},
          {u"MAC address:", u"00:00:00:00:00:00"},
          {u"Activation time:", u"0:00:00"},
          {u"Showtime:", u"0:00:00"},
          {u"Synchronisation:", u"Ok"},
          {u"Detected ADSL mode:", u"ANSI T1.413"},
          {u"Voltage:", u"0.0  V"}}},
        // Type 134: four status rows, the cause for every code, no voltage.
        {134,
         [](Bytes& b) { SetCommonStatus(b, 134, 0, 251, 13, 0); },
         {{u"Parameter", u"Value"},
          {u"Config ADSL mode:", u"Annex B ITU"},
          {u"Target noise margin DS:", u"Max dB"},
          {u"Shutdown mode:", u"Dying gasp"},
          {u"ETSI support (Annex B):", u"No"},
          {u"DPBO support (Annex B):", u"No"},
          {u"Nokia support (Annex B):", u"No"},
          {u"Activation time:", u"0:00:00"},
          {u"Showtime:", u"0:00:00"},
          {u"Synchronisation:", u"Failed"},
          {u"Cause:", u"Not specified"}}},
        // Byte 34 of the 35-byte block: INP support in 169, INP/SNRM in 192.
        {169,
         [](Bytes& b) { b[34] = 2; },
         {{u"Parameter", u"Value"},
          {u"Config ADSL mode:", u"Annex B ITU"},
          {u"Target noise margin DS:", u"Max dB"},
          {u"Shutdown mode:", u"Dying gasp"},
          {u"ETSI support (Annex B):", u"No"},
          {u"DPBO support (Annex B):", u"No"},
          {u"Nokia support (Annex B):", u"No"},
          {u"INP upstream:", u"Zero symbols"},
          {u"INP downstream:", u"Zero symbols"},
          {u"INP support (Annex A):", u"Yes"},
          {u"Activation time:", u"0:00:00"},
          {u"Showtime:", u"0:00:00"},
          {u"Synchronisation:", u"Failed"},
          {u"Cause:", u"Not specified"},
          {u"Voltage:", u"0.0  V"}}},
    };
    // SCOPED_TRACE puts the record type into a failure message, since all cases share the same
    // assertions. A failed ASSERT ends the whole test, so the cases after it do not run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Bytes body = CommonBody(c.type);
        c.setup(body);
        CADSLCommon* page = Open(c.type, body, u"Line Result");
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(GridTexts(PageGrid(page, IDC_ADSL_COMMON_PARAM_GRID)), c.rows);
    }
}

// Each case yields one evaluation row below the two heading rows. Columns 1 and 2 hold the
// downstream reference and result, columns 3 and 4 the upstream ones. Older types have their
// result worked out from measured values, while the cases 317, 406 and 529 set or clear the longer
// reference form with its stored verdicts.
TEST_P(AdslCommonPage, EvaluationRows) {
    const std::vector<std::u16string> h0{u"", u"Down / Near end:", u"", u"Up / Far end:", u""};
    const std::vector<std::u16string> h1{u"", u"Rated / Threshold value", u"Result",
                                         u"Rated / Threshold value", u"Result"};
    // The text row the grid shows when neither direction has a reference value. It takes the place
    // of the parameter rows.
    const std::vector<std::u16string> none{u"", u"No reference values!", u"", u"", u""};
    struct Case {
        const char* name;
        WORD type;
        std::function<void(Bytes&)> setup;
        std::vector<std::u16string> row;
        // CLR_DEFAULT means here that the colour is not checked. It does not state that the cell
        // must have the default colour.
        COLORREF downBk, upBk;
    } cases[] = {
        {"no rated rates", 139,
         [](Bytes& b) {
             // In type 139 the upstream rated rate is at 229 and the downstream one at 233. All
             // bits set marks a rate as absent, and with both absent the text row appears.
             PutLittleD(b, 229, 0xFFFFFFFF);
             PutLittleD(b, 233, 0xFFFFFFFF);
         },
         none, CLR_DEFAULT, CLR_DEFAULT},
        // 139 compares every measured value; only a downstream rated value.
        {"compared",
         139,
         [](Bytes& b) {
             PutLittleD(b, 229, 0xFFFFFFFF);
             PutLittleD(b, 233, 8000);
             // The measured downstream rate has all bits set too, but type 139 takes it as a plain
             // number: 4294967295 is not below 8000, so the result is OK.
             PutLittleD(b, 51 + 53, 0xFFFFFFFF);
         },
         {u"ATM bitrate:", u"8000 kbit/s", u"OK", u"", u""},
         RGB(0, 255, 0),
         CLR_DEFAULT},
        // 165 takes the n/a rule; equality passes, one below fails.
        {"n/a rule",
         165,
         [](Bytes& b) {
             PutLittleD(b, 233, 1000);
             PutLittleD(b, 237, 8000);
             // The same all-ones value in a type 165 record means not available and gets no
             // verdict colour. Upstream, 999 against the rated 1000 is one too low and turns red.
             PutLittleD(b, 51 + 55, 0xFFFFFFFF);
             PutLittleD(b, 51 + 24, 999);
         },
         {u"ATM bitrate:", u"8000 kbit/s", u"Not available (n/a)", u"1000 kbit/s", u"not OK"},
         CLR_DEFAULT,
         RGB(255, 0, 0)},
        {"equal",
         282,
         [](Bytes& b) {
             // Both measured rates equal their rated ones, 1000 up and 8000 down, which pins the
             // comparison as "at least" and not "greater than".
             PutLittleD(b, 208, 1000);
             PutLittleD(b, 212, 8000);
             PutLittleD(b, 26 + 55, 8000);
             PutLittleD(b, 26 + 24, 1000);
         },
         {u"ATM bitrate:", u"8000 kbit/s", u"OK", u"1000 kbit/s", u"OK"},
         RGB(0, 255, 0),
         RGB(0, 255, 0)},
        {"verdicts none", 317, [](Bytes& b) { ClearLongReferences(b, 317); }, none, CLR_DEFAULT, CLR_DEFAULT},
        // Only the CRC thresholds are part of the test: one row at index 2.
        {"CRC only",
         406,
         [](Bytes& b) {
             // Clearing the references first leaves the two CRC thresholds as the only ones set.
             // They are at +8 for upstream and +20 for downstream within the reference block at
             // 287.
             ClearLongReferences(b, 406);
             PutLittleD(b, 287 + 8, 5);
             PutLittleD(b, 287 + 20, 7);
             // The verdict block at 277 has one byte per result: 1 reads as OK, 0 as not OK.
             // Downstream CRC is at +7 and upstream at +4.
             b[277 + 7] = 1;
             b[277 + 4] = 0;
         },
         {u"CRC error:", u"7", u"OK", u"5", u"not OK"},
         RGB(0, 255, 0),
         RGB(255, 0, 0)},
        {"verdict n/a",
         529,
         [](Bytes& b) {
             ClearLongReferences(b, 529);
             // In the long form 4294967295 is an ordinary value and is printed in full, unlike in
             // the short form of type 139, where it means absent. Verdict byte 7 reads as not
             // available.
             PutLittleD(b, 276 + 0, 4294967295u);
             b[266 + 2] = 7;
         },
         {u"ATM bitrate:", u"", u"", u"4294967295 kbit/s", u"Not available (n/a)"},
         CLR_DEFAULT,
         CLR_DEFAULT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes body = CommonBody(c.type);
        // The status is written before the case's own setup, so that a setup has the last word on
        // the bytes it changes.
        SetCommonStatus(body, c.type, 1, 0, 13, 0);
        c.setup(body);
        CADSLCommon* page = Open(c.type, body);
        ASSERT_NE(page, nullptr);
        CSpreadSheet* grid = PageGrid(page, IDC_ADSL_EVALUATION_GRID);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(GridTexts(grid), (Rows{h0, h1, c.row}));
        // Row 2 is the first row below the headings; its cells 2 and 4 are the two results.
        if (c.downBk != CLR_DEFAULT) {
            EXPECT_EQ(grid->GetItemBkColour(2, 2), c.downBk);
        }
        if (c.upBk != CLR_DEFAULT) {
            EXPECT_EQ(grid->GetItemBkColour(2, 4), c.upBk);
        }
        // White text goes with the red background. Only the upstream cell is checked because no
        // case above expects a red downstream result.
        if (c.upBk == RGB(255, 0, 0)) {
            EXPECT_EQ(grid->GetItemFgColour(2, 4), RGB(255, 255, 255));
        }
    }
}

// A record that still carries the big-endian flag matches no layout: the
// page shows its headings and gets no "Result" companion.
TEST_P(AdslCommonPage, FlaggedRecordShowsHeadingsOnly) {
    // The body is a normal one for type 406. Just the type word differs, 0x8000 | 406 = 33174, so
    // the lack of rows comes from the flag and not from the data.
    Bytes body = CommonBody(406);
    SetCommonStatus(body, 406, 1, 0, 13, 0);
    CADSLCommon* page = Open(WORD(0x8000 | 406), body);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_ADSL_COMMON_PARAM_GRID)), (Rows{{u"Parameter", u"Value"}}));
    // Two rows are the headings alone: without a layout not even the "No reference values!" row is
    // added.
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_ADSL_EVALUATION_GRID)).size(), 2u);
    EXPECT_EQ(TabTexts(view), (std::vector<std::u16string>{u"Line Result"}));
}

// Runs the tests for container versions 5 and 6. Without this instantiation the TEST_P bodies
// would not be run.
INSTANTIATE_TEST_SUITE_P(Versions, AdslCommonPage, ::testing::Values(5, 6));

} // namespace
} // namespace commonpage_test
