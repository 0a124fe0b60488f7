// Opens arbitrary bytes as a trace file (.qtf) and reads every record, then
// records at positions taken from the input, then the records that stand
// whole as a copy of a damaged file takes them. A file that was not closed
// is repaired on the way, as opening does; before that, one input in four
// gets the line a recording left by a crash gets. The file lies in the run's folder in
// memory: the repair syncs what it writes, which on a disk took most of the
// time.
#include "input_file.h"
#include "run_folder.h"
#include "tracefile.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One input in 16 lies on the disk: a file system there refuses
    // seeks that memory takes (beyond 16 TiB), which the reader must meet.
    const std::string& disk = DiskRunFolder("qtf_fuzz_disk");
    const std::string& folder = size % 16 == 15 ? disk : RunFolder("qtf_fuzz");
    const FuzzInputFile input("qtf_fuzz", ".qtf", data, size, folder);
    if (input.WinPath().empty()) return 0;

    _STraceDevice devices[TRACEFILE_MAX_DEVICES];
    _STraceDevice* slots[TRACEFILE_MAX_DEVICES];
    for (int i = 0; i < TRACEFILE_MAX_DEVICES; ++i)
        slots[i] = &devices[i];
    int count = TRACEFILE_MAX_DEVICES;
    CTraceFile file;
    if (size % 4 == 3) {
        _STRACE line{};
        line.bType = STRACE_INFO_TEXT;
        line.wLen = 16;
        CTraceFile::AppendAfterCrash(input.WinPath().c_str(), &line);
    }
    // Odd sizes take the path of a recording found after a crash.
    if (!file.Open(input.WinPath().c_str(), slots, &count, TRUE, FALSE, size % 2)) return 0;
    if (count < 0 || count > TRACEFILE_MAX_DEVICES) __builtin_trap();

    std::vector<BYTE> buffer(STRACE_BUFFER_SIZE); // exactly 2069: the sanitizer sees any overrun
    DWORD records = file.GetRecordCount();
    DWORD read = 0;
    while (read < records && file.ReadRecord(read, buffer.data(), DWORD(buffer.size()))) {
        const auto* r = reinterpret_cast<const _STRACE*>(buffer.data());
        if (r->dwNr != read || r->wLen > STRACE_MAX_DATA) __builtin_trap();
        ++read;
    }
    // Random access through the marker index, with positions from the input.
    for (size_t i = 0; i + 4 <= size && i < 64; i += 4) {
        DWORD n =
            DWORD(data[i]) | DWORD(data[i + 1]) << 8 | DWORD(data[i + 2]) << 16 | DWORD(data[i + 3]) << 24;
        // A closed file's header may claim 0xFFFFFFFF records: one more is
        // counted in 64 bits.
        if (records) n = DWORD(n % (uint64_t(records) + 1));
        file.ReadRecord(n, buffer.data(), DWORD(buffer.size()));
    }
    // Every record handed on stands whole, in order; with those not handed
    // on, as many as the file counts.
    DWORD whole = 0, unread = 0;
    file.ForEachWholeRecord(
        [&](_STRACE* r) {
            if (r->dwNr < whole || r->dwNr >= records || r->wLen > STRACE_MAX_DATA) __builtin_trap();
            whole = r->dwNr + 1;
            return TRUE;
        },
        &unread);
    if (unread > records) __builtin_trap();
    // A small buffer must not be written past either.
    std::vector<BYTE> small(24);
    file.ReadRecord(0, small.data(), DWORD(small.size()));
    file.Close();
    return 0;
}
