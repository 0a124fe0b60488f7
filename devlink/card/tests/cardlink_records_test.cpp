// Records through the callbacks of QXCardWDM: frames and layer-1 changes
// from the simulated card, the link's own announcement and texts, tracing
// switched by the host and by the card, closing, and a driver that goes.
#include "cardlink_fixture.h"

#include "testkit/modal_audit.h"
#include "testkit/testkit.h"
#include "ui/dialogs.h"
#include "win/time.h"

#include <sys/wait.h>

using namespace cardtest;
using qx::card::AddCard;
using CardSetup = qx::card::Setup;

namespace {

constexpr DWORD kDev = Id(2, 0, 0, 1); // as a host passes it: its own index in byte 0

LONGLONG ToMs(const SYSTEMTIME& st) {
    FILETIME ft;
    EXPECT_TRUE(SystemTimeToFileTime(&st, &ft));
    return LONGLONG((ULONGLONG(ft.dwHighDateTime) << 32 | ft.dwLowDateTime) / 10000);
}

LONGLONG LocalNowMs() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return ToMs(st);
}

// The record's time as local milliseconds.
LONGLONG RecordMs(const Delivered& d) {
    SYSTEMTIME st;
    UnpackTraceTime(d.rec().stTime, &st);
    return ToMs(st);
}

// A card with one type-20 line: resource id (line key) 5 at index 0.
CardSetup OneLine() {
    CardSetup s;
    AddCard(s, 20, 1, 5, 0x7, 3, 0x300);
    return s;
}

std::vector<BYTE> Bytes(std::initializer_list<int> v) {
    std::vector<BYTE> out;
    for (int b : v)
        out.push_back(BYTE(b));
    return out;
}

} // namespace

class CardRecordsTest : public CardLinkTest {
protected:
    // Opens kDev and switches its tracing on; takes the three records that
    // announce it.
    std::vector<Delivered> OpenAndEnable(const CardSetup& setup) {
        Start(setup);
        EXPECT_EQ(CreateDevice(kDev, rec_.ctx(), Recorder::OnTrace, Recorder::OnMeasProt), 1);
        EXPECT_TRUE(EnableTracing(kDev, TRUE));
        EXPECT_TRUE(rec_.WaitFor(3));
        return rec_.Take();
    }
    Recorder rec_;
};

namespace {
// The link announces a switch on the poll thread and then tells the driver;
// true once the driver's line has the expected state (within 5 seconds).
bool TracingBecomes(int resource, bool on) {
    for (int i = 0; i < 500; ++i) {
        if (qx::card::IsTracing(resource) == on) return true;
        Sleep(10);
    }
    return false;
}
} // namespace

TEST_F(CardRecordsTest, EnablingAnnouncesTheTrace) {
    std::vector<Delivered> got = OpenAndEnable(OneLine());
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(qx::card::IsTracing(0));

    // Start-of-trace record, version 1, built by the link.
    const Delivered& info = got[0];
    EXPECT_EQ(info.type(), STRACE_TRACE_INFO);
    EXPECT_EQ(info.devId, kDev);
    EXPECT_EQ(info.rec().dwDevId, kDev);
    EXPECT_EQ(info.rec().dwNr, 0u);
    ASSERT_EQ(info.rec().wLen, 61);
    std::vector<BYTE> d = info.data();
    std::vector<BYTE> expected(61, 0);
    expected[0] = 1;
    for (int i = 2; i < 8; ++i)
        expected[i] = 0xFF;
    expected[12] = 3; // driver 3.46
    expected[14] = 46;
    expected[16] = 28; // device type code of the type-20 card
    expected[20] = 0xFF;
    memcpy(&expected[24], "06.15.07", 8);
    expected[33] = expected[34] = expected[35] = 0xFF;
    expected[37] = 6;
    memcpy(&expected[39], "board[0x14]", 11);
    EXPECT_EQ(d, expected);

    EXPECT_EQ(got[1].type(), STRACE_LINK_STATUS);
    EXPECT_EQ(got[1].data(), Bytes({1, 3, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0}));

    EXPECT_EQ(got[2].type(), STRACE_INFO_TEXT);
    EXPECT_EQ(got[2].text(), "Device [7] CardTrace  is Enabled");
    EXPECT_EQ(got[2].rec().wLen, got[2].text().size() + 1) << "the NUL is counted";

    // The start-of-trace record is kept for the host.
    std::vector<BYTE> buf(81);
    EXPECT_FALSE(GetSavedSignal(kDev, STRACE_TRACE_INFO, buf.data(), 80));
    EXPECT_FALSE(GetSavedSignal(kDev, STRACE_INFO_TEXT, buf.data(), 81));
    EXPECT_FALSE(GetSavedSignal(Id(2, 1, 0, 1), STRACE_TRACE_INFO, buf.data(), 81));
    ASSERT_TRUE(GetSavedSignal(kDev, STRACE_TRACE_INFO, buf.data(), 81));
    EXPECT_EQ(buf, info.bytes);
}

TEST_F(CardRecordsTest, CardRecordsArriveWithIdsAndTimeStamps) {
    OpenAndEnable(OneLine());
    LONGLONG before = LocalNowMs();
    const BYTE frame[] = {0x02, 0x01, 0x7F};
    ASSERT_TRUE(qx::card::PushFrame(5, true, frame, sizeof(frame)));
    ASSERT_TRUE(qx::card::PushFrame(5, false, frame, 2, true));
    ASSERT_TRUE(qx::card::PushLayer1(5, true));
    ASSERT_TRUE(qx::card::PushRecord(5, STRACE_INFO_TEXT, "hi", 3, 0));
    const BYTE block[] = {1, 2, 3};
    ASSERT_TRUE(qx::card::PushRecord(5, STRACE_MEASPROT, block, sizeof(block), 0));
    ASSERT_TRUE(rec_.WaitFor(5));
    LONGLONG after = LocalNowMs();
    std::vector<Delivered> got = rec_.Take();
    ASSERT_EQ(got.size(), 5u);

    struct Expect {
        BYTE type;
        BYTE flag;
        bool measProt;
        std::vector<BYTE> data;
    } expect[] = {
        {STRACE_DCH_NT, 0, false, Bytes({5, 0x02, 0x01, 0x7F})}, // the line key leads the data
        {STRACE_DCH_TN, 1, false, Bytes({5, 0x02, 0x01})},       // CRC error
        {STRACE_L1_ON, 0, false, Bytes({5})},
        {STRACE_INFO_TEXT, 0, false, Bytes({'h', 'i', 0})}, // texts without the line key
        {STRACE_MEASPROT, 0, true, Bytes({1, 2, 3})},
    };
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].type(), expect[i].type);
        EXPECT_EQ(got[i].rec().bFlag, expect[i].flag);
        EXPECT_EQ(got[i].measProt, expect[i].measProt);
        EXPECT_EQ(got[i].data(), expect[i].data);
        EXPECT_EQ(got[i].devId, kDev);
        EXPECT_EQ(got[i].rec().dwDevId, kDev);
        EXPECT_EQ(got[i].rec().dwNr, 0u);
        EXPECT_TRUE(IsTraceTimeValid(got[i].rec().stTime));
        EXPECT_GE(RecordMs(got[i]), before - 1000);
        EXPECT_LE(RecordMs(got[i]), after + 1000);
    }
}

// The driver stamps UTC; the record carries local time.
TEST_F(CardRecordsTest, TimeStampsAreLocalTime) {
    const char* old = getenv("TZ");
    std::string saved = old ? old : "";
    setenv("TZ", "<+0530>-5:30", 1);
    OpenAndEnable(OneLine());
    LONGLONG before = LocalNowMs();
    const BYTE frame[] = {0x02, 0x01};
    ASSERT_TRUE(qx::card::PushFrame(5, true, frame, sizeof(frame)));
    ASSERT_TRUE(rec_.WaitFor(1));
    LONGLONG after = LocalNowMs();
    std::vector<Delivered> got = rec_.Take();
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_GE(RecordMs(got[0]), before - 1000);
    EXPECT_LE(RecordMs(got[0]), after + 1000);
}

TEST_F(CardRecordsTest, EnableTracingSwitchesTheLine) {
    // A paired type-22 card: one line of two resources (keys 5 and 6).
    CardSetup s;
    AddCard(s, 22, 2, 5, 0x7, 3, 0x300, 1);
    OpenAndEnable(s);
    EXPECT_TRUE(qx::card::IsTracing(0));
    EXPECT_TRUE(qx::card::IsTracing(1));
    const BYTE frame[] = {0x02, 0x01};
    ASSERT_TRUE(qx::card::PushFrame(6, false, frame, sizeof(frame)));
    ASSERT_TRUE(rec_.WaitFor(1));
    EXPECT_EQ(rec_.Take()[0].data(), Bytes({6, 0x02, 0x01})) << "either resource feeds the line";

    EXPECT_TRUE(EnableTracing(kDev, FALSE));
    EXPECT_FALSE(qx::card::IsTracing(0));
    EXPECT_FALSE(qx::card::IsTracing(1));
    std::vector<Delivered> got = rec_.Take();
    ASSERT_EQ(got.size(), 1u) << "switching off sends only the notice";
    EXPECT_EQ(got[0].text(), "Device [7] CardTrace 2  is Disabled");

    EXPECT_FALSE(EnableTracing(Id(2, 1, 0, 1), TRUE)) << "no such device";
    EXPECT_FALSE(EnableTracing(Id(2, 0, 0, 2), TRUE));
}

TEST_F(CardRecordsTest, RefusedSwitchFailsAfterTheNotice) {
    CardSetup s = OneLine();
    s.refuseTrace[0] = true;
    Start(s);
    ASSERT_EQ(CreateDevice(kDev, rec_.ctx(), Recorder::OnTrace, Recorder::OnMeasProt), 1);
    EXPECT_FALSE(EnableTracing(kDev, TRUE));
    std::vector<Delivered> got = rec_.Take();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].type(), STRACE_TRACE_INFO);
    EXPECT_EQ(got[2].text(), "Device [7] CardTrace  is Enabled");
    EXPECT_FALSE(qx::card::IsTracing(0));
}

TEST_F(CardRecordsTest, TheCardSwitchesTracing) {
    // Two type-20 lines, keys 5 and 6; only the first is open.
    CardSetup s;
    AddCard(s, 20, 2, 5, 0x7, 3, 0x300);
    Start(s);
    ASSERT_EQ(CreateDevice(kDev, rec_.ctx(), Recorder::OnTrace, Recorder::OnMeasProt), 1);

    ASSERT_TRUE(qx::card::PushTraceSwitch(6, true)); // line not open: dropped
    ASSERT_TRUE(qx::card::PushTraceSwitch(5, true));
    ASSERT_TRUE(rec_.WaitFor(3));
    std::vector<Delivered> got = rec_.Take();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].type(), STRACE_TRACE_INFO);
    EXPECT_EQ(got[1].type(), STRACE_LINK_STATUS);
    EXPECT_EQ(got[2].text(), "Device [7] CardTrace  is Enabled");
    // The notice goes out before the line is switched: wait for the switch.
    EXPECT_TRUE(TracingBecomes(0, true));
    EXPECT_FALSE(qx::card::IsTracing(1));

    ASSERT_TRUE(qx::card::PushTraceSwitch(5, false));
    ASSERT_TRUE(rec_.WaitFor(1));
    EXPECT_EQ(rec_.Take()[0].text(), "Device [7] CardTrace  is Disabled");
    EXPECT_TRUE(TracingBecomes(0, false));
}

TEST_F(CardRecordsTest, CloseDeviceForOne) {
    CardSetup s;
    AddCard(s, 20, 2, 5, 0x7, 3, 0x300);
    OpenAndEnable(s);
    Recorder other;
    ASSERT_EQ(CreateDevice(Id(2, 1, 0, 2), other.ctx(), Recorder::OnTrace, Recorder::OnMeasProt), 2);
    ASSERT_TRUE(EnableTracing(Id(2, 1, 0, 2), TRUE));
    ASSERT_TRUE(other.WaitFor(3));
    other.Take();

    EXPECT_TRUE(CloseDevice(kDev));
    std::vector<Delivered> got = rec_.Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].text(), "Device [7] CardTrace  is Disabled");
    EXPECT_FALSE(qx::card::IsTracing(0));
    EXPECT_FALSE(GetSavedSignal(kDev, STRACE_TRACE_INFO, std::vector<BYTE>(81).data(), 81));
    EXPECT_EQ(ListIds(), (std::vector<DWORD>{Id(0x11, 0, 0, 1)}));

    // The other device goes on.
    const BYTE frame[] = {0x02, 0x01};
    ASSERT_TRUE(qx::card::PushFrame(6, true, frame, sizeof(frame)));
    ASSERT_TRUE(other.WaitFor(1));
    EXPECT_EQ(other.Take()[0].devId, Id(2, 1, 0, 2));
    EXPECT_EQ(rec_.Count(), 0u);

    EXPECT_TRUE(CloseDevice(kDev)) << "closing a closed device";
    EXPECT_EQ(rec_.Count(), 0u);
    EXPECT_EQ(CreateDevice(kDev, rec_.ctx(), Recorder::OnTrace, Recorder::OnMeasProt), 1) << "opened again";
}

TEST_F(CardRecordsTest, CloseDeviceForAll) {
    OpenAndEnable(OneLine());
    EXPECT_TRUE(CloseDevice(0xFFFFFFFFu));
    EXPECT_EQ(rec_.Count(), 0u) << "no notice when everything closes";
    EXPECT_FALSE(qx::card::IsRegistered());
    EXPECT_TRUE(ListIds().empty());
    EXPECT_FALSE(EnableTracing(kDev, TRUE));
    // The card still sends; nobody reads it.
    const BYTE frame[] = {0x02, 0x01};
    ASSERT_TRUE(qx::card::PushFrame(5, true, frame, sizeof(frame)));
    EXPECT_EQ(qx::card::PendingRecords(), 1u);
    EXPECT_EQ(rec_.Count(), 0u);
    EXPECT_FALSE(CloseDevice(0xFFFFFFFFu)) << "nothing left to close";
}

TEST_F(CardRecordsTest, DriverThatStopsAnswering) {
    OpenAndEnable(OneLine());
    qx::card::Remove();
    EXPECT_FALSE(EnableTracing(kDev, FALSE)) << "the switch fails after the notice";
    std::vector<Delivered> got = rec_.Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].text(), "Device [7] CardTrace  is Disabled");
    EXPECT_EQ(ListIds(), std::vector<DWORD>{}) << "the open device is not listed; the model stays";
    EXPECT_TRUE(CloseDevice(kDev));
    EXPECT_EQ(ListIds(), (std::vector<DWORD>{Id(0x11, 0, 0, 1)}));
    EXPECT_TRUE(CloseDevice(0xFFFFFFFFu));
    const DWORD info[2] = {0, 1};
    EXPECT_FALSE(QxDllInit(info, sizeof(info)));

    // A driver started again is taken up by a new init.
    Start(OneLine());
    EXPECT_EQ(ListIds().size(), 1u);
}

TEST_F(CardRecordsTest, VxDDriver) {
    qx::card::Install(OneLine());
    const DWORD info[2] = {1, 1};
    ASSERT_TRUE(QxDllInit(info, sizeof(info)));
    WCHAR cls[16];
    ASSERT_TRUE(GetNameOfClass(cls, 32));
    EXPECT_EQ(std::u16string(cls), u"VxD Driver");
    ASSERT_EQ(CreateDevice(kDev, rec_.ctx(), Recorder::OnTrace, Recorder::OnMeasProt), 1);
    ASSERT_TRUE(EnableTracing(kDev, TRUE));
    ASSERT_TRUE(rec_.WaitFor(3));
    std::vector<Delivered> got = rec_.Take();
    EXPECT_EQ(got[0].data()[12], 2) << "VxD driver 2.35";
    EXPECT_EQ(got[0].data()[14], 35);

    // Ten records on the one event, read in order.
    LONGLONG before = LocalNowMs();
    for (int i = 0; i < 10; ++i) {
        const BYTE frame[] = {0x02, BYTE(i)};
        ASSERT_TRUE(qx::card::PushFrame(5, true, frame, sizeof(frame)));
    }
    ASSERT_TRUE(rec_.WaitFor(10));
    LONGLONG after = LocalNowMs();
    got = rec_.Take();
    ASSERT_EQ(got.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(got[i].data(), Bytes({5, 0x02, i}));
        EXPECT_GE(RecordMs(got[i]), before - 1000);
        EXPECT_LE(RecordMs(got[i]), after + 1000);
    }
    EXPECT_EQ(qx::card::PendingRecords(), 0u);
}

TEST_F(CardRecordsTest, WrongDriverVersionIsRefused) {
    struct Case {
        const char* what;
        DWORD vxd;
        uint32_t wdmVersion, vxdVersion;
        const char16_t* text;
    } cases[] = {
        {"WDM 3.45", 0, 0x0003002D, qx::card::kVxdVersion,
         u"Version information: Driver(WDM) software [3.45]\nThis application supports driver software[3.46] "
         u"only!"},
        {"VxD 2.5", 1, qx::card::kWdmVersion, 0x00020005,
         u"Version information: Driver(VxD-WDM) software [2.05]\nThis application supports driver "
         u"software[2.35] only!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CardSetup s = OneLine();
        s.wdmVersion = c.wdmVersion;
        s.vxdVersion = c.vxdVersion;
        qx::card::Install(s);
        const DWORD info[2] = {c.vxd, 1};
        qx::testkit::MessageBoxSeen seen;
        qx::testkit::AnswerMessageBox(IDOK, &seen);
        EXPECT_FALSE(QxDllInit(info, sizeof(info)));
        EXPECT_TRUE(seen.seen);
        EXPECT_EQ(seen.caption, u"Version conflict");
        EXPECT_EQ(seen.text, c.text);
        EXPECT_FALSE(qx::card::IsRegistered());
        EXPECT_TRUE(ListIds().empty());
        // The other driver kind has the version the link expects.
        const DWORD other[2] = {c.vxd ? 0u : 1u, 1};
        EXPECT_TRUE(QxDllInit(other, sizeof(other)));
        EXPECT_TRUE(CloseDevice(0xFFFFFFFFu));
    }
}

namespace unload {
const char kCaseVariable[] = "QX_CARD_UNLOAD_CASE";
} // namespace unload

// Freeing the library with the link running ends it first (devices closed,
// driver unregistered, poll thread ended), as closing everything does, and
// the library goes. Each case runs in a process of its own with a time-out,
// so that a hang fails it.
TEST_F(CardRecordsTest, FreeLibraryEndsTheLinkAndUnmaps) {
    const char* child = getenv(unload::kCaseVariable);
    if (!child) {
        for (const char* closeFirst : {"0", "1"}) {
            int status = qx::testkit::RunSelfCase("CardRecordsTest.FreeLibraryEndsTheLinkAndUnmaps",
                                                  unload::kCaseVariable, closeFirst, 30000);
            ASSERT_NE(status, -1) << "close first " << closeFirst << ": the process hangs";
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "close first " << closeFirst;
        }
        return;
    }
    OpenAndEnable(OneLine());
    ASSERT_TRUE(qx::card::IsRegistered());
    ASSERT_TRUE(qx::testkit::IsMappedFile("/QXCardWDM.so"));
    if (child[0] == '1') {
        ASSERT_TRUE(CloseDevice(0xFFFFFFFFu));
        rec_.Take();
    }
    ASSERT_TRUE(FreeLibrary(module_));
    module_ = nullptr;
    EXPECT_FALSE(qx::card::IsRegistered());
    EXPECT_FALSE(qx::testkit::IsMappedFile("/QXCardWDM.so"));
    EXPECT_EQ(GetModuleHandleW(u"QXCardWDM.dll"), nullptr);
    // The card still sends; nobody reads it, nothing reaches the host.
    const size_t delivered = rec_.Count();
    const BYTE frame[] = {0x02, 0x01};
    ASSERT_TRUE(qx::card::PushFrame(5, true, frame, sizeof(frame)));
    Sleep(300);
    EXPECT_EQ(qx::card::PendingRecords(), 1u);
    EXPECT_EQ(rec_.Count(), delivered);
}
