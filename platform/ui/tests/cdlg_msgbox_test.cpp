// A message box from a thread that has no window of its own: it is shown
// and run on that thread, with no owner, and other threads' windows stay
// usable meanwhile.
#include "dlg_test_support.h"

#include <thread>

using namespace dlgtest;
namespace kit = qx::testkit;

TEST_F(DialogTest, OwnerlessMessageBoxRunsOnTheCallingThread) {
    HWND frame = MakeFrame();
    DWORD mainThread = GetCurrentThreadId();
    int result = 0;
    DWORD boxThread = 0, workerThread = 0;
    HWND boxOwner = (HWND)1;
    bool frameEnabled = false;
    kit::MessageBoxSeen seen;
    std::thread worker([&] {
        workerThread = GetCurrentThreadId();
        kit::Reset();
        kit::OnNextModal([&](HWND box) {
            boxThread = GetWindowThreadProcessId(box, nullptr);
            boxOwner = GetWindow(box, GW_OWNER);
            frameEnabled = IsWindowEnabled(frame);
            seen.seen = qx::ui::MessageBoxStyleOf(box, &seen.style);
            seen.text = kit::Text(GetDlgItem(box, qx::ui::kMessageBoxTextId));
            kit::Click(GetDlgItem(box, IDNO));
        });
        result = MessageBoxW(nullptr, u"Stop the recording?", u"Worker", MB_YESNO | MB_ICONQUESTION);
        EXPECT_EQ(kit::PendingAnswers(), 0u);
        auto problems = kit::TakeProblems();
        EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
    });
    worker.join();
    EXPECT_EQ(result, IDNO);
    EXPECT_TRUE(seen.seen);
    EXPECT_EQ(seen.text, u"Stop the recording?");
    EXPECT_EQ(boxThread, workerThread);
    EXPECT_NE(boxThread, mainThread);
    EXPECT_EQ(boxOwner, nullptr);
    EXPECT_TRUE(frameEnabled) << "an owner-less box disables no other thread's window";
    EXPECT_TRUE(IsWindowEnabled(frame));
}
