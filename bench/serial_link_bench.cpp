// Serial link benchmark: a tester simulator in a child process sends trace
// records over a pseudo-terminal to QXSerial.dll, loaded by name in this
// process, after a rate change to the highest rate of the per-baud table.
// Measures records per second against the line limit, the latency from the
// simulator's send to the callback, and the CPU time this process (the link)
// spends per record and in all while the records flow.
//
// The line limit counts what one record puts on the wire: the block framing
// (start, type, sequence, two length bytes, checksum, end: 7 bytes), the
// X.75 address and two control bytes, the record's own 8-byte head (type,
// flag, length, tester clock) and its data, at 10 bits per byte (8N1). A
// pseudo-terminal does not pace the bytes, so the tester's window and the
// PC's acknowledgement delay are what hold the rate down.
//
//   serial_link_bench [records] [latency-samples] [data-bytes]
#include "bench_args.h"
#include "devlink.h"
#include "testersim.h"

#include "win/comm_map.h"
#include "win/modules.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

const DWORD kCom = 77;
const double kLineBaud = 460800;
const int kWireOverhead = 7 + 3 + 8;   // block framing, X.75 header, record head
const size_t kPayloadHead = 1 + 4 + 8; // phase, sequence number, send time

uint64_t NowNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000000000ull + uint64_t(ts.tv_nsec);
}
double CpuSeconds() {
    rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

// Record data: phase, sequence number, send time.
testersim::Bytes Payload(uint8_t phase, uint32_t seq, size_t size) {
    testersim::Bytes d(std::max(size, kPayloadHead), 0x5A);
    d[0] = phase;
    memcpy(&d[1], &seq, 4);
    uint64_t t = NowNs();
    memcpy(&d[5], &t, 8);
    return d;
}

int RunTester(int toParent, int fromParent, int records, int samples, size_t size) {
    testersim::TesterSim sim;
    if (!sim.OpenPty()) return 1;
    std::string path = sim.PortPath() + "\n";
    if (write(toParent, path.data(), path.size()) != ssize_t(path.size())) return 1;
    char go;
    if (read(fromParent, &go, 1) != 1) return 1;
    if (!sim.Connect(10000)) return 2;
    // Up to the highest rate of the table (row 7, 460800 baud).
    sim.RequestRate(7);
    if (!sim.WaitPeerBaud(460800, 5000)) return 3;
    for (int i = 0; i < 500 && sim.State() != testersim::LinkState::Up; ++i)
        usleep(10000);
    if (!sim.WaitLinkUp(5000)) return 4;
    for (int i = 0; i < records; ++i)
        sim.SendRecord(0x50, Payload(1, uint32_t(i), size), uint32_t(i));
    if (!sim.WaitAcknowledged(120000)) return 5;
    for (int i = 0; i < samples; ++i) {
        sim.SendRecord(0x50, Payload(2, uint32_t(i), size), uint32_t(records + i));
        sim.WaitAcknowledged(5000);
        usleep(2000);
    }
    sim.SendRecord(0x67, {});
    sim.WaitAcknowledged(5000);
    if (read(fromParent, &go, 1) != 1) return 6; // the parent is done
    return 0;
}

struct Stats {
    std::mutex m;
    int got1 = 0;
    uint64_t firstNs = 0, lastNs = 0;
    double cpuFirst = 0, cpuLast = 0;
    std::vector<double> latencyUs;
    std::atomic<bool> done{false};
    int total = 0;
} g;

void WINAPI OnTrace(DWORD_PTR, DWORD, const _STRACE* rec) {
    if (rec->bType == 0x67) {
        g.done = true;
        return;
    }
    if (rec->bType != 0x50 || rec->wLen < kPayloadHead) return;
    uint64_t now = NowNs(), sent;
    memcpy(&sent, rec->abData + 5, 8);
    std::lock_guard<std::mutex> lk(g.m);
    if (rec->abData[0] == 1) {
        if (g.got1 == 0) {
            g.firstNs = now;
            g.cpuFirst = CpuSeconds();
        }
        ++g.got1;
        g.lastNs = now;
        if (g.got1 == g.total) g.cpuLast = CpuSeconds();
    } else {
        g.latencyUs.push_back((now - sent) / 1000.0);
    }
}
void WINAPI OnMeasProt(DWORD_PTR, DWORD, const _STRACE*) {}

} // namespace

const char kUsage[] = "usage: serial_link_bench [records [samples [size]]]\n"
                      "RECORDS trace records (20,000) of SIZE data bytes (64) from a tester simulator\n"
                      "over a pseudo-terminal to the serial link library; SAMPLES (500) of them time\n"
                      "the latency.\n";

int main(int argc, char** argv) {
    const bench::Args args(argc, argv, kUsage, {}, 3);
    int records = int(args.PositionalNumber(0, 20000, 1, "records"));
    int samples = int(args.PositionalNumber(1, 500, 1, "samples"));
    size_t size = size_t(args.PositionalNumber(2, 64, 1, "size"));
    g.total = records;

    char tmpl[] = "/tmp/qxserial_bench_XXXXXX";
    std::string dir = mkdtemp(tmpl);
    setenv("QX_REGISTRY_DIR", (dir + "/registry").c_str(), 1);
    mkdir((dir + "/tmp").c_str(), 0700);
    setenv("TMPDIR", (dir + "/tmp").c_str(), 1);

    int up[2], down[2];
    if (pipe(up) != 0 || pipe(down) != 0) return 1;
    pid_t child = fork();
    if (child == 0) _exit(RunTester(up[1], down[0], records, samples, size));

    char buf[256] = {};
    ssize_t n = 0;
    while (n < ssize_t(sizeof buf - 1) && read(up[0], buf + n, 1) == 1 && buf[n] != '\n')
        ++n;
    buf[n] = 0;
    if (!qx::AddComPort(kCom, buf, u"Benchmark tester")) return 1;
    HMODULE h = LoadLibraryW(u"QXSerial.dll");
    if (!h) {
        fprintf(stderr, "QXSerial.dll not found\n");
        return 1;
    }
    auto create =
        reinterpret_cast<PFN_CreateDevice>(GetProcAddress(h, MAKEINTRESOURCEA(DEVLINK_ORD_CREATEDEVICE)));
    auto closeDevice =
        reinterpret_cast<PFN_CloseDevice>(GetProcAddress(h, MAKEINTRESOURCEA(DEVLINK_ORD_CLOSEDEVICE)));
    DWORD devId = 0x01000011u | kCom << 8;
    if (create(devId, 0, OnTrace, OnMeasProt) != int(kCom)) return 1;
    if (write(down[1], "g", 1) != 1) return 1;
    for (int i = 0; i < 3000 && !g.done; ++i)
        usleep(100000);
    closeDevice(devId);
    if (write(down[1], "e", 1) != 1) return 1;
    int status = 0;
    waitpid(child, &status, 0);
    if (!g.done || g.got1 != records) {
        fprintf(stderr, "incomplete run: %d of %d records, tester status %d\n", g.got1, records,
                WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return 1;
    }
    double seconds = (g.lastNs - g.firstNs) / 1e9;
    std::sort(g.latencyUs.begin(), g.latencyUs.end());
    auto pct = [&](double p) {
        return g.latencyUs.empty() ? 0.0 : g.latencyUs[size_t(p * (g.latencyUs.size() - 1))];
    };
    printf("serial link over a pseudo-terminal at 460800 baud (row 7), %zu data "
           "bytes per record\n",
           size);
    printf("throughput: %d records in %.3f s = %.0f records/s (%.1f KiB/s of "
           "record data)\n",
           records, seconds, records / seconds, records * double(size) / seconds / 1024);
    printf("latency send->callback over %zu records: median %.0f us, p90 %.0f "
           "us, p99 %.0f us, max %.0f us\n",
           g.latencyUs.size(), pct(0.5), pct(0.9), pct(0.99), pct(1.0));
    const size_t wireBytes = kWireOverhead + std::max(size, kPayloadHead);
    const double linePerSecond = kLineBaud / 10 / double(wireBytes);
    printf("line limit: %zu bytes on the wire per record = %.0f records/s; reached %.1f%%\n", wireBytes,
           linePerSecond, records / seconds / linePerSecond * 100);
    printf("CPU of the link process: %.1f us per record, %.2f%% of one core while the records flow\n",
           (g.cpuLast - g.cpuFirst) * 1e6 / records, (g.cpuLast - g.cpuFirst) / seconds * 100);
    std::string cmd = "rm -rf '" + dir + "'";
    return system(cmd.c_str()) == 0 ? 0 : 0;
}
