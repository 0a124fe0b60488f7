// Writes trace files to start the qtf_fuzz corpus with: empty, with markers,
// and one that was not closed. fuzz/seeds/qtf_fuzz holds what it wrote.
//
//   qtf_fuzz_seeds <folder>
#include "tracefile.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool Write(const std::string& path, DWORD records, bool close) {
    _STraceDevice dev{};
    dev.dwDevId = 0x01000100u;
    std::strcpy(dev.szName, "Seed");
    std::strcpy(dev.szLine, "Line 1");
    _STraceDevice* devs[] = {&dev};
    int count = 1;
    auto* file = new CTraceFile;
    file->SetParams(-1, -1, 5);
    if (!file->Open(qx::WinPath(path).c_str(), devs, &count, FALSE, FALSE, FALSE)) return false;
    BYTE buffer[STRACE_BUFFER_SIZE] = {};
    auto* r = reinterpret_cast<_STRACE*>(buffer);
    for (DWORD i = 0; i < records; ++i) {
        r->dwDevId = dev.dwDevId;
        r->bType = STRACE_DCH_TN;
        r->wLen = WORD(i * 7 % 40);
        if (!file->AppendRecord(r)) return false;
    }
    if (!close) {
        // Copy the open file, as a crash would leave it.
        std::string left = path + ".open";
        bool copied = CopyFileW(qx::WinPath(path).c_str(), qx::WinPath(left).c_str(), FALSE);
        delete file;
        return copied &&
               MoveFileExW(qx::WinPath(left).c_str(), qx::WinPath(path).c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    bool ok = file->Close();
    delete file;
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qtf_fuzz_seeds <folder>\n");
        return 2;
    }
    std::string dir = argv[1];
    bool ok = Write(dir + "/empty.qtf", 0, true) && Write(dir + "/markers.qtf", 23, true) &&
              Write(dir + "/open.qtf", 12, false);
    return ok ? 0 : 1;
}
