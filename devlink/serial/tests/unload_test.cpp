// Unloading the library with devices open or closed. Each case runs in a
// fresh process (this program started again for this test alone), so that
// the library is loaded there by this case only; a hang fails the case when
// its time runs out instead of blocking the test run.
#include "devlink.h"
#include "testersim.h"

#include "testkit/testkit.h"
#include "win/comm_map.h"
#include "win/modules.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace unload_test {

const char kCaseVariable[] = "QX_UNLOAD_CASE";
const char kReloadVariable[] = "QX_RELOAD_CASE";
const DWORD kComs[] = {61, 62};

struct UnloadCase {
    const char* name;
    bool closeFirst; // CloseDevice for every device before FreeLibrary
};
const UnloadCase kCases[] = {
    {"devices still open", false},
    {"devices closed first", true},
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

// How many descriptors of this process are open on the file.
int OpenDescriptors(const std::string& path) {
    int n = 0;
    DIR* d = opendir("/proc/self/fd");
    if (!d) return -1;
    while (const dirent* e = readdir(d)) {
        char target[PATH_MAX];
        std::string link = std::string("/proc/self/fd/") + e->d_name;
        ssize_t len = readlink(link.c_str(), target, sizeof target - 1);
        if (len > 0 && std::string(target, size_t(len)) == path) ++n;
    }
    closedir(d);
    return n;
}

// The body of one case, in the child process.
void RunCase(const UnloadCase& c) {
    std::unique_ptr<testersim::TesterSim> sims[std::size(kComs)];
    DWORD ids[std::size(kComs)];
    for (size_t i = 0; i < std::size(kComs); ++i) {
        sims[i] = std::make_unique<testersim::TesterSim>();
        ASSERT_TRUE(sims[i]->OpenPty());
        ASSERT_TRUE(qx::AddComPort(kComs[i], sims[i]->PortPath().c_str(), u"Zodov Test Port"));
        ASSERT_EQ(OpenDescriptors(sims[i]->DevicePath()), 1) << "only the simulator's own end";
        ids[i] = 0x01000011u | kComs[i] << 8;
    }

    HMODULE h = LoadLibraryW(u"QXSerial.dll");
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(qx::testkit::IsMappedFile("/QXSerial.so"));
    auto create = reinterpret_cast<PFN_CreateDevice>(GetProcAddress(h, "CreateDevice"));
    auto close = reinterpret_cast<PFN_CloseDevice>(GetProcAddress(h, "CloseDevice"));
    ASSERT_TRUE(create && close);
    for (size_t i = 0; i < std::size(kComs); ++i) {
        ASSERT_EQ(create(ids[i], 0, Count, Count), int(kComs[i]));
        ASSERT_TRUE(sims[i]->Connect());
        EXPECT_EQ(OpenDescriptors(sims[i]->DevicePath()), 2) << "the port is open";
        sims[i]->SendRecord(0x50, {1});
        ASSERT_TRUE(WaitRecords(int(i) + 1));
    }

    if (c.closeFirst) {
        ASSERT_TRUE(close(0xFFFFFFFF));
    }
    ASSERT_TRUE(FreeLibrary(h));
    const int delivered = g_records;

    EXPECT_FALSE(qx::testkit::IsMappedFile("/QXSerial.so")) << "the library is still mapped";
    EXPECT_EQ(GetModuleHandleW(u"QXSerial.dll"), nullptr);
    for (auto& sim : sims) {
        EXPECT_TRUE(sim->WaitFromPc(testersim::FrameKind::DISC, 1, 3000)) << "no DISC on " << sim->PortPath();
        EXPECT_EQ(OpenDescriptors(sim->DevicePath()), 1) << "the port is still open";
        for (int k = 0; k < 20; ++k)
            sim->SendRecord(0x50, {BYTE(k)});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(g_records.load(), delivered) << "callbacks after FreeLibrary returned";
}

// Loaded, a device opened, freed with the device open, loaded again at
// whatever address the loader picks and a device opened again: the process
// then ends with the library loaded and its device open, so that the end of
// the process closes what the second load holds, and only that.
void RunReloadCase() {
    testersim::TesterSim sim;
    ASSERT_TRUE(sim.OpenPty());
    ASSERT_TRUE(qx::AddComPort(kComs[0], sim.PortPath().c_str(), u"Zodov Test Port"));
    const DWORD id = 0x01000011u | kComs[0] << 8;
    // The card link library loaded and freed first, so that the serial
    // library may be mapped where it lay.
    HMODULE card = LoadLibraryW(u"QXCardWDM.dll");
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(FreeLibrary(card));
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        HMODULE h = LoadLibraryW(u"QXSerial.dll");
        ASSERT_NE(h, nullptr);
        auto create = reinterpret_cast<PFN_CreateDevice>(GetProcAddress(h, "CreateDevice"));
        ASSERT_NE(create, nullptr);
        ASSERT_EQ(create(id, 0, Count, Count), int(kComs[0]));
        ASSERT_TRUE(sim.Connect());
        sim.SendRecord(0x50, {BYTE(load)});
        ASSERT_TRUE(WaitRecords(load));
        if (load == 1) {
            ASSERT_TRUE(FreeLibrary(h));
            ASSERT_FALSE(qx::testkit::IsMappedFile("/QXSerial.so"));
            ASSERT_TRUE(sim.WaitFromPc(testersim::FrameKind::DISC, 1, 3000));
        }
    }
    ASSERT_TRUE(qx::testkit::IsMappedFile("/QXSerial.so"));
}

TEST(SerialUnload, FreeLibraryEndsEveryDeviceAndUnmaps) {
    if (const char* child = getenv(kCaseVariable)) {
        RunCase(kCases[strtoul(child, nullptr, 10) % std::size(kCases)]);
        return;
    }
    for (size_t i = 0; i < std::size(kCases); ++i) {
        int status = qx::testkit::RunSelfCase("SerialUnload.*", kCaseVariable, std::to_string(i), 30000);
        ASSERT_NE(status, -1) << kCases[i].name << ": the process hangs";
        EXPECT_FALSE(WIFSIGNALED(status)) << kCases[i].name << ": signal " << WTERMSIG(status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << kCases[i].name;
    }
}

TEST(SerialUnload, ReloadedAndLeftLoadedTheProcessEndsCleanly) {
    if (getenv(kReloadVariable)) {
        RunReloadCase();
        return;
    }
    const int status = qx::testkit::RunSelfCase("SerialUnload.ReloadedAndLeftLoadedTheProcessEndsCleanly",
                                                kReloadVariable, "1", 30000);
    ASSERT_NE(status, -1) << "the process hangs";
    EXPECT_FALSE(WIFSIGNALED(status)) << "signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "a failed check, or a sanitizer's report at the end of the process";
}

} // namespace unload_test

