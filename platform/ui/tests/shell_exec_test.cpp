// ShellExecute through the request log and through a stand-in xdg-open
// found on PATH, which records the arguments it was given.
#include "ui/shell_api.h"

#include "ui/window.h"
#include "win/codepage.h"
#include "win/paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for as long as the object lives. The flag keeps a variable that was
// unset apart from an empty one, so that it is unset again at the end. Nested objects for one name
// undo each other in reverse order.
struct ScopedEnv {
    std::string name;
    std::string old;
    bool had;
    ScopedEnv(const char* n, const std::string& v) : name(n) {
        const char* o = getenv(n);
        had = o != nullptr;
        // Copied before setenv, which may invalidate the pointer from getenv.
        if (o) old = o;
        setenv(n, v.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

// A fresh directory that is removed with all its contents. The tests declare it first, so it goes
// after the objects that refer to it.
struct TempDir {
    fs::path path;
    TempDir() {
        char tmpl[] = "/tmp/qx_shell_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(path); }
};

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::u16string U(const fs::path& p) { return qx::WinPath(p.string()); }

} // namespace

TEST(ShellOpen, RequestsGoToTheLogWhenOneIsNamed) {
    TempDir dir;
    fs::path log = dir.path / "requests.log";
    ScopedEnv env("QX_SHELL_EXECUTE_LOG", log.string());
    fs::path doc = dir.path / "manual file.pdf";
    std::ofstream(doc) << "x";

    // ShellExecute reports success by a value above 32 and an error by a code up to 32. The 42
    // only marks success and is not compared itself.
    struct Case {
        const char16_t* verb;
        std::u16string file;
        const char16_t* params;
        std::u16string directory;
        UINT_PTR expected; // > 32: logged
        std::string line;  // expected log line when logged
    } cases[] = {
        {u"open", u"https://example.org/a?b=1&c=2", nullptr, u"", 42,
         "open\thttps://example.org/a?b=1&c=2\t\t\n"},
        {nullptr, U(doc), u"-x", u"", 42, "open\t" + doc.string() + "\t-x\t\n"},
        {u"OPEN", u"manual file.pdf", nullptr, U(dir.path), 42,
         "OPEN\t" + doc.string() + "\t\t" + qx::ToUtf8(U(dir.path)) + "\n"},
        {u"open", U(dir.path / "missing.pdf"), nullptr, u"", SE_ERR_FNF, ""},
        {u"open", U(dir.path / "nofolder" / "missing.pdf"), nullptr, u"", SE_ERR_PNF, ""},
        {u"print", U(doc), nullptr, u"", SE_ERR_NOASSOC, ""},
        {u"open", u"", nullptr, u"", SE_ERR_FNF, ""},
    };
    std::string expectedLog;
    for (auto& c : cases) {
        SCOPED_TRACE(qx::ToUtf8(c.file));
        UINT_PTR r = (UINT_PTR)ShellExecuteW(nullptr, c.verb, c.file.c_str(), c.params,
                                            c.directory.empty() ? nullptr : c.directory.c_str(), SW_SHOW);
        // Failed requests add nothing to the expected text, so comparing the whole log also shows
        // that they were not written.
        if (c.expected > 32) {
            EXPECT_GT(r, 32u);
            expectedLog += c.line;
        } else {
            EXPECT_EQ(r, c.expected);
        }
    }
    EXPECT_EQ(ReadAll(log), expectedLog);

    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.lpFile = u"mailto:support@example.org";
    EXPECT_TRUE(ShellExecuteExW(&info));
    EXPECT_GT((UINT_PTR)info.hInstApp, 32u);
    // The folder is missing as well as the file, so the path error is expected and not the file
    // error.
    info.lpFile = u"/no/such/file";
    EXPECT_FALSE(ShellExecuteExW(&info));
    EXPECT_EQ((UINT_PTR)info.hInstApp, (UINT_PTR)SE_ERR_PNF);
    // A size that does not match the structure must be refused.
    info.cbSize = 8;
    EXPECT_FALSE(ShellExecuteExW(&info));
}

TEST(ShellOpen, OpensThroughXdgOpenWithTheTargetAsOneArgument) {
    TempDir dir;
    // A named log would take the request, and xdg-open would not be run.
    unsetenv("QX_SHELL_EXECUTE_LOG");
    fs::path bin = dir.path / "bin";
    fs::create_directory(bin);
    fs::path out = dir.path / "args.txt";
    {
        std::ofstream s(bin / "xdg-open");
        // Writes the argument count and the first argument to a temporary file and then renames
        // it, so the waiting test cannot read half an answer.
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << out.string() << ".tmp\"\nmv \"" << out.string()
          << ".tmp\" \"" << out.string() << "\"\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* oldPath = getenv("PATH");
    ScopedEnv path("PATH", bin.string() + ":" + (oldPath ? oldPath : "/usr/bin:/bin"));

    // A name a shell would split and expand.
    fs::path doc = dir.path / "a b;touch $(echo pwned)&.txt";
    std::ofstream(doc) << "x";
    UINT_PTR r = (UINT_PTR)ShellExecuteW(nullptr, u"open", U(doc).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    ASSERT_GT(r, 32u);
    // The call does not wait for the opener, so the test looks for its answer for up to ten
    // seconds.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(out) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The count of 1 shows that the spaces in the name did not split it.
    EXPECT_EQ(ReadAll(out), "1\n" + doc.string() + "\n");
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(dir.path / "pwned"));

    // No opener installed.
    ScopedEnv empty("PATH", (dir.path / "none").string());
    EXPECT_EQ((UINT_PTR)ShellExecuteW(nullptr, u"open", U(doc).c_str(), nullptr, nullptr, SW_SHOW),
              (UINT_PTR)SE_ERR_NOASSOC);
}
