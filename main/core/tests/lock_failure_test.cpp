// A trace opened where the file system gives no locks: the open fails, and
// the user is told that reason in the program's language, not that another
// program uses the file.
#include "startup_fixture.h"
#include "trace_files.h"

// Xlib's None, from a test compiled in the same unit, would replace the
// holder's enumerator of that name.
#ifdef None
#undef None
#endif
#include "testkit/lock_holder.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace lock_failure_test {
namespace {

using namespace startup_test;

class LockFailure : public StartupFixture {};

TEST_F(LockFailure, ATraceWhereNoLockCanBeHadIsToldWithThatReason) {
    const fs::path trace = fs::path("/tmp") / ("qx-nolocks-" + std::to_string(::getppid()) + ".qtf");
    if (getenv("QX_LOCKS_REFUSED")) {
        // The program run again, where the kernel refuses its locks once it started.
        ASSERT_TRUE(Start());
        ASSERT_TRUE(qx::testkit::RefuseLocksOfThisThread(ENOLCK));
        EXPECT_EQ(app_->OpenDocumentFile(WinPath(trace).c_str()), nullptr);
        qx::testkit::Pump();
        size_t told = 0;
        for (const auto& box : Boxes()) {
            EXPECT_EQ(box.find(u"utilisé par un autre programme"), std::u16string::npos) << qx::ToUtf8(box);
            told += box.find(u"le système de fichiers n'a pas pu verrouiller le fichier") != std::u16string::npos;
        }
        EXPECT_EQ(told, 1u);
        return;
    }
    const fs::path mine = fs::path("/tmp") / ("qx-nolocks-" + std::to_string(::getpid()) + ".qtf");
    ASSERT_TRUE(trace_files::Write(mine, {{STRACE_DCH_TN, {1, 2, 3}}}));
    const std::string before = [&] {
        std::ifstream in(mine, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const int status = qx::testkit::RunSelfCase("LockFailure.ATraceWhereNoLockCanBeHadIsToldWithThatReason",
                                                "QX_LOCKS_REFUSED", "1", 20000);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::ifstream in(mine, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before) << "the file is as it was";
    in.close();
    // Where locks can be had, it opens.
    ASSERT_TRUE(Start());
    EXPECT_NE(app_->OpenDocumentFile(WinPath(mine).c_str()), nullptr);
    Stop();
    fs::remove(mine);
}

} // namespace
} // namespace lock_failure_test
