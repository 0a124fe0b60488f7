/*
 * Implements a group of Win32 system calls on POSIX: debug output, beeps, the reported Windows
 * version, screen metrics, language, command line, environment variables and global and local
 * memory. The exported functions are mostly thin: they check arguments, call a helper from an
 * unnamed namespace and turn its result into a return value and last-error code. The qx functions
 * let the host change or read the state behind them. That state is process-wide and sits behind
 * one mutex per area or in atomics, and no function here holds two of these mutexes at once. Text
 * is handled as UTF-16, with UTF-8 towards the system and ANSI converted at the edges. The command
 * line is filled when the library loads.
 */
#include "win/system.h"

#include "ui/backend.h"
#include "win/modules_internal.h"
#include "win/work_area.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

// ---- debug output and beeps -------------------------------------------------

namespace qx::modtext {
// The variable is read on each call, so output can be switched on while the process runs. Any
// value that is not empty turns it on, even "0".
void DebugOutputUtf8(std::string_view text) {
    const char* flag = getenv("QX_DEBUG");
    if (!flag || !*flag || text.empty()) return;
    std::string line(text);
    // One write for the whole text, past any stdio buffer. A failed write is dropped, since the
    // callers return nothing that could report it.
    ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
    (void)ignored;
}
} // namespace qx::modtext

namespace {
// Guards the list from Beeps(), which takes no lock itself, so callers must hold this one.
std::mutex g_beepLock;
std::vector<qx::RecordedBeep>& Beeps() {
    // Created on first use and never destroyed, so a beep during process exit still finds a live
    // list.
    static auto* beeps = new std::vector<qx::RecordedBeep>;
    return *beeps;
}
void Record(const qx::RecordedBeep& beep) {
    std::lock_guard<std::mutex> lock(g_beepLock);
    Beeps().push_back(beep);
}
} // namespace

extern "C" void WINAPI OutputDebugStringW(LPCWSTR lpOutputString) {
    if (lpOutputString) qx::modtext::DebugOutputUtf8(qx::ToUtf8(lpOutputString));
}

extern "C" void WINAPI OutputDebugStringA(LPCSTR lpOutputString) {
    // Goes through UTF-16, because the input is in the ANSI code page and the output is UTF-8.
    if (lpOutputString) qx::modtext::DebugOutputUtf8(qx::ToUtf8(qx::FromAnsi(lpOutputString)));
}

// Records the type and rings the bell of the user interface. The leading true tells this record
// from one made by Beep.
extern "C" BOOL WINAPI MessageBeep(UINT uType) {
    Record({true, uType, 0, 0});
    qx::ui::RingBell();
    return TRUE;
}

// Only records the frequency and duration and returns at once; it does not wait for dwDuration.
extern "C" BOOL WINAPI Beep(DWORD dwFreq, DWORD dwDuration) {
    Record({false, 0, dwFreq, dwDuration});
    return TRUE;
}

std::vector<qx::RecordedBeep> qx::TakeRecordedBeeps() {
    std::lock_guard<std::mutex> lock(g_beepLock);
    std::vector<RecordedBeep> out;
    // The swap empties the shared list under the lock, so a recorded beep is handed out once and a
    // second call returns only newer ones.
    out.swap(Beeps());
    return out;
}

// ---- Windows version ----------------------------------------------------------

namespace {
constexpr DWORD kMajor = 6, kMinor = 1, kBuild = 7601;
constexpr char16_t kServicePack[] = u"Service Pack 1";

// Shared by the wide and ANSI calls. Returns false, with nothing written, for a null pointer or an
// unknown structure size; the callers translate that into their own error.
template <class Info> bool FillVersion(Info* info) {
    if (!info) return false;
    // The width of a character in the service pack text picks the matching extended structure.
    constexpr bool wide = sizeof(info->szCSDVersion[0]) == 2;
    using Ex = std::conditional_t<wide, OSVERSIONINFOEXW, OSVERSIONINFOEXA>;
    DWORD size = info->dwOSVersionInfoSize;
    // The caller states by this size how much storage it has. Both the short and the extended form
    // are accepted, and the extended fields further down are written only for the larger one.
    if (size != sizeof(Info) && size != sizeof(Ex)) return false;
    info->dwMajorVersion = kMajor;
    info->dwMinorVersion = kMinor;
    info->dwBuildNumber = kBuild;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    // Clearing the whole field also supplies the terminator, which the copy loop below does not
    // write.
    memset(info->szCSDVersion, 0, sizeof(info->szCSDVersion));
    for (size_t i = 0; kServicePack[i]; ++i)
        info->szCSDVersion[i] = decltype(info->szCSDVersion[0])(kServicePack[i]);
    if (size == sizeof(Ex)) {
        // The extended structure starts with the same members as the short one, so the same
        // address serves for both.
        auto* ex = reinterpret_cast<Ex*>(info);
        ex->wServicePackMajor = 1;
        ex->wServicePackMinor = 0;
        ex->wSuiteMask = VER_SUITE_SINGLEUSERTS;
        ex->wProductType = VER_NT_WORKSTATION;
        ex->wReserved = 0;
    }
    return true;
}
} // namespace

extern "C" BOOL WINAPI GetVersionExW(LPOSVERSIONINFOW lpVersionInformation) {
    if (FillVersion(lpVersionInformation)) return TRUE;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
}

extern "C" BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA lpVersionInformation) {
    if (FillVersion(lpVersionInformation)) return TRUE;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
}

extern "C" DWORD WINAPI GetVersion() {
    // Major version in the lowest byte, minor in the next, build in the high word: 7601 is 0x1DB1,
    // so version 6.1 gives 0x1DB10106.
    return kBuild << 16 | kMinor << 8 | kMajor;
}

// Reports failure through its status alone and leaves the last error as it was.
extern "C" NTSTATUS WINAPI RtlGetVersion(PRTL_OSVERSIONINFOW lpVersionInformation) {
    return FillVersion(lpVersionInformation) ? STATUS_SUCCESS : STATUS_INVALID_PARAMETER;
}

// Only the major version asked about counts; the other three version numbers are ignored. For 6
// the result is PRODUCT_PROFESSIONAL and TRUE, for 5 it is PRODUCT_UNDEFINED and FALSE.
extern "C" BOOL WINAPI GetProductInfo(DWORD dwOSMajorVersion, DWORD, DWORD, DWORD,
                                      PDWORD pdwReturnedProductType) {
    if (!pdwReturnedProductType) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *pdwReturnedProductType = dwOSMajorVersion >= 6 ? PRODUCT_PROFESSIONAL : PRODUCT_UNDEFINED;
    return dwOSMajorVersion >= 6;
}

// ---- system metrics -------------------------------------------------------

namespace {
// Atomic so that GetSystemMetrics can read the size without a lock. Writers still hold
// g_workAreaLock, which keeps the size and the work area in step.
std::atomic<int> g_screenWidth{1920};
std::atomic<int> g_screenHeight{1080};
// The work area: the screen less the panels a desktop keeps for itself.
std::mutex g_workAreaLock;
// Lies within the screen and is at least one pixel wide and high; both setters below keep this
// true.
RECT g_workArea{0, 0, 1920, 1080};

// The non-client sizes of the classic look at 96 DPI.
constexpr int kCaptionBar = 18; // caption bar; SM_CYCAPTION adds the border line
constexpr int kMenu = 18;       // menu bar; SM_CYMENU adds the border line
constexpr int kSmCaption = 15;  // tool window caption
constexpr int kScroll = 17;     // scroll bar width and arrow size
constexpr int kSizingFrame = 4; // sizing frame
constexpr int kFixedFrame = 3;  // fixed frame
} // namespace

// Resets the work area to the whole screen, so SetWorkArea has to be called after this, not
// before. A size below 1 becomes 1, which keeps the clamp bounds in SetWorkArea in order.
void qx::SetScreenSize(int width, int height) {
    std::lock_guard<std::mutex> g(g_workAreaLock);
    g_screenWidth = std::max(width, 1);
    g_screenHeight = std::max(height, 1);
    g_workArea = RECT{0, 0, g_screenWidth, g_screenHeight};
}

void qx::SetWorkArea(const RECT& area) {
    std::lock_guard<std::mutex> g(g_workAreaLock);
    const int w = g_screenWidth, h = g_screenHeight;
    // Left and top stop one pixel short of the far edge, so that right and bottom have room for at
    // least one pixel. On a 1920 wide screen, left 100 with right 50 ends as 100 to 101, and left
    // 5000 ends as 1919 to 1920.
    RECT r{std::clamp<LONG>(area.left, 0, w - 1), std::clamp<LONG>(area.top, 0, h - 1), 0, 0};
    r.right = std::clamp<LONG>(area.right, r.left + 1, w);
    r.bottom = std::clamp<LONG>(area.bottom, r.top + 1, h);
    g_workArea = r;
}

RECT qx::WorkArea() {
    std::lock_guard<std::mutex> g(g_workAreaLock);
    return g_workArea;
}

// Moves a rectangle of the given size by the least amount that brings it into the work area. With
// a work area from 0 to 1920, a width of 300 at left 1800 is moved to 1620.
POINT qx::KeptInWorkArea(int left, int top, int width, int height) {
    const RECT work = WorkArea();
    // When the width exceeds the work area, the inner max makes both bounds equal to the left
    // edge. The rectangle then starts there and runs over on the right, and clamp never gets a
    // lower bound above its upper one.
    left = std::clamp<int>(left, work.left, std::max<int>(work.left, work.right - width));
    top = std::clamp<int>(top, work.top, std::max<int>(work.top, work.bottom - height));
    return POINT{left, top};
}

// Screen and work area values follow SetScreenSize and SetWorkArea at the time of the call; the
// rest are constants of the classic look. An unknown index gives 0 and sets no error.
extern "C" int WINAPI GetSystemMetrics(int nIndex) {
    const int w = g_screenWidth, h = g_screenHeight;
    const RECT work = qx::WorkArea();
    const int workWidth = work.right - work.left, workHeight = work.bottom - work.top;
    switch (nIndex) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
        return w;
    case SM_CXFULLSCREEN:
        return workWidth;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return h;
    case SM_CYFULLSCREEN:
        // The client height of a maximised window: the work area less the caption and its border
        // line, 1080 - 19 = 1061 by default.
        return workHeight - (kCaptionBar + 1);
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return kScroll;
    case SM_CYCAPTION:
        return kCaptionBar + 1;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return kFixedFrame;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return kSizingFrame;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CYMENU:
        return kMenu + 1;
    case SM_CXSIZE:
    case SM_CYSIZE:
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE:
        return kCaptionBar;
    case SM_CXSMSIZE:
    case SM_CYSMSIZE:
        return kSmCaption;
    case SM_CYSMCAPTION:
        return kSmCaption + 1;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
    case SM_CMONITORS:
    case SM_SAMEDISPLAYFORMAT:
        return 1;
    case SM_CMOUSEBUTTONS:
        return 3;
    case SM_CXMIN:
    case SM_CXMINTRACK:
        return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
        // Just the caption and the sizing frame above and below: 18 + 1 + 2 * 4 = 27.
        return kCaptionBar + 1 + 2 * kSizingFrame;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
        return 75;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXMINSPACING:
        return 160;
    case SM_CYMINSPACING:
        return 24;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_ARRANGE:
        return 8;
    case SM_CXMINIMIZED:
        return 160;
    case SM_CYMINIMIZED:
        return 24;
    case SM_CXMAXTRACK:
        // Larger than the screen, so that a window's frame may lie outside it: 1920 + 2 * 6 = 1932
        // by default.
        return w + 2 * (kSizingFrame + 2);
    case SM_CYMAXTRACK:
        return h + 2 * (kSizingFrame + 2);
    case SM_CXMAXIMIZED:
        // A maximised window covers the work area with its client part and hangs its frame over
        // the edges: 1920 + 2 * 4 = 1928 by default.
        return workWidth + 2 * kSizingFrame;
    case SM_CYMAXIMIZED:
        return workHeight + 2 * kSizingFrame;
    case SM_NETWORK:
        return 3;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
        return 13;
    default:
        return 0; // SM_DEBUG, SM_SWAPBUTTON, SM_XVIRTUALSCREEN, ... and unknown indexes
    }
}

// ---- the user's language ----------------------------------------------------

namespace {
constexpr LANGID kEnglishUs = 0x0409;
std::atomic<LANGID> g_userLanguage{kEnglishUs};
} // namespace

// Changes what the user-language calls return from now on. The system-language calls stay at US
// English.
void qx::SetUserDefaultLanguage(LANGID language) {
    g_userLanguage = language;
}

extern "C" LANGID WINAPI GetUserDefaultUILanguage() {
    return g_userLanguage;
}
extern "C" LANGID WINAPI GetUserDefaultLangID() {
    return g_userLanguage;
}
extern "C" LANGID WINAPI GetSystemDefaultUILanguage() {
    return kEnglishUs;
}
extern "C" LANGID WINAPI GetSystemDefaultLangID() {
    return kEnglishUs;
}
extern "C" LCID WINAPI GetUserDefaultLCID() {
    return MAKELCID(g_userLanguage.load(), SORT_DEFAULT);
}
extern "C" LCID WINAPI GetSystemDefaultLCID() {
    return MAKELCID(kEnglishUs, SORT_DEFAULT);
}

// ---- command line -------------------------------------------------------------

extern "C" {
// Set by InitCommandLine. The count leaves out the null pointer that ends both arrays.
int __argc = 0;
char** __argv = nullptr;
WCHAR** __wargv = nullptr;
}

namespace {

// Quotes one argument so that the Windows rules read it back unchanged.
std::u16string QuoteArgument(const std::u16string& arg) {
    // An empty argument must be quoted too, or it would vanish between two spaces.
    if (!arg.empty() && arg.find_first_of(u" \t\"") == std::u16string::npos) return arg;
    std::u16string out = u"\"";
    size_t backslashes = 0;
    for (char16_t c : arg) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled and the quote escaped.
        out.append(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
        backslashes = 0;
        out.push_back(c);
    }
    out.append(backslashes * 2, u'\\'); // before the closing quote
    out.push_back(u'"');
    return out;
}

// The texts are never freed: a pointer GetCommandLine gave out stays valid
// after SetCommandLine.
struct CommandLine {
    // Guards the two pointers. The strings they point to are replaced as a pair and not edited by
    // SetCommandLine.
    std::mutex lock;
    std::u16string* wide = new std::u16string;
    std::string* ansi = new std::string;
};

CommandLine& TheCommandLine() {
    // Built on first use, because InitCommandLine runs while the library loads and must not depend
    // on the order in which globals are initialised.
    static auto* c = new CommandLine;
    return *c;
}

// The kernel gives the arguments as one run of bytes, with a zero byte after each. Returns an
// empty list when the file can't be opened.
std::vector<std::string> ReadProcessArguments() {
    std::vector<std::string> args;
    int fd = open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return args;
    std::string all;
    char buf[4096];
    ssize_t n;
    // Arguments can be longer than the buffer, so reading goes on until nothing more comes.
    while ((n = read(fd, buf, sizeof(buf))) > 0)
        all.append(buf, size_t(n));
    close(fd);
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        // A last argument without a zero byte runs to the end of the data. Empty arguments are
        // kept: a, zero, zero, b, zero gives "a", "" and "b".
        if (end == std::string::npos) end = all.size();
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

// Fills __argc, __argv, __wargv and the command line once, when the platform
// library is loaded. The arrays live as long as the process.
__attribute__((constructor)) void InitCommandLine() {
    std::vector<std::string> args = ReadProcessArguments();
    __argc = int(args.size());
    // One extra slot for the closing null pointer, so both arrays are valid even with no
    // arguments.
    __argv = new char*[args.size() + 1];
    __wargv = new WCHAR*[args.size() + 1];
    std::u16string line;
    for (size_t i = 0; i < args.size(); ++i) {
        std::u16string wide = qx::FromUtf8(args[i]);
        // __argv gets text in the ANSI code page, as Windows programs expect, not the raw bytes of
        // the process arguments.
        std::string ansi = qx::ToAnsi(wide);
        __argv[i] = new char[ansi.size() + 1];
        memcpy(__argv[i], ansi.c_str(), ansi.size() + 1);
        __wargv[i] = new WCHAR[wide.size() + 1];
        std::copy(wide.c_str(), wide.c_str() + wide.size() + 1, __wargv[i]);
        if (i) line.push_back(u' ');
        line += QuoteArgument(wide);
    }
    __argv[args.size()] = nullptr;
    __wargv[args.size()] = nullptr;
    qx::SetCommandLine(line.c_str());
}

} // namespace

void qx::SetCommandLine(LPCWSTR commandLine) {
    CommandLine& c = TheCommandLine();
    // Both strings are built before the lock is taken, which leaves just the pointer exchange
    // under it.
    auto* wide = new std::u16string(qx::modtext::View(commandLine));
    auto* ansi = new std::string(qx::ToAnsi(*wide));
    std::lock_guard<std::mutex> lock(c.lock);
    c.wide = wide;
    c.ansi = ansi;
}

// Returns the shared text itself, not a copy. A caller that keeps the pointer goes on seeing this
// text after a later SetCommandLine.
extern "C" LPWSTR WINAPI GetCommandLineW() {
    CommandLine& c = TheCommandLine();
    std::lock_guard<std::mutex> lock(c.lock);
    return c.wide->data();
}

extern "C" LPSTR WINAPI GetCommandLineA() {
    CommandLine& c = TheCommandLine();
    std::lock_guard<std::mutex> lock(c.lock);
    return c.ansi->data();
}

// ---- environment variables -------------------------------------------------

extern char** environ;

namespace {

// Held over a whole lookup and the read or change that follows, because setenv and unsetenv can
// move the environment while it is being walked. FindVariableName relies on its caller holding it.
std::mutex g_envLock;

// The name of the variable that name stands for: itself when it exists,
// else one that matches without regard to case; empty when none.
std::string FindVariableName(const std::string& name) {
    // The exact spelling wins, so when both Path and PATH exist the caller gets the one it named.
    if (getenv(name.c_str())) return name;
    for (char** e = environ; e && *e; ++e) {
        const char* eq = strchr(*e, '=');
        if (!eq) continue;
        std::string_view candidate(*e, size_t(eq - *e));
        if (qx::modtext::EqualsNoCase(qx::FromUtf8(candidate), qx::FromUtf8(name)))
            return std::string(candidate);
    }
    return {};
}

// The value of a variable; false when it is not set.
bool ReadVariable(std::u16string_view name, std::u16string& value) {
    std::lock_guard<std::mutex> lock(g_envLock);
    std::string found = FindVariableName(qx::ToUtf8(name));
    if (found.empty()) return false;
    value = qx::FromUtf8(getenv(found.c_str()));
    return true;
}

// The environment stores name=value, so a name containing the equals sign could not be told from
// its value.
bool ValidName(std::u16string_view name) {
    return !name.empty() && name.find(u'=') == std::u16string_view::npos;
}

// Returns the length without the terminator when the value fits, else the size needed with it, and
// writes nothing. For a value of 4 characters, a size of 4 returns 5 and a size of 5 returns 4.
template <class Ch> DWORD CopyValue(const std::basic_string<Ch>& value, Ch* buf, DWORD size) {
    if (!buf || size <= value.size()) return DWORD(value.size() + 1);
    std::copy(value.begin(), value.end(), buf);
    buf[value.size()] = 0;
    return DWORD(value.size());
}

} // namespace

extern "C" DWORD WINAPI GetEnvironmentVariableW(LPCWSTR lpName, LPWSTR lpBuffer, DWORD nSize) {
    std::u16string value;
    if (!lpName || !ReadVariable(lpName, value)) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    // An empty value that fits also returns 0, the same as a missing variable; the cleared last
    // error lets the caller tell them apart.
    if (value.empty()) SetLastError(ERROR_SUCCESS);
    return CopyValue(value, lpBuffer, nSize);
}

extern "C" DWORD WINAPI GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize) {
    std::u16string value;
    if (!lpName || !ReadVariable(qx::FromAnsi(lpName), value)) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    if (value.empty()) SetLastError(ERROR_SUCCESS);
    // Converted before it is measured, so the returned size counts ANSI bytes and not UTF-16
    // units.
    return CopyValue(qx::ToAnsi(value), lpBuffer, nSize);
}

extern "C" BOOL WINAPI SetEnvironmentVariableW(LPCWSTR lpName, LPCWSTR lpValue) {
    if (!lpName || !ValidName(lpName)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(g_envLock);
    std::string name = qx::ToUtf8(lpName);
    std::string existing = FindVariableName(name);
    // Keeps the spelling already in the environment, so setting PATH where Path exists changes
    // that one and adds no second variable.
    if (!existing.empty()) name = existing;
    // A null value removes the variable, and removing one that isn't set succeeds. An empty string
    // is a value and is stored.
    int rc = lpValue ? setenv(name.c_str(), qx::ToUtf8(lpValue).c_str(), 1) : unsetenv(name.c_str());
    if (rc != 0) {
        qx::SetLastErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL WINAPI SetEnvironmentVariableA(LPCSTR lpName, LPCSTR lpValue) {
    if (!lpName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string name = qx::FromAnsi(lpName);
    // Null is passed on as null, since it asks for removal and must not turn into an empty string.
    if (!lpValue) return SetEnvironmentVariableW(name.c_str(), nullptr);
    std::u16string value = qx::FromAnsi(lpValue);
    return SetEnvironmentVariableW(name.c_str(), value.c_str());
}

// Replaces %name% by the variable's value and leaves unknown names as written, percent signs
// included. With A set to xy, "%A%b" becomes "xyb" and the result is 4, terminator included.
extern "C" DWORD WINAPI ExpandEnvironmentStringsW(LPCWSTR lpSrc, LPWSTR lpDst, DWORD nSize) {
    if (!lpSrc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string_view src(lpSrc);
    std::u16string out;
    size_t i = 0;
    while (i < src.size()) {
        size_t open = src.find(u'%', i);
        if (open == std::u16string_view::npos) {
            out.append(src.substr(i));
            break;
        }
        out.append(src.substr(i, open - i));
        size_t close = src.find(u'%', open + 1);
        // A percent sign with no partner is ordinary text, so the rest is copied as it stands.
        if (close == std::u16string_view::npos) {
            out.append(src.substr(open));
            break;
        }
        std::u16string_view name = src.substr(open + 1, close - open - 1);
        std::u16string value;
        if (!name.empty() && ReadVariable(name, value))
            out += value;
        else
            out.append(src.substr(open, close - open + 1));
        // Goes on behind the closing percent sign. An inserted value went into out and not src, so
        // percent signs within it are not expanded again.
        i = close + 1;
    }
    DWORD needed = DWORD(out.size() + 1);
    // Copies all or nothing. The needed size is returned in both cases, so the caller compares it
    // with nSize to see whether the text was written.
    if (lpDst && nSize >= needed) std::copy(out.c_str(), out.c_str() + needed, lpDst);
    return needed;
}

// ---- global and local memory ---------------------------------------------------

namespace {

// Bookkeeping for one allocation: the size that was asked for and the number of locks not yet
// undone. An entry exists from AllocBlock until FreeBlock, and handles without one are refused.
struct Block {
    SIZE_T size;
    DWORD locks;
};

std::mutex g_memLock;
std::unordered_map<void*, Block>& Blocks() {
    static auto* blocks = new std::unordered_map<void*, Block>;
    return *blocks;
}

// The handle is the address of the memory itself. Of the flags, only GMEM_ZEROINIT has an effect.
HGLOBAL AllocBlock(UINT flags, SIZE_T bytes) {
    // A block of 0 bytes still gets an address of its own.
    void* p = (flags & GMEM_ZEROINIT) ? calloc(1, bytes ? bytes : 1) : malloc(bytes ? bytes : 1);
    if (!p) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(g_memLock);
    Blocks()[p] = Block{bytes, 0};
    return p;
}

// The memory never moves, so locking just counts and returns the handle as the pointer.
LPVOID LockBlock(HGLOBAL h) {
    std::lock_guard<std::mutex> lock(g_memLock);
    auto it = Blocks().find(h);
    if (it == Blocks().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    ++it->second.locks;
    return h;
}

// TRUE means that the block is still locked. After two locks, the first unlock returns TRUE, the
// second FALSE with NO_ERROR, and a third FALSE with ERROR_NOT_LOCKED, so on FALSE the last error
// decides.
BOOL UnlockBlock(HGLOBAL h) {
    std::lock_guard<std::mutex> lock(g_memLock);
    auto it = Blocks().find(h);
    if (it == Blocks().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (it->second.locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    if (--it->second.locks == 0) {
        SetLastError(NO_ERROR);
        return FALSE;
    }
    return TRUE;
}

// Returns null on success and the handle itself on failure. The lock count is not consulted.
HGLOBAL FreeBlock(HGLOBAL h) {
    if (!h) return nullptr;
    {
        std::lock_guard<std::mutex> lock(g_memLock);
        // The entry goes before the memory does. Once free has run, another thread may be given
        // the same address, and its new entry must not be the one erased here.
        if (Blocks().erase(h) == 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return h;
        }
    }
    free(h);
    return nullptr;
}

// A block of 0 bytes also reports 0; only an unknown handle sets the last error.
SIZE_T BlockSize(HGLOBAL h) {
    std::lock_guard<std::mutex> lock(g_memLock);
    auto it = Blocks().find(h);
    if (it == Blocks().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return it->second.size;
}

} // namespace

extern "C" {
// The Global and Local calls share one table and the same helpers, so a block from one family can
// be locked, measured or freed through the other.
HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
    return AllocBlock(uFlags, dwBytes);
}
LPVOID WINAPI GlobalLock(HGLOBAL hMem) {
    return LockBlock(hMem);
}
BOOL WINAPI GlobalUnlock(HGLOBAL hMem) {
    return UnlockBlock(hMem);
}
HGLOBAL WINAPI GlobalFree(HGLOBAL hMem) {
    return FreeBlock(hMem);
}
SIZE_T WINAPI GlobalSize(HGLOBAL hMem) {
    return BlockSize(hMem);
}
HLOCAL WINAPI LocalAlloc(UINT uFlags, SIZE_T uBytes) {
    return AllocBlock(uFlags, uBytes);
}
LPVOID WINAPI LocalLock(HLOCAL hMem) {
    return LockBlock(hMem);
}
BOOL WINAPI LocalUnlock(HLOCAL hMem) {
    return UnlockBlock(hMem);
}
HLOCAL WINAPI LocalFree(HLOCAL hMem) {
    return FreeBlock(hMem);
}
SIZE_T WINAPI LocalSize(HLOCAL hMem) {
    return BlockSize(hMem);
}
}
