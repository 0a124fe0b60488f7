// The BERT pages of the older layouts (types 8, 22 and 19) through the test
// host.
#include "isdn_host.h"

#include "isdnresource.h"

namespace isdntest {
namespace {

// The body is 31 bytes long and its last text, seven characters from 0x18, ends exactly with it.
Bytes Bert8(BYTE state, BYTE channelA, BYTE channelB) {
    Bytes b(31, 0);
    b[0] = 8;
    b[1] = state;
    b[3] = 12; // seconds
    b[4] = 3;  // minutes
    b[5] = 5;  // threshold exponent
    b[6] = channelA;
    b[7] = channelB;
    // The copied lengths leave out the terminator. The zero fill ends this text and the next one.
    std::memcpy(b.data() + 0x08, "   42", 5);
    std::memcpy(b.data() + 0x0E, "1.2E-05", 7);
    // These two characters run straight into the amount at 0x18 with no zero between them, so the
    // result has to be read by its width.
    std::memcpy(b.data() + 0x16, "OK", 2);
    std::memcpy(b.data() + 0x18, " 100.00", 7);
    return b;
}

class OlderBert : public IsdnPages, public ::testing::WithParamInterface<int> {};

TEST_P(OlderBert, Type8TextsAndConnectionStates) {
    const int version = GetParam();
    struct Case {
        BYTE state, channelA, channelB;
        const char16_t* pair;
    } cases[] = {{0, 2, 30, u"3 -> 3"}, {0, 2, 5, u"6 -> 3"}, {0, 30, 5, u""}};
    // Channel bytes count from 0 and the second one is shown first: 2 and 5 give "6 -> 3". With 30
    // in the second byte the first channel stands on both sides, and with 30 in the first there is
    // no text.
    for (const Case& c : cases) {
        ASSERT_NE(OpenProtocol(version, {Rec(version, 8, Bert8(c.state, c.channelA, c.channelB))}), nullptr);
        ASSERT_NE(SelectTab(u"BERT"), nullptr);
        EXPECT_EQ(Text(IDC_BERT_DURATION), CString(u"3 min 12 sec"));
        // The leading blank of the stored " 100.00" is gone and the unit is added by the page.
        EXPECT_EQ(Text(IDC_BERT_AMOUNT), CString(u"100.00 kB"));
        EXPECT_EQ(Text(IDC_BERT_BIT_ERRORS), CString(u"42"));
        EXPECT_EQ(Text(IDC_BERT_RATE), CString(u"1.2E-05"));
        EXPECT_EQ(Text(IDC_BERT_THRESHOLD), CString(u"1.00 E-5"));
        EXPECT_EQ(Text(IDC_BERT_RESULT), CString(u"OK"));
        EXPECT_EQ(Text(IDC_BERT4_CHANNELS), CString(c.pair));
        EXPECT_FALSE(Visible(IDC_BERT4_ERROR));
        EXPECT_EQ(CsvSection(ExportCsv(), u"BERT"), u"") << "no export";
    }
    // std::pair deduces a plain pointer from each literal, so messages of different lengths still
    // share one type, as the list requires.
    for (const auto& [state, message] :
         {std::pair{BYTE(2), u"Connection could not be reestablished"},
          std::pair{BYTE(1), u"Connection aborted"}, std::pair{BYTE(5), u""}}) {
        ASSERT_NE(OpenProtocol(version, {Rec(version, 8, Bert8(state, 0, 0))}), nullptr);
        ASSERT_NE(SelectTab(u"BERT"), nullptr);
        // State 5 has no message, yet the error field is visible and the results are hidden, just
        // as for 1 and 2.
        EXPECT_TRUE(Visible(IDC_BERT4_ERROR));
        EXPECT_EQ(Text(IDC_BERT4_ERROR), CString(message));
        EXPECT_FALSE(Visible(IDC_BERT_DURATION));
        EXPECT_FALSE(Visible(IDC_BERT_RESULT));
    }
}

// Ends at 0x5D with the G.826 verdict, which makes 94 bytes. Seconds, minutes and hours are bytes
// 3, 4 and 5, so 1, 2, 3 shows as "3 h 2 min 1 sec".
Bytes G826Body(BYTE code, BYTE out, BYTE in, BYTE dChannel, BYTE verdict821, BYTE verdict826) {
    Bytes b(94, 0);
    b[0] = 22;
    b[1] = code;
    b[2] = 0x22;
    b[3] = 1;
    b[4] = 2;
    b[5] = 3;
    b[6] = 6;
    b[7] = out;
    b[8] = in;
    b[9] = dChannel;
    // Larger than a signed 32-bit number can hold, so reading it as signed would show a negative
    // amount.
    PutLittleD(b, 0x0A, 4000000000u);
    PutLittleD(b, 0x0E, 9);
    // Exponent and mantissa of the error rate: 250 is in hundredths, so 250 with 4 gives "2.50
    // E-4".
    b[0x12] = 4;
    PutLittleW(b, 0x13, 250);
    PutLittleD(b, 0x16 + 24, 3);
    // Every word gets its own value, so a mix-up of two fields shows in the text. They are
    // hundredths of a percent: the first, 100, is 1.00% error free seconds and the last, 700, is
    // 7.00% HRX.
    for (size_t i = 0; i < 7; ++i)
        PutLittleW(b, 0x32 + 2 * i, WORD(100 * (i + 1)));
    b[0x40] = verdict821;
    PutLittleD(b, 0x41 + 14, 2);
    // The same unit for G.826: 1000 gives 10.00% errored blocks, and the last word, 1004, gives
    // 10.04% HRX although the page prints that first.
    for (size_t i = 0; i < 5; ++i)
        PutLittleW(b, 0x53 + 2 * i, WORD(1000 + i));
    b[0x5D] = verdict826;
    return b;
}

TEST_P(OlderBert, G826TextsChannelsAndVerdicts) {
    const int version = GetParam();
    struct Case {
        BYTE out, in, dChannel;
        const char16_t* channel;
    } cases[] = {{0, 0xFF, 0, u"BERT with Loopbox. B Channel 1"},
                 {0, 1, 0, u"B Channel: outgoing 1, incomming 2"},
                 {0xFF, 0, 1, u"BERT in D channel"},
                 {0xFF, 0, 0, u""}};
    // 0xFF marks a direction without a channel: as in it gives the loopbox text, as out it leaves
    // the D channel byte to choose between the D channel text and none. Channels count from 0, so
    // 0 and 1 show as 1 and 2.
    for (const Case& c : cases) {
        ASSERT_NE(OpenProtocol(version, {Rec(version, 22, G826Body(0, c.out, c.in, c.dChannel, 0, 3))}),
                  nullptr);
        ASSERT_NE(SelectTab(u"BERT"), nullptr);
        EXPECT_EQ(Text(IDC_BERTG_CHANNEL), CString(c.channel));
        EXPECT_EQ(Text(IDC_BERT_DURATION), CString(u"3 h 2 min 1 sec"));
        EXPECT_EQ(Text(IDC_BERT_AMOUNT), CString(u"4000000000 kBit "));
        EXPECT_EQ(Text(IDC_BERT_RATE), CString(u"2.50 E-4"));
        EXPECT_EQ(Text(IDC_BERT_THRESHOLD), CString(u"1.00 E-6"));
        EXPECT_EQ(Text(IDC_BERT_RESULT), CString(u"OK"));
        EXPECT_EQ(
            Text(IDC_BERTG_G821),
            CString(
                u"             G.821\n\nHRX:  7.00%\nError free seconds:  1.00%\nErrored seconds:  2.00%\n"
                u"Severly errored sec.:  3.00%\nUnavailable seconds:  4.00%\nAvailable seconds:  5.00%\n"
                u"Degraded minutes:  6.00%\nLoss of Synch.:  3"));
        EXPECT_EQ(Text(IDC_BERTG_G821_VERDICT), CString(u"OK"));
        EXPECT_EQ(
            Text(IDC_BERTG_G826),
            CString(
                u"             G.826\n\nHRX:  10.04%\nErrored blocks:  10.00%\nErrored seconds:  10.01%\n"
                u"Severly errored sec.:  10.02%\nBackgr. block err.:  10.03%\nSeverly dist. periods:  2"));
        EXPECT_EQ(Text(IDC_BERTG_G826_VERDICT), CString(u"NOT OK"));
    }
    // A failed test: the error, "???" and empty statistics.
    ASSERT_NE(OpenProtocol(version, {Rec(version, 22, G826Body(1, 0, 1, 0, 0, 0))}), nullptr);
    ASSERT_NE(SelectTab(u"BERT"), nullptr);
    // Byte 2 is 0x22 in every body, but only a code other than 0 brings it on to the page.
    EXPECT_EQ(Text(IDC_BERT_RESULT), CString(u"Canceled from\nremote user\n( ISDN Cause 0x22 )"));
    EXPECT_EQ(Text(IDC_BERT_DURATION), CString(u"???"));
    EXPECT_EQ(Text(IDC_BERTG_G821), CString());
    EXPECT_EQ(Text(IDC_BERTG_G826_VERDICT), CString());
    EXPECT_EQ(Text(IDC_BERTG_CHANNEL), CString());
}

TEST_P(OlderBert, G821TextHasNoHoursAndNoD) {
    const int version = GetParam();
    // The verdict at 0x3A is the last of the 59 bytes.
    Bytes b(59, 0);
    b[0] = 19;
    b[3] = 0;
    b[4] = 75;
    b[5] = 7;
    b[6] = 0xFF;
    b[7] = 0;
    PutLittleD(b, 0x08, 64);
    // Gives 1, 1001 up to 6001, shown as 0.01%, 10.01% up to 60.01%. The page prints them in
    // another order than they are stored: AS is the fifth word but stands before US, the fourth.
    for (size_t i = 0; i < 7; ++i)
        PutLittleW(b, 0x2C + 2 * i, WORD(i * 1000 + 1));
    b[0x3A] = 1;
    for (bool flagged : {false, true}) {
        Bytes body = b;
        if (flagged) {
            // With 0x8000 in the type the numbers are stored high byte first. The amount and the
            // seven words are rewritten in place, and both rounds must give the same texts.
            PutBigD(body, 0x08, 64);
            for (size_t i = 0; i < 7; ++i)
                PutBigW(body, 0x2C + 2 * i, WORD(i * 1000 + 1));
        }
        ASSERT_NE(OpenProtocol(version, {Rec(version, WORD(flagged ? 0x8000 | 19 : 19), body)}), nullptr);
        ASSERT_NE(SelectTab(u"BERT"), nullptr);
        // Minutes are not carried into hours, so 75 stays 75.
        EXPECT_EQ(Text(IDC_BERT_DURATION), CString(u"75 min 0 sec"));
        EXPECT_EQ(Text(IDC_BERT_AMOUNT), CString(u"64 kBit "));
        EXPECT_EQ(Text(IDC_BERTG_CHANNEL), CString());
        EXPECT_EQ(
            Text(IDC_BERTG_G821),
            CString(
                u"EFS: 0.01% \tES: 10.01%\nAS: 40.01% \tUS: 30.01%\nSES: 20.01% \tDM: 50.01%\nHRX: 60.01%"));
        EXPECT_EQ(Text(IDC_BERTG_G821_VERDICT), CString(u"NOT OK"));
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, OlderBert, ::testing::Values(5, 6));

} // namespace
} // namespace isdntest
