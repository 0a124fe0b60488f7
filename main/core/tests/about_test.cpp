// The about box: the Windows version text for the systems it knows, and
// the box run from its command with its caption, version lines, pages and
// web button.
#include "aboutdlg.h"
#include "listbox_lines.h"
#include "optiondlg_ids.h"
#include "startup_fixture.h"

#include <fstream>
#include <sstream>

using namespace startup_test;

namespace about_test {
namespace {

namespace tk = qx::testkit;

OSVERSIONINFOEXW Version(DWORD major, DWORD minor, DWORD build, BYTE productType, WORD suite = 0,
                         const char16_t* servicePack = u"") {
    OSVERSIONINFOEXW v{};
    v.dwOSVersionInfoSize = sizeof v;
    v.dwMajorVersion = major;
    v.dwMinorVersion = minor;
    v.dwBuildNumber = build;
    v.wProductType = productType;
    v.wSuiteMask = suite;
    lstrcpynW(v.szCSDVersion, servicePack, 128);
    return v;
}

TEST(AboutSystemText, DescribesTheWindowsVersion) {
    constexpr BYTE kWorkstation = VER_NT_WORKSTATION, kServer = 3;
    struct Case {
        OSVERSIONINFOEXW version;
        DWORD product;
        const char16_t* expected;
    };
    const Case cases[] = {
        {Version(10, 0, 22631, kWorkstation), 48, u"Microsoft Windows 11 Professional  (Build: 22631)"},
        {Version(10, 0, 22000, kWorkstation), 4, u"Microsoft Windows 11 Enterprise  (Build: 22000)"},
        {Version(10, 0, 19045, kWorkstation), 101, u"Microsoft Windows 10   (Build: 19045)"},
        {Version(10, 0, 17763, kServer), 8, u"Microsoft Windows Server 2016 Datacenter  (Build: 17763)"},
        {Version(6, 1, 7601, kWorkstation, 0, u"Service Pack 1"), 1,
         u"Microsoft Windows 7 Ultimate Service Pack 1 (Build: 7601)"},
        {Version(6, 1, 7601, kServer, 0, u"Service Pack 1"), 14,
         u"Microsoft Windows Server 2008 R2 Enterprise (core installation) Service Pack 1 (Build: 7601)"},
        {Version(6, 0, 6002, kWorkstation, 0, u"Service Pack 2"), 3,
         u"Microsoft Windows Vista Home Premium Service Pack 2 (Build: 6002)"},
        {Version(6, 3, 9600, kWorkstation), 69, u"Microsoft Windows 8.1 Professional  (Build: 9600)"},
        {Version(6, 2, 9200, kServer), 17, u"Microsoft Windows Server 2012 Web Server  (Build: 9200)"},
        {Version(5, 1, 2600, kWorkstation, VER_SUITE_PERSONAL, u"Service Pack 3"), 0,
         u"Microsoft Windows XP Home Service Pack 3 (Build: 2600)"},
        {Version(5, 1, 2600, kWorkstation, VER_SUITE_PERSONAL | 0x100, u"Service Pack 3"), 0,
         u"Microsoft Windows XP Professional Service Pack 3 (Build: 2600)"},
        {Version(5, 0, 2195, kServer, 0, u"Service Pack 4"), 0,
         u"Microsoft Windows 2000 Service Pack 4 (Build: 2195)"},
        {Version(5, 2, 3790, kServer, 0, u"Service Pack 2"), 0,
         u"Microsoft Windows Server 2003 Service Pack 2 (Build: 3790)"},
        {Version(6, 4, 9800, kWorkstation), 48, u"Unknown Microsoft Windows OS [6.4]"},
        {Version(10, 1, 1, kWorkstation), 48, u"Unknown Microsoft Windows OS [10.1]"},
        {Version(5, 3, 1, kWorkstation), 0, u"Unknown Microsoft Windows OS [5.3]"},
        {Version(4, 0, 1381, kWorkstation), 0, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::u16string(CAboutDlg::SystemText(c.version, c.product)), c.expected)
            << c.version.dwMajorVersion << "." << c.version.dwMinorVersion << " build "
            << c.version.dwBuildNumber;
}

TEST(AboutSystemText, NamesEditionsByProductType) {
    const std::pair<DWORD, const char16_t*> cases[] = {
        {28, u"Ultimate"},
        {67, u"Home Basic"},
        {26, u"Home Premium"},
        {70, u"Enterprise"},
        {16, u"Business"},
        {7, u"Standard"},
        {9, u"Small Business Server"},
        {66, u"Starter"},
        {12, u"Datacenter (core installation)"},
        {13, u"Standard (core installation)"},
        {15, u"Enterprise (Itanium-based)"},
        {18, u"Cluster Server"},
        {25, u"Small Business Server Premium"},
        {49, u"Professional"},
        {0, u""},
        {72, u""},
    };
    for (auto [type, name] : cases)
        EXPECT_EQ(std::u16string(CAboutDlg::EditionName(type)), name) << type;
}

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
    tk::OnNextModal([&](HWND dlg) {
        seen.caption = tk::Text(dlg);
        seen.version = tk::Text(tk::FindControl(dlg, IDC_ABOUT_VERSION));
        seen.system = tk::Text(tk::FindControl(dlg, IDC_ABOUT_SYSTEM));
        HWND tabs = tk::FindControl(dlg, IDC_ABOUT_TABS);
        HWND list = tk::FindControl(dlg, IDC_ABOUT_LIST);
        auto note = [&] {
            seen.pages.push_back((int)::SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
            auto lines = Lines(list);
            seen.firstLines.push_back(lines.empty() ? u"" : lines[0]);
        };
        note();
        seen.contactExtent = (int)::SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0);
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
    EXPECT_EQ(seen.system, u"Microsoft Windows 7 Professional Service Pack 1 (Build: 7601)");
    EXPECT_EQ(seen.pages, (std::vector<int>{0, 1, 2, 0, 2}));
    EXPECT_EQ(seen.firstLines[0], u"Quorix(Plovex) - support");
    EXPECT_EQ(seen.firstLines[3], seen.firstLines[0]) << "from the last page to the first";
    EXPECT_NE(seen.firstLines[2].find(u"Merci"), std::u16string::npos);
    bool decoder = false;
    for (const auto& m : seen.modules)
        decoder |= m.size() > 11 && m.substr(m.size() - 11) == u"QXDecode.so";
    EXPECT_TRUE(decoder) << "the decoder the program loaded";
    EXPECT_GT(seen.moduleExtent, seen.contactExtent);
}

TEST_F(StartupFixture, TheAboutCaptionIsJapaneseForAJapaneseUser) {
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
    EXPECT_EQ(text.str().substr(0, text.str().find('\t', 5)), "open\thttps://www.example.com/quorix/");

    // The shell refuses: the address is shown instead.
    setenv("QX_SHELL_EXECUTE_LOG", (root_ / "missing" / "shell.log").c_str(), 1);
    tk::MessageBoxSeen box;
    clickWeb(&box);
    unsetenv("QX_SHELL_EXECUTE_LOG");
    EXPECT_TRUE(box.seen);
    EXPECT_EQ(box.caption, u"Unsere Internetadresse:");
    EXPECT_EQ(box.text, u"https://www.example.com/quorix/");
}

} // namespace
} // namespace about_test
