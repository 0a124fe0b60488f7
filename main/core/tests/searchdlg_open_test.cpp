// The search dialog as the user opens it from a trace window with Ctrl+F:
// every opening puts it where it hides neither the frame's menu bar nor its
// tool bars nor lies under the desktop's panels, and gives its text field
// the focus with the text selected, also after it was closed with "&Fermer"
// (the button then had the focus) or with Escape, and after the user moved
// it over the bars.
#include "decoderesource.h"
#include "mainfrm.h"
#include "traceview_fixture.h"

#include "testkit/testkit.h"
#include "win/work_area.h"

#include <gtest/gtest.h>

#include <functional>

namespace searchdlg_open_test {
namespace {

using namespace traceview_test;
namespace kit = qx::testkit;

RECT ScreenRectOf(HWND w) {
    RECT r{};
    ::GetWindowRect(w, &r);
    return r;
}

class SearchOpenTest : public TraceViewFixture {};

// The work area while it lives; the one before afterwards.
struct WorkAreaScope {
    RECT before = qx::WorkArea();
    explicit WorkAreaScope(const RECT& area) { qx::SetWorkArea(area); }
    ~WorkAreaScope() { qx::SetWorkArea(before); }
};

TEST_F(SearchOpenTest, EveryOpeningLeavesTheBarsFreeAndFocusesTheText) {
    ASSERT_TRUE(Start());
    CTraceMDIView* view = OpenTrace(MixedRecords(12));
    ASSERT_NE(view, nullptr);
    HWND top = Frame()->GetSafeHwnd();
    // A desktop panel covers the right edge of the frame, where the dialog goes.
    const WorkAreaScope panel(
        RECT{0, 0, ScreenRectOf(Frame()->m_hWndMDIClient).right - 50, ::GetSystemMetrics(SM_CYSCREEN)});
    const RECT work = qx::WorkArea();
    // The keys pass the program's accelerators, as in its own loop.
    kit::SetPreTranslate([](MSG& msg) { return AfxGetApp()->PreTranslateMessage(&msg) != FALSE; });
    struct Case {
        const char* name;
        // What the user did with the dialog before opening it again.
        std::function<void(HWND dialog)> before;
    };
    const Case cases[] = {
        {"first opening", nullptr},
        {"closed with Fermer", [](HWND d) { kit::Click(::GetDlgItem(d, IDC_SEARCH_CLOSE)); }},
        {"closed with Escape",
         [](HWND d) {
             ::SetFocus(::GetDlgItem(d, IDC_SEARCH_NEXT));
             kit::PressKey(VK_ESCAPE);
         }},
        {"moved over the bars and closed",
         [](HWND d) {
             ::SetWindowPos(d, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
             kit::Click(::GetDlgItem(d, IDC_SEARCH_CLOSE));
         }},
    };
    HWND dialog = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before) {
            ASSERT_NE(dialog, nullptr);
            ::SetDlgItemTextW(dialog, IDC_SEARCH_TEXT, u"SETUP");
            c.before(dialog);
            kit::Pump();
            ASSERT_FALSE(::IsWindowVisible(dialog));
            view->SetFocus();
        }
        ASSERT_TRUE(kit::PressKey('F', kit::kCtrl));
        kit::Pump();
        dialog = ::GetActiveWindow();
        ASSERT_NE(dialog, top);
        ASSERT_TRUE(::IsWindowVisible(dialog));
        EXPECT_EQ(kit::Text(dialog), u"Chercher");

        // From the frame's top edge to the MDI client: caption, menu bar, tool bars.
        const RECT frame = ScreenRectOf(top), mdi = ScreenRectOf(Frame()->m_hWndMDIClient);
        const RECT bars{frame.left, frame.top, frame.right, mdi.top};
        const RECT placed = ScreenRectOf(dialog);
        RECT both{};
        EXPECT_FALSE(::IntersectRect(&both, &placed, &bars))
            << "over the bars: " << placed.left << "," << placed.top << " - " << placed.right << ","
            << placed.bottom << " bars end at " << mdi.top;
        EXPECT_GE(placed.left, work.left);
        EXPECT_GE(placed.top, work.top);
        EXPECT_LE(placed.right, work.right) << "under the panel";
        EXPECT_LE(placed.bottom, work.bottom);

        // The focus is in the text field, its whole text selected: typing replaces it.
        HWND combo = ::GetDlgItem(dialog, IDC_SEARCH_TEXT);
        HWND focus = ::GetFocus();
        EXPECT_TRUE(focus == combo || ::IsChild(combo, focus));
        const int length = ::GetWindowTextLengthW(combo);
        const DWORD sel = (DWORD)::SendMessageW(combo, CB_GETEDITSEL, 0, 0);
        EXPECT_EQ(LOWORD(sel), 0);
        EXPECT_EQ(HIWORD(sel), length);
        kit::TypeText(u"ISDN");
        EXPECT_EQ(kit::Text(combo), u"ISDN");
    }
    kit::Click(::GetDlgItem(dialog, IDC_SEARCH_CLOSE));
    kit::SetPreTranslate(nullptr);
}

} // namespace
} // namespace searchdlg_open_test
