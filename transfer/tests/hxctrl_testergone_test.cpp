// The tester goes away while the window receives from it or writes into
// it: its pseudo-terminal closes under the serial link. The transfer ends
// with the window's failure message, its progress window closes and the
// window stays usable; a tester that comes back on the same COM number
// (a new pseudo-terminal, the port opened anew by the host) takes the next
// transfer.
#include "config_records.h"
#include "hxctrl_host.h"

#include "win/comm_map.h"

using namespace xfertest;

namespace hxctrl_testergone_test {
namespace {

namespace tk = qx::testkit;

// How long the serial link may take to find that its tester went away:
// its port's hang-up, else its own time-outs.
constexpr DWORD kLossFoundWithin = 60000;

enum class Transfer { kReceive, kWrite };
enum class Moment {
    kBeforeRequest,   // gone before the request is sent
    kAfterRequest,    // the request reached it, no answer came
    kAmongPackets,    // part of the download reached it
    kAwaitingConfirm, // every packet reached it, its confirmation did not come
};

struct GoneCase {
    const char* name;
    Transfer transfer;
    Moment moment;
};

const GoneCase kCases[] = {
    {"ReceiveGoneBeforeTheRequest", Transfer::kReceive, Moment::kBeforeRequest},
    {"ReceiveGoneAfterTheRequest", Transfer::kReceive, Moment::kAfterRequest},
    {"WriteGoneBeforeItWasReady", Transfer::kWrite, Moment::kAfterRequest},
    {"WriteGoneAmongThePackets", Transfer::kWrite, Moment::kAmongPackets},
    {"WriteGoneAwaitingItsConfirmation", Transfer::kWrite, Moment::kAwaitingConfirm},
};

class TesterGoneTest : public HostTest, public ::testing::WithParamInterface<GoneCase> {
protected:
    void SetUp() override {
        HostTest::SetUp();
        hostWnd = host.hwnd;
    }

    // Whether the PC sent a configuration packet of the operation.
    bool Sent(BYTE op) {
        for (const testersim::PcRecord& rec : sim.Records())
            if (rec.data.size() > 5 && rec.data[1] == CONFIG_PACKET_COMMAND && rec.data[5] == op) return true;
        return false;
    }
    void Command(int id) {
        ::SendMessageW(dlg.load()->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
    std::u16string WrittenFile() {
        const std::u16string path = File("down.hcn");
        EXPECT_TRUE(SaveSixBlocks(path));
        return path;
    }

    // Starts the transfer and ends the tester at the case's moment; told
    // receives the message box that tells the loss.
    void StartAndEndTheTester(const GoneCase& c, tk::MessageBoxSeen* told) {
        if (c.moment == Moment::kBeforeRequest) sim.Close();
        if (c.moment == Moment::kAfterRequest) config.AnswerOnItsOwn(false);
        config.Update([&](testersim::ConfigTester& tester) {
            tester.pace = c.moment != Moment::kAmongPackets; // else 500 ms a packet
            tester.confirm = c.moment != Moment::kAwaitingConfirm;
        });
        if (c.transfer == Transfer::kReceive) {
            tk::AnswerMessageBox(IDOK, told);
            dlg.load()->ReceiveInto(CHxctrlConfigs::kUploadCurrent, File("gone.hcn").c_str());
        } else {
            // A tester that is ready asks which blocks: every block.
            if (c.moment != Moment::kAfterRequest) tk::AnswerDialog(IDOK);
            tk::AnswerMessageBox(IDOK, told);
            dlg.load()->WriteFile(WrittenFile().c_str(), 1, FALSE);
        }
        switch (c.moment) {
        case Moment::kBeforeRequest:
            return;
        case Moment::kAfterRequest:
            ASSERT_TRUE(WaitFor([&] {
                return Sent(c.transfer == Transfer::kReceive ? CFG_OP_SEND_CURRENT : CFG_OP_PREPARE);
            }));
            break;
        case Moment::kAmongPackets:
            ASSERT_TRUE(WaitFor([&] {
                const auto ops = config.Operations();
                return std::count(ops.begin(), ops.end(), CFG_OP_DOWNLOAD) >= 2;
            }));
            break;
        case Moment::kAwaitingConfirm:
            ASSERT_TRUE(WaitFor([&] { return Sent(CFG_OP_CLOSE); }, 15000));
            break;
        }
        sim.Close();
    }

    // The same tester back on the same COM number, behind a new
    // pseudo-terminal: the host opens the port again and the tester sets
    // up the link and takes remote operation.
    void TesterComesBack() {
        ASSERT_TRUE(back.OpenPty());
        ASSERT_TRUE(qx::AddComPort(com, back.PortPath().c_str(), u"Transfer Test Port"));
        backConfig.records = SixBlocks();
        backConfig.AnswerOnItsOwn(true);
        ASSERT_TRUE(
            QxSerialImport::Get().CreateDevice(devId, reinterpret_cast<DWORD_PTR>(this), OnRecord, OnRecord));
        ASSERT_TRUE(back.Connect());
        backRemote.SendIdentity();
        ASSERT_TRUE(
            WaitFor([&] { return dlg.load()->GetControlState() == CHxctrlConfigs::kControlsExtended; }));
    }

    HostWindow host;
    testersim::TesterSim back;
    testersim::RemoteTester backRemote{back};
    testersim::ConfigTester backConfig{back, backRemote};
};

TEST_P(TesterGoneTest, TransferEndsToldAndTheReturningTesterTakesTheNext) {
    const GoneCase& c = GetParam();
    OpenDialog();
    TakeRemote();
    tk::MessageBoxSeen told;
    StartAndEndTheTester(c, &told);
    ASSERT_TRUE(WaitFor([&] { return told.seen; }, kLossFoundWithin)) << "the loss is told";
    EXPECT_EQ(told.text, u"La configuración de Zodov no se puede cargar, Zodov no está listo.");
    EXPECT_EQ(told.caption, u"Cargar configuración de ZODOV" + PortSuffix());
    EXPECT_NE(told.style & MB_ICONERROR, 0u);
    EXPECT_EQ(tk::FindDialog(IDD_CONF_UPLOAD), nullptr) << "the receiving notice closed";
    EXPECT_EQ(tk::FindDialog(IDD_CONF_WAIT), nullptr) << "the writing progress closed";
    EXPECT_EQ(dlg.load()->GetTransferState(), CHxctrlConfigs::kXferNone);
    EXPECT_EQ(dlg.load()->GetControlState(), CHxctrlConfigs::kControlsNoTester);
    EXPECT_EQ(dlg.load()->QueuedPackets(), 0u);
    EXPECT_FALSE(std::filesystem::exists(folder + "/gone.hcn"));

    // The second transfer reaches the tester that came back.
    TesterComesBack();
    const std::u16string again = File("again.hcn");
    dlg.load()->ReceiveInto(CHxctrlConfigs::kUploadCurrent, again.c_str());
    ASSERT_TRUE(WaitFor([&] { return dlg.load()->GetTransferState() == CHxctrlConfigs::kXferNone; }));
    EXPECT_EQ(backConfig.Operations(), std::vector<uint8_t>{CFG_OP_SEND_CURRENT});
    CHxcfgConfigWrap file;
    ASSERT_EQ(file.LoadFile(again.c_str()), 1);
    EXPECT_EQ(Sorted(RecordsOf(file)), Sorted(SixBlocks()));
    EXPECT_EQ(tk::FindDialog(IDD_CONF_UPLOAD), nullptr);
    EXPECT_EQ(dlg.load()->GetControlState(), CHxctrlConfigs::kControlsExtended);
    // Told once, and the window closes as ever.
    EXPECT_EQ(tk::TakeProblems(), std::vector<std::string>{});
    Command(IDCANCEL);
    tk::Pump();
    EXPECT_EQ(HostWindow::received, (std::vector<std::pair<UINT, WPARAM>>{{WM_LINKSET_CLOSED, devId}}));
}

INSTANTIATE_TEST_SUITE_P(Moments, TesterGoneTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoneCase>& info) { return info.param.name; });

} // namespace
} // namespace hxctrl_testergone_test
