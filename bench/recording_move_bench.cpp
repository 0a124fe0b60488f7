// A recording that moves to another folder while records keep coming: a
// 500 MB trace file being written is moved (CTraceFile::MoveTo, as the
// trace document does when the file's name or disk goes away) while
// another thread appends a record every 200 microseconds, as a link's
// thread does. Reports the longest time one append waited, the records
// appended during the move and the records lost (every record of the moved
// file is read back and checked in order), beside the longest append
// without a move and the longest wait for the file's lock alone (a table
// view's read). Goal: under 50 ms, 0 lost; exit code 1 when it is missed.
//
// The appends do not sync (what the lock costs, not the disk); "sync" as
// the third argument syncs every 25 records, as a recording does by
// default: an append then waits for the disk too, with or without a move.
//
//   recording_move_bench [folder] [megabytes] [sync]   (default: the temporary folder, 500)
#include "bench_args.h"
#include "bench_timing.h"
#include "tracefile.h"

#include <windows.h>

#include "win/paths.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr WORD kLen = 2000; // data bytes of a record

std::vector<BYTE> Record(DWORD n) {
    std::vector<BYTE> r(STRACE_HEADER_SIZE + kLen);
    auto* s = reinterpret_cast<_STRACE*>(r.data());
    s->dwDevId = 0x01000301u;
    s->bType = STRACE_DCH_TN;
    s->wLen = kLen;
    std::memcpy(s->abData, &n, sizeof n);
    return r;
}

} // namespace

const char kUsage[] =
    "usage: recording_move_bench [folder [megabytes [sync]]]\n"
    "A recording of MEGABYTES (500) in FOLDER (the temporary folder) moved while\n"
    "records keep coming; \"sync\" syncs every 25 records. Status 1 when a goal is missed.\n";

int main(int argc, char** argv) {
    const bench::Args args(argc, argv, kUsage, {}, 3);
    const std::string folder = args.Positional(0, std::filesystem::temp_directory_path().string());
    const double megabytes = args.PositionalReal(1, 500, "megabytes");
    if (args.Positional(2, "sync") != "sync") args.Refuse("unexpected argument " + args.Positional(2, ""));
    const std::string from = folder + "/qx_move_bench_from.tmp", to = folder + "/qx_move_bench_to.tmp";
    _STraceDevice dev{};
    dev.dwDevId = 0x01000301u;
    _STraceDevice* devs[] = {&dev};
    int count = 1;
    const bool sync = args.Positional(2, "") == "sync";
    CTraceFile file;
    file.SetParams(-1, sync ? -1 : 0, -1);
    if (!file.Open(qx::WinPath(from).c_str(), devs, &count, FALSE, TRUE, FALSE)) {
        std::fprintf(stderr, "cannot create %s\n", from.c_str());
        return 2;
    }
    const DWORD before = DWORD(megabytes * 1e6 / (STRACE_HEADER_SIZE + kLen));
    for (DWORD n = 0; n < before; ++n) {
        std::vector<BYTE> r = Record(n);
        if (!file.AppendRecord(reinterpret_cast<_STRACE*>(r.data()))) {
            std::fprintf(stderr, "append %u failed (%u)\n", unsigned(n), unsigned(GetLastError()));
            return 2;
        }
    }
    std::printf("%u records, %.0f MB written\n", unsigned(before),
                before * double(STRACE_HEADER_SIZE + kLen) / 1e6);

    std::atomic<DWORD> next{before};
    DWORD failed = 0;
    // One record appended, its time kept if the longest, then the pause
    // between two records of the intake.
    auto appendOne = [&](double& longest) {
        std::vector<BYTE> r = Record(next);
        const auto t0 = bench::Clock::now();
        if (file.AppendRecord(reinterpret_cast<_STRACE*>(r.data())))
            ++next;
        else
            ++failed;
        longest = std::max(longest, bench::Ms(bench::Clock::now() - t0));
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    };
    // The same appends for a second without a move: what the disk alone
    // makes an append wait (its sync every 25 records).
    double aloneMs = 0;
    for (const auto start = bench::Clock::now(); bench::Ms(bench::Clock::now() - start) < 1000;)
        appendOne(aloneMs);

    std::atomic<bool> moving{true};
    double longestMs = 0;
    DWORD duringMove = 0;
    std::thread intake([&] {
        while (moving) {
            appendOne(longestMs);
            ++duringMove;
        }
    });
    // A table view's read of the count: it waits for the file's lock only.
    double lockMs = 0;
    std::thread reader([&] {
        while (moving) {
            const auto t0 = bench::Clock::now();
            file.GetRecordCount();
            lockMs = std::max(lockMs, bench::Ms(bench::Clock::now() - t0));
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    const auto t0 = bench::Clock::now();
    const BOOL moved = file.MoveTo(qx::WinPath(to).c_str());
    const double moveMs = bench::Ms(bench::Clock::now() - t0);
    moving = false;
    intake.join();
    reader.join();
    file.Close();
    if (!moved) {
        std::fprintf(stderr, "the move failed (%u)\n", unsigned(GetLastError()));
        return 2;
    }

    // Every record, in order, in the moved file.
    CTraceFile check;
    _STraceDevice got{};
    _STraceDevice* slots[] = {&got};
    count = 1;
    DWORD lost = 0;
    if (!check.Open(qx::WinPath(to).c_str(), slots, &count, TRUE, FALSE, FALSE)) {
        std::fprintf(stderr, "cannot read %s\n", to.c_str());
        return 2;
    }
    const DWORD all = next;
    std::vector<BYTE> buffer(STRACE_BUFFER_SIZE);
    for (DWORD n = 0; n < all; ++n) {
        DWORD number = ~n;
        if (check.ReadRecord(n, buffer.data(), STRACE_BUFFER_SIZE))
            std::memcpy(&number, reinterpret_cast<_STRACE*>(buffer.data())->abData, sizeof number);
        lost += number != n;
    }
    lost += check.GetRecordCount() != all;
    check.Close();
    DeleteFileW(qx::WinPath(from).c_str());
    DeleteFileW(qx::WinPath(to).c_str());

    std::printf("move %.0f ms; %u appends during it, longest %.2f ms (goal under 50 ms; %.2f ms without a "
                "move); the file's lock held at most %.2f ms; %u records lost, %u appends failed\n",
                moveMs, unsigned(duringMove), longestMs, aloneMs, lockMs, unsigned(lost), unsigned(failed));
    return longestMs < 50 && lost == 0 && failed == 0 ? 0 : 1;
}
