// The testersim program as a person tries a trace with it: started first,
// on a pseudo-terminal under its own COM number, while the PC opens the
// port through the built library only later. The program keeps offering
// the link until the PC is there.
#include "link_fixture.h"

#include "simprocess.h"
#include "tracefile.h"

#include "win/codepage.h"
#include "win/paths.h"

#include <thread>

namespace simprogram_test {
namespace {

constexpr DWORD kCom = 71;

struct FileRecord {
    BYTE type;
    Bytes data;
};

// A trace file of the records, 100 ms apart, with a link status record
// among them that a replay leaves out.
bool WriteTrace(const std::string& path, const std::vector<FileRecord>& records) {
    WCHAR wpath[512];
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wpath, 512);
    CTraceFile file;
    int none = 0;
    if (!file.Open(wpath, nullptr, &none, FALSE, FALSE, FALSE)) return false;
    for (size_t i = 0; i <= records.size(); ++i) {
        const bool status = i == records.size() / 2;
        const FileRecord r = status ? FileRecord{STRACE_LINK_STATUS, {1, 0, 0, 0}}
                                    : records[i - (i > records.size() / 2 ? 1 : 0)];
        std::vector<BYTE> buf(STRACE_HEADER_SIZE + r.data.size());
        _STRACE* rec = reinterpret_cast<_STRACE*>(buf.data());
        SYSTEMTIME st{2023, 9, 0, 12, 8, 15, 0, WORD(i * 100)};
        PackTraceTime(&rec->stTime, st);
        rec->bType = r.type;
        rec->wLen = WORD(r.data.size());
        if (!r.data.empty()) memcpy(rec->abData, r.data.data(), r.data.size());
        if (!file.AppendRecord(rec)) return false;
    }
    return file.Close() != FALSE;
}

class SimProgramTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (dll.CloseDevice) dll.CloseDevice(kDevId);
        sim.Stop();
    }
    // The program under COM71 with the options; its first two lines name the port.
    void StartSim(const std::vector<std::string>& options) {
        ASSERT_NE(dll.module, nullptr) << "QXSerial.dll not found";
        std::vector<std::string> args = {std::string(QX_TEST_BIN_DIR) + "/testersim", "--com",
                                         std::to_string(kCom)};
        args.insert(args.end(), options.begin(), options.end());
        ASSERT_TRUE(sim.Start(args));
        EXPECT_EQ(sim.Line().rfind("port /dev/", 0), 0u);
        ASSERT_EQ(sim.Line(), "COM" + std::to_string(kCom));
    }
    // The PC opens the port after the simulator offered the link for a while.
    void OpenAfter(int ms, Recorder& rec) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        ASSERT_EQ(dll.CreateDevice(kDevId, rec.Ctx(), Recorder::OnTrace, Recorder::OnMeasProt), int(kCom));
    }

    // The simulator's replay reached the PC whole: every record, in order,
    // with its type and data, and the simulator ended.
    void ExpectReplayed(const std::vector<FileRecord>& records) {
        ASSERT_TRUE(rec.WaitData(records.size(), 20000)) << rec.Data().size() << " records arrived";
        EXPECT_EQ(sim.Wait(20000), 0) << sim.Rest(1000);
        const std::vector<SeenRecord> got = rec.Data();
        ASSERT_EQ(got.size(), records.size());
        for (size_t i = 0; i < records.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].Type(), records[i].type);
            EXPECT_EQ(got[i].data, records[i].data);
        }
    }

    static constexpr DWORD kDevId = 0x01000011u | kCom << 8;
    SerialDll& dll = SerialDll::Get();
    testersim::SimProcess sim;
    // Told of the link's loss once the simulator has ended: it lives until
    // TearDown has closed the device.
    Recorder rec;
};

TEST_F(SimProgramTest, ReplayStartedFirstDeliversEveryRecordInOrder) {
    std::vector<FileRecord> records;
    for (int i = 0; i < 24; ++i)
        records.push_back({BYTE(i % 3 == 0   ? STRACE_DCH_TN
                                : i % 3 == 1 ? STRACE_DCH_NT
                                             : STRACE_TEST_TRACE),
                           Bytes(size_t(1 + i * 37 % 400), BYTE(i))});
    records.push_back({STRACE_L1_ON, {}});
    const std::string path = LogFolder() + "/tried.qtf";
    ASSERT_TRUE(WriteTrace(path, records));

    StartSim({"--replay", path});
    // Longer than one cycle of offers (SABME and three repeats, 1.5 s apart).
    OpenAfter(10000, rec);
    ExpectReplayed(records);
}

// The README's recipe: the sample trace of the installation, replayed as
// written, reaches the PC record for record.
TEST_F(SimProgramTest, TheSampleTraceOfTheReadmeReplaysWhole) {
    const std::string path = std::string(QX_TEST_BIN_DIR) + "/Quorix(Plovex)/Qtf/sample_call.qtf";
    CTraceFile file;
    _STraceDevice device{};
    _STraceDevice* devices[] = {&device};
    int count = 1;
    ASSERT_TRUE(file.Open(qx::WinPath(path).c_str(), devices, &count, TRUE, FALSE, FALSE)) << path;
    std::vector<FileRecord> records;
    BYTE buffer[STRACE_BUFFER_SIZE];
    const auto* r = reinterpret_cast<const _STRACE*>(buffer);
    for (DWORD n = 0; n < file.GetRecordCount(); ++n) {
        ASSERT_TRUE(file.ReadRecord(n, buffer, sizeof buffer));
        records.push_back({r->bType, Bytes(r->abData, r->abData + r->wLen)});
    }
    ASSERT_GE(records.size(), 20u);

    StartSim({"--replay", path});
    OpenAfter(0, rec);
    ExpectReplayed(records);
}

TEST_F(SimProgramTest, ScriptConnectAndAnsweringModeWaitForALatePc) {
    const std::string script = LogFolder() + "/late.sim";
    {
        FILE* f = fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs("connect\nrecord 0x50 0102\nwait-ack\n", f);
        fclose(f);
    }
    const struct {
        const char* name;
        std::vector<std::string> options;
    } modes[] = {{"script", {"--script", script}}, {"answering", {}}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.name);
        StartSim(mode.options);
        OpenAfter(7000, rec);
        if (!mode.options.empty()) {
            // The script's record arrives and the script ends well.
            EXPECT_TRUE(rec.WaitUntil([&] { return !rec.OfType(STRACE_DCH_TN).empty(); }, 10000));
            EXPECT_EQ(sim.Wait(10000), 0) << sim.Rest(1000);
        } else {
            // The PC can send once the link is up; the simulator shows what came.
            const std::vector<BYTE> buf = MakeSendRecord(kDevId, 0xFD, {0x0A});
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            bool sent = false;
            while (!sent && std::chrono::steady_clock::now() < until) {
                sent = dll.SndSignal(reinterpret_cast<const _STRACE*>(buf.data())) != FALSE;
                if (!sent) std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
            EXPECT_TRUE(sent);
            EXPECT_EQ(sim.Line(), "rx FD 0A");
        }
        dll.CloseDevice(kDevId);
        sim.Stop();
    }
}

TEST_F(SimProgramTest, WithoutAPcTheReplayEndsAndSaysWhy) {
    const std::string path = LogFolder() + "/unread.qtf";
    ASSERT_TRUE(WriteTrace(path, {{STRACE_DCH_TN, {1}}}));
    const struct {
        std::vector<std::string> args;
        const char* says;
        int status;
    } cases[] = {
        {{"--replay", path, "--wait", "2"}, "the PC did not answer; the link was offered for 2.", 1},
        // Refused before the link is offered, which would last until stopped.
        {{"--replay", path + ".missing"}, "--replay: cannot read", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(sim.Start([&] {
            std::vector<std::string> args = {std::string(QX_TEST_BIN_DIR) + "/testersim"};
            args.insert(args.end(), c.args.begin(), c.args.end());
            return args;
        }()));
        EXPECT_EQ(sim.Wait(10000), c.status);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        EXPECT_NE(sim.Rest(1000).find(c.says), std::string::npos);
        sim.Stop();
    }
}

} // namespace
} // namespace simprogram_test
