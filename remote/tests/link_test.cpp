// The tester link over a real pseudo-terminal, through QXSerial loaded by
// name, against the remote tester simulator.
#include "remote_fixture.h"

#include "qxserialimport.h"
#include "simscript.h"

#include "win/modules.h"

#include <algorithm>
#include <atomic>

namespace {

using testersim::MakeIdentity;

// Drives the link from the tester's side and checks what comes out: records sent by the simulator
// become events in the recorder, and commands from the link show up in the simulator's records.
// Many tests take remote mode first, since display answers are dropped while it is off. Events
// pile up during a test, so the checks use counts and indexes, and the event from taking remote
// mode comes first. A check that something did not happen has to follow a settling wait, or it
// could pass before the record was handled.
TEST(SerialImport, TakesTheModuleAlreadyLoadedInTheProcess) {
    // This load holds its own reference, so the handle stays valid for the comparison, and
    // FreeLibrary gives back just that one. Equal handles mean that both sides use the same loaded
    // module.
    HMODULE host = LoadLibraryW(u"QXSerial.dll");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(QxSerialImport::Get().hModule, host);
    EXPECT_TRUE(QxSerialImport::Get().IsBound());
    FreeLibrary(host);
}

TEST_F(RemoteLinkTest, IdentityAsksForRemoteModeWithTheLinksModeEveryTime) {
    tester.identity.typeCode = 70;
    TakeRemoteMode();
    std::vector<SeenEvent> ids = events.OfEvent(LINK_EV_IDENTITY);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0].payload, MakeIdentity(tester.identity));
    std::vector<SeenEvent> remote = events.OfEvent(LINK_EV_REMOTE);
    ASSERT_EQ(remote.size(), 1u);
    EXPECT_EQ(remote[0].param, DWORD_PTR(LINK_STATE_ON));
    EXPECT_EQ(remote[0].value, mode);
    BYTE held[LINK_IDENTITY_SIZE];
    ASSERT_TRUE(link->GetIdentity(held));
    EXPECT_EQ(Bytes(held, held + LINK_IDENTITY_SIZE), MakeIdentity(tester.identity));

    // Again: remote-on is sent again, and the unchanged state raises nothing.
    tester.SendIdentity();
    ASSERT_TRUE(events.WaitEvent(LINK_EV_IDENTITY, 2));
    // The second identity event says nothing about the reply having reached the simulator, so the
    // test waits for that separately before it reads the modes.
    ASSERT_TRUE(sim.WaitRecords(2, 3000));
    Settle();
    EXPECT_EQ(tester.RemoteOnModes(), (std::vector<uint8_t>{mode, mode}));
    EXPECT_EQ(events.OfEvent(LINK_EV_REMOTE).size(), 1u);
}

// The event payload has the full identity size even when the record stops after 20 bytes; the
// remainder must read as zero.
TEST_F(RemoteLinkTest, ShortIdentityIsZeroFilled) {
    Bytes part = MakeIdentity(tester.identity);
    part.resize(20);
    Send(0xF2, part);
    ASSERT_TRUE(events.WaitEvent(LINK_EV_IDENTITY));
    Bytes expected = part;
    expected.resize(LINK_IDENTITY_SIZE, 0);
    EXPECT_EQ(events.OfEvent(LINK_EV_IDENTITY)[0].payload, expected);
}

// In a start answer byte 1 is the code 6, byte 2 the version and byte 3 the mode value, here 7.
// The first byte plays no part, as 0x55 is accepted like 0. The repeated answer finds remote mode
// already on and raises no second event.
TEST_F(RemoteLinkTest, StartAnswerTurnsRemoteOnOnceAndOtherVersionsReportTheConflict) {
    Send(STRACE_REMOTE, {0x55, 6, 4, 7});
    Send(STRACE_REMOTE, {0x55, 6, 4, 7});
    Settle();
    std::vector<SeenEvent> remote = events.OfEvent(LINK_EV_REMOTE);
    ASSERT_EQ(remote.size(), 1u);
    EXPECT_EQ(remote[0].param, DWORD_PTR(LINK_STATE_ON));
    EXPECT_EQ(remote[0].value, 7);

    // A stop answer quietly ends remote mode while a callback is set.
    Send(STRACE_REMOTE, {0, 7});
    // A text answer serves as the probe: with remote mode off it must raise no event.
    Send(STRACE_REMOTE, {0, 0, 'A'});
    Settle();
    EXPECT_FALSE(link->IsRemoteOn());
    EXPECT_EQ(events.OfEvent(LINK_EV_REMOTE).size(), 1u);
    EXPECT_TRUE(events.OfEvent(LINK_EV_TEXT_LINES).empty());

    // Version 3 raises a remote event even though remote mode is already off, so the owner learns
    // why the session did not start.
    Send(STRACE_REMOTE, {0, 6, 3, 1});
    Send(STRACE_REMOTE, {0, 0, 'A'});
    Settle();
    remote = events.OfEvent(LINK_EV_REMOTE);
    ASSERT_EQ(remote.size(), 2u);
    EXPECT_EQ(remote[1].param, DWORD_PTR(LINK_STATE_UNSUPPORTED));
    EXPECT_EQ(remote[1].text, u"supported [4] detected [3]");
    EXPECT_FALSE(link->IsRemoteOn());
    EXPECT_TRUE(events.OfEvent(LINK_EV_TEXT_LINES).empty());
}

TEST_F(RemoteLinkTest, ShortRecordsAreNotReadPastTheirEnd) {
    TakeRemoteMode();
    Send(STRACE_REMOTE, {0, 6, 4});         // a start answer needs 4 bytes
    Send(STRACE_REMOTE, {0, 136, 0, 0, 0}); // an acknowledgement needs 6
    Send(STRACE_REMOTE, {0, 139, 1});       // a message needs its 4-byte head
    Send(STRACE_REMOTE, {0});
    Send(STRACE_NOTIFY, {9});
    Settle();
    EXPECT_TRUE(events.OfEvent(LINK_EV_UNSOLICITED).empty());
    EXPECT_TRUE(events.OfEvent(LINK_EV_MESSAGE).empty());
    EXPECT_TRUE(Reported(LINK_EV_COLOR_DATA).empty());
    // The single event is the one from TakeRemoteMode; the start answer cut to three bytes adds
    // none.
    EXPECT_EQ(events.OfEvent(LINK_EV_REMOTE).size(), 1u);
}

// The offset is the length of the head cut off before the payload is reported. Of the seven bytes
// sent, offset 2 leaves A0 to A4 and offset 4 leaves A2 to A4.
TEST_F(RemoteLinkTest, PayloadsStartBehindTheAnswerHeadAndEndWithTheRecord) {
    struct Case {
        BYTE code;
        DWORD event;
        size_t offset;
    };
    const Case cases[] = {
        {0, LINK_EV_TEXT_LINES, 2},      {1, LINK_EV_LEDS, 2},        {2, LINK_EV_CURSORS, 2},
        {16, LINK_EV_MONO_BAND, 2},      {18, LINK_EV_COLOR_DATA, 2}, {139, LINK_EV_MESSAGE, 4},
        {140, LINK_EV_CONFIG_PACKET, 4},
    };
    TakeRemoteMode();
    for (const Case& c : cases) {
        Bytes data = {0, c.code, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4};
        Send(STRACE_REMOTE, data);
    }
    // Code 17 carries no data, so a record of the two head bytes alone is complete and must still
    // raise its event.
    Send(STRACE_REMOTE, {0, 17});
    Settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        Bytes data = {0, c.code, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4};
        std::vector<SeenEvent> got = Reported(c.event);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got[0].payload, Bytes(data.begin() + c.offset, data.end()));
    }
    ASSERT_EQ(events.OfEvent(LINK_EV_MONO_DONE).size(), 1u);
    EXPECT_TRUE(events.OfEvent(LINK_EV_MONO_DONE)[0].payload.empty());
}

// Remote mode is deliberately not taken here. The notification also has a two-byte head, so 1, 2,
// 3, 4 is reported as 3, 4.
TEST_F(RemoteLinkTest, ColourNotificationIsReportedAlsoWhileRemoteIsOff) {
    Send(STRACE_NOTIFY, {1, 2, 3, 4});
    ASSERT_TRUE(events.WaitUntil([&] { return !Reported(LINK_EV_COLOR_DATA).empty(); }));
    EXPECT_EQ(Reported(LINK_EV_COLOR_DATA)[0].payload, (Bytes{3, 4}));
    EXPECT_FALSE(link->IsRemoteOn());
}

// State 6 is waiting for an acknowledgement and 7 is idle. The sequence is judged first: 0 is
// unsolicited and leaves the state alone, and anything but our own or 0xFF is dropped. Then the
// status counts: 0x84 with sequence 0x21 is reported in state 6, which stays 6, but ignored in
// state 7.
TEST_F(RemoteLinkTest, AcknowledgementRules) {
    struct Case {
        const char* name;
        BYTE sequence; // echoed
        BYTE status;
        DWORD stateBefore;
        int event; // -1: none
        DWORD stateAfter;
    };
    const BYTE ours = 0x21;
    const Case cases[] = {
        {"sequence 0 is unsolicited while waiting", 0, 0x82, 6, LINK_EV_UNSOLICITED, 6},
        {"sequence 0 is unsolicited while idle", 0, 0x00, 7, LINK_EV_UNSOLICITED, 7},
        {"another sequence is dropped", 0x22, 0x82, 6, -1, 6},
        {"broadcast transfer done", 0xFF, 0x82, 6, LINK_EV_ACK, 7},
        {"transfer done while idle", ours, 0x82, 7, LINK_EV_ACK, 7},
        {"progress while waiting keeps waiting", ours, 0x84, 6, LINK_EV_ACK, 6},
        {"progress while idle is dropped", ours, 0x84, 7, -1, 7},
        {"refusal while idle", ours, 0x0E, 7, LINK_EV_ACK, 7},
        {"other status while idle is dropped", ours, 0x01, 7, -1, 7},
        {"other status while waiting ends the wait", ours, 0x01, 6, LINK_EV_ACK, 7},
    };
    TakeRemoteMode();
    // Set directly, so that no real transfer is needed to give the link a sequence to compare
    // with.
    link->m_bSequence = ours;
    for (BYTE code : {BYTE(136), BYTE(138)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " code " + std::to_string(code));
            // An earlier case may have ended the wait, so each case sets its own starting state.
            link->m_dwTransferState = c.stateBefore;
            // The recorder keeps the events of all earlier cases, so only the difference in counts
            // belongs to this one.
            size_t acks = events.OfEvent(LINK_EV_ACK).size(), un = events.OfEvent(LINK_EV_UNSOLICITED).size();
            Send(STRACE_REMOTE, {0, code, 0, 0, c.sequence, c.status, 0x5A});
            Settle();
            size_t acksNow = events.OfEvent(LINK_EV_ACK).size(),
                   unNow = events.OfEvent(LINK_EV_UNSOLICITED).size();
            EXPECT_EQ(acksNow - acks, c.event == int(LINK_EV_ACK) ? 1u : 0u);
            EXPECT_EQ(unNow - un, c.event == int(LINK_EV_UNSOLICITED) ? 1u : 0u);
            EXPECT_EQ(link->m_dwTransferState.load(), c.stateAfter);
            if (c.event >= 0) {
                // The payload starts at the sequence byte, behind the four-byte head.
                EXPECT_EQ(events.OfEvent(DWORD(c.event)).back().payload, (Bytes{c.sequence, c.status, 0x5A}));
            }
        }
    }
}

// Unlike a stop answer, which ends remote mode quietly, losing the line raises a second remote
// event with the off state.
TEST_F(RemoteLinkTest, LinkStatusEndsRemoteModeWithAnEvent) {
    TakeRemoteMode();
    ASSERT_TRUE(sim.Disconnect());
    ASSERT_TRUE(events.WaitEvent(LINK_EV_REMOTE, 2));
    EXPECT_EQ(events.OfEvent(LINK_EV_REMOTE)[1].param, DWORD_PTR(LINK_STATE_OFF));
    EXPECT_FALSE(link->IsRemoteOn());
}

// The owner handles the remote-off event later, on its own thread, and
// asks the link then whether the tester went: the link state is taken
// before the event goes out.
TEST_F(RemoteLinkTest, RemoteOffByALinkStatusFindsTheLinkStateTaken) {
    TakeRemoteMode();
    struct Seen {
        CZodovComm* link;
        // The value -1 means that no remote-off event has been seen yet, which keeps it apart from
        // a link reported as down. It is atomic because the callback can write it while the test
        // thread polls.
        std::atomic<int> linkUpAtOff{-1};
    } seen{link.get()};
    link->SetEventCallback(
        [](const LINK_EVENT* ev, DWORD_PTR user) {
            auto* s = reinterpret_cast<Seen*>(user);
            if (ev->dwEvent == LINK_EV_REMOTE && ev->dwParam == LINK_STATE_OFF) s->linkUpAtOff = s->link->IsLinkUp();
        },
        reinterpret_cast<DWORD_PTR>(&seen));
    ASSERT_TRUE(sim.Disconnect());
    ASSERT_TRUE(events.WaitUntil([&] { return seen.linkUpAtOff.load() != -1; }));
    // The recorder goes back in before seen leaves scope, otherwise a later event would write to a
    // dead stack object.
    link->SetEventCallback(EventRecorder::OnEvent, events.User());
    EXPECT_EQ(seen.linkUpAtOff.load(), FALSE);
}

TEST_F(RemoteLinkTest, CommandsReachTheTesterAndOversizedOnesAreRefused) {
    TakeRemoteMode();
    const BYTE key[] = {0, 5, 0x31};
    EXPECT_TRUE(link->SendRecord(STRACE_REMOTE_CMD, key, sizeof key));
    // One byte over the limit, the smallest size that must be refused.
    std::vector<BYTE> big(STRACE_MAX_DATA + 1, 0);
    EXPECT_FALSE(link->SendRecord(STRACE_REMOTE_CMD, big.data(), WORD(big.size())));
    link->SendRemoteOnOff(FALSE);
    // The simulator handles records in order, so once remote-off has taken effect the key sent
    // before it has been stored too.
    ASSERT_TRUE(events.WaitUntil([&] { return !tester.RemoteOn(); }));
    EXPECT_EQ(tester.Keys(), (std::vector<uint8_t>{0x31}));
    std::vector<testersim::PcRecord> sent = sim.Records();
    // At least remote-on, the key and remote-off; the last must be the off command.
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent.back().data, (Bytes{0, 0x87, 0}));
    // The stop answer ends remote mode quietly while a callback is set.
    EXPECT_TRUE(events.WaitUntil([&] { return !link->IsRemoteOn(); }));
    EXPECT_EQ(events.OfEvent(LINK_EV_REMOTE).size(), 1u);
}

// SendRecord still returns TRUE without a device, so its result means that the record was
// accepted, not that a tester received it.
TEST(RemoteLinkWithoutDevice, PortWithoutTesterLeavesASilentLink) {
    CZodovComm link(254, nullptr, 0, nullptr, 0);
    EXPECT_EQ(link.GetPort(), -1);
    EXPECT_EQ(link.GetDeviceId(), 0u);
    const BYTE key[] = {0, 5, 1};
    EXPECT_TRUE(link.SendRecord(STRACE_REMOTE_CMD, key, sizeof key));
}

} // namespace

namespace {

// Runs the same exchange from script text: the script starts remote mode, waits for the key the
// link sends, then answers. The identity type appears at byte 33 of the payload.
TEST_F(RemoteLinkTest, SimulatorScriptDrivesTheRemoteSession) {
    testersim::ScriptRunner script(sim);
    std::string error;
    ASSERT_TRUE(script.Run("remote on version=4 value=9\n"
                           "identity type=70 struct=2\n",
                           &error))
        << error;
    ASSERT_TRUE(events.WaitEvent(LINK_EV_REMOTE));
    EXPECT_EQ(events.OfEvent(LINK_EV_REMOTE)[0].value, 9);
    EXPECT_EQ(events.OfEvent(LINK_EV_IDENTITY)[0].payload[33], 70);
    const BYTE key[] = {0, 5, 0x31};
    link->SendRecord(STRACE_REMOTE_CMD, key, sizeof key);
    ASSERT_TRUE(script.Run("expect-key 0x31 timeout=3000\n"
                           "answer 0 41 42\n"
                           "remote-ack 136 0 0x82 07\n",
                           &error))
        << error;
    // The acknowledgement is sent after the text answer, so once its event is in, the text event
    // can be read without another wait. Sequence 0 makes it unsolicited.
    ASSERT_TRUE(events.WaitEvent(LINK_EV_UNSOLICITED));
    EXPECT_EQ(Reported(LINK_EV_TEXT_LINES).at(0).payload, (Bytes{0x41, 0x42}));
    EXPECT_EQ(events.OfEvent(LINK_EV_UNSOLICITED)[0].payload, (Bytes{0, 0x82, 7}));
    // Check must reject a number too large for the type field as well as an unknown word.
    EXPECT_FALSE(script.Check("identity type=70000\n", &error));
    EXPECT_FALSE(script.Check("remote maybe\n", &error));
}

} // namespace
