// The serial link refuses a packet for a passing reason: its buffers are
// nearly all taken by records the tester has not acknowledged yet (the
// tester hears nothing for a moment). The transfer sends the packet again
// on its next pacing tick, once the tester acknowledged, and the receive
// ends well; nothing tells the user of a tester that is not ready.
#include "config_records.h"
#include "hxctrl_host.h"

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

} // namespace
} // namespace hxctrl_refused_test
