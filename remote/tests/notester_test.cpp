// The remote program started where no tester answers: the start dialog
// says so by itself, at once for a port that cannot be opened, and after
// the serial link's idle time (10 s) for a line on which nothing answers;
// the user needs to press nothing to learn it.
#include "menudlg.h"
#include "remote_fixture.h"
#include "resource.h"

#include "testkit/testkit.h"
#include "win/codepage.h"
#include "win/comm_map.h"
#include "win/paths.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace notester_test {
namespace {

namespace tk = qx::testkit;

// The start dialog's notice once it is set, read from the running dialog
// (empty when none came within the time).
std::u16string NoticeWithin(CMenuDlg& window, CZodovComm& link, int ms, int* waitedMs) {
    std::u16string notice;
    const auto started = std::chrono::steady_clock::now();
    std::function<void(HWND)> look = [&](HWND modal) {
        WCHAR text[256] = {};
        ::GetDlgItemTextW(modal, IDC_START_NOTICE, text, 256);
        const auto waited = std::chrono::steady_clock::now() - started;
        if (text[0] || waited > std::chrono::milliseconds(ms)) {
            notice = text;
            *waitedMs = int(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count());
            ::PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        tk::OnNextModal(look);
        ::PostMessageW(modal, WM_NULL, 0, 0);
    };
    tk::OnNextModal(look);
    window.DoModalWithLink(&link);
    return notice;
}

TEST(NoTester, TheStartDialogSaysWhyNothingComesWithoutAKey) {
    const std::filesystem::path folder = UseScreenFolder("notester_screens");
    // A line on which nothing answers: a pseudo-terminal nobody offers the
    // link on.
    testersim::TesterSim silent;
    ASSERT_TRUE(silent.OpenPty());
    const DWORD com = NextTestComPort();
    ASSERT_TRUE(qx::AddComPort(com, silent.PortPath().c_str(), u"Zodov Test Port"));
    const DWORD unopened = NextTestComPort();
    const struct {
        const char* name;
        DWORD com;
        std::u16string says;
        int withinMs;
    } cases[] = {
        {"no port", unopened,
         u"COM" + qx::FromUtf8(std::to_string(unopened)) + u" kan niet geopend worden: er is geen Zodov op deze poort.",
         2000},
        {"a silent line", com,
         u"Geen antwoord van de Zodov op COM" + qx::FromUtf8(std::to_string(com)) +
             u". Staat de Zodov aan en is de kabel aangesloten?",
         10000 + 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CZodovComm link(int(c.com), nullptr, 0, nullptr, 0);
        CMenuDlg window;
        window.m_nComPort = int(c.com);
        int waited = 0;
        EXPECT_EQ(NoticeWithin(window, link, c.withinMs, &waited), c.says);
        EXPECT_LE(waited, c.withinMs);
        for (auto& problem : tk::TakeProblems())
            ADD_FAILURE() << problem;
    }
    qx::RemoveComPort(com);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace notester_test
