// Dropped files: the accepting window, WM_DROPFILES and the HDROP queries;
// and the thread execution state holding its inhibitor child.
#include "ui_test_support.h"

#include "ui/shell_api.h"

#include <csignal>
#include <sys/wait.h>
#include <future>
#include <thread>

using namespace uitest;

TEST(ShellDrop, FilesDroppedOnAChildGoToTheAcceptingAncestor) {
    ClearLog();
    HWND frame = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND child = MakeChild(frame, 5, {10, 10, 110, 60});
    POINT at = ClientPointOnScreen(child, 20, 30);
    EXPECT_FALSE(qx::ui::InjectDropFiles(child, {u"/tmp/a.qtf"}, at)) << "nobody accepts files yet";

    DragAcceptFiles(frame, TRUE);
    EXPECT_TRUE(GetWindowLongW(frame, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    size_t live = qx::ui::LiveDropCount();
    ASSERT_TRUE(qx::ui::InjectDropFiles(child, {u"/tmp/trace one.qtf", u"/tmp/sub/b.hmp"}, at));
    Pump();
    auto drops = Entries(WM_DROPFILES, frame);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_TRUE(Entries(WM_DROPFILES, child).empty());
    HDROP h = (HDROP)drops[0].wp;

    EXPECT_EQ(DragQueryFileW(h, 0xFFFFFFFF, nullptr, 0), 2u);
    EXPECT_EQ(DragQueryFileW(h, 0, nullptr, 0), 18u); // length without the terminator
    WCHAR buf[64];
    EXPECT_EQ(DragQueryFileW(h, 0, buf, 64), 18u);
    EXPECT_EQ(std::u16string(buf), u"\\tmp\\trace one.qtf");
    EXPECT_EQ(DragQueryFileW(h, 1, buf, 64), 14u);
    EXPECT_EQ(std::u16string(buf), u"\\tmp\\sub\\b.hmp");
    // A short buffer gets what fits and a terminator.
    EXPECT_EQ(DragQueryFileW(h, 1, buf, 5), 4u);
    EXPECT_EQ(std::u16string(buf), u"\\tmp");
    EXPECT_EQ(DragQueryFileW(h, 2, buf, 64), 0u);
    POINT pt{};
    ASSERT_TRUE(DragQueryPoint(h, &pt));
    POINT expect = at;
    ScreenToClient(frame, &expect);
    EXPECT_EQ(pt.x, expect.x);
    EXPECT_EQ(pt.y, expect.y);

    EXPECT_EQ(qx::ui::LiveDropCount(), live + 1);
    DragFinish(h);
    EXPECT_EQ(qx::ui::LiveDropCount(), live);
    EXPECT_EQ(DragQueryFileW(h, 0xFFFFFFFF, nullptr, 0), 0u) << "a finished drop is gone";
    EXPECT_FALSE(DragQueryPoint(h, &pt));
    DragFinish(h); // harmless twice

    DragAcceptFiles(frame, FALSE);
    EXPECT_FALSE(qx::ui::InjectDropFiles(child, {u"/tmp/a.qtf"}, at));
    DestroyWindow(frame);
}

TEST(ShellPower, ExecutionStateHoldsTheInhibitorWhileAnyThreadAsks) {
    // cat on the pipe stands in for systemd-inhibit running cat.
    qx::SetExecutionInhibitCommand({"cat"});
    EXPECT_EQ(qx::ExecutionInhibitorPid(), 0);

    EXPECT_EQ(SetThreadExecutionState(ES_SYSTEM_REQUIRED), (EXECUTION_STATE)ES_CONTINUOUS);
    EXPECT_EQ(qx::ExecutionInhibitorPid(), 0) << "without ES_CONTINUOUS nothing is kept";

    EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED), (EXECUTION_STATE)ES_CONTINUOUS);
    int pid = qx::ExecutionInhibitorPid();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(kill(pid, 0), 0);

    // A second thread asks too; the first lets go and the child stays; the
    // second thread's state ends with it and so does the child.
    std::promise<void> set, released;
    std::thread other([&] {
        EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED), (EXECUTION_STATE)ES_CONTINUOUS);
        set.set_value();
        released.get_future().wait();
    });
    set.get_future().wait();
    EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS), (EXECUTION_STATE)(ES_CONTINUOUS | ES_SYSTEM_REQUIRED));
    EXPECT_EQ(qx::ExecutionInhibitorPid(), pid);
    released.set_value();
    other.join();
    EXPECT_EQ(qx::ExecutionInhibitorPid(), 0);
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1) << "the child was reaped";
    EXPECT_EQ(kill(pid, 0), -1);

    EXPECT_EQ(SetThreadExecutionState(0x100), 0u) << "unknown flags";
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);

    // A command that does not exist: the request is still accepted.
    qx::SetExecutionInhibitCommand({"/nonexistent/inhibit"});
    EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED), (EXECUTION_STATE)ES_CONTINUOUS);
    EXPECT_EQ(qx::ExecutionInhibitorPid(), 0);
    EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS), (EXECUTION_STATE)(ES_CONTINUOUS | ES_SYSTEM_REQUIRED));
}
