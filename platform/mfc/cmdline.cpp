// The command line (CCommandLineInfo, ParseCommandLine,
// ProcessShellCommand), shell open requests handed from a later start of
// the program to the running one, and the shell's file type registration.
//
// A running program that called EnableShellOpen listens on a local socket
// named after the user, the display, the runtime and home folders and the
// application: a socket file in the user's runtime folder when that folder
// is the user's alone, else a name in Linux's abstract namespace. A later
// start whose command line opens or prints a file finds the socket taken,
// sends the request as the shell's DDE command text ("[open("<path>")]") and
// ends; the running program's OnDDECommand carries it out on its own thread.
//
// Only the user's own starts hand over: the program takes requests only
// from a peer of its own user id, and a start sends only to a program of its
// own user id. An abstract name can be computed and taken by anyone; a start
// that finds it held by another user opens its file itself.
#include "mfc/cmdline.h"

#include "mfc/winapp.h"
#include "mfc/wnd_state.h"
#include "win/codepage.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/registry.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// ---- CCommandLineInfo -----------------------------------------------------------------------

CCommandLineInfo::CCommandLineInfo()
    : m_bShowSplash(TRUE), m_bRunEmbedded(FALSE), m_bRunAutomated(FALSE), m_nShellCommand(FileNew) {}

CCommandLineInfo::~CCommandLineInfo() = default;

void CCommandLineInfo::ParseParam(const TCHAR* pszParam, BOOL bFlag, BOOL bLast) {
    if (bFlag)
        ParseParamFlag(pszParam);
    else
        ParseParamNotFlag(pszParam);
    ParseLast(bLast);
}

void CCommandLineInfo::ParseParamFlag(const TCHAR* pszParam) {
    CString flag(pszParam);
    if (flag.CompareNoCase(u"pt") == 0)
        m_nShellCommand = FilePrintTo;
    else if (flag.CompareNoCase(u"p") == 0)
        m_nShellCommand = FilePrint;
    else if (flag.CompareNoCase(u"Register") == 0 || flag.CompareNoCase(u"Regserver") == 0)
        m_nShellCommand = AppRegister;
    else if (flag.CompareNoCase(u"Unregister") == 0 || flag.CompareNoCase(u"Unregserver") == 0)
        m_nShellCommand = AppUnregister;
    else if (flag.CompareNoCase(u"dde") == 0)
        m_nShellCommand = FileDDE;
    else if (flag.CompareNoCase(u"Embedding") == 0) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (flag.CompareNoCase(u"Automation") == 0) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    }
}

void CCommandLineInfo::ParseParamNotFlag(const TCHAR* pszParam) {
    if (m_strFileName.IsEmpty())
        m_strFileName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
        m_strDriverName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
        m_strPortName = pszParam;
}

void CCommandLineInfo::ParseLast(BOOL bLast) {
    if (!bLast) return;
    if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
    m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}

namespace {
// An argument that starts with '/' is a switch of the program ("/p",
// "/WT:213", "/RC") unless it is a Linux path: one holding a second '/'
// ("/home/u/x.qtf") or naming something that exists ("/tmp").
bool IsSlashFlag(const CString& arg) {
    if (arg.GetLength() < 2 || arg.Find(u'/', 1) >= 0) return false;
    return ::GetFileAttributesW(arg) == INVALID_FILE_ATTRIBUTES;
}
} // namespace

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    const CStringArray& args = qx::CommandLineArguments();
    for (INT_PTR i = 0; i < args.GetSize(); ++i) {
        const CString& arg = args[i];
        BOOL bFlag = FALSE;
        const WCHAR* param = arg.GetString();
        if (param[0] == u'-' || (param[0] == u'/' && IsSlashFlag(arg))) {
            bFlag = TRUE;
            ++param;
        }
        rCmdInfo.ParseParam(param, bFlag, i + 1 == args.GetSize());
    }
}

namespace {

CString FullPath(const CString& name) {
    WCHAR full[1024] = {};
    LPWSTR filePart = nullptr;
    DWORD n = ::GetFullPathNameW(name, 1024, full, &filePart);
    return (n > 0 && n < 1024) ? CString(full) : name;
}

// The shell's command text for a request of the command line.
CString ShellCommandText(const CCommandLineInfo& info) {
    CString path = FullPath(info.m_strFileName);
    CString text;
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileOpen:
        text.Format(u"[open(\"%s\")]", path.GetString());
        break;
    case CCommandLineInfo::FilePrint:
        text.Format(u"[print(\"%s\")]", path.GetString());
        break;
    case CCommandLineInfo::FilePrintTo:
        text.Format(u"[printto(\"%s\",\"%s\",\"%s\",\"%s\")]", path.GetString(),
                    info.m_strPrinterName.GetString(), info.m_strDriverName.GetString(),
                    info.m_strPortName.GetString());
        break;
    default:
        break;
    }
    return text;
}

// The session a start belongs to: its display and the user's runtime and
// home folders. Starts of one user on two displays, or with two homes, each
// keep their own program.
std::string SessionOf() {
    std::string session;
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "HOME"}) {
        const char* value = ::getenv(var);
        session += value ? value : "";
        session += '\0';
    }
    return session;
}

// The socket's name: user, session and application. The session is hashed
// (64-bit FNV-1a) so that long folder names fit the address.
std::string SocketName(LPCTSTR appName) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : SessionOf()) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    char session[17];
    std::snprintf(session, sizeof session, "%016llx", (unsigned long long)hash);
    std::string name = "quorix-shell-" + std::to_string(::getuid()) + "-" + session + "-";
    for (char c : qx::ToUtf8(appName ? appName : u"app"))
        name += c == '/' ? '_' : c; // a file name in the runtime folder
    return name;
}

// A folder that only this user can enter: a real folder (not a link) of
// the user's, closed to group and others.
bool IsPrivateFolder(const char* dir) {
    struct stat st;
    return dir && dir[0] == '/' && ::lstat(dir, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// Where the program of a session listens.
struct ShellAddress {
    sockaddr_un addr;
    socklen_t len;
    std::string path; // the socket file; empty for an abstract name

    explicit ShellAddress(LPCTSTR appName) {
        std::string name = SocketName(appName);
        std::memset(&addr, 0, sizeof(addr));
        addr.sun_family = AF_UNIX;
        const char* runtime = ::getenv("XDG_RUNTIME_DIR");
        if (IsPrivateFolder(runtime)) {
            std::string file = std::string(runtime) + "/" + name;
            if (file.size() < sizeof(addr.sun_path)) {
                path = file;
                std::memcpy(addr.sun_path, file.c_str(), file.size() + 1);
                len = (socklen_t)(offsetof(sockaddr_un, sun_path) + file.size() + 1);
                return;
            }
        }
        size_t n = std::min(name.size(), sizeof(addr.sun_path) - 2);
        std::memcpy(addr.sun_path + 1, name.data(), n); // sun_path[0] = 0: abstract
        len = (socklen_t)(offsetof(sockaddr_un, sun_path) + 1 + n);
    }
    int Connect() const {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::connect(fd, (const sockaddr*)&addr, len) != 0) {
            ::close(fd);
            fd = -1;
        }
        return fd;
    }
};

LPCTSTR AppNameOf(const CWinApp& app) {
    return app.m_pszAppName ? app.m_pszAppName : AfxGetAppName();
}

// True when the process at the other end of a connected socket runs as
// this user (for a listening peer: ran as it when it began to listen).
bool PeerIsThisUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof(cred);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && len == sizeof(cred) &&
           cred.uid == ::geteuid();
}

// Sends a command to the running program; true when it took it. Nothing is
// sent to a program of another user.
bool SendShellCommand(const ShellAddress& address, const CString& command) {
    int fd = address.Connect();
    if (fd < 0) return false;
    bool ok = false;
    if (PeerIsThisUser(fd)) {
        std::string text = qx::ToUtf8(command.GetString()) + "\n";
        const char* p = text.data();
        size_t left = text.size();
        while (left > 0) {
            ssize_t w = ::send(fd, p, left, MSG_NOSIGNAL);
            if (w <= 0) break;
            p += w;
            left -= (size_t)w;
        }
        ::shutdown(fd, SHUT_WR);
        if (left == 0) {
            pollfd pfd{fd, POLLIN, 0};
            char answer = 0;
            if (::poll(&pfd, 1, 60000) > 0 && ::recv(fd, &answer, 1, 0) == 1) ok = answer == '1';
        }
    }
    ::close(fd);
    return ok;
}

} // namespace

// ---- the running program's side -------------------------------------------------------------

struct CWinApp::ShellServer {
    int listenFd = -1;
    int wakeFd = -1;
    std::string path; // the socket file, removed at the end; empty when abstract
    std::thread thread;
    CWinApp* app = nullptr;

    // Reads one command (a line, at most 64 KiB) within five seconds.
    static bool ReadCommand(int fd, std::string& text) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
        char buf[4096];
        while (text.size() < 65536) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd pfd{fd, POLLIN, 0};
            if (left <= 0 || ::poll(&pfd, 1, (int)left) <= 0) return false;
            ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
            if (n < 0) return false;
            if (n == 0) break;
            text.append(buf, (size_t)n);
            if (text.find('\n') != std::string::npos) break;
        }
        size_t nl = text.find('\n');
        if (nl != std::string::npos) text.resize(nl);
        return !text.empty();
    }

    void Serve() {
        for (;;) {
            pollfd pfds[2] = {{listenFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
            if (::poll(pfds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (pfds[1].revents) return;
            if (!(pfds[0].revents & POLLIN)) continue;
            int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            // Another user's request is not read.
            if (!PeerIsThisUser(fd)) {
                ::close(fd);
                continue;
            }
            std::string text;
            bool ok = false;
            if (ReadCommand(fd, text)) ok = Deliver(CString(qx::FromUtf8(text).c_str()));
            char answer = ok ? '1' : '0';
            (void)::send(fd, &answer, 1, MSG_NOSIGNAL);
            ::close(fd);
        }
    }

    // Hands the command to the program's thread: to its main window (which
    // answers inside modal loops too), else as a thread message.
    bool Deliver(const CString& command) {
        HWND main = app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
        if (main && ::IsWindow(main)) {
            DWORD_PTR result = 0;
            CString copy = command;
            if (::SendMessageTimeoutW(main, qx::ShellCommandMessage(), 0, (LPARAM)&copy, SMTO_NORMAL, 60000,
                                      &result))
                return result != 0;
            return false;
        }
        auto* owned = new CString(command);
        if (::PostThreadMessageW(app->m_nThreadID, qx::ShellCommandMessage(), 1, (LPARAM)owned)) return true;
        delete owned;
        return false;
    }
};

namespace {

// Binds a socket file that a program which ended without removing it left
// behind: nothing answers there any more.
bool BindOverLeftOver(int fd, const ShellAddress& address) {
    struct stat st;
    if (address.path.empty() || ::lstat(address.path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
    int probe = address.Connect();
    if (probe >= 0 || errno != ECONNREFUSED) {
        if (probe >= 0) ::close(probe);
        errno = EADDRINUSE;
        return false;
    }
    ::unlink(address.path.c_str());
    return ::bind(fd, (const sockaddr*)&address.addr, address.len) == 0;
}

} // namespace

void CWinApp::EnableShellOpen() {
    if (m_pShellServer || m_bForwardShellCommands) return;
    const ShellAddress address(AppNameOf(*this));
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    bool bound = ::bind(fd, (const sockaddr*)&address.addr, address.len) == 0;
    if (!bound && errno == EADDRINUSE) bound = BindOverLeftOver(fd, address);
    if (!bound || ::listen(fd, 8) != 0) {
        // Taken: another start of the program listens, requests go there
        // (when it is this user's).
        const int error = errno;
        ::close(fd);
        m_bForwardShellCommands = error == EADDRINUSE;
        return;
    }
    auto* server = new ShellServer;
    server->listenFd = fd;
    server->path = address.path;
    server->wakeFd = ::eventfd(0, EFD_CLOEXEC);
    server->app = this;
    server->thread = std::thread([server] { server->Serve(); });
    m_pShellServer = server;
}

void CWinApp::StopShellServer() {
    if (!m_pShellServer) return;
    uint64_t one = 1;
    (void)::write(m_pShellServer->wakeFd, &one, sizeof(one));
    if (m_pShellServer->thread.joinable()) m_pShellServer->thread.join();
    ::close(m_pShellServer->listenFd);
    ::close(m_pShellServer->wakeFd);
    if (!m_pShellServer->path.empty()) ::unlink(m_pShellServer->path.c_str());
    delete m_pShellServer;
    m_pShellServer = nullptr;
}

UINT qx::ShellCommandMessage() {
    static const UINT message = ::RegisterWindowMessageW(u"QuorixShellCommand");
    return message;
}

BOOL qx::HandleShellCommandMessage(CWnd*, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* command = (CString*)lParam;
    BOOL ok = FALSE;
    CWinApp* app = AfxGetApp();
    if (command && app) {
        CString text = *command;
        ok = app->OnDDECommand(text.GetBuffer());
        text.ReleaseBuffer();
    }
    if (wParam == 1) delete command;
    if (pResult) *pResult = ok;
    return TRUE;
}

namespace {

// The quoted arguments of a command "[verb("a","b")]"; false when the text
// is not of that form.
bool ParseDdeCommand(const CString& text, CString& verb, CStringArray& args) {
    CString s = text;
    s.Trim();
    if (s.GetLength() < 4 || s[0] != u'[' || s[s.GetLength() - 1] != u']') return false;
    s = s.Mid(1, s.GetLength() - 2);
    int open = s.Find(u'(');
    if (open <= 0 || s[s.GetLength() - 1] != u')') return false;
    verb = s.Left(open);
    verb.Trim();
    CString inner = s.Mid(open + 1, s.GetLength() - open - 2);
    int i = 0;
    while (i < inner.GetLength()) {
        while (i < inner.GetLength() && (inner[i] == u' ' || inner[i] == u','))
            ++i;
        if (i >= inner.GetLength()) break;
        CString arg;
        if (inner[i] == u'"') {
            int end = inner.Find(u'"', i + 1);
            if (end < 0) return false;
            arg = inner.Mid(i + 1, end - i - 1);
            i = end + 1;
        } else {
            int end = inner.Find(u',', i);
            if (end < 0) end = inner.GetLength();
            arg = inner.Mid(i, end - i);
            arg.Trim();
            i = end;
        }
        args.Add(arg);
    }
    return true;
}

} // namespace

BOOL CWinApp::OnDDECommand(LPTSTR lpszCommand) {
    CString verb;
    CStringArray args;
    if (!lpszCommand || !ParseDdeCommand(lpszCommand, verb, args) || args.GetSize() < 1) return FALSE;
    if (verb.CompareNoCase(u"open") == 0) {
        // The request brings the program to the front as well.
        if (CWnd* pMain = m_pMainWnd) {
            if (pMain->IsIconic()) pMain->ShowWindow(SW_RESTORE);
            pMain->SetForegroundWindow();
        }
        return OpenDocumentFile(args[0]) != nullptr;
    }
    if (verb.CompareNoCase(u"print") == 0 || verb.CompareNoCase(u"printto") == 0) {
        if (OpenDocumentFile(args[0]) == nullptr) return FALSE;
        if (m_pMainWnd) m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        return TRUE;
    }
    return FALSE;
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    // A file request of a later start goes to the running program, and this
    // start ends.
    if (m_bForwardShellCommands) {
        CString text = ShellCommandText(rCmdInfo);
        if (!text.IsEmpty() && SendShellCommand(ShellAddress(AppNameOf(*this)), text)) return FALSE;
    }
    BOOL bResult = TRUE;
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnCmdMsg(ID_FILE_NEW, 0, nullptr, nullptr);
        if (m_pMainWnd == nullptr) bResult = FALSE;
        break;
    case CCommandLineInfo::FileOpen:
        if (!OpenDocumentFile(rCmdInfo.m_strFileName)) bResult = FALSE;
        break;
    case CCommandLineInfo::FilePrintTo:
    case CCommandLineInfo::FilePrint:
        // Print without showing, then end.
        m_nCmdShow = SW_HIDE;
        if (!OpenDocumentFile(rCmdInfo.m_strFileName)) return FALSE;
        m_pCmdInfo = &rCmdInfo;
        if (m_pMainWnd) m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        m_pCmdInfo = nullptr;
        bResult = FALSE;
        break;
    case CCommandLineInfo::FileDDE:
        // Started by the shell to receive a request: stay hidden until it
        // comes.
        m_nCmdShow = SW_HIDE;
        break;
    case CCommandLineInfo::AppRegister:
        RegisterShellFileTypes(TRUE);
        bResult = FALSE;
        break;
    case CCommandLineInfo::AppUnregister:
        UnregisterShellFileTypes();
        bResult = FALSE;
        break;
    case CCommandLineInfo::FileNothing:
        break;
    }
    return bResult;
}

// ---- the shell's file types -------------------------------------------------------------------

void CWinApp::AddShellFileType(LPCTSTR lpszFilterExt, LPCTSTR lpszFileTypeId, LPCTSTR lpszFileTypeName) {
    if (!lpszFilterExt || !*lpszFilterExt || !lpszFileTypeId || !*lpszFileTypeId) return;
    ShellType type{lpszFilterExt, lpszFileTypeId, lpszFileTypeName ? lpszFileTypeName : u""};
    if (type.ext[0] != u'.') type.ext = u"." + type.ext;
    m_shellTypes.push_back(type);
}

namespace {

bool SetDefaultValue(HKEY root, const CString& subKey, const CString& value) {
    HKEY key = nullptr;
    if (::RegCreateKeyExW(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                          nullptr) != ERROR_SUCCESS)
        return false;
    bool ok = ::RegSetValueExW(key, nullptr, 0, REG_SZ, (const BYTE*)value.GetString(),
                               (DWORD)(value.GetLength() + 1) * sizeof(WCHAR)) == ERROR_SUCCESS;
    ::RegCloseKey(key);
    return ok;
}

CString DefaultValue(HKEY root, const CString& subKey) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return CString();
    WCHAR buf[512] = {};
    DWORD size = sizeof(buf) - sizeof(WCHAR), type = 0;
    CString value;
    if (::RegQueryValueExW(key, nullptr, nullptr, &type, (LPBYTE)buf, &size) == ERROR_SUCCESS &&
        type == REG_SZ)
        value = buf;
    ::RegCloseKey(key);
    return value;
}

} // namespace

void CWinApp::RegisterShellFileTypes(BOOL bCompat) {
    WCHAR exe[1024] = {};
    DWORD n = ::GetModuleFileNameW(nullptr, exe, 1024);
    CString program(exe, (int)n);
    CString quoted = u"\"" + program + u"\"";
    for (const ShellType& t : m_shellTypes) {
        SetDefaultValue(HKEY_CLASSES_ROOT, t.id, t.name);
        SetDefaultValue(HKEY_CLASSES_ROOT, t.id + u"\\DefaultIcon", program + u",1");
        SetDefaultValue(HKEY_CLASSES_ROOT, t.id + u"\\shell\\open\\command", quoted + u" \"%1\"");
        if (m_pShellServer || m_bForwardShellCommands)
            SetDefaultValue(HKEY_CLASSES_ROOT, t.id + u"\\shell\\open\\ddeexec", u"[open(\"%1\")]");
        if (bCompat) {
            SetDefaultValue(HKEY_CLASSES_ROOT, t.id + u"\\shell\\print\\command", quoted + u" /p \"%1\"");
            SetDefaultValue(HKEY_CLASSES_ROOT, t.id + u"\\shell\\printto\\command",
                            quoted + u" /pt \"%1\" \"%2\" \"%3\" \"%4\"");
        }
        // The extension points at the type unless another program owns it.
        CString current = DefaultValue(HKEY_CLASSES_ROOT, t.ext);
        if (current.IsEmpty() || current == t.id) SetDefaultValue(HKEY_CLASSES_ROOT, t.ext, t.id);
    }
}

void CWinApp::UnregisterShellFileTypes() {
    for (const ShellType& t : m_shellTypes) {
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, t.id);
        if (DefaultValue(HKEY_CLASSES_ROOT, t.ext) == t.id) ::RegDeleteTreeW(HKEY_CLASSES_ROOT, t.ext);
    }
}
