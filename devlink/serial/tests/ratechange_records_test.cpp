// Records that the tester sends right behind its rate-change request reach
// the host, in order and once: the PC may read them with the request, or
// after it asked for the release, before the tester has seen that request.
#include "link_fixture.h"

namespace ratechange_records_test {
namespace {

using testersim::FrameKind;

struct Around {
    const char* name;
    int behind; // records the tester sends at once behind the request
};

// Named in test lists by its name alone.
void PrintTo(const Around& c, std::ostream* os) {
    *os << c.name;
}

class RateChangeRecordsTest : public LinkTest, public ::testing::WithParamInterface<Around> {};

TEST_P(RateChangeRecordsTest, EveryRecordArrivesInOrder) {
    constexpr int kBefore = 30;
    const int behind = GetParam().behind;
    OpenAndConnect();
    const size_t first = rec.Data().size(); // what the set-up delivered
    for (int i = 0; i < kBefore; ++i)
        sim.SendRecord(0x66, {BYTE(i)}, 100 + i);
    sim.RequestRate(4);
    for (int i = kBefore; i < kBefore + behind; ++i)
        sim.SendRecord(0x66, {BYTE(i)}, 100 + i);
    ASSERT_TRUE(sim.WaitPeerBaud(9600, 5000)) << "the rate changes";
    ASSERT_TRUE(sim.WaitLinkUp(5000));
    // Then the tester goes on at the new rate.
    for (int i = kBefore + behind; i < kBefore + behind + 10; ++i)
        sim.SendRecord(0x66, {BYTE(i)}, 100 + i);
    const size_t all = size_t(kBefore + behind + 10);
    rec.WaitData(first + all, 10000);
    ASSERT_TRUE(sim.WaitAcknowledged(5000));
    const std::vector<SeenRecord> got = rec.Data();
    std::vector<int> numbers;
    for (size_t i = first; i < got.size(); ++i)
        numbers.push_back(got[i].data.empty() ? -1 : got[i].data[0]);
    std::vector<int> expected;
    for (int i = 0; i < int(all); ++i)
        expected.push_back(i);
    EXPECT_EQ(numbers, expected) << "every record, in order, none twice";
    EXPECT_EQ(sim.CountFromPc(FrameKind::DISC), 1);
}

INSTANTIATE_TEST_SUITE_P(Behind, RateChangeRecordsTest,
                         ::testing::Values(Around{"none", 0}, Around{"one", 1}, Around{"thirty", 30}),
                         [](const ::testing::TestParamInfo<Around>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ratechange_records_test
