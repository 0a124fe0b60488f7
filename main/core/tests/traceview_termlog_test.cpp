// The terminal log of a trace window: made hidden with the view, filled
// from the stored information records by the command, live texts appended
// from the record thread, emptied with the table.
#include "optiondlg_ids.h"
#include "termlogdlg.h"
#include "traceview_fixture.h"

#include <thread>

namespace traceview_termlog_test {
namespace {

using namespace traceview_test;
namespace tk = qx::testkit;

std::u16string LogShown(CTraceMDIView* view) {
    return tk::Text(view->TerminalLog().Edit().m_hWnd);
}

_STRACE InfoRecord(const char* text) {
    _STRACE rec{};
    rec.dwDevId = kTraceDevice;
    rec.bType = STRACE_INFO_TEXT;
    rec.wLen = (WORD)strlen(text);
    memcpy(rec.abData, text, rec.wLen);
    return rec;
}

TEST_F(TraceViewFixture, TheTerminalLogCommandShowsTheStoredTextsAndLiveOnesFollow) {
    ASSERT_TRUE(Start());
    CTraceMDIView* view = OpenTrace({{STRACE_INFO_TEXT, {'a', 'b', '\r', '\n'}, 0, kTraceDevice},
                                     {STRACE_DCH_TN, kSetupFrame, 0, kTraceDevice},
                                     {STRACE_INFO_TEXT, {'c', 'd', 0, 'x'}, 0, kTraceDevice}});
    ASSERT_NE(view, nullptr);
    CHlxTermLogDlg& log = view->TerminalLog();
    ASSERT_TRUE(::IsWindow(log.m_hWnd)) << "made with the view";
    EXPECT_FALSE(log.IsWindowVisible());

    view->SendMessage(WM_COMMAND, ID_TERMINAL_LOG);
    tk::Pump();
    EXPECT_TRUE(log.IsWindowVisible());
    EXPECT_EQ(LogShown(view), u"ab\r\ncd");

    // Escape hides it; the command shows it again, not filled twice.
    log.Edit().SetFocus();
    tk::PressKey(VK_ESCAPE);
    tk::Pump();
    EXPECT_FALSE(log.IsWindowVisible());
    view->SendMessage(WM_COMMAND, ID_TERMINAL_LOG);
    tk::Pump();
    EXPECT_TRUE(log.IsWindowVisible());
    EXPECT_EQ(LogShown(view), u"ab\r\ncd");

    // A live text, from another thread, with its length.
    std::thread link([view] {
        _STRACE rec = InfoRecord("\r\nef");
        view->OnNewRecord(&rec);
    });
    link.join();
    tk::Pump();
    EXPECT_EQ(LogShown(view), u"ab\r\ncd\r\nef");

    view->ResetContents();
    tk::Pump();
    EXPECT_EQ(LogShown(view), u"");
}

} // namespace
} // namespace traceview_termlog_test
