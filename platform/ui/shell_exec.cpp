// ShellExecute: "open" of a document, folder or URL through xdg-open, with
// the target passed as one argument (never through a shell).
#include "ui/shell_api.h"
#include "ui/shell_spawn.h"

#include "win/codepage.h"
#include "win/errors.h"
#include "win/paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::u16string Str(LPCWSTR s) { return s ? std::u16string(s) : std::u16string(); }

// "http://...", "mailto:x": a scheme of two or more letters before the colon.
bool IsUrl(const std::u16string& s) {
    size_t colon = s.find(u':');
    if (colon == std::u16string::npos || colon < 2) return false;
    for (size_t i = 0; i < colon; ++i) {
        char16_t c = s[i];
        bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                  (i > 0 && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'));
        if (!ok) return false;
    }
    return true;
}

bool IsOpenVerb(const std::u16string& verb) {
    if (verb.empty()) return true;
    if (verb.size() != 4) return false;
    const char16_t* open = u"open";
    for (size_t i = 0; i < 4; ++i) {
        char16_t c = verb[i];
        if (c >= u'A' && c <= u'Z') c = c - u'A' + u'a';
        if (c != open[i]) return false;
    }
    return true;
}

// Appends one request line to the log file; false when it cannot be written.
bool LogRequest(const char* logPath, const std::u16string& verb, const std::string& target,
                const std::u16string& params, const std::u16string& dir) {
    std::string line = qx::ToUtf8(verb.empty() ? std::u16string(u"open") : verb) + "\t" + target + "\t" +
                       qx::ToUtf8(params) + "\t" + qx::ToUtf8(dir) + "\n";
    int fd = open(logPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = write(fd, line.data(), line.size()) == (ssize_t)line.size();
    close(fd);
    return ok;
}

// The work of both calls: 33 or more on success, else the error number.
UINT_PTR Execute(LPCWSTR verbW, LPCWSTR fileW, LPCWSTR paramsW, LPCWSTR dirW) {
    std::u16string verb = Str(verbW), file = Str(fileW), params = Str(paramsW), dir = Str(dirW);
    if (file.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return SE_ERR_FNF;
    }
    if (!IsOpenVerb(verb)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return SE_ERR_NOASSOC;
    }
    std::string target;
    if (IsUrl(file)) {
        target = qx::ToUtf8(file);
    } else {
        // A relative name is taken from the given directory, as the shell does.
        std::u16string full = file;
        bool absolute = file[0] == u'\\' || file[0] == u'/';
        if (!absolute && !dir.empty()) full = dir + u"\\" + file;
        target = qx::LinuxPath(full.c_str());
        struct stat st;
        if (stat(target.c_str(), &st) != 0) {
            DWORD e = qx::SetLastErrorForPath(target, errno);
            return e == ERROR_PATH_NOT_FOUND ? SE_ERR_PNF : e == ERROR_ACCESS_DENIED ? SE_ERR_ACCESSDENIED : SE_ERR_FNF;
        }
    }
    if (const char* log = getenv("QX_SHELL_EXECUTE_LOG"); log && *log) {
        if (!LogRequest(log, verb, target, params, dir)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return SE_ERR_ACCESSDENIED;
        }
        return 42;
    }
    qx::SpawnResult r = qx::SpawnProgram({"xdg-open", target});
    if (r.pid < 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return SE_ERR_NOASSOC;
    }
    qx::ReapInBackground(r.pid);
    return 42;
}

} // namespace

extern "C" HINSTANCE WINAPI ShellExecuteW(HWND, LPCWSTR op, LPCWSTR file, LPCWSTR params, LPCWSTR dir, INT) {
    return (HINSTANCE)Execute(op, file, params, dir);
}

extern "C" BOOL WINAPI ShellExecuteExW(SHELLEXECUTEINFOW* info) {
    if (!info || info->cbSize != sizeof(SHELLEXECUTEINFOW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The opener is not the document's viewer, so there is no process to hand back.
    info->hProcess = nullptr;
    UINT_PTR r = Execute(info->lpVerb, info->lpFile, info->lpParameters, info->lpDirectory);
    info->hInstApp = (HINSTANCE)r;
    return r > 32;
}

extern "C" void WINAPI SHChangeNotify(LONG, UINT, LPCVOID, LPCVOID) {}
