// The tester's end of the line closes at several moments of a recording,
// as when the tester's program ends: the link says so once ("COM n is lost",
// then link status 2) and keeps what came before; the next CreateDevice for
// the number opens the port anew, so that the tester back under the same
// COM number, behind a new pseudo-terminal, records again.
#include "link_fixture.h"

#include "simblock.h"

#include <latch>
#include <thread>

namespace lostport_test {
namespace {

using namespace std::chrono_literals;

class LostPortTest : public LinkTest {
protected:
    std::string LostText() const { return "COM " + std::to_string(com) + " is lost\r\n"; }
    size_t Count(Recorder& r, const std::string& text) {
        size_t n = 0;
        for (const SeenRecord& s : r.OfType(STRACE_INFO_TEXT))
            n += s.Text() == text ? 1 : 0;
        return n;
    }
};

// What a host's callbacks heard, for a failure to say: the link statuses,
// the texts and how many other records.
std::string Heard(Recorder& r) {
    std::string statuses, texts;
    for (DWORD s : r.Statuses())
        statuses += (statuses.empty() ? "" : ",") + std::to_string(s);
    for (const SeenRecord& t : r.OfType(STRACE_INFO_TEXT)) {
        std::string text = t.Text();
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        texts += (texts.empty() ? "\"" : ", \"") + text + "\"";
    }
    return "link statuses {" + statuses + "}, texts {" + texts + "}, " + std::to_string(r.Data().size()) +
           " other records, " + std::to_string(r.PortLosses()) + " port losses";
}

TEST_F(LostPortTest, TheLossIsToldOnceAndTheNextCreateDeviceOpensThePortAnew) {
    enum class Moment { Idle, InsideABlock, DuringADownload };
    const struct {
        const char* name;
        Moment moment;
    } cases[] = {
        {"idle", Moment::Idle},
        {"in the middle of a block", Moment::InsideABlock},
        {"during a download", Moment::DuringADownload},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder before;
        ASSERT_EQ(dll.CreateDevice(devId, before.Ctx(), Recorder::OnTrace, Recorder::OnMeasProt), int(com));
        ASSERT_TRUE(sim.Connect());
        for (BYTE i = 0; i < 5; ++i)
            sim.SendRecord(0x66, {i}, 1000 + i);
        ASSERT_TRUE(sim.WaitAcknowledged(5000));
        ASSERT_TRUE(before.WaitData(5));
        switch (c.moment) {
        case Moment::Idle:
            break;
        case Moment::InsideABlock: {
            const Bytes block = testersim::MakeBlock(0x81, 0, Bytes(40, 0x55));
            sim.SendRaw(Bytes(block.begin(), block.begin() + 20));
            break;
        }
        case Moment::DuringADownload:
            sim.SendMeasProt(0xFD, Bytes(300, 1));
            for (int i = 0; i < 6; ++i)
                sim.SendMeasProt(0xFE, Bytes(900, BYTE(i)));
            break;
        }
        sim.Close();
        ASSERT_TRUE(before.WaitText(LostText(), 15000)) << "the loss is told";
        ASSERT_TRUE(before.WaitStatus(2));
        ASSERT_TRUE(before.WaitUntil([&] { return before.PortLosses() == 1; })) << "the port's own status";
        EXPECT_EQ(before.OfType(0x66).size(), 5u) << "nothing that came before is lost";
        const std::vector<BYTE> out = MakeSendRecord(devId, 0xFD, {1});
        EXPECT_FALSE(dll.SndSignal(reinterpret_cast<const _STRACE*>(out.data())))
            << "nothing goes to a lost port";

        // The tester comes back under the same number, on a new device file.
        ASSERT_TRUE(sim.OpenPty());
        ASSERT_TRUE(qx::AddComPort(com, sim.PortPath().c_str(), u"Zodov Test Port"));
        Recorder after;
        ASSERT_EQ(dll.CreateDevice(devId, after.Ctx(), Recorder::OnTrace, Recorder::OnMeasProt), int(com));
        EXPECT_TRUE(after.WaitStatus(2)) << "a new instance: its own first link status";
        ASSERT_TRUE(sim.Connect());
        sim.SendRecord(0x66, {9}, 5000);
        ASSERT_TRUE(after.WaitData(1));
        EXPECT_EQ(after.Data()[0].data, Bytes{9});
        EXPECT_EQ(Count(before, LostText()), 1u) << "told once";
        EXPECT_EQ(before.PortLosses(), 1u) << "told once";
        EXPECT_EQ(after.PortLosses(), 0u);
        EXPECT_EQ(before.OfType(0x66).size(), 5u) << "the old instance's host hears no more";
        EXPECT_TRUE(dll.CloseDevice(devId));
        sim.Close();
        ASSERT_TRUE(sim.OpenPty());
        ASSERT_TRUE(qx::AddComPort(com, sim.PortPath().c_str(), u"Zodov Test Port"));
    }
}

// Two threads open a COM number whose instance lost its port at the same
// moment, round after round: one instance takes the slot, the first
// caller's, and both hear the number back; the other caller's callbacks
// stay silent, the lost instance is closed once and hears nothing more.
TEST_F(LostPortTest, TwoCallersOpeningALostPortAtOnceGetOneInstance) {
    ASSERT_TRUE(Open());
    Recorder* lost = &rec;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        sim.Close();
        ASSERT_TRUE(lost->WaitText(LostText(), 30000)) << "the loss was not told: " << Heard(*lost);
        ASSERT_TRUE(lost->WaitUntil([&] { return lost->PortLosses() == 1; }, 30000))
            << "the port's loss: " << Heard(*lost);
        const size_t heardBefore = lost->Count();
        ASSERT_TRUE(sim.OpenPty());
        ASSERT_TRUE(qx::AddComPort(com, sim.PortPath().c_str(), u"Zodov Test Port"));

        Recorder* callers[2] = {&AnotherRecorder(), &AnotherRecorder()};
        int results[2] = {};
        std::latch start(2);
        std::vector<std::thread> threads;
        for (int i = 0; i < 2; ++i)
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                results[i] =
                    dll.CreateDevice(devId, callers[i]->Ctx(), Recorder::OnTrace, Recorder::OnMeasProt);
            });
        for (std::thread& t : threads)
            t.join();
        // Everything each party heard, said by every check below.
        const auto seen = [&] {
            return "\n  first caller: CreateDevice gave " + std::to_string(results[0]) + "; " +
                   Heard(*callers[0]) + "\n  second caller: CreateDevice gave " + std::to_string(results[1]) +
                   "; " + Heard(*callers[1]) + "\n  lost instance (heard " + std::to_string(heardBefore) +
                   " records before): " + Heard(*lost);
        };
        EXPECT_EQ(results[0], int(com)) << seen();
        EXPECT_EQ(results[1], int(com)) << seen();
        // The instance's first link status reaches its own caller before
        // CreateDevice returns: whoever has it holds the instance.
        const int holders = int(!callers[0]->Statuses().empty()) + int(!callers[1]->Statuses().empty());
        ASSERT_EQ(holders, 1) << "instances that told their caller a link status" << seen();
        Recorder* holder = callers[0]->Statuses().empty() ? callers[1] : callers[0];
        Recorder* other = holder == callers[0] ? callers[1] : callers[0];

        ASSERT_TRUE(sim.Connect()) << seen();
        sim.SendRecord(0x66, {BYTE(round)}, 1000);
        ASSERT_TRUE(holder->WaitData(1, 30000)) << "the holder heard no record" << seen();
        EXPECT_EQ(holder->Data()[0].data, Bytes{BYTE(round)}) << seen();
        EXPECT_EQ(other->Count(), 0u) << "the other caller's callbacks are not taken" << seen();
        EXPECT_EQ(lost->Count(), heardBefore)
            << "the lost instance is gone: closed, it hears no more" << seen();
        lost = holder;
    }
    EXPECT_TRUE(dll.CloseDevice(devId));
    EXPECT_FALSE(dll.CloseDevice(devId)) << "nothing left to close";
}

// A text the link makes itself carries the time it is made, on the
// tester's time base: "COM n is Enabled" long after the last record with a
// clock is not stamped with that record's time.
TEST_F(LostPortTest, TheLinksOwnTextsCarryTheTimeTheyAreMade) {
    OpenAndConnect();
    sim.SendTimeRef(testersim::SimTime{2024, 5, 6, 7, 8, 9, 100}, 1000);
    sim.SendRecord(0x66, {1}, 1000);
    ASSERT_TRUE(rec.WaitUntil([&] { return rec.OfType(0x66).size() == 2; }));
    std::this_thread::sleep_for(1200ms); // the time that passes before the text
    ASSERT_TRUE(dll.EnableTracing(devId, TRUE));
    const std::string text = "COM " + std::to_string(com) + " is Enabled\r\n";
    ASSERT_TRUE(rec.WaitText(text));
    SYSTEMTIME record{}, enabled{};
    UnpackTraceTime(rec.OfType(0x66).back().head.stTime, &record);
    for (const SeenRecord& r : rec.OfType(STRACE_INFO_TEXT))
        if (r.Text() == text) UnpackTraceTime(r.head.stTime, &enabled);
    EXPECT_EQ(record.wYear, 2024);
    EXPECT_EQ(enabled.wYear, 2024) << "on the tester's time base";
    const auto ms = [](const SYSTEMTIME& t) {
        return ((t.wDay * 24 + t.wHour) * 60 + t.wMinute) * 60000 + t.wSecond * 1000 + t.wMilliseconds;
    };
    EXPECT_GE(ms(enabled) - ms(record), 1200) << "the time it was made, not the last record's";
}

} // namespace
} // namespace lostport_test
