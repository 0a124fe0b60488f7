// CLabel in a dialog: its colours and font show in the rendering.
#include "kits_test_support.h"

#include "kits/label.h"

namespace tk = qx::testkit;
using kitstest::CountPixels;

namespace label_test {

namespace {

enum { IDC_HEAD = 5101, IDC_VALUE };

class CLabelsDlg : public CDialog {
public:
    CLabel m_head, m_value;

protected:
    // MFC runs this exchange while the dialog initialises, so both labels are attached to their
    // controls once CreateIndirect has succeeded, before a test calls a setter.
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_HEAD, m_head);
        DDX_Control(pDX, IDC_VALUE, m_value);
    }
};

const qx::DialogItem kItems[] = {
    qx::LText(u"Common result:", IDC_HEAD, 5, 5, 120, 20),
    qx::CText(u"---", IDC_VALUE, 5, 30, 120, 20),
};

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmpl_ = qx::DialogTemplate{.style = WS_POPUP | WS_VISIBLE, .cx = 140, .cy = 60, .items = kItems};
        ASSERT_TRUE(dlg.CreateIndirect(&tmpl_, nullptr));
        tk::Pump();
    }
    void TearDown() override {
        // A failed assertion in SetUp still leads here, possibly with no window created.
        if (dlg.m_hWnd) dlg.DestroyWindow();
    }
    // Pixels of colour c inside the label, in the dialog's rendering.
    int Count(CLabel& l, COLORREF c) {
        tk::Pump();
        CRect r = kitstest::ChildRect(l);
        // ChildRect gives client coordinates, but CountPixels wants window coordinates. The
        // distance from the window's top-left corner to its client origin, both on screen, is the
        // shift between them.
        POINT o{0, 0};
        ::ClientToScreen(dlg.m_hWnd, &o);
        CRect w;
        dlg.GetWindowRect(&w);
        r.OffsetRect(o.x - w.left, o.y - w.top);
        return CountPixels(dlg.m_hWnd, r, c);
    }

    CLabelsDlg dlg;
    qx::DialogTemplate tmpl_;
};

} // namespace

TEST_F(LabelTest, ColoursAndTextShowInTheRendering) {
    const COLORREF bk = RGB(0, 0, 200), fg = RGB(255, 255, 0);
    dlg.m_value.SetBkColor(bk).SetTextColor(fg).SetText(u"PASS");
    CRect r;
    dlg.m_value.GetClientRect(&r);
    int area = r.Width() * r.Height();
    // Only exact matches count, so pixels blended at the glyph edges fall into neither number.
    int back = Count(dlg.m_value, bk), text = Count(dlg.m_value, fg);
    EXPECT_GT(back, area / 2);
    EXPECT_GT(text, 0);
    EXPECT_GT(area - back, 10); // the glyphs, with their smoothed edges
    EXPECT_EQ(tk::Text(dlg.m_value.m_hWnd), u"PASS");

    // Centred text: the text colour shows in the middle, not at the left edge.
    EXPECT_EQ(CountPixels(dlg.m_value.m_hWnd, CRect(0, 0, 12, r.Height()), bk), 12 * r.Height());

    // No text: only the background.
    dlg.m_value.SetText(u"");
    EXPECT_EQ(Count(dlg.m_value, fg), 0);
    // Equality with the full area shows that no pixel of the old text is left.
    EXPECT_EQ(Count(dlg.m_value, bk), area);
}

TEST_F(LabelTest, FontWeightAndHeightChangeTheDrawnText) {
    const COLORREF fg = RGB(0, 0, 0);
    dlg.m_head.SetBkColor(RGB(255, 255, 255));
    dlg.m_head.SetTextColor(fg);
    dlg.m_head.SetFontHeight(14, FALSE);
    int normal = Count(dlg.m_head, fg);
    ASSERT_GT(normal, 0);

    // Restyled without redraw: the setters keep the font until the next paint.
    dlg.m_head.SetFontWeight(600, FALSE);
    EXPECT_EQ(dlg.m_head.GetLogFont().lfWeight, 600);
    // The FALSE above asked for no redraw, so the label has to be invalidated before the next
    // count can show the new weight.
    dlg.m_head.Invalidate();
    int bold = Count(dlg.m_head, fg);
    EXPECT_GT(bold, normal);

    dlg.m_head.SetFontHeight(16);
    // The weight is still 600 here, so the larger count comes from the height alone, 14 to 16.
    EXPECT_GT(Count(dlg.m_head, fg), bold);

    dlg.m_head.SetFontBold(FALSE).SetFontSize(8).SetFontName(u"Courier New");
    EXPECT_EQ(dlg.m_head.GetLogFont().lfWeight, FW_NORMAL);
    // Eight points at 96 dots per inch are 8 * 96 / 72 = 10.67, rounded to 11; a negative lfHeight
    // means character height rather than cell height.
    EXPECT_EQ(dlg.m_head.GetLogFont().lfHeight, -11);
    EXPECT_EQ(CString(dlg.m_head.GetLogFont().lfFaceName), CString(u"Courier New"));
    EXPECT_GT(Count(dlg.m_head, fg), 0);
}

TEST_F(LabelTest, TransparentLabelShowsTheDialogBehind) {
    dlg.m_value.SetBkColor(RGB(0, 200, 0));
    // Proves the green was drawn at first, so that the zero after SetTransparent means something.
    EXPECT_GT(Count(dlg.m_value, RGB(0, 200, 0)), 0);
    dlg.m_value.SetTransparent(TRUE);
    EXPECT_EQ(Count(dlg.m_value, RGB(0, 200, 0)), 0);
    EXPECT_GT(Count(dlg.m_value, ::GetSysColor(COLOR_3DFACE)), 0);
}

} // namespace label_test
