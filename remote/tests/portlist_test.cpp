// The port dialog follows the ports while it is open: a port that goes
// leaves the list, one that comes joins it, and the port chosen stays
// chosen.
#include "remote_fixture.h"
#include "resource.h"
#include "selcomport.h"

#include "testkit/test_windows.h"
#include "win/comm_map.h"

#include <chrono>
#include <functional>

namespace portlist_test {
namespace {

std::vector<std::u16string> Items(HWND box) {
    std::vector<std::u16string> items;
    for (int i = 0, n = int(::SendMessageW(box, CB_GETCOUNT, 0, 0)); i < n; ++i) {
        WCHAR text[300] = {};
        ::SendMessageW(box, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
        items.push_back(text);
    }
    return items;
}

bool Lists(HWND box, const std::u16string& name) {
    for (const std::u16string& item : Items(box))
        if (item.find(name + u" ") != std::u16string::npos || item.find(name + u")") != std::u16string::npos)
            return true;
    return false;
}

std::u16string Selected(HWND box) {
    const int sel = int(::SendMessageW(box, CB_GETCURSEL, 0, 0));
    const std::vector<std::u16string> items = Items(box);
    return sel >= 0 && sel < int(items.size()) ? items[sel] : std::u16string();
}

TEST(PortList, TheOpenDialogFollowsThePortsAndKeepsTheChoice) {
    testersim::TesterSim kept, going, coming;
    ASSERT_TRUE(kept.OpenPty());
    ASSERT_TRUE(going.OpenPty());
    ASSERT_TRUE(coming.OpenPty());
    const DWORD keptCom = NextTestComPort(), goingCom = NextTestComPort(), comingCom = NextTestComPort();
    auto name = [](DWORD com) { return u"COM" + qx::FromUtf8(std::to_string(com)); };
    ASSERT_TRUE(qx::AddComPort(keptCom, kept.PortPath().c_str(), u"Kept Test Port"));
    ASSERT_TRUE(qx::AddComPort(goingCom, going.PortPath().c_str(), u"Going Test Port"));

    bool sawGoing = false, goneLeft = false, newJoined = false;
    std::u16string chosenAfter;
    // Looked at by a timer of the dialog's own loop (an answer may not run
    // the loop itself), until both changes show or the time runs out.
    static struct Watch {
        HWND dlg = nullptr, box = nullptr;
        std::function<void()> look;
        std::function<bool()> settled;
        std::chrono::steady_clock::time_point until;
        bool done = false;
    } watch;
    watch = Watch{};
    qx::testkit::OnNextModal([&](HWND dlg) {
        watch.dlg = dlg;
        watch.box = qx::testkit::FindControl(dlg, IDC_PORT_BOX);
        sawGoing = Lists(watch.box, name(goingCom));
        // The port of keptCom is the one chosen.
        qx::RemoveComPort(goingCom);
        qx::AddComPort(comingCom, coming.PortPath().c_str(), u"Coming Test Port");
        watch.until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        watch.look = [&] {
            goneLeft = !Lists(watch.box, name(goingCom));
            newJoined = Lists(watch.box, name(comingCom));
            chosenAfter = Selected(watch.box);
        };
        watch.settled = [&] { return goneLeft && newJoined; };
        ::SetTimer(dlg, 77, 100, [](HWND, UINT, UINT_PTR, DWORD) {
            if (watch.done) return;
            watch.look();
            if (!watch.settled() && std::chrono::steady_clock::now() < watch.until) return;
            watch.done = true;
            ::KillTimer(watch.dlg, 77);
            qx::testkit::Click(::GetDlgItem(watch.dlg, IDOK));
        });
    });
    CSelComPort dlg;
    int port = int(keptCom);
    EXPECT_EQ(dlg.DoModal(&port), IDOK);
    EXPECT_TRUE(sawGoing) << "both ports listed at the start";
    EXPECT_TRUE(goneLeft) << "the port that went leaves the list";
    EXPECT_TRUE(newJoined) << "the new port joins the list";
    EXPECT_NE(chosenAfter.find(name(keptCom)), std::u16string::npos) << qx::ToUtf8(chosenAfter);
    EXPECT_EQ(port, int(keptCom));
    qx::RemoveComPort(keptCom);
    qx::RemoveComPort(comingCom);
    for (auto& problem : qx::testkit::TakeProblems())
        ADD_FAILURE() << problem;
}

} // namespace
} // namespace portlist_test
