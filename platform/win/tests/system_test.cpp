// Environment variables, command line, beeps, debug output, the reported
// Windows version, system metrics, languages and global memory blocks.
#include "win/modules.h"
#include "win/system.h"
#include "win/codepage.h"
#include "win/system_name.h"
#include "win/work_area.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr UINT kExclamation = 0x30; // MB_ICONEXCLAMATION

// Gives each test a known variable and removes both names afterwards, since the environment is
// shared by the whole process.
class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("QX_TEST_VAR", "abc", 1); }
    void TearDown() override {
        unsetenv("QX_TEST_VAR");
        unsetenv("QX_TEST_NEW");
    }
};

// The return value has two meanings. On success it is the length without the NUL, otherwise the
// size needed with it, so "abc" gives 3 for a buffer of 4 and 4 for a buffer of 3.
TEST_F(EnvironmentTest, SizeRules) {
    WCHAR buf[8];
    std::fill(std::begin(buf), std::end(buf), u'#');
    EXPECT_EQ(GetEnvironmentVariableW(u"QX_TEST_VAR", buf, 3), 4u)
        << "too small: the size needed with the NUL";
    EXPECT_EQ(buf[0], u'#') << "nothing is copied into a buffer that is too small";
    EXPECT_EQ(GetEnvironmentVariableW(u"QX_TEST_VAR", nullptr, 0), 4u);
    EXPECT_EQ(GetEnvironmentVariableW(u"QX_TEST_VAR", buf, 4), 3u);
    EXPECT_EQ(std::u16string(buf), u"abc");
    EXPECT_EQ(GetEnvironmentVariableW(u"qx_test_var", buf, 8), 3u) << "names match without regard to case";

    char abuf[8];
    EXPECT_EQ(GetEnvironmentVariableA("QX_TEST_VAR", abuf, 3), 4u);
    EXPECT_EQ(GetEnvironmentVariableA("QX_TEST_VAR", abuf, 4), 3u);
    EXPECT_STREQ(abuf, "abc");

    SetLastError(0);
    EXPECT_EQ(GetEnvironmentVariableW(u"QX_TEST_UNSET", buf, 8), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ENVVAR_NOT_FOUND));

    setenv("QX_TEST_VAR", "", 1);
    buf[0] = u'#';
    // Zero is returned for an empty value as well as for a missing variable, so callers tell them
    // apart by the last error. Seeding it with another code shows that the call itself resets it.
    SetLastError(ERROR_GEN_FAILURE);
    EXPECT_EQ(GetEnvironmentVariableW(u"QX_TEST_VAR", buf, 8), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS)) << "an empty value exists";
    EXPECT_EQ(buf[0], u'\0');
}

TEST_F(EnvironmentTest, SetAndDelete) {
    ASSERT_TRUE(SetEnvironmentVariableW(u"QX_TEST_NEW", u"caf\u00e9 \u20ac"));
    EXPECT_STREQ(getenv("QX_TEST_NEW"), "caf\xc3\xa9 \xe2\x82\xac") << "the Linux environment holds UTF-8";
    char ansi[16];
    // Six characters take one byte each in the ANSI code page, although the same text occupies
    // nine bytes as UTF-8 in the environment.
    EXPECT_EQ(GetEnvironmentVariableA("QX_TEST_NEW", ansi, 16), 6u);
    EXPECT_STREQ(ansi, "caf\xe9 \x80");

    ASSERT_TRUE(SetEnvironmentVariableW(u"qx_test_var", u"xyz")) << "updates the variable whatever the case";
    EXPECT_STREQ(getenv("QX_TEST_VAR"), "xyz");
    // The update must reach the existing variable and not add a second one that differs in case.
    EXPECT_EQ(getenv("qx_test_var"), nullptr);

    ASSERT_TRUE(SetEnvironmentVariableW(u"QX_TEST_NEW", nullptr));
    EXPECT_EQ(getenv("QX_TEST_NEW"), nullptr);

    // A name must not be empty or contain the equals sign that separates it from its value.
    for (const char16_t* bad : {u"", u"A=B"}) {
        SetLastError(0);
        EXPECT_FALSE(SetEnvironmentVariableW(bad, u"1"));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
}

TEST_F(EnvironmentTest, ExpandsDefinedVariablesOnly) {
    // Covers a defined name, an undefined one, a doubled percent sign and an unpaired one at the
    // end. Just the first is replaced; a doubled sign is not reduced to one.
    const char16_t* source = u"x%QX_TEST_VAR%y%QX_TEST_UNSET%z%%100%";
    const std::u16string expected = u"xabcy%QX_TEST_UNSET%z%%100%";
    WCHAR buf[64];
    EXPECT_EQ(ExpandEnvironmentStringsW(source, buf, 64), expected.size() + 1);
    EXPECT_EQ(std::u16string(buf), expected);
    buf[0] = u'#';
    // The result has 27 characters, so a buffer of 27 lacks room for the NUL: the call returns 28
    // and leaves the buffer untouched.
    EXPECT_EQ(ExpandEnvironmentStringsW(source, buf, DWORD(expected.size())), expected.size() + 1);
    EXPECT_EQ(buf[0], u'#');
}

// The checks of a child started by CommandLine.IsQuotedAsOnWindows with the
// arguments "two words", "" and "café": one bit per failed check.
int CheckChildCommandLine() {
    int failed = 0;
    // A failed check sets its own bit, so failures of checks 1 and 4 give 2 + 16 = 18. Six checks
    // stay within the eight bits of an exit status.
    auto check = [&](int bit, bool ok) { failed |= ok ? 0 : 1 << bit; };
    check(0, __argc == 4);
    // The checks below index the argument arrays up to 4, so they run only with the expected
    // count.
    if (__argc != 4) return failed;
    check(1, std::u16string(__wargv[1]) == u"two words" && std::u16string(__wargv[2]).empty());
    check(2, std::u16string(__wargv[3]) == u"caf\u00e9" && strcmp(__argv[3], "caf\xe9") == 0);
    check(3, __argv[4] == nullptr && __wargv[4] == nullptr);
    std::u16string line = GetCommandLineW();
    // Arguments that are empty or contain a space are quoted when the line is rebuilt; the others,
    // like the last one, appear bare.
    std::u16string expected = std::u16string(__wargv[0]) + u" \"two words\" \"\" caf\u00e9";
    check(4, line == expected);
    check(5, std::string(GetCommandLineA()) == std::string(__argv[0]) + " \"two words\" \"\" caf\xe9");
    return failed;
}

// In the child, the checks run before the tests would and end the process.
const bool kChildChecked = [] {
    if (getenv("QX_CMDLINE_CHILD")) _exit(CheckChildCommandLine());
    return true;
}();

TEST(CommandLine, IsQuotedAsOnWindows) {
    // Everything the child needs is prepared before the fork, which then
    // only redirects its output and starts the program again.
    std::string childFlag = "QX_CMDLINE_CHILD=1";
    // The vector borrows the pointers in environ and in childFlag, so both must stay unchanged
    // until the child has called execve.
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    env.push_back(childFlag.data());
    env.push_back(nullptr);
    // Writable arrays, because execve takes pointers to non-const char. The /proc link starts the
    // same program again without knowing where it is installed.
    char self[] = "/proc/self/exe";
    char two[] = "two words";
    char empty[] = "";
    char cafe[] = "caf\xc3\xa9";
    char* argv[] = {self, two, empty, cafe, nullptr};
    int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(devnull, 0);
    pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        // The copy made by dup2 does not inherit close-on-exec, so the child's output stays
        // redirected after execve while devnull itself is closed.
        dup2(devnull, STDOUT_FILENO);
        execve(self, argv, env.data());
        // Reached only when execve fails. The checks can produce at most 63, so 127 cannot be
        // confused with their bits.
        _exit(127);
    }
    close(devnull);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child killed by a signal has no exit status to read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "bits of the failed checks in CheckChildCommandLine";
}

TEST(CommandLine, CanBeReplacedWithoutInvalidatingEarlierPointers) {
    LPWSTR before = GetCommandLineW();
    // A copy of the text, because before is the pointer under test: it must still show the old
    // line after the replacement. The copy also restores the line at the end.
    std::u16string saved = before;
    qx::SetCommandLine(u"ZodovMDI.exe /B3:57600");
    EXPECT_EQ(std::u16string(GetCommandLineW()), u"ZodovMDI.exe /B3:57600");
    EXPECT_STREQ(GetCommandLineA(), "ZodovMDI.exe /B3:57600");
    EXPECT_EQ(std::u16string(before), saved);
    qx::SetCommandLine(saved.c_str());
}

TEST(Beeps, AreRecordedInOrderAndTakenOnce) {
    // Discards beeps recorded earlier in the process, which would otherwise come first in the
    // list.
    qx::TakeRecordedBeeps();
    EXPECT_TRUE(MessageBeep(kExclamation));
    // A beep from another thread must land in the same record; joining at once keeps the order
    // fixed.
    std::thread([] { MessageBeep(0xFFFFFFFF); }).join();
    EXPECT_TRUE(Beep(440, 100));
    // The first field is true for MessageBeep, which fills in the type, and false for Beep, which
    // fills in frequency and duration.
    auto beeps = qx::TakeRecordedBeeps();
    std::vector<qx::RecordedBeep> expected{
        {true, kExclamation, 0, 0}, {true, 0xFFFFFFFF, 0, 0}, {false, 0, 440, 100}};
    EXPECT_EQ(beeps, expected);
    EXPECT_TRUE(qx::TakeRecordedBeeps().empty());
}

TEST(DebugOutput, GoesToStderrOnlyWithQxDebug) {
    unsetenv("QX_DEBUG");
    testing::internal::CaptureStderr();
    OutputDebugStringW(u"hidden\n");
    // The variable is changed between calls, so it must be consulted on each call and not once at
    // startup.
    setenv("QX_DEBUG", "1", 1);
    OutputDebugStringW(u"caf\u00e9\n");
    OutputDebugStringA("\x80 A\n");
    unsetenv("QX_DEBUG");
    // Both forms arrive as UTF-8: the single ANSI byte 0x80 becomes the three bytes of the euro
    // sign.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "caf\xc3\xa9\n\xe2\x82\xac A\n");
}

TEST(WindowsVersion, IsWindows7ServicePack1) {
    OSVERSIONINFOEXW ex{};
    ex.dwOSVersionInfoSize = sizeof(ex);
    // The larger structure is passed through a pointer to the smaller one, so the size field is
    // what tells the function which was meant.
    ASSERT_TRUE(GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&ex)));
    EXPECT_EQ(ex.dwMajorVersion, 6u);
    EXPECT_EQ(ex.dwMinorVersion, 1u);
    EXPECT_EQ(ex.dwBuildNumber, 7601u);
    EXPECT_EQ(ex.dwPlatformId, DWORD(VER_PLATFORM_WIN32_NT));
    EXPECT_EQ(std::u16string(ex.szCSDVersion), u"Service Pack 1");
    EXPECT_EQ(ex.wProductType, VER_NT_WORKSTATION);

    OSVERSIONINFOA a{};
    a.dwOSVersionInfoSize = sizeof(a);
    ASSERT_TRUE(GetVersionExA(&a));
    EXPECT_STREQ(a.szCSDVersion, "Service Pack 1");
    a.dwOSVersionInfoSize = sizeof(a) - 1;
    SetLastError(0);
    EXPECT_FALSE(GetVersionExA(&a));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    // The major version is in the lowest byte and the minor in the next, so the low word for 6.1
    // is 0x0106.
    EXPECT_EQ(LOBYTE(GetVersion()), 6);
    EXPECT_EQ(HIBYTE(GetVersion()), 1);

    // As the about box binds them at run time.
    using RtlGetVersionFn = NTSTATUS (*)(PRTL_OSVERSIONINFOW);
    using GetProductInfoFn = BOOL (*)(DWORD, DWORD, DWORD, DWORD, PDWORD);
    // The step through void (*)() avoids the compiler warning about casting between unrelated
    // function types.
    auto rtl = reinterpret_cast<RtlGetVersionFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(u"ntdll.dll"), "RtlGetVersion")));
    auto product = reinterpret_cast<GetProductInfoFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(u"kernel32.dll"), "GetProductInfo")));
    ASSERT_NE(rtl, nullptr);
    ASSERT_NE(product, nullptr);
    RTL_OSVERSIONINFOEXW rtlInfo{};
    rtlInfo.dwOSVersionInfoSize = sizeof(rtlInfo);
    EXPECT_EQ(rtl(reinterpret_cast<PRTL_OSVERSIONINFOW>(&rtlInfo)), STATUS_SUCCESS);
    EXPECT_EQ(rtlInfo.dwBuildNumber, 7601u);
    // This function reports a wrong size through its status result, not through FALSE and the last
    // error as GetVersionEx does.
    rtlInfo.dwOSVersionInfoSize = 3;
    EXPECT_EQ(rtl(reinterpret_cast<PRTL_OSVERSIONINFOW>(&rtlInfo)), STATUS_INVALID_PARAMETER);
    DWORD type = 0;
    EXPECT_TRUE(product(6, 1, 1, 0, &type));
    EXPECT_EQ(type, DWORD(PRODUCT_PROFESSIONAL));
}

TEST(RunningSystem, NamesTheDistributionAsOsReleaseGivesIt) {
    // PRETTY_NAME wins even when NAME comes first; without it, NAME and VERSION are joined by a
    // space. Keys must match whole, so PRETTY_NAMES and XPRETTY_NAME are ignored. Quotes,
    // backslash escapes and a trailing carriage return are removed.
    const std::pair<const char*, const char*> cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"PRETTY_NAME='Single quoted'\n", "Single quoted"},
        {"PRETTY_NAME=Unquoted\r\n", "Unquoted"},
        {"PRETTY_NAME=\"Say \\\"hi\\\" \\$X\"\n", "Say \"hi\" $X"},
        {"NAME=Fedora\nVERSION=\"39 (Workstation)\"\n", "Fedora 39 (Workstation)"},
        {"PRETTY_NAMES=no\nXPRETTY_NAME=no\nNAME=Only\n", "Only"},
        {"", ""},
    };
    for (auto [text, name] : cases)
        EXPECT_EQ(qx::OsReleaseName(text), name) << text;
    // The running one ends with the kernel release.
    struct utsname uts {};
    ASSERT_EQ(uname(&uts), 0);
    const std::string running = qx::ToUtf8(qx::RunningSystemName());
    const std::string kernel = std::string(" ") + uts.release;
    // Stops here if the name is shorter than the suffix, as the unsigned subtraction below would
    // wrap around.
    ASSERT_GE(running.size(), kernel.size());
    EXPECT_EQ(running.substr(running.size() - kernel.size()), kernel);
}

TEST(SystemMetrics, FollowTheScreenSize) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
    EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), 17);
    EXPECT_EQ(GetSystemMetrics(-5), 0);
    // Without a panel the work area is the whole screen.
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 1080 - GetSystemMetrics(SM_CYCAPTION));
    // A maximised window puts its frame outside the work area at both edges, so the frame height
    // counts twice.
    EXPECT_EQ(GetSystemMetrics(SM_CYMAXIMIZED), 1080 + 2 * GetSystemMetrics(SM_CYFRAME));

    qx::SetWorkArea(RECT{0, 30, 1900, 1080}); // panels at the top and the right
    EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), 1900);
    // The top panel takes 30 of the 1080 rows, which leaves 1050.
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 1050 - GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(GetSystemMetrics(SM_CXMAXIMIZED), 1900 + 2 * GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    // Left and right are clamped to 0 and 1920. The bottom of 400 lies above the top of 500, so it
    // becomes 501 and one row remains.
    qx::SetWorkArea(RECT{-50, 500, 5000, 400}); // kept inside the screen, never empty
    const RECT kept = qx::WorkArea();
    EXPECT_EQ(kept.left, 0);
    EXPECT_EQ(kept.top, 500);
    EXPECT_EQ(kept.right, 1920);
    EXPECT_EQ(kept.bottom, 501);

    qx::SetScreenSize(800, 600); // small-screen layouts choose by the height
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), 800) << "a new screen size takes the work area with it";
    // Screen size and language are process-wide, so the tests that change them put the defaults
    // back for whichever test runs next.
    qx::SetScreenSize(1920, 1080);
}

TEST(Languages, EnglishUnlessChanged) {
    EXPECT_EQ(GetUserDefaultUILanguage(), 0x0409);
    EXPECT_EQ(GetSystemDefaultLangID(), 0x0409);
    EXPECT_EQ(GetUserDefaultLCID(), 0x0409u);
    // Changes the user's language; the system language checked below must stay English.
    qx::SetUserDefaultLanguage(MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT));
    EXPECT_EQ(PRIMARYLANGID(GetUserDefaultUILanguage()), LANG_JAPANESE);
    EXPECT_EQ(PRIMARYLANGID(GetUserDefaultLangID()), LANG_JAPANESE);
    EXPECT_EQ(GetSystemDefaultLangID(), 0x0409);
    qx::SetUserDefaultLanguage(0x0409);
}

TEST(GlobalMemory, BlocksAreCheckedHandles) {
    HGLOBAL h = GlobalAlloc(GHND, 10);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 10u);
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(p[i], 0) << "GMEM_ZEROINIT";
    // A second lock returns the same address and raises the lock count to 2, which the unlocks
    // below count down.
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_TRUE(GlobalUnlock(h)) << "still locked once";
    SetLastError(ERROR_GEN_FAILURE);
    // FALSE here means that the last lock is gone, not that the call failed. The last error
    // separates the two: NO_ERROR now, ERROR_NOT_LOCKED for one unlock too many.
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), DWORD(NO_ERROR));
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_LOCKED));
    EXPECT_EQ(GlobalFree(h), nullptr);

    SetLastError(0);
    // GlobalFree returns null on success and hands back the handle on failure, the reverse of the
    // usual pointer convention.
    EXPECT_EQ(GlobalFree(h), h) << "a freed handle";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    // An ordinary address that was never allocated as a block must be refused, not read as one.
    int notABlock = 0;
    EXPECT_EQ(GlobalSize(&notABlock), 0u);
    EXPECT_EQ(GlobalLock(&notABlock), nullptr);

    // A block of zero bytes still gets a non-null handle that can be measured and freed.
    HLOCAL empty = LocalAlloc(LPTR, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(LocalSize(empty), 0u);
    EXPECT_EQ(LocalFree(empty), nullptr);
}

} // namespace
