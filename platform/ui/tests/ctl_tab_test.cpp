#include "ctl_test_support.h"

using namespace ctltest;

namespace {

HWND MakeTabs(HWND parent, DWORD style, std::initializer_list<const char16_t*> names,
              RECT r = {10, 10, 310, 210}) {
    HWND t = MakeControl(parent, WC_TABCONTROL, style, r, 100);
    int i = 0;
    for (auto* n : names) {
        TCITEMW it{};
        it.mask = TCIF_TEXT | TCIF_PARAM;
        it.pszText = (LPWSTR)n;
        it.lParam = 1000 + i;
        SendMessageW(t, TCM_INSERTITEMW, (WPARAM)i++, (LPARAM)&it);
    }
    return t;
}

RECT ItemRect(HWND t, int i) {
    RECT r{};
    SendMessageW(t, TCM_GETITEMRECT, (WPARAM)i, (LPARAM)&r);
    return r;
}

void ClickTab(HWND t, int i) {
    RECT r = ItemRect(t, i);
    ClickAt(t, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

int Cur(HWND t) {
    return (int)SendMessageW(t, TCM_GETCURSEL, 0, 0);
}

} // namespace

TEST(TabControl, ItemsWithTextAndData) {
    HWND top = MakeParent();
    HWND t = MakeTabs(top, 0, {u"One", u"Two", u"Three"});
    EXPECT_EQ(SendMessageW(t, TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(Cur(t), 0); // the first tab inserted is the selected one
    WCHAR buf[16] = {};
    TCITEMW it{};
    it.mask = TCIF_TEXT | TCIF_PARAM;
    it.pszText = buf;
    it.cchTextMax = 16;
    ASSERT_TRUE(SendMessageW(t, TCM_GETITEMW, 2, (LPARAM)&it));
    EXPECT_EQ(std::u16string(buf), u"Three");
    EXPECT_EQ(it.lParam, 1002);
    EXPECT_FALSE(SendMessageW(t, TCM_GETITEMW, 3, (LPARAM)&it));
    // A tab inserted before the selected one moves the selection with it.
    TCITEMW first{};
    first.mask = TCIF_TEXT;
    first.pszText = (LPWSTR)u"Zero";
    EXPECT_EQ(SendMessageW(t, TCM_INSERTITEMW, 0, (LPARAM)&first), 0);
    EXPECT_EQ(Cur(t), 1);
    RecordNotify();
    EXPECT_EQ(SendMessageW(t, TCM_SETCURSEL, 3, 0), 1);
    EXPECT_EQ(SendMessageW(t, TCM_SETCURSEL, 9, 0), -1);
    EXPECT_TRUE(NotifyLog().empty()); // no notifications for programmatic changes
    SendMessageW(t, TCM_DELETEITEM, 3, 0);
    EXPECT_EQ(Cur(t), -1);
    SendMessageW(t, TCM_DELETEALLITEMS, 0, 0);
    EXPECT_EQ(SendMessageW(t, TCM_GETITEMCOUNT, 0, 0), 0);
}

TEST(TabControl, ClicksAndArrowsAskBeforeChanging) {
    HWND top = MakeParent();
    HWND t = MakeTabs(top, TCS_FOCUSONBUTTONDOWN, {u"One", u"Two", u"Three"});
    bool refuse = false;
    int curDuringChanging = -2;
    RecordNotify([&](const NMHDR* h) -> std::optional<LRESULT> {
        if (h->code == TCN_SELCHANGING) {
            curDuringChanging = Cur(t);
            return refuse ? 1 : 0;
        }
        return std::nullopt;
    });
    ClickTab(t, 2);
    EXPECT_EQ(Cur(t), 2);
    EXPECT_EQ(curDuringChanging, 0);
    EXPECT_EQ(NotifyCodes(t), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK}));
    EXPECT_EQ(GetFocus(), t);
    refuse = true;
    NotifyLog().clear();
    ClickTab(t, 1);
    EXPECT_EQ(Cur(t), 2);
    EXPECT_EQ(NotifyCodes(t), (std::vector<UINT>{TCN_SELCHANGING, NM_CLICK}));
    refuse = false;
    NotifyLog().clear();
    Tap(VK_LEFT);
    EXPECT_EQ(Cur(t), 1);
    Tap(VK_LEFT);
    Tap(VK_LEFT); // already the first
    EXPECT_EQ(Cur(t), 0);
    EXPECT_EQ(NotifyCodes(t), (std::vector<UINT>{TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE, TCN_KEYDOWN,
                                                 TCN_SELCHANGING, TCN_SELCHANGE, TCN_KEYDOWN}));
}

TEST(TabControl, DisplayAreaLiesBelowTheTabsAndAdjustsBothWays) {
    HWND top = MakeParent();
    HWND t = MakeTabs(top, 0, {u"General", u"Files"});
    RECT r{0, 0, 300, 200};
    SendMessageW(t, TCM_ADJUSTRECT, FALSE, (LPARAM)&r);
    RECT tab = ItemRect(t, 1);
    EXPECT_GT(r.top, tab.bottom);
    EXPECT_GT(r.left, 0);
    EXPECT_LT(r.right, 300);
    EXPECT_LT(r.bottom, 200);
    SendMessageW(t, TCM_ADJUSTRECT, TRUE, (LPARAM)&r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.bottom, 200);
    EXPECT_LT(ItemRect(t, 0).right, ItemRect(t, 1).left + 1);
    TCHITTESTINFO hit{};
    hit.pt = POINT{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
    EXPECT_EQ(SendMessageW(t, TCM_HITTEST, 0, (LPARAM)&hit), 1);
    EXPECT_EQ(hit.flags, (UINT)TCHT_ONITEMLABEL);
    hit.pt = POINT{150, 150};
    EXPECT_EQ(SendMessageW(t, TCM_HITTEST, 0, (LPARAM)&hit), -1);
    // A page placed on the display area is drawn over the panel.
    RECT page{0, 0, 300, 200};
    SendMessageW(t, TCM_ADJUSTRECT, FALSE, (LPARAM)&page);
    MapWindowPoints(t, top, (LPPOINT)&page, 2);
    HWND p = MakeControl(top, WC_STATIC, SS_BLACKRECT, page, 7);
    SetWindowPos(p, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Rendered img(top);
    POINT mid{(page.left + page.right) / 2, (page.top + page.bottom) / 2};
    ClientToScreen(top, &mid);
    RECT wr{};
    GetWindowRect(top, &wr);
    EXPECT_EQ(img.At(mid.x - wr.left, mid.y - wr.top), GetSysColor(COLOR_3DDKSHADOW));
}

TEST(TabControl, MultiLineRowsKeepTheSelectedRowNextToThePages) {
    HWND top = MakeParent();
    HWND t = MakeTabs(top, TCS_MULTILINE, {u"First page", u"Second page", u"Third page", u"Fourth page"},
                      {10, 10, 170, 200});
    EXPECT_GE(SendMessageW(t, TCM_GETROWCOUNT, 0, 0), 2);
    int lowest = 0;
    for (int i = 0; i < 4; ++i)
        lowest = std::max(lowest, (int)ItemRect(t, i).bottom);
    EXPECT_EQ(ItemRect(t, 0).bottom, lowest);
    SendMessageW(t, TCM_SETCURSEL, 3, 0);
    EXPECT_EQ(ItemRect(t, 3).bottom, lowest);
    EXPECT_LT(ItemRect(t, 0).bottom, lowest);
}

// Tab widths are kept between layouts; a text change, an insert, a delete or
// a new font must still give the layout of a control built fresh that way.
TEST(TabControl, KeptWidthsFollowTextFontAndItemChanges) {
    HWND top = MakeParent();
    auto rects = [](HWND t) {
        std::vector<RECT> all;
        for (int i = 0; i < (int)SendMessageW(t, TCM_GETITEMCOUNT, 0, 0); ++i)
            all.push_back(ItemRect(t, i));
        return all;
    };
    auto same = [&](HWND a, HWND b) {
        std::vector<RECT> ra = rects(a), rb = rects(b);
        if (ra.size() != rb.size()) return false;
        for (size_t i = 0; i < ra.size(); ++i)
            if (!EqualRect(&ra[i], &rb[i])) return false;
        return true;
    };
    HWND t = MakeTabs(top, 0, {u"One", u"Two", u"Three"});
    const RECT firstBefore = ItemRect(t, 0); // measures and keeps the widths
    SendMessageW(t, TCM_SETCURSEL, 2, 0);

    TCITEMW it{};
    it.mask = TCIF_TEXT;
    it.pszText = (LPWSTR)u"A much longer first title";
    SendMessageW(t, TCM_SETITEMW, 0, (LPARAM)&it);
    EXPECT_GT(ItemRect(t, 0).right, firstBefore.right);
    EXPECT_TRUE(same(t, MakeTabs(top, 0, {u"A much longer first title", u"Two", u"Three"})));

    it.pszText = (LPWSTR)u"Wide new second";
    SendMessageW(t, TCM_INSERTITEMW, 1, (LPARAM)&it);
    SendMessageW(t, TCM_DELETEITEM, 0, 0);
    EXPECT_TRUE(same(t, MakeTabs(top, 0, {u"Wide new second", u"Two", u"Three"})));

    LOGFONTW lf{};
    lf.lfHeight = -24;
    std::copy_n(u"Sans", 5, lf.lfFaceName);
    HFONT big = CreateFontIndirectW(&lf);
    const RECT smallRect = ItemRect(t, 0);
    SendMessageW(t, WM_SETFONT, (WPARAM)big, FALSE);
    EXPECT_GT(ItemRect(t, 0).right - ItemRect(t, 0).left, smallRect.right - smallRect.left);
    HWND fresh = MakeTabs(top, 0, {u"Wide new second", u"Two", u"Three"});
    SendMessageW(fresh, WM_SETFONT, (WPARAM)big, FALSE);
    EXPECT_TRUE(same(t, fresh));
    DestroyWindow(top);
    DeleteObject(big);
}

// A single-line strip wider than the control: two arrows at its right end,
// one tab per click, every tab reachable, and a selection by program scrolled
// into view.
TEST(TabControl, AStripWiderThanTheControlScrollsByOneTabWithItsArrows) {
    HWND top = MakeParent();
    HWND t = MakeTabs(top, 0,
                      {u"General", u"Line", u"Profile", u"Results", u"Graphs", u"Errors", u"Counters",
                       u"Events", u"Summary"},
                      {10, 10, 250, 210});
    HWND few = MakeTabs(top, 0, {u"General", u"Line"}, {10, 220, 250, 290});
    RECT c{};
    GetClientRect(t, &c);
    const RECT tab0 = ItemRect(t, 0);
    const int rowY = (tab0.top + tab0.bottom) / 2;
    const POINT leftArrow{c.right - 24, rowY}, rightArrow{c.right - 8, rowY};
    auto darkAt = [](HWND h, RECT r) {
        HWND root = GetAncestor(h, GA_ROOT);
        MapWindowPoints(h, nullptr, (LPPOINT)&r, 2);
        RECT wr{};
        GetWindowRect(root, &wr);
        OffsetRect(&r, -wr.left, -wr.top);
        Rendered img(root);
        return img.CountDark(r);
    };
    // The arrows' glyphs are drawn where a strip that fits shows nothing.
    const RECT arrows{c.right - 32, tab0.top, c.right, tab0.bottom};
    EXPECT_GT(darkAt(t, arrows), 4);
    EXPECT_EQ(darkAt(few, arrows), 0);
    // A click on a tab under the arrows does not select it; the arrows do not
    // count as tabs.
    TCHITTESTINFO hit{};
    hit.pt = rightArrow;
    EXPECT_EQ(SendMessageW(t, TCM_HITTEST, 0, (LPARAM)&hit), -1);

    // The left arrow does nothing at the start; the right one moves by one tab.
    ClickAt(t, leftArrow.x, leftArrow.y);
    EXPECT_EQ(ItemRect(t, 0).left, tab0.left);
    ClickAt(t, rightArrow.x, rightArrow.y);
    EXPECT_LE(ItemRect(t, 0).right, tab0.left);
    EXPECT_EQ(ItemRect(t, 1).left, tab0.left);
    EXPECT_EQ(Cur(t), 0); // scrolling selects nothing
    ClickAt(t, leftArrow.x, leftArrow.y);
    EXPECT_EQ(ItemRect(t, 0).left, tab0.left);

    // Enough clicks bring the last tab wholly into view, and no further.
    for (int i = 0; i < 20; ++i)
        ClickAt(t, rightArrow.x, rightArrow.y);
    const RECT last = ItemRect(t, 8);
    EXPECT_LE(last.right, c.right - 32);
    int shownFirst = 0;
    while (ItemRect(t, shownFirst).left < tab0.left)
        ++shownFirst;
    ASSERT_GT(shownFirst, 0);
    const RECT before = ItemRect(t, shownFirst - 1);
    EXPECT_GT(last.right + (before.right - before.left), c.right - 32); // one more would hide it
    ClickTab(t, 8);
    EXPECT_EQ(Cur(t), 8);

    // A selection by program scrolls its tab into view, either way.
    SendMessageW(t, TCM_SETCURSEL, 0, 0);
    EXPECT_EQ(ItemRect(t, 0).left, tab0.left);
    SendMessageW(t, TCM_SETCURSEL, 6, 0);
    const RECT sixth = ItemRect(t, 6);
    EXPECT_GE(sixth.left, 0);
    EXPECT_LE(sixth.right, c.right - 32);
    // The selected tab is drawn standing out of the strip: its edge lies
    // above the row of the others.
    EXPECT_EQ(ShownPixel(t, (sixth.left + sixth.right) / 2, sixth.top - 2), GetSysColor(COLOR_3DHILIGHT));
    const RECT fifth = ItemRect(t, 5);
    EXPECT_NE(ShownPixel(t, std::max(2, (int)(fifth.left + fifth.right) / 2), sixth.top - 2),
              GetSysColor(COLOR_3DHILIGHT));
    DestroyWindow(top);
}
