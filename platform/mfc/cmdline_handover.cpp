// Shell requests handed from a later start of the program to the running
// one.
//
// A running program that called EnableShellOpen listens on a local socket
// named after the user, the display, the runtime and home folders and the
// application: a socket file in the user's runtime folder when that folder
// is the user's alone, else a name in Linux's abstract namespace. A later
// start whose command line opens or prints a file finds the name taken,
// sends the request as the shell's DDE command text ("[open("<path>")]") and
// ends as soon as the running program has queued it, whatever that program
// then makes of the file; the running program carries it out on its own
// thread.
//
// One program per session: a socket file is taken (bound, listening) and
// given up under a lock on a file beside it, so a start never mistakes a
// program that has bound but not yet listens for one that ended, and a
// program at its end removes the socket file only while it is still its
// own. A start that finds the name taken but nobody answering (the program
// is ending) tries to take the name itself, and hands over again if another
// start was quicker.
//
// Only the user's own starts hand over: the program takes requests only
// from a peer of its own user id, and a start sends only to a program of its
// own user id. An abstract name can be computed and taken by anyone; a start
// that finds it held by another user opens its file itself.
#include "mfc/winapp.h"
#include "mfc/wnd_state.h"
#include "ui/backend.h"
#include "win/codepage.h"
#include "win/lock_wait.h"
#include "win/paths.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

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
    return dir && dir[0] == '/' && ::lstat(dir, &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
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
            const int error = errno;
            ::close(fd);
            errno = error;
            fd = -1;
        }
        return fd;
    }
};

// Held while a socket file is taken or given up: a lock on "<file>.lock".
// An abstract name needs none (binding it is the whole taking, and it goes
// with its socket). The lock file stays, so that every start locks the same
// file. Another program that keeps the lock past the bound of lock_wait.h
// is not waited for longer: the socket file is then left as it is.
class NameLock {
public:
    explicit NameLock(const ShellAddress& address) : NameLock(address.path) {}
    // The lock of the socket file at path; none for an abstract name.
    explicit NameLock(const std::string& path) {
        if (path.empty()) return;
        fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ >= 0 && qx::FlockWithinBound(fd_, LOCK_EX) != 0) {
            kept_ = errno == EWOULDBLOCK;
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~NameLock() {
        if (fd_ >= 0) ::close(fd_); // ends the lock
    }
    NameLock(const NameLock&) = delete;
    NameLock& operator=(const NameLock&) = delete;
    // Another program keeps the lock.
    bool Kept() const { return kept_; }

private:
    int fd_ = -1;
    bool kept_ = false;
};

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

enum class Sent {
    Taken,       // the running program queued the request
    AnotherUser, // the name is another user's: nothing was sent
    NotAnswered, // nobody listens, or the program did not take it
};

// Sends a command to the running program. Nothing is sent to a program of
// another user.
Sent SendShellCommand(const ShellAddress& address, const CString& command) {
    int fd = address.Connect();
    if (fd < 0) return Sent::NotAnswered;
    Sent result = Sent::NotAnswered;
    if (!PeerIsThisUser(fd)) {
        result = Sent::AnotherUser;
    } else {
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
            // The answer comes when the request is queued, not when it is
            // carried out; the bound is for a program that hangs.
            pollfd pfd{fd, POLLIN, 0};
            char answer = 0;
            if (::poll(&pfd, 1, 30000) > 0 && ::recv(fd, &answer, 1, 0) == 1 && answer == '1')
                result = Sent::Taken;
        }
    }
    ::close(fd);
    return result;
}

} // namespace

// ---- the running program's side -------------------------------------------------------------

struct CWinApp::ShellServer {
    int listenFd = -1;
    int wakeFd = -1;
    std::string path; // the socket file, removed at the end; empty when abstract
    dev_t fileDev = 0;
    ino_t fileIno = 0; // which socket file is this program's
    std::thread thread;
    CWinApp* app = nullptr;
    std::mutex queueLock;
    std::deque<CString> queue; // requests not yet carried out

    // Reads one command (a line, at most 64 KiB) within five seconds.
    static bool ReadCommand(int fd, std::string& text) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
        char buf[4096];
        while (text.size() < 65536) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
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
            if (ReadCommand(fd, text)) ok = Queue(CString(qx::FromUtf8(text).c_str()));
            char answer = ok ? '1' : '0';
            (void)::send(fd, &answer, 1, MSG_NOSIGNAL);
            ::close(fd);
        }
    }

    // Queues the command and wakes the program's thread: through its main
    // window (modal loops dispatch that too), else a thread message. A
    // command that could not wake anybody leaves the queue again, so that
    // the start that sent it opens its file itself; one the program's thread
    // has taken meanwhile (its idle time runs the queue too) is the
    // program's. Only this thread queues, so the command is the last one.
    bool Queue(const CString& command) {
        {
            std::lock_guard<std::mutex> lock(queueLock);
            queue.push_back(command);
        }
        const UINT message = qx::ShellCommandMessage();
        HWND main = app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
        if (main && ::IsWindow(main) && ::PostMessageW(main, message, 0, (LPARAM)app)) return true;
        if (::PostThreadMessageW(app->m_nThreadID, message, 0, (LPARAM)app)) return true;
        std::lock_guard<std::mutex> lock(queueLock);
        if (!queue.empty() && queue.back() == command) {
            queue.pop_back();
            return false;
        }
        return true;
    }

    bool Take(CString& command) {
        std::lock_guard<std::mutex> lock(queueLock);
        if (queue.empty()) return false;
        command = queue.front();
        queue.pop_front();
        return true;
    }
};

namespace {

// The programs of this process that listen: a wake-up names its program,
// which may have ended by the time it is handled.
std::mutex g_listeningLock;
std::vector<CWinApp*> g_listening;

bool IsListening(CWinApp* app) {
    std::lock_guard<std::mutex> lock(g_listeningLock);
    return std::find(g_listening.begin(), g_listening.end(), app) != g_listening.end();
}

// Binds and listens at the address, with the name's lock held: a socket file
// that a program which ended without removing it left behind (nothing
// answers there) is replaced. -1 with errno EADDRINUSE when a program has
// the name.
int TakeName(const ShellAddress& address) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    bool bound = ::bind(fd, (const sockaddr*)&address.addr, address.len) == 0;
    if (!bound && errno == EADDRINUSE && !address.path.empty()) {
        struct stat st;
        int probe = address.Connect();
        if (probe >= 0) {
            ::close(probe);
        } else if (errno == ECONNREFUSED && ::lstat(address.path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
            // Every program binds and listens under the lock: one that
            // refuses has ended.
            ::unlink(address.path.c_str());
            bound = ::bind(fd, (const sockaddr*)&address.addr, address.len) == 0;
        }
        if (!bound) errno = EADDRINUSE;
    }
    if (!bound || ::listen(fd, SOMAXCONN) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

void CWinApp::EnableShellOpen() {
    if (m_pShellServer || m_bForwardShellCommands) return;
    const ShellAddress address(AppNameOf(*this));
    const NameLock lock(address);
    // Held by another program past the bound: the program goes without the
    // hand-over, as when it cannot listen.
    if (lock.Kept()) return;
    int fd = TakeName(address);
    if (fd < 0) {
        // Taken: another start of the program listens, requests go there
        // (when it is this user's).
        m_bForwardShellCommands = errno == EADDRINUSE;
        return;
    }
    // The listener's thread ends when this is signalled: without it, the
    // program goes without the hand-over, as when it cannot listen.
    const int wakeFd = ::eventfd(0, EFD_CLOEXEC);
    if (wakeFd < 0) {
        if (!address.path.empty()) ::unlink(address.path.c_str());
        ::close(fd);
        return;
    }
    auto* server = new ShellServer;
    server->listenFd = fd;
    server->path = address.path;
    struct stat st;
    if (!address.path.empty() && ::lstat(address.path.c_str(), &st) == 0) {
        server->fileDev = st.st_dev;
        server->fileIno = st.st_ino;
    }
    server->wakeFd = wakeFd;
    server->app = this;
    server->thread = std::thread([server] { server->Serve(); });
    m_pShellServer = server;
    std::lock_guard<std::mutex> listening(g_listeningLock);
    g_listening.push_back(this);
}

void CWinApp::StopShellServer() {
    if (!m_pShellServer) return;
    ShellServer* server = m_pShellServer;
    {
        std::lock_guard<std::mutex> listening(g_listeningLock);
        g_listening.erase(std::remove(g_listening.begin(), g_listening.end(), this), g_listening.end());
    }
    uint64_t one = 1;
    (void)::write(server->wakeFd, &one, sizeof(one));
    if (server->thread.joinable()) server->thread.join();
    {
        // The socket file goes only while it is still this program's: a
        // later program may have replaced it.
        const NameLock lock(server->path);
        struct stat st;
        if (!server->path.empty() && !lock.Kept() && ::lstat(server->path.c_str(), &st) == 0 &&
            st.st_dev == server->fileDev && st.st_ino == server->fileIno)
            ::unlink(server->path.c_str());
        ::close(server->listenFd);
    }
    ::close(server->wakeFd);
    delete server;
    m_pShellServer = nullptr;
}

void CWinApp::RunHandedOverCommands() {
    if (!m_pShellServer) return;
    // A command opens its file in the program's main window: until the
    // start-up has made it, requests wait (a dialog of the start-up, such
    // as a first start's question, runs a loop that would carry them out
    // before any document can be made). The idle turn takes them then.
    if (!m_pMainWnd || !m_pMainWnd->GetSafeHwnd()) return;
    // One at a time: a command that opens a message box runs a modal loop,
    // which carries out the next ones.
    CString command;
    while (m_pShellServer && m_pShellServer->Take(command)) {
        // A later start of the user's asks for this: the program comes to
        // the front with the keys, as the user started it.
        qx::ui::CurrentBackend().UserAskedFromOutside();
        CString text = command;
        OnDDECommand(text.GetBuffer());
        text.ReleaseBuffer();
    }
}

bool CWinApp::HandOverShellCommand(const CCommandLineInfo& info) {
    const CString command = ShellCommandText(info);
    if (!m_bForwardShellCommands || command.IsEmpty()) return false;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    const ShellAddress address(AppNameOf(*this));
    for (;;) {
        switch (SendShellCommand(address, command)) {
        case Sent::Taken:
            return true;
        case Sent::AnotherUser:
            return false;
        case Sent::NotAnswered:
            break;
        }
        // The name's program is ending (or has bound and not yet listens):
        // this start takes the name, unless another start was quicker.
        m_bForwardShellCommands = false;
        EnableShellOpen();
        if (!m_bForwardShellCommands || Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

namespace {

// The command lines the shell writes: a file alone, "/p file" or
// "/pt file printer driver port". Only these are handed over before the
// program's start-up; a line with the program's own switches is left to
// the program's parser, which reads its arguments otherwise.
class CShellFormInfo : public CCommandLineInfo {
public:
    void ParseParam(const TCHAR* pszParam, BOOL bFlag, BOOL bLast) override {
        if (!bFlag)
            ++m_nPlain;
        else if (CString(pszParam).CompareNoCase(u"pt") == 0)
            ++m_nPrintTo;
        else if (CString(pszParam).CompareNoCase(u"p") == 0)
            ++m_nPrint;
        else
            m_bOther = true;
        CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
    }
    bool IsShellForm() const {
        if (m_bOther || m_nPrint + m_nPrintTo > 1) return false;
        return m_nPlain == (m_nPrintTo ? 4 : 1);
    }

private:
    int m_nPlain = 0, m_nPrint = 0, m_nPrintTo = 0;
    bool m_bOther = false;
};

} // namespace

bool CWinApp::HandOverCommandLine() {
    CShellFormInfo info;
    ParseCommandLine(info);
    if (!info.IsShellForm()) return false;
    const CString command = ShellCommandText(info);
    return !command.IsEmpty() && SendShellCommand(ShellAddress(AppNameOf(*this)), command) == Sent::Taken;
}

UINT qx::ShellCommandMessage() {
    static const UINT message = ::RegisterWindowMessageW(u"QuorixShellCommand");
    return message;
}

BOOL qx::HandleShellCommandMessage(CWnd*, WPARAM, LPARAM lParam, LRESULT* pResult) {
    auto* app = reinterpret_cast<CWinApp*>(lParam);
    if (IsListening(app)) app->RunHandedOverCommands();
    if (pResult) *pResult = TRUE;
    return TRUE;
}
