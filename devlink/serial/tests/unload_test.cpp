// Unloading the library while a device is open. Each case runs in a fresh
// process (this program started again for this test alone), so that the
// library is loaded there by this case only; a hang fails the case when its
// time runs out instead of blocking the test run.
#include "devlink.h"
#include "testersim.h"

#include "win/comm_map.h"
#include "win/modules.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const char kCaseVariable[] = "QX_UNLOAD_CASE";
const DWORD kCom = 61;

struct UnloadCase {
    const char* name;
    bool closeFirst;     // CloseDevice for every device before FreeLibrary
    bool expectUnmapped; // the library is gone after FreeLibrary
};
const UnloadCase kCases[] = {
    {"device still open", false, false},
    {"devices closed first", true, true},
};

std::atomic<int> g_records{0};
void WINAPI Count(DWORD_PTR, DWORD, const _STRACE* rec) {
    if (rec->bType == 0x50) ++g_records;
}

bool WaitRecords(int n) {
    for (int i = 0; i < 500 && g_records < n; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return g_records >= n;
}

// The body of one case, in the child process.
void RunCase(const UnloadCase& c) {
    testersim::TesterSim sim;
    ASSERT_TRUE(sim.OpenPty());
    ASSERT_TRUE(qx::AddComPort(kCom, sim.PortPath().c_str(), u"Zodov Test Port"));
    const DWORD devId = 0x01000011u | kCom << 8;

    HMODULE h = LoadLibraryW(u"QXSerial.dll");
    ASSERT_NE(h, nullptr);
    auto create = reinterpret_cast<PFN_CreateDevice>(GetProcAddress(h, "CreateDevice"));
    auto close = reinterpret_cast<PFN_CloseDevice>(GetProcAddress(h, "CloseDevice"));
    ASSERT_TRUE(create && close);
    ASSERT_EQ(create(devId, 0, Count, Count), int(kCom));
    ASSERT_TRUE(sim.Connect());
    sim.SendRecord(0x50, {1});
    ASSERT_TRUE(WaitRecords(1));

    if (c.closeFirst) {
        ASSERT_TRUE(close(0xFFFFFFFF));
    }
    ASSERT_TRUE(FreeLibrary(h));
    EXPECT_EQ(GetModuleHandleW(u"QXSerial.dll") == nullptr, c.expectUnmapped);
    if (!c.closeFirst) {
        // The link goes on serving the tester until the process ends.
        sim.SendRecord(0x50, {2});
        EXPECT_TRUE(WaitRecords(2));
    }
    // The process then ends normally, with whatever is left running.
}

// Starts this program for one case and waits for it, at most timeoutMs.
// Returns the wait status, or -1 when the child had to be killed.
int RunChild(size_t index, int timeoutMs) {
    pid_t pid = fork();
    if (pid == 0) {
        setenv(kCaseVariable, std::to_string(index).c_str(), 1);
        const char* filter = "--gtest_filter=SerialUnload.*";
        execl("/proc/self/exe", "qxserial_tests", filter, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) return -2;
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

TEST(SerialUnload, FreeLibraryNeitherHangsNorPullsTheCode) {
    if (const char* child = getenv(kCaseVariable)) {
        RunCase(kCases[strtoul(child, nullptr, 10) % std::size(kCases)]);
        return;
    }
    for (size_t i = 0; i < std::size(kCases); ++i) {
        int status = RunChild(i, 30000);
        ASSERT_NE(status, -1) << kCases[i].name << ": the process hangs";
        ASSERT_GE(status, 0) << kCases[i].name;
        EXPECT_FALSE(WIFSIGNALED(status)) << kCases[i].name << ": signal " << WTERMSIG(status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << kCases[i].name;
    }
}

} // namespace
