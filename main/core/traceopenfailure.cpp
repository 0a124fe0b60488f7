#include "traceopenfailure.h"

#include "pathtext.h"
#include "resource.h"
#include "utilities.h"

#include "tracefile.h"

#include <cstring>

namespace {

enum class Why { NotATrace, OtherVersion, Damaged, Unreadable };

// Classifies by the header: a file whose size word and version are a
// trace's is a damaged trace; one whose size word is a trace's but whose
// version is not, a trace of another version; anything else is foreign.
Why ClassifyByHeader(const CString& path, DWORD* version) {
    HANDLE h = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                             nullptr);
    if (h == INVALID_HANDLE_VALUE) return Why::Unreadable;
    BYTE head[6] = {};
    DWORD read = 0;
    const BOOL ok = ::ReadFile(h, head, sizeof head, &read, nullptr);
    ::CloseHandle(h);
    if (!ok) return Why::Unreadable;
    if (read < sizeof head) return Why::NotATrace;
    const WORD size = WORD(head[0] | head[1] << 8);
    *version = DWORD(head[2]) | DWORD(head[3]) << 8 | DWORD(head[4]) << 16 | DWORD(head[5]) << 24;
    if (size != TRACEFILE_HEADER_SIZE) return Why::NotATrace;
    return *version == TRACEFILE_VERSION ? Why::Damaged : Why::OtherVersion;
}

} // namespace

bool IsTraceFormatError(DWORD error) {
    return error == ERROR_BAD_FORMAT || error == ERROR_HANDLE_EOF || error == ERROR_SUCCESS;
}

CString TraceOpenFailureText(const CString& path, DWORD error) {
    const DWORD attributes = ::GetFileAttributesW(path);
    DWORD version = 0;
    Why why = Why::Unreadable;
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error = ::GetLastError();
    } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        why = Why::NotATrace;
    } else if (IsTraceFormatError(error)) {
        why = ClassifyByHeader(path, &version);
        if (why == Why::Unreadable) error = ::GetLastError();
    }
    CString text;
    const CString name = ShownPath(path);
    if (why == Why::Unreadable && (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)) {
        // Another program holds the file, or keeps a lock of it.
        text.Format(IDS_TRACE_IN_USE, name.GetString());
        return text;
    }
    switch (why) {
    case Why::NotATrace:
        return TraceNotATraceText(path);
    case Why::OtherVersion:
        text.Format(IDS_TRACE_OTHER_VERSION, name.GetString(), int(version), TRACEFILE_VERSION);
        break;
    case Why::Damaged:
        text.Format(IDS_TRACE_DAMAGED, name.GetString());
        break;
    case Why::Unreadable:
        text.Format(IDS_TRACE_UNREADABLE, name.GetString(), SystemErrorText(error).GetString());
        break;
    }
    return text;
}

CString TraceNotATraceText(const CString& path) {
    CString text;
    text.Format(IDS_TRACE_NOT_A_TRACE, ShownPath(path).GetString());
    return text;
}
