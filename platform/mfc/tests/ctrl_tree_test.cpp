// The tree, image list, toolbar, status bar and tooltip wrappers over real
// controls: a tree filled, opened, hit-tested and checked through the test
// kit; state images from a bitmap resource shown on screen; bars' controls;
// tooltip texts from strings, resources and both forms of TTN_NEEDTEXT.
#include "afxcmn.h"
#include "mfc/bars_control.h"
#include "testkit/testkit.h"
#include "ui/res_tables.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tk = qx::testkit;

namespace {

enum { IDB_STATES = 8300, IDS_TIP = 8301, IDC_TREE = 100, IDC_TAB = 101 };

const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

// Three 15 x 15 images: 0 unused, 1 a red square, 2 a blue one, each inside
// a black frame (the mask colour, so transparent).
void PaintStates(HDC dc, int, int) {
    // The whole strip is painted black first, so what the squares leave uncovered is the mask
    // colour.
    RECT all{0, 0, 45, 15};
    FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    for (auto [index, color] : {std::pair{1, kRed}, {2, kBlue}}) {
        // FillRect leaves out the right and bottom edges. Image 1 therefore gets columns 19 to 25
        // and rows 4 to 10, a 7-pixel square whose centre is pixel (7, 7) of its own 15 x 15 cell.
        RECT inner{index * 15 + 4, 4, index * 15 + 11, 11};
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc, &inner, brush);
        // A created brush has to be deleted on each pass; the stock brush above must not be
        // counted among them.
        DeleteObject(brush);
    }
}
// The width of 45 is three cells of 15, which is how the image list arrives at its count of three.
const qx::ImageResource kStates{.width = 45, .height = 15, .paint = PaintStates};
const qx::StringTableEntry kStrings[] = {{IDS_TIP, u"Tip from the table"}};

} // namespace

QX_BITMAP(IDB_STATES, kStates);
QX_STRING_TABLE(kStrings);

namespace {

class TreeTest : public ::testing::Test {
protected:
    // The tree and the tab control need a parent window. The host is a popup at the screen's
    // origin, and the pixel checks read the screen through it.
    void SetUp() override {
        ASSERT_TRUE(
            host.CreateEx(0, AFX_WND, u"host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    }
    // Creates the tree with the styles a test needs and fills it: Root holds Child and Other, and
    // Child holds Leaf. All branches start closed, so at first Root alone is visible. Call it once
    // per test, before using the tree or the item handles.
    void Fill(DWORD extraStyle) {
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES |
                                    TVS_LINESATROOT | TVS_SHOWSELALWAYS | extraStyle,
                                CRect(0, 0, 300, 260), &host, IDC_TREE));
        root = tree.InsertItem(u"Root");
        child = tree.InsertItem(u"Child", root);
        other = tree.InsertItem(u"Other", root);
        leaf = tree.InsertItem(u"Leaf", child);
        tree.SetItemData(leaf, 0x1234);
        tk::Pump();
    }
    // Members are destroyed in reverse order, so the tree goes before the host that is its parent
    // window.
    CWnd host;
    CTreeCtrl tree;
    HTREEITEM root = nullptr, child = nullptr, other = nullptr, leaf = nullptr;
};

TEST_F(TreeTest, FilledOpenedByPathHitTestedAndChecked) {
    Fill(TVS_CHECKBOXES);
    EXPECT_EQ(tree.GetCount(), 4u);
    EXPECT_EQ(tree.GetRootItem(), root);
    EXPECT_EQ(tree.GetChildItem(root), child);
    EXPECT_EQ(tree.GetNextSiblingItem(child), other);
    EXPECT_EQ(tree.GetPrevSiblingItem(other), child);
    EXPECT_EQ(tree.GetParentItem(leaf), child);
    EXPECT_TRUE(tree.ItemHasChildren(child));
    EXPECT_FALSE(tree.ItemHasChildren(leaf));
    EXPECT_EQ(tree.GetItemText(leaf), u"Leaf");
    EXPECT_EQ(tree.GetItemData(leaf), 0x1234u);
    CRect rc;
    EXPECT_FALSE(tree.GetItemRect(leaf, &rc, TRUE)) << "hidden under closed branches";

    // The user opens Root and Child with their buttons and clicks Leaf.
    EXPECT_EQ(tk::ChooseTreeItem(tree.m_hWnd, {u"Root", u"Child", u"Leaf"}), leaf);
    // This also shows that the list of problems is empty here, so the count of one at the end
    // belongs to the refused path.
    EXPECT_TRUE(tk::TakeProblems().empty());
    EXPECT_EQ(tree.GetSelectedItem(), leaf);
    EXPECT_TRUE(tree.GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_TRUE(tree.GetItemState(child, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_FALSE(tree.GetItemState(other, TVIS_EXPANDED) & TVIS_EXPANDED);
    // Leaf follows Child because Child is open; if it were closed, Other would be next.
    EXPECT_EQ(tree.GetNextVisibleItem(child), leaf);

    // Hit tests over the label, left of everything and below the rows.
    ASSERT_TRUE(tree.GetItemRect(leaf, &rc, TRUE));
    // The rectangle was asked for again above because the first request failed while Leaf was
    // hidden. TRUE limits it to the text, so its centre is sure to lie on the label.
    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(rc.CenterPoint(), &flags), leaf);
    EXPECT_TRUE(flags & TVHT_ONITEMLABEL);
    // The point is still inside the 260-pixel-high tree but below its four rows, so it hits no
    // item.
    EXPECT_EQ(tree.HitTest(CPoint(rc.left, 250), &flags), nullptr);
    EXPECT_TRUE(flags & TVHT_NOWHERE);

    // Check boxes: the user clicks Leaf's, then Other's; code clears Leaf's.
    EXPECT_FALSE(tree.GetCheck(leaf));
    EXPECT_TRUE(tk::ToggleTreeCheck(tree.m_hWnd, {u"Root", u"Child", u"Leaf"}));
    EXPECT_TRUE(tree.GetCheck(leaf));
    EXPECT_FALSE(tree.GetCheck(other));
    EXPECT_TRUE(tk::ToggleTreeCheck(tree.m_hWnd, {u"Root", u"Other"}));
    EXPECT_TRUE(tree.GetCheck(other));
    // With TVS_CHECKBOXES the check is a state image: 1 is the empty box and 2 the ticked one. The
    // index is kept in bits 12 to 15 of the state, so 2 becomes 0x2000.
    EXPECT_EQ(tree.GetItemState(other, TVIS_STATEIMAGEMASK), (UINT)INDEXTOSTATEIMAGEMASK(2));
    EXPECT_TRUE(tree.SetCheck(leaf, FALSE));
    EXPECT_FALSE(tree.GetCheck(leaf));

    // A path that is not there is refused and noted.
    EXPECT_EQ(tk::ChooseTreeItem(tree.m_hWnd, {u"Root", u"Nobody"}), nullptr);
    EXPECT_EQ(tk::TakeProblems().size(), 1u);
}

TEST_F(TreeTest, SortCollapseAndDelete) {
    Fill(0);
    // The lower-case name shows how the sort compares. By character code "Child" (C is 0x43) would
    // come before "alpha" (a is 0x61); ignoring case, alpha stays first.
    tree.InsertItem(u"alpha", root, TVI_FIRST);
    tree.SortChildren(root);
    std::vector<std::u16string> order;
    for (HTREEITEM h = tree.GetChildItem(root); h; h = tree.GetNextSiblingItem(h))
        order.push_back(tree.GetItemText(h).GetString());
    EXPECT_EQ(order, (std::vector<std::u16string>{u"alpha", u"Child", u"Other"}));

    tree.Expand(root, TVE_EXPAND);
    // Root is open but Child is not, so making Leaf visible has to open Child on the way.
    tree.EnsureVisible(leaf);
    EXPECT_TRUE(tree.GetItemState(child, TVIS_EXPANDED) & TVIS_EXPANDED);
    // Root is the single top-level item, so once it is closed nothing visible follows it.
    tree.Expand(root, TVE_COLLAPSE);
    EXPECT_EQ(tree.GetNextVisibleItem(root), nullptr);
    EXPECT_TRUE(tree.SetItemText(other, u"Renamed"));
    EXPECT_EQ(tree.GetItemText(other), u"Renamed");
    // Deleting a branch takes its children along: of five items, Child and Leaf go, and Root,
    // alpha and Other remain.
    EXPECT_TRUE(tree.DeleteItem(child));
    EXPECT_EQ(tree.GetCount(), 3u);
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
}

TEST_F(TreeTest, StateImagesFromABitmapResourceAreShownWithTheMaskColourClear) {
    Fill(0);
    // The tree is a fixture member and outlives this local list, so the test takes the list away
    // from the tree again before it ends.
    CImageList states;
    ASSERT_TRUE(states.Create(IDB_STATES, 15, 2, RGB(0, 0, 0)));
    EXPECT_EQ(states.GetImageCount(), 3);
    // SetImageList returns the list it replaces, and the tree had none for states.
    EXPECT_EQ(tree.SetImageList(&states, TVSIL_STATE), nullptr);
    EXPECT_EQ(tree.GetImageList(TVSIL_STATE), &states) << "the list's own object comes back";
    EXPECT_EQ(CImageList::FromHandle(states.m_hImageList), &states);
    tree.Expand(root, TVE_EXPAND);
    // State index 0 means no state image, which is why cell 0 of the strip is unused. Root shows
    // cell 1, red, and Child cell 2, blue.
    tree.SetItemState(root, INDEXTOSTATEIMAGEMASK(1), TVIS_STATEIMAGEMASK);
    tree.SetItemState(child, INDEXTOSTATEIMAGEMASK(2), TVIS_STATEIMAGEMASK);
    tk::Pump();

    // Find each state image by hit test and read the screen there.
    for (auto [item, color] : {std::pair{root, kRed}, {child, kBlue}}) {
        CRect label;
        ASSERT_TRUE(tree.GetItemRect(item, &label, TRUE));
        int y = label.CenterPoint().y, left = -1, right = -1;
        // Walks along the item's row up to the label and notes the first and last x that hit the
        // state icon. Hits at 20 to 34, for instance, would give a centre of 27. The -1 stays if
        // there was no hit.
        for (int x = 0; x < label.left; ++x) {
            UINT flags = 0;
            if (tree.HitTest(CPoint(x, y), &flags) == item && (flags & TVHT_ONITEMSTATEICON)) {
                if (left < 0) left = x;
                right = x;
            }
        }
        ASSERT_GE(left, 0) << "no state image";
        CPoint centre((left + right) / 2, y);
        // The tree has a border, so its client origin is not the host's. Going through screen
        // coordinates takes that offset into account.
        tree.ClientToScreen(&centre);
        host.ScreenToClient(&centre);
        EXPECT_EQ(tk::PixelAt(host.m_hWnd, centre.x, centre.y), color);
        // The black frame is the mask: the tree's white shows through.
        EXPECT_EQ(tk::PixelAt(host.m_hWnd, centre.x - 6, centre.y - 6), RGB(255, 255, 255));
    }
    tree.SetImageList(nullptr, TVSIL_STATE);

    // The same list draws into a memory DC, and tabs take it too.
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap(20, 20, 1, 32, nullptr));
    // The old bitmap is kept and selected back below, because a bitmap must not be deleted while
    // it is selected in a DC, and bmp is destroyed before mem.
    CBitmap* old = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, 20, 20, RGB(0, 255, 0));
    // The cell is drawn at (2, 2), so (9, 9) is its pixel (7, 7) in the blue square, and (3, 3) is
    // its pixel (1, 1) in the frame, where the green background must show.
    EXPECT_TRUE(states.Draw(&mem, 2, CPoint(2, 2), ILD_TRANSPARENT));
    EXPECT_EQ(mem.GetPixel(9, 9), kBlue);
    EXPECT_EQ(mem.GetPixel(3, 3), RGB(0, 255, 0));
    mem.SelectObject(old);

    // The tab control is declared after the image list, so it is destroyed while the list still
    // exists.
    CTabCtrl tab;
    ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 30), &host, IDC_TAB));
    EXPECT_EQ(tab.SetImageList(&states), nullptr);
    EXPECT_EQ(tab.GetImageList(), &states);
}

// Bars in a frame: their controls are the bars' own windows.
TEST(BarControls, ToolBarAndStatusBarControlsWorkOnTheBarsWindows) {
    // A frame window deletes its own object when its window is destroyed. It is therefore made
    // with new and has no delete; DestroyWindow at the end disposes of it and takes the bars'
    // windows along.
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, u"Bars", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 300)));
    CToolBar tb;
    CStatusBar sb;
    ASSERT_TRUE(tb.Create(frame));
    // A separator takes a place of its own, so the count is 3 and command 2002 has index 2.
    const UINT buttons[] = {2001, ID_SEPARATOR, 2002};
    tb.SetButtons(buttons, 3);
    ASSERT_TRUE(sb.Create(frame));
    const UINT panes[] = {ID_SEPARATOR, ID_SEPARATOR};
    sb.SetIndicators(panes, 2);

    CToolBarCtrl& tbc = tb.GetToolBarCtrl();
    EXPECT_EQ(tbc.m_hWnd, tb.m_hWnd);
    EXPECT_EQ(tbc.GetButtonCount(), 3);
    EXPECT_EQ(tbc.CommandToIndex(2002), 2u);
    EXPECT_TRUE(tbc.CheckButton(2002));
    EXPECT_TRUE(tbc.IsButtonChecked(2002));
    EXPECT_TRUE(tbc.PressButton(2001));
    EXPECT_TRUE(tbc.GetState(2001) & TBSTATE_PRESSED);
    // Mind the two ways of naming a button: CheckButton above takes the command 2002,
    // GetButtonStyle takes the index 2.
    EXPECT_EQ(tb.GetButtonStyle(2) & TBBS_CHECKED, (UINT)TBBS_CHECKED) << "the bar sees the control's state";
    EXPECT_EQ(CWnd::FromHandlePermanent(tb.m_hWnd), &tb) << "the control view took nothing over";

    CStatusBarCtrl& sbc = sb.GetStatusBarCtrl();
    sb.SetPaneText(0, u"Working");
    EXPECT_EQ(sbc.GetText(0), u"Working");
    // There is room for four edges, but the result is the number of parts the bar really has.
    int edges[4] = {};
    EXPECT_EQ(sbc.GetParts(4, edges), 2);
    EXPECT_TRUE(sbc.SetText(u"Direct", 1, SBT_NOBORDERS));
    int type = 0;
    EXPECT_EQ(sbc.GetText(1, &type), u"Direct");
    EXPECT_EQ(type, SBT_NOBORDERS);
    frame->DestroyWindow();
}

// A window whose tooltip text comes on request, in the form it asks for.
class CTipOwner : public CWnd {
public:
    // Decides how the window answers the format query. It can be changed at run time, so one
    // window serves both forms of the request.
    bool ansi = false;
    // The code of the latest WM_NOTIFY, whatever it was; the test sets it to 0 before each
    // request.
    UINT codeSeen = 0;

protected:
    // Answers the format query and the text requests itself, and passes the remaining messages to
    // the base class. The format answer decides whether the control asks with TTN_NEEDTEXTA or
    // TTN_NEEDTEXTW.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NOTIFYFORMAT && lParam == NF_QUERY) return ansi ? NFR_ANSI : NFR_UNICODE;
        if (message == WM_NOTIFY) {
            auto* hdr = reinterpret_cast<NMHDR*>(lParam);
            codeSeen = hdr->code;
            if (hdr->code == TTN_NEEDTEXTA) {
                // The ANSI form copies its text into the structure's own buffer of 80 characters;
                // this text needs 9 bytes with its terminator. The byte 0xE9 is the accented e,
                // which the test expects back as U+00E9.
                std::strcpy(reinterpret_cast<TOOLTIPTEXTA*>(lParam)->szText, "Caf\xe9 tip");
                return TRUE;
            }
            if (hdr->code == TTN_NEEDTEXTW) {
                // The wide form hands over a pointer instead. It points to a string literal, so it
                // is still valid after the handler has returned.
                reinterpret_cast<TOOLTIPTEXTW*>(lParam)->lpszText = const_cast<LPWSTR>(u"Wide tip");
                return TRUE;
            }
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(ToolTips, TextsFromStringsResourcesAndBothFormsOfTheRequest) {
    CTipOwner owner;
    ASSERT_TRUE(
        owner.CreateEx(0, AFX_WND, u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&owner, TTS_ALWAYSTIP));
    const CRect area(0, 0, 100, 100);
    // The three tools share one window and one area, so the last argument, the tool's id, is what
    // tells them apart. They cover the three sources of text: a string, a string resource, and the
    // owner on request.
    ASSERT_TRUE(tip.AddTool(&owner, u"Plain tip", &area, 1));
    ASSERT_TRUE(tip.AddTool(&owner, IDS_TIP, &area, 2));
    ASSERT_TRUE(tip.AddTool(&owner, LPSTR_TEXTCALLBACK, &area, 3));
    EXPECT_EQ(tip.GetToolCount(), 3);

    struct Case {
        UINT_PTR tool;
        bool ansi;
        const char16_t* text;
        UINT code; // the request the owner saw, 0 for none
    };
    // The last two rows ask for the same tool with the owner's answer changed in between. They
    // pass only if the format is not fixed once and for all when the tool is added.
    const Case cases[] = {
        {1, false, u"Plain tip", 0},
        {2, false, u"Tip from the table", 0},
        {3, false, u"Wide tip", TTN_NEEDTEXTW},
        {3, true, u"Caf\u00e9 tip", TTN_NEEDTEXTA},
    };
    for (const Case& k : cases) {
        owner.ansi = k.ansi;
        // Without this reset, a code left by the previous case could pass for a request in this
        // one.
        owner.codeSeen = 0;
        CString text;
        tip.GetText(text, &owner, k.tool);
        EXPECT_EQ(std::u16string(text.GetString()), k.text) << k.tool << (k.ansi ? " ansi" : "");
        EXPECT_EQ(owner.codeSeen, k.code);
    }

    tip.UpdateTipText(u"Changed", &owner, 1);
    CString text;
    tip.GetText(text, &owner, 1);
    EXPECT_EQ(text, u"Changed");

    // Relayed mouse moves show the tip after the initial delay.
    tip.SetDelayTime(TTDT_INITIAL, 10);
    EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), 10);
    // The point (20, 20) lies inside the tools' area. The owner is a borderless popup at the
    // screen's origin, so the client position in lParam and the screen position at the end are the
    // same.
    MSG msg{owner.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(20, 20), 0, {20, 20}};
    tip.RelayEvent(&msg);
    // The tip appears from a timer, so messages have to run until it does. The limit is far above
    // the delay of 10 set before.
    EXPECT_TRUE(tk::RunUntil([&] { return tip.IsWindowVisible() != FALSE; }, 2000));
    tip.DelTool(&owner, 1);
    EXPECT_EQ(tip.GetToolCount(), 2);
}

} // namespace
