// Records from the tester as the host receives them: the callback each
// kind reaches, time stamps from the tester's clock and time reference, the
// source map, the kept tester-information record, and records the host
// sends.
#include "link_fixture.h"

#include <algorithm>

namespace {

using testersim::SimTime;

SYSTEMTIME Unpacked(const SeenRecord& r) {
    SYSTEMTIME st;
    UnpackTraceTime(r.head.stTime, &st);
    return st;
}
// Milliseconds since midnight of the record's day.
long DayMs(const SeenRecord& r) {
    SYSTEMTIME st = Unpacked(r);
    return ((long(st.wHour) * 60 + st.wMinute) * 60 + st.wSecond) * 1000 + st.wMilliseconds;
}
std::u16string PortText(DWORD n) {
    std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

class RecordsTest : public LinkTest {};

TEST_F(RecordsTest, EachKindReachesItsCallback) {
    OpenAndConnect();
    sim.SendRecord(0x50, {0x01, 0x02, 0x03}, testersim::kNoClock, 0x07);
    sim.SendMeasProt(STRACE_MEASPROT, {0xAA, 0xBB});
    sim.SendMeasProt(STRACE_REMOTE_CMD, {0x0A});
    sim.SendRecord(STRACE_TIME_REF, Bytes(8, 0xFF)); // consumed
    sim.SendRecord(STRACE_REMOTE, {0x00, 0x8A, 0x01});
    ASSERT_TRUE(sim.WaitAcknowledged(3000));
    sim.SendDirectTrace(STRACE_TIME_REF, Bytes(8, 0xFF)); // a direct block is not routed: delivered
    sim.SendDirectMeasProt(0x80, STRACE_MEASPROT, {0x11});
    sim.SendDirectMeasProt(0x82, 0x05, {0x22, 0x33});
    ASSERT_TRUE(rec.WaitData(8));
    std::vector<SeenRecord> got = rec.Data();
    ASSERT_EQ(got.size(), 8u);
    struct Want {
        BYTE type;
        bool measProt;
        Bytes data;
    } want[] = {
        {0x66, false, {}},
        {0x50, false, {0x01, 0x02, 0x03}},
        {STRACE_MEASPROT, true, {0xAA, 0xBB}},
        {STRACE_REMOTE_CMD, true, {0x0A}},
        {STRACE_REMOTE, false, {0x00, 0x8A, 0x01}},
        {STRACE_TIME_REF, false, Bytes(8, 0xFF)},
        {STRACE_MEASPROT, true, {0x11}},
        {0x05, true, {0x22, 0x33}},
    };
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(got[i].Type(), want[i].type) << i;
        EXPECT_EQ(got[i].measProt, want[i].measProt) << i;
        EXPECT_EQ(got[i].data, want[i].data) << i;
        EXPECT_EQ(got[i].head.dwNr, 0u);
        EXPECT_EQ(got[i].head.bFlag, 0) << "the tester's flag is not passed on";
        EXPECT_EQ(got[i].head.dwDevId, devId);
        EXPECT_EQ(got[i].devIdArg, devId);
    }
    // Direct blocks switch the status to 3; the next X.75 block back to 1.
    EXPECT_EQ(rec.Statuses().back(), 3u);
    sim.SendRecord(0x50, {});
    EXPECT_TRUE(rec.WaitStatus(1));
}

TEST_F(RecordsTest, TimeStampsFollowTheTestersClock) {
    OpenAndConnect();
    sim.SendTimeRef(SimTime{2023, 5, 6, 7, 8, 9, 100}, 1000);
    sim.SendRecord(0x50, {1}, 1100);        // 1 s later
    sim.SendRecord(0x50, {2});              // no clock: the reference as it stands
    sim.SendRecord(0x50, {3}, 0xFFFFFFFE);  // far ahead
    sim.SendRecord(0x50, {4}, 1);           // wrapped: 2 ticks later
    sim.SendMeasProt(STRACE_MEASPROT, {5}); // always the PC's time
    ASSERT_TRUE(rec.WaitData(6));
    std::vector<SeenRecord> got = rec.Data();
    SYSTEMTIME t1 = Unpacked(got[1]);
    EXPECT_EQ(t1.wYear, 2023);
    EXPECT_EQ(t1.wMonth, 5);
    EXPECT_EQ(t1.wDay, 6);
    EXPECT_EQ(DayMs(got[1]), ((7 * 60 + 8) * 60 + 10) * 1000L + 100);
    EXPECT_EQ(DayMs(got[2]), DayMs(got[1]));
    // 0xFFFFFFFE - 1100 ticks of 10 ms, then 2 ticks more.
    EXPECT_NE(DayMs(got[3]), DayMs(got[1]));
    long wrapped = DayMs(got[4]) - DayMs(got[3]);
    EXPECT_TRUE(wrapped == 20 || wrapped == 20 - 86400000L) << wrapped;
    SYSTEMTIME now;
    GetLocalTime(&now);
    EXPECT_EQ(Unpacked(got[5]).wYear, now.wYear);

    // An impossible tester time falls back to the PC's time, with a text.
    sim.SendTimeRef(SimTime{2023, 2, 29, 1, 2, 3, 4}, 0);
    sim.SendRecord(0x50, {6}, 0);
    ASSERT_TRUE(rec.WaitData(7));
    EXPECT_TRUE(rec.HasText("Zodov time [2023.2.29  1:02:03:004] is not correct. "
                            "Used default time."));
    EXPECT_EQ(Unpacked(rec.Data()[6]).wYear, now.wYear);
}

TEST_F(RecordsTest, FirstClockTakesThePcTimeAndPcTimeReferenceIsTold) {
    std::u16string line = u"ZodovMDI.exe /T" + PortText(com) + u":64";
    OpenAndConnect(line.c_str());
    sim.SendRecord(0x50, {1}, 900);
    sim.SendRecord(0x50, {2}, 1000);
    ASSERT_TRUE(rec.WaitData(3));
    std::vector<SeenRecord> got = rec.Data();
    SYSTEMTIME now;
    GetLocalTime(&now);
    EXPECT_EQ(Unpacked(got[1]).wYear, now.wYear);
    long apart = DayMs(got[2]) - DayMs(got[1]);
    EXPECT_TRUE(apart == 1000 || apart == 1000 - 86400000L) << apart;

    sim.SendPcTimeRef(5);
    EXPECT_TRUE(rec.WaitText("Reference time switched to PC time "));
}

TEST_F(RecordsTest, SourceMapRewritesTheFirstDataByte) {
    OpenAndConnect();
    sim.SendSourceMap({5, 6, 7});
    sim.SendRecord(0x50, {2, 0xAA});
    sim.SendRecord(0x50, {3, 0xBB});
    sim.SendSourceMap({9}, 1); // first byte 1: an ordinary record
    sim.SendRecord(0x50, {0});
    sim.SendSourceMap({}); // mapping off
    sim.SendRecord(0x50, {1});
    ASSERT_TRUE(rec.WaitData(6));
    std::vector<SeenRecord> got = rec.Data();
    EXPECT_EQ(got[1].data, (Bytes{7, 0xAA}));
    EXPECT_EQ(DeviceIdByte(got[1].head.dwDevId, 2), 1);
    EXPECT_EQ(got[1].devIdArg, devId) << "the callback's id stays the device's";
    EXPECT_EQ(got[2].data, (Bytes{3, 0xBB}));
    EXPECT_EQ(DeviceIdByte(got[2].head.dwDevId, 2), 0);
    // Not a map: an ordinary record, mapped like any other.
    EXPECT_EQ(got[3].Type(), STRACE_SRC_MAP);
    EXPECT_EQ(got[3].data, (Bytes{6, 1, 9}));
    EXPECT_EQ(got[4].data, (Bytes{5}));
    EXPECT_EQ(got[5].data, (Bytes{1}));
    EXPECT_EQ(got[5].head.dwDevId, devId);
}

TEST_F(RecordsTest, TesterInformationIsKeptUntilTheLinkGoesDown) {
    OpenAndConnect();
    std::vector<BYTE> buf(STRACE_BUFFER_SIZE);
    EXPECT_FALSE(dll.GetSavedSignal(devId, STRACE_TRACE_INFO, buf.data(), DWORD(buf.size())));
    Bytes info(61);
    for (size_t i = 0; i < info.size(); ++i)
        info[i] = BYTE(i);
    info[0] = 1;
    info[1] = 0;
    sim.SendRecord(STRACE_TRACE_INFO, info);
    sim.SendRecord(0x50, {1});
    ASSERT_TRUE(rec.WaitData(3));
    EXPECT_FALSE(dll.GetSavedSignal(devId, STRACE_TRACE_INFO, buf.data(), 80)) << "81 bytes do not fit in 80";
    ASSERT_TRUE(dll.GetSavedSignal(devId, STRACE_TRACE_INFO, buf.data(), 81));
    const _STRACE* kept = reinterpret_cast<const _STRACE*>(buf.data());
    EXPECT_EQ(kept->bType, STRACE_TRACE_INFO);
    EXPECT_EQ(kept->wLen, 61);
    EXPECT_EQ(Bytes(kept->abData, kept->abData + 61), info);
    EXPECT_FALSE(dll.GetSavedSignal(devId, 0x50, buf.data(), DWORD(buf.size()))) << "only 0xF2 is kept";

    ASSERT_TRUE(sim.Disconnect());
    EXPECT_TRUE(rec.WaitUntil([&] { return !dll.GetSavedSignal(devId, STRACE_TRACE_INFO, buf.data(), 81); }));
}

TEST_F(RecordsTest, HostRecordsReachTheTester) {
    ASSERT_TRUE(Open());
    EXPECT_FALSE(Send(0xFD, {1})) << "no link yet";
    ASSERT_TRUE(sim.Connect());
    sim.SendRecord(0x66, {});
    ASSERT_TRUE(rec.WaitStatus(1));
    EXPECT_FALSE(Send(0xFD, Bytes(2049, 1)));
    Bytes big(2048);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = BYTE(i * 7);
    std::vector<BYTE> r = MakeSendRecord(devId, 0xFD, big);
    ASSERT_TRUE(dll.SndSignal(reinterpret_cast<const _STRACE*>(r.data())));
    std::fill(r.begin(), r.end(), 0);      // copied before SndSignal returned
    ASSERT_TRUE(Send(0x29, {0x0A, 0x0B})); // a type that equals a release code is still a record
    ASSERT_TRUE(Send(0xFC, {}));
    ASSERT_TRUE(sim.WaitRecords(3, 3000));
    std::vector<testersim::PcRecord> got = sim.Records();
    EXPECT_EQ(got[0].type, 0xFD);
    EXPECT_EQ(got[0].data, big);
    EXPECT_EQ(got[1].type, 0x29);
    EXPECT_EQ(got[1].data, (Bytes{0x0A, 0x0B}));
    EXPECT_EQ(got[2].type, 0xFC);
    EXPECT_TRUE(got[2].data.empty());
    // A record for a port without instance.
    std::vector<BYTE> other = MakeSendRecord(0x0100FE11, 0xFD, {1});
    EXPECT_FALSE(dll.SndSignal(reinterpret_cast<const _STRACE*>(other.data())));
}

TEST_F(RecordsTest, BadLengthsAreToldAndNeverOverrun) {
    OpenAndConnect();
    // A trace payload whose length field says 100 data bytes but carries 2:
    // delivered with the 2 that arrived, after a text.
    sim.SendRaw(testersim::MakeBlock(0x81, 0, {0x50, 0, 0, 104, 0xFF, 0xFF, 0xFF, 0xFF, 0xA1, 0xA2}));
    // A measurement payload whose length field is short of the data.
    sim.SendRaw(testersim::MakeBlock(0x80, 1, {0xFE, 0, 0, 1, 0xB1, 0xB2, 0xB3}));
    // Too short for a record header at all: dropped.
    sim.SendRaw(testersim::MakeBlock(0x81, 2, {0x50, 0, 0, 4}));
    sim.SendRaw(testersim::MakeBlock(0x80, 3, {0xFE, 0}));
    sim.SendDirectTrace(0x50, {0xC1});
    ASSERT_TRUE(rec.WaitData(4));
    std::vector<SeenRecord> got = rec.Data();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[1].data, (Bytes{0xA1, 0xA2}));
    EXPECT_EQ(got[2].data, (Bytes{0xB1, 0xB2, 0xB3}));
    EXPECT_EQ(got[3].data, (Bytes{0xC1}));
    std::string text = "CSerialWrapper::OnReceiveTrace() {<following signal with "
                       "bad length. COM " +
                       std::to_string(com) + ", LEN 100(Ok:2)>}";
    EXPECT_TRUE(rec.HasText(text));
    EXPECT_TRUE(rec.HasText("CSerialWrapper::OnReceiveMeasProt() {<following "
                            "signal with bad length. COM " +
                            std::to_string(com) + ", LEN 1(Ok:3)>}"));
}

} // namespace
