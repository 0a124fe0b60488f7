// The simulator's own block codec, its script checker and the name of its
// pseudo-terminal.
#include "simscript.h"
#include "testersim.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace testersim {
namespace {

TEST(SimBlocks, EncodesAndFindsBlocksInNoise) {
    Bytes b = MakeBlock(kBlockX75, 0, {0x01});
    EXPECT_EQ(b, (Bytes{0x0F, 0x40, 0x00, 0x00, 0x03, 0x01, 0xBC, 0x10}));
    Bytes stream = {0x33, 0x0F, 0x10}; // noise, a start byte among it
    Bytes second = MakeBlock(kBlockTrace, 7, {0x0F, 0x10, 0x0F});
    Bytes bad = MakeBlock(kBlockX75, 8, {1, 2}, true);
    stream.insert(stream.end(), b.begin(), b.end());
    stream.insert(stream.end(), bad.begin(), bad.end());
    stream.insert(stream.end(), second.begin(), second.end());
    BlockReader r;
    std::vector<Block> got;
    for (uint8_t c : stream)
        r.Feed(&c, 1, got); // byte by byte
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].payload, Bytes{0x01});
    EXPECT_EQ(got[1].seq, 7);
    EXPECT_EQ(got[1].payload, (Bytes{0x0F, 0x10, 0x0F}));
    EXPECT_EQ(r.BadBlocks(), 2u); // the noise start byte, and the bad checksum
    EXPECT_EQ(r.DamagedBytes(), 3u + bad.size());
}

TEST(SimScript, ChecksEveryLineBeforeRunning) {
    TesterSim sim; // not opened: a script that fails the check sends nothing
    ScriptRunner runner(sim);
    std::string error;
    EXPECT_TRUE(runner.Check("# comment\n\nrecord 0x50 clock=900 0102 03\nmeasprot 0xFE 00\n"
                             "timeref 2024-02-29 23:59:59.999 clock=5\ntimeref pc\nsrcmap first=1 5 6 7\n"
                             "rate 5\nexpect 0xFD count=2 timeout=100\nexpect-frame DISC\nmute on\ndrop 2\n"
                             "text 1 Hello tester\nled 255 0x15\ncursor 0 12\npicture 128 64 n=3\npalette\n"
                             "screen 2 last n=1\nscreen rect=0,10,320,20 block=500\nscreens 3\n",
                             &error))
        << error;
    struct Case {
        const char* text;
        const char* error;
    } bad[] = {
        {"connect\nrecord\n", "line 2: usage: record TYPE [clock=N] [flag=N] [HEX...]"},
        {"record 0x100\n", "line 1: usage: record TYPE [clock=N] [flag=N] [HEX...]"},
        {"record 0x50 012\n", "line 1: usage: record TYPE [clock=N] [flag=N] [HEX...]"},
        {"record 0x50 colour=1\n", "line 1: unknown option colour"},
        {"measprot 0xFE clock=1\n", "line 1: usage: measprot TYPE [flag=N] [HEX...]"},
        {"expect-frame XYZ\n", "line 1: usage: expect-frame KIND [count=N] [timeout=MS]"},
        {"timeref 2024-01-01\n",
         "line 1: usage: timeref YYYY-MM-DD HH:MM:SS[.mmm] [clock=N] | timeref pc [clock=N]"},
        {"fly away\n", "line 1: unknown command fly"},
        {"screen rect=0,0,330,20\n", "line 1: rect=X0,Y0,X1,Y1 within 320 x 240"},
        {"screens 17\n", "line 1: usage: screens N"},
        {"led 1\n", "line 1: usage: led N VALUE"},
    };
    for (const Case& c : bad) {
        EXPECT_FALSE(runner.Run(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

// The name a port is registered under leads to this simulator's terminal
// and to nothing once it closed, even when the next terminal (of this or
// any process) takes the same number.
TEST(SimPty, TheRegisteredNameGoesWithItsTerminal) {
    TesterSim first;
    ASSERT_TRUE(first.OpenPty());
    const std::string name = first.PortPath();
    const std::string device = first.DevicePath();
    EXPECT_EQ(device.rfind("/dev/pts/", 0), 0u);
    EXPECT_NE(name, device);
    char target[256] = {};
    ASSERT_GT(readlink(name.c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), device);
    first.Close();

    TesterSim next;
    ASSERT_TRUE(next.OpenPty());
    const int fd = open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    EXPECT_LT(fd, 0) << name << " still leads to " << next.DevicePath();
    if (fd >= 0) close(fd);
    EXPECT_NE(next.PortPath(), name);
}

} // namespace
} // namespace testersim
