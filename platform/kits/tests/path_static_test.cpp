// CPathStatic at several widths: the whole path when it fits, else the
// root part and the last components around "...", then less.
#include "kits_test_support.h"

#include "kits/path_static.h"

namespace tk = qx::testkit;

namespace {

enum { IDC_FOLDER = 5401 };

class CFolderDlg : public CDialog {
public:
    CPathStatic m_folder;
    CString m_path = u"\\home\\user\\traces\\filters\\2024\\march\\filter.flt";

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_FOLDER, m_folder);
        DDX_Text(pDX, IDC_FOLDER, m_path);
    }
};

const qx::DialogItem kItems[] = {
    qx::LText(u"", IDC_FOLDER, 5, 5, 300, 10),
};

class PathStaticTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmpl_ = qx::DialogTemplate{.style = WS_POPUP | WS_VISIBLE, .cx = 320, .cy = 20, .items = kItems};
        ASSERT_TRUE(dlg.CreateIndirect(&tmpl_, nullptr));
        tk::Pump();
    }
    void TearDown() override {
        if (dlg.m_hWnd) dlg.DestroyWindow();
    }
    int Extent(const CString& s) {
        CClientDC dc(&dlg.m_folder);
        CFont* old = dc.SelectObject(dlg.m_folder.GetFont());
        int cx = dc.GetTextExtent(s).cx;
        dc.SelectObject(old);
        return cx;
    }
    void SetWidth(int cx) {
        CRect r;
        dlg.m_folder.GetClientRect(&r);
        dlg.m_folder.SetWindowPos(nullptr, 0, 0, cx, r.Height(), SWP_NOMOVE | SWP_NOZORDER);
        tk::Pump();
    }

    CFolderDlg dlg;
    qx::DialogTemplate tmpl_;
};

} // namespace

TEST_F(PathStaticTest, ShortensInTheMiddleToFitItsWidth) {
    const CString full = dlg.m_path;
    ASSERT_EQ(dlg.m_folder.GetPath(), full); // bound by data exchange
    struct Case {
        const char16_t* fitTo; // the width is this text's extent (+ extra)
        int extra;
        const char16_t* shown;
    } cases[] = {
        {u"/home/user/traces/filters/2024/march/filter.flt", 0,
         u"/home/user/traces/filters/2024/march/filter.flt"},
        {u"/home/.../march/filter.flt", 0, u"/home/.../march/filter.flt"},
        {u"/home/.../march/filter.flt", -1, u"/home/.../filter.flt"},
        {u"/home/.../filter.flt", -1, u".../march/filter.flt"},
        {u".../filter.flt", 0, u".../filter.flt"},
        {u".../filter.flt", -1, u"...filter.flt"},
        {u"...flt", 0, u"...flt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qx::ToUtf8(c.shown));
        int w = Extent(c.fitTo) + c.extra;
        SetWidth(w);
        CString shown = dlg.m_folder.GetShownText();
        EXPECT_EQ(shown, CString(c.shown));
        EXPECT_LE(Extent(shown), w);
        EXPECT_EQ(tk::Text(dlg.m_folder.m_hWnd), full.GetString()); // the text keeps the whole path
    }

    // Something is drawn over the background; nothing when the path is empty.
    SetWidth(Extent(u".../filter.flt"));
    CRect r;
    dlg.m_folder.GetClientRect(&r);
    COLORREF bk = tk::PixelAt(dlg.m_folder.m_hWnd, r.right - 1, 0);
    EXPECT_LT(kitstest::CountPixels(dlg.m_folder.m_hWnd, bk), r.Width() * r.Height() - 20);

    // A short path and an empty one as they are, with the user's separator.
    dlg.m_folder.SetPath(u"\\tmp");
    EXPECT_EQ(dlg.m_folder.GetShownText(), CString(u"/tmp"));
    dlg.m_folder.SetPath(u"");
    EXPECT_EQ(dlg.m_folder.GetShownText(), CString(u""));
    tk::Pump();
    EXPECT_EQ(kitstest::CountPixels(dlg.m_folder.m_hWnd, bk), r.Width() * r.Height());
}
