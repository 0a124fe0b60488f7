// The link over a real pseudo-terminal: block framing against line noise,
// X.75 windowing and recovery, rate changes and the fall-back.
#include "link_fixture.h"

#include <unistd.h>

namespace {

using testersim::FrameKind;
using testersim::MakeBlock;

std::u16string ComText(DWORD n) {
    std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

class FramingTest : public LinkTest {};

TEST_F(FramingTest, NoiseLosesOnlyTheDamagedBlocks) {
    std::u16string line = u"ZodovMDI.exe /T" + ComText(com) + u":16";
    OpenAndConnect(line.c_str());
    // The example block of the framing: a valid 0x40 block with one byte.
    Bytes example = {0x0F, 0x40, 0x00, 0x00, 0x03, 0x01, 0xBC, 0x10};
    EXPECT_EQ(MakeBlock(0x40, 0, {0x01}), example);

    sim.SendRecord(0x50, {0xA0});
    ASSERT_TRUE(sim.WaitAcknowledged(3000));
    sim.SendRaw({0x33, 0x10, 0x99, 0x00, 0x10, 0x10}); // noise between blocks
    sim.SendRaw(MakeBlock(0x81, 9, {0x50, 0, 0, 5, 0xFF, 0xFF, 0xFF, 0xFF, 0xEE},
                          true));                        // checksum
    sim.SendRaw({0x0F, 0x41, 0x00, 0x00, 0x03});         // type 0x41: 5 bytes dropped
    sim.SendDirectTrace(0x50, {0xA1, 0x0F, 0x10, 0x0F}); // start and end bytes inside
    sim.SendRaw(MakeBlock(0x81, 9, {0x50, 0, 0, 5, 0xFF, 0xFF, 0xFF, 0xFF, 0xEE}, false, 0x11)); // end byte
    sim.SendRaw({0x0F, 0x81, 0x00, 0x00, 0x01}); // length 1: no room for a checksum
    sim.SendRaw({0x0F, 0x81, 0x00, 0x07, 0xD0}); // length 2000
    sim.SendDirectTrace(0x50, {0xA2});
    ASSERT_TRUE(rec.WaitData(4));
    std::vector<SeenRecord> got = rec.Data();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[1].data, Bytes{0xA0});
    EXPECT_EQ(got[2].data, (Bytes{0xA1, 0x0F, 0x10, 0x0F}));
    EXPECT_EQ(got[3].data, Bytes{0xA2});
    for (int code : {2, 3, 4, 5})
        EXPECT_TRUE(rec.HasText("CSerialProt::OnReceiveError()[error code " + std::to_string(code) + "]\n"))
            << code;
    // The link survives it all.
    sim.SendRecord(0x50, {0xA3});
    EXPECT_TRUE(rec.WaitData(5));
}

TEST_F(FramingTest, TesterStoppingMidBlockLosesThatBlockOnly) {
    OpenAndConnect();
    Bytes cut = MakeBlock(0x81, 0, {0x50, 0, 0, 6, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2});
    cut.resize(7); // header and two body bytes, then silence
    sim.SendRaw(cut);
    EXPECT_FALSE(rec.WaitData(2, 300));
    Bytes big(40, 0x5A);
    sim.SendDirectTrace(0x50, big);
    sim.SendDirectTrace(0x50, {0xB1});
    ASSERT_TRUE(rec.WaitData(3));
    std::vector<SeenRecord> got = rec.Data();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1].data, big);
    EXPECT_EQ(got[2].data, Bytes{0xB1});
    // And the X.75 side goes on where it was.
    sim.SendRecord(0x50, {0xB2});
    EXPECT_TRUE(rec.WaitData(4));
}

TEST_F(FramingTest, BlockSequenceNumbersWrap) {
    OpenAndConnect();
    // Faster than the tester acknowledges: when every buffer is taken the
    // record is refused, and sent again a little later.
    for (int i = 0; i < 260; ++i) {
        int tries = 0;
        while (!Send(0xFD, {BYTE(i)}) && ++tries < 5000)
            usleep(1000);
        ASSERT_LT(tries, 5000) << i;
    }
    ASSERT_TRUE(sim.WaitRecords(260, 10000));
    std::vector<testersim::LoggedFrame> frames = sim.Frames();
    int k = 0;
    for (const testersim::LoggedFrame& f : frames) {
        if (!f.fromPc) continue;
        ASSERT_EQ(f.blockSeq, BYTE(k)) << "block " << k;
        ++k;
    }
    EXPECT_GT(k, 257);
    std::vector<testersim::PcRecord> got = sim.Records();
    for (int i = 0; i < 260; ++i)
        ASSERT_EQ(got[i].data, Bytes{BYTE(i)}) << i;
}

class X75LinkTest : public LinkTest {};

TEST_F(X75LinkTest, WindowHoldsFiftyFramesUntilAcknowledged) {
    OpenAndConnect();
    sim.SetAck(false);
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(Send(0xFD, {BYTE(i)}));
    ASSERT_TRUE(sim.WaitRecords(50, 3000));
    EXPECT_FALSE(sim.WaitRecords(51, 300)) << "k is 50";
    sim.SetAck(true);
    // An RR of the tester acknowledges all and opens the window again.
    sim.SendFrame({3, 0x01, BYTE(sim.Records().size() << 1)});
    ASSERT_TRUE(sim.WaitRecords(60, 3000));
}

TEST_F(X75LinkTest, LostFrameIsRejectedAndSentAgain) {
    OpenAndConnect();
    sim.DropNextIFrames(1);
    sim.SendRecord(0x50, {1});
    sim.SendRecord(0x50, {2});
    sim.SendRecord(0x50, {3});
    ASSERT_TRUE(sim.WaitFromPc(FrameKind::REJ, 1, 3000));
    ASSERT_TRUE(rec.WaitData(4));
    std::vector<SeenRecord> got = rec.Data();
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(got[size_t(i)].data, Bytes{BYTE(i)}) << "in order, once";
    EXPECT_FALSE(rec.WaitData(5, 300));
    EXPECT_EQ(sim.CountFromPc(FrameKind::REJ), 1);
}

TEST_F(X75LinkTest, T1ExpiryMakesAnEnquiry) {
    OpenAndConnect();
    sim.SetAck(false);
    ASSERT_TRUE(Send(0xFD, {1}));
    ASSERT_TRUE(sim.WaitRecords(1, 3000));
    // No acknowledgement: after T1 (1 s at the initial row) the PC asks with
    // an RR command and P; the tester's answer acknowledges.
    auto enquiry = [&] {
        for (const auto& f : sim.Frames())
            if (f.fromPc && f.info.kind == FrameKind::RR && f.info.address == 3 && f.info.pf) return true;
        return false;
    };
    for (int i = 0; i < 500 && !enquiry(); ++i)
        usleep(10000);
    ASSERT_TRUE(enquiry());
    sim.SetAck(true);
    ASSERT_TRUE(Send(0xFD, {2}));
    ASSERT_TRUE(sim.WaitRecords(2, 3000));
    EXPECT_EQ(sim.Records()[1].data, Bytes{2});
    EXPECT_EQ(sim.CountFromPc(FrameKind::SABME), 0) << "answered in time: no re-establishment";
}

// What the host sent is pending until the tester acknowledged it, and no
// longer once the link gave the silent tester up (the records dropped).
TEST_F(X75LinkTest, SentRecordPendingUntilAcknowledgedOrGivenUp) {
    OpenAndConnect();
    EXPECT_FALSE(dll.SignalsPending(devId));
    sim.SetAck(false);
    ASSERT_TRUE(Send(0xFD, {1}));
    EXPECT_TRUE(dll.SignalsPending(devId)) << "pending from the moment it is taken";
    ASSERT_TRUE(sim.WaitRecords(1, 3000));
    EXPECT_TRUE(dll.SignalsPending(devId)) << "sent, not acknowledged";
    sim.SendFrame({3, 0x01, BYTE(1 << 1)});
    for (int i = 0; i < 300 && dll.SignalsPending(devId); ++i)
        usleep(10000);
    EXPECT_FALSE(dll.SignalsPending(devId)) << "acknowledged by the tester's RR";
    sim.SetMute(true);
    ASSERT_TRUE(Send(0xFD, {2}));
    EXPECT_TRUE(dll.SignalsPending(devId));
    // T1 (1 s) and N2 enquiries unanswered: the tester is given up.
    for (int i = 0; i < 1000 && dll.SignalsPending(devId); ++i)
        usleep(10000);
    EXPECT_FALSE(dll.SignalsPending(devId)) << "dropped when the silent tester was given up";
    EXPECT_FALSE(Send(0xFD, {3})) << "nothing taken for a silent tester";
    EXPECT_FALSE(dll.SignalsPending(devId));
}

TEST_F(X75LinkTest, NrErrorReestablishesAndGivesUpAfterN2) {
    OpenAndConnect();
    ASSERT_TRUE(Send(0xFD, {1}));
    ASSERT_TRUE(sim.WaitAcknowledged(3000));
    ASSERT_TRUE(sim.WaitRecords(1, 3000));
    sim.SetMute(true);
    // An RR response acknowledging frames the PC never sent.
    sim.SendFrame({3, 0x01, BYTE(9 << 1)});
    ASSERT_TRUE(sim.WaitFromPc(FrameKind::SABME, 1, 3000));
    // SABME goes out four times (T1 apart), then the link is given up and the
    // fall-back puts the port to 19200 with status 2.
    ASSERT_TRUE(sim.WaitFromPc(FrameKind::SABME, 4, 8000));
    ASSERT_TRUE(rec.WaitStatus(2, 8000));
    EXPECT_EQ(sim.CountFromPc(FrameKind::SABME), 4);
    EXPECT_FALSE(Send(0xFD, {2})) << "the link is down";
    // The tester comes back.
    sim.SetMute(false);
    ASSERT_TRUE(sim.Connect());
    ASSERT_TRUE(Send(0xFD, {3}));
    ASSERT_TRUE(sim.WaitRecords(2, 3000));
}

// The tester's end of the line closes, as when its program ends: the link
// is lost, found by the next record the host sends or, when the host sends
// nothing, by the link's own next frame (an acknowledgement, at the latest
// the poll after T3, 10 s), and told once with link status 2.
TEST_F(X75LinkTest, ClosedTesterEndIsALinkLoss) {
    const struct {
        const char* name;
        bool sendAfterClose;
        int foundWithinMs;
    } cases[] = {
        {"a record sent", true, 3000},
        {"idle line", false, 10000 + 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh line for each case.
        dll.CloseDevice(devId);
        sim.Close();
        ASSERT_TRUE(sim.OpenPty());
        ASSERT_TRUE(qx::AddComPort(com, sim.PortPath().c_str(), u"Zodov Test Port"));
        const size_t before = rec.Statuses().size();
        OpenAndConnect();
        sim.Close();
        // The link's reader may see the closed end before the record is
        // offered, and then refuses it; either way the loss is told.
        const bool taken = c.sendAfterClose && Send(0xFD, {1});
        ASSERT_TRUE(rec.WaitStatus(2, c.foundWithinMs))
            << (taken ? "a record was taken on the closed line" : "nothing was sent")
            << ", yet no loss was told";
        const std::vector<DWORD> all = rec.Statuses();
        EXPECT_EQ(std::vector<DWORD>(all.begin() + long(before), all.end()), (std::vector<DWORD>{2, 1, 2}));
        EXPECT_FALSE(Send(0xFD, {2})) << "the link is down";
    }
}

TEST_F(X75LinkTest, RateChangeAndFollowingEstablishment) {
    OpenAndConnect();
    sim.SendRecord(STRACE_TRACE_INFO, Bytes(56, 0));
    ASSERT_TRUE(sim.WaitAcknowledged(3000));
    sim.RequestRate(5);
    ASSERT_TRUE(sim.WaitFromPc(FrameKind::DISC, 1, 3000));
    ASSERT_TRUE(sim.WaitPeerBaud(115200, 3000));
    // The simulator sets the link up again at once: the rate stays.
    ASSERT_TRUE(sim.WaitLinkUp(3000));
    sim.SendRecord(0x50, {1});
    ASSERT_TRUE(rec.WaitUntil([&] {
        for (const SeenRecord& r : rec.OfType(STRACE_LINK_STATUS))
            if (r.LinkStatus() == 1 && r.LinkBaud() == 115200) return true;
        return false;
    }));
    EXPECT_TRUE(rec.OfType(STRACE_BAUD_CHANGE).empty()) << "the request is consumed";
    std::vector<BYTE> buf(STRACE_BUFFER_SIZE);
    EXPECT_TRUE(dll.GetSavedSignal(devId, STRACE_TRACE_INFO, buf.data(), DWORD(buf.size())))
        << "a release for a rate change keeps the tester's information";
    ASSERT_TRUE(Send(0xFD, {7}));
    ASSERT_TRUE(sim.WaitRecords(1, 3000));
    // Still at the new rate well after the fall-back time.
    EXPECT_FALSE(sim.WaitPeerBaud(19200, 1500));
}

class FallBackTest : public LinkTest {
protected:
    FallBackTest() : LinkTest(Options()) {}
    static testersim::SimOptions Options() {
        testersim::SimOptions o;
        o.followRate = false;
        return o;
    }
};

TEST_F(FallBackTest, NoEstablishmentAtTheNewRateFallsBack) {
    OpenAndConnect();
    sim.RequestRate(7);
    ASSERT_TRUE(sim.WaitPeerBaud(460800, 3000));
    // A second later the PC is back at 19200, with status 2 at that rate.
    ASSERT_TRUE(sim.WaitPeerBaud(19200, 5000));
    ASSERT_TRUE(rec.WaitUntil([&] {
        std::vector<SeenRecord> s = rec.OfType(STRACE_LINK_STATUS);
        return !s.empty() && s.back().LinkStatus() == 2 && s.back().LinkBaud() == 19200;
    }));
    // A request for a row the table does not have changes nothing.
    ASSERT_TRUE(sim.Connect());
    sim.SendRecord(STRACE_BAUD_CHANGE, {0, 8});
    sim.SendRecord(0x50, {1});
    ASSERT_TRUE(sim.WaitAcknowledged(3000));
    EXPECT_EQ(sim.CountFromPc(FrameKind::DISC), 1);
    EXPECT_EQ(sim.PeerBaud(), 19200u);
}

} // namespace
