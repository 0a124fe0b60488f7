// Tree nodes over a real configuration: rows, Apply and Discard per block,
// group and root, modified states, and blocks that move when the body
// changes its length.
#include "hcfgtreenode.h"

#include "configarray.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds one record: total length and id, low byte first, then the index, the sub id if there is
// one, and the payload. Record(0x7777, {4, 5}) gives 07 00 77 77 00 04 05.
std::vector<BYTE> Record(WORD id, std::vector<BYTE> payload, BYTE index = 0, WORD subId = 0,
                         bool sub = false) {
    std::vector<BYTE> r{0, 0, (BYTE)id, (BYTE)(id >> 8), index};
    if (sub) {
        r.push_back((BYTE)subId);
        r.push_back((BYTE)(subId >> 8));
    }
    r.insert(r.end(), payload.begin(), payload.end());
    // The length counts the whole record, its own two bytes included, so it can be filled in only
    // after the payload is appended.
    r[0] = (BYTE)r.size();
    r[1] = (BYTE)(r.size() >> 8);
    return r;
}

// A configuration of four blocks: two top-level, one VoIP sub-block, one of id 0xFFFF.
void Fill(CHxcfgConfigWrap& config) {
    for (const auto& r : {Record(0x01, {1, 2, 3}), Record(0x7777, {4, 5}),
                          Record(0xa0, {6, 7}, 2, 0x06, true), Record(0xFFFF, {8})})
        ASSERT_TRUE(config.AddRecords(r.data(), 1));
    ASSERT_TRUE(config.SetText("comment"));
    config.m_strName = u"Live";
}

// Walks from the first record, which NextRecord(nullptr) returns, and gives null if the
// configuration has fewer records than asked for.
BYTE* At(const CStructFile& f, int position) {
    BYTE* r = f.NextRecord(nullptr);
    while (r && position--)
        r = f.NextRecord(r);
    return r;
}
tagSTF_RUBRIC* Rub(BYTE* p) {
    return reinterpret_cast<tagSTF_RUBRIC*>(p);
}

// A node that records what reaches it.
struct SpyNode : CHcfgTreeNode {
    // The test sets modified, which is what IsModified answers; the other two count the calls that
    // arrive.
    int modified = 0, applied = 0, discarded = 0;
    CHcfgNodeDialog* CreatePage(BOOL, CWnd*) override { return nullptr; }
    void GetText(CString& text) override { text = u"spy"; }
    void UpdatePage(BOOL) override {}
    void Discard() override { ++discarded; }
    void Apply() override { ++applied; }
    int IsModified() override { return modified; }
};

// A root node over the four records of Fill, with one block node per record. Each block node
// points to the same record in two bodies: the reference copy, and the working copy that the tests
// edit through Payload.
struct RootFixture : ::testing::Test {
    CHxcfgConfigWrap image;
    CONFIG_FEATURE_FLAGS flags{};
    std::unique_ptr<CHcfgConfigNode> root;
    // Members are destroyed in reverse order, so the block nodes go before the root whose list and
    // bodies they use.
    std::vector<std::unique_ptr<CHcfgBlockNode>> blocks;

    void SetUp() override {
        Fill(image);
        root = std::make_unique<CHcfgConfigNode>(&image);
        CHxcfgConfigWrap& w = root->m_WorkConfig;
        CHxcfgConfigWrap& r = root->m_RefConfig;
        // The fixture owns the node; the root gets the plain pointer.
        auto add = [&](CHcfgBlockNode* node) {
            blocks.emplace_back(node);
            root->AddBlockNode(node);
        };
        add(new CHcfgRubricNode(Rub(At(r, 0)), Rub(At(w, 0)), &w, &flags));
        add(new CHcfgRubricNode(Rub(At(r, 1)), Rub(At(w, 1)), &w, &flags));
        add(new CHcfgVoipSubRubNode(Rub(At(r, 2)), Rub(At(w, 2)), &w, &flags));
        add(new CHcfgRubricNode(Rub(At(r, 3)), Rub(At(w, 3)), &w, &flags));
    }
    // Skips the five header bytes. In the sub-block the sub id comes next, so Payload(2)[2] is 6
    // and Payload(2)[3] is 7.
    BYTE* Payload(int node) { return reinterpret_cast<BYTE*>(blocks[node]->m_pBlock) + 5; }
};

} // namespace

TEST_F(RootFixture, RowsAndTexts) {
    EXPECT_GT(blocks[0]->m_nRow, 0);
    // Row 0 stands for an id the table does not have. Id 0xFFFF has a row of its own, the last
    // one, and must not fall back to row 0.
    EXPECT_EQ(blocks[1]->m_nRow, 0);                         // unknown id
    EXPECT_EQ(blocks[3]->m_nRow, RubricTables[0].nRows - 1); // the terminator, not unknown
    // The addresses are compared because the sub-block has to use that very table, not one with
    // equal contents.
    EXPECT_EQ(&blocks[2]->m_Table, &RubricTables[2]);
    CString text;
    blocks[1]->GetText(text);
    EXPECT_EQ(text, CString(u"0x7777"));
    root->GetText(text);
    EXPECT_EQ(text, CString(u"Live"));
}

TEST_F(RootFixture, ApplyAndDiscardPerBlockAndRoot) {
    EXPECT_EQ(root->IsModified(), 0);
    Payload(0)[1] = 9;
    EXPECT_NE(blocks[0]->IsModified(), 0);
    EXPECT_EQ(blocks[1]->IsModified(), 0);
    EXPECT_NE(root->IsModified(), 0);
    blocks[0]->Apply();
    EXPECT_EQ(blocks[0]->IsModified(), 0);
    EXPECT_EQ(root->IsModified(), 0);
    // Changes the sub-block's second payload byte from 7 to 0x55. Discard must bring back the 7
    // without undoing what was applied to block 0.
    Payload(2)[3] = 0x55;
    blocks[2]->Discard();
    EXPECT_EQ(Payload(2)[3], 7);
    EXPECT_EQ(Payload(0)[1], 9); // applied earlier

    // Any byte of the body, comment and list heads included, marks the root.
    const DWORD length = root->m_WorkConfig.GetBodyLength();
    BYTE* body = const_cast<BYTE*>(root->m_WorkConfig.GetBody());
    // Starts behind the first four bytes and covers as many bytes as GetBodyLength reports. Each
    // byte is changed alone and restored, so a byte that the comparison misses is named by its
    // offset.
    for (DWORD i = 4; i < length + 4; ++i) {
        body[i] ^= 0x5A;
        EXPECT_NE(root->IsModified(), 0) << i;
        body[i] ^= 0x5A;
    }
    EXPECT_EQ(root->IsModified(), 0);
}

TEST_F(RootFixture, ACommentOfAnotherLengthMovesTheBlocks) {
    // The working copy's comment grows: its records move, and the root points
    // its block nodes to them.
    ASSERT_TRUE(root->m_WorkConfig.SetText("a much longer comment than before, moving the records"));
    // Must come before the next use of Payload, since the block nodes still hold the addresses
    // from before the comment grew.
    root->RepointBlockNodes();
    EXPECT_EQ(blocks[0]->m_pBlock, Rub(At(root->m_WorkConfig, 0)));
    // The root's bodies now differ in their comments, yet the block compares only its own record
    // and stays unmodified.
    EXPECT_EQ(blocks[0]->IsModified(), 0);
    Payload(0)[0] = 42;
    Payload(3)[0] = 43;
    EXPECT_NE(root->IsModified(), 0);

    // The working body goes back to the shorter comment, so the records move again. The lines
    // below read through the nodes without repointing them, which means Discard has to do that
    // itself.
    root->Discard(); // bodies of different lengths
    EXPECT_EQ(root->IsModified(), 0);
    EXPECT_EQ(Payload(0)[0], 1);
    for (auto& node : blocks)
        EXPECT_EQ(node->IsModified(), 0);

    ASSERT_TRUE(root->m_WorkConfig.SetText("short"));
    root->RepointBlockNodes();
    Payload(1)[1] = 44;
    // This time the reference body takes on another length, so Apply has to move the m_pRefBlock
    // pointers. Offset 6 below is the five header bytes plus payload index 1.
    root->Apply();
    EXPECT_EQ(root->IsModified(), 0);
    EXPECT_EQ(reinterpret_cast<BYTE*>(blocks[1]->m_pRefBlock)[6], 44);
    EXPECT_EQ(blocks[1]->m_pRefBlock, Rub(At(root->m_RefConfig, 1)));
    CStringA comment;
    ASSERT_TRUE(root->m_RefConfig.GetText(comment));
    EXPECT_EQ(comment, CStringA("short"));
}

TEST(GroupNode, ApplyAndDiscardReachModifiedChildrenOnly) {
    CHcfgGroupNode group(nullptr, u"BERT");
    auto* clean = new SpyNode;
    auto* dirty = new SpyNode;
    dirty->modified = 1;
    CHcfgGroupNode nested(nullptr, u"inner");
    group.AddChild(clean);
    group.AddChild(dirty);
    group.AddChild(nullptr);
    // One modified child is enough to mark the group.
    EXPECT_EQ(group.IsModified(), 1);
    group.Apply();
    group.Discard();
    EXPECT_EQ(clean->applied + clean->discarded, 0);
    EXPECT_EQ(dirty->applied, 1);
    EXPECT_EQ(dirty->discarded, 1);

    // A deleted node leaves the list: later calls do not reach it.
    delete dirty;
    // Only the unmodified child is left, which also shows that the null passed to AddChild was not
    // stored.
    EXPECT_EQ(group.m_Children.GetCount(), 1);
    EXPECT_EQ(group.IsModified(), 0);
    group.SetName(u"Renamed");
    CString text;
    group.GetText(text);
    EXPECT_EQ(text, CString(u"Renamed"));
    delete clean;
    EXPECT_EQ(group.m_Children.GetCount(), 0);
}
