// A whole protocol file of the oldest layout (header format 2, 733 bytes):
// the ISDN tabs it offers and what they show.
#include "isdn_host.h"

#include "isdnresource.h"

namespace isdntest {
namespace {

TEST_F(IsdnPages, Version2FileShowsItsIsdnParts) {
    OldHeaderParts parts;
    parts.format = 2;
    parts.numbers = Bytes(52, 0);
    parts.numbers[0] = 4;
    std::memcpy(parts.numbers.data() + 1, "4711", 4);
    parts.access = {0, 2, 1, 3}; // S0, P-MP, DSS1, both B channels in use
    // Two groups of six bytes, a valuation and five characters. "40.50" fills its field with no
    // terminator, while "-12" ends at the zero, so the '9' behind it must not be shown.
    parts.voltages = {3, '4', '0', '.', '5', '0', 4, '-', '1', '2', '\0', '9'};
    // The second byte counts the TEIs. It says 3, so the fourth value, 67, must not get a row.
    parts.x31 = {0, 3, 64, 65, 66, 67};
    // The BERT part: state, reserved, seconds, minutes, threshold, channel,
    // six unused bytes, then the texts of the type-8 body from its byte 8.
    parts.bert = {0, 0, 30, 2, 6, 4, 9, 9, 9, 9, 9, 9};
    // Each literal ends at its own quotes before they are joined, so the \0 cannot merge with the
    // 3 that follows into one octal escape.
    const char texts[] = "    7\0"
                         "3.4E-06\0"
                         "OK"
                         " 100.00";
    // Leaves out the terminator the compiler adds: 12 bytes and 23 of text make exactly the 35 the
    // BERT part has, so nothing is padded or cut.
    parts.bert.insert(parts.bert.end(), texts, texts + sizeof texts - 1);
    parts.services = {10};
    // States run 0, 1, 2, 0 and so on, and causes from 16 to 25, so entry 1 has state 1 with cause
    // 17 and entry 9 has state 0 with cause 25.
    for (int i = 0; i < 10; ++i) {
        parts.services.push_back(BYTE(i % 3));
        parts.services.push_back(BYTE(16 + i));
    }
    parts.features = {10};
    for (int i = 0; i < 10; ++i) {
        parts.features.push_back(i == 2 ? 'N' : '+');
        parts.features.push_back(0);
    }
    // Two diversion bytes end the 162-byte header; the 251-byte list is the
    // file's second block, its entries from its byte 1.
    parts.cfStates = {0, 1};
    Bytes list(251, 0);
    list[1] = 2;  // no reply
    list[2] = 33; // Teletex
    list[3] = 2;  // diverted number "12"
    list[4] = 0x12;
    // Added behind the two diversion bytes because cfStates goes in last and is neither padded nor
    // cut.
    parts.cfStates.insert(parts.cfStates.end(), list.begin(), list.end());
    const Bytes file = OldProtocolFile(parts);
    // 320 + 162 + 251 = 733. A part of the wrong length would shift everything behind it, so this
    // stops the test before the pages give misleading failures.
    ASSERT_EQ(file.size(), 733u);
    ASSERT_NE(OpenFile(file), nullptr);
    ASSERT_NE(doc->m_pProtocol, nullptr);
    EXPECT_EQ(TabTexts(view),
              (std::vector<std::u16string>{u"Access", u"B Channel", u"Voltages", u"Diversions", u"Services",
                                           u"Features", u"BERT", u"X.31"}));

    ASSERT_NE(SelectTab(u"Access"), nullptr);
    EXPECT_EQ(Text(IDC_ACCESS_CONNECTION), CString(u"S0 / P-MP"));
    EXPECT_EQ(Text(IDC_ACCESS_PROTOCOL), CString(u"DSS1"));
    EXPECT_EQ(Text(IDC_ACCESS_OWN_NUMBER), CString(u"4711"));

    ASSERT_NE(SelectTab(u"B Channel"), nullptr);
    EXPECT_EQ(Text(IDC_BCH_CHANNEL1), CString(u"+"));
    EXPECT_EQ(Text(IDC_BCH_CHANNEL2), CString(u"+"));

    ASSERT_NE(SelectTab(u"Diversions"), nullptr);
    // The zeros after the first entry give neither a diverted-to number nor a second row.
    EXPECT_EQ(GridTexts(Grid(IDC_CF_GRID)),
              (std::vector<std::vector<std::u16string>>{
                  {u"No", u"Type", u"Service", u"Diverted Number:", u"Diverted-to-Number"},
                  {u"1", u"No reply", u"Teletex", u"12", u""}}));

    ASSERT_NE(SelectTab(u"Services"), nullptr);
    const auto services = GridTexts(Grid(IDC_SERVICES_GRID));
    // Ten entries and the header row; states 0 to 2 all give a row.
    ASSERT_EQ(services.size(), 11u);
    EXPECT_EQ(services[2], (std::vector<std::u16string>{u"Telephone ISDN", u"Yes", u"No", u"17"}));
    // Entry 9 stores cause 25, but state 0 leaves the cause cell empty.
    EXPECT_EQ(services[10], (std::vector<std::u16string>{u"Video telephony 2", u"Yes", u"Yes", u""}));

    ASSERT_NE(SelectTab(u"Voltages"), nullptr);
    EXPECT_EQ(Text(IDC_VOLT_SIGNAL), CString(u"40.50 V"));
    EXPECT_EQ(Text(IDC_VOLT_SIGNAL_VALUATION), CString(u"Voltage ok"));
    EXPECT_EQ(Text(IDC_VOLT_PHANTOM), CString(u"-12 V"));
    EXPECT_EQ(Text(IDC_VOLT_PHANTOM_VALUATION), CString(u"Reverse voltage ok"));

    ASSERT_NE(SelectTab(u"BERT"), nullptr);
    EXPECT_EQ(Text(IDC_BERT_DURATION), CString(u"2 min 30 sec"));
    EXPECT_EQ(Text(IDC_BERT_THRESHOLD), CString(u"1.00 E-6"));
    EXPECT_EQ(Text(IDC_BERT_BIT_ERRORS), CString(u"7"));
    EXPECT_EQ(Text(IDC_BERT_RATE), CString(u"3.4E-06"));
    EXPECT_EQ(Text(IDC_BERT_RESULT), CString(u"OK"));
    EXPECT_EQ(Text(IDC_BERT_AMOUNT), CString(u"100.00 kB"));
    // This layout has a single channel byte, 4, which counts from 0 and shows as 5 on both sides.
    EXPECT_EQ(Text(IDC_BERT4_CHANNELS), CString(u"5 -> 5"));

    ASSERT_NE(SelectTab(u"X.31"), nullptr);
    EXPECT_EQ(Text(IDC_X31_STATUS), CString(u"Available    TEIs: 3"));
    EXPECT_EQ(Text(IDC_X31_NUMBER), CString());
    // The header holds only the TEI values, so the columns from L3 on show a question mark.
    EXPECT_EQ(GridTexts(Grid(IDC_X31_GRID)),
              (std::vector<std::vector<std::u16string>>{{u"TEI", u"L2", u"L3", u"Cause", u"Diag"},
                                                        {u"64", u"+", u"?", u"?", u"?"},
                                                        {u"65", u"+", u"?", u"?", u"?"},
                                                        {u"66", u"+", u"?", u"?", u"?"}}));

    ASSERT_NE(SelectTab(u"Features"), nullptr);
    const auto features = GridTexts(Grid(IDC_FEATURES_GRID));
    // The header row and nine entries; the one marked 'N' is left out. Row 2 is therefore entry 1,
    // but row 3 is already entry 3.
    ASSERT_EQ(features.size(), 10u) << "ten entries, one of them not listed";
    EXPECT_EQ(features[2], (std::vector<std::u16string>{u"Call Hold (HOLD)", u"Yes", u""}));
    EXPECT_EQ(features[3],
              (std::vector<std::u16string>{u"Calling Line Identification Restriction (CLIR)", u"Yes", u""}))
        << "the entry not listed leaves no gap";
}

} // namespace
} // namespace isdntest
