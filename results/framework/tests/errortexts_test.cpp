/*
 * Checks the texts that CErrors returns for numeric codes. The first test compares sampled codes,
 * mostly at the end of a table and just past it, with exact strings. The second walks the whole
 * code range of a lookup and counts the codes that do not end in its fallback text, so an entry
 * lost or added between the samples shows up too. Texts are compared as UTF-8, because CString
 * holds UTF-16 units here.
 */
#include "errortexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The length is passed along, so the conversion covers GetLength() units and does not stop at a
// zero unit.
std::string U8(const CString& s) {
    return qx::ToUtf8(std::u16string_view(s.GetString(), size_t(s.GetLength())));
}

} // namespace

// Codes often come in pairs around a table's end, such as 5 and 6 for DHCP. The IP test codes 4
// and 89 fall into gaps, and 253 stands apart from the block that ends at 90, so an upper bound
// alone cannot describe that table.
TEST(ErrorTexts, TextsAndFallbacks) {
    CErrors e;
    struct Case {
        CString text;
        const char* expected;
    } cases[] = {
        {e.GetIpTestErrorText(0), "No error occured"},
        {e.GetIpTestErrorText(3), "Internal error"},
        {e.GetIpTestErrorText(4), "Unknown error (No.: 4)"},
        {e.GetIpTestErrorText(90), "IP version not compatible"},
        {e.GetIpTestErrorText(89), "Unknown error (No.: 89)"},
        {e.GetIpTestErrorText(253), "Connection lost [No. 253]"},
        {e.GetIpTestErrorText(255), "Unknown error (No.: 255)"},
        {e.GetDhcpStatusText(5), "Auto server"},
        {e.GetDhcpStatusText(6), "Ping unknown error"},
        {e.GetStartStopStatusText(2), "Stop error"},
        {e.GetStartStopStatusText(3), "Ping unknown error"},
        {e.GetHttpStatusText(404), "File not found"},
        {e.GetHttpStatusText(503), "Service unavailable"},
        {e.GetHttpStatusText(405), "Ping unknown error"},
        {e.GetDownloadErrorText(33), "Firmware download error"},
        {e.GetDownloadErrorText(34), "Ping unknown error"},
        {e.GetServerStatusText(19), "Server could not connect to DB"},
        {e.GetServerStatusText(17), "!!! Unknown value !!!"},
        {e.GetPingErrorText(51), "Invalid IP mode"},
        {e.GetPingErrorText(52), "!!! Unknown value !!!"},
        {e.GetPppExitText(24), "Timeout waiting for PPPoE - PADS packets - TR069 setup user"},
        {e.GetPppExitText(25), "Unknown error (No.: 25)"},
        {e.GetProtocolStatusText(1), "Protocol unsupported"},
        {e.GetProtocolStatusText(2), "Ping unknown error"},
        {e.GetTestConfigErrorText(15), "IP config not supported on port 1 and 2"},
        {e.GetTestConfigErrorText(16), "!!! Unknown value !!!"},
        {e.GetConfigCheckText(3), "Config error frame size IPv6 (ETH)"},
        {e.GetConfigCheckText(4), "!!! Unknown value !!!"},
        {e.GetTracerouteErrorText(37), "Invalid IP mode"},
        {e.GetTracerouteErrorText(38), "!!! Unknown value !!!"},
        {e.GetResultErrorText(0), "Unknown error"},
        {e.GetResultErrorText(137), "configuration of Traffic-Gen. hardware for \"forerun\" failed"},
        {e.GetResultErrorText(139), "otdr: LQC result = \"not tested\""},
        {e.GetResultErrorText(108), "!!! Unknown value !!!"},
        {e.GetResultErrorText(164), "ZODOV Truepace Load balancer error"},
        {e.GetResultErrorText(165), "!!! Unknown value !!!"},
        {e.GetResultErrorText(255), "!!! Unknown value !!!"},
        {e.GetHangupCauseText(53), "Interworking error"},
        {e.GetHangupCauseText(54), "!!! Unknown value !!!"},
    };
    for (auto& c : cases)
        EXPECT_EQ(U8(c.text), c.expected);
}

TEST(ErrorTexts, EveryCodeHasAText) {
    // How many codes of each lookup have a text of their own.
    CErrors e;
    struct Lookup {
        const char* name;
        // The lookups in this table share one signature and can be called through a member
        // pointer. The HTTP lookup is walked with WORD codes and has its own loop below.
        CString (CErrors::*get)(BYTE);
        // Null means the fallback carries the code itself and differs from code to code, so it is
        // recognised by its beginning.
        const char* fallback;
        int ownTexts;
    } lookups[] = {
        {"ip test", &CErrors::GetIpTestErrorText, nullptr, 91},
        {"dhcp", &CErrors::GetDhcpStatusText, "Ping unknown error", 6},
        {"start/stop", &CErrors::GetStartStopStatusText, "Ping unknown error", 3},
        {"download", &CErrors::GetDownloadErrorText, "Ping unknown error", 34},
        {"server", &CErrors::GetServerStatusText, "!!! Unknown value !!!", 18},
        {"ping", &CErrors::GetPingErrorText, "!!! Unknown value !!!", 52},
        {"ppp", &CErrors::GetPppExitText, nullptr, 25},
        {"protocol", &CErrors::GetProtocolStatusText, "Ping unknown error", 2},
        {"test config", &CErrors::GetTestConfigErrorText, "!!! Unknown value !!!", 16},
        {"config check", &CErrors::GetConfigCheckText, "!!! Unknown value !!!", 4},
        {"traceroute", &CErrors::GetTracerouteErrorText, "!!! Unknown value !!!", 38},
        {"result", &CErrors::GetResultErrorText, "!!! Unknown value !!!", 160},
        {"hang-up", &CErrors::GetHangupCauseText, "!!! Unknown value !!!", 54},
    };
    for (auto& l : lookups) {
        int own = 0;
        // The counter is an int because a BYTE would wrap from 255 to 0 and the loop would not
        // end.
        for (int code = 0; code < 256; ++code) {
            std::string text = U8((e.*l.get)(BYTE(code)));
            // An empty text differs from the fallback and would be counted as an own text below,
            // so it ends the test here.
            ASSERT_FALSE(text.empty()) << l.name << " " << code;
            // "Connection lost [No. 253]" also shows its number but lacks this prefix, so it
            // counts as an own text.
            bool fallback = l.fallback ? text == l.fallback : text.rfind("Unknown error (No.: ", 0) == 0;
            if (!fallback) ++own;
        }
        EXPECT_EQ(own, l.ownTexts) << l.name;
    }
    int http = 0;
    for (int code = 0; code < 0x10000; ++code)
        if (U8(e.GetHttpStatusText(WORD(code))) != "Ping unknown error") ++http;
    EXPECT_EQ(http, 7);
}
