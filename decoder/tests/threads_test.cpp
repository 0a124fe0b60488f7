// The exports on several threads at once, as whole-trace passes split a
// trace across cores: every thread gets exactly what a single caller gets.
#include "decoder_harness.h"

#include <atomic>
#include <thread>

using namespace dectest;

namespace {

const Bytes kFrames[] = {
    // SETUP with bearer capability, channel and called number
    {0x00, 0x81, 0x00, 0x02, 0x08, 0x01, 0x05, 0x05, 0xA1, 0x04, 0x03, 0x80, 0x90, 0xA3, 0x18, 0x01, 0x89, 0x70,
     0x04, 0x81, 0x31, 0x32, 0x33},
    // FACILITY with a ROSE invoke and a display
    {0x00, 0x81, 0x00, 0x02, 0x08, 0x01, 0x05, 0x62, 0x1C, 0x09, 0x91, 0xA1, 0x06, 0x02, 0x01, 0x01, 0x02, 0x01,
     0x07, 0x28, 0x02, 0x4F, 0x4B},
    // RELEASE with a cause, 1TR6 SETUP, INFORMATION with a shift to codeset 6
    {0x02, 0x81, 0x06, 0x06, 0x08, 0x01, 0x85, 0x4D, 0x08, 0x02, 0x80, 0x90},
    {0x00, 0x81, 0x0A, 0x08, 0x41, 0x01, 0x07, 0x05, 0x9E, 0x01, 0x02, 0x01, 0x00, 0x70, 0x03, 0x81, 0x31, 0x32},
    {0x02, 0x81, 0x08, 0x08, 0x08, 0x01, 0x85, 0x7B, 0x28, 0x03, 0x48, 0x69, 0x21, 0x96, 0x1A, 0x03, 0x81, 0x02,
     0x10},
    // RR, SABME, TEI assignment, a cut SETUP
    {0x00, 0x81, 0x01, 0x0A},
    {0x00, 0x81, 0x7F},
    {0xFE, 0xFF, 0x03, 0x0F, 0x12, 0x34, 0x02, 0x81},
    {0x00, 0x81, 0x00, 0x02, 0x08, 0x01, 0x05, 0x05, 0xA1, 0x04, 0x03},
};

struct Results {
    std::vector<BYTE> decoded;
    std::vector<BYTE> segmented;
    DWORD verdict = 0;
    std::string row;

    bool operator==(const Results&) const = default;
};

int FetchFrame(UINT_PTR user, DWORD number, DWORD size, BYTE* buffer) {
    const auto* records = reinterpret_cast<const std::vector<std::vector<BYTE>>*>(user);
    if (number >= records->size() || (*records)[number].size() > size) return 0;
    std::memcpy(buffer, (*records)[number].data(), (*records)[number].size());
    return 1;
}

void AppendCell(void* ctx, DWORD column, DWORD, DWORD kind, const char* text) {
    *static_cast<std::string*>(ctx) += std::to_string(column) + "/" + std::to_string(kind) + ":" + text + "|";
}

Results CallAll(const std::vector<std::vector<BYTE>>& records, size_t index) {
    const auto* rec = reinterpret_cast<const _STRACE*>(records[index].data());
    Results r;
    std::vector<BYTE> out(1 << 16);
    DWORD segmentFlag = 0;
    tDecodeSettings settings = {0, 0, &segmentFlag};
    tDecodeParam p = {};
    p.rec = rec;
    p.settings = &settings;
    p.mask = kAll();
    p.size = static_cast<DWORD>(out.size());
    p.out = out.data();
    p.user = reinterpret_cast<UINT_PTR>(&records);
    p.fetch = FetchFrame;
    Lib().decode(&p);
    r.decoded.assign(out.begin(), out.begin() + p.size);
    p.size = static_cast<DWORD>(out.size());
    Lib().IsdnDchSegMsg(&p);
    r.segmented.assign(out.begin(), out.begin() + p.size);
    Lib().Filter(&p, nullptr);
    r.verdict = p.result;
    Lib().FillTraceTable(&r.row, rec, nullptr, AppendCell, &settings);
    return r;
}

TEST(DecoderThreads, ConcurrentCallsGetTheSerialResults) {
    std::vector<std::vector<BYTE>> records;
    for (const Bytes& f : kFrames) {
        Record r = Frame(f, records.size() % 2 ? STRACE_DCH_NT : STRACE_DCH_TN);
        r.nr = static_cast<DWORD>(records.size());
        records.push_back(r.Build());
    }
    std::vector<Results> expected;
    for (size_t i = 0; i < records.size(); ++i)
        expected.push_back(CallAll(records, i));
    ASSERT_FALSE(expected[0].decoded.empty());
    ASSERT_FALSE(expected[0].row.empty());

    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 300; ++round) {
                // Each thread walks the frames from its own start, so that
                // different frames are decoded at the same moment.
                const size_t i = (round + t * 3) % records.size();
                if (!(CallAll(records, i) == expected[i])) ++mismatches;
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(mismatches.load(), 0);
}

} // namespace
