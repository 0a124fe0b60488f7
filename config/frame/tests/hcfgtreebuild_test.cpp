// Configuration images built into the tree: where every block goes, roots
// built in turn, and the feature flags of each root.
#include "hcfgtreectrl.h"

#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace tk = qx::testkit;

namespace {

// A device information of layout version 1: tester type 39, firmware 3.20.
std::vector<BYTE> DeviceInfo(WORD version = 1) {
    // The version is stored in byte 0 alone and byte 1 stays zero, so it must be below 256. Bytes
    // not set here are zero. DeviceInfo(9) gives an information of a version the build has no
    // layout for.
    std::vector<BYTE> b(76, 0);
    b[0] = (BYTE)version;
    b[12] = 3;
    b[14] = 20;
    b[20] = 'A';
    b[33] = 39;
    return b;
}

// Five header bytes come first: total length and id, both low byte first, then the profile index.
// The length counts the header too, so it is filled in once the payload is appended. Block(0x132,
// {0}) gives 06 00 32 01 00 00.
std::vector<BYTE> Block(WORD id, std::vector<BYTE> payload, BYTE index = 0) {
    std::vector<BYTE> r{0, 0, (BYTE)id, (BYTE)(id >> 8), index};
    r.insert(r.end(), payload.begin(), payload.end());
    r[0] = (BYTE)r.size();
    r[1] = (BYTE)(r.size() >> 8);
    return r;
}
// A profile sub-block with a name field of width characters at nameOffset.
std::vector<BYTE> Sub(WORD id, BYTE index, WORD subId, const std::string& name = "", int nameOffset = 7,
                      int width = 0) {
    // nameOffset counts from the start of the record and the payload starts at offset 5, hence the
    // minus 5. With nameOffset 9 and width 15 the payload has 19 bytes and the record 24; without
    // a name field the minimum of 4 gives a record of 9.
    std::vector<BYTE> payload{(BYTE)subId, (BYTE)(subId >> 8)};
    payload.resize((size_t)std::max(4, nameOffset - 5 + width), 0);
    // The copy does not look at the width: a name must fit in its field. The rest of the field
    // stays zero.
    std::copy(name.begin(), name.end(), payload.begin() + (nameOffset - 5));
    return Block(id, payload, index);
}

// Records keep the order of blocks, which matters because a profile's first block decides the text
// of its group. An empty info leaves the device information out altogether. A failed ASSERT leaves
// this helper, not the calling test.
void MakeImage(CHxcfgConfigWrap& image, const char16_t* name, const std::vector<std::vector<BYTE>>& blocks,
               const std::vector<BYTE>& info = DeviceInfo()) {
    if (!info.empty()) {
        ASSERT_TRUE(image.SetData(info.data(), (int)info.size()));
    }
    for (const auto& b : blocks)
        ASSERT_TRUE(image.AddRecords(b.data(), 1));
    image.m_strName = name;
}

struct TreeFixture : ::testing::Test {
    CWnd frame;
    CHcfgTreeCtrl tree;

    void SetUp() override {
        tk::Reset();
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), u"editor", WS_POPUP | WS_VISIBLE, 0, 0, 300,
                                   400, nullptr, nullptr));
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), &frame, 1000));
    }
    // The child window goes before its parent, and the problems are looked at last, so that those
    // raised while the windows go also fail the test.
    void TearDown() override {
        tree.DestroyWindow();
        frame.DestroyWindow();
        tk::Pump();
        EXPECT_TRUE(tk::TakeProblems().empty());
    }
    // The tree as lines: two blanks per level, groups and roots by their
    // text, blocks as "#id" (and ".sub" for profile sub-blocks).
    void Dump(HTREEITEM item, int depth, std::vector<std::string>& out) {
        for (; item; item = tree.GetNextSiblingItem(item)) {
            std::string line(2 * (size_t)depth, ' ');
            if (auto* block = dynamic_cast<CHcfgBlockNode*>(tree.NodeOf(item))) {
                char text[32];
                snprintf(text, sizeof text, "#%x", block->m_pBlock->wBlockId);
                line += text;
                // The tables are compared by address. Blocks of the first table are printed
                // without a sub-block id, for the others it is the word at offset 5: Sub(0xa5, 0,
                // 0x02) prints as #a5.2 and Block(0xb0, {0}) as #b0.
                if (&block->m_Table != &RubricTables[0]) {
                    snprintf(text, sizeof text, ".%x", RubricBlockWord(block->m_pBlock, 5));
                    line += text;
                }
            } else {
                const CString t = tree.GetItemText(item);
                for (int i = 0; i < t.GetLength(); ++i)
                    line += (char)t[i];
            }
            out.push_back(line);
            Dump(tree.GetChildItem(item), depth + 1, out);
        }
    }
    std::vector<std::string> Dump() {
        std::vector<std::string> out;
        Dump(tree.GetRootItem(), 0, out);
        return out;
    }
};

} // namespace

TEST_F(TreeFixture, BlocksGoWhereTheirIdsSay) {
    CHxcfgConfigWrap image;
    MakeImage(image, u"Live",
              {
                  Block(0x10, {1}),                           // BERT, the first BERT block
                  Block(0x100, {0}),                          // hidden
                  Block(0x102, {0}),                          // accesses node
                  Block(0x150, {0}),                          // a second accesses block: no item
                  Sub(0xa5, 0, 0x02),                         // access profile 0, ADSL: "Profil 1"
                  Sub(0xa5, 0, 0x01, "Named later", 9, 15),   // the name block comes too late
                  Sub(0xa5, 32, 0x01, "Too far", 9, 15),      // no slot
                  Sub(0xa0, 0, 0x12, "Voice  ", 7, 15),       // VoIP profile named from its block
                  Sub(0xa0, 10, 0x12, "Ten", 7, 15),          // no slot
                  Block(0xae, std::vector<BYTE>(120, 0), 12), // step-5 VoIP block beyond the slots
                  Block(0xb0, {0}),                           // fixed "VoIP profiles": the same group
                  Sub(0xf9, 2, 0x01),                         // virtual line 3
                  Sub(0x10d, 50, 0x05, "x", 7, 24),           // RFC profile beyond the slots: group only
                  Block(0x132, {0}),                          // no "Cloud services": below the root
                  Block(0x01, {2}),                           // BERT again
              });
    EXPECT_TRUE(tree.BuildTree(&image, TRUE));
    // Groups stand in the order in which their first block came, so the last block, 0x01, joins
    // the BERT group at the top as its second child. Voice has lost its trailing blanks. The index
    // counts from zero and the text from one, so virtual line index 2 is VL 3. The RFC block past
    // the slots leaves just its group.
    const std::vector<std::string> expected = {
        "Live",
        "  BERT",
        "    #10",
        "    #1",
        "  #102",
        "  Profiles",
        "    Profil 1",
        "      ADSL",
        "        #a5.2",
        "      #a5.1",
        "    VoIP profiles",
        "      Voice",
        "        #a0.12",
        "      #b0",
        "  Virtual line profiles",
        "    VL 3",
        "      #f9.1",
        "  RFC2544 profiles",
        "  Server (Firmware, Configuration, Measurement prot.)",
        "    #132",
    };
    EXPECT_EQ(Dump(), expected);
}

// A name counts as unreadable when it holds nothing but blanks and control characters; readable
// characters keep it whole, as in the Lab case. The number is the index plus one: virtual line
// index 4 gives VL 5. No two cases of a kind share an index, so each gets its own group.
TEST_F(TreeFixture, ProfilesWithoutAReadableNameShowTheirKindAndNumber) {
    // Each profile's first block is its name block.
    const struct {
        const char* name;
        std::vector<BYTE> block;
        std::string group; // the profile's item below its kind's group
    } cases[] = {
        {"access, empty name", Sub(0xa5, 0, 0x01, "", 9, 15), "Profil 1"},
        {"access, blanks", Sub(0xa5, 1, 0x80, "    ", 9, 24), "Profil 2"},
        {"access, control characters", Sub(0xa5, 2, 0x01, "\x01\x02\x1b", 9, 15), "Profil 3"},
        {"access, a name with a control character", Sub(0xa5, 3, 0x01, "Lab\x07", 9, 15), "Lab\x07"},
        {"VoIP, tab and delete", Sub(0xa0, 1, 0x12, "\t\x7f", 7, 15), "Voip Profile 2"},
        {"VoIP, C1 controls", Sub(0xa0, 2, 0x23, "\x81\x8d\xa0", 7, 24), "Voip Profile 3"},
        {"VoIP line block, empty name", Block(0xae, std::vector<BYTE>(120, 0), 3), "Voip Profile 4"},
        {"virtual line, empty name", Sub(0xf9, 4, 0x11, "", 7, 24), "VL 5"},
        {"RFC 2544, control characters", Sub(0x10d, 5, 0x05, "\x1f", 7, 24), "RFC2544 6"},
        {"RFC 2544, a name", Sub(0x10d, 6, 0x05, "Bench", 7, 24), "Bench"},
    };
    std::vector<std::vector<BYTE>> blocks;
    for (const auto& c : cases)
        blocks.push_back(c.block);
    CHxcfgConfigWrap image;
    MakeImage(image, u"Live", blocks);
    ASSERT_TRUE(tree.BuildTree(&image, TRUE));
    const std::vector<std::string> lines = Dump();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Indentation is stripped before comparing, and the size test demands that there was some,
        // so a root cannot match. The depth itself is not checked.
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.size() > c.group.size() && line.substr(line.find_first_not_of(' ')) == c.group;
        });
        EXPECT_TRUE(found) << c.group;
    }
}

// Works on bare blocks without a tree. Access sub-block 0x02 gives no text at all, which is not
// the same as a name field with nothing readable in it. The number texts can differ from those of
// a build: VL Profile 1 here, VL 1 there.
TEST(ProfileRenames, AnUnreadableNameGivesTheKindAndNumber) {
    const auto block = [](const std::vector<BYTE>& b) {
        return reinterpret_cast<const tagSTF_RUBRIC*>(b.data());
    };
    const struct {
        HcfgProfileKind kind;
        std::vector<BYTE> block;
        std::optional<std::string> text;
    } cases[] = {
        {HcfgProfileKind::Access, Sub(0xa5, 0, 0x01, "\x01", 9, 15), "Profil 1"},
        {HcfgProfileKind::Access, Sub(0xa5, 0, 0x01, "Home", 9, 15), "Home"},
        {HcfgProfileKind::Access, Sub(0xa5, 0, 0x02), std::nullopt},
        {HcfgProfileKind::Voip, Sub(0xa0, 0, 0x12, "", 7, 15), "Voip Profile 1"},
        {HcfgProfileKind::VirtualLine, Sub(0xf9, 0, 0x0f, " \x02 ", 7, 15), "VL Profile 1"},
        {HcfgProfileKind::Rfc2544, Sub(0x10d, 0, 0x05, "\x7f", 7, 24), "Rfc Profile 1"},
    };
    for (const auto& c : cases) {
        const std::optional<CString> text = HcfgRenamedProfile(c.kind, 0, block(c.block));
        std::optional<std::string> narrow;
        if (text) narrow = std::string(text->GetString(), text->GetString() + text->GetLength());
        EXPECT_EQ(narrow, c.text);
    }
}

// Covers an unknown block id and an unknown sub-block id inside a known container. One answer is
// queued for each of these builds. The third build gets none and must end with the flag false, so
// what an earlier build found does not carry over.
TEST_F(TreeFixture, UnknownBlocksAreReportedOncePerBuild) {
    CHxcfgConfigWrap unknown, sub, known;
    MakeImage(unknown, u"A", {Block(0x7777, {1})});
    MakeImage(sub, u"B", {Sub(0xa0, 0, 0x7777)});
    MakeImage(known, u"C", {Block(0x01, {1})});
    for (CHxcfgConfigWrap* image : {&unknown, &sub}) {
        tk::MessageBoxSeen seen;
        tk::AnswerMessageBox(IDOK, &seen);
        EXPECT_TRUE(tree.BuildTree(image, FALSE));
        EXPECT_TRUE(seen.seen);
        EXPECT_EQ(seen.text,
                  u"Unknown Rubrics are received from the Zodov.\nThey are shown as hexadecimal values.");
    }
    EXPECT_TRUE(tree.BuildTree(&known, FALSE));
    EXPECT_EQ(tk::PendingAnswers(), 0u);
    EXPECT_FALSE(tree.m_bUnknownRubric);
}

TEST_F(TreeFixture, RootsInTurnKeepTheirOwnGroupsAndFlags) {
    CHxcfgConfigWrap live, file, noInfo, newLive;
    MakeImage(live, u"Tester", {Sub(0xa5, 0, 0x01, "Home", 9, 15), Block(0x01, {1})});
    // A root text that is too long keeps its end: the first 4 of the 43 characters give way to
    // three dots, which leaves 39 + 3 = 42.
    MakeImage(file, u"0123456789012345678901234567890123456789012",   // 43 characters
              {Sub(0xa5, 0, 0x02), Block(0x02, {1})}, DeviceInfo(9)); // no layout: no flags
    MakeImage(noInfo, u"None", {Block(0x01, {1})}, {});
    MakeImage(newLive, u"Tester again", {Block(0x03, {1})});

    ASSERT_TRUE(tree.BuildTree(&live, TRUE));
    ASSERT_TRUE(tree.BuildTree(&file, FALSE));
    // Without device information the build fails and adds no root, as the dump below shows.
    EXPECT_FALSE(tree.BuildTree(&noInfo, FALSE));
    const std::vector<std::string> both = {
        "Tester",
        "  Profiles",
        "    Home",
        "      #a5.1",
        "  BERT",
        "    #1",
        "...456789012345678901234567890123456789012",
        "  Profiles",
        "    Profil 1",
        "      ADSL",
        "        #a5.2",
        "  BERT",
        "    #2",
    };
    EXPECT_EQ(Dump(), both);

    // Each root's nodes read their own root's flags.
    auto* liveRoot = dynamic_cast<CHcfgConfigNode*>(tree.NodeOf(tree.m_hLiveRoot));
    HTREEITEM fileItem = tree.GetNextSiblingItem(tree.m_hLiveRoot);
    auto* fileRoot = dynamic_cast<CHcfgConfigNode*>(tree.NodeOf(fileItem));
    ASSERT_TRUE(liveRoot && fileRoot);
    CONFIG_FEATURE_FLAGS none{};
    // Version 1 of the device information sets at least one flag, version 9 leaves the whole
    // structure zero. Comparing the bytes avoids naming single flags.
    EXPECT_NE(std::memcmp(&liveRoot->m_Flags, &none, sizeof none), 0);
    EXPECT_EQ(std::memcmp(&fileRoot->m_Flags, &none, sizeof none), 0);
    HTREEITEM fileBert = tree.GetNextSiblingItem(tree.GetChildItem(fileItem));
    auto* fileBlock = dynamic_cast<CHcfgBlockNode*>(tree.NodeOf(tree.GetChildItem(fileBert)));
    ASSERT_NE(fileBlock, nullptr);
    // Addresses are compared, not contents: a block node points into members of its root's node,
    // so it must not be used after that node is gone.
    EXPECT_EQ(fileBlock->m_pFlags, &fileRoot->m_Flags);
    EXPECT_EQ(fileBlock->m_pConfig, &fileRoot->m_WorkConfig);

    // A new live configuration replaces the old live root and stays first.
    ASSERT_TRUE(tree.BuildTree(&newLive, TRUE));
    const std::vector<std::string> dump = Dump();
    ASSERT_GE(dump.size(), 3u);
    EXPECT_EQ(dump[0], "Tester again");
    EXPECT_EQ(dump[3], "...456789012345678901234567890123456789012");
    EXPECT_EQ(tree.GetRootOf(tree.GetChildItem(tree.m_hLiveRoot)), tree.m_hLiveRoot);
}

TEST_F(TreeFixture, DeletingItemsDeletesTheirNodes) {
    CHxcfgConfigWrap live;
    MakeImage(live, u"Tester", {Block(0x01, {1}), Block(0x02, {2})});
    ASSERT_TRUE(tree.BuildTree(&live, TRUE));
    HTREEITEM bert = tree.GetChildItem(tree.m_hLiveRoot);
    auto* group = dynamic_cast<CHcfgGroupNode*>(tree.NodeOf(bert));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->m_Children.GetCount(), 2);
    // Deleting the item also takes its node out of the parent group's children, so the count goes
    // from 2 to 1 while the group node stays usable.
    tree.DeleteNodeItem(tree.GetChildItem(bert));
    EXPECT_EQ(group->m_Children.GetCount(), 1);
    EXPECT_TRUE(tree.DeleteRoot(tree.m_hLiveRoot)); // the live root stays
    EXPECT_NE(tree.m_hLiveRoot, nullptr);
    // Unlike DeleteRoot, this takes the live root as well and clears its handle.
    tree.DeleteAllRoots();
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_EQ(tree.m_hLiveRoot, nullptr);
}
