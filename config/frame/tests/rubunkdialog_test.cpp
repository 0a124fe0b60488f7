// The unknown-block page: the hexadecimal view shows exactly the bytes
// behind the block's head, typed bytes go back into the block on save, and
// nothing outside the block is ever read or written.
#include "rubricregistry.h"
#include "rubunkdialog.h"
#include "structfile.h"

#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <vector>

namespace tk = qx::testkit;

namespace {

// A block of the given total length inside a larger buffer whose bytes
// around it are guards.
struct GuardedBlock {
    std::vector<BYTE> buffer;
    static constexpr size_t kGuard = 16;
    explicit GuardedBlock(WORD length, WORD id = 0x407)
        : buffer(kGuard + std::max<WORD>(length, 5) + kGuard, 0xEE) {
        for (size_t i = 0; i < length; ++i)
            buffer[kGuard + i] = BYTE(0x10 + i);
        buffer[kGuard] = BYTE(length);
        buffer[kGuard + 1] = BYTE(length >> 8);
        buffer[kGuard + 2] = BYTE(id);
        buffer[kGuard + 3] = BYTE(id >> 8);
    }
    tagSTF_RUBRIC* Block() { return reinterpret_cast<tagSTF_RUBRIC*>(buffer.data() + kGuard); }
    BYTE At(size_t offset) const { return buffer[kGuard + offset]; }
};

struct UnknownPageFixture : ::testing::Test {
    CWnd pane;
    void SetUp() override {
        tk::Reset();
        ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), u"pane", WS_POPUP | WS_VISIBLE, 0, 0, 600, 500,
                                  nullptr, nullptr));
    }
    void TearDown() override {
        pane.DestroyWindow();
        tk::Pump();
    }
    // The page the registry makes for a block no table knows.
    CRubUnkDialog* Open(tagSTF_RUBRIC* block) {
        const RUBRIC_TABLE& table = ChooseRubricTable(block);
        const int row = FindRubricRow(table, block);
        auto* page =
            dynamic_cast<CRubUnkDialog*>(table.pRows[row].pfnCreatePage(&pane, block, nullptr, nullptr));
        if (page) {
            page->FitToParent(TRUE);
            page->ShowWindow(SW_SHOW);
        }
        return page;
    }
    static void Close(CRubUnkDialog* page) {
        page->DestroyWindow();
        delete page;
    }
};

} // namespace

TEST_F(UnknownPageFixture, ShowsTheBytesBehindTheHeadAndNamesTheBlock) {
    struct Case {
        WORD length;
        UINT shown;
    };
    for (const Case c : {Case{5, 1}, Case{4, 0}, Case{2, 0}, Case{37, 33}}) {
        SCOPED_TRACE(c.length);
        GuardedBlock b(c.length);
        CRubUnkDialog* page = Open(b.Block());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->m_HexView.GetDataSize(), c.shown);
        EXPECT_EQ(page->m_HexView.GetBytesPerRow(), 8u);
        EXPECT_EQ(page->m_HexView.GetAdrSize(), 4u);
        std::vector<BYTE> shown(c.shown + 1);
        ASSERT_EQ(page->m_HexView.GetData(shown.data(), (UINT)shown.size()), c.shown);
        for (UINT i = 0; i < c.shown; ++i)
            EXPECT_EQ(shown[i], b.At(4 + i));
        CString caption;
        page->m_Caption.GetWindowText(caption);
        CString id, length;
        id.Format(u"0x407");
        length.Format(u"%u", (unsigned)c.length);
        EXPECT_NE(caption.Find(id), -1);
        EXPECT_NE(caption.Find(length), -1);
        Close(page);
    }
}

TEST_F(UnknownPageFixture, TypedBytesGoBackIntoTheBlockOnly) {
    GuardedBlock b(12);
    const std::vector<BYTE> before = b.buffer;
    CRubUnkDialog* page = Open(b.Block());
    ASSERT_NE(page, nullptr);
    // Type "AB" over the second byte behind the head, then "CD" at the end.
    const CPoint second = page->m_HexView.HexCellPos(1, FALSE);
    ASSERT_TRUE(tk::ClickAt(page->m_HexView.m_hWnd, second.x + 1, second.y + 1));
    tk::TypeText(u"AB");
    page->m_HexView.SetSel(7, 7);
    tk::TypeText(u"CD");
    page->Transfer(TRUE);
    EXPECT_EQ(b.Block()->wLength, 12);
    for (size_t i = 0; i < b.buffer.size(); ++i) {
        const size_t offset = i - GuardedBlock::kGuard;
        if (offset == 5)
            EXPECT_EQ(b.buffer[i], 0xAB);
        else if (offset == 11)
            EXPECT_EQ(b.buffer[i], 0xCD);
        else
            EXPECT_EQ(b.buffer[i], before[i]) << "offset " << (long long)offset;
    }
    // A view holding more than the block behind its head writes only the block.
    const std::vector<BYTE> longer(64, 0x77);
    page->m_HexView.SetData(longer.data(), (UINT)longer.size());
    page->Transfer(TRUE);
    for (size_t i = 0; i < GuardedBlock::kGuard; ++i) {
        EXPECT_EQ(b.buffer[i], 0xEE);
        EXPECT_EQ(b.buffer[b.buffer.size() - 1 - i], 0xEE);
    }
    EXPECT_EQ(b.At(11), 0x77);
    // Transfer(FALSE) shows the block again.
    b.buffer[GuardedBlock::kGuard + 4] = 0x42;
    page->Transfer(FALSE);
    BYTE first = 0;
    page->m_HexView.GetData(&first, 1);
    EXPECT_EQ(first, 0x42);
    Close(page);
}

TEST_F(UnknownPageFixture, TheViewFillsThePageBelowTheCaption) {
    GuardedBlock b(40);
    CRubUnkDialog* page = Open(b.Block());
    ASSERT_NE(page, nullptr);
    pane.SetWindowPos(nullptr, 0, 0, 700, 520, SWP_NOZORDER);
    page->FitToParent(TRUE);
    CRect client, view, caption;
    page->GetClientRect(&client);
    page->m_HexView.GetWindowRect(&view);
    page->ScreenToClient(&view);
    page->m_Caption.GetWindowRect(&caption);
    page->ScreenToClient(&caption);
    EXPECT_EQ(view.right, client.Width() - ::GetSystemMetrics(SM_CXBORDER));
    EXPECT_EQ(view.Height(), client.Height() - caption.bottom - ::GetSystemMetrics(SM_CYBORDER));
    Close(page);
}
