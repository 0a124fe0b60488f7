// The owner-drawn button in a real dialog: its borders by state, the text
// moved when pressed, and the mouse tracking by capture.
#include "buttonst2.h"

#include "testkit/test_windows.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kTemplate = 7501;
constexpr int kButton = 7502;

const qx::DialogItem kItems[] = {
    qx::PushButton(u"Key", kButton, 10, 10, 60, 20),
};
const qx::DialogTemplate kDialog{
    .style = DS_SETFONT | WS_POPUP | WS_CAPTION,
    .cx = 100,
    .cy = 50,
    .caption = u"Buttons",
    .items = kItems,
};
QX_DIALOG(kTemplate, kDialog);

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dlg.Create(kTemplate, nullptr));
        ASSERT_TRUE(button.SubclassDlgItem(kButton, &dlg));
        dlg.ShowWindow(SW_SHOW);
        button.GetClientRect(&rect);
        qx::testkit::Pump();
    }
    void TearDown() override { dlg.DestroyWindow(); }

    void Redraw() {
        button.Invalidate(TRUE);
        button.UpdateWindow();
        qx::testkit::Pump();
    }
    COLORREF At(int x, int y) { return qx::testkit::PixelAt(button.GetSafeHwnd(), x, y); }
    // Leftmost column that holds a text pixel (not the background).
    int TextLeft() {
        const COLORREF bg = At(rect.Width() / 2, 2);
        for (int x = 2; x < rect.Width() - 2; ++x)
            for (int y = 2; y < rect.Height() - 2; ++y)
                if (At(x, y) != bg) return x;
        return -1;
    }

    CDialog dlg;
    CButtonST2 button;
    CRect rect;
};

TEST_F(ButtonTest, OwnerDrawStyleAndBordersByState) {
    EXPECT_EQ(button.GetStyle() & 0x0F, UINT(BS_OWNERDRAW));
    struct Case {
        const char* name;
        bool over, pressed;
        COLORREF left, right;
    };
    const COLORREF face = GetSysColor(COLOR_BTNFACE), light = GetSysColor(COLOR_BTNHILIGHT),
                   shadow = GetSysColor(COLOR_BTNSHADOW);
    ASSERT_NE(light, shadow);
    const Case cases[] = {
        {"flat, mouse outside", false, false, face, face},
        {"flat, mouse over", true, false, light, shadow},
        {"flat, pressed", true, true, shadow, light},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button.m_bMouseOnButton = c.over;
        button.SendMessage(BM_SETSTATE, c.pressed);
        Redraw();
        EXPECT_EQ(At(0, rect.Height() / 2), c.left);
        EXPECT_EQ(At(rect.Width() - 1, rect.Height() / 2), c.right);
        EXPECT_EQ(At(rect.Width() / 2, 0), c.left);
        EXPECT_EQ(At(rect.Width() / 2, rect.Height() - 1), c.right);
    }
}

TEST_F(ButtonTest, PressedTextMovesOnePixelRight) {
    // The keys away from the button: its focus frame, which stays put when
    // the button is pressed, is not taken for the text's left edge.
    ::SetFocus(nullptr);
    button.m_bMouseOnButton = TRUE;
    Redraw();
    const int up = TextLeft();
    ASSERT_GT(up, 0);
    button.SendMessage(BM_SETSTATE, TRUE);
    Redraw();
    EXPECT_EQ(TextLeft(), up + 1);
}

TEST_F(ButtonTest, MouseTrackingByCapture) {
    const CPoint inside(5, 5), outside(rect.right + 20, 5);
    // The button tracks the mouse only while the process has an active window.
    ::SetActiveWindow(dlg.GetSafeHwnd());
    ASSERT_NE(::GetActiveWindow(), nullptr);
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
    EXPECT_TRUE(button.m_bMouseOnButton);
    EXPECT_EQ(::GetCapture(), button.GetSafeHwnd());
    button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(outside.x, outside.y));
    EXPECT_FALSE(button.m_bMouseOnButton);
    EXPECT_EQ(::GetCapture(), button.GetSafeHwnd()) << "held while the left button is down";
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(outside.x, outside.y));
    EXPECT_NE(::GetCapture(), button.GetSafeHwnd());

    // Losing the focus ends the mouse-over look.
    button.m_bMouseOnButton = TRUE;
    button.SendMessage(WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(button.m_bMouseOnButton);
}

} // namespace
