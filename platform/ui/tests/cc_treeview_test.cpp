// The tree view: building and walking the tree, expansion and selection
// with their notifications, mouse and keyboard, check boxes and state
// images, hit testing and scrolling.
#include "cc_test_support.h"

#include <algorithm>
#include <cstring>

using namespace uitest;
namespace kit = qx::testkit;

namespace {

// One notification from the tree, copied out because the structure behind lParam is only valid
// while WM_NOTIFY is being sent. What action means depends on code: a TVE_ or TVC_ value for the
// expansion and selection codes, the virtual key for TVN_KEYDOWN, 0 for the others.
struct Seen {
    UINT code;
    UINT action;
    HTREEITEM oldItem, newItem;
};

// There is no SetUp here: a test calls Make with its own styles before using any helper, since
// these send to tree.
struct TreeTest : ::testing::Test {
    HWND top = nullptr, tree = nullptr;
    // Holds focus notifications as well, which Codes() filters out, so an index into one list need
    // not fit the other.
    std::vector<Seen> seen;
    // The lParam given to Add for each item announced as deleted, in order of arrival.
    std::vector<LPARAM> deleted;
    // A test's own reply to a notification. Unset, or returning nullopt, the hook returns nullopt;
    // a value becomes the hook's result, as with TRUE to veto a change.
    std::function<std::optional<LRESULT>(NMHDR*)> answer;
    int contextMenus = 0;

    void Make(DWORD style) {
        ClearLog();
        // Installed before the windows exist. While MakeTop runs, top is still null, so the
        // messages of its creation fail the first test and are not recorded.
        Hook() = [this](HWND h, UINT m, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
            if (h != top) return std::nullopt;
            if (m == WM_CONTEXTMENU) ++contextMenus;
            if (m != WM_NOTIFY) return std::nullopt;
            auto* hdr = (NMHDR*)lp;
            if (hdr->hwndFrom != tree) return std::nullopt;
            Seen s{hdr->code, 0, nullptr, nullptr};
            // These codes come with an NMTREEVIEWW. Others may carry only a plain NMHDR, so
            // casting them and reading itemOld or itemNew would run past the structure.
            if (hdr->code == TVN_SELCHANGINGW || hdr->code == TVN_SELCHANGEDW ||
                hdr->code == TVN_ITEMEXPANDINGW || hdr->code == TVN_ITEMEXPANDEDW) {
                auto* nm = (NMTREEVIEWW*)lp;
                s = Seen{hdr->code, nm->action, nm->itemOld.hItem, nm->itemNew.hItem};
            }
            if (hdr->code == TVN_DELETEITEMW) deleted.push_back(((NMTREEVIEWW*)lp)->itemOld.lParam);
            if (hdr->code == TVN_KEYDOWN) s.action = ((NMTVKEYDOWN*)lp)->wVKey;
            // Recorded before answer is asked, so a notification that gets refused still appears
            // in the list.
            seen.push_back(s);
            if (answer) return answer(hdr);
            return std::nullopt;
        };
        top = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        tree = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, nullptr,
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, 10, 200, 150, top,
                               (HMENU)(INT_PTR)40, nullptr, nullptr);
        ASSERT_NE(tree, nullptr);
    }
    void TearDown() override {
        // The hook goes first because its lambda holds this fixture, and destroying the tree sends
        // it further notifications.
        Hook() = nullptr;
        if (top) DestroyWindow(top);
    }
    // Returns the new item's handle. The data value goes into lParam, which later identifies the
    // item in the deleted list.
    HTREEITEM Add(const char16_t* text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST,
                  LPARAM data = 0) {
        TVINSERTSTRUCTW is{};
        is.hParent = parent;
        is.hInsertAfter = after;
        is.item.mask = TVIF_TEXT | TVIF_PARAM;
        is.item.pszText = (LPWSTR)text;
        is.item.lParam = data;
        return (HTREEITEM)SendMessageW(tree, TVM_INSERTITEMW, 0, (LPARAM)&is);
    }
    // h is the item to start from; the codes that ask about the tree as a whole, such as
    // TVGN_ROOT, TVGN_CARET and TVGN_FIRSTVISIBLE, are called with null.
    HTREEITEM Next(HTREEITEM h, UINT code) {
        return (HTREEITEM)SendMessageW(tree, TVM_GETNEXTITEM, code, (LPARAM)h);
    }
    std::u16string TextOf(HTREEITEM h) {
        // Zeroed, so that a failed TVM_GETITEMW gives an empty string rather than leftover
        // characters.
        WCHAR buf[64] = {};
        TVITEMW it{};
        it.mask = TVIF_TEXT;
        it.hItem = h;
        it.pszText = buf;
        it.cchTextMax = 64;
        SendMessageW(tree, TVM_GETITEMW, 0, (LPARAM)&it);
        return buf;
    }
    // Lists the rows top to bottom as expansion leaves them: children of a collapsed item are
    // skipped, rows scrolled out of view are not.
    std::vector<std::u16string> Visible() {
        std::vector<std::u16string> out;
        for (HTREEITEM h = Next(nullptr, TVGN_ROOT); h; h = Next(h, TVGN_NEXTVISIBLE))
            out.push_back(TextOf(h));
        return out;
    }
    // The TRUE asks for the label alone, not the whole row, in client coordinates. The tests
    // measure the button, the state icon and the indent from its left edge. An item under a
    // collapsed parent has no rectangle, and the expectation inside then fails.
    RECT LabelRect(HTREEITEM h) {
        RECT r{};
        memcpy(&r, &h, sizeof h); // the item goes in as the rectangle's first bytes
        EXPECT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, (LPARAM)&r));
        return r;
    }
    // Focus changes depend on activation and clicks, not on the behaviour tested, and would upset
    // the exact comparisons of sequences.
    std::vector<UINT> Codes() {
        std::vector<UINT> out;
        for (auto& s : seen)
            if (s.code != NM_SETFOCUS && s.code != NM_KILLFOCUS) out.push_back(s.code);
        return out;
    }
    // The state image index sits in bits 12 to 15 of the state: 0x2000 >> 12 gives 2. For check
    // boxes 1 is unchecked and 2 is checked; 0 means no state image.
    UINT Check(HTREEITEM h) {
        return (UINT)SendMessageW(tree, TVM_GETITEMSTATE, (WPARAM)h, TVIS_STATEIMAGEMASK) >> 12;
    }
};

TEST_F(TreeTest, InsertsWalksSortsAndDeletes) {
    Make(TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT);
    HTREEITEM b = Add(u"Beta", TVI_ROOT, TVI_LAST, 2);
    // Inserted second but placed first, so the order of the roots cannot be mistaken for the order
    // of insertion. With Gamma put after Alpha below, the roots run Alpha, Gamma, Beta.
    HTREEITEM a = Add(u"Alpha", TVI_ROOT, TVI_FIRST, 1);
    // Each insertion must find its place among those already there: Apple goes before pear, then
    // mango between the two. All three carry 10, so the deleted list can tell children from their
    // parent.
    for (const char16_t* s : {u"pear", u"Apple", u"mango"})
        Add(s, b, TVI_SORT, 10);
    HTREEITEM c = Add(u"Gamma", TVI_ROOT, a, 3); // after Alpha
    EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 6);
    EXPECT_EQ(Next(nullptr, TVGN_ROOT), a);
    EXPECT_EQ(Next(a, TVGN_NEXT), c);
    EXPECT_EQ(Next(c, TVGN_NEXT), b);
    EXPECT_EQ(Next(b, TVGN_PREVIOUS), c);
    EXPECT_EQ(Next(b, TVGN_NEXT), nullptr);
    HTREEITEM k = Next(b, TVGN_CHILD);
    std::vector<std::u16string> kids;
    for (; k; k = Next(k, TVGN_NEXT)) {
        kids.push_back(TextOf(k));
        EXPECT_EQ(Next(k, TVGN_PARENT), b);
    }
    EXPECT_EQ(kids, (std::vector<std::u16string>{u"Apple", u"mango", u"pear"}));
    // A top-level item reports null as its parent, not TVI_ROOT, although TVI_ROOT itself is
    // accepted below as a starting point.
    EXPECT_EQ(Next(a, TVGN_PARENT), nullptr);
    EXPECT_EQ(Next(TVI_ROOT, TVGN_CHILD), a);
    EXPECT_EQ(Next(TVI_ROOT, TVGN_NEXT), nullptr);

    // Collapsed children are not visible.
    EXPECT_EQ(Visible(), (std::vector<std::u16string>{u"Alpha", u"Gamma", u"Beta"}));

    TVITEMW it{};
    // TVIF_PARAM is left out of the mask, so the zero lParam in this structure must not overwrite
    // the 3 stored by Add, which is checked below.
    it.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    it.hItem = c;
    it.pszText = (LPWSTR)u"Delta";
    it.iImage = 4;
    it.iSelectedImage = 5;
    ASSERT_TRUE(SendMessageW(tree, TVM_SETITEMW, 0, (LPARAM)&it));
    TVITEMW got{};
    got.mask = TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    got.hItem = c;
    ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMW, 0, (LPARAM)&got));
    EXPECT_EQ(TextOf(c), u"Delta");
    EXPECT_EQ(got.lParam, 3);
    EXPECT_EQ(got.iImage, 4);
    EXPECT_EQ(got.iSelectedImage, 5);
    EXPECT_EQ(got.cChildren, 0);

    // Deleting an item takes its children, each announced once.
    EXPECT_TRUE(SendMessageW(tree, TVM_DELETEITEM, 0, (LPARAM)b));
    EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 2);
    // Children are announced before their parent: three 10s, then Beta's 2.
    EXPECT_EQ(deleted, (std::vector<LPARAM>{10, 10, 10, 2}));
    // The tree has to recognise a handle it has already freed and answer FALSE instead of
    // following it.
    EXPECT_FALSE(SendMessageW(tree, TVM_DELETEITEM, 0, (LPARAM)b)); // stale handle
    got.hItem = b;
    EXPECT_FALSE(SendMessageW(tree, TVM_GETITEMW, 0, (LPARAM)&got));
    // Destroyed here with the hook still in place and top still set, as the hook ignores messages
    // for any other window. Alpha and Gamma add two announcements to the earlier four, making six.
    // Clearing top afterwards keeps TearDown from destroying it again.
    DestroyWindow(top); // the rest go with the window
    top = nullptr;
    EXPECT_EQ(deleted.size(), 6u);
}

TEST_F(TreeTest, ExpansionNotifiesAndCanBeRefused) {
    Make(TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT);
    HTREEITEM root = Add(u"Filter");
    HTREEITEM dev = Add(u"Device", root);
    HTREEITEM range = Add(u"Range", root);
    Add(u"Date/Time", range);
    EXPECT_TRUE(SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)root));
    // Nothing was cleared after the insertions, so this also shows that adding items raises no
    // notification that Codes() would list.
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW}));
    EXPECT_EQ(seen[0].newItem, root);
    EXPECT_EQ(seen[0].action, (UINT)TVE_EXPAND);
    EXPECT_EQ(Visible(), (std::vector<std::u16string>{u"Filter", u"Device", u"Range"}));
    EXPECT_FALSE(SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)dev)); // no children

    // A refusal keeps the item as it is.
    seen.clear();
    answer = [](NMHDR* h) -> std::optional<LRESULT> {
        if (h->code == TVN_ITEMEXPANDINGW) return TRUE;
        return std::nullopt;
    };
    // Range is collapsed, so the toggle asks to expand. The veto makes the message return FALSE,
    // and TVN_ITEMEXPANDEDW never follows.
    EXPECT_FALSE(SendMessageW(tree, TVM_EXPAND, TVE_TOGGLE, (LPARAM)range));
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDINGW}));
    EXPECT_FALSE(SendMessageW(tree, TVM_GETITEMSTATE, (WPARAM)range, TVIS_EXPANDED));
    // Without this the click on the button below would be refused too.
    answer = nullptr;

    // Clicking the button toggles and notifies every time.
    RECT r = LabelRect(range);
    seen.clear();
    // The point lies 5 + 8 + 2 = 15 pixels left of the label: with the label at 60, the click
    // lands at 45.
    ASSERT_TRUE(kit::ClickAt(tree, r.left - 5 - 16 / 2 - 2, (r.top + r.bottom) / 2)); // the button column
    EXPECT_TRUE(SendMessageW(tree, TVM_GETITEMSTATE, (WPARAM)range, TVIS_EXPANDED));
    EXPECT_EQ(Visible().size(), 4u);
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW}));

    // Collapsing a branch that holds the selection moves it to the branch.
    HTREEITEM leaf = Next(range, TVGN_CHILD);
    // The selected leaf is two levels below the item collapsed next. The selection must end on
    // root, the branch that closed, and not on range, which is hidden as well.
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)leaf);
    SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, (LPARAM)root);
    EXPECT_EQ(Next(nullptr, TVGN_CARET), root);
    EXPECT_EQ(Visible(), (std::vector<std::u16string>{u"Filter"}));
}

TEST_F(TreeTest, SelectionByMessageMouseAndKeyboard) {
    Make(TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS);
    // The declarators are evaluated left to right, so the rows stand in the order One, Two, Three.
    HTREEITEM a = Add(u"One"), b = Add(u"Two"), c = Add(u"Three");
    ASSERT_TRUE(SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)a));
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_SELCHANGINGW, TVN_SELCHANGEDW}));
    EXPECT_EQ(seen[1].oldItem, nullptr);
    EXPECT_EQ(seen[1].newItem, a);
    // A selection made by message, not by the user, is reported with TVC_UNKNOWN.
    EXPECT_EQ(seen[1].action, (UINT)TVC_UNKNOWN);
    EXPECT_TRUE(SendMessageW(tree, TVM_GETITEMSTATE, (WPARAM)a, TVIS_SELECTED));

    // A click on a label selects by mouse, then NM_CLICK.
    seen.clear();
    // Kept for the right click and the double click further down, which works because the three
    // rows never scroll.
    RECT r = LabelRect(c);
    ASSERT_TRUE(kit::ClickAt(tree, r.left + 3, (r.top + r.bottom) / 2));
    EXPECT_EQ(GetFocus(), tree);
    ASSERT_GE(seen.size(), 3u);
    std::vector<UINT> codes = Codes();
    auto pos = std::find(codes.begin(), codes.end(), (UINT)TVN_SELCHANGEDW);
    ASSERT_NE(pos, codes.end());
    EXPECT_EQ(seen[(size_t)(pos - codes.begin())].action, (UINT)TVC_BYMOUSE);
    EXPECT_EQ(seen[(size_t)(pos - codes.begin())].oldItem, a);
    // The search starts at the selection change, so it also proves that NM_CLICK comes after it.
    EXPECT_NE(std::find(pos, codes.end(), (UINT)NM_CLICK), codes.end());
    EXPECT_FALSE(SendMessageW(tree, TVM_GETITEMSTATE, (WPARAM)a, TVIS_SELECTED));
    // The focused selection is painted in the highlight colour (the client
    // edge puts the client area 2 pixels into the window).
    EXPECT_EQ(kit::PixelAt(tree, r.left + 2 + 1, r.top + 2 + 1), GetSysColor(COLOR_HIGHLIGHT));
    RECT ra = LabelRect(a);
    EXPECT_EQ(kit::PixelAt(tree, ra.left + 2 + 1, ra.top + 2 + 1), GetSysColor(COLOR_WINDOW));

    // Keys: TVN_KEYDOWN first, then the move.
    seen.clear();
    kit::PressKey(VK_UP);
    EXPECT_EQ(Next(nullptr, TVGN_CARET), b);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].code, (UINT)TVN_KEYDOWN);
    EXPECT_EQ(seen[0].action, (UINT)VK_UP);
    // The last notification is the finished move, marked as made by keyboard; from Three, the up
    // key leads to Two.
    EXPECT_EQ(seen.back().action, (UINT)TVC_BYKEYBOARD);
    kit::PressKey(VK_HOME);
    EXPECT_EQ(Next(nullptr, TVGN_CARET), a);

    // A refused change keeps the selection.
    answer = [](NMHDR* h) -> std::optional<LRESULT> {
        if (h->code == TVN_SELCHANGINGW) return TRUE;
        return std::nullopt;
    };
    EXPECT_FALSE(SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)c));
    EXPECT_EQ(Next(nullptr, TVGN_CARET), a);
    answer = nullptr;

    // A right click: NM_RCLICK, then WM_CONTEXTMENU when it is not handled.
    seen.clear();
    kit::RightClickAt(tree, r.left + 3, (r.top + r.bottom) / 2);
    EXPECT_EQ(Codes().front(), (UINT)NM_RCLICK);
    // With answer cleared nobody handles NM_RCLICK, so the tree goes on to send WM_CONTEXTMENU,
    // exactly once.
    EXPECT_EQ(contextMenus, 1);
    // A double click on a label notifies NM_DBLCLK.
    seen.clear();
    kit::DoubleClickAt(tree, r.left + 3, (r.top + r.bottom) / 2);
    codes = Codes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), (UINT)NM_DBLCLK), codes.end());
}

TEST_F(TreeTest, CheckBoxesToggleAfterTheClickNotification) {
    Make(TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_CHECKBOXES);
    HTREEITEM a = Add(u"Layer 1"), b = Add(u"Layer 2");
    EXPECT_EQ(Check(a), 1u); // unchecked
    // 99 is no possible state image, so the check below also fails if NM_CLICK never arrives.
    UINT seenInClick = 99;
    // Reads the check from inside the notification. It must still be 1 there and 2 once the click
    // is over: a parent that wants the new state in NM_CLICK cannot read it yet.
    answer = [&](NMHDR* h) -> std::optional<LRESULT> {
        if (h->code == NM_CLICK) seenInClick = Check(a);
        return std::nullopt;
    };
    RECT r = LabelRect(a);
    TVHITTESTINFO hi{};
    hi.pt = POINT{r.left - 8, (r.top + r.bottom) / 2};
    EXPECT_EQ((HTREEITEM)SendMessageW(tree, TVM_HITTEST, 0, (LPARAM)&hi), a);
    EXPECT_EQ(hi.flags, (UINT)TVHT_ONITEMSTATEICON);
    // Clicks the very point just hit-tested, so the zone reported and the zone that toggles are
    // the same.
    kit::ClickAt(tree, hi.pt.x, hi.pt.y);
    EXPECT_EQ(seenInClick, 1u);
    EXPECT_EQ(Check(a), 2u);
    // Space toggles the selected item's check.
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)b);
    // The selected item b toggles, not a, which was clicked last; b goes from 1 to 2 and back to
    // 1.
    kit::PressKey(VK_SPACE);
    EXPECT_EQ(Check(b), 2u);
    kit::PressKey(VK_SPACE);
    EXPECT_EQ(Check(b), 1u);
    // Other hit-test zones.
    struct Case {
        int dx;
        // Offsets from the label's left edge. For a label 45 pixels wide the second is 65, which
        // is 20 past its end; -30 lies beyond the state icon, in the indent.
        UINT flags;
    } cases[] = {{3, TVHT_ONITEMLABEL}, {r.right - r.left + 20, TVHT_ONITEMRIGHT}, {-30, TVHT_ONITEMINDENT}};
    for (auto& k : cases) {
        hi.pt = POINT{r.left + k.dx, (r.top + r.bottom) / 2};
        SendMessageW(tree, TVM_HITTEST, 0, (LPARAM)&hi);
        EXPECT_EQ(hi.flags, k.flags) << k.dx;
    }
    // Two rows fill only the top of the client area, so this point near the bottom is below both.
    hi.pt = POINT{5, 140};
    EXPECT_EQ((HTREEITEM)SendMessageW(tree, TVM_HITTEST, 0, (LPARAM)&hi), nullptr);
    EXPECT_EQ(hi.flags, (UINT)TVHT_NOWHERE);
}

TEST_F(TreeTest, CustomStateImagesAreHitButNotToggled) {
    Make(TVS_HASLINES | TVS_LINESATROOT);
    HIMAGELIST states = ImageList_Create(16, 16, ILC_COLOR32, 4, 1);
    // Four images make indexes 0 to 3 valid; the item below uses 3, a value that a check box
    // toggle would not leave alone.
    ImageList_SetImageCount(states, 4);
    SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_STATE, (LPARAM)states);
    EXPECT_EQ((HIMAGELIST)SendMessageW(tree, TVM_GETIMAGELIST, TVSIL_STATE, 0), states);
    HTREEITEM a = Add(u"ISDN");
    TVITEMW it{};
    it.mask = TVIF_STATE;
    it.hItem = a;
    it.state = INDEXTOSTATEIMAGEMASK(3);
    it.stateMask = TVIS_STATEIMAGEMASK;
    SendMessageW(tree, TVM_SETITEMW, 0, (LPARAM)&it);
    RECT r = LabelRect(a);
    TVHITTESTINFO hi{};
    hi.pt = POINT{r.left - 8, (r.top + r.bottom) / 2};
    SendMessageW(tree, TVM_HITTEST, 0, (LPARAM)&hi);
    EXPECT_EQ(hi.flags, (UINT)TVHT_ONITEMSTATEICON);
    kit::ClickAt(tree, hi.pt.x, hi.pt.y);
    // Without TVS_CHECKBOXES the click must leave the index at 3, though the hit test names the
    // same zone as for a check box.
    EXPECT_EQ(Check(a), 3u);
    // The test owns the image list, so the tree that uses it is destroyed first and the list after
    // it.
    DestroyWindow(top);
    top = nullptr;
    ImageList_Destroy(states);
}

// The scroll bar counts the rows shown: an item opened or closed through
// TVM_SETITEM changes its range, an image or a check set there does not.
TEST_F(TreeTest, TheScrollRangeFollowsItemsOpenedThroughSetItem) {
    Make(TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT);
    HTREEITEM parent = Add(u"Parent");
    for (int i = 0; i < 40; ++i)
        Add(u"Kid", parent);
    // The upper end of the range is the number of rows shown less one: the parent alone gives 0,
    // the parent with its 40 children gives 40.
    auto range = [&] {
        SCROLLINFO si{sizeof si, SIF_RANGE};
        GetScrollInfo(tree, SB_VERT, &si);
        return si.nMax;
    };
    // Always sets the parent item. The mask decides which of the other arguments count, and
    // stateMask which state bits change, so the zeros passed for the rest have no effect.
    auto set = [&](UINT mask, UINT state, UINT stateMask, int image) {
        TVITEMW item{};
        item.mask = mask;
        item.hItem = parent;
        item.state = state;
        item.stateMask = stateMask;
        item.iImage = image;
        EXPECT_TRUE(SendMessageW(tree, TVM_SETITEMW, 0, (LPARAM)&item));
    };
    EXPECT_EQ(range(), 0);
    set(TVIF_STATE, TVIS_EXPANDED, TVIS_EXPANDED, 0);
    EXPECT_EQ(range(), 40);
    set(TVIF_IMAGE, 0, 0, 3);
    set(TVIF_STATE, INDEXTOSTATEIMAGEMASK(2), TVIS_STATEIMAGEMASK, 0);
    // Neither the image nor the check, both set while the item is open, may alter the range or
    // close the item.
    EXPECT_EQ(range(), 40);
    set(TVIF_STATE, 0, TVIS_EXPANDED, 0);
    EXPECT_EQ(range(), 0);
}

TEST_F(TreeTest, EnsureVisibleScrollsAndExpandsAncestors) {
    Make(TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT);
    std::vector<HTREEITEM> items;
    for (int i = 0; i < 30; ++i)
        items.push_back(Add(u"Item"));
    // Its parent starts collapsed and lies far down the list, so showing it takes both an
    // expansion and a scroll.
    HTREEITEM deep = Add(u"Deep", items[25]);
    int perPage = (int)SendMessageW(tree, TVM_GETVISIBLECOUNT, 0, 0);
    // Guards the premise of the test: a page holding all 30 items would never need to scroll.
    ASSERT_GT(perPage, 2);
    ASSERT_LT(perPage, 30);
    EXPECT_EQ(Next(nullptr, TVGN_FIRSTVISIBLE), items[0]);
    EXPECT_TRUE(SendMessageW(tree, TVM_ENSUREVISIBLE, 0, (LPARAM)deep));
    EXPECT_TRUE(SendMessageW(tree, TVM_GETITEMSTATE, (WPARAM)items[25], TVIS_EXPANDED));
    HTREEITEM first = Next(nullptr, TVGN_FIRSTVISIBLE);
    EXPECT_NE(first, items[0]);
    RECT r = LabelRect(deep);
    RECT c;
    GetClientRect(tree, &c);
    // The label must lie fully within the client area; a row cut off at either edge does not count
    // as visible.
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.bottom, c.bottom);
    // Set the first visible item; the wheel scrolls back up.
    SendMessageW(tree, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, (LPARAM)items[10]);
    EXPECT_EQ(Next(nullptr, TVGN_FIRSTVISIBLE), items[10]);
    SendMessageW(tree, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    // One notch of the wheel, with a positive delta, moves up three rows: 10 - 3 = 7.
    EXPECT_EQ(Next(nullptr, TVGN_FIRSTVISIBLE), items[7]);
}

} // namespace
