// Arbitrary records through a recording trace document's intake: link
// states, tester information of every version, upload segments, remote
// signals and any other type, for the document's device and others. Every
// record is an exact heap copy of 20 + length bytes, so a read past its end
// is caught; after each input the trace file must hold exactly the records
// the intake keeps, each cut to 2048 data bytes, a cut one's flag of 0 made
// 255 and every other flag as it came.
//
// The input is a list of records: a byte whose bit 0 names another device,
// the type byte, the flag byte, a 16-bit little-endian length (cut to what
// the input still holds), the data.
#include "run_folder.h"
#include "tracemdidoc.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr DEVICE_ID kDevice = 0x01000511;
constexpr DEVICE_ID kOther = 0x01000611;

CTraceMDIDoc& Document() {
    static CTraceMDIDoc* doc = [] {
        // The recording is synced every 25 records: in memory that costs
        // no wait for a disk.
        setenv("QX_REGISTRY_DIR", RunFolder("devctrl_fuzz").c_str(), 1);
        auto* d = new CTraceMDIDoc;
        d->Devices().SetSize(1);
        _STraceDevice desc{};
        desc.dwDevId = kDevice;
        memcpy(desc.szName, "COM5 [fuzz port name, long.]", STRACE_DEVICE_NAME_SIZE);
        d->Devices().SetDevice(0, desc, d);
        if (!d->CreateTempTraceFile()) abort();
        d->SetConnect(TRUE);
        return d;
    }();
    return *doc;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CTraceMDIDoc& doc = Document();
    const DWORD first = doc.GetRecordCount();
    std::vector<std::vector<BYTE>> expected; // the records the file must get
    size_t at = 0;
    while (size - at >= 5) {
        const DEVICE_ID id = (data[at] & 1) ? kOther : kDevice;
        const BYTE type = data[at + 1];
        const BYTE flag = data[at + 2];
        size_t length = data[at + 3] | size_t(data[at + 4]) << 8;
        at += 5;
        if (length > size - at) length = size - at;
        auto buffer = std::make_unique<BYTE[]>(STRACE_HEADER_SIZE + length);
        memset(buffer.get(), 0, STRACE_HEADER_SIZE);
        auto* rec = reinterpret_cast<_STRACE*>(buffer.get());
        rec->dwDevId = id;
        rec->bType = type;
        rec->bFlag = flag;
        rec->wLen = WORD(length);
        memcpy(buffer.get() + STRACE_HEADER_SIZE, data + at, length);
        at += length;
        const DWORD before = doc.GetRecordCount();
        doc.OnTraceSignal(rec);
        // Kept: another type than link status and upload segment, of the
        // document's device (no tester dialog exists without a main frame).
        const bool kept = id == kDevice && type != STRACE_LINK_STATUS && type != STRACE_BINARY;
        if (doc.GetRecordCount() != before + (kept ? 1 : 0)) abort();
        if (kept) {
            const size_t n = std::min<size_t>(length, STRACE_MAX_DATA);
            std::vector<BYTE> e(buffer.get(), buffer.get() + STRACE_HEADER_SIZE + n);
            auto* r = reinterpret_cast<_STRACE*>(e.data());
            r->wLen = WORD(n);
            if (n < length && r->bFlag == 0) r->bFlag = 255;
            expected.push_back(std::move(e));
        }
    }
    std::vector<BYTE> buffer(STRACE_BUFFER_SIZE);
    for (size_t i = 0; i < expected.size(); ++i) {
        if (!doc.ReadRecord(first + DWORD(i), buffer.data(), STRACE_BUFFER_SIZE)) abort();
        auto* got = reinterpret_cast<_STRACE*>(buffer.data());
        auto* want = reinterpret_cast<_STRACE*>(expected[i].data());
        if (got->bType != want->bType || got->bFlag != want->bFlag || got->wLen != want->wLen ||
            got->dwDevId != want->dwDevId || memcmp(got->abData, want->abData, want->wLen) != 0)
            abort();
    }
    return 0;
}
