// The testersim program as a person runs it: the options it takes together
// and the reason it gives for those it does not; Ctrl+C and SIGTERM end it
// at once, also in the middle of a script's sleep, with its pseudo-terminal
// closed and its COM number gone.
#include "simblock.h"
#include "simconfig.h"
#include "simprocess.h"
#include "tracefile.h"

#include "testkit/test_environment.h"
#include "win/codepage.h"
#include "win/comm_map.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace program_test {
namespace {

const ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(
    new qx::testkit::PrivateFoldersEnvironment("testersim_test", QX_TEST_BIN_DIR));

// A configuration file, a script that sleeps a minute, a trace file name
// and a protocol folder, in a folder of the test's own.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/testersim_prog_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        config = dir + "/tester.hcn";
        ASSERT_TRUE(testersim::SaveConfigFile(config, {testersim::MakeConfigRecord(1, 0, {1, 2, 3})}));
        script = dir + "/sleep.txt";
        std::ofstream(script) << "sleep 60000\n";
        protocols = dir + "/protocols";
        std::filesystem::create_directories(protocols);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The arguments with the test's files in place of their names.
    std::vector<std::string> Command(std::vector<std::string> args) const {
        for (std::string& a : args)
            a = a == "CONFIG" ? config : a == "SCRIPT" ? script : a == "FOLDER" ? protocols : a;
        args.insert(args.begin(), std::string(QX_TEST_BIN_DIR) + "/testersim");
        return args;
    }

    std::string dir, config, script, protocols;
};

TEST_F(ProgramTest, TakesTheOptionsThatCombineAndSaysWhichDoNot) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* refusal; // first line of a refusal; null: it runs
    } cases[] = {
        {"the README's configuration tester", {"--config", "CONFIG"}, nullptr},
        {"configuration and stored protocols", {"--config", "CONFIG", "--protocols", "FOLDER"}, nullptr},
        {"configuration with a remote type", {"--config", "CONFIG", "--remote", "--type", "70"}, nullptr},
        {"script and replay", {"--script", "SCRIPT", "--replay", "x.qtf"},
         "testersim: --script and --replay exclude each other"},
        {"configuration and script", {"--config", "CONFIG", "--script", "SCRIPT"},
         "testersim: --config and --protocols answer the PC until stopped: not with --script or --replay"},
        {"an option without its value", {"--config"}, "testersim: unknown option or missing value: --config"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testersim::SimProcess program;
        ASSERT_TRUE(program.Start(Command(c.args)));
        if (!c.refusal) {
            EXPECT_EQ(program.Line().rfind("port /dev/", 0), 0u);
            EXPECT_EQ(program.Stop(), 0);
            continue;
        }
        EXPECT_EQ(program.Line(), c.refusal);
        EXPECT_EQ(program.Line().rfind("usage: testersim", 0), 0u);
        EXPECT_EQ(program.Wait(5000), 2);
    }
}

TEST_F(ProgramTest, HelpPrintsTheUsageAndSucceeds) {
    testersim::SimProcess program;
    ASSERT_TRUE(program.Start(Command({"--help"})));
    EXPECT_EQ(program.Line().rfind("usage: testersim", 0), 0u);
    EXPECT_EQ(program.Wait(5000), 0);
}

// Each value is checked before the simulator opens a port or takes a COM
// number: a refused value says which and why, ends with status 2, and
// leaves the COM number unregistered.
TEST_F(ProgramTest, RefusesABadValueBeforeItOpensOrRegistersAnything) {
    const DWORD com = 120;
    const std::string comText = std::to_string(com);
    const struct {
        std::vector<std::string> args;
        std::string refusal; // its whole first line, or the start of it
    } cases[] = {
        {{"--com", "abc"}, "testersim: --com takes a number from 1 to 255, not \"abc\""},
        {{"--com", "0"}, "testersim: --com takes a number from 1 to 255, not \"0\""},
        {{"--com", "256"}, "testersim: --com takes a number from 1 to 255, not \"256\""},
        {{"--com", comText, "--type", "abc"},
         "testersim: --type takes a number from 0 to 65535, not \"abc\""},
        {{"--com", comText, "--wait", "-1"}, "testersim: --wait takes a number from 0 to 86400, not \"-1\""},
        {{"--com", comText, "--baud", "9600x"},
         "testersim: --baud takes a number from 1 to 4000000, not \"9600x\""},
        {{"--com", comText, "--display", "big"},
         "testersim: --display takes text, led or color, not \"big\""},
        {{"--com", comText, "--protocols", "/nonexistent"},
         "testersim: --protocols: cannot read /nonexistent: No such file or directory"},
        {{"--com", comText, "--protocols", "CONFIG"},
         "testersim: --protocols: " + config + " is a file, not a folder"},
        {{"--com", comText, "--script", "/nonexistent/script.txt"},
         "testersim: --script: cannot read /nonexistent/script.txt: No such file or directory"},
        {{"--com", comText, "--script", "FOLDER"},
         "testersim: --script: " + protocols + " is a folder, not a file"},
        // A configuration given as a script: its header holds zero bytes.
        {{"--com", comText, "--script", "CONFIG"},
         "testersim: --script: " + config + " is no script: it holds binary data (byte 0x"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> args = Command(c.args);
        SCOPED_TRACE(args.back());
        testersim::SimProcess program;
        ASSERT_TRUE(program.Start(args));
        const std::string first = program.Line();
        EXPECT_EQ(first.rfind(c.refusal, 0), 0u) << first;
        EXPECT_EQ(program.Line().rfind("usage: testersim", 0), 0u);
        EXPECT_EQ(program.Wait(5000), 2);
        EXPECT_EQ(qx::ComPortPath(com), "") << "nothing registered";
    }
    // A script line that cannot run is told before anything is opened too.
    std::ofstream(script) << "sleep 100\nnot-a-command\n";
    testersim::SimProcess program;
    ASSERT_TRUE(program.Start(Command({"--com", comText, "--script", "SCRIPT"})));
    EXPECT_EQ(program.Line().rfind("testersim: --script: " + script + ": line 2:", 0), 0u);
    EXPECT_EQ(program.Wait(5000), 2);
    EXPECT_EQ(qx::ComPortPath(com), "");
}

// A second simulator asked for a number that a running one holds is
// refused and leaves the first one's number alone; once the first ended,
// the number is free again.
TEST_F(ProgramTest, ASecondSimulatorIsRefusedTheNumberTheFirstHolds) {
    const DWORD com = 121;
    testersim::SimProcess first;
    ASSERT_TRUE(first.Start(Command({"--remote", "--com", std::to_string(com)})));
    const std::string port = first.Line();
    ASSERT_EQ(port.rfind("port /dev/", 0), 0u);
    ASSERT_EQ(first.Line(), "COM" + std::to_string(com));

    testersim::SimProcess second;
    ASSERT_TRUE(second.Start(Command({"--remote", "--com", std::to_string(com)})));
    EXPECT_EQ(second.Line(), "testersim: COM" + std::to_string(com) + " is held by another running simulator");
    EXPECT_EQ(second.Wait(5000), 1);
    // The number names the simulator's own name of its terminal.
    std::error_code ec;
    EXPECT_EQ(std::filesystem::canonical(qx::ComPortPath(com), ec).string(), port.substr(5))
        << "the first simulator keeps its number";

    EXPECT_EQ(first.Stop(), 0);
    EXPECT_EQ(qx::ComPortPath(com), "");
    testersim::SimProcess third;
    ASSERT_TRUE(third.Start(Command({"--remote", "--com", std::to_string(com)})));
    EXPECT_EQ(third.Line().rfind("port /dev/", 0), 0u);
    EXPECT_EQ(third.Line(), "COM" + std::to_string(com));
    EXPECT_EQ(third.Stop(), 0);
}

// A number another program put in the map while the simulator ran stays
// when the simulator ends: it takes away only what names its own port.
TEST_F(ProgramTest, EndingRemovesOnlyTheNumberThatStillNamesItsPort) {
    const DWORD com = 122;
    testersim::SimProcess program;
    ASSERT_TRUE(program.Start(Command({"--remote", "--com", std::to_string(com)})));
    ASSERT_EQ(program.Line().rfind("port /dev/", 0), 0u);
    ASSERT_EQ(program.Line(), "COM" + std::to_string(com));
    ASSERT_TRUE(qx::AddComPort(com, "/dev/null", u"Another port"));
    EXPECT_EQ(program.Stop(), 0);
    EXPECT_EQ(qx::ComPortPath(com), "/dev/null");
    qx::RemoveComPort(com);
}

// A replay file must be a trace file and a configuration file a
// configuration: told before a port is opened or a number registered, with
// the option and the reason, status 2.
TEST_F(ProgramTest, AFileOfAnotherKindIsRefusedBeforeAPortOpens) {
    // A protocol container's header, and a trace file of one record.
    const std::string hmp = dir + "/result.hmp";
    std::string header("\x2a\0\0\0\3\0", 6);
    std::string type = "Tarvo GmbH Vorn.- Meas. Protocol V6";
    type.resize(36, '\0');
    std::ofstream(hmp, std::ios::binary) << header << type << std::string(4, '\0');
    const std::string trace = dir + "/trace.qtf";
    {
        const std::u16string wide = qx::FromUtf8(trace);
        CTraceFile file;
        int none = 0;
        ASSERT_TRUE(file.Open(wide.c_str(), nullptr, &none, FALSE, FALSE, FALSE));
        std::vector<BYTE> buf(STRACE_HEADER_SIZE + 1);
        auto* rec = reinterpret_cast<_STRACE*>(buf.data());
        rec->bType = 0x50;
        rec->wLen = 1;
        ASSERT_TRUE(file.AppendRecord(rec));
        ASSERT_TRUE(file.Close());
    }
    const DWORD com = 123;
    const struct {
        std::vector<std::string> args;
        std::string refusal; // empty: it runs
    } cases[] = {
        {{"--replay", hmp}, "testersim: --replay: " + hmp + " is no trace file"},
        {{"--replay", "CONFIG"}, "testersim: --replay: " + config + " is no trace file"},
        {{"--replay", "SCRIPT"}, "testersim: --replay: " + script + " is no trace file"},
        {{"--replay", dir + "/gone.qtf"},
         "testersim: --replay: cannot read " + dir + "/gone.qtf: No such file or directory"},
        {{"--replay", "FOLDER"}, "testersim: --replay: " + protocols + " is a folder, not a file"},
        {{"--config", hmp},
         "testersim: --config: " + hmp +
             " is no configuration file (its file type is \"Tarvo GmbH Vorn.- Meas. Protocol V6\")"},
        {{"--config", trace}, "testersim: --config: " + trace + " is no configuration file"},
        {{"--config", "SCRIPT", "--protocols", "FOLDER"},
         "testersim: --config: " + script + " is no configuration file"},
        {{"--config", dir + "/gone.hcn"},
         "testersim: --config: cannot read " + dir + "/gone.hcn: No such file or directory"},
        {{"--replay", trace}, ""},
        {{"--config", "CONFIG"}, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--com", std::to_string(com)});
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        testersim::SimProcess program;
        ASSERT_TRUE(program.Start(Command(args)));
        if (c.refusal.empty()) {
            EXPECT_EQ(program.Line().rfind("port /dev/", 0), 0u);
            EXPECT_EQ(program.Line(), "COM" + std::to_string(com));
            program.Stop();
            continue;
        }
        EXPECT_EQ(program.Line(), c.refusal);
        EXPECT_EQ(program.Line().rfind("usage: testersim", 0), 0u);
        EXPECT_EQ(program.Wait(5000), 2);
        EXPECT_EQ(qx::ComPortPath(com), "") << "nothing registered";
    }
}

// The PC's end of the line, raw: it answers the tester's SABME with UA and
// keeps every frame the tester sent.
class RawPc {
public:
    explicit RawPc(const std::string& port) : fd_(open(port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {
        struct termios t;
        if (fd_ >= 0 && tcgetattr(fd_, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(fd_, TCSANOW, &t);
        }
    }
    ~RawPc() {
        if (fd_ >= 0) close(fd_);
    }
    RawPc(const RawPc&) = delete;
    RawPc& operator=(const RawPc&) = delete;
    bool Open() const { return fd_ >= 0; }

    // Reads until a frame the tester sent satisfies pred, answering its
    // SABMEs when answer is set; false when none did within the time.
    bool WaitFor(const std::function<bool(const testersim::Bytes&)>& pred, int ms, bool answer) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            struct pollfd p = {fd_, POLLIN, 0};
            uint8_t buf[4096];
            if (poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = read(fd_, buf, sizeof buf);
            if (n <= 0) continue;
            std::vector<testersim::Block> blocks;
            reader_.Feed(buf, size_t(n), blocks);
            for (const testersim::Block& b : blocks) {
                if (b.type != testersim::kBlockX75) continue;
                const testersim::FrameInfo f = testersim::DescribeFrame(b.payload);
                if (answer && f.kind == testersim::FrameKind::SABME) {
                    const testersim::Bytes ua = testersim::MakeBlock(testersim::kBlockX75, seq_++, {1, 0x73});
                    if (write(fd_, ua.data(), ua.size()) != ssize_t(ua.size())) return false;
                }
                if (pred(b.payload)) return true;
            }
        }
        return false;
    }

private:
    int fd_;
    testersim::BlockReader reader_;
    uint8_t seq_ = 0;
};

// A PC program that ends and starts anew while the tester stays: the new
// one waits for the link, and the tester, which polls its idle link, finds
// the PC gone, sets the link up again and sends its identity anew.
TEST_F(ProgramTest, APcStartedAnewIsTakenAgain) {
    testersim::SimProcess program;
    ASSERT_TRUE(program.Start(Command({"--remote", "--com", "124"})));
    const std::string line = program.Line();
    ASSERT_EQ(line.rfind("port /dev/", 0), 0u);
    const std::string port = line.substr(5);
    auto identity = [](const testersim::Bytes& f) {
        return f.size() > 3 && testersim::DescribeFrame(f).kind == testersim::FrameKind::I && f[3] == 0xF2;
    };
    {
        RawPc first(port);
        ASSERT_TRUE(first.Open());
        ASSERT_TRUE(first.WaitFor(identity, 20000, true)) << "the first PC is given the identity";
    }
    RawPc second(port);
    ASSERT_TRUE(second.Open());
    // The idle poll (5 s), its repeats and the new SABME: well within a minute.
    EXPECT_TRUE(second.WaitFor(
        [](const testersim::Bytes& f) {
            return testersim::DescribeFrame(f).kind == testersim::FrameKind::SABME;
        },
        60000, false));
    EXPECT_TRUE(second.WaitFor(identity, 20000, true)) << "the PC started anew is given the identity";
    EXPECT_EQ(program.Stop(), 0);
}

TEST_F(ProgramTest, StopSignalsEndItAtOnceWhateverItDoes) {
    const struct {
        const char* name;
        int signal;
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {"Ctrl+C in a script's sleep", SIGINT, {"--script", "SCRIPT"}, 1},
        {"SIGTERM in a script's sleep", SIGTERM, {"--script", "SCRIPT"}, 1},
        {"SIGTERM while it offers the link", SIGTERM, {"--config", "CONFIG"}, 0},
        {"Ctrl+C while it offers the link", SIGINT, {"--remote"}, 0},
    };
    DWORD com = 90;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--com", std::to_string(++com)});
        testersim::SimProcess program;
        ASSERT_TRUE(program.Start(Command(args)));
        const std::string port = program.Line();
        ASSERT_EQ(port.rfind("port /dev/", 0), 0u);
        ASSERT_EQ(program.Line(), "COM" + std::to_string(com));
        // The PC's end of the line, open as a PC program holds it.
        const int line = open(port.substr(5).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(line, 0);
        ASSERT_TRUE(program.Signal(c.signal));
        // Far less than the script's minute.
        EXPECT_EQ(program.Wait(5000), c.status);
        struct pollfd p = {line, POLLIN, 0};
        EXPECT_EQ(poll(&p, 1, 1000), 1);
        EXPECT_TRUE(p.revents & POLLHUP) << "the pseudo-terminal is closed";
        close(line);
        EXPECT_EQ(qx::ComPortPath(com), "");
    }
}

} // namespace
} // namespace program_test
