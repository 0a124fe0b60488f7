// Each way a file operation fails on a real file system gives its own Win32
// code, with its own text: a read-only file system, a name the file system
// refuses, a name too long, a loop of links, a file past the size a file may
// have, a full disk. Both a plain create and a whole-file save are tried, so
// that a failure met outside the file object's own write is told the same.
#include <windows.h>

#include "win/errors.h"
#include "win/file_replace.h"
#include "win/file_too_large.h"
#include "win/link_loop.h"
#include "win/codepage.h"

#include "testkit/mounted_disks.h"
#include "testkit/small_disk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace failure_reasons_test {
namespace {

namespace fs = std::filesystem;
namespace tk = qx::testkit;

std::u16string Win(const std::string& path) {
    return qx::FromUtf8(path);
}

// The code creating the file gives (0: it worked; the file goes again).
DWORD CreateError(const std::string& path) {
    HANDLE h = CreateFileW(Win(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(h);
    unlink(path.c_str());
    return 0;
}

// The code saving `bytes` bytes as the file's whole contents gives.
DWORD SaveError(const std::string& path, size_t bytes) {
    const std::string contents(bytes, 'x');
    return qx::ReplaceFileContentsAt(path, contents.data(), contents.size()) ? 0 : GetLastError();
}

// While it lives, no file of the process may grow past `bytes`.
struct FileSizeLimit {
    rlimit old{};
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limit = old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }
};

TEST(FailureReasons, EachFailureOfAFileHasItsOwnCodeAndText) {
    char tmpl[] = "/tmp/qx_reasons_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    symlink((dir + "/loop_b").c_str(), (dir + "/loop_a").c_str());
    symlink((dir + "/loop_a").c_str(), (dir + "/loop_b").c_str());

    tk::ReadOnlyDisk readOnly;
    tk::FatDisk fat;
    tk::SmallDisk small(64 * 1024);
    struct Case {
        const char* what;
        std::function<std::string()> path; // empty: no harness here
        const std::string* why;
        DWORD expected;
        size_t bytes = 16;
        rlim_t sizeLimit = RLIM_INFINITY;
    } const cases[] = {
        {"a read-only file system", [&] { return readOnly.Mounted() ? readOnly.Path() + "/new.qtf" : ""; },
         &readOnly.Why(), ERROR_WRITE_PROTECT},
        {"a file of a read-only file system", [&] { return readOnly.Mounted() ? readOnly.Path() + "/kept" : ""; },
         &readOnly.Why(), ERROR_WRITE_PROTECT},
        {"a name the FAT volume refuses", [&] { return fat.Mounted() ? fat.Path() + "/a?b.qtf" : ""; },
         &fat.Why(), ERROR_INVALID_NAME},
        {"a name too long", [&] { return dir + "/" + std::string(300, 'n') + ".qtf"; }, nullptr,
         ERROR_FILENAME_EXCED_RANGE},
        {"a loop of links", [&] { return dir + "/loop_a/trace.qtf"; }, nullptr, ERROR_CANT_RESOLVE_FILENAME},
        {"a file past the size a file may have", [&] { return dir + "/big.qtf"; }, nullptr, ERROR_FILE_TOO_LARGE,
         64 * 1024, 4096},
        {"a full disk", [&] { return small.Mounted() && small.Fill() ? small.Path() + "/full.qtf" : ""; },
         &small.Why(), ERROR_DISK_FULL, 64 * 1024},
    };
    std::set<std::string> texts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        texts.insert(qx::Win32ErrorText(c.expected));
        const std::string path = c.path();
        if (path.empty()) {
            // Told, not hidden: the case needs root or a kernel module.
            std::cerr << "[ SKIPPED  ] " << c.what << ": " << (c.why ? *c.why : "") << "\n";
            continue;
        }
        FileSizeLimit limit(c.sizeLimit);
        // A full disk and the size limit let the file be made; its contents
        // fail.
        if (c.expected != ERROR_FILE_TOO_LARGE && c.expected != ERROR_DISK_FULL)
            EXPECT_EQ(CreateError(path), c.expected);
        EXPECT_EQ(SaveError(path, c.bytes), c.expected);
        EXPECT_FALSE(std::string(qx::Win32ErrorText(c.expected)).empty());
    }
    EXPECT_EQ(texts.size(), 6u) << "each failure its own text";
    small.Unfill();
    fs::remove_all(dir);
}

} // namespace
} // namespace failure_reasons_test
