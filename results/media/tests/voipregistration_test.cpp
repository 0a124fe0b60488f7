// The VoIP registration result page: service state, registration blocks of
// versions 1 to 3 with the DNS lookup and the proxy list, the SIP log with
// its attention line, and the CSV lines.
#include "media_host.h"

#include <cstring>

#include "mediaresource.h"

namespace mediatest {
namespace voipregistration_test {

using Lines = std::vector<std::u16string>;

// The three grids and the attention line belong to whichever record was shown last, so each test
// calls ShowResult before it reads them. The CSV export needs no such step.
class Registration : public MediaPages {
protected:
    bool ShowResult(WORD type, int nth = 0) { return MediaPages::Show(u"VoIP", type, nth) != nullptr; }
    Rows Result() { return GridTexts(Grid(IDC_VOIP_REGISTRATION_RESULT)); }
    Rows Service() { return GridTexts(Grid(IDC_VOIP_REGISTRATION_SERVICE)); }
    Rows Log() { return GridTexts(Grid(IDC_VOIP_REGISTRATION_LOG)); }
    // False also covers a missing page or control, since only a visible window counts as shown.
    bool AttentionShown() const {
        CWnd* w = page ? page->GetDlgItem(IDC_VOIP_REGISTRATION_ATTENTION) : nullptr;
        return w && w->IsWindowVisible();
    }
};

// A body of the size with the content flags and a log of one entry
// (present, not wrapped, fill 1, reference 1 June 24 08:00, "SIP invite"
// U->N one second later) when withLog.
Bytes Body(size_t size, BYTE flags, bool withLog) {
    // The body starts zeroed, so any field a test leaves alone reads as 0. The log begins at
    // offset 1, directly after the flag byte, and the other log offsets are written relative to
    // that 1. With a log, the size must be at least 20.
    Bytes b(size);
    b[0] = flags;
    if (withLog) {
        b[1] = 1;
        b[3] = 1;
        const BYTE date[] = {24, 6, 1, 8, 0};
        std::copy(std::begin(date), std::end(date), b.begin() + 1 + 7);
        // The entry's code 10001 appears as "SIP invite", and the 1 that follows it as "U->N".
        PutLittleW(b, 1 + 12, 10001);
        b[1 + 14] = 1;
        // Time counts in hundredths of a second from the reference date: 100 turns 08:00:00 into
        // 08:00:01:000.
        PutLittleD(b, 1 + 15, 100);
    }
    return b;
}

const Rows kLogRows = {{u"Time:", u"Direction:", u"Info:"},
                       {u"01.06.24  08:00:01:000", u"U->N", u"SIP invite"}};

TEST_P(Registration, NothingAndLogOnly) {
    // Both records carry the same log bytes; only bit 0x02 differs. Without it the log grid keeps
    // just its heading, although the entry is there.
    ASSERT_NE(Open({{268, Body(787, 0, true)}, {268, Body(787, 0x02, true)}}), nullptr);
    ASSERT_TRUE(ShowResult(268, 0));
    EXPECT_EQ(Result(), (Rows{{u"Parameter", u"Value"}, {u"", u"Nothing to display"}}));
    EXPECT_EQ(Service(), Rows{});
    EXPECT_EQ(Log(), (Rows{{u"Time:", u"Direction:", u"Info:"}}));
    EXPECT_TRUE(AttentionShown());
    EXPECT_EQ(Text(IDC_VOIP_REGISTRATION_ATTENTION), CString());
    ASSERT_TRUE(ShowResult(268, 1));
    EXPECT_EQ(Result(), (Rows{{u"Parameter", u"Value"}, {u"", u"No registrar informations available"}}));
    EXPECT_EQ(Log(), kLogRows);
    EXPECT_FALSE(AttentionShown());
    // "Nothing to display" is also written as a line, but the registrar message of the second
    // record stays on the screen: that record writes only its log entry.
    EXPECT_EQ(RecordCsvLines(ExportCsv()),
              (Lines{u";Nothing to display;", u";01.06.24  08:00:01:000;U->N;SIP invite;"}));
}

// Version 2: the DNS lookup only on the screen when done, always in CSV; a
// version-2 record ignores the proxy bit; 463 shows its proxies.
TEST_P(Registration, DnsLookupAndProxies) {
    // 0x0C sets the registration bit 0x04 and the proxy bit 0x08. Type 330 must show no proxy rows
    // in spite of the latter.
    Bytes v2 = Body(914, 0x0C, false);
    const size_t reg = 713;
    v2[reg] = 0x01 | 0x04 | 0x40 | 0x80;
    v2[reg + 1] = 4;
    v2[reg + 3] = 0;
    // The address is stored last octet first, so these bytes read 192.168.0.1.
    const BYTE address[] = {1, 0, 168, 192};
    std::copy(std::begin(address), std::end(address), v2.begin() + reg + 4);
    std::memcpy(v2.data() + reg + 21, "sip.example", 11);
    Bytes proxies = v2;
    // The added bytes are zero, which leaves every proxy entry unregistered until the second one
    // is filled below.
    proxies.resize(1065);
    proxies[0] = 0x0D;
    proxies[905] = 9; // clamped to the five entries
    // The count is at 905 and the 30-byte entries follow it, so the second starts at 905 + 1 + 30
    // = 936. Inside an entry come the flag, the name at 1, the number at 22, the address at 24 and
    // the port at 28.
    proxies[905 + 1 + 30] = 1;
    std::memcpy(proxies.data() + 905 + 1 + 30 + 1, "alice", 5);
    PutLittleW(proxies, 905 + 1 + 30 + 22, 1234);
    std::copy(std::begin(address), std::end(address), proxies.begin() + 905 + 1 + 30 + 24);
    PutLittleW(proxies, 905 + 1 + 30 + 28, 5060);
    ASSERT_NE(Open({{330, v2}, {463, proxies}}), nullptr);
    const Rows registration = {{u"Parameter", u"Value"},
                               {u"SIP Register Status:", u"Registered"},
                               {u"IP version:", u"IPv4"},
                               {u"SIP Registrar IP:", u"192.168.0.1"}};
    ASSERT_TRUE(ShowResult(330));
    EXPECT_EQ(Result(), registration);
    ASSERT_TRUE(ShowResult(463));
    Rows withProxies = registration;
    // An entry whose flag is 0 gives one "No" row; only a registered one adds its name, number,
    // address and port.
    const Rows proxyRows = {
        {u"1. Proxy server client registration:", u"No"}, {u"2. Proxy server client registration:", u"Yes"},
        {u"2. Proxy server username:", u"alice"},         {u"2. Proxy server phone number:", u"1234"},
        {u"2. Proxy server host IP:", u"192.168.0.1"},    {u"2. Proxy server port:", u"5060"},
        {u"3. Proxy server client registration:", u"No"}, {u"4. Proxy server client registration:", u"No"},
        {u"5. Proxy server client registration:", u"No"}};
    withProxies.insert(withProxies.end(), proxyRows.begin(), proxyRows.end());
    EXPECT_EQ(Result(), withProxies);
    // The service state rows without the name row, and the same as lines.
    const Rows service = Service();
    // An empty sequence is found anywhere, so without this check the search below would prove
    // nothing.
    ASSERT_FALSE(service.empty());
    const Lines csv = RecordCsvLines(ExportCsv());
    const auto dns = std::find(csv.begin(), csv.end(), u";DNS lookup destination:;sip.example;");
    EXPECT_NE(dns, csv.end());
    Lines serviceLines;
    for (const auto& row : service)
        serviceLines.push_back(u";" + row[0] + u";" + (row[1].empty() ? u"" : row[1] + u";"));
    // The service rows must stand in the CSV as one unbroken run in grid order. A row with an
    // empty value becomes ";label;" with no second field.
    const auto at = std::search(csv.begin(), csv.end(), serviceLines.begin(), serviceLines.end());
    EXPECT_NE(at, csv.end());
    for (const Lines::value_type& line : csv)
        EXPECT_EQ(line.find(u"Name:"), std::u16string::npos) << std::string(line.begin(), line.end());
}

TEST_P(Registration, Version3UriRealmAndDualStack) {
    Bytes v3 = Body(1115, 0x06, true);
    const size_t reg = 713;
    // Bits 0x01 and 0x80 of the version 2 block are left out here, and neither the status row nor
    // the DNS line appears.
    v3[reg] = 0x20 | 0x40 | 0x04;
    // Code 2 is dual stack, where 0 was IPv4. The registrar address then has no readable form and
    // shows the unknown text.
    v3[reg + 3] = 2;
    std::memcpy(v3.data() + reg + 142, "sip:me@example", 14);
    std::memcpy(v3.data() + reg + 192, "realm", 5);
    ASSERT_NE(Open({{484, v3}}), nullptr);
    ASSERT_TRUE(ShowResult(484));
    EXPECT_EQ(Result(), (Rows{{u"Parameter", u"Value"},
                              {u"IP version:", u"Dual stack native"},
                              {u"SIP Registrar IP:", u"!!! Unknown value !!!"},
                              {u"SIP URI:", u"sip:me@example"},
                              {u"SIP Realm:", u"realm"}}));
    EXPECT_EQ(Log(), kLogRows);
    // The registration lines come before the log line of the same record.
    EXPECT_EQ(RecordCsvLines(ExportCsv()),
              (Lines{u";IP version:;Dual stack native;", u";SIP Registrar IP:;!!! Unknown value !!!;",
                     u";SIP URI:;sip:me@example;", u";SIP Realm:;realm;",
                     u";01.06.24  08:00:01:000;U->N;SIP invite;"}));
}

INSTANTIATE_TEST_SUITE_P(Versions, Registration, ::testing::Values(5, 6));

} // namespace voipregistration_test
} // namespace mediatest
