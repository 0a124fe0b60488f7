// The transfer test pages in the editor's tree on files on disk: servers
// chosen by the texts of the address or server profile block each page
// finds (or typed as numbers without one), and the number of downloads
// limited after every edit.
#include "hcfg_page_fixture.h"

#include <string>
#include <vector>

namespace downloadpages_test {

namespace {

using Bytes = std::vector<BYTE>;
using Texts = std::vector<std::u16string>;
using hcfg_page_bytes::Join;
using hcfg_page_bytes::Le16;
using hcfg_page_bytes::Padded;
using hcfg_page_bytes::Patched;
constexpr WORD kAccessProfile = 0xA5;

const Bytes kDownload = Join({{0, 2}, Le16(10), {1}});
const Bytes kHttpDownload = Join({{1}, Le16(20)});

// An HTTP or FTP table block's fields from +4.
Bytes Addresses(const std::string& a, const std::string& b, const std::string& c) {
    return Join({{0}, Padded(a, 80), Padded(b, 80), Padded(c, 80)});
}
// A table of n profiles of size bytes, each named at nameAt.
Bytes ProfileTable(BYTE n, size_t size, size_t nameAt, size_t width, const std::string& prefix) {
    Bytes fields{n};
    for (int i = 0; i < n; ++i) {
        Bytes record(size, 0);
        const Bytes name = Padded(prefix + std::to_string(i + 1), width, ' ');
        std::copy(name.begin(), name.end(), record.begin() + long(nameAt));
        fields.insert(fields.end(), record.begin(), record.end());
    }
    return fields;
}
// A single profile block's fields from +4: its number, then the record.
Bytes Single(BYTE number, size_t nameAt, const std::string& name) {
    return Join({{number}, Patched(Bytes(nameAt - 5 + 25, 0), nameAt - 5, Padded(name, 24, ' '))});
}

Texts Placeholders(int from, int to) {
    Texts out;
    for (int k = from; k <= to; ++k) {
        const std::string s = "[" + std::to_string(k) + "]";
        out.emplace_back(s.begin(), s.end());
    }
    return out;
}

struct DownloadPages : HcfgPageFixture {
    using More = std::function<void(HcfgConfigBuilder&)>;
    void Show(WORD subId, const Bytes& payload, const More& before, const More& after = {}) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        HcfgConfigBuilder b;
        if (before) before(b);
        b.SubBlock(kAccessProfile, 0, subId, payload);
        if (after) after(b);
        WriteFile(b);
        tree.Rescan();
        ASSERT_NE(OpenPage(kAccessProfile, subId), nullptr);
    }
    Bytes Saved(WORD subId) {
        const Bytes block = SavedBlock(kAccessProfile, subId);
        return block.size() < 7 ? Bytes{} : Bytes(block.begin() + 7, block.end());
    }
};

} // namespace

TEST_F(DownloadPages, EveryPageOpensWithItsRowsAndSavesUnchanged) {
    const std::vector<HcfgPageCase> cases = {
        {0x10,
         "CAdslDownload",
         kDownload,
         {{u"HTTP table entry:", u"1"},
          {u"FTP table entry:", u"3"},
          {u"Number of downloads:", u"10"},
          {u"Download service:", u"FTP"}}},
        {0x30,
         "CAdslHttpDownload",
         kHttpDownload,
         {{u"HTTP table entry:", u"2"}, {u"Number of downloads:", u"20"}}},
        {0x1c, "CAdslFtpUpload", {0}, {{u"Serverprofile table entry:", u"[1]"}}},
        {0x31, "CAdslFtpDownload", {14}, {{u"Serverprofile table entry:", u"[15]"}}},
        {0x37, "CAdslHttpDownload02", {15}, {{u"Serverprofile table entry:", u""}}},
    };
    EXPECT_EQ(ExpectEveryPageSavesUnchanged(kAccessProfile, cases), 5u);
}

TEST_F(DownloadPages, AddressesAreChosenByTextOrTypedAsNumbers) {
    const auto tables = [](HcfgConfigBuilder& b) {
        AddMainBlock(b, 0xA8, Addresses("http://same", "http://same", "http://other"));
    };
    const struct {
        const char* name;
        std::function<void(DownloadPages&)> act;
        size_t offset;
        Bytes stored;
    } cases[] = {
        // No FTP table: the number plus 1.
        {"a number typed", [](DownloadPages& t) { t.Type(2, u"3"); }, 1, {2}},
        {"0 refused", [](DownloadPages& t) { t.TypeRefused(2, u"0"); }, 1, {2}},
        {"256 typed", [](DownloadPages& t) { t.Type(2, u"256"); }, 1, {255}},
        {"equal texts: the first",
         [](DownloadPages& t) { ASSERT_TRUE(t.Choose(1, u"http://other")); },
         0,
         {2}},
        {"downloads raised", [](DownloadPages& t) { t.Type(3, u"0"); }, 2, Le16(1)},
        {"downloads lowered", [](DownloadPages& t) { t.Type(3, u"5000"); }, 2, Le16(1000)},
        {"the service", [](DownloadPages& t) { ASSERT_TRUE(t.Choose(4, u"HTTP")); }, 4, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show(0x10, kDownload, tables);
        EXPECT_EQ(Entries(1), (Texts{u"http://same", u"http://same", u"http://other"}));
        EXPECT_EQ(Value(2), u"3");
        c.act(*this);
        Save();
        EXPECT_EQ(Saved(0x10), Patched(kDownload, c.offset, c.stored));
    }
    // The second of two equal addresses stores the first.
    Show(0x10, Join({{2}, Bytes(4, 0)}), tables);
    ASSERT_TRUE(Choose(1, u"http://same"));
    Save();
    EXPECT_EQ(Saved(0x10)[0], 0);

    // Both tables known: a later HTTP table is not looked at.
    Show(0x10, kDownload, [](HcfgConfigBuilder& b) {
        AddMainBlock(b, 0xA8, Addresses("first", "", ""));
        AddMainBlock(b, 0xA9, Addresses("ftp1", "ftp2", "ftp3"));
        AddMainBlock(b, 0xA8, Addresses("second", "", ""));
    });
    EXPECT_EQ(Value(1), u"first");
    EXPECT_EQ(Value(2), u"ftp3");
}

TEST_F(DownloadPages, TheHttpDownloadLooksBehindItsOwnBlockOnly) {
    const auto table = [](HcfgConfigBuilder& b) { AddMainBlock(b, 0xA8, Addresses("a", "b", "c")); };
    const struct {
        const char* name;
        DownloadPages::More before, after;
        bool listed;
    } cases[] = {
        {"behind", {}, table, true},
        {"in front", table, {}, false},
        {"the language block between",
         {},
         [&](HcfgConfigBuilder& b) {
             AddMainBlock(b, 0xC1, {0, 1});
             table(b);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show(0x30, kHttpDownload, c.before, c.after);
        EXPECT_EQ(Value(1), c.listed ? u"b" : u"2");
        Type(1, u"3");
        Type(2, u"1001");
        EXPECT_EQ(Value(2), u"1000");
        Save();
        // The list leaves the byte as it is when the text is none of its entries.
        EXPECT_EQ(Saved(0x30), Join({{BYTE(c.listed ? 1 : 2)}, Le16(1000)}));
    }

    // A record of length 0 behind the page's block (a file cannot hold one:
    // made so in the working copy) ends the walk at once.
    Show(0x30, kHttpDownload, {}, [&](HcfgConfigBuilder& b) {
        AddMainBlock(b, 0xD2, {0, 0});
        table(b);
    });
    ASSERT_EQ(Value(1), u"b");
    BYTE* behind = reinterpret_cast<BYTE*>(Node()->m_pBlock) + Node()->m_pBlock->wLength;
    ASSERT_EQ(behind[2], 0xD2);
    behind[0] = behind[1] = 0;
    page->Transfer(FALSE);
    EXPECT_EQ(Value(1), u"2");
    Type(1, u"1");
    EXPECT_EQ(PageBlock(), Join({Bytes{10, 0, 0xA5, 0, 0, 0x30, 0, 0}, Le16(20)}));
    behind[0] = 6;
}

TEST_F(DownloadPages, ServerProfilesComeFromTheFirstTableOrTheSingleProfiles) {
    const auto both = [](HcfgConfigBuilder& b) {
        AddMainBlock(b, 0x129, Single(1, 303, "lone"));
        AddMainBlock(b, 0xB9, ProfileTable(2, 291, 276, 15, "b9-"));
        AddMainBlock(b, 0xF7, ProfileTable(3, 292, 277, 15, "f7-"));
    };
    Show(0x37, {1}, both);
    EXPECT_EQ(Entries(1), (Texts{u"b9-1           ", u"b9-2           "}));
    EXPECT_EQ(Value(1), u"b9-2           ");

    // The upload and FTP download pages take the first layouts too; the
    // HTTP download does not.
    const auto upDownload = [](HcfgConfigBuilder& b) {
        AddMainBlock(b, 0xAB, ProfileTable(6, 291, 276, 15, "ab-"));
        AddMainBlock(b, 0x112, ProfileTable(1, 323, 298, 24, "new-"));
    };
    Show(0x31, {0}, upDownload);
    EXPECT_EQ(Entries(1).size(), 6u);
    Show(0x37, {0}, upDownload);
    EXPECT_EQ(Entries(1), (Texts{u"new-1                   "}));
    Show(0x1c, {0},
         [](HcfgConfigBuilder& b) { AddMainBlock(b, 0xAA, ProfileTable(3, 232, 217, 15, "aa-")); });
    EXPECT_EQ(Entries(1).back(), u"aa-3           ");

    // Single profiles only: by number, later ones replacing earlier ones.
    Show(0x31, {2}, [](HcfgConfigBuilder& b) {
        AddMainBlock(b, 0x144, Single(0, 305, "zero"));
        AddMainBlock(b, 0x14E, Single(2, 307, "two-old"));
        AddMainBlock(b, 0x149, Single(2, 306, "two"));
        AddMainBlock(b, 0x129, Single(20, 303, "none"));
    });
    Texts expected = {u"zero                    ", u"[2]", u"two                     "};
    const Texts rest = Placeholders(4, 15);
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(Entries(1), expected);
    EXPECT_EQ(Value(1), u"two                     ");
    ASSERT_TRUE(Choose(1, u"[2]"));
    Save();
    EXPECT_EQ(Saved(0x31), Bytes{1});

    // A table without profiles offers nothing; the byte stays.
    Show(0x1c, {4}, [](HcfgConfigBuilder& b) {
        AddMainBlock(b, 0xB9, {0});
        AddMainBlock(b, 0x129, Single(0, 303, "after"));
    });
    EXPECT_TRUE(Entries(1).empty());
    Touch(1);
    Save();
    EXPECT_EQ(Saved(0x1c), Bytes{4});
}

// The tables a page chose from are looked up again at every fill and save:
// a root Discard, and a stored comment that moves every record of the body,
// leave the shown page working on the blocks where they now are.
TEST_F(DownloadPages, ADownloadPageOutlivesDiscardAndAMovedBody) {
    Show(0x10, kDownload, [](HcfgConfigBuilder& b) {
        AddMainBlock(b, 0xA8, Addresses("h1", "h2", "h3"));
        AddMainBlock(b, 0xA9, Addresses("f1", "f2", "f3"));
    });
    ASSERT_TRUE(Choose(1, u"h3"));
    EXPECT_EQ(PageBlock()[7], 2);

    Discard();
    ASSERT_EQ(tree.m_pCurPage, page);
    EXPECT_EQ(PageBlock()[7], 0);
    page->Transfer(FALSE);
    EXPECT_EQ(Value(1), u"h1");

    auto* root = dynamic_cast<CHcfgConfigNode*>(tree.NodeOf(tree.GetRootItem()));
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->m_WorkConfig.SetText("a comment long enough to move every record of the body"));
    root->RepointBlockNodes();
    ASSERT_TRUE(Choose(2, u"f1"));
    Type(3, u"0");
    Save();
    EXPECT_EQ(Saved(0x10), Join({{0, 0}, Le16(1), {1}}));
}

} // namespace downloadpages_test
