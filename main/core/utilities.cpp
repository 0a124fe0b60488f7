/*
 * Reads a module's version numbers out of its version block and turns system error codes into text
 * for the user. The version path goes from file name to block to "FileVersion" string, which
 * ScanVersion splits into three numbers. SystemErrorText only returns a text, while ShowLastError
 * builds a fuller one and hands it to a replaceable box function held in an atomic, the one piece
 * of state that calls share.
 */
#include "utilities.h"

#include "resource.h"

#include "win/file_too_large.h"
#include "win/link_loop.h"
#include "win/modules.h"
#include "win/shown_path.h"
#include "win/version.h"

#include "ui/dialogs.h"

#include <atomic>
#include <climits>
#include <vector>

namespace {

// The string under which the version block holds its values.
#define IDS_VERSION_STRING_PATH 40034
// Used when the string resource cannot be loaded. The value's name is appended directly, so the
// path must end in a backslash.
const char16_t kDefaultStringPath[] = u"\\StringFileInfo\\040704b0\\";

int SystemBox(LPCWSTR text, LPCWSTR caption) {
    return MessageBoxW(nullptr, text, caption, MB_OK | MB_ICONINFORMATION);
}
const PFN_ERROR_BOX kDefaultBox = SystemBox;

// Atomic, so that one thread may replace the box while another is showing an error.
std::atomic<PFN_ERROR_BOX> g_errorBox{kDefaultBox};

// Reads "%d.%d.%d" as sscanf does: each number may follow white space and
// carry a sign; the dots must follow directly. Returns how many were read.
int ScanVersion(const WCHAR* p, const WCHAR* end, int* out[3]) {
    int scanned = 0;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            if (p == end || *p != u'.') break;
            ++p;
        }
        while (p != end &&
               (*p == u' ' || *p == u'\t' || *p == u'\n' || *p == u'\r' || *p == u'\v' || *p == u'\f'))
            ++p;
        bool negative = false;
        if (p != end && (*p == u'+' || *p == u'-')) negative = *p++ == u'-';
        if (p == end || *p < u'0' || *p > u'9') break;
        long long v = 0;
        // Once v exceeds INT_MAX further digits are passed over but not added, so v cannot
        // overflow its 64 bits; it is then limited to INT_MAX.
        for (; p != end && *p >= u'0' && *p <= u'9'; ++p)
            if (v <= INT_MAX) v = v * 10 + (*p - u'0');
        if (v > INT_MAX) v = INT_MAX;
        // A null pointer skips the storing, but the number still counts as read.
        if (out[k]) *out[k] = int(negative ? -v : v);
        ++scanned;
    }
    return scanned;
}

} // namespace

int GetFileVersionNumbers(LPCWSTR lpszFile, int* pMajor, int* pMinor, int* pBuild) {
    DWORD handle = 0;
    DWORD size = lpszFile ? GetFileVersionInfoSizeW(lpszFile, &handle) : 0;
    if (size == 0) return 0;
    std::vector<BYTE> block(size);
    // 1000 is nonzero too, so a caller must compare the result with TRUE to know that the numbers
    // were read.
    if (!GetFileVersionInfoW(lpszFile, handle, size, block.data())) return 1000;
    CString path;
    if (!path.LoadString(IDS_VERSION_STRING_PATH)) path = kDefaultStringPath;
    path += u"FileVersion";
    LPVOID value = nullptr;
    UINT chars = 0;
    // The value points into block, which therefore has to live until the scan is done.
    if (!VerQueryValueW(block.data(), path, &value, &chars) || !value) return 1000;
    const WCHAR* text = static_cast<const WCHAR*>(value);
    const WCHAR* end = text;
    // Stops at the terminator or after the reported length, whichever comes first, so a value
    // without a terminator is not overrun.
    while (UINT(end - text) < chars && *end)
        ++end;
    int* out[3] = {pMajor, pMinor, pBuild};
    return ScanVersion(text, end, out) == 3 ? TRUE : 0;
}

int GetModuleFileVersion(int* pMajor, int* pMinor, int* pBuild) {
    WCHAR name[520];
    DWORD n = GetModuleFileNameW(nullptr, name, 520);
    // A result equal to the buffer size means that the path was cut, and a cut path would name the
    // wrong file.
    if (n == 0 || n >= 520) return 0;
    return GetFileVersionNumbers(name, pMajor, pMinor, pBuild);
}

void SetShowLastErrorBox(PFN_ERROR_BOX pfn) {
    g_errorBox = pfn ? pfn : kDefaultBox;
}

CString SystemErrorText(DWORD dwError) {
    // The reasons a file or folder fails most, in the program's language;
    // any other by its number.
    static const struct {
        DWORD error;
        UINT text;
    } kReasons[] = {
        {ERROR_SHARING_VIOLATION, IDS_IN_USE_REASON},
        {ERROR_LOCK_VIOLATION, IDS_IN_USE_REASON},
        {ERROR_LOCK_FAILED, IDS_LOCK_FAILED_REASON},
        {ERROR_DISK_FULL, IDS_REASON_DISK_FULL},
        {ERROR_HANDLE_DISK_FULL, IDS_REASON_DISK_FULL},
        {ERROR_ACCESS_DENIED, IDS_REASON_ACCESS_DENIED},
        {ERROR_WRITE_PROTECT, IDS_REASON_WRITE_PROTECT},
        {ERROR_FILE_NOT_FOUND, IDS_REASON_FILE_NOT_FOUND},
        {ERROR_PATH_NOT_FOUND, IDS_REASON_PATH_NOT_FOUND},
        {ERROR_DIRECTORY, IDS_REASON_PATH_NOT_FOUND},
        {ERROR_FILE_TOO_LARGE, IDS_REASON_FILE_TOO_LARGE},
        {ERROR_FILE_INVALID, IDS_REASON_FILE_DAMAGED},
        {ERROR_NOT_ENOUGH_MEMORY, IDS_REASON_NO_MEMORY},
        {ERROR_OUTOFMEMORY, IDS_REASON_NO_MEMORY},
        {ERROR_DEV_NOT_EXIST, IDS_REASON_DEVICE_GONE},
        {ERROR_TIMEOUT, IDS_REASON_TIMEOUT},
        {ERROR_FILE_EXISTS, IDS_REASON_EXISTS},
        {ERROR_ALREADY_EXISTS, IDS_REASON_EXISTS},
        {ERROR_TOO_MANY_OPEN_FILES, IDS_REASON_TOO_MANY_FILES},
        {ERROR_WRITE_FAULT, IDS_REASON_IO},
        {ERROR_READ_FAULT, IDS_REASON_IO},
        {ERROR_GEN_FAILURE, IDS_REASON_IO},
        {ERROR_INVALID_NAME, IDS_REASON_NAME_REFUSED},
        {ERROR_FILENAME_EXCED_RANGE, IDS_REASON_NAME_TOO_LONG},
        {ERROR_BUFFER_OVERFLOW, IDS_REASON_NAME_TOO_LONG},
        {ERROR_CANT_RESOLVE_FILENAME, IDS_REASON_LINK_LOOP},
    };
    CString text;
    // A row whose text cannot be loaded does not end the search; the error then falls through to
    // the numbered text and at last to the system's own.
    for (const auto& reason : kReasons)
        if (reason.error == dwError && text.LoadString(reason.text)) return text;
    CString format;
    if (format.LoadString(IDS_REASON_OTHER)) {
        text.Format(format, unsigned(dwError));
        return text;
    }
    LPWSTR system = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, dwError, 0, reinterpret_cast<LPWSTR>(&system), 0, nullptr);
    text = system ? system : u"";
    if (system) LocalFree(system);
    // System messages usually end in a full stop and a line break; without them the reason can
    // stand inside a longer sentence.
    text.TrimRight(u"\r\n. ");
    return text;
}

void ShowLastError(LPCWSTR lpszContext, DWORD dwError, LPCWSTR lpszPath) {
    // Fetched before any other system call, since the calls below may overwrite the thread's last
    // error.
    if (dwError == 0) dwError = GetLastError();
    LPWSTR system = nullptr;
    // Without FORMAT_MESSAGE_IGNORE_INSERTS a message holding "%1" would look for an argument, and
    // none is passed. The system allocates the buffer, so it is released with LocalFree.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, dwError, 0, reinterpret_cast<LPWSTR>(&system), 0, nullptr);
    CString text;
    // Code 5 with the context "Open" begins "[00000005][Open]", followed by the system text on the
    // next line.
    text.Format(u"[%.8X][%s]\n%s", dwError, lpszContext ? lpszContext : u"", system ? system : u"");
    if (lpszPath && *lpszPath) {
        if (!text.IsEmpty() && text[text.GetLength() - 1] != u'\n') text += u"\n";
        text += qx::ShownPath(lpszPath).c_str();
    }
    g_errorBox.load()(text, u"Error(GetLastError)");
    if (system) LocalFree(system);
}

CString LoadedText(UINT id) {
    CString text;
    // A failed load leaves the string empty, which is what the caller gets.
    text.LoadString(id);
    return text;
}

#undef IDS_VERSION_STRING_PATH
