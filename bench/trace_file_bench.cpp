// Trace file throughput: appends 1,000,000 mixed records (20 to 300 bytes)
// with the default flush and marker intervals, then reads 100,000 records at
// random positions. For comparison the same bytes are written with one plain
// write() per record, without and with an fsync every 25 records (what the
// default flush interval costs), and appended once more without flushing.
// Whole-file passes: ReadRecord one record after the other, the bulk reader
// forward and backward, and the decoder's FillTraceTable over the same
// records (bound by name from build/bin), side by side.
//
//   trace_file_bench [folder]      (default: the temporary folder)
#include "bench_args.h"
#include "qxdecode.h"
#include "tracefile.h"
#include "tracereader.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr DWORD kRecords = 1000000;
constexpr DWORD kReads = 100000;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Takes totals and divides by the time here, so callers pass counts and bytes, not rates. A
// megabyte is 1e6 bytes: 1,000,000 records of 160,000,000 bytes in 2 s print as 500000 records/s
// and 80.0 MB/s.
void Report(const char* what, double count, double bytes, double seconds) {
    std::printf("%-44s %10.0f records/s %9.1f MB/s  (%.2f s)\n", what, count / seconds, bytes / seconds / 1e6,
                seconds);
}

// Baseline without the trace file class: one write() per record, in the same sizes as the appends.
// The offsets must hold kRecords + 1 entries. A failed open or write ends the whole process, so a
// returned time stands for a complete file.
double PlainWrites(const std::string& path, const std::vector<BYTE>& data, const std::vector<DWORD>& offsets,
                   int syncEvery) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    auto start = std::chrono::steady_clock::now();
    for (DWORD i = 0; i < kRecords; ++i) {
        // A record ends where the next one starts; the extra last offset gives the final record
        // its end.
        size_t n = offsets[i + 1] - offsets[i];
        if (write(fd, data.data() + offsets[i], n) != ssize_t(n)) {
            std::perror("write");
            std::exit(1);
        }
        // A syncEvery of 0 stops the test before the modulo, so it never divides by zero. With 25,
        // record 0 is skipped and the first fsync follows record 25, the last one record 999,975:
        // 39,999 in all.
        if (syncEvery && i % syncEvery == 0 && i) fsync(fd);
    }
    // Read before close and unlink, so their cost stays out. Without fsync, the time covers
    // handing the bytes to the kernel, not their arrival on the disk.
    double s = Seconds(start);
    close(fd);
    unlink(path.c_str());
    return s;
}

// Sums the text lengths over all three FillTraceTable rounds, not over one.
size_t g_cellBytes = 0;

void CountCell(void*, DWORD, DWORD, DWORD, const char* text) {
    g_cellBytes += std::strlen(text);
}

// One pass of the bulk reader; false when a record differs from what was
// written.
bool BulkPass(CTraceFile& file, CTraceBlockReader::Direction dir, const std::vector<BYTE>& data,
              const std::vector<DWORD>& offsets) {
    // Expects the records in file order or in exact reverse and compares header and data byte by
    // byte. The caller's clock covers the opening of the reader and these comparisons too.
    CTraceBlockReader bulk;
    if (!bulk.Open(file, dir) || bulk.GetCount() != kRecords) return false;
    // Index of the record expected next. The count was checked above, so the first index lies
    // within the offsets.
    DWORD n = dir == CTraceBlockReader::Forward ? 0 : kRecords - 1;
    while (const _STRACE* rec = bulk.Next()) {
        size_t size = offsets[n + 1] - offsets[n];
        if (size_t(STRACE_HEADER_SIZE) + rec->wLen != size ||
            std::memcmp(rec, data.data() + offsets[n], size) != 0)
            return false;
        // Going backward, the step after record 0 wraps the unsigned index to DWORD(-1), which is
        // the end value tested below.
        n += dir == CTraceBlockReader::Forward ? 1 : -1;
    }
    // A null from Next ends the loop for a failure as well as for the end of the file, so the
    // error code must say end of file and the index must have passed the last record. The code is
    // read first, before another call can change it.
    return GetLastError() == ERROR_HANDLE_EOF &&
           n == (dir == CTraceBlockReader::Forward ? kRecords : DWORD(-1));
}

} // namespace

const char kUsage[] = "usage: trace_file_bench [folder]\n"
                      "Trace file throughput: 1,000,000 mixed records appended and read back in FOLDER\n"
                      "(the temporary folder), against plain writes.\n";

int main(int argc, char** argv) {
    std::string folder = bench::Args(argc, argv, kUsage, {}, 1).Positional(0, qx::TempFolder());
    // With an error code argument, a failed lookup gives false instead of an exception, and the
    // message below covers it.
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::fprintf(stderr, "trace_file_bench: %s is not a folder\n", folder.c_str());
        return 1;
    }
    // The process id keeps the files of runs that share a folder apart.
    std::string base = folder + "/qx_trace_bench_" + std::to_string(getpid());
    std::u16string qtf = qx::WinPath(base + ".qtf");

    // The records, laid out one after the other as they will be written.
    std::mt19937 rnd(42);
    std::vector<BYTE> data;
    // Starts with 0 and gains the end of each record, so record i occupies offsets[i] up to
    // offsets[i + 1]. Even at 300 bytes for each record the total is 300,000,000, which fits a
    // DWORD.
    std::vector<DWORD> offsets{0};
    // 160 is the mean record size: 20 bytes of header plus 140, the middle of 0 to 280. It spares
    // most regrowth of the buffer and sets no limit.
    data.reserve(size_t(kRecords) * 160);
    static const BYTE types[] = {STRACE_DCH_TN, STRACE_DCH_NT, STRACE_INFO_TEXT, STRACE_L1_STATUS,
                                 STRACE_BERT};
    for (DWORD i = 0; i < kRecords; ++i) {
        WORD len = WORD(rnd() % 281); // 20 to 300 bytes in all
        size_t at = data.size();
        // Grow first, then take the pointer: the resize may move the buffer, so r holds for this
        // pass of the loop alone.
        data.resize(at + STRACE_HEADER_SIZE + len);
        auto* r = reinterpret_cast<_STRACE*>(data.data() + at);
        r->dwDevId = 0x01000100u;
        r->dwNr = i;
        PackLocalTime(&r->stTime);
        r->bType = types[rnd() % 5];
        r->bFlag = 0;
        r->wLen = len;
        for (WORD k = 0; k < len; ++k)
            r->abData[k] = BYTE(rnd());
        offsets.push_back(DWORD(data.size()));
    }
    const double bytes = double(data.size());
    std::printf("%u records, %.1f MB, in %s\n", kRecords, bytes / 1e6, folder.c_str());

    _STraceDevice dev{};
    dev.dwDevId = 0x01000100u;
    std::strcpy(dev.szName, "Bench");
    std::strcpy(dev.szLine, "Line 1");
    _STraceDevice* devs[] = {&dev};
    int count = 1;

    CTraceFile writer;
    if (!writer.Open(qtf.c_str(), devs, &count, FALSE, TRUE, FALSE)) {
        std::fprintf(stderr, "cannot create %s (error %u)\n", base.c_str(), GetLastError());
        return 1;
    }
    // Started after Open, so creating the file is not part of the append figure.
    auto start = std::chrono::steady_clock::now();
    for (DWORD i = 0; i < kRecords; ++i) {
        if (!writer.AppendRecord(reinterpret_cast<_STRACE*>(data.data() + offsets[i]))) {
            std::fprintf(stderr, "append %u failed (error %u)\n", i, GetLastError());
            return 1;
        }
    }
    double append = Seconds(start);
    // Closing is timed by itself and reported on its own line; the append rate does not include
    // it.
    start = std::chrono::steady_clock::now();
    writer.Close();
    double closing = Seconds(start);

    // The same without flushing shows what the object itself costs.
    CTraceFile unflushed;
    // Set before Open, so no record is appended under the default intervals.
    unflushed.SetParams(-1, 0, -1);
    // Open takes the count by pointer, so it is set to 1 again before each further call.
    count = 1;
    std::u16string noFlush = qx::WinPath(base + ".noflush.qtf");
    if (!unflushed.Open(noFlush.c_str(), devs, &count, FALSE, TRUE, FALSE)) return 1;
    start = std::chrono::steady_clock::now();
    for (DWORD i = 0; i < kRecords; ++i)
        if (!unflushed.AppendRecord(reinterpret_cast<_STRACE*>(data.data() + offsets[i]))) return 1;
    // Taken before Close, as with the first writer, so the two append figures cover the same work.
    double appendNoFlush = Seconds(start);
    unflushed.Close();
    DeleteFileW(noFlush.c_str());

    // One baseline for each append run: no fsync to set against the unflushed object, one every 25
    // records to set against the default. Both can use the same name because the file is removed
    // after each run.
    double plain = PlainWrites(base + ".raw", data, offsets, 0);
    double plainSync = PlainWrites(base + ".raw", data, offsets, 25);

    CTraceFile reader;
    count = 1;
    if (!reader.Open(qtf.c_str(), devs, &count, TRUE, FALSE, FALSE)) {
        std::fprintf(stderr, "cannot open %s (error %u)\n", base.c_str(), GetLastError());
        return 1;
    }
    std::vector<BYTE> buffer(STRACE_BUFFER_SIZE);
    double readBytes = 0;
    start = std::chrono::steady_clock::now();
    for (DWORD k = 0; k < kReads; ++k) {
        // Continues the generator that made the records. Its seed is fixed, so the positions
        // repeat from run to run; a record may be drawn more than once.
        DWORD n = rnd() % kRecords;
        // The comparison covers the header as well as the data, and its time counts in the figure.
        if (!reader.ReadRecord(n, buffer.data(), DWORD(buffer.size())) ||
            std::memcmp(buffer.data(), data.data() + offsets[n], offsets[n + 1] - offsets[n]) != 0) {
            std::fprintf(stderr, "record %u read wrong\n", n);
            return 1;
        }
        // Sizes vary, so the bytes of the records drawn are summed for the MB/s figure.
        readBytes += offsets[n + 1] - offsets[n];
    }
    double reads = Seconds(start);

    // Whole-file passes over the same records.
    start = std::chrono::steady_clock::now();
    // Success is the one thing checked here; unlike the random reads and the bulk passes, this
    // time holds no comparison.
    for (DWORD n = 0; n < kRecords; ++n)
        if (!reader.ReadRecord(n, buffer.data(), DWORD(buffer.size()))) {
            std::fprintf(stderr, "record %u not read\n", n);
            return 1;
        }
    double sequential = Seconds(start);
    // Starting values far above a real pass, so the first round replaces them and the minimum of
    // three remains.
    double forward = 1e9, backward = 1e9;
    for (int round = 0; round < 3; ++round) {
        start = std::chrono::steady_clock::now();
        if (!BulkPass(reader, CTraceBlockReader::Forward, data, offsets)) {
            std::fprintf(stderr, "bulk forward read wrong (error %u)\n", GetLastError());
            return 1;
        }
        forward = std::min(forward, Seconds(start));
        start = std::chrono::steady_clock::now();
        if (!BulkPass(reader, CTraceBlockReader::Backward, data, offsets)) {
            std::fprintf(stderr, "bulk backward read wrong (error %u)\n", GetLastError());
            return 1;
        }
        backward = std::min(backward, Seconds(start));
    }
    reader.Close();
    DeleteFileW(qtf.c_str());

    // Stays 0 when the library or its function cannot be found; the test before the last figures
    // relies on that.
    double fill = 0;
    HMODULE lib = LoadLibraryW(u"QXDecode.dll");
    auto fillTable =
        lib ? reinterpret_cast<PFN_QXD_FillTraceTable>(GetProcAddress(lib, "FillTraceTable")) : nullptr;
    if (fillTable) {
        tDecodeSettings settings = {0, 0, nullptr};
        fill = 1e9;
        for (int round = 0; round < 3; ++round) {
            start = std::chrono::steady_clock::now();
            // The records come straight from memory, so no file access enters this time.
            for (DWORD i = 0; i < kRecords; ++i)
                fillTable(nullptr, reinterpret_cast<const _STRACE*>(data.data() + offsets[i]), nullptr,
                          CountCell, &settings);
            fill = std::min(fill, Seconds(start));
        }
    } else {
        // Also reached when the library loads but lacks the function. The other figures are still
        // printed.
        std::fprintf(stderr, "QXDecode.dll not found (error %u): no FillTraceTable figure\n", GetLastError());
    }

    Report("CTraceFile::AppendRecord (flush every 25)", kRecords, bytes, append);
    Report("CTraceFile::AppendRecord (never flushed)", kRecords, bytes, appendNoFlush);
    Report("plain write(), one per record", kRecords, bytes, plain);
    Report("plain write(), fsync every 25 records", kRecords, bytes, plainSync);
    std::printf("%-44s %.3f s\n", "CTraceFile::Close (marker table, header)", closing);
    Report("CTraceFile::ReadRecord, random positions", kReads, readBytes, reads);
    Report("CTraceFile::ReadRecord, one after the other", kRecords, bytes, sequential);
    Report("CTraceBlockReader, forward (best of 3)", kRecords, bytes, forward);
    Report("CTraceBlockReader, backward (best of 3)", kRecords, bytes, backward);
    if (fill > 0) {
        Report("QXDecode FillTraceTable, same records", kRecords, bytes, fill);
        // Both times are for the same records, so the ratio of the rates is the inverse ratio of
        // the times: 2 s for the decoder and 0.5 s for the reader give 4.0.
        std::printf("bulk reader rate / FillTraceTable rate: %.1f forward, %.1f backward (%zu cell bytes)\n",
                    fill / forward, fill / backward, g_cellBytes);
    }
    // Times are inverted here too: 3 s for the plain writes and 4 s for the appends give 0.75,
    // three quarters of the plain rate.
    std::printf(
        "append rate / plain write rate: %.2f with the default flush against plain write() with an fsync "
        "every 25; %.2f unflushed against plain write()\n",
        plainSync / append, plain / appendNoFlush);
    return 0;
}
