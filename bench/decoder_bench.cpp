// Throughput of the decoder library, bound by name as the main program binds
// it: 1,000,000 mixed D-channel records through FillTraceTable, then through
// decode with every category of the decode pane.
//
//   build/bin/decoder_bench [records]
#include "qxdecode.h"

#include "win/modules.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Frames as a D channel carries them (layer 2 and layer 3 octets).
const Bytes kFrames[] = {
    // SETUP with sending complete, bearer capability, channel, called and calling number
    {0x00, 0x81, 0x00, 0x00, 0x08, 0x01, 0x05, 0x05, 0xA1, 0x04, 0x03, 0x80, 0x90, 0xA3, 0x18, 0x01,
     0x89, 0x6C, 0x06, 0x01, 0x81, 0x31, 0x32, 0x33, 0x34, 0x70, 0x05, 0x81, 0x35, 0x36, 0x37, 0x38},
    // CALL PROCEEDING, ALERTING, CONNECT, CONNECT ACKNOWLEDGE
    {0x02, 0x81, 0x00, 0x02, 0x08, 0x01, 0x85, 0x02, 0x18, 0x01, 0x89},
    {0x02, 0x81, 0x02, 0x02, 0x08, 0x01, 0x85, 0x01},
    {0x02, 0x81, 0x04, 0x02, 0x08, 0x01, 0x85, 0x07, 0x29, 0x05, 0x18, 0x07, 0x0E, 0x0C, 0x1E},
    {0x00, 0x81, 0x02, 0x06, 0x08, 0x01, 0x05, 0x0F},
    // DISCONNECT, RELEASE, RELEASE COMPLETE with causes
    {0x00, 0x81, 0x04, 0x06, 0x08, 0x01, 0x05, 0x45, 0x08, 0x02, 0x80, 0x90},
    {0x02, 0x81, 0x06, 0x06, 0x08, 0x01, 0x85, 0x4D, 0x08, 0x02, 0x80, 0x90},
    {0x00, 0x81, 0x06, 0x08, 0x08, 0x01, 0x05, 0x5A},
    // INFORMATION with display in codeset 0 and a shift to codeset 6
    {0x02, 0x81, 0x08, 0x08, 0x08, 0x01, 0x85, 0x7B, 0x28, 0x08, 0x48, 0x65,
     0x6C, 0x6C, 0x6F, 0x20, 0x31, 0x32, 0x96, 0x1A, 0x03, 0x81, 0x02, 0x10},
    // 1TR6 SETUP and CorNet-T FACILITY
    {0x00, 0x81, 0x0A, 0x08, 0x41, 0x01, 0x07, 0x05, 0x9E, 0x01, 0x02, 0x01, 0x00, 0x70, 0x03, 0x81, 0x31,
     0x32},
    {0x00, 0x81, 0x0C, 0x08, 0x0C, 0x01, 0x07, 0x62, 0x1C, 0x06, 0x91, 0xA1, 0x03, 0x02, 0x01, 0x01},
    // Layer 2 only: RR, RNR, SABME, UA, DISC, DM, REJ
    {0x00, 0x81, 0x01, 0x0A},
    {0x02, 0x81, 0x05, 0x0B},
    {0x00, 0x81, 0x7F},
    {0x02, 0x81, 0x73},
    {0x00, 0x81, 0x53},
    {0x02, 0x81, 0x1F},
    {0x00, 0x81, 0x09, 0x0C},
    // TEI management: request and assignment
    {0xFC, 0xFF, 0x03, 0x0F, 0x12, 0x34, 0x01, 0xFF},
    {0xFE, 0xFF, 0x03, 0x0F, 0x12, 0x34, 0x02, 0x81},
};

Bytes MakeRecord(const Bytes& octets, BYTE type, DWORD number) {
    Bytes r(20 + 1 + octets.size(), 0);
    const DWORD devId = 0x01000101;
    std::memcpy(&r[0], &devId, 4);
    std::memcpy(&r[4], &number, 4);
    const DWORD time0 = 2024u | (3u << 12) | (5u << 16) | (10u << 21) | (20u << 26);
    const DWORD time1 = (number % 60) | ((number % 1000) << 6);
    std::memcpy(&r[8], &time0, 4);
    std::memcpy(&r[12], &time1, 4);
    r[16] = type;
    r[18] = static_cast<BYTE>(octets.size() + 1);
    std::memcpy(&r[21], octets.data(), octets.size());
    return r;
}

size_t g_cellBytes = 0;

void CountCell(void*, DWORD, DWORD, DWORD, const char* text) {
    g_cellBytes += std::strlen(text);
}

} // namespace

int main(int argc, char** argv) {
    const size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000000;
    HMODULE lib = LoadLibraryW(u"QXDecode.dll");
    if (!lib) {
        std::fprintf(stderr, "QXDecode.dll not found (error %u)\n", GetLastError());
        return 1;
    }
    auto fill = reinterpret_cast<PFN_QXD_FillTraceTable>(GetProcAddress(lib, "FillTraceTable"));
    auto dec = reinterpret_cast<PFN_QXD_decode>(GetProcAddress(lib, "decode"));
    if (!fill || !dec) return 1;

    const size_t kinds = sizeof(kFrames) / sizeof(kFrames[0]);
    std::vector<Bytes> records;
    records.reserve(count);
    for (size_t i = 0; i < count; ++i)
        records.push_back(
            MakeRecord(kFrames[i % kinds], (i & 1) ? STRACE_DCH_NT : STRACE_DCH_TN, static_cast<DWORD>(i)));

    using Clock = std::chrono::steady_clock;
    tDecodeSettings settings = {0, 0, nullptr};

    auto t0 = Clock::now();
    for (const Bytes& r : records)
        fill(nullptr, reinterpret_cast<const _STRACE*>(r.data()), nullptr, CountCell, &settings);
    const double fillSeconds = std::chrono::duration<double>(Clock::now() - t0).count();

    std::vector<BYTE> out(64 * 1024);
    DWORD segment = 0;
    settings.segmentFlag = &segment;
    size_t outBytes = 0;
    const DWORD mask = DCAT_TEXT | DCAT_HEADER | DCAT_HEX | DCAT_L2 | DCAT_L2_BITS | DCAT_L3 | DCAT_IE |
                       DCAT_IE_HEX | DCAT_L3_BITS;
    t0 = Clock::now();
    for (const Bytes& r : records) {
        tDecodeParam p = {};
        p.rec = reinterpret_cast<const _STRACE*>(r.data());
        p.settings = &settings;
        p.mask = mask;
        p.size = static_cast<DWORD>(out.size());
        p.out = out.data();
        dec(&p);
        outBytes += p.size;
    }
    const double decodeSeconds = std::chrono::duration<double>(Clock::now() - t0).count();

    std::printf("records:        %zu (%zu frame kinds)\n", count, kinds);
    std::printf("FillTraceTable: %.3f s, %.0f records/s (%zu cell bytes)\n", fillSeconds, count / fillSeconds,
                g_cellBytes);
    std::printf("decode (all):   %.3f s, %.0f records/s (%.0f output bytes a record)\n", decodeSeconds,
                count / decodeSeconds, static_cast<double>(outBytes) / count);
    FreeLibrary(lib);
    return 0;
}
