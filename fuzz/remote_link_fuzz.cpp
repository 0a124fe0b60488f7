// Arbitrary records through the remote program's tester link: the record
// dispatcher and the measurement-protocol intake. Every record is an exact
// heap copy of 20 + length bytes, so a read past its end is caught; every
// event payload is read to its stated length; every protocol file lands in
// the temporary folder (and is removed after the input).
//
// The input is a list of records: a byte whose bit 0 sends the record to
// the protocol intake (else to the dispatcher), the type byte, a 16-bit
// little-endian length (cut to what the input still holds), the data.
#include "run_folder.h"
#include "zodovcomm.h"

#include "win/paths.h"
#include "win/shown_path.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

const std::string& TempFolder() {
    return RunFolder("remote_link_fuzz");
}

volatile unsigned g_sink;

void OnEvent(const LINK_EVENT* ev, DWORD_PTR) {
    unsigned sum = ev->dwEvent;
    if (ev->dwEvent == LINK_EV_PROTOCOL_FILE) {
        // A saved file's path, a failure text, or nothing: all of them name
        // the temporary folder.
        std::u16string text(ev->szPath);
        static const std::u16string failure = u"<!> can't save hmp file '";
        // A failure text shows the path with "/" between folders.
        if (text.rfind(failure, 0) == 0) text = qx::TypedPath(text.substr(failure.size()));
        const std::u16string folder = qx::WinPath(TempFolder()) + u"\\";
        if (!text.empty() && text.rfind(folder, 0) != 0) abort();
    } else if (ev->dwEvent != LINK_EV_REMOTE) {
        const BYTE* p = ev->Payload();
        if (!p && ev->dwPayloadLen) abort();
        for (DWORD i = 0; i < ev->dwPayloadLen; ++i)
            sum += p[i];
    }
    g_sink = sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TempFolder();
    // No tester on this port: the link has no device (id 0), which the
    // records below carry.
    CZodovComm link(0, nullptr, 0, nullptr, 0);
    link.SetEventCallback(OnEvent, 0);
    link.m_bSequence = 1;
    bool intake = false; // only the protocol intake writes files
    size_t at = 0;
    while (size - at >= 4) {
        const bool measProt = data[at] & 1;
        const BYTE type = data[at + 1];
        size_t length = data[at + 2] | size_t(data[at + 3]) << 8;
        at += 4;
        if (length > size - at) length = size - at;
        if (length > STRACE_MAX_DATA) length = STRACE_MAX_DATA;
        auto buffer = std::make_unique<BYTE[]>(STRACE_HEADER_SIZE + length);
        _STRACE* rec = reinterpret_cast<_STRACE*>(buffer.get());
        memset(buffer.get(), 0, STRACE_HEADER_SIZE);
        rec->bType = type;
        rec->wLen = WORD(length);
        memcpy(buffer.get() + STRACE_HEADER_SIZE, data + at, length);
        at += length;
        if (measProt) {
            link.OnMeasProtRecord(0, rec);
            intake = true;
        } else {
            link.OnTraceRecord(0, rec);
        }
    }
    // Opening the folder to list it cost a fifth of the time: it is listed
    // only after an input that may have written there.
    if (!intake) return 0;
    std::error_code ec;
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(TempFolder(), ec))
        std::filesystem::remove_all(e.path(), ec);
    return 0;
}
