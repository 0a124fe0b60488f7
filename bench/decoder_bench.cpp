// Throughput of the decoder library, bound by name as the main program binds
// it, on mixed D-channel records made from a fixed seed (I frames with DSS1,
// 1TR6 and CorNet-T messages, supervisory and unnumbered frames, TEI
// management, a few malformed frames): FillTraceTable rows/s, decode
// records/s with the decode pane's default categories and with all of them.
// When tshark is on the PATH it reads a pcap of the same frames (link type
// 177, LINUX_LAPD) printing its one-line summaries, and every rate is shown
// with its ratio to that reader's rate. All passes run in one process, one
// after the other, so the ratios are taken side by side; with --repeat every
// pass runs that many times and the best of each is kept.
//
// Rates are given by CPU time (the thread's, and the reader's user + system
// time) and by wall time; on a loaded machine the CPU figures compare better.
//
//   build/bin/decoder_bench [records] [--repeat n] [--pcap file] [--digest]
//
// --digest prints a digest of every cell and decode output, to show that two
// builds of the library write the same bytes.
#include "bench_args.h"
#include "qxdecode.h"

#include "win/modules.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Bytes = std::vector<BYTE>;

// I frames of SAPI 0: layer 3 octets after the address and control octets.
const Bytes kMessages[] = {
    // SETUP with sending complete, bearer capability, channel, called and calling number
    {0x08, 0x01, 0x05, 0x05, 0xA1, 0x04, 0x03, 0x80, 0x90, 0xA3, 0x18, 0x01, 0x89, 0x6C,
     0x06, 0x01, 0x81, 0x31, 0x32, 0x33, 0x34, 0x70, 0x05, 0x81, 0x35, 0x36, 0x37, 0x38},
    // CALL PROCEEDING, ALERTING, CONNECT, CONNECT ACKNOWLEDGE
    {0x08, 0x01, 0x85, 0x02, 0x18, 0x01, 0x89},
    {0x08, 0x01, 0x85, 0x01},
    {0x08, 0x01, 0x85, 0x07, 0x29, 0x05, 0x18, 0x07, 0x0E, 0x0C, 0x1E},
    {0x08, 0x01, 0x05, 0x0F},
    // DISCONNECT, RELEASE, RELEASE COMPLETE with causes
    {0x08, 0x01, 0x05, 0x45, 0x08, 0x02, 0x80, 0x90},
    {0x08, 0x01, 0x85, 0x4D, 0x08, 0x02, 0x80, 0x90},
    {0x08, 0x01, 0x05, 0x5A},
    // INFORMATION with display in codeset 0 and a shift to codeset 6
    {0x08, 0x01, 0x85, 0x7B, 0x28, 0x08, 0x48, 0x65, 0x6C, 0x6C,
     0x6F, 0x20, 0x31, 0x32, 0x96, 0x1A, 0x03, 0x81, 0x02, 0x10},
    // FACILITY with a ROSE invoke (invoke id 1, operation 7) and a display
    {0x08, 0x01, 0x05, 0x62, 0x1C, 0x09, 0x91, 0xA1, 0x06, 0x02, 0x01, 0x01, 0x02, 0x01, 0x07, 0x28, 0x02,
     0x4F, 0x4B},
    // 1TR6 SETUP and CorNet-T FACILITY
    {0x41, 0x01, 0x07, 0x05, 0x9E, 0x01, 0x02, 0x01, 0x00, 0x70, 0x03, 0x81, 0x31, 0x32},
    {0x0C, 0x01, 0x07, 0x62, 0x1C, 0x06, 0x91, 0xA1, 0x03, 0x02, 0x01, 0x01},
};

// A small generator of its own, so that every library and platform makes
// the same frames from the seed.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<uint32_t>(state_ >> 16);
    }
    uint32_t Below(uint32_t n) { return Next() % n; }

private:
    uint64_t state_;
};

struct Frame {
    Bytes octets; // from the address octets on
    bool userToNet;
};

// One frame of the mix: 70 % I frames, 15 % supervisory, 7 % unnumbered,
// 5 % TEI management, 3 % malformed.
Frame MakeFrame(Random& rnd) {
    Frame f;
    f.userToNet = rnd.Below(2) == 0;
    // Address: SAPI 0, C/R by direction, TEI 64..95.
    const BYTE cr = f.userToNet ? 0x00 : 0x02;
    const BYTE tei = static_cast<BYTE>(((64 + rnd.Below(32)) << 1) | 1);
    const uint32_t pick = rnd.Below(100);
    if (pick < 70 || pick >= 97) {
        const Bytes& m = kMessages[rnd.Below(sizeof(kMessages) / sizeof(kMessages[0]))];
        f.octets = {cr, tei, static_cast<BYTE>(rnd.Below(128) << 1), static_cast<BYTE>(rnd.Below(128) << 1)};
        f.octets.insert(f.octets.end(), m.begin(), m.end());
        if (m[0] == 0x08) f.octets[6] = static_cast<BYTE>((f.octets[6] & 0x80) | (1 + rnd.Below(127)));
        if (pick >= 97) {
            // Malformed: cut inside layer 3, or an element longer than the frame.
            if (rnd.Below(2) == 0)
                f.octets.resize(5 + rnd.Below(static_cast<uint32_t>(f.octets.size() - 5)));
            else
                f.octets.back() = 0x7F, f.octets.insert(f.octets.end(), {0x4C, 0x20});
        }
    } else if (pick < 85) {
        static const BYTE kSupervisory[] = {0x01, 0x05, 0x09};
        f.octets = {cr, tei, kSupervisory[rnd.Below(3)],
                    static_cast<BYTE>((rnd.Below(128) << 1) | rnd.Below(2))};
    } else if (pick < 92) {
        static const BYTE kUnnumbered[] = {0x7F, 0x73, 0x53, 0x1F, 0x0F, 0x87};
        f.octets = {cr, tei, kUnnumbered[rnd.Below(6)]};
    } else {
        const BYTE ri0 = static_cast<BYTE>(rnd.Next()), ri1 = static_cast<BYTE>(rnd.Next());
        const BYTE type = rnd.Below(2) == 0 ? 0x01 : 0x02;
        f.userToNet = type == 0x01;
        f.octets = {static_cast<BYTE>(f.userToNet ? 0xFC : 0xFE),
                    0xFF,
                    0x03,
                    0x0F,
                    ri0,
                    ri1,
                    type,
                    type == 0x01 ? BYTE(0xFF) : tei};
    }
    return f;
}

Bytes MakeRecord(const Frame& f, DWORD number) {
    Bytes r(20 + 1 + f.octets.size(), 0);
    const DWORD devId = 0x01000101;
    std::memcpy(&r[0], &devId, 4);
    std::memcpy(&r[4], &number, 4);
    const DWORD time0 = 2024u | (3u << 12) | (5u << 16) | (10u << 21) | ((number / 60000 % 60) << 26);
    const DWORD time1 = (number / 1000 % 60) | ((number % 1000) << 6);
    std::memcpy(&r[8], &time0, 4);
    std::memcpy(&r[12], &time1, 4);
    r[16] = f.userToNet ? STRACE_DCH_TN : STRACE_DCH_NT;
    r[18] = static_cast<BYTE>(f.octets.size() + 1);
    std::memcpy(&r[21], f.octets.data(), f.octets.size());
    return r;
}

// ---- the pcap of the same frames ----------------------------------------------

void Put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<BYTE>(v >> 8));
    b.push_back(static_cast<BYTE>(v));
}

void PutLe32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<BYTE>(v >> (8 * i)));
}

bool WritePcap(const std::string& path, const std::vector<Frame>& frames) {
    Bytes b;
    PutLe32(b, 0xA1B2C3D4);
    b.insert(b.end(), {2, 0, 4, 0}); // version 2.4
    PutLe32(b, 0);
    PutLe32(b, 0);
    PutLe32(b, 65535);
    PutLe32(b, 177); // LINUX_LAPD
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        const uint32_t length = static_cast<uint32_t>(16 + f.octets.size());
        PutLe32(b, 1709633000u + static_cast<uint32_t>(i / 1000));
        PutLe32(b, static_cast<uint32_t>(i % 1000) * 1000);
        PutLe32(b, length);
        PutLe32(b, length);
        // Pseudo-header: packet type (0 user to network, 4 network to user),
        // hardware type LAPD, address length 1, address (byte 0 is 1),
        // protocol LAPD.
        Put16(b, f.userToNet ? 0 : 4);
        Put16(b, 8445);
        Put16(b, 1);
        b.insert(b.end(), {1, 0, 0, 0, 0, 0, 0, 0});
        Put16(b, 0x0030);
        b.insert(b.end(), f.octets.begin(), f.octets.end());
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(b.data(), 1, b.size(), file) == b.size();
    return std::fclose(file) == 0 && ok;
}

std::string FindOnPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::string all = path ? path : "";
    size_t from = 0;
    while (from <= all.size()) {
        size_t to = all.find(':', from);
        if (to == std::string::npos) to = all.size();
        const std::string candidate = all.substr(from, to - from) + "/" + name;
        if (to > from && access(candidate.c_str(), X_OK) == 0) return candidate;
        from = to + 1;
    }
    return {};
}

// ---- timing --------------------------------------------------------------------

struct Timing {
    double wall = 0;
    double cpu = 0;
};

double ThreadCpu() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

double ChildrenCpu() {
    rusage u;
    getrusage(RUSAGE_CHILDREN, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

template <class F> Timing Measure(F&& pass) {
    const auto wall0 = std::chrono::steady_clock::now();
    const double cpu0 = ThreadCpu();
    pass();
    Timing t;
    t.cpu = ThreadCpu() - cpu0;
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    return t;
}

// Runs the reader over the pcap, its summaries to /dev/null; false when it
// could not be run or failed.
bool RunReader(const std::string& reader, const std::string& pcap, Timing* t) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string r = "-r";
    std::string file = pcap;
    std::string name = reader;
    char* argv[] = {name.data(), r.data(), file.data(), nullptr};
    const auto wall0 = std::chrono::steady_clock::now();
    const double cpu0 = ChildrenCpu();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, reader.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    t->wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    t->cpu = ChildrenCpu() - cpu0;
    return true;
}

void Best(Timing& best, const Timing& t) {
    if (best.cpu == 0 || t.cpu < best.cpu) best.cpu = t.cpu;
    if (best.wall == 0 || t.wall < best.wall) best.wall = t.wall;
}

size_t g_cellBytes = 0;

void CountCell(void*, DWORD, DWORD, DWORD, const char* text) {
    g_cellBytes += std::strlen(text);
}

// FNV-1a over the cells and the decode output, to compare the output of two
// builds of the library.
uint64_t g_digest = 0xCBF29CE484222325ull;

void Digest(const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        g_digest ^= static_cast<const BYTE*>(p)[i];
        g_digest *= 0x100000001B3ull;
    }
}

void DigestCell(void*, DWORD column, DWORD number, DWORD kind, const char* text) {
    const DWORD head[3] = {column, number, kind};
    Digest(head, sizeof(head));
    Digest(text, std::strlen(text) + 1);
}

void Report(const char* name, size_t count, const Timing& t, const Timing* reader, const char* extra) {
    std::printf("%-26s %9.0f /s cpu  %9.0f /s wall", name, count / t.cpu, count / t.wall);
    if (reader) std::printf("   x%5.2f cpu  x%5.2f wall", reader->cpu / t.cpu, reader->wall / t.wall);
    std::printf("%s\n", extra);
}

} // namespace

const char kUsage[] = "usage: decoder_bench [records] [--repeat N] [--digest] [--pcap FILE]\n"
                      "Throughput of the decoder library on RECORDS mixed D-channel records (200,000),\n"
                      "against tshark when it is on the PATH; every pass runs N times (3) and the best\n"
                      "is kept. --pcap FILE keeps the pcap of the frames in FILE; --digest prints a\n"
                      "digest of every cell and decode output, to compare two builds of the library.\n";

int main(int argc, char** argv) {
    const bench::Args args(argc, argv, kUsage, {{"--repeat", true}, {"--digest"}, {"--pcap", true}}, 1);
    const size_t count = size_t(args.PositionalNumber(0, 200000, 1, "records"));
    const int repeat = int(args.Number("--repeat", 3, 1));
    std::string pcap = args.Value("--pcap", "");
    const bool digest = args.Has("--digest");
    HMODULE lib = LoadLibraryW(u"QXDecode.dll");
    if (!lib) {
        std::fprintf(stderr, "QXDecode.dll not found (error %u)\n", GetLastError());
        return 1;
    }
    auto fill = reinterpret_cast<PFN_QXD_FillTraceTable>(GetProcAddress(lib, "FillTraceTable"));
    auto dec = reinterpret_cast<PFN_QXD_decode>(GetProcAddress(lib, "decode"));
    if (!fill || !dec) return 1;

    Random rnd(0x51DEC0DE5EEDull);
    std::vector<Frame> frames;
    std::vector<Bytes> records;
    frames.reserve(count);
    records.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        frames.push_back(MakeFrame(rnd));
        records.push_back(MakeRecord(frames.back(), static_cast<DWORD>(i)));
    }

    const std::string reader = FindOnPath("tshark");
    bool ownPcap = false;
    if (!reader.empty() && pcap.empty()) {
        char name[] = "/tmp/decoder_bench_XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) {
            close(fd);
            pcap = name;
            ownPcap = true;
        }
    }
    if (!pcap.empty() && !WritePcap(pcap, frames)) {
        std::fprintf(stderr, "cannot write %s\n", pcap.c_str());
        return 1;
    }

    tDecodeSettings settings = {0, 0, nullptr};
    std::vector<BYTE> out(64 * 1024);
    DWORD segment = 0;
    size_t outBytes[2] = {};
    const DWORD masks[2] = {
        DCAT_TEXT | DCAT_HEADER | DCAT_HEX | DCAT_L2_BITS | DCAT_L3_BITS, // the decode pane's default
        DCAT_TEXT | DCAT_HEADER | DCAT_HEX | DCAT_ASN_VALUE | DCAT_ASN_HEADER | DCAT_ASN_OCTETS | DCAT_L2 |
            DCAT_L2_BITS | DCAT_L3 | DCAT_IE | DCAT_IE_HEX | DCAT_L3_BITS,
    };

    if (digest) {
        // Every cell and every decode output of both masks, once, untimed.
        for (const Bytes& r : records) {
            fill(nullptr, reinterpret_cast<const _STRACE*>(r.data()), nullptr, DigestCell, &settings);
            for (DWORD mask : masks) {
                tDecodeParam p = {};
                p.rec = reinterpret_cast<const _STRACE*>(r.data());
                p.settings = &settings;
                p.mask = mask;
                p.size = static_cast<DWORD>(out.size());
                p.out = out.data();
                const DWORD result = dec(&p);
                Digest(&result, sizeof(result));
                Digest(out.data(), p.size);
            }
        }
        std::printf("output digest: %016llx\n", static_cast<unsigned long long>(g_digest));
    }

    Timing fillBest, decodeBest[2], readerBest;
    bool haveReader = !reader.empty();
    for (int round = 0; round < repeat; ++round) {
        g_cellBytes = 0;
        Best(fillBest, Measure([&] {
                 for (const Bytes& r : records)
                     fill(nullptr, reinterpret_cast<const _STRACE*>(r.data()), nullptr, CountCell, &settings);
             }));
        for (int m = 0; m < 2; ++m) {
            settings.segmentFlag = &segment;
            outBytes[m] = 0;
            Best(decodeBest[m], Measure([&] {
                     for (const Bytes& r : records) {
                         tDecodeParam p = {};
                         p.rec = reinterpret_cast<const _STRACE*>(r.data());
                         p.settings = &settings;
                         p.mask = masks[m];
                         p.size = static_cast<DWORD>(out.size());
                         p.out = out.data();
                         dec(&p);
                         outBytes[m] += p.size;
                     }
                 }));
            settings.segmentFlag = nullptr;
        }
        if (haveReader) {
            Timing t;
            haveReader = RunReader(reader, pcap, &t);
            if (haveReader) Best(readerBest, t);
        }
    }
    if (ownPcap) std::remove(pcap.c_str());

    double load[3] = {};
    getloadavg(load, 3);
    std::printf("records: %zu from a fixed seed; best of %d; %ld cores, load %.1f %.1f %.1f\n", count, repeat,
                sysconf(_SC_NPROCESSORS_ONLN), load[0], load[1], load[2]);
    const Timing* ref = haveReader ? &readerBest : nullptr;
    if (ref)
        Report("tshark -r (summaries)", count, readerBest, nullptr, "");
    else
        std::printf("tshark not found or failed: rates without the ratio\n");
    char extra[96];
    std::snprintf(extra, sizeof(extra), "   (%zu cell bytes)", g_cellBytes);
    Report("FillTraceTable rows", count, fillBest, ref, extra);
    std::snprintf(extra, sizeof(extra), "   (%.0f bytes a record)", static_cast<double>(outBytes[0]) / count);
    Report("decode, pane default", count, decodeBest[0], ref, extra);
    std::snprintf(extra, sizeof(extra), "   (%.0f bytes a record)", static_cast<double>(outBytes[1]) / count);
    Report("decode, all categories", count, decodeBest[1], ref, extra);
    FreeLibrary(lib);
    return 0;
}
