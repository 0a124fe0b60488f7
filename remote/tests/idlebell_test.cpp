// The remote program connected to a tester that sends nothing after its
// identity (the simulator's idle LED display): no bell rings, through the
// link's idle polls too, since no tester beep arrives.
#include "menudlg.h"
#include "remote_fixture.h"

#include "testkit/testkit.h"
#include "win/comm_map.h"
#include "win/paths.h"
#include "win/system.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace idlebell_test {
namespace {

namespace tk = qx::testkit;

TEST(IdleDisplay, RingsNoBellWhileTheTesterSendsNothing) {
    const std::filesystem::path folder = UseScreenFolder("idlebell_screens");
    testersim::TesterSim sim;
    testersim::RemoteTester tester(sim);
    tester.identity.typeCode = 0x24; // the LED family
    ASSERT_TRUE(sim.OpenPty());
    const DWORD com = NextTestComPort();
    ASSERT_TRUE(qx::AddComPort(com, sim.PortPath().c_str(), u"Zodov Test Port"));
    CZodovComm link(int(com), nullptr, 0, nullptr, 0);
    tester.AnswerOnItsOwn(true);
    ASSERT_TRUE(sim.Connect());
    auto window = std::make_unique<CMenuDlg>();
    qx::TakeRecordedBeeps();
    tk::OnNextModal([&](HWND) { tester.SendIdentity(); });
    // Idle past the link's idle poll (T3, 10 s), the loop running.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(12);
    int family = FAMILY_NONE;
    std::function<void(HWND)> idle = [&](HWND modal) {
        family = window->Family();
        if (std::chrono::steady_clock::now() >= until) {
            window->PostMessage(WM_COMMAND, IDCANCEL);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        tk::OnNextModal(idle);
        ::PostMessageW(modal, WM_NULL, 0, 0);
    };
    tk::OnNextModal(idle);
    window->DoModalWithLink(&link);
    window.reset(); // before the link it holds
    EXPECT_EQ(family, FAMILY_LED);
    EXPECT_TRUE(link.IsLinkUp()) << "the link stayed up while idle";
    EXPECT_TRUE(qx::TakeRecordedBeeps().empty());
    qx::RemoveComPort(com);
    for (auto& problem : tk::TakeProblems())
        ADD_FAILURE() << problem;
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace idlebell_test
