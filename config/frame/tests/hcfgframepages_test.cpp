// The pages of roots and groups in the tree: the configuration page's rows
// for each device-information layout and for a real file, its comment stored
// into the image (the block pages keep showing their bytes afterwards), and
// the group page's rows and jump to a child.
#include "hcfg_config_builder.h"
#include "hcfgnodeconfigdialog.h"
#include "hcfgnodegroupdialog.h"
#include "hcfgtreectrl.h"
#include "rubunkdialog.h"

#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace tk = qx::testkit;
namespace fs = std::filesystem;

namespace {

// Goes through UTF-16, so a directory name with characters outside the local code page arrives
// unchanged in the CString.
CString Wide(const fs::path& p) {
    return CString(p.u16string().c_str());
}

// The tree and the pane are children of one frame, as the tree puts the page of the selected item
// into the pane. The tests reach that page through tree.m_pCurPage and cast it to the type they
// expect, so a wrong page type shows up as a null pointer.
struct PagesFixture : ::testing::Test {
    CWnd frame, pane;
    CHcfgTreeCtrl tree;
    fs::path dir;

    void SetUp() override {
        tk::Reset();
        // The process id in the name keeps test processes that run at the same time out of each
        // other's files.
        dir = fs::temp_directory_path() / ("hcfg-pages-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), u"editor", WS_POPUP | WS_VISIBLE, 0, 0, 900,
                                   500, nullptr, nullptr));
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT,
                                CRect(0, 0, 300, 500), &frame, 1000));
        ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), u"", WS_CHILD | WS_VISIBLE, 305, 0, 590, 500,
                                  frame.m_hWnd, nullptr));
        // Set before a test builds the tree or selects an item, since a selection brings up a page
        // that needs the pane as its parent.
        tree.m_pPane = &pane;
    }
    void TearDown() override {
        // The tree goes first, while the pane that holds its current page still exists; the pane
        // is destroyed with the frame as its child. The problems are taken last, so that those
        // raised by the destruction and by the pumped messages count too.
        tree.DestroyWindow();
        frame.DestroyWindow();
        tk::Pump();
        fs::remove_all(dir);
        EXPECT_TRUE(tk::TakeProblems().empty());
    }
    // The rows of a configuration page made for the image.
    static std::vector<std::pair<CString, CString>> ConfigRows(CWnd& parent, CHxcfgConfigWrap& config) {
        // The page belongs to the caller: its window is destroyed and the object deleted below,
        // after the texts are copied out. The rows include the header as row 0. A page of another
        // type gives no rows, which the callers notice by the count.
        CHcfgNodeDialog* page = HcfgCreateConfigPage(&parent, &config);
        std::vector<std::pair<CString, CString>> rows;
        if (auto* p = dynamic_cast<CHcfgNodeConfigDialog*>(page))
            for (int r = 0; r < p->m_Grid.GetRowCount(); ++r)
                rows.emplace_back(p->m_Grid.GetItemText(r, 0), p->m_Grid.GetItemText(r, 1));
        if (page) {
            page->DestroyWindow();
            delete page;
        }
        return rows;
    }
    // Looks at the direct children only and returns the first with exactly this text, or null when
    // there is none.
    HTREEITEM Child(HTREEITEM parent, const CString& text) {
        for (HTREEITEM i = tree.GetChildItem(parent); i; i = tree.GetNextSiblingItem(i))
            if (tree.GetItemText(i) == text) return i;
        return nullptr;
    }
};

} // namespace

TEST_F(PagesFixture, DeviceRowsFollowTheLayout) {
    // One device-information layout: the length and version put into the image, and the four rows
    // expected below the header.
    struct Case {
        int length;
        WORD version;
        WORD country;
        std::vector<std::pair<CString, CString>> rows;
    };
    // The version picks the layout. Version 0 with its 61 bytes shows the country as "unknown",
    // version 3 writes the software version in another form with a bracketed part, and version 4
    // still gives four rows, but with empty labels and values.
    const Case cases[] = {
        {76,
         1,
         'D',
         {{u"HW device:", u"ZODOV "},
          {u"Serial number:", u"4711"},
          {u"SW version:", u"V3.20.5"},
          {u"Country:", u"Germany"}}},
        {61,
         0,
         0,
         {{u"HW device:", u"ZODOV "},
          {u"Serial number:", u"4711"},
          {u"SW version:", u"V3.20.5"},
          {u"Country:", u"unknown"}}},
        {71,
         3,
         'A',
         {{u"HW device:", u"ZODOV "},
          {u"Serial number:", u"4711"},
          {u"SW version:", u"V3.20. 5 [00-00]"},
          {u"Country:", u"Austria"}}},
        {76, 4, 'D', {{u"", u""}, {u"", u""}, {u"", u""}, {u"", u""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        HcfgConfigBuilder b;
        b.nInfoLength = c.length;
        b.wStructVersion = c.version;
        b.wCountry = c.country;
        CHxcfgConfigWrap config;
        ASSERT_TRUE(b.Build(config));
        const auto rows = ConfigRows(pane, config);
        // The header and four device rows. This has to stop the test on failure, as the lines
        // below index the rows up to 4.
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows[0], std::make_pair(CString(u"Name"), CString(u"Value")));
        for (size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(rows[i + 1].first, c.rows[i].first);
            // The model name is the device table's; only its prefix is ours.
            if (i == 0 && !c.rows[i].second.IsEmpty())
                EXPECT_EQ(rows[i + 1].second.Left(6), c.rows[i].second);
            else
                EXPECT_EQ(rows[i + 1].second, c.rows[i].second);
        }
    }
    CHxcfgConfigWrap empty;
    EXPECT_EQ(ConfigRows(pane, empty).size(), 1u) << "no device information: the header only";
}

TEST_F(PagesFixture, AFileOnDiskAddsItsNameDateAndSize) {
    const fs::path path = dir / "sized.hcn";
    HcfgConfigBuilder b;
    // The first save only measures how large the file is with 10 data bytes. If it came to 200
    // bytes, the second block would get 10 + (1234 - 200) = 1044 data bytes and the file exactly
    // 1234.
    b.Block(0x06, std::vector<BYTE>(10, 1));
    ASSERT_TRUE(b.SaveAs(Wide(path)));
    // Without this the second Block call would add to the first block and the file would be too
    // large by it.
    b.blocks.clear();
    b.Block(0x06, std::vector<BYTE>(10 + (1234 - fs::file_size(path)), 1));
    ASSERT_TRUE(b.SaveAs(Wide(path)));
    ASSERT_EQ(fs::file_size(path), 1234u);
    CHxcfgConfigWrap config;
    ASSERT_TRUE(config.LoadFile(static_cast<LPCWSTR>(Wide(path))));
    const auto rows = ConfigRows(pane, config);
    // The header, four device rows and three file rows, the latter at 5 to 7.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[5].first, CString(u"File name:"));
    EXPECT_EQ(rows[6].first, CString(u"File date:"));
    // The date is that of the save a moment ago, so only the length of its text can be fixed.
    EXPECT_EQ(rows[6].second.GetLength(), 20);
    EXPECT_EQ(rows[7], std::make_pair(CString(u"File size:"), CString(u"1234 Byte")));
    // A name that is no file (as the host hands one in) has no file rows.
    config.SetPath("/nowhere/tester.hcn");
    EXPECT_EQ(ConfigRows(pane, config).size(), 5u);
}

TEST_F(PagesFixture, AStoredCommentLeavesTheBlockPagesOnTheirBytes) {
    HcfgConfigBuilder b;
    b.Block(0x06, {0x11, 0x22, 0x33}).Block(0x07, {0x44, 0x55});
    CHxcfgConfigWrap image;
    ASSERT_TRUE(b.Build(image));
    image.m_strName = u"Live";
    // Queued before BuildTree, because the message box comes up inside that call and would
    // otherwise wait for an answer.
    tk::AnswerMessageBox(IDOK); // unknown blocks
    ASSERT_TRUE(tree.BuildTree(&image, TRUE));
    HTREEITEM root = tree.GetRootItem();
    tree.SelectItem(root);
    auto* page = dynamic_cast<CHcfgNodeConfigDialog*>(tree.m_pCurPage);
    ASSERT_NE(page, nullptr);
    page->SetDlgItemText(CHcfgNodeConfigDialog::IDC_COMMENT, u"A much longer comment than before");
    // Leaving the root stores the comment, which moves every record.
    tree.SelectItem(Child(root, u"0x07"));
    auto* hex = dynamic_cast<CRubUnkDialog*>(tree.m_pCurPage);
    ASSERT_NE(hex, nullptr);
    // The view starts one byte before the block's data, so 0x44 and 0x55 are expected at 1 and 2.
    // The same bytes lie at 5 and 6 of the whole record, which is where the edit is looked for
    // below.
    BYTE shown[3] = {};
    ASSERT_EQ(hex->m_HexView.GetData(shown, 3), 3u);
    EXPECT_EQ(shown[1], 0x44);
    EXPECT_EQ(shown[2], 0x55);
    auto* node = dynamic_cast<CHcfgConfigNode*>(tree.NodeOf(root));
    CStringA comment;
    ASSERT_TRUE(node->m_WorkConfig.GetText(comment));
    EXPECT_EQ(comment, CStringA("A much longer comment than before"));
    EXPECT_TRUE(node->IsModified());
    // An edit of the block then lands in the moved record.
    hex->m_HexView.SetData(std::vector<BYTE>{0, 0x66, 0x77}.data(), 3);
    // Leaving the hex page is what writes its bytes into the image, just as leaving the root
    // stored the comment.
    tree.SelectItem(root);
    // The record is looked up only now, since an address taken before the comment was stored would
    // point to its old place.
    const BYTE* record = node->m_WorkConfig.FindRecord(0x07, 0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record[5], 0x66);
    EXPECT_EQ(record[6], 0x77);
}

TEST_F(PagesFixture, GroupPageListsItsChildrenAndJumpsToOne) {
    HcfgConfigBuilder b;
    // All three blocks fall into one group, the root's first child.
    b.Block(0x10, {1}).Block(0x01, {2}).Block(0x05, {3});
    CHxcfgConfigWrap image;
    ASSERT_TRUE(b.Build(image));
    image.m_strName = u"Live";
    ASSERT_TRUE(tree.BuildTree(&image, TRUE));
    HTREEITEM root = tree.GetRootItem();
    HTREEITEM group = tree.GetChildItem(root);
    ASSERT_NE(group, nullptr);
    auto* groupNode = dynamic_cast<CHcfgGroupNode*>(tree.NodeOf(group));
    ASSERT_NE(groupNode, nullptr);
    ASSERT_EQ(groupNode->m_Children.GetCount(), 3);
    // Modify the second child's block.
    HTREEITEM second = tree.GetNextSiblingItem(tree.GetChildItem(group));
    auto* secondNode = dynamic_cast<CHcfgBlockNode*>(tree.NodeOf(second));
    ASSERT_NE(secondNode, nullptr);
    // Byte 5 is the first data byte. The exclusive or with 0xFF changes it whatever its value, for
    // example 0x02 to 0xFD. It is done before the group is selected, so the page that comes up
    // then already finds the difference.
    reinterpret_cast<BYTE*>(secondNode->m_pBlock)[5] ^= 0xFF;
    tree.SelectItem(group);
    auto* page = dynamic_cast<CHcfgNodeGroupDialog*>(tree.m_pCurPage);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->m_Grid.GetRowCount(), 4);
    for (int r = 1; r <= 3; ++r) {
        CString title;
        // Row 0 is the header, so row r belongs to the child at index r - 1. The asterisk marks
        // the changed block and is expected in row 2 alone.
        POSITION pos = groupNode->m_Children.FindIndex(r - 1);
        groupNode->m_Children.GetAt(pos)->GetText(title);
        EXPECT_EQ(page->m_Grid.GetItemText(r, 0), r == 2 ? title + u"*" : title);
    }
    // Double-clicking the header does nothing; row 2 selects the second child.
    CRect header, row;
    // Both rectangles are taken while the group page is up, because the jump to the child changes
    // the tree's current page.
    page->m_Grid.GetCellRect(0, 0, &header);
    page->m_Grid.GetCellRect(2, 0, &row);
    ASSERT_TRUE(tk::DoubleClickAt(page->m_Grid.m_hWnd, header.CenterPoint().x, header.CenterPoint().y));
    tk::Pump();
    EXPECT_EQ(tree.GetSelectedItem(), group);
    ASSERT_TRUE(tk::DoubleClickAt(page->m_Grid.m_hWnd, row.CenterPoint().x, row.CenterPoint().y));
    tk::Pump();
    EXPECT_EQ(tree.GetSelectedItem(), second);
}
