// The 2.4 GHz scope information page: scope errors, a removed device, the
// device rows, the end cause on the page and not in the CSV.
#include "media_host.h"

#include <cstring>

#include "vlan/vlanresource.h"
#include "wlan/wlanscopepage.h"

namespace mediatest {
namespace wlanscope_test {

// The body has 90 bytes: error, present, two version bytes, five texts of 16 bytes from offset 4,
// the serial number at 84, then cause and origin. The texts are copied without a terminator and
// end at the zeros of the buffer.
Bytes ScopeBody(BYTE error, BYTE present, BYTE cause, BYTE origin) {
    Bytes b(90, 0);
    b[0] = error;
    b[1] = present;
    b[2] = 2;
    b[3] = 7;
    const char* texts[] = {"Base", "DE", "Opt", "2026-01-02", "v2.07-rc"};
    for (size_t i = 0; i < 5; ++i)
        std::memcpy(&b[4 + 16 * i], texts[i], std::strlen(texts[i]));
    // Above the signed 32-bit range: read as signed, it would show as -294967296.
    PutLittleD(b, 84, 4000000000u);
    b[88] = cause;
    b[89] = origin;
    return b;
}

class WlanScope : public MediaPages {};

TEST_P(WlanScope, ErrorsRemovedDeviceAndEndCause) {
    // "SW version:" appears twice, first from the two version bytes 2 and 7 as 2.07, then from the
    // fifth text, so the order of the rows matters.
    const Rows device{{u"Serial number:", u"4000000000"},
                      {u"SW version:", u"2.07"},
                      {u"SW string:", u"Base"},
                      {u"SW country:", u"DE"},
                      {u"SW option:", u"Opt"},
                      {u"SW date:", u"2026-01-02"},
                      {u"SW version:", u"v2.07-rc"}};
    const Rows header{{u"Parameter", u"Value"}};
    const Rows cause{{u"Cause:", u"Error"}, {u"Origin:", u"PPP"}};
    struct Case {
        Bytes body;
        Rows rows;
        std::u16string csv;
    };
    auto join = [](std::initializer_list<Rows> parts) {
        Rows all;
        for (const Rows& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const std::u16string deviceCsv = u";Serial number:;4000000000;\n;SW version:;2.07;\n;SW string:;Base;\n"
                                     u";SW country:;DE;\n;SW option:;Opt;\n;SW date:;2026-01-02;\n"
                                     u";SW version:;v2.07-rc;\n";
    // 80 bytes end inside the fifth text, and the page then keeps its header alone, without even
    // the rows whose bytes are there.
    Bytes cut = ScopeBody(0, 1, 2, 3);
    cut.resize(80);
    // A scope error replaces the device rows, while a removed device is noted above them. Cause 1
    // adds no rows, cause 2 does. The removal row has an empty first cell on the page that the CSV
    // leaves out.
    const std::vector<Case> cases{
        {ScopeBody(3, 1, 2, 3), join({header, {{u"2G4 scope error:", u"No response"}}, cause}),
         u"WLAN;\n;2G4 scope error:;No response;\n"},
        {ScopeBody(7, 1, 1, 3), join({header, {{u"2G4 scope error:", u"!!! Unknown value !!!"}}}),
         u"WLAN;\n;2G4 scope error:;!!! Unknown value !!!;\n"},
        {ScopeBody(0, 0, 0, 0), join({header, {{u"", u"Device removed."}}, device}),
         u"WLAN;\n;Device removed.;\n" + deviceCsv},
        {ScopeBody(0, 1, 2, 3), join({header, device, cause}), u"WLAN;\n" + deviceCsv},
        {cut, header, u"WLAN;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.body.size()) << " " << int(c.body[0]));
        ASSERT_NE(Open({{471, c.body}}), nullptr);
        // Show comes before Grid, as the grid read next belongs to the page shown.
        ASSERT_NE(dynamic_cast<CWlanPlSpectra*>(Show(u"Line Result", 471)), nullptr);
        EXPECT_EQ(GridTexts(Grid(IDC_MEDIA_SINGLE_GRID)), c.rows);
        EXPECT_EQ(Csv(u"WLAN"), c.csv);
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, WlanScope, ::testing::Values(5, 6));

} // namespace wlanscope_test
} // namespace mediatest
