// The program's own modeless windows of a trace window ("Chercher", the
// terminal log) with a box from every route while the user works in one of
// them (see boxes_over_modeless_walk.h).
#include "boxes_over_modeless_walk.h"
#include "mainfrm.h"
#include "optiondlg_ids.h"
#include "traceview_fixture.h"

#include <gtest/gtest.h>

namespace boxes_over_modeless_test {
namespace {

using namespace traceview_test;
namespace kit = qx::testkit;

class BoxesOverModelessTest : public TraceViewFixture {};

TEST_F(BoxesOverModelessTest, ABoxFromEveryRouteStaysInFrontOfTheTraceWindowsModelessWindows) {
    ASSERT_TRUE(Start());
    CTraceMDIView* view = OpenTrace(MixedRecords(12));
    ASSERT_NE(view, nullptr);
    HWND frame = Frame()->GetSafeHwnd();
    const boxes_over_modeless::ModelessWindow windows[] = {
        {"Chercher",
         [&] {
             view->SetFocus(), kit::PressKey('F', kit::kCtrl);
             return ::GetActiveWindow();
         }},
        {"the terminal log",
         [&] {
             view->SetFocus();
             view->SendMessage(WM_COMMAND, ID_TERMINAL_LOG);
             return ::GetActiveWindow();
         }},
    };
    for (const auto& w : windows)
        boxes_over_modeless::WalkBoxesOver(frame, w);
}

} // namespace
} // namespace boxes_over_modeless_test
