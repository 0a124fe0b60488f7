// The about box run from its command with its caption, version lines, pages and
// web button.
#include "aboutdlg.h"
#include "listbox_lines.h"
#include "optiondlg_ids.h"
#include "startup_fixture.h"

#include "win/system_name.h"

#include <sys/utsname.h>

#include <fstream>
#include <sstream>

using namespace startup_test;

namespace about_test {
namespace {

namespace tk = qx::testkit;

// Runs the about box through its menu command and checks caption, version, system line, page order
// and web button. RunAbout copies what the box shows into an AboutSeen from inside the modal
// callback, because the controls can only be read while the box is open; the tests then compare
// the copy. Start must succeed first, since the command goes to the main window.
struct AboutSeen {
    std::u16string caption, version, system;
    std::vector<int> pages;
    std::vector<std::u16string> firstLines;
    std::vector<std::u16string> modules;
    int moduleExtent = 0, contactExtent = 0;
};

using listbox_lines::Lines;

// Runs the about box from its command and notes what it shows while
// stepping through the pages with its commands.
AboutSeen RunAbout(CWnd* frame) {
    AboutSeen seen;
    // Registered before the command is sent: SendMessage below returns only after the box has
    // closed, so the reading has to happen inside this callback.
    tk::OnNextModal([&](HWND dlg) {
        seen.caption = tk::Text(dlg);
        seen.version = tk::Text(tk::FindControl(dlg, IDC_ABOUT_VERSION));
        seen.system = tk::Text(tk::FindControl(dlg, IDC_ABOUT_SYSTEM));
        HWND tabs = tk::FindControl(dlg, IDC_ABOUT_TABS);
        HWND list = tk::FindControl(dlg, IDC_ABOUT_LIST);
        // Adds one entry to both vectors per call, so an index means the same step in pages and
        // firstLines. An empty list is noted as an empty string, which avoids reading lines[0].
        auto note = [&] {
            seen.pages.push_back((int)::SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
            auto lines = Lines(list);
            seen.firstLines.push_back(lines.empty() ? u"" : lines[0]);
        };
        note();
        seen.contactExtent = (int)::SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0);
        // Three steps forward and one back, each noted, after the note of the opening page: 0,
        // then 1, 2, 0, then 2. The module lines must be taken while page 1 is showing.
        for (int i = 0; i < 3; ++i) {
            ::SendMessageW(dlg, WM_COMMAND, ID_ABOUT_NEXT_PAGE, 0);
            note();
            if (seen.pages.back() == 1) {
                seen.modules = Lines(list);
                seen.moduleExtent = (int)::SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0);
            }
        }
        ::SendMessageW(dlg, WM_COMMAND, ID_ABOUT_PREV_PAGE, 0);
        note();
        // Closes the box; without it the SendMessage that opened it would not return.
        tk::Click(tk::FindControl(dlg, IDOK));
    });
    frame->SendMessage(WM_COMMAND, ID_APP_ABOUT);
    return seen;
}

TEST_F(StartupFixture, TheAboutBoxShowsVersionSystemAndPages) {
    ASSERT_TRUE(Start());
    const AboutSeen seen = RunAbout(app_->m_pMainWnd);
    // The test program's own version block.
    EXPECT_EQ(seen.caption, u"About Main program core tests");
    EXPECT_EQ(seen.version, u"4.7.123\n") << "only the values the block has";
    // The running system: the distribution as os-release names it, and the kernel release.
    struct utsname uts {};
    ASSERT_EQ(uname(&uts), 0);
    const std::u16string kernel = qx::FromUtf8(std::string("Linux ") + uts.release);
    // Compares only the end of the text. The std::min keeps the unsigned subtraction from wrapping
    // when the text is shorter than the kernel string; the comparison then simply fails.
    EXPECT_EQ(seen.system.substr(seen.system.size() - std::min(seen.system.size(), kernel.size())), kernel);
    std::ifstream osRelease("/etc/os-release");
    std::stringstream osText;
    osText << osRelease.rdbuf();
    const std::string distribution = qx::OsReleaseName(osText.str());
    // Without a distribution name only the kernel ending checked above is required.
    if (!distribution.empty()) EXPECT_EQ(seen.system, qx::FromUtf8(distribution) + u", " + kernel);
    EXPECT_EQ(seen.system.find(u"Windows"), std::u16string::npos);
    EXPECT_EQ(seen.pages, (std::vector<int>{0, 1, 2, 0, 2}));
    EXPECT_EQ(seen.firstLines[0], u"Quorix(Plovex) - support");
    EXPECT_EQ(seen.firstLines[3], seen.firstLines[0]) << "from the last page to the first";
    EXPECT_NE(seen.firstLines[2].find(u"Merci"), std::u16string::npos);
    bool decoder = false;
    for (const auto& m : seen.modules) {
        // "/QXDecode.so" has 12 characters. The size test comes first so that the subtraction
        // cannot wrap, and it also demands a directory before the slash.
        decoder |= m.size() > 12 && m.substr(m.size() - 12) == u"/QXDecode.so";
        EXPECT_EQ(m.find(u'\\'), std::u16string::npos) << "paths with the user's separator";
    }
    EXPECT_TRUE(decoder) << "the decoder the program loaded";
    EXPECT_GT(seen.moduleExtent, seen.contactExtent);
}

TEST_F(StartupFixture, TheAboutCaptionIsJapaneseForAJapaneseUser) {
    // Set before Start so the program already starts as a Japanese user's; put back right after
    // the run so that later tests see 0x0409.
    qx::SetUserDefaultLanguage(MAKELANGID(0x11, 1));
    ASSERT_TRUE(Start());
    const AboutSeen seen = RunAbout(app_->m_pMainWnd);
    qx::SetUserDefaultLanguage(0x0409);
    EXPECT_EQ(seen.caption, u"Main program core tests バージョン情報");
}

TEST_F(StartupFixture, TheWebButtonOpensTheAddressOrShowsIt) {
    const fs::path log = root_ / "shell.log";
    setenv("QX_SHELL_EXECUTE_LOG", log.c_str(), 1);
    ASSERT_TRUE(Start());
    // Queues the answers before opening the box, as the command blocks until it closes. With a
    // null box no message box answer is prepared.
    auto clickWeb = [&](tk::MessageBoxSeen* box) {
        tk::OnNextModal([](HWND dlg) { tk::Click(tk::FindControl(dlg, IDC_ABOUT_WEB)); });
        if (box) tk::AnswerMessageBox(IDOK, box);
        tk::AnswerDialog(IDOK);
        app_->m_pMainWnd->SendMessage(WM_COMMAND, ID_APP_ABOUT);
    };
    clickWeb(nullptr);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // "open" fills indexes 0 to 3 and the first tab is index 4, so the search from 5 finds the
    // second tab and the cut keeps verb and address.
    EXPECT_EQ(text.str().substr(0, text.str().find('\t', 5)), "open\thttps://www.example.com/quorix/");

    // The shell refuses: the address is shown instead.
    setenv("QX_SHELL_EXECUTE_LOG", (root_ / "missing" / "shell.log").c_str(), 1);
    // The log path now lies in a directory this test does not create, which is what makes the open
    // fail.
    tk::MessageBoxSeen box;
    clickWeb(&box);
    unsetenv("QX_SHELL_EXECUTE_LOG");
    EXPECT_TRUE(box.seen);
    EXPECT_EQ(box.caption, u"Unsere Internetadresse:");
    EXPECT_EQ(box.text, u"https://www.example.com/quorix/");
}

} // namespace
} // namespace about_test
