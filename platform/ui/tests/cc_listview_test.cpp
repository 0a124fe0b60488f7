// The list view in report mode: columns, items with sub-items and data,
// selection by message, mouse and keys with LVN_ITEMCHANGED, column clicks.
#include "cc_test_support.h"

using namespace uitest;
namespace kit = qx::testkit;

namespace {

// One notification from the list, as the hook in Make saw it. The item field holds the column for
// LVN_COLUMNCLICK and the row for other codes, so a test must look at code before it reads item.
struct Change {
    UINT code;
    int item;
    UINT newState, oldState;
};

// Each test calls Make with its own styles, acts on the list, then reads the changes vector in the
// order the notifications came. Setting refuse makes the parent veto state changes from then on.
struct ListViewTest : ::testing::Test {
    HWND top = nullptr, list = nullptr;
    std::vector<Change> changes;
    bool refuse = false;

    // Builds a list of two 100 pixel columns and four rows. The hook is installed before the
    // windows exist; it compares against top and list, so what is sent before those are assigned
    // is not recorded.
    void Make(DWORD style) {
        Hook() = [this](HWND h, UINT m, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
            if (h != top || m != WM_NOTIFY || ((NMHDR*)lp)->hwndFrom != list) return std::nullopt;
            auto* nm = (NMLISTVIEW*)lp;
            UINT code = nm->hdr.code;
            // Focus notifications carry a plain NMHDR, so they must leave before the NMLISTVIEW
            // fields are read below.
            if (code == NM_SETFOCUS || code == NM_KILLFOCUS) return std::nullopt;
            changes.push_back(
                {code, code == LVN_COLUMNCLICK ? nm->iSubItem : nm->iItem, nm->uNewState, nm->uOldState});
            // TRUE in answer to LVN_ITEMCHANGING refuses the change; it is recorded first, so a
            // refused attempt still shows in changes.
            if (code == LVN_ITEMCHANGING && refuse) return TRUE;
            return std::nullopt;
        };
        top = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        list = CreateWindowExW(0, WC_LISTVIEWW, nullptr, WS_CHILD | WS_VISIBLE | LVS_REPORT | style, 0, 0,
                               300, 120, top, (HMENU)(INT_PTR)41, nullptr, nullptr);
        ASSERT_NE(list, nullptr);
        const char16_t* heads[] = {u"Name", u"Value"};
        for (int c = 0; c < 2; ++c) {
            LVCOLUMNW col{};
            col.mask = LVCF_TEXT | LVCF_WIDTH;
            col.pszText = (LPWSTR)heads[c];
            col.cx = 100;
            ASSERT_EQ(SendMessageW(list, LVM_INSERTCOLUMNW, (WPARAM)c, (LPARAM)&col), c);
        }
        for (int i = 0; i < 4; ++i) {
            std::u16string name = u"Row " + std::u16string(1, (char16_t)(u'0' + i));
            LVITEMW it{};
            it.mask = LVIF_TEXT | LVIF_PARAM;
            it.iItem = i;
            it.pszText = name.data();
            // The data value differs from the row index, so a mix-up of the two shows: row 3
            // carries 103.
            it.lParam = 100 + i;
            ASSERT_EQ(SendMessageW(list, LVM_INSERTITEMW, 0, (LPARAM)&it), i);
            it.iSubItem = 1;
            it.pszText = (LPWSTR)u"v";
            SendMessageW(list, LVM_SETITEMTEXTW, (WPARAM)i, (LPARAM)&it);
        }
        // Filling the list may notify too; dropping that lets tests count from zero.
        changes.clear();
    }
    // The hook holds this and must go before DestroyWindow, whose messages would otherwise still
    // reach it.
    void TearDown() override {
        Hook() = nullptr;
        DestroyWindow(top);
    }
    // The buffer starts zeroed, so a cell that yields nothing reads as an empty string.
    std::u16string Text(int i, int sub) {
        WCHAR buf[32] = {};
        LVITEMW it{};
        it.iSubItem = sub;
        it.pszText = buf;
        it.cchTextMax = 32;
        SendMessageW(list, LVM_GETITEMTEXTW, (WPARAM)i, (LPARAM)&it);
        return buf;
    }
    // Starting at -1 searches from before row 0; the result is -1 when no row is selected.
    int Selected() { return (int)SendMessageW(list, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED); }
    // The left field is an input here, naming which rectangle is wanted. The x of 50 lies in the
    // middle of column 0.
    POINT RowCentre(int i) {
        RECT r{};
        r.left = LVIR_BOUNDS;
        SendMessageW(list, LVM_GETITEMRECT, (WPARAM)i, (LPARAM)&r);
        return POINT{50, (r.top + r.bottom) / 2};
    }
};

TEST_F(ListViewTest, ItemsColumnsAndData) {
    Make(LVS_SINGLESEL);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 4);
    EXPECT_EQ(Text(2, 0), u"Row 2");
    EXPECT_EQ(Text(2, 1), u"v");
    // There are only two columns, so sub-item 5 has no text.
    EXPECT_EQ(Text(2, 5), u"");
    LVITEMW it{};
    it.mask = LVIF_PARAM;
    it.iItem = 3;
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMW, 0, (LPARAM)&it));
    EXPECT_EQ(it.lParam, 103);
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 100);
    SendMessageW(list, LVM_DELETEITEM, 0, 0);
    EXPECT_EQ(Text(0, 0), u"Row 1");
    EXPECT_EQ(changes.back().code, (UINT)LVN_DELETEITEM);
    EXPECT_FALSE(SendMessageW(list, LVM_DELETEITEM, 9, 0));
    // Header clicks name the column.
    kit::ClickAt(list, 150, 10);
    EXPECT_EQ(changes.back().code, (UINT)LVN_COLUMNCLICK);
    // With columns of 100 pixels, x 150 falls in column 1, and y 10 is in the header.
    EXPECT_EQ(changes.back().item, 1);
}

TEST_F(ListViewTest, SelectionNotifiesAndFollowsMouseAndKeys) {
    Make(LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    LVITEMW st{};
    st.state = LVIS_SELECTED;
    st.stateMask = LVIS_SELECTED;
    ASSERT_TRUE(SendMessageW(list, LVM_SETITEMSTATE, 1, (LPARAM)&st));
    // One change gives exactly two notifications, the question before the change and the report
    // after it.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].code, (UINT)LVN_ITEMCHANGING);
    EXPECT_EQ(changes[1].code, (UINT)LVN_ITEMCHANGED);
    EXPECT_EQ(changes[1].newState, (UINT)LVIS_SELECTED);
    EXPECT_EQ(Selected(), 1);

    // Single selection: selecting another drops the first.
    SendMessageW(list, LVM_SETITEMSTATE, 2, (LPARAM)&st);
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    EXPECT_EQ(Selected(), 2);

    POINT p = RowCentre(0);
    // Without this the last entry could not be told from those of the earlier messages.
    changes.clear();
    kit::ClickAt(list, p.x, p.y);
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(changes.back().code, (UINT)NM_CLICK);
    EXPECT_EQ(changes.back().item, 0);
    // Two steps down from row 0 lead to row 2, and the focus moves along with the selection.
    kit::PressKey(VK_DOWN);
    kit::PressKey(VK_DOWN);
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_FOCUSED), 2);

    // A refused change keeps the state.
    refuse = true;
    p = RowCentre(3);
    kit::ClickAt(list, p.x, p.y);
    EXPECT_FALSE(SendMessageW(list, LVM_GETITEMSTATE, 3, LVIS_SELECTED));
    // Hit test names item and column.
    LVHITTESTINFO hi{};
    // At the height of row 3, x 150 is in column 1, while x 250 is inside the 300 pixel window but
    // beyond the 200 pixels of columns, so it hits nothing.
    hi.pt = POINT{150, p.y};
    EXPECT_EQ(SendMessageW(list, LVM_HITTEST, 0, (LPARAM)&hi), 3);
    EXPECT_EQ(hi.iSubItem, 1);
    hi.pt = POINT{250, p.y};
    EXPECT_EQ(SendMessageW(list, LVM_HITTEST, 0, (LPARAM)&hi), -1);
}

// Without LVS_SINGLESEL a click with Control held adds row 2 to the selected row 0. The key has to
// be down before the click and released after it.
TEST_F(ListViewTest, MultipleSelectionWithControl) {
    Make(0);
    POINT a = RowCentre(0), b = RowCentre(2);
    kit::ClickAt(list, a.x, a.y);
    SetFocus(list);
    qx::ui::InjectKey(VK_CONTROL, true);
    kit::ClickAt(list, b.x, b.y);
    qx::ui::InjectKey(VK_CONTROL, false);
    kit::Pump();
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 2);
    LVITEMW none{};
    // The state stays 0 while the mask names the selected bit, which clears that bit; index -1
    // applies it to all rows.
    none.stateMask = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, (WPARAM)-1, (LPARAM)&none);
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 0);
}

} // namespace
