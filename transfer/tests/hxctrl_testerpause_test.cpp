// The tester stops answering while the window receives from it or writes
// into it (it hears nothing and sends nothing; its port stays open; or, as
// a tester whose program stands still, it reads what the PC sent only when
// it goes on). The
// serial link finds the silence within seconds (T1 and T3 shortened through
// QX_LINK_T1_MS and QX_LINK_T3_MS): the transfer ends with the window's one
// failure message, or quietly when the user had cancelled it. When the
// tester answers again nothing of that transfer reaches it any more, a late
// confirmation is dropped, and the next transfer works.
#include "config_records.h"
#include "confnotok.h"
#include "hxctrl_host.h"
#include "linktimers.h"

using namespace xfertest;

namespace hxctrl_testerpause_test {
namespace {

namespace tk = qx::testkit;

// The silence is found about 2.5 s after the tester's last answer.
constexpr DWORD kToldWithin = 10000;

enum class Moment {
    kBeforeRequest,   // paused before the request went out
    kAmongPackets,    // paused after part of the download reached it
    kAwaitingConfirm, // paused with every packet in, its confirmation not sent
};

struct PauseCase {
    const char* name;
    bool write;
    Moment moment;
    bool userCancels; // the user cancels the progress window before the silence is found
    bool lineKept = false; // the tester reads what waited in the line when it goes on
    const char* t1Ms = "500"; // how long the link waits for the tester's acknowledgement
};

// Named in test lists by its name alone.
void PrintTo(const PauseCase& c, std::ostream* os) {
    *os << c.name;
}

const PauseCase kCases[] = {
    {"ReceivePausedBeforeTheRequest", false, Moment::kBeforeRequest, false},
    {"WritePausedBeforeItWasReady", true, Moment::kBeforeRequest, false},
    {"WritePausedAmongThePackets", true, Moment::kAmongPackets, false},
    {"WritePausedAwaitingItsConfirmation", true, Moment::kAwaitingConfirm, false},
    {"WriteCancelledWhileItIsPaused", true, Moment::kAwaitingConfirm, true},
    // The link's usual wait at a middle rate spans several packets.
    {"WriteStoodStillAmongThePackets", true, Moment::kAmongPackets, false, true, "1500"},
};

class TesterPauseTest : public HostTest, public ::testing::WithParamInterface<PauseCase> {
protected:
    void SetUp() override {
        HostTest::SetUp();
        hostWnd = host.hwnd;
    }

    // The configuration packets the PC sent so far.
    std::vector<testersim::PcRecord> Packets() {
        std::vector<testersim::PcRecord> out;
        for (const testersim::PcRecord& rec : sim.Records())
            if (rec.data.size() > 5 && rec.data[1] == CONFIG_PACKET_COMMAND) out.push_back(rec);
        return out;
    }
    // Whether the tester sent an I-frame at or after place `from` of the
    // frame log that a later frame of the PC acknowledges: the PC handed
    // its record on before it counted it received.
    bool AcknowledgedSince(size_t from) {
        const std::vector<testersim::LoggedFrame> frames = sim.Frames();
        for (size_t i = from; i < frames.size(); ++i) {
            if (frames[i].fromPc || frames[i].info.kind != testersim::FrameKind::I) continue;
            for (size_t j = i + 1; j < frames.size(); ++j)
                if (frames[j].fromPc && frames[j].info.nr == (frames[i].info.ns + 1) % 128) return true;
        }
        return false;
    }
    bool Sent(BYTE op) {
        for (const testersim::PcRecord& rec : Packets())
            if (rec.data[5] == op) return true;
        return false;
    }
    std::u16string WrittenFile() {
        const std::u16string path = File("down.hcn");
        EXPECT_TRUE(SaveSixBlocks(path));
        return path;
    }

    // Starts the transfer and pauses the tester at the case's moment; told
    // receives the message box that tells the failure.
    void StartAndPause(const PauseCase& c, tk::MessageBoxSeen* told) {
        config.Update([&](testersim::ConfigTester& tester) {
            tester.pace = c.moment != Moment::kAmongPackets; // else 500 ms a packet
            tester.confirm = c.moment != Moment::kAwaitingConfirm;
        });
        if (c.moment == Moment::kBeforeRequest) sim.SetMute(true);
        if (!c.write) {
            if (!c.userCancels) tk::AnswerMessageBox(IDOK, told);
            dlg.load()->ReceiveInto(CHxctrlConfigs::kUploadCurrent, File("paused.hcn").c_str());
        } else {
            // A tester that is ready asks which blocks: every block.
            if (c.moment != Moment::kBeforeRequest) tk::AnswerDialog(IDOK);
            if (!c.userCancels) tk::AnswerMessageBox(IDOK, told);
            dlg.load()->WriteFile(WrittenFile().c_str(), 1, FALSE);
        }
        if (c.moment == Moment::kAmongPackets) {
            ASSERT_TRUE(WaitFor([&] {
                const auto ops = config.Operations();
                return std::count(ops.begin(), ops.end(), CFG_OP_DOWNLOAD) >= 2;
            }));
            if (c.lineKept)
                sim.SetPaused(true);
            else
                sim.SetMute(true);
        }
        if (c.moment == Moment::kAwaitingConfirm) {
            ASSERT_TRUE(WaitFor([&] { return Sent(CFG_OP_CLOSE); }, 15000));
            sim.SetMute(true);
        }
        if (c.userCancels) {
            ASSERT_TRUE(WaitFor([&] {
                HWND progress = tk::FindDialog(IDD_CONF_WAIT);
                return progress && ::IsWindowEnabled(::GetDlgItem(progress, IDCANCEL));
            }));
            tk::Click(::GetDlgItem(tk::FindDialog(IDD_CONF_WAIT), IDCANCEL));
            ASSERT_TRUE(WaitFor([&] { return dlg.load()->GetTransferState() == CHxctrlConfigs::kXferNone; }));
        }
    }

    // Before the device opens in SetUp.
    testersim::LinkTimerLengths timers{GetParam().t1Ms};
    HostWindow host;
};

TEST_P(TesterPauseTest, TransferEndsOnceAndNothingOfItRunsAfterTheTesterReturns) {
    const PauseCase& c = GetParam();
    config.records = SixBlocks();
    OpenDialog();
    TakeRemote();
    tk::MessageBoxSeen told;
    const auto started = std::chrono::steady_clock::now();
    StartAndPause(c, &told);
    // The silence ends remote operation: a running transfer is told failed.
    ASSERT_TRUE(WaitFor([&] { return dlg.load()->GetControlState() == CHxctrlConfigs::kControlsNoTester; },
                        kToldWithin))
        << "the silent tester is found";
    if (!c.userCancels) {
        ASSERT_TRUE(WaitFor([&] { return told.seen; })) << "the failure is told";
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(kToldWithin + 15000));
        EXPECT_EQ(told.text, u"La configuración de Zodov no se puede cargar, Zodov no está listo.");
        EXPECT_EQ(told.caption, u"Cargar configuración de ZODOV" + PortSuffix());
    }
    EXPECT_EQ(tk::FindDialog(IDD_CONF_UPLOAD), nullptr) << "the receiving notice closed";
    EXPECT_EQ(tk::FindDialog(IDD_CONF_WAIT), nullptr) << "the writing progress closed";
    EXPECT_EQ(dlg.load()->GetTransferState(), CHxctrlConfigs::kXferNone);
    EXPECT_EQ(dlg.load()->QueuedPackets(), 0u);
    EXPECT_FALSE(std::filesystem::exists(folder + "/paused.hcn"));
    const size_t sentBefore = Packets().size();
    const std::vector<uint8_t> heardBefore = config.Operations();

    // The tester answers again, sets the link up and takes remote operation.
    const size_t framesAtPause = sim.Frames().size();
    sim.SetMute(false);
    sim.SetPaused(false);
    if (c.lineKept) {
        // It reads what waited in the line, up to the PC's set-up sent
        // after the silence was found, before it sets the link up itself.
        ASSERT_TRUE(WaitFor([&] {
            const std::vector<testersim::LoggedFrame> frames = sim.Frames();
            for (size_t i = framesAtPause; i < frames.size(); ++i)
                if (frames[i].fromPc && frames[i].info.kind == testersim::FrameKind::SABME) return true;
            return false;
        }));
    }
    ASSERT_TRUE(sim.Connect());
    TakeRemote();
    if (c.moment == Moment::kAwaitingConfirm) {
        // Its confirmation of the download comes late, with the sequence
        // number of the closing packet: the transfer it belonged to ended.
        const size_t from = sim.Frames().size();
        remote.SendAck(136, Packets().back().data[4], 0x81, Bytes(108, 0));
        ASSERT_TRUE(WaitFor([&] { return AcknowledgedSince(from); })) << "the PC took it";
        tk::Pump();
    }
    // The next transfer reaches the tester; nothing of the first one went
    // before it.
    const std::u16string again = File("again.hcn");
    dlg.load()->ReceiveInto(CHxctrlConfigs::kUploadCurrent, again.c_str());
    ASSERT_TRUE(WaitFor([&] { return dlg.load()->GetTransferState() == CHxctrlConfigs::kXferNone; }));
    const std::vector<testersim::PcRecord> packets = Packets();
    // A tester that reads the line it left finds at most the one packet
    // that was on its way when it stopped: the PC sends the next packet only
    // once the tester has taken the one before.
    const size_t keptInLine = packets.size() - (sentBefore + 1);
    ASSERT_LE(keptInLine, c.lineKept ? 1u : 0u) << "only the new request went";
    EXPECT_EQ(packets.back().data[5], CFG_OP_SEND_CURRENT);
    std::vector<uint8_t> expected = heardBefore;
    expected.insert(expected.end(), keptInLine, CFG_OP_DOWNLOAD);
    expected.push_back(CFG_OP_SEND_CURRENT);
    EXPECT_EQ(config.Operations(), expected);
    CHxcfgConfigWrap file;
    ASSERT_EQ(file.LoadFile(again.c_str()), 1);
    EXPECT_EQ(tk::FindDialog(IDD_CONF_INFO_NOT_OK), nullptr) << "the late confirmation shows no report";
    EXPECT_EQ(dlg.load()->GetControlState(), CHxctrlConfigs::kControlsExtended);
    EXPECT_EQ(tk::TakeProblems(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Moments, TesterPauseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PauseCase>& info) { return info.param.name; });

} // namespace
} // namespace hxctrl_testerpause_test
