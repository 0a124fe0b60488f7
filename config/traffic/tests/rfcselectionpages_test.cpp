// The RFC 2544 selection pages in the editor's tree on files on disk: the
// profiles offered by the names of the RFC 2544 profiles, gaps shown by
// placeholders, ports 1 and 2 kept apart, and choices that reach the file.
#include "hcfg_page_fixture.h"
#include "rfcselectionpages.h"

#include <string>
#include <vector>

namespace rfcselectionpages_test {

namespace {

using Bytes = std::vector<BYTE>;
using Texts = std::vector<std::u16string>;
using hcfg_page_bytes::Padded;
constexpr WORD kAccessProfile = 0xA5, kRfcProfile = 0x10D;

// A name sub-block of RFC 2544 profile n.
void Name(HcfgConfigBuilder& b, BYTE profile, const std::string& name, BYTE fill = 0) {
    b.SubBlock(kRfcProfile, profile, 5, Padded(name, 24, fill));
}
// Port pairs {profile, in use}.
Bytes Ports(size_t ports, std::initializer_list<std::pair<size_t, BYTE>> used) {
    Bytes out(2 * ports, 0);
    for (const auto& [port, profile] : used) {
        out[2 * (port - 1)] = profile;
        out[2 * (port - 1) + 1] = 1;
    }
    return out;
}
Texts Placeholders(const char16_t* format, int from, int to) {
    Texts out;
    for (int k = from; k <= to; ++k) {
        CString text;
        text.Format(format, k);
        out.emplace_back(static_cast<LPCWSTR>(text), size_t(text.GetLength()));
    }
    return out;
}
Texts Join(std::initializer_list<Texts> parts) {
    Texts out;
    for (const Texts& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct SelectionPages : HcfgPageFixture {
    Bytes Saved(WORD subId) {
        const Bytes block = SavedBlock(kAccessProfile, subId);
        return block.size() < 7 ? Bytes{} : Bytes(block.begin() + 7, block.end());
    }
};

} // namespace

TEST_F(SelectionPages, TestProfileOffersNamesAndPlaceholders) {
    ShowSubBlock(kAccessProfile, 0x83, {3}, [](HcfgConfigBuilder& b) {
        Name(b, 0, "Lab");
        Name(b, 3, "Lab");
        b.SubBlock(kRfcProfile, 1, 1, Bytes(60, 0)); // common settings: no name
    });
    EXPECT_EQ(PageClass(), "CRfc2544Profiles");
    EXPECT_EQ(Shown(), (HcfgLines{{u"RFC2544 profile:", u"Lab"}}));
    EXPECT_EQ(Entries(1),
              Join({{u"Lab"}, Placeholders(u"[%d]", 2, 3), {u"Lab"}, Placeholders(u"[%d]", 5, 50)}));
    // Equal names: the lower number is stored.
    ASSERT_TRUE(Choose(1, u"Lab"));
    EXPECT_EQ(PageBlock()[7], 0);
    ASSERT_TRUE(Choose(1, u"[3]"));
    Save();
    EXPECT_EQ(Saved(0x83), Bytes{2});

    // Without a name sub-block the profile is a plain number from 1.
    ShowSubBlock(kAccessProfile, 0x83, {4},
                 [](HcfgConfigBuilder& b) { b.SubBlock(kRfcProfile, 1, 1, Bytes(60, 0)); });
    EXPECT_EQ(Value(1), u"5");
    EXPECT_TRUE(Entries(1).empty());
    Type(1, u"1");
    Save();
    EXPECT_EQ(Saved(0x83), Bytes{0});
}

TEST_F(SelectionPages, PortsByProfileNumber) {
    const auto names = [](HcfgConfigBuilder& b) {
        Name(b, 0, "Lab  ", ' '); // trailing blanks stay in the text
        Name(b, 7, "Core");
    };
    ShowSubBlock(kAccessProfile, 0x99, Ports(50, {{1, 2}, {2, 0}, {3, 7}}), names);
    EXPECT_EQ(PageClass(), "CRfc2544_2Port02");
    const std::u16string lab = u"Lab" + std::u16string(21, u' ');
    EXPECT_EQ(Shown(), (HcfgLines{{u"Port 1:", u"[3]"}, {u"Port 2:", lab}, {u"Port 3:", u"Core"}}));
    EXPECT_EQ(Entries(1).size(), 50u);
    EXPECT_EQ(Entries(1)[7], u"Core");
    // Port 2 chosen like port 1 moves to the next profile.
    ASSERT_TRUE(Choose(2, u"[3]"));
    EXPECT_EQ(Value(2), u"[4]");
    ASSERT_TRUE(Choose(3, u"[50]"));
    // Apply refills the shown page: it keeps its three rows.
    Apply();
    EXPECT_EQ(Rows(), 4);
    Save();
    EXPECT_EQ(Saved(0x99), Ports(50, {{1, 2}, {2, 3}, {3, 49}}));

    // Ports 1 and 3 in use: each has its row and is saved to its own pair.
    ShowSubBlock(kAccessProfile, 0x99, Ports(50, {{1, 0}, {3, 7}}), names);
    EXPECT_EQ(Shown(), (HcfgLines{{u"Port 1:", lab}, {u"Port 3:", u"Core"}}));
    ASSERT_TRUE(Choose(2, u"[2]"));
    Save();
    EXPECT_EQ(Saved(0x99), Ports(50, {{1, 0}, {3, 1}}));
}

TEST_F(SelectionPages, PortsByNamesInListOrder) {
    const auto names = [](HcfgConfigBuilder& b) {
        Name(b, 5, "Five");
        Name(b, 2, "Two");
    };
    ShowSubBlock(kAccessProfile, 0x86, Ports(20, {{1, 3}, {2, 1}}), names);
    EXPECT_EQ(PageClass(), "CRfc2544_2Port");
    EXPECT_EQ(Entries(1), Join({{u"Five", u"Two"}, Placeholders(u"RFC profile %d", 3, 20)}));
    EXPECT_EQ(Shown(), (HcfgLines{{u"Port 1:", u"RFC profile 4"}, {u"Port 2:", u"Two"}}));
    // A placeholder stores the number its text ends in, minus 1.
    ASSERT_TRUE(Choose(2, u"RFC profile 4"));
    EXPECT_EQ(Value(2), u"RFC profile 5");
    EXPECT_EQ(PageBlock()[9], 4);
    ASSERT_TRUE(Choose(1, u"Two"));
    ASSERT_TRUE(Choose(2, u"Two")); // no digits at its end: the first profile
    EXPECT_EQ(Value(2), u"Five");
    Save();
    EXPECT_EQ(Saved(0x86), Ports(20, {{1, 1}, {2, 0}}));
}

// Short name sub-blocks and port blocks: names are read within their
// blocks, and ports whose pair lies past the block have no row.
TEST_F(SelectionPages, ShortBlocksKeepToTheirBytes) {
    ShowSubBlock(kAccessProfile, 0x99, {5, 1, 0, 1, 0}, [](HcfgConfigBuilder& b) {
        b.SubBlock(kRfcProfile, 5, 5, {'S', 'h', 'o', 'r', 't'});
    });
    EXPECT_EQ(Shown(), (HcfgLines{{u"Port 1:", u"Short"}, {u"Port 2:", u"[1]"}}));
    ASSERT_TRUE(Choose(2, u"[9]"));
    Save();
    EXPECT_EQ(Saved(0x99), (Bytes{5, 1, 8, 1, 0}));
}

} // namespace rfcselectionpages_test
