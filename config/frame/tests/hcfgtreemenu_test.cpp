// The tree's context menu and its expand and collapse commands, chosen as a
// user chooses them: right click, then the menu item.
#include "hcfg_config_builder.h"
#include "hcfgtreectrl.h"

#include "testkit/testkit.h"

#include <gtest/gtest.h>

namespace tk = qx::testkit;

namespace {

// Drives the tree through real mouse and menu input. SetUp builds a frame, a tree and a
// configuration of two blocks, then opens the root and its first group so that root, group and
// block are all on show. Choose plays a right click followed by a menu command, and Expanded reads
// the result back from the item state.
struct MenuFixture : ::testing::Test {
    CWnd frame;
    CHcfgTreeCtrl tree;
    HTREEITEM root = nullptr, group = nullptr, block = nullptr;
    int clicks = 0;

    void SetUp() override {
        tk::Reset();
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), u"editor", WS_POPUP | WS_VISIBLE, 0, 0, 400,
                                   500, nullptr, nullptr));
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT,
                                CRect(0, 0, 400, 500), &frame, 1000));
        tree.InitTree();
        HcfgConfigBuilder b;
        // Both ids belong to the BERT group, so the root's first child is a group and that group's
        // first child is a block.
        b.Block(0x10, {1}).Block(0x01, {2});
        CHxcfgConfigWrap image;
        ASSERT_TRUE(b.Build(image));
        image.m_strName = u"Live";
        ASSERT_TRUE(tree.BuildTree(&image, TRUE));
        root = tree.GetRootItem();
        group = tree.GetChildItem(root);
        ASSERT_NE(group, nullptr);
        // A tree view gives a label rectangle only for an item whose parents are open. Without
        // these two calls the block could not be clicked.
        tree.Expand(root, TVE_EXPAND);
        tree.Expand(group, TVE_EXPAND);
        block = tree.GetChildItem(group);
        ASSERT_NE(block, nullptr);
    }
    void TearDown() override {
        tree.DestroyWindow();
        frame.DestroyWindow();
        tk::Pump();
    }
    bool Expanded(HTREEITEM item) { return (tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0; }
    // Right-clicks the item's label and chooses the command.
    void Choose(HTREEITEM item, UINT command) {
        CRect label;
        ASSERT_TRUE(tree.GetItemRect(item, &label, TRUE));
        // The answer has to be queued before the click, because the popup menu runs its own modal
        // loop and the click does not return until the menu closes.
        tk::AnswerPopupMenu(command);
        // Clicks apart from the last one, so that no two make a double click.
        const int x = label.left + 2 + (clicks++ % 3) * 8;
        // The offsets run 2, 10, 18 and then 2 again. The right edge of a rectangle lies outside
        // it, so a short label is clicked at right - 1 at most.
        ASSERT_TRUE(tk::RightClickAt(tree.m_hWnd, std::min<int>(x, label.right - 1), label.CenterPoint().y));
        tk::Pump();
    }
};

} // namespace

TEST_F(MenuFixture, CommandsActOnTheClickedItem) {
    Choose(group, 32786); // collapse
    EXPECT_FALSE(Expanded(group));
    EXPECT_TRUE(tk::TakeProblems().empty());
    Choose(group, 32785); // expand
    EXPECT_TRUE(Expanded(group));
    Choose(block, 32783); // collapse branch: the block's root
    EXPECT_FALSE(Expanded(root));
    // The root is the one item still on show after the branch was collapsed, so the next commands
    // are chosen there.
    Choose(root, 32771); // expand all
    EXPECT_TRUE(Expanded(root));
    Choose(root, 32775); // collapse all
    EXPECT_FALSE(Expanded(root));
    EXPECT_EQ(tree.GetSelectedItem(), root);
    EXPECT_TRUE(tk::TakeProblems().empty());
    // The clicked item is held only for the length of a command, so no handle is left behind that
    // could outlive its item.
    EXPECT_EQ(tree.m_hCmdItem, nullptr);
}

TEST_F(MenuFixture, WhatTheItemAllowsIsEnabled) {
    struct Case {
        HTREEITEM* item;
        UINT command;
        bool modified;
        bool enabled;
    };
    // The group is open, so expand (32785) is disabled and collapse (32786) enabled. Command 32780
    // is listed twice for the block, and only the modified state differs.
    const Case cases[] = {
        {&root, 32805, false, true},  {&root, 32790, false, true},   {&block, 32805, false, false},
        {&root, 32783, false, false}, {&block, 32783, false, true},  {&block, 32780, false, false},
        {&block, 32780, true, true},  {&group, 32785, false, false}, {&group, 32786, false, true},
        {&block, 32771, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        auto* node = dynamic_cast<CHcfgBlockNode*>(tree.NodeOf(block));
        ASSERT_NE(node, nullptr);
        // Offset 5 is the first byte after the record's length, id and index. XOR with a nonzero
        // value is sure to change it, and the same XOR at the end of the loop restores it for the
        // next case.
        if (c.modified) reinterpret_cast<BYTE*>(node->m_pBlock)[5] ^= 0x5A;
        // This value stays in place if the menu never opens, and the assertion after the click
        // then ends the test.
        UINT state = 0xFFFF;
        // Runs while the menu is open: it asks the menu window for its handle, reads the command's
        // state without choosing it, and presses Escape to end the modal loop.
        tk::OnNextModal([&](HWND menu) {
            state = ::GetMenuState((HMENU)::SendMessageW(menu, MN_GETHMENU, 0, 0), c.command, MF_BYCOMMAND);
            tk::PressKey(VK_ESCAPE);
        });
        CRect label;
        ASSERT_TRUE(tree.GetItemRect(*c.item, &label, TRUE));
        // A left click between two right clicks keeps them from making a double click.
        ASSERT_TRUE(tk::ClickAt(tree.m_hWnd, 390, 490));
        ASSERT_TRUE(tk::RightClickAt(tree.m_hWnd, label.CenterPoint().x, label.CenterPoint().y));
        tk::Pump();
        ASSERT_NE(state, 0xFFFFu);
        EXPECT_EQ((state & (MF_DISABLED | MF_GRAYED)) == 0, c.enabled);
        if (c.modified) reinterpret_cast<BYTE*>(node->m_pBlock)[5] ^= 0x5A;
    }
    EXPECT_TRUE(tk::TakeProblems().empty());
}
