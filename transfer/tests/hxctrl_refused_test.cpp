// The serial link refuses a packet for a passing reason: its buffers are
// nearly all taken by records the tester has not acknowledged yet (the
// tester hears nothing for a moment). The transfer sends the request or
// packet again on its next pacing tick, once the tester acknowledged, and
// the transfer ends well; nothing tells the user of a tester that is not
// ready. A link that refuses on 20 ticks in a row, or a tester found
// silent meanwhile, ends the transfer with its one message, and nothing of
// that transfer reaches the tester when it hears the PC again.
#include "config_records.h"
#include "hxctrl_host.h"
#include "linktimers.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cstring>

using namespace xfertest;

namespace hxctrl_refused_test {
namespace {

class RefusedTest : public HostTest {
protected:
    CHxctrlConfigs& Window() { return *dlg.load(); }
    // A record of a type the tester ignores, as the host sends one.
    BOOL SendFiller() {
        _STRACE rec;
        memset(&rec, 0, STRACE_HEADER_SIZE);
        rec.dwDevId = devId;
        rec.dwNr = 0xFFFFFFFFu;
        rec.stTime.dw[0] = rec.stTime.dw[1] = 0xFFFFFFFFu;
        rec.bType = 0x50;
        rec.wLen = 200;
        memset(rec.abData, 0x5A, rec.wLen);
        return QxSerialImport::Get().SndSignal(&rec);
    }
    // Mutes the tester and fills the link until it refuses what the host
    // sends, on every try for 300 ms. The tester has its own records
    // acknowledged first: one left waiting would make it set the link up
    // again, which drops the frames the link holds.
    void FillTheLink() {
        ASSERT_TRUE(sim.WaitAcknowledged(5000));
        sim.SetMute(true);
        int taken = 0;
        for (auto quiet = std::chrono::steady_clock::now(); taken < 400;) {
            if (SendFiller()) {
                ++taken;
                quiet = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - quiet > std::chrono::milliseconds(300)) {
                break;
            } else {
                qx::testkit::RunUntil([] { return false; }, 10);
            }
        }
        ASSERT_LT(taken, 400) << "the link never refused";
    }
    size_t ConfigPacketsSent() {
        size_t n = 0;
        for (const testersim::PcRecord& rec : sim.Records())
            n += rec.data.size() > 5 && rec.data[1] == CONFIG_PACKET_COMMAND ? 1 : 0;
        return n;
    }
};

TEST_F(RefusedTest, ARefusedRequestGoesAgainAndTheReceiveEndsWell) {
    config.records = {Record(1, 0, 40), Record(0x61, 0, 20), Record(0x63, 1, 40)};
    OpenDialog();
    TakeRemote();

    // The tester stops acknowledging; the link's buffers fill up until it
    // refuses what the host sends.
    sim.SetMute(true);
    int taken = 0;
    while (SendFiller() && taken < 200)
        ++taken;
    ASSERT_LT(taken, 200) << "the link never refused";
    EXPECT_FALSE(SendFiller());

    const std::u16string path = File("received.hcn");
    Window().ReceiveInto(CHxctrlConfigs::kUploadCurrent, path.c_str());
    ASSERT_TRUE(Window().RequestWaits()) << "the refused request waits for the next tick";
    EXPECT_EQ(Window().GetControlState(), CHxctrlConfigs::kControlsBusy);

    // The tester hears the PC again and acknowledges: the request goes.
    sim.SetMute(false);
    ASSERT_TRUE(WaitFor([&] { return Window().GetTransferState() == CHxctrlConfigs::kXferNone; }, 20000));
    EXPECT_FALSE(Window().RequestWaits());
    EXPECT_EQ(Window().GetControlState(), CHxctrlConfigs::kControlsExtended);
    CHxcfgConfigWrap file;
    ASSERT_EQ(file.LoadFile(path.c_str()), 1) << "the configuration was received";
    EXPECT_EQ(Sorted(RecordsOf(file)), Sorted(config.records));
}

// Packets of a write refused while the tester hears nothing for a moment:
// they wait and go once it acknowledges again; the tester has every
// packet once, in order, and the write ends as ever.
TEST_F(RefusedTest, RefusedPacketsGoAgainAndTheWriteEndsWell) {
    OpenDialog();
    TakeRemote();
    qx::testkit::AnswerDialog(IDOK); // every block
    const std::u16string path = File("down.hcn");
    ASSERT_TRUE(SaveSixBlocks(path));
    Window().WriteFile(path.c_str(), 1, FALSE);
    ASSERT_TRUE(WaitFor([&] {
        const auto ops = config.Operations();
        return std::count(ops.begin(), ops.end(), CFG_OP_DOWNLOAD) >= 1;
    }));
    FillTheLink();
    const size_t waiting = Window().QueuedPackets();
    ASSERT_GT(waiting, 0u) << "packets wait";
    qx::testkit::RunUntil([] { return false; }, 1200);
    EXPECT_EQ(Window().QueuedPackets(), waiting) << "no packet is taken while the link refuses";
    EXPECT_EQ(Window().GetControlState(), CHxctrlConfigs::kControlsBusy);

    sim.SetMute(false);
    ASSERT_TRUE(WaitFor(
        [&] {
            return Window().QueuedPackets() == 0 && !qx::testkit::FindDialog(IDD_CONF_WAIT) &&
                   Window().GetControlState() == CHxctrlConfigs::kControlsExtended;
        },
        15000))
        << "the write ends";
    const testersim::ConfigJoin join = testersim::JoinDownload(config.Downloaded());
    EXPECT_FALSE(join.damaged) << "every packet once, in order";
    EXPECT_EQ(Sorted(join.records), Sorted(SixBlocks()));
    EXPECT_EQ(qx::testkit::TakeProblems(), std::vector<std::string>{});
}

// The link refuses the request on 20 ticks in a row (its tester hears
// nothing, but not yet long enough to be found silent): the transfer is
// given up with its one message, and the request never reaches the tester
// once it hears the PC again; the next receive works.
TEST_F(RefusedTest, TwentyRefusedTicksEndTheTransferToldOnce) {
    // Enquiries every 6 s: the tester is found silent only after 24 s.
    testersim::LinkTimerLengths lengths("6000", "60000");
    OpenDialog();
    TakeRemote();
    FillTheLink();
    const size_t sent = ConfigPacketsSent();
    qx::testkit::MessageBoxSeen told;
    qx::testkit::AnswerMessageBox(IDOK, &told);
    const auto asked = std::chrono::steady_clock::now();
    Window().ReceiveInto(CHxctrlConfigs::kUploadCurrent, File("never.hcn").c_str());
    ASSERT_TRUE(Window().RequestWaits());
    ASSERT_TRUE(WaitFor([&] { return told.seen; }, 15000)) << "the give-up is told";
    EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(XFER_PACE_MS * XFER_REFUSED_TICKS));
    EXPECT_EQ(told.text, u"La configuración de Zodov no se puede cargar, Zodov no está listo.");
    EXPECT_FALSE(Window().RequestWaits());
    EXPECT_EQ(Window().GetTransferState(), CHxctrlConfigs::kXferNone);
    EXPECT_EQ(Window().GetControlState(), CHxctrlConfigs::kControlsExtended);

    // The tester hears the PC again: the fillers reach it, the request not.
    sim.SetMute(false);
    ASSERT_TRUE(WaitFor([&] { return SendFiller(); }, 15000)) << "the link takes records again";
    EXPECT_EQ(ConfigPacketsSent(), sent) << "the given-up request never reached the tester";
    EXPECT_EQ(config.Operations(), std::vector<uint8_t>{});
    const std::u16string again = File("again.hcn");
    config.Update([](testersim::ConfigTester& tester) { tester.records = SixBlocks(); });
    Window().ReceiveInto(CHxctrlConfigs::kUploadCurrent, again.c_str());
    ASSERT_TRUE(WaitFor([&] { return Window().GetTransferState() == CHxctrlConfigs::kXferNone; }, 10000));
    EXPECT_EQ(config.Operations(), std::vector<uint8_t>{CFG_OP_SEND_CURRENT});
    EXPECT_TRUE(std::filesystem::exists(folder + "/again.hcn"));
    EXPECT_EQ(qx::testkit::TakeProblems(), std::vector<std::string>{});
}

// The tester stays silent while the request waits: the link finds it
// silent and drops what it held, remote operation ends, and the waiting
// request is told once as a tester that is gone; when the tester answers
// again nothing of it reaches the tester.
TEST_F(RefusedTest, ATesterGoneWhileTheRequestWaitsIsToldOnce) {
    testersim::LinkTimerLengths lengths;
    OpenDialog();
    TakeRemote();
    FillTheLink();
    const size_t sent = ConfigPacketsSent();
    qx::testkit::MessageBoxSeen told;
    qx::testkit::AnswerMessageBox(IDOK, &told);
    Window().ReceiveInto(CHxctrlConfigs::kUploadCurrent, File("never.hcn").c_str());
    ASSERT_TRUE(Window().RequestWaits());
    ASSERT_TRUE(WaitFor([&] { return told.seen; }, 15000)) << "the loss is told";
    EXPECT_EQ(told.text, u"La configuración de Zodov no se puede cargar, Zodov no está listo.");
    EXPECT_FALSE(Window().RequestWaits());
    EXPECT_EQ(Window().GetControlState(), CHxctrlConfigs::kControlsNoTester);

    sim.SetMute(false);
    ASSERT_TRUE(sim.Connect());
    remote.SendIdentity();
    ASSERT_TRUE(WaitFor([&] { return Window().GetControlState() == CHxctrlConfigs::kControlsExtended; }));
    qx::testkit::RunUntil([] { return false; }, 1000);
    EXPECT_EQ(ConfigPacketsSent(), sent) << "the request never reached the tester";
    EXPECT_EQ(config.Operations(), std::vector<uint8_t>{});
    EXPECT_EQ(qx::testkit::TakeProblems(), std::vector<std::string>{});
}

} // namespace
} // namespace hxctrl_refused_test
