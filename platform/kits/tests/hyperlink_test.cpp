// CHyperLink in a dialog: a click reaches the shell (recorded, not opened)
// with the URL as one argument, then the link shows its visited colour.
#include "kits_test_support.h"

#include "kits/hyperlink.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace tk = qx::testkit;
using kitstest::CountPixels;

namespace hyperlink_test {

namespace {

enum { IDC_LINK = 5301, IDC_PLAIN };

class CLinkDlg : public CDialog {
public:
    CHyperLink m_link;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_LINK, m_link);
    }
};

const qx::DialogItem kItems[] = {
    qx::CText(u"https://example.org/download", IDC_LINK, 5, 5, 190, 12),
};

class HyperLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qx-kits-link-XXXXXX";
        int fd = mkstemp(tmpl);
        ASSERT_GE(fd, 0);
        close(fd);
        log_ = tmpl;
        setenv("QX_SHELL_EXECUTE_LOG", log_.c_str(), 1);
        tmpl_ = qx::DialogTemplate{.style = WS_POPUP | WS_VISIBLE, .cx = 200, .cy = 25, .items = kItems};
        ASSERT_TRUE(dlg.CreateIndirect(&tmpl_, nullptr));
        tk::Pump();
    }
    void TearDown() override {
        if (dlg.m_hWnd) dlg.DestroyWindow();
        unsetenv("QX_SHELL_EXECUTE_LOG");
        unlink(log_.c_str());
    }
    std::string Log() {
        std::ifstream f(log_);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    int Count(COLORREF c) {
        tk::Pump();
        return CountPixels(dlg.m_link.m_hWnd, c);
    }

    CLinkDlg dlg;
    qx::DialogTemplate tmpl_;
    std::string log_;
};

} // namespace

TEST_F(HyperLinkTest, ClickOpensTheUrlThroughTheShellAndMarksItVisited) {
    const COLORREF link = RGB(0, 0, 255), visited = RGB(255, 0, 0);
    dlg.m_link.SetColours(link, visited);
    EXPECT_EQ(dlg.m_link.GetURL(), CString(u"https://example.org/download")); // from the text
    EXPECT_GT(Count(link), 0);
    EXPECT_EQ(Count(visited), 0);
    EXPECT_FALSE(dlg.m_link.GetVisited());

    ASSERT_TRUE(tk::Click(dlg.m_link.m_hWnd));
    EXPECT_EQ(Log(), "open\thttps://example.org/download\t\t\n");
    EXPECT_TRUE(dlg.m_link.GetVisited());
    EXPECT_GT(Count(visited), 0);
    EXPECT_EQ(Count(link), 0);

    // A URL set apart from the text; characters a shell would act on pass as they are.
    dlg.m_link.SetURL(u"https://example.org/a;b $(x)&c");
    EXPECT_EQ(tk::Text(dlg.m_link.m_hWnd), u"https://example.org/download");
    // Away from the first click, so that it is not taken as a double click.
    ASSERT_TRUE(tk::ClickAt(dlg.m_link.m_hWnd, 20, 5));
    EXPECT_EQ(Log(), "open\thttps://example.org/download\t\t\nopen\thttps://example.org/a;b $(x)&c\t\t\n");
}

TEST_F(HyperLinkTest, HandCursorAndUnderline) {
    dlg.m_link.SendMessage(WM_SETCURSOR, (WPARAM)dlg.m_link.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_HAND));

    // The underline adds a row of link colour under the text.
    const COLORREF link = RGB(0, 0, 255);
    dlg.m_link.SetColours(link, link);
    int underlined = Count(link);
    dlg.m_link.SetUnderline(FALSE);
    int plain = Count(link);
    EXPECT_GT(underlined, plain + 20);
}

} // namespace hyperlink_test
