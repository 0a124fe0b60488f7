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
    // kept is preselected; the user chooses another port, chosen, before
    // anything changes. While the list is open nothing in it changes; once
    // it closed, going leaves, coming joins, and chosen, gone for a moment,
    // comes back still chosen.
    testersim::TesterSim kept, chosen, going, coming;
    for (testersim::TesterSim* sim : {&kept, &chosen, &going, &coming})
        ASSERT_TRUE(sim->OpenPty());
    const DWORD keptCom = NextTestComPort(), chosenCom = NextTestComPort(), goingCom = NextTestComPort(),
                comingCom = NextTestComPort();
    auto name = [](DWORD com) { return u"COM" + qx::FromUtf8(std::to_string(com)); };
    ASSERT_TRUE(qx::AddComPort(keptCom, kept.PortPath().c_str(), u"Kept Test Port"));
    ASSERT_TRUE(qx::AddComPort(chosenCom, chosen.PortPath().c_str(), u"Chosen Test Port"));
    ASSERT_TRUE(qx::AddComPort(goingCom, going.PortPath().c_str(), u"Going Test Port"));

    // Looked at by a timer of the dialog's own loop (an answer may not run
    // the loop itself), step by step, each until it shows or its time runs out.
    static struct Watch {
        HWND dlg = nullptr, box = nullptr;
        std::function<bool()> step; // true: the step is done
        std::chrono::steady_clock::time_point until;
        bool done = false;
    } watch;
    watch = Watch{};
    bool allListed = false, keptPreselected = false, stayedWhileOpen = false, followed = false,
         chosenGoneForAMoment = false;
    std::u16string chosenAfter;
    std::vector<std::u16string> whileOpen;
    int phase = 0;
    const auto next = [&](int seconds) {
        ++phase;
        watch.until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    };
    qx::testkit::OnNextModal([&](HWND dlg) {
        watch.dlg = dlg;
        watch.box = qx::testkit::FindControl(dlg, IDC_PORT_BOX);
        allListed = Lists(watch.box, name(keptCom)) && Lists(watch.box, name(chosenCom)) &&
                    Lists(watch.box, name(goingCom));
        keptPreselected = Selected(watch.box).find(name(keptCom)) != std::u16string::npos;
        // The user picks chosen, then opens the list again and leaves it open.
        const std::vector<std::u16string> items = Items(watch.box);
        for (int i = 0; i < int(items.size()); ++i)
            if (items[size_t(i)].find(name(chosenCom)) != std::u16string::npos)
                ::SendMessageW(watch.box, CB_SETCURSEL, WPARAM(i), 0);
        ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDC_PORT_BOX, CBN_SELCHANGE), LPARAM(watch.box));
        ::SendMessageW(watch.box, CB_SHOWDROPDOWN, TRUE, 0);
        whileOpen = Items(watch.box);
        qx::RemoveComPort(goingCom);
        qx::RemoveComPort(chosenCom);
        qx::AddComPort(comingCom, coming.PortPath().c_str(), u"Coming Test Port");
        // Two refreshes of the list would have come by then.
        watch.until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
        watch.step = [&] {
            switch (phase) {
            case 0: // the list stays as the user opened it
                if (Items(watch.box) != whileOpen) return true;
                if (std::chrono::steady_clock::now() < watch.until) return false;
                stayedWhileOpen = true;
                ::SendMessageW(watch.box, CB_SHOWDROPDOWN, FALSE, 0);
                next(10);
                return false;
            case 1: // closed, it follows the ports
                if (!(Lists(watch.box, name(comingCom)) && !Lists(watch.box, name(goingCom)) &&
                      !Lists(watch.box, name(chosenCom))))
                    return std::chrono::steady_clock::now() >= watch.until;
                followed = true;
                qx::AddComPort(chosenCom, chosen.PortPath().c_str(), u"Chosen Test Port");
                next(10);
                return false;
            default: // chosen is back
                if (!Lists(watch.box, name(chosenCom))) return std::chrono::steady_clock::now() >= watch.until;
                chosenGoneForAMoment = true;
                chosenAfter = Selected(watch.box);
                return true;
            }
        };
        ::SetTimer(dlg, 77, 100, [](HWND, UINT, UINT_PTR, DWORD) {
            if (watch.done || !watch.step()) return;
            watch.done = true;
            ::KillTimer(watch.dlg, 77);
            ::SendMessageW(watch.box, CB_SHOWDROPDOWN, FALSE, 0);
            qx::testkit::Click(::GetDlgItem(watch.dlg, IDOK));
        });
    });
    // The dialog stays open through the steps: longer than the test kit
    // lets a dialog wait by default.
    qx::testkit::SetUnansweredTimeout(30000);
    CSelComPort dlg;
    int port = int(keptCom);
    EXPECT_EQ(dlg.DoModal(&port), IDOK);
    qx::testkit::SetUnansweredTimeout(3000);
    EXPECT_TRUE(allListed) << "the three ports listed at the start";
    EXPECT_TRUE(keptPreselected);
    EXPECT_TRUE(stayedWhileOpen) << "the open list changed under the user";
    EXPECT_TRUE(followed) << "the closed list follows the ports";
    EXPECT_TRUE(chosenGoneForAMoment) << "the chosen port came back";
    EXPECT_NE(chosenAfter.find(name(chosenCom)), std::u16string::npos) << qx::ToUtf8(chosenAfter);
    EXPECT_EQ(port, int(chosenCom));
    for (DWORD com : {keptCom, chosenCom, comingCom})
        qx::RemoveComPort(com);
    for (auto& problem : qx::testkit::TakeProblems())
        ADD_FAILURE() << problem;
}

} // namespace
} // namespace portlist_test
