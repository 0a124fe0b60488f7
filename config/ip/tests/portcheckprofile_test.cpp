// The port check profile page in the editor's tree on files on disk: the
// port list normalised or refused as typed, the timeout in tenths, the
// account's lengths, and every edit saved and shown again from the block.
#include "gridcelltypes.h"
#include "hcfg_page_fixture.h"
#include "passwordscramble.h"
#include "portcheckprofile.h"

#include <string>
#include <vector>

namespace portcheckprofile_test {

namespace tk = qx::testkit;
namespace {

using Bytes = std::vector<BYTE>;
using hcfg_page_bytes::Join;
using hcfg_page_bytes::Padded;
using hcfg_page_bytes::Patched;
constexpr WORD kProfile = 0x155;

// The block's fields from +4 on.
Bytes Fields(const std::string& ports) {
    // The whole 41-byte field is scrambled, zeros included, so the fixture holds an empty password
    // as a scrambled field. The page still shows five asterisks for it, so the mask says nothing
    // about the length.
    Bytes password(41, 0);
    HcfgScramblePassword(password.data(), 41);
    // Counted from offset 4, the address type lies at 5, the IPv4 address at 6 with its lowest
    // byte first, the timeout at 76, the ports at 77, the user name at 277, the password at 327
    // and the profile name at 368. The tests below use these offsets as plain numbers, so a width
    // changed here shifts them.
    return Join({{0, 0, 40, 30, 20, 10},
                 Bytes(16, 0),
                 Padded("example.org", 50),
                 {25},
                 Padded(ports, 200),
                 Padded("user", 50),
                 password,
                 Padded("Web", 24, ' '),
                 {0x7E}});
}

struct PortCheckProfile : HcfgPageFixture {
    void Show(const std::string& ports = "21,22") { ShowMainBlock(kProfile, Fields(ports)); }
};

} // namespace

TEST_F(PortCheckProfile, OpensWithItsRowsAndSavesUnchanged) {
    const std::vector<HcfgPageCase> cases = {
        {kProfile,
         "CPortCheckProfile01",
         Fields("21,22"),
         {{u"Destination IP address type:", u"IPv4 number"},
          {u"Destination IPv4 address:", u"10.20.30.40"},
          {u"Destination IPv6 address:", u"0000:0000:0000:0000:0000:0000:0000:0000"},
          {u"Destination domain:", u"example.org"},
          {u"Timeout:", u"2.5 s"},
          {u"Ports:", u"21,22"},
          {u"Username:", u"user"},
          {u"Password:", u"*****"},
          {u"Profile name:", u"Web" + std::u16string(21, u' ')}}},
    };
    EXPECT_EQ(ExpectEveryPageSavesUnchanged(0, cases), 1u);
}

TEST_F(PortCheckProfile, PortListsAreNormalisedOrRefused) {
    const char16_t* tooBig = u"The port list is too big! You can check only 200 ports a time.";
    const char16_t* tooLong = u"The port list is too long! A maximum of 129 characters can be entered.";
    std::u16string long130;
    // Makes 65 times "1,", which is 130 characters, one over the limit of 129, but far fewer than
    // 200 ports, so only the length message can be due.
    while (long130.size() < 130)
        long130 += u"1,";
    long130.resize(130);
    // A reversed range is turned round, a missing number becomes 1 and 70000 becomes 65535. Ports
    // are summed over the ranges: 1-200 just fits, while 1-150,200-300 makes 150 + 101 = 251. A
    // refused text leaves the old 21,22.
    const struct {
        std::u16string typed;
        std::string stored;
        const char16_t* box;
    } cases[] = {
        {u"80, 443,1000-990", "80,443,990-1000", nullptr},
        {u"", "1", nullptr},
        {u"80,", "80,1", nullptr},
        {u"-5", "1-5", nullptr},
        {u"70000", "65535", nullptr},
        {u"1-200", "1-200", nullptr},
        {u",80", "21,22", nullptr},
        {u"1-300", "21,22", tooBig},
        {u"1-150,200-300", "21,22", tooBig},
        {long130, "21,22", tooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
        Show();
        TypeSeeingBox(6, c.typed, c.box);
        EXPECT_EQ(Value(6), std::u16string(c.stored.begin(), c.stored.end()));
        EXPECT_EQ(Grid().GetCell(6, 1)->GetRuntimeClass(), RUNTIME_CLASS(CGridCellPortList));
        Save();
        const Bytes saved = SavedBlock(kProfile);
        ASSERT_EQ(saved.size(), 393u);
        // Compares the text and its NUL only; the bytes behind the NUL are left unchecked.
        EXPECT_EQ(Bytes(saved.begin() + 77, saved.begin() + 77 + long(c.stored.size()) + 1),
                  Join({Bytes(c.stored.begin(), c.stored.end()), {0}}));
    }
}

TEST_F(PortCheckProfile, EachRowsRuleThenSavedAndShownFromTheBlock) {
    Show();
    const Bytes before = PageBlock();
    // The timeout is limited to 1 to 50 tenths, and 2.34 loses its last digit, so the byte at 76
    // ends as 23.
    Type(5, u"7");
    EXPECT_EQ(Value(5), u"5.0 s");
    Type(5, u"0");
    EXPECT_EQ(Value(5), u"0.1 s");
    Type(5, u"2.34");
    EXPECT_EQ(Value(5), u"2.3 s");
    ASSERT_TRUE(Choose(1, u"Name"));
    // 300 does not fit a byte, so the whole text is refused and the old address stays.
    TypeRefused(2, u"1.300");
    EXPECT_EQ(Value(2), u"10.20.30.40");
    Type(2, u"1.44");
    EXPECT_EQ(Value(2), u"0.0.1.44");
    TypeSeeingBox(7, std::u16string(60, u'u'), u"Only the first 49 characters are used.");
    TypeSeeingBox(8, std::u16string(45, u'p'), u"Only the first 40 characters are used.");
    EXPECT_EQ(Value(8), u"*****");
    Type(9, u"Lab");
    EXPECT_EQ(Value(9), u"Lab" + std::u16string(21, u' '));
    Save();
    Bytes password = Padded(std::string(40, 'p'), 41);
    HcfgScramblePassword(password.data(), 41);
    Bytes expected = Patched(before, 5, {2, 44, 1, 0, 0});
    expected = Patched(expected, 76, {23});
    expected = Patched(expected, 277, Join({Bytes(49, 'u'), {0}}));
    expected = Patched(expected, 327, password);
    expected = Patched(expected, 368, Padded("Lab", 24, ' ')); // the 25th byte kept
    EXPECT_EQ(SavedBlock(kProfile), expected);
}

} // namespace portcheckprofile_test
