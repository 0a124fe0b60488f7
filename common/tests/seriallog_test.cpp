// The port log under the process's file-size limit: the write that passes
// the limit fails, the log stops there, and the program goes on.
#include "seriallog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <vector>

namespace seriallog_test {
namespace {

namespace fs = std::filesystem;

TEST(SerialLogFileTest, TheFileSizeLimitStopsTheLogAndNothingElse) {
    char tmpl[] = "/tmp/qx_seriallog_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const char* oldTmp = getenv("TMPDIR");
    const std::string kept = oldTmp ? oldTmp : "";
    setenv("TMPDIR", tmpl, 1);
    CSerialLogFile log;
    ASSERT_TRUE(log.Create("COM_77.LOG"));
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit lim = old;
    lim.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
    const std::vector<char> line(100, 'x');
    for (int i = 0; i < 100; ++i)
        log.Write(line.data(), line.size());
    const bool open = log.IsOpen();
    const size_t written = log.Size();
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(open);
    EXPECT_EQ(written, 4096u);
    // Writing on does nothing.
    log.Write(line.data(), line.size());
    EXPECT_EQ(log.Size(), written);
    if (oldTmp)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
    fs::remove_all(tmpl);
}

} // namespace
} // namespace seriallog_test
