// The status bar: placement at the parent's bottom, parts and the stretching
// last part, texts with their types, simple mode, a child window in a part.
#include "cc_test_support.h"

using namespace uitest;
namespace kit = qx::testkit;

namespace {

// Each test gets its own top-level window with a visible bar as its child, and destroying the
// parent in TearDown takes the bar with it. Part and Text wrap the query messages, so the tests
// compare plain rectangles and strings.
struct StatusBarTest : ::testing::Test {
    HWND top = nullptr, sb = nullptr;
    void SetUp() override {
        top = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        sb = CreateStatusWindowW(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, u"Ready", top, 59393);
        ASSERT_NE(sb, nullptr);
        kit::Pump();
    }
    void TearDown() override { DestroyWindow(top); }
    // A refused index is recorded as a failure without ending the test, so a check that expects
    // refusal has to send SB_GETRECT itself.
    RECT Part(int i) {
        RECT r{};
        EXPECT_TRUE(SendMessageW(sb, SB_GETRECT, (WPARAM)i, (LPARAM)&r));
        return r;
    }
    std::u16string Text(int i, WORD* type = nullptr) {
        // The length sits in the low word and excludes the terminator, hence the extra character:
        // "Ready" gives 5, the buffer holds 6, and the string is cut back to 5.
        LRESULT len = SendMessageW(sb, SB_GETTEXTLENGTHW, (WPARAM)i, 0);
        std::u16string s((size_t)LOWORD(len) + 1, u'\0');
        LRESULT r = SendMessageW(sb, SB_GETTEXTW, (WPARAM)i, (LPARAM)s.data());
        s.resize(LOWORD(r));
        if (type) *type = HIWORD(r);
        return s;
    }
};

TEST_F(StatusBarTest, SitsAtTheBottomAndFollowsTheParent) {
    RECT pc, wr;
    GetClientRect(top, &pc);
    GetWindowRect(sb, &wr);
    // GetWindowRect reports screen coordinates and GetClientRect client ones, so the parent's
    // client origin is mapped to the screen to compare them.
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    EXPECT_EQ(wr.left, origin.x);
    EXPECT_EQ(wr.bottom, origin.y + pc.bottom);
    EXPECT_EQ(wr.right - wr.left, pc.right);
    EXPECT_GE(wr.bottom - wr.top, 18);
    EXPECT_EQ(Text(0), u"Ready"); // the creation text is part 0's

    // SWP_NOMOVE keeps the top-left corner in place, so origin stays valid after the resize.
    SetWindowPos(top, nullptr, 0, 0, 600, 500, SWP_NOMOVE | SWP_NOZORDER);
    SendMessageW(sb, WM_SIZE, 0, 0); // as the parent's frame code forwards it
    GetClientRect(top, &pc);
    GetWindowRect(sb, &wr);
    EXPECT_EQ(wr.bottom, origin.y + pc.bottom);
    EXPECT_EQ(wr.right - wr.left, pc.right);
}

TEST_F(StatusBarTest, PartsTextsAndTheStretchPart) {
    // These are right edges in client coordinates, not widths; -1 stretches the last part to the
    // end of the bar.
    const int rights[] = {100, 180, -1};
    ASSERT_TRUE(SendMessageW(sb, SB_SETPARTS, 3, (LPARAM)rights));
    int got[3] = {};
    EXPECT_EQ(SendMessageW(sb, SB_GETPARTS, 3, (LPARAM)got), 3);
    EXPECT_EQ(got[1], 180);
    RECT c;
    GetClientRect(sb, &c);
    RECT p0 = Part(0), p1 = Part(1), p2 = Part(2);
    EXPECT_EQ(p0.left, 0);
    EXPECT_EQ(p0.right, 100);
    // Neighbouring parts are two pixels apart: an edge at 100 starts the next part at 102, and one
    // at 180 at 182.
    EXPECT_EQ(p1.left, 102);
    EXPECT_EQ(p1.right, 180);
    EXPECT_EQ(p2.left, 182);
    EXPECT_EQ(p2.right, c.right - 16); // up to the size grip
    RECT none;
    EXPECT_FALSE(SendMessageW(sb, SB_GETRECT, 3, (LPARAM)&none));

    // The drawing type is combined with the part number in wParam and comes back in the high word
    // of SB_GETTEXTW. One leading tab centres the text and two align it right; the tabs remain
    // part of the stored text.
    struct Case {
        int part;
        UINT type;
        std::u16string text;
    } cases[] = {{0, 0, u"Line 3"}, {1, SBT_POPOUT, u"\tCentred"}, {2, SBT_NOBORDERS, u"\t\tRight"}};
    for (auto& k : cases) {
        ASSERT_TRUE(SendMessageW(sb, SB_SETTEXTW, (WPARAM)(k.part | k.type), (LPARAM)k.text.c_str()));
        WORD type = 0;
        EXPECT_EQ(Text(k.part, &type), k.text);
        EXPECT_EQ(type, k.type);
    }
    EXPECT_FALSE(SendMessageW(sb, SB_SETTEXTW, 7, (LPARAM)u"x"));

    // Right-aligned text ends near the part's right edge: dark pixels there,
    // none at its left.
    auto darkIn = [&](int x0, int x1, RECT p) {
        for (int x = x0; x < x1; ++x)
            for (int y = p.top + 2; y < p.bottom - 2; ++y) {
                COLORREF c = kit::PixelAt(sb, x, y); // no border: window = client coordinates
                // The channel sum runs from 0 for black to 765 for white, so a light grey
                // background such as 192 * 3 = 576 is not taken for text.
                if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 200) return true;
            }
        return false;
    };
    EXPECT_TRUE(darkIn(p2.right - 40, p2.right, p2));
    EXPECT_FALSE(darkIn(p2.left, p2.left + 40, p2));

    // Simple mode shows one part with its own text; the parts come back.
    SendMessageW(sb, SB_SIMPLE, TRUE, 0);
    EXPECT_TRUE(SendMessageW(sb, SB_ISSIMPLE, 0, 0));
    SendMessageW(sb, SB_SETTEXTW, 255, (LPARAM)u"Menu help");
    EXPECT_EQ(Text(255), u"Menu help");
    EXPECT_EQ(Part(0).right, c.right);
    SendMessageW(sb, SB_SIMPLE, FALSE, 0);
    EXPECT_EQ(Part(0).right, 100);
    EXPECT_EQ(Text(0), u"Line 3");
}

TEST_F(StatusBarTest, AChildWindowCoversItsPart) {
    const int rights[] = {120, -1};
    SendMessageW(sb, SB_SETPARTS, 2, (LPARAM)rights);
    RECT p1 = Part(1);
    InflateRect(&p1, -1, -1);
    HWND bar = MakeChild(sb, 3, p1);
    ASSERT_NE(bar, nullptr);
    POINT inside{(p1.left + p1.right) / 2, (p1.top + p1.bottom) / 2};
    EXPECT_EQ(ChildWindowFromPoint(sb, inside), bar);
    // x = 50 lies in part 0, which ends at 120 and has no child over it, so the lookup returns the
    // bar itself.
    POINT inFirst{50, inside.y};
    EXPECT_EQ(ChildWindowFromPoint(sb, inFirst), sb);
}

} // namespace
