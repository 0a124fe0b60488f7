// CButtonST in a dialog: check-box mode toggled by clicks, with the icon
// and colours it shows; tooltip text; icons from resources.
#include "kits_test_support.h"

#include "kits/btnst.h"
#include "ui/commctrl_views.h"

#include <cstring>

namespace tk = qx::testkit;
using kitstest::CountPixels;

namespace {

enum { IDC_TOGGLE = 5201, IDC_PUSH, IDI_ON = 5250, IDI_OFF, IDS_TIP = 5260 };

// One colour fills each 8 x 8 icon, so an icon drawn whole and unscaled gives 64 pixels of it, and
// the counts below tell which icon is showing.
const char* const kOnRows[] = {"RRRRRRRR", "RRRRRRRR", "RRRRRRRR", "RRRRRRRR",
                               "RRRRRRRR", "RRRRRRRR", "RRRRRRRR", "RRRRRRRR"};
const char* const kOffRows[] = {"GGGGGGGG", "GGGGGGGG", "GGGGGGGG", "GGGGGGGG",
                                "GGGGGGGG", "GGGGGGGG", "GGGGGGGG", "GGGGGGGG"};
const qx::PixelColor kColors[] = {{'R', 0xFFFF0000}, {'G', 0xFF00FF00}};
const qx::ImageResource kOn{.width = 8, .height = 8, .rows = kOnRows, .palette = kColors};
const qx::ImageResource kOff{.width = 8, .height = 8, .rows = kOffRows, .palette = kColors};
QX_ICON(IDI_ON, kOn);
QX_ICON(IDI_OFF, kOff);
const qx::StringTableEntry kStrings[] = {{IDS_TIP, u"Zoom in"}};
QX_STRING_TABLE(kStrings);

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0);

class CButtonsDlg : public CDialog {
public:
    CButtonST m_toggle, m_push;
    int clicks = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        // On the first exchange DDX_Control subclasses the button the template made, so the
        // settings and messages of these tests reach the CButtonST members.
        DDX_Control(pDX, IDC_TOGGLE, m_toggle);
        DDX_Control(pDX, IDC_PUSH, m_push);
    }
    afx_msg void OnToggle() { ++clicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CButtonsDlg, CDialog)
ON_BN_CLICKED(IDC_TOGGLE, OnToggle)
END_MESSAGE_MAP()

const qx::DialogItem kItems[] = {
    qx::Control(u"", IDC_TOGGLE, u"Button", BS_AUTOCHECKBOX | WS_TABSTOP, 5, 5, 40, 20),
    qx::DefPushButton(u"Go", IDC_PUSH, 50, 5, 40, 20, WS_TABSTOP),
};

class ButtonSTTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmpl_ = qx::DialogTemplate{.style = WS_POPUP | WS_VISIBLE, .cx = 100, .cy = 40, .items = kItems};
        ASSERT_TRUE(dlg.CreateIndirect(&tmpl_, nullptr));
        tk::Pump();
    }
    // The window goes here, while dlg and the template are still alive; a test whose creation
    // failed has none to destroy.
    void TearDown() override {
        if (dlg.m_hWnd) dlg.DestroyWindow();
    }
    // Pumping first lets pending paint messages run, so the count sees the button's present state.
    int Count(CButtonST& b, COLORREF c) {
        tk::Pump();
        return CountPixels(b.m_hWnd, c);
    }

    CButtonsDlg dlg;
    qx::DialogTemplate tmpl_;
};

} // namespace

// Checks that the check state survives the switch to owner drawing and picks the icon, whether the
// change comes from a click, SetCheck or a message.
TEST_F(ButtonSTTest, CheckBoxModeTogglesWithItsIcon) {
    ASSERT_TRUE(dlg.m_toggle.IsCheckBox());
    EXPECT_FALSE(dlg.m_push.IsCheckBox());
    EXPECT_TRUE(dlg.m_push.IsDefault());
    ASSERT_EQ(dlg.m_toggle.SetIcon(IDI_ON, IDI_OFF), (DWORD)CButtonST::BTNST_OK);
    // The type bits hold a single button type, so owner drawing replaces the template's
    // BS_AUTOCHECKBOX and the style no longer tells that this is a check box.
    EXPECT_EQ(dlg.m_toggle.GetStyle() & BS_TYPEMASK, (DWORD)BS_OWNERDRAW);

    // Unchecked: the second icon.
    EXPECT_EQ(tk::CheckState(dlg.m_toggle.m_hWnd), BST_UNCHECKED);
    EXPECT_EQ(Count(dlg.m_toggle, kGreen), 64);
    EXPECT_EQ(Count(dlg.m_toggle, kRed), 0);

    struct Step {
        int check;
        COLORREF shown, hidden;
    } steps[] = {{BST_CHECKED, kRed, kGreen}, {BST_UNCHECKED, kGreen, kRed}, {BST_CHECKED, kRed, kGreen}};
    int n = 0;
    // Each pass starts from the state the last one left: unchecked at first, then checked,
    // unchecked and checked again, with n at 1, 2 and 3.
    for (const Step& s : steps) {
        ASSERT_TRUE(tk::Click(dlg.m_toggle.m_hWnd));
        EXPECT_EQ(dlg.clicks, ++n); // the parent still hears the click
        EXPECT_EQ(dlg.m_toggle.GetCheck(), s.check);
        EXPECT_EQ(tk::CheckState(dlg.m_toggle.m_hWnd), s.check);
        // Move away so that the hover look does not hide the check state.
        ::SetCursorPos(-100, -100);
        dlg.m_toggle.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-50, -50));
        EXPECT_EQ(Count(dlg.m_toggle, s.shown), 64);
        EXPECT_EQ(Count(dlg.m_toggle, s.hidden), 0);
    }

    // Set by the program (and by BM_SETCHECK) without a click.
    dlg.m_toggle.SetCheck(BST_UNCHECKED);
    EXPECT_EQ(Count(dlg.m_toggle, kGreen), 64);
    dlg.m_toggle.SendMessage(BM_SETCHECK, BST_CHECKED);
    EXPECT_EQ(dlg.m_toggle.GetCheck(), BST_CHECKED);
    // Still the three clicks of the loop: a check state set by the program sends the parent no
    // BN_CLICKED.
    EXPECT_EQ(dlg.clicks, 3);

    // A push button has no check state.
    dlg.m_push.SetCheck(BST_CHECKED);
    EXPECT_EQ(dlg.m_push.GetCheck(), BST_UNCHECKED);
}

TEST_F(ButtonSTTest, ColoursBorderAndHover) {
    const COLORREF out = RGB(0, 0, 160), in = RGB(200, 200, 0);
    dlg.m_push.SetColor(CButtonST::BTNST_COLOR_BK_OUT, out);
    // Out and focus get the same colour, so the pixel counts do not depend on whether the button
    // has the focus.
    dlg.m_push.SetColor(CButtonST::BTNST_COLOR_BK_FOCUS, out);
    dlg.m_push.SetColor(CButtonST::BTNST_COLOR_BK_IN, in);
    EXPECT_EQ(dlg.m_push.SetColor(CButtonST::BTNST_MAX_COLORS, in), (DWORD)CButtonST::BTNST_INVALIDINDEX);
    CRect r;
    dlg.m_push.GetClientRect(&r);
    int area = r.Width() * r.Height();
    // Flat: no border, the whole face but the text in the colour.
    dlg.m_push.SetFlat(TRUE);
    int flat = Count(dlg.m_push, out);
    EXPECT_GT(flat, area / 2);
    EXPECT_EQ(tk::PixelAt(dlg.m_push.m_hWnd, 0, 0), out);
    // Raised: a border (and the default button's frame) around the face.
    dlg.m_push.SetFlat(FALSE);
    EXPECT_NE(tk::PixelAt(dlg.m_push.m_hWnd, 0, 0), out);
    EXPECT_LT(Count(dlg.m_push, out), flat);

    // The mouse over the button: the "in" colour.
    dlg.m_push.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(r.Width() / 2, r.Height() / 2));
    EXPECT_GT(Count(dlg.m_push, in), area / 2);
    // This point lies 20 pixels right of the client area, which the button has to take as the
    // mouse leaving.
    dlg.m_push.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(r.Width() + 20, 2));
    EXPECT_EQ(Count(dlg.m_push, in), 0);
}

TEST_F(ButtonSTTest, TextInTheFontThePageSets) {
    const COLORREF bk = RGB(255, 255, 255);
    // The step of two paints the backgrounds alike and skips the indexes between; were the text
    // white as well, small would be 0 and the assertion below would stop the test.
    for (int i = CButtonST::BTNST_COLOR_BK_IN; i < CButtonST::BTNST_MAX_COLORS; i += 2)
        dlg.m_push.SetColor((BYTE)i, bk);
    dlg.m_push.DrawBorder(FALSE);
    CRect r;
    dlg.m_push.GetClientRect(&r);
    int area = r.Width() * r.Height();
    int small = area - Count(dlg.m_push, bk);
    ASSERT_GT(small, 0);
    LOGFONT lf{};
    lf.lfHeight = 18;
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = ANSI_CHARSET;
    std::memcpy(lf.lfFaceName, u"Arial", sizeof(u"Arial"));
    CFont big;
    ASSERT_TRUE(big.CreateFontIndirect(&lf));
    dlg.m_push.SetFont(&big);
    // More than half as many text pixels again are wanted; with small at 101 the count has to
    // exceed 151.
    EXPECT_GT(area - Count(dlg.m_push, bk), small * 3 / 2);
    // The button lets go of the font before big is destroyed at the end of the test.
    dlg.m_push.SetFont(nullptr, FALSE);
}

TEST_F(ButtonSTTest, TooltipTextAndIconResources) {
    // The text the tooltip control holds for the button.
    auto tipText = [&] {
        WCHAR buf[80] = {};
        TTTOOLINFOW ti{};
        ti.cbSize = sizeof ti;
        ti.hwnd = dlg.m_hWnd;
        // The tool is looked up by the pair of dialog window and button handle; both have to match
        // what the button registered, or its text is not found.
        ti.uId = (UINT_PTR)dlg.m_push.m_hWnd;
        ti.lpszText = buf;
        ::SendMessageW(dlg.m_push.GetTooltipWnd(), TTM_GETTEXTW, 80, (LPARAM)&ti);
        return std::u16string(buf);
    };
    dlg.m_push.SetTooltipText(IDS_TIP);
    ASSERT_NE(dlg.m_push.GetTooltipWnd(), nullptr);
    EXPECT_EQ(tipText(), u"Zoom in");
    dlg.m_push.SetTooltipText(u"Zoom out");
    EXPECT_EQ(tipText(), u"Zoom out");
    EXPECT_EQ(dlg.m_push.GetTooltipText(), CString(u"Zoom out"));

    // One icon serves both states; a missing icon is refused.
    EXPECT_EQ(dlg.m_push.SetIcon(IDI_ON), (DWORD)CButtonST::BTNST_OK);
    EXPECT_GT(Count(dlg.m_push, kRed), 0);
    // No icon is registered under 9999, so the call fails although the first icon exists.
    EXPECT_EQ(dlg.m_push.SetIcon(IDI_ON, 9999), (DWORD)CButtonST::BTNST_INVALIDRESOURCE);
}
