// CCheckListBox in a dialog, driven by clicks and keys: two- and
// three-state checks, CLBN_CHKCHANGE, disabled items, the application's
// item data kept beside the checks.
#include "mfccore_test_support.h"

#include "afxcmn.h"
#include "mfc/dialog.h"
#include "testkit/testkit.h"
#include "ui/render.h"

#include <cairo.h>

using namespace mfctest;
namespace tk = qx::testkit;

namespace {

enum { IDC_CHECKS = 4101 };

// Records what the application sees of deleted items.
class CRecordingCheckList : public CCheckListBox {
public:
    std::vector<ULONG_PTR> deleted;
    // The base call runs first, so the value recorded is what the structure holds once the check
    // list has finished with it. The tests expect the application's own number there, such as 102,
    // and not the check list's bookkeeping.
    void DeleteItem(LPDELETEITEMSTRUCT lpDIS) override {
        CCheckListBox::DeleteItem(lpDIS);
        deleted.push_back(lpDIS->itemData);
    }
};

class CFilterPage : public CDialog {
public:
    CRecordingCheckList m_list;
    std::vector<int> changes; // the check of the caret item at each CLBN_CHKCHANGE
    DWORD listStyle = 0;

protected:
    // CDialog runs this exchange while the dialog is being created, and DDX_Control then attaches
    // m_list to the template's list box. That is why Open can fill m_list as soon as
    // CreateIndirect has returned.
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_CHECKS, m_list);
    }
    // The notification carries no item index, so the caret item stands for the one that changed.
    // This works because a click or a space acts on the caret item.
    afx_msg void OnCheckChange() { changes.push_back(m_list.GetCheck(m_list.GetCaretIndex())); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFilterPage, CDialog)
ON_CLBN_CHKCHANGE(IDC_CHECKS, OnCheckChange)
END_MESSAGE_MAP()

class CheckListTest : public ::testing::Test {
protected:
    // The check list draws its own rows but keeps their strings, hence the owner-draw and
    // LBS_HASSTRINGS styles, and without LBS_NOTIFY the parent would hear nothing. extraStyle lets
    // one test ask for extended selection.
    void Open(DWORD extraStyle = 0) {
        items_[0] = qx::ListBox(IDC_CHECKS, 7, 7, 120, 80,
                                LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP |
                                    extraStyle);
        // The template refers to items_, so the item has to be filled first. Both are members and
        // stay valid as long as the page.
        tmpl_ = qx::DialogTemplate{.style = WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                   .x = 10,
                                   .y = 10,
                                   .cx = 140,
                                   .cy = 100,
                                   .caption = u"Filter",
                                   .items = items_};
        ASSERT_TRUE(page.CreateIndirect(&tmpl_, nullptr));
        for (const char16_t* s : {u"SETUP", u"CONNECT", u"RELEASE", u"DISCONNECT"})
            page.m_list.AddString(s);
        Pump();
    }
    // The handle is null if creation failed or the window has already gone, so it is tested before
    // the window is destroyed.
    void TearDown() override {
        if (page.m_hWnd) page.DestroyWindow();
    }
    // The middle of item i's box, and of its text.
    CPoint Box(int i) {
        CRect r;
        page.m_list.GetItemRect(i, &r);
        // The offset of 7 falls inside the strip where the drawing test looks for the tick: image
        // columns 4 to 13, which are client columns 2 to 11 after the 2-pixel edge.
        return CPoint(r.left + 7, (r.top + r.bottom) / 2);
    }
    CPoint Label(int i) {
        CRect r;
        page.m_list.GetItemRect(i, &r);
        return CPoint(r.left + 60, (r.top + r.bottom) / 2);
    }
    // Control goes down before the click and comes up after it, so it does not leak into the next
    // click. The pump at the end lets the effects settle before the test looks at them.
    void Click(CPoint p, UINT mods = 0) {
        if (mods & tk::kCtrl) qx::ui::InjectKey(VK_CONTROL, true);
        tk::ClickAt(page.m_list.m_hWnd, p.x, p.y);
        if (mods & tk::kCtrl) qx::ui::InjectKey(VK_CONTROL, false);
        tk::Pump();
    }

    CFilterPage page;
    qx::DialogItem items_[1];
    qx::DialogTemplate tmpl_;
};

} // namespace

TEST_F(CheckListTest, ClickingTheBoxChecksAndTells) {
    Open();
    EXPECT_GE(page.m_list.GetItemHeight(0), 15); // room for the box
    Click(Box(1));
    EXPECT_EQ(page.m_list.GetCheck(1), 1);
    // One entry with the value 1 shows two things: a single notification was sent, and the new
    // check was already stored when the handler read it.
    EXPECT_EQ(page.changes, std::vector<int>{1});
    // A click on the text selects without checking.
    Click(Label(2));
    EXPECT_EQ(page.m_list.GetCurSel(), 2);
    EXPECT_EQ(page.m_list.GetCheck(2), 0);
    EXPECT_EQ(page.changes.size(), 1u);
    // Space checks the item with the focus.
    tk::PressKey(VK_SPACE);
    EXPECT_EQ(page.m_list.GetCheck(2), 1);
    tk::PressKey(VK_SPACE);
    EXPECT_EQ(page.m_list.GetCheck(2), 0);
    // The first 1 is the click on box 1; the 1 and 0 after it are the two presses of space on item
    // 2. The click on the text added nothing.
    EXPECT_EQ(page.changes, (std::vector<int>{1, 1, 0}));
}

TEST_F(CheckListTest, ThreeStatesAndDisabledItems) {
    Open();
    page.m_list.SetCheckStyle(BS_AUTO3STATE);
    EXPECT_EQ(page.m_list.GetCheckStyle(), (UINT)BS_AUTO3STATE);
    std::vector<int> seen;
    // From unchecked, three clicks go through checked (1) and indeterminate (2) and come back to
    // 0.
    for (int k = 0; k < 3; ++k) {
        Click(Box(0));
        seen.push_back(page.m_list.GetCheck(0));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
    // The item is given state 2 before it is disabled, so a click that got through would turn it
    // to 0 and show up below.
    page.m_list.SetCheck(3, 2);
    page.m_list.Enable(3, FALSE);
    EXPECT_FALSE(page.m_list.IsEnabled(3));
    Click(Box(3));
    EXPECT_EQ(page.m_list.GetCheck(3), 2);
    // A manual style leaves the state to the application but still tells it.
    page.changes.clear();
    page.m_list.SetCheckStyle(BS_CHECKBOX);
    Click(Box(1));
    EXPECT_EQ(page.m_list.GetCheck(1), 0);
    EXPECT_EQ(page.changes.size(), 1u);
}

TEST_F(CheckListTest, ItemDataStaysTheApplicationsAndDeletionsFreeTheChecks) {
    Open();
    // The items get 100 to 103, so each number tells where its item stood before the insertion and
    // deletion below.
    for (int i = 0; i < 4; ++i)
        page.m_list.SetItemData(i, 100 + i);
    page.m_list.SetCheck(2, 1);
    EXPECT_EQ(page.m_list.GetItemData(2), 102u);
    EXPECT_EQ(page.m_list.GetCheck(2), 1);
    // A check list that hides its own record in the item data has to translate this raw message as
    // well as the member function.
    EXPECT_EQ(::SendMessageW(page.m_list.m_hWnd, LB_GETITEMDATA, 3, 0), 103); // also through the message
    // The new first row moves RELEASE, which carries 102 and the check, from index 2 to 3.
    page.m_list.InsertString(0, u"STATUS");
    EXPECT_EQ(page.m_list.GetCheck(3), 1); // the check moved with its item
    EXPECT_EQ(page.m_list.GetItemData(3), 102u);
    page.m_list.DeleteString(3);
    EXPECT_EQ(page.m_list.deleted, std::vector<ULONG_PTR>{102});
    page.m_list.ResetContent();
    // One deletion came from DeleteString; clearing the four remaining items adds four more,
    // STATUS among them although it was never given data.
    EXPECT_EQ(page.m_list.deleted.size(), 5u);
    EXPECT_EQ(page.m_list.GetCount(), 0);
}

TEST_F(CheckListTest, CheckingASelectedItemChecksTheWholeSelection) {
    Open(LBS_EXTENDEDSEL);
    Click(Label(0));
    Click(Label(2), tk::kCtrl);
    // Item 2 is already selected, so this plain click on its box keeps the selection of 0 and 2
    // and checks both. Item 1 lies between them but is not selected.
    Click(Box(2));
    EXPECT_EQ(page.m_list.GetCheck(0), 1);
    EXPECT_EQ(page.m_list.GetCheck(1), 0);
    EXPECT_EQ(page.m_list.GetCheck(2), 1);
}

TEST_F(CheckListTest, DrawsTheBoxesAndTheirTicks) {
    Open();
    page.m_list.SetCheck(0, 1);
    // The caller owns the surface and destroys it at the end. It must be flushed before its pixels
    // are read directly.
    cairo_surface_t* s = qx::ui::RenderWindowToSurface(page.m_list.m_hWnd);
    ASSERT_TRUE(s);
    cairo_surface_flush(s);
    // Counts the dark pixels in image columns 4 to 13 of rows y0 up to but not including y1. A
    // pixel is dark if its three channels add up to less than 200: black gives 0, white 765.
    auto dark = [&](int y0, int y1) {
        int n = 0;
        const unsigned char* data = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        for (int y = y0; y < y1; ++y)
            for (int x = 4; x < 14; ++x) {
                // The stride is in bytes and may be more than the width times 4, so rows are
                // stepped by it and the pixels within a row by 4.
                uint32_t p = *(const uint32_t*)(data + y * stride + x * 4);
                if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 200) ++n;
            }
        return n;
    };
    CRect r0, r1;
    page.m_list.GetItemRect(0, &r0);
    page.m_list.GetItemRect(1, &r1);
    int border = 2; // the list's client edge, for the window's image
    // Item rectangles are in client coordinates, so the border is added to reach image rows, and 4
    // rows are left out at each end. A 15-pixel row at the top gives rows 6 to 12, or 70 pixels to
    // count in.
    EXPECT_GT(dark(r0.top + border + 4, r0.bottom + border - 4), 5);
    EXPECT_LT(dark(r1.top + border + 4, r1.bottom + border - 4), 3);
    cairo_surface_destroy(s);
}
