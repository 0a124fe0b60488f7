// Real trace files for the tests: written and read back through CTraceFile.
#pragma once

#include "tracefile.h"

#include "win/tstring.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace trace_files {

// Filled by position in braces, here and in the fixtures, so the order of the fields matters;
// trailing fields left out take their defaults.
struct Rec {
    BYTE type;
    std::vector<BYTE> data;
    BYTE flag = 0;
    DWORD devId = 0;
    TRACE_TIME time{};
};

// The data must fit abData and its size a WORD, since the whole of it is copied. Bytes of the
// record that are not set stay zero.
inline _STRACE MakeRecord(const Rec& r) {
    _STRACE rec{};
    rec.dwDevId = r.devId;
    rec.stTime = r.time;
    rec.bType = r.type;
    rec.bFlag = r.flag;
    rec.stTime = r.time;
    rec.wLen = WORD(r.data.size());
    // An empty vector's data() may be null, which memcpy does not accept even for a length of
    // zero.
    if (!r.data.empty()) memcpy(rec.abData, r.data.data(), r.data.size());
    return rec;
}

// A closed trace file with one device and these records.
inline bool Write(const std::filesystem::path& path, const std::vector<Rec>& records,
                  DEVICE_ID dev = 0x01000100) {
    CTraceFile file;
    _STraceDevice d{};
    d.dwDevId = dev;
    strcpy(d.szName, "COM1");
    strcpy(d.szLine, "Line 1");
    // Open takes an array of device pointers and a pointer to their count; the address of this one
    // pointer serves as an array of one.
    _STraceDevice* p = &d;
    int n = 1;
    const std::u16string wide = qx::FromUtf8(path.string());
    if (!file.Open(wide.c_str(), &p, &n, FALSE, FALSE, FALSE)) return false;
    for (const Rec& r : records) {
        _STRACE rec = MakeRecord(r);
        if (!file.AppendRecord(&rec)) return false;
    }
    // Success includes the closing, so true means that the file was opened, filled and closed.
    return file.Close();
}

// Opens a trace file for reading; its devices into *devices when asked.
inline bool OpenForRead(const std::filesystem::path& path, CTraceFile& file,
                        std::vector<_STraceDevice>* devices = nullptr) {
    // Sized once and never grown, so the pointers collected below stay valid while Open fills the
    // entries.
    std::vector<_STraceDevice> descs(TRACEFILE_MAX_DEVICES);
    std::vector<_STraceDevice*> ptrs;
    for (auto& d : descs)
        ptrs.push_back(&d);
    // Goes in as the room in ptrs and is read after Open as the number of devices, which bounds
    // the copy to the caller.
    int n = TRACEFILE_MAX_DEVICES;
    const std::u16string wide = qx::FromUtf8(path.string());
    if (!file.Open(wide.c_str(), ptrs.data(), &n, TRUE, FALSE, FALSE)) return false;
    if (devices) devices->assign(descs.begin(), descs.begin() + n);
    return true;
}

// The records of a trace file: {type, flag, data}.
inline std::vector<Rec> Read(const std::filesystem::path& path,
                             std::vector<_STraceDevice>* devices = nullptr) {
    CTraceFile file;
    std::vector<Rec> out;
    if (!OpenForRead(path, file, devices)) return out;
    // One buffer serves every record, so each record's bytes are copied out before the next read
    // overwrites them.
    std::vector<BYTE> buffer(STRACE_BUFFER_SIZE);
    for (DWORD i = 0; i < file.GetRecordCount(); ++i) {
        // A failed read ends the list; the records before it are still returned.
        if (!file.ReadRecord(i, buffer.data(), STRACE_BUFFER_SIZE)) break;
        auto* rec = reinterpret_cast<_STRACE*>(buffer.data());
        out.push_back({rec->bType, std::vector<BYTE>(rec->abData, rec->abData + rec->wLen), rec->bFlag,
                       rec->dwDevId, rec->stTime});
    }
    return out;
}

} // namespace trace_files
