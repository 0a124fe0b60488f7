/*
 * Writes bytes through a raw file descriptor into a per-user folder below the temporary folder.
 * Create gets the folder from Folder, opens the file and sets m_fd, m_size and m_path together;
 * Write adds to m_size, and Rotate renames the file and goes through Create again. An m_fd of -1
 * means closed, and Write then does nothing.
 */
#include "seriallog.h"

#include "win/codepage.h"
#include "win/paths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CSerialLogFile::~CSerialLogFile() {
    Close();
}

std::string CSerialLogFile::Folder() {
    WCHAR temp[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    // A buffer that is too small makes the call return the size it needs, so a result above
    // MAX_PATH is a failure, not a length.
    if (n == 0 || n > MAX_PATH) return std::string();
    char utf8[4 * MAX_PATH + 1];
    int m = WideCharToMultiByte(CP_UTF8, 0, temp, int(n), utf8, sizeof utf8 - 1, NULL, NULL);
    if (m <= 0) return std::string();
    std::string folder(utf8, size_t(m));
    for (char& c : folder)
        if (c == '\\') c = '/';
    if (folder.back() != '/') folder += '/';
    folder += "QXSerial-" + std::to_string(geteuid());

    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
    struct stat st;
    // lstat: a symbolic link planted under that name is not followed.
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return std::string();
    // A folder left over with wider permissions is narrowed to 0700 rather than refused; mkdir
    // does not touch the mode of an existing one.
    if ((st.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) return std::string();
    return folder;
}

bool CSerialLogFile::Create(const char* pszName) {
    Close();
    if (!pszName || !*pszName || strchr(pszName, '/')) return false;
    std::string folder = Folder();
    if (folder.empty()) return false;
    std::string path = folder + "/" + pszName;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    struct stat st;
    // O_CREAT applies its mode to new files only, so fchmod brings an existing log to 0600 as
    // well.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() || fchmod(fd, 0600) != 0) {
        close(fd);
        return false;
    }
    m_fd = fd;
    m_size = 0;
    m_path = path;
    return true;
}

bool CSerialLogFile::Rotate() {
    if (m_fd < 0) return false;
    std::string path = m_path;
    // Close leaves m_path and m_size alone; Create replaces both once the new file is open.
    std::string name = path.substr(path.rfind('/') + 1);
    Close();
    // The folder is the user's private one: nobody else can plant a file
    // or link under either name.
    rename(path.c_str(), (path + ".1").c_str());
    return Create(name.c_str());
}

void CSerialLogFile::Write(const void* pData, size_t nBytes) {
    if (m_fd < 0) return;
    const char* p = static_cast<const char*>(pData);
    while (nBytes > 0) {
        ssize_t r = write(m_fd, p, nBytes);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            // A full disk or the file-size limit: the log stops here, and
            // the link goes on without it.
            Close();
            return;
        }
        p += r;
        nBytes -= size_t(r);
        m_size += size_t(r);
    }
}

void CSerialLogFile::Close() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
}
