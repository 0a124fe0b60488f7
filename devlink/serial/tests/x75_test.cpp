// X.75 layer 2 and the link manager, driven frame by frame. Timers that the
// tests rely on are long (60 s) and their expiries are delivered by hand;
// the short ones (acknowledgement delay, transmit retry) run for real.
#include "stack_harness.h"

#include "strace.h"

#include <gtest/gtest.h>

using namespace frames;

namespace {

const Bytes kUA_F1 = {1, X75_CTL_UA | X75_PF_U};

class X75Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.Start());
        // Row 6 delay (50 ms), k 7, T1 and T3 long enough never to run out.
        h.SendParams(BAUD_INITIAL_ROW, 7, 60, 60);
    }
    void Establish() {
        h.Receive(U(1, X75_CTL_SABME, true));
        ASSERT_TRUE(h.WaitFrames(1));
        ASSERT_EQ(h.TakeFrames()[0], kUA_F1);
        ASSERT_EQ(h.ManagerState(), L3_ESTABLISHED);
    }
    // Sends n records from the host and returns the I-frames that went out.
    std::vector<Bytes> SendRecords(int n, size_t expectFrames) {
        for (int i = 0; i < n; ++i)
            EXPECT_TRUE(h.SendRecord(0xFD, {BYTE(i), 0x55}));
        EXPECT_TRUE(h.WaitFrames(expectFrames));
        return h.TakeFrames();
    }
    CStackHarness h;
};

TEST(X75Classify, FrameKindsAndLengths) {
    struct Case {
        Bytes frame;
        X75_KIND kind;
    } cases[] = {
        {{1, 0x6F}, X75_SABME},
        {{3, 0x7F}, X75_SABME}, // P/F bit is not part of the kind
        {{1, 0x43}, X75_DISC},
        {{3, 0x0F}, X75_DM},
        {{3, 0x63}, X75_UA},
        {{3, 0x87}, X75_FRMR},
        {{3, 0x87, 0, 0, 0}, X75_REESTABLISH}, // FRMR with rejection data: wrong length
        {{1, 0x01, 0x02}, X75_RR},
        {{1, 0x05, 0x02}, X75_RNR},
        {{1, 0x09, 0x02}, X75_REJ},
        {{1, 0x0D, 0x02}, X75_REESTABLISH}, // supervisory 11: undefined
        {{1, 0x01}, X75_IGNORE},            // RR pattern, too short
        {{1, 0x01, 0x02, 0x00}, X75_REESTABLISH},
        {{1, 0x00}, X75_IGNORE}, // I-frame of 2 bytes
        {{1, 0x00, 0x00}, X75_I},
        {{1, 0x8B}, X75_REESTABLISH}, // undefined unnumbered
        {{2, 0x6F}, X75_IGNORE},      // address other than 1 and 3
        {{1, 0x6F, 0x00}, X75_REESTABLISH},
        {{1}, X75_IGNORE},
        {{}, X75_IGNORE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CX75_L2_Prot::ClassifyFrame(c.frame.data(), DWORD(c.frame.size())), c.kind)
            << "frame of " << c.frame.size() << " bytes, control "
            << (c.frame.size() > 1 ? int(c.frame[1]) : -1);
    Bytes big(X75_MAX_RX_FRAME, 0);
    big[0] = 1;
    EXPECT_EQ(CX75_L2_Prot::ClassifyFrame(big.data(), DWORD(big.size())), X75_REESTABLISH);
    EXPECT_EQ(CX75_L2_Prot::ClassifyFrame(big.data(), DWORD(big.size() - 1)), X75_I);
}

TEST_F(X75Test, PeerEstablishesAndReleases) {
    EXPECT_EQ(h.ManagerState(), L3_INITIAL);
    EXPECT_FALSE(h.SendRecord(0x01, {}) && h.WaitFrames(1, 200)) << "no I-frame before the link is up";
    Establish();
    X75_LINK l = h.Link();
    EXPECT_EQ(l.bState, X75_ST_ESTABLISHED);
    EXPECT_TRUE(l.bT3Running);

    // SABME again with nothing outstanding: UA, variables back to 0, no new
    // indication (the manager stays established).
    h.Receive(I(0, 0, false, 0x50, {1}));
    h.Receive(U(1, X75_CTL_SABME, true));
    ASSERT_TRUE(h.WaitFrames(1));
    EXPECT_EQ(h.TakeFrames().back(), kUA_F1);
    EXPECT_EQ(h.Link().VR, 0);

    // DISC from the tester: UA, release indication, source map cleared, and
    // the fall-back timer runs.
    h.Receive(U(1, X75_CTL_DISC, true));
    ASSERT_TRUE(h.WaitFrames(1));
    EXPECT_EQ(h.TakeFrames()[0], kUA_F1);
    EXPECT_EQ(h.ManagerState(), L3_RELEASED);
    EXPECT_EQ(h.SourceMapClears(), 1);
    EXPECT_EQ(h.Link().bState, X75_ST_RELEASED);
    // A second release changes nothing.
    h.Post(LAYER_MANAGER, PRIM_RELEAS_I, PRIM_FROM_L2);
    EXPECT_EQ(h.SourceMapClears(), 1);
    // DISC while released: DM.
    h.Receive(U(1, X75_CTL_DISC, true));
    ASSERT_TRUE(h.WaitFrames(1));
    EXPECT_EQ(h.TakeFrames()[0], (Bytes{1, X75_CTL_DM | X75_PF_U}));
}

TEST_F(X75Test, ReceivedIFramesAreRoutedAndAcknowledged) {
    Establish();
    {
        auto hold = h.HoldLock(); // the delayed acknowledgement waits for all five
        h.Receive(I(0, 0, false, 0x50, {7, 8}));
        h.Receive(I(1, 0, false, STRACE_MEASPROT, {1}));
        h.Receive(I(2, 0, false, STRACE_REMOTE_CMD, {2}));
        h.Receive(I(3, 0, false, STRACE_TIME_REF, {}));
        h.Receive(I(4, 0, false, STRACE_SRC_MAP, {0, 0}));
    }
    // Without poll the acknowledgement is delayed, then one RR covers all.
    ASSERT_TRUE(h.WaitFrames(1));
    EXPECT_EQ(h.TakeFrames(), (std::vector<Bytes>{S(1, X75_CTL_RR, 5, false)}));
    ASSERT_EQ(h.Traces().size(), 2u); // 0x50, and the source map the instance refused
    EXPECT_EQ(h.Traces()[0][0], 0x50);
    EXPECT_EQ(h.Traces()[0].size(), 10u);
    EXPECT_EQ(h.Traces()[1][0], STRACE_SRC_MAP);
    ASSERT_EQ(h.MeasProts().size(), 2u);
    EXPECT_EQ(h.TimeRefs(), 1);

    // With poll the RR goes at once, final bit set.
    h.Receive(I(5, 0, true, 0x50, {}));
    ASSERT_TRUE(h.WaitFrames(1));
    EXPECT_EQ(h.TakeFrames()[0], S(1, X75_CTL_RR, 6, true));
}

TEST_F(X75Test, OutOfSequenceGetsOneReject) {
    Establish();
    {
        auto hold = h.HoldLock();
        h.Receive(I(0, 0, false, 0x50));
        h.Receive(I(2, 0, false, 0x50)); // N(S) 1 is missing
    }
    ASSERT_TRUE(h.WaitFrames(1));
    EXPECT_EQ(h.TakeFrames()[0], S(1, X75_CTL_REJ, 1, false));
    h.Receive(I(3, 0, false, 0x50)); // further out of sequence, no poll: silence
    h.Receive(I(3, 0, true, 0x50));  // polled: RR with F
    ASSERT_TRUE(h.WaitFrames(1));
    EXPECT_EQ(h.TakeFrames(), (std::vector<Bytes>{S(1, X75_CTL_RR, 1, true)}));
    EXPECT_EQ(h.Traces().size(), 1u);
    // The in-sequence frame clears the exception; later gaps are rejected again.
    h.Receive(I(1, 0, true, 0x50));
    ASSERT_TRUE(h.WaitFrames(1));
    EXPECT_EQ(h.TakeFrames()[0], S(1, X75_CTL_RR, 2, true));
    EXPECT_FALSE(h.Link().bRejectExc);
    h.Receive(I(5, 0, false, 0x50));
    ASSERT_TRUE(h.WaitFrames(1));
    EXPECT_EQ(h.TakeFrames()[0], S(1, X75_CTL_REJ, 2, false));
}

TEST_F(X75Test, HostRecordsGoOutInAWindow) {
    Establish();
    std::vector<Bytes> out = SendRecords(10, 7);
    ASSERT_EQ(out.size(), 7u) << "k is 7";
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(out[i], (Bytes{3, BYTE(i << 1), 0, 0xFD, BYTE(i), 0x55}));
    }
    EXPECT_TRUE(h.Link().bT1Running);
    // An acknowledgement of 7 opens the window; the transmit-retry timer
    // sends the rest.
    h.Receive(S(3, X75_CTL_RR, 7, false));
    ASSERT_TRUE(h.WaitFrames(3));
    out = h.TakeFrames();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0][1], 7 << 1);
    EXPECT_EQ(out[2][4], 9);
    h.Receive(S(3, X75_CTL_RR, 10, false));
    X75_LINK l = h.Link();
    EXPECT_EQ(l.VA, 10);
    EXPECT_FALSE(l.bT1Running);
    EXPECT_EQ(h.FreeCount(), DWORD(PROT_POOL_SIZE)) << "acknowledged copies return to the pool";
}

TEST_F(X75Test, SequenceNumbersWrapAt128) {
    h.SendParams(BAUD_INITIAL_ROW, 50, 60, 60);
    Establish();
    for (int round = 0; round < 3; ++round) {
        std::vector<Bytes> out = SendRecords(50, 50);
        ASSERT_EQ(out.size(), 50u);
        BYTE first = BYTE((round * 50) % 128);
        EXPECT_EQ(out[0][1], BYTE(first << 1));
        h.Receive(S(3, X75_CTL_RR, BYTE((first + 50) % 128), false));
    }
    EXPECT_EQ(h.Link().VS, 150 % 128);
    EXPECT_EQ(h.Link().VA, 150 % 128);
}

TEST_F(X75Test, RejectMakesTheFramesGoAgain) {
    Establish();
    SendRecords(3, 3);
    h.Receive(S(3, X75_CTL_REJ, 1, false));
    ASSERT_TRUE(h.WaitFrames(2));
    std::vector<Bytes> again = h.TakeFrames();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0][1], 1 << 1);
    EXPECT_EQ(again[0][4], 1); // the record of N(S) 1
    EXPECT_EQ(again[1][1], 2 << 1);
    h.Receive(S(3, X75_CTL_RR, 3, false));
    EXPECT_EQ(h.Link().VA, 3);
}

TEST_F(X75Test, T1ExpiryEnquiresAndRecovers) {
    Establish();
    SendRecords(2, 2);
    h.Expire(X75_TIMER_T1, LAYER_X75);
    ASSERT_TRUE(h.WaitFrames(1));
    EXPECT_EQ(h.TakeFrames()[0], S(3, X75_CTL_RR, 0, true)) << "an enquiry: RR command with P";
    EXPECT_EQ(h.Link().bState, X75_ST_TIMER_RECOVERY);
    // The tester answers with F and has seen only the first frame: the second
    // goes again.
    h.Receive(S(3, X75_CTL_RR, 1, true));
    EXPECT_EQ(h.Link().bState, X75_ST_ESTABLISHED);
    ASSERT_TRUE(h.WaitFrames(1));
    Bytes f = h.TakeFrames()[0];
    EXPECT_EQ(f[1], 1 << 1);
    EXPECT_EQ(f[4], 1);
}

TEST_F(X75Test, RetriesRunOutThenTheLinkIsGivenUp) {
    Establish();
    SendRecords(1, 1);
    // Three enquiries, then re-establishment with SABME, repeated until N2.
    for (int i = 0; i < 3; ++i)
        h.Expire(X75_TIMER_T1, LAYER_X75);
    EXPECT_EQ(h.Link().RC, 3);
    h.Expire(X75_TIMER_T1, LAYER_X75);
    EXPECT_EQ(h.Link().bState, X75_ST_AWAIT_EST);
    for (int i = 0; i < 3; ++i)
        h.Expire(X75_TIMER_T1, LAYER_X75);
    EXPECT_EQ(h.ManagerState(), L3_ESTABLISHED) << "layer 3 is not told of the re-establishment";
    h.Expire(X75_TIMER_T1, LAYER_X75);
    ASSERT_TRUE(h.WaitFrames(7));
    std::vector<Bytes> out = h.TakeFrames();
    ASSERT_EQ(out.size(), 7u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(out[i], S(3, X75_CTL_RR, 0, true));
    for (int i = 3; i < 7; ++i)
        EXPECT_EQ(out[i], U(3, X75_CTL_SABME, true)) << i;
    EXPECT_EQ(h.ManagerState(), L3_RELEASED);
    EXPECT_EQ(h.Link().bState, X75_ST_RELEASED);
    EXPECT_EQ(h.FreeCount(), DWORD(PROT_POOL_SIZE));
    // The fall-back timer then restores the default rate.
    h.Expire(TIMER_FALLBACK, LAYER_MANAGER);
    EXPECT_EQ(h.Bauds(), (std::vector<DWORD>{19200}));
}

// The link gives up: records the host queued that the tester never took are
// dropped, and their requests learn it once, as a silent tester; a give-up
// that drops nothing tells nothing. The tester's next frame tells its return.
TEST_F(X75Test, RecordsDroppedAtTheGiveUpAreToldOnce) {
    enum class Lead { Silence, NrErrorWithRecords, NrErrorEmpty };
    const struct {
        const char* name;
        Lead lead;
        int told;
    } kCases[] = {
        {"enquiries unanswered, a record outstanding", Lead::Silence, 1},
        {"set-up after an N(R) error, records queued", Lead::NrErrorWithRecords, 1},
        {"set-up after an N(R) error, nothing queued", Lead::NrErrorEmpty, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CStackHarness link;
        ASSERT_TRUE(link.Start());
        link.SendParams(BAUD_INITIAL_ROW, 7, 60, 60);
        link.Receive(U(1, X75_CTL_SABME, true));
        ASSERT_TRUE(link.WaitFrames(1));
        link.TakeFrames();
        int expiries = 7; // from state 5: three repeats of SABME, then the give-up
        if (c.lead == Lead::Silence) {
            ASSERT_TRUE(link.SendRecord(0xFD, {1, 0x55}));
            ASSERT_TRUE(link.WaitFrames(1));
            expiries = 8; // three enquiries first, then the set-up
        } else {
            link.Receive(S(3, X75_CTL_RR, 3, false)); // N(R) error: SABME, state 5
            ASSERT_EQ(link.Link().bState, X75_ST_AWAIT_EST);
            if (c.lead == Lead::NrErrorWithRecords) {
                ASSERT_TRUE(link.SendRecord(0xFD, {1, 0x55}));
                ASSERT_TRUE(link.SendRecord(0xFD, {2, 0x55}));
            }
            expiries = 4;
        }
        for (int i = 0; i < expiries; ++i)
            link.Expire(X75_TIMER_T1, LAYER_X75);
        EXPECT_EQ(link.Link().bState, X75_ST_RELEASED);
        EXPECT_EQ(link.ManagerState(), L3_RELEASED);
        EXPECT_EQ(link.SilentTold(), c.told);
        EXPECT_EQ(link.FreeCount(), DWORD(PROT_POOL_SIZE)) << "nothing queued is kept";
        for (const Bytes& f : link.TakeFrames())
            if (c.lead != Lead::Silence) EXPECT_NE(f[1] & 1, 0) << "no queued record went out";

        // The tester answers again: told once, and only after a silence.
        link.Receive(U(1, X75_CTL_SABME, true));
        link.Receive(S(1, X75_CTL_RR, 0, true));
        EXPECT_EQ(link.AnswersTold(), c.told);
        EXPECT_EQ(link.SilentTold(), c.told);
        link.Stop();
    }
}

// Records the tester sent before it saw the PC's set-up: the tester drops
// what it has not seen acknowledged when the set-up reaches it (as this
// side does with a SABME while frames are outstanding), so they never come
// again. The PC takes them in sequence, once, acknowledges none (the set-up
// starts the numbering afresh), drops one out of sequence, and counts the
// records after the tester's answer from 0. A link never set up takes none.
TEST_F(X75Test, RecordsSentBeforeTheTesterSawTheSetUpAreTakenOnceUnacknowledged) {
    enum class When { BeingSetUp, SetUpGivenUp, NeverSetUp };
    const struct {
        const char* name;
        When when;
    } kCases[] = {
        {"the link is being set up again", When::BeingSetUp},
        {"the link gave its set-up up", When::SetUpGivenUp},
        {"the link was never set up", When::NeverSetUp},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CStackHarness link;
        ASSERT_TRUE(link.Start());
        link.SendParams(BAUD_INITIAL_ROW, 7, 60, 60);
        size_t before = 0;
        if (c.when != When::NeverSetUp) {
            link.Receive(U(1, X75_CTL_SABME, true));
            link.Receive(I(0, 0, false, 0x50, {0}));
            link.Receive(I(1, 0, false, 0x50, {1}));
            before = 2;
            ASSERT_EQ(link.Traces().size(), before);
            link.Receive(S(3, X75_CTL_RR, 3, false)); // N(R) error: SABME, state 5
            ASSERT_EQ(link.Link().bState, X75_ST_AWAIT_EST);
            if (c.when == When::SetUpGivenUp)
                for (int i = 0; i < 4; ++i)
                    link.Expire(X75_TIMER_T1, LAYER_X75);
        }
        link.TakeFrames();
        link.Receive(I(2, 0, true, 0x50, {2})); // sent before the tester saw the SABME
        link.Receive(I(4, 0, true, 0x50, {4})); // out of sequence
        const size_t late = c.when == When::NeverSetUp ? 0 : 1;
        ASSERT_EQ(link.Traces().size(), before + late);
        if (late) EXPECT_EQ(link.Traces().back().back(), 2);
        EXPECT_FALSE(link.WaitFrames(1, 150)) << "no acknowledgement under the old numbering";

        // The tester answers the set-up (a set-up of its own where this
        // side sent none) and numbers its records from 0.
        if (c.when == When::NeverSetUp)
            link.Receive(U(1, X75_CTL_SABME, true));
        else
            link.Receive(U(3, X75_CTL_UA, true));
        ASSERT_EQ(link.Link().bState, X75_ST_ESTABLISHED);
        link.Receive(I(0, 0, true, 0x50, {5}));
        ASSERT_EQ(link.Traces().size(), before + late + 1);
        EXPECT_EQ(link.Traces().back().back(), 5);
        link.Stop();
    }
}

TEST_F(X75Test, NrErrorReestablishes) {
    Establish();
    SendRecords(2, 2);
    h.Receive(S(3, X75_CTL_RR, 5, false)); // only 0 to 2 are valid
    ASSERT_TRUE(h.WaitFrames(1));
    EXPECT_EQ(h.TakeFrames()[0], U(3, X75_CTL_SABME, true));
    EXPECT_EQ(h.Link().bState, X75_ST_AWAIT_EST);
    // An I-frame with a bad N(R) still delivers its data first.
    h.Receive(U(3, X75_CTL_UA, true));
    EXPECT_EQ(h.Link().bState, X75_ST_ESTABLISHED);
    h.Receive(I(0, 9, false, 0x50, {1}));
    EXPECT_EQ(h.Traces().size(), 1u);
    EXPECT_EQ(h.Link().bState, X75_ST_AWAIT_EST);
}

TEST_F(X75Test, ReleaseWaitsWhileTheWindowIsFull) {
    Establish();
    SendRecords(7, 7);
    h.Post(LAYER_X75, PRIM_RELEAS_R, PRIM_FROM_L3);
    EXPECT_FALSE(h.WaitFrames(1, 150)) << "deferred while 7 frames are outstanding";
    // Timer recovery changes the state, but the window is still full: the
    // request waits again. The answer to the enquiry opens the window and
    // the state change to 7 runs it: DISC.
    h.Expire(X75_TIMER_T1, LAYER_X75);
    ASSERT_TRUE(h.WaitFrames(1));
    EXPECT_EQ(h.TakeFrames()[0], S(3, X75_CTL_RR, 0, true));
    EXPECT_EQ(h.Link().bState, X75_ST_TIMER_RECOVERY);
    h.Receive(S(3, X75_CTL_RR, 7, true));
    ASSERT_TRUE(h.WaitFrames(1));
    EXPECT_EQ(h.TakeFrames()[0], U(3, X75_CTL_DISC, true));
    EXPECT_EQ(h.Link().bState, X75_ST_AWAIT_REL);
    h.Receive(U(3, X75_CTL_UA, true));
    EXPECT_EQ(h.Link().bState, X75_ST_RELEASED);
    EXPECT_EQ(h.ManagerState(), L3_RELEASED) << "the confirmation of this side's release";
}

TEST_F(X75Test, AwaitingEstablishmentAndParameters) {
    Establish();
    h.Receive(S(3, X75_CTL_RR, 3, false)); // N(R) error: SABME, state 5
    ASSERT_TRUE(h.WaitFrames(1));
    h.TakeFrames();
    h.Receive(U(3, X75_CTL_DM, true));
    EXPECT_EQ(h.Link().bState, X75_ST_RELEASED);
    EXPECT_EQ(h.ManagerState(), L3_RELEASED);
    EXPECT_FALSE(h.Link().bT1Running);

    // L2_PARAM while established: state 4 at once, queues and timers kept.
    h.Receive(U(1, X75_CTL_SABME, true));
    SendRecords(1, 2);
    h.SendParams(5, 50, 1, 10);
    X75_LINK l = h.Link();
    EXPECT_EQ(l.bState, X75_ST_RELEASED);
    EXPECT_TRUE(l.bT1Running);
    EXPECT_EQ(l.k, 50);
    EXPECT_EQ(l.wAckDelay, 75);
}

TEST_F(X75Test, HostRecordsAreNotTakenForNotices) {
    Establish();
    // Types that equal release and data-indication codes are records to send.
    EXPECT_TRUE(h.SendRecord(PRIM_RELEAS_I, {1}));
    EXPECT_TRUE(h.SendRecord(PRIM_DDATA_I, {2}));
    ASSERT_TRUE(h.WaitFrames(2));
    std::vector<Bytes> out = h.TakeFrames();
    EXPECT_EQ(out[0][3], PRIM_RELEAS_I);
    EXPECT_EQ(out[1][3], PRIM_DDATA_I);
    EXPECT_EQ(h.ManagerState(), L3_ESTABLISHED);
    // And notices of layer 2 are never sent as records.
    h.Post(LAYER_MANAGER, PRIM_L2_BUSY, PRIM_FROM_L2);
    h.Post(LAYER_MANAGER, PRIM_ESTABL_I, PRIM_FROM_L2);
    EXPECT_FALSE(h.WaitFrames(1, 200));
    EXPECT_EQ(h.FreeCount(), DWORD(PROT_POOL_SIZE - 2)) << "two copies wait for acknowledgement";
}

TEST_F(X75Test, RateChangeAndFallBack) {
    Establish();
    {
        auto hold = h.HoldLock();
        // A request naming a row the table does not have is ignored.
        h.Receive(I(0, 0, false, STRACE_BAUD_CHANGE, {0, 9}));
        EXPECT_EQ(h.ManagerState(), L3_ESTABLISHED);
        // Row 5: the link is released, then the port runs at 115200 with the
        // row's parameters.
        h.Receive(I(1, 0, false, STRACE_BAUD_CHANGE, {0, 5}));
        EXPECT_EQ(h.ManagerState(), L3_RATE_CHANGE);
    }
    ASSERT_TRUE(h.WaitFrames(1));
    EXPECT_EQ(h.TakeFrames()[0], U(3, X75_CTL_DISC, true));
    EXPECT_TRUE(h.Traces().empty()) << "rate-change requests are consumed";
    h.Receive(U(3, X75_CTL_UA, true));
    EXPECT_EQ(h.Bauds(), (std::vector<DWORD>{115200}));
    X75_LINK l = h.Link();
    EXPECT_EQ(l.k, 50);
    EXPECT_EQ(l.bT1, 1);
    EXPECT_EQ(l.bT3, 10);
    EXPECT_EQ(l.wAckDelay, 75);
    EXPECT_EQ(h.ManagerState(), L3_RELEASED);
    // No establishment within the second: back to 19200 and row 3.
    h.Expire(TIMER_FALLBACK, LAYER_MANAGER);
    EXPECT_EQ(h.Bauds(), (std::vector<DWORD>{115200, 19200}));
    EXPECT_EQ(h.Link().bT1, 2);
    EXPECT_EQ(h.Link().wAckDelay, 100);
    // Established again: the fall-back timer no longer fires.
    h.Receive(U(1, X75_CTL_SABME, true));
    EXPECT_EQ(h.ManagerState(), L3_ESTABLISHED);
}

TEST_F(X75Test, RecordsTooShortForTheirFieldsAreNotRouted) {
    Establish();
    Bytes bare = {1, 0, 0}; // I-frame without a record type
    h.Receive(bare);
    Bytes shortRate = {1, 2, 0, STRACE_BAUD_CHANGE, 0}; // no row byte
    h.Receive(shortRate);
    EXPECT_EQ(h.ManagerState(), L3_ESTABLISHED);
    EXPECT_EQ(h.Link().VR, 2);
}

} // namespace
