/*
 * Reads, writes, locks and describes files through Win32-style handles, adds a read buffer and
 * line-end translation for text, and walks directory searches. Open stores a handle and full path
 * in the object; later operations use that handle and turn failed calls into CFileException, while
 * the status and search queries answer FALSE instead. The text class keeps bytes read ahead, so
 * the handle's position may lie beyond the caller's: writing, seeking, flushing and resizing first
 * give the unread bytes back. A search holds one entry in advance, so FindFile must be followed by
 * FindNextFile before the entry getters have anything to report.
 */
#include "mfc/file.h"

#include "win/codepage.h"
#include "win/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)
IMPLEMENT_DYNAMIC(CFileFind, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

// ReverseFind answers -1 when there is no such separator, so a bare name starts at 0. In
// "C:\dir\a.txt" the last separator is at 6 and the name starts at 7.
size_t NameStart(const CString& path) {
    int slash = path.ReverseFind(u'\\');
    int other = path.ReverseFind(u'/');
    return size_t(std::max(slash, other) + 1);
}

CString NameOf(const CString& path) {
    return path.Mid(int(NameStart(path)));
}

// Expects a name without its folder, or a dot in a folder name could be taken for the extension.
// Only the last extension goes: "a.tar.gz" gives "a.tar", and ".profile" gives an empty title.
CString TitleOf(const CString& name) {
    int dot = name.ReverseFind(u'.');
    return dot < 0 ? name : name.Left(dot);
}

// On success n is the length without the terminator. Zero means failure and 4096 or more means the
// buffer was too small; either way the name is kept as it was given.
CString FullPathOf(LPCTSTR name) {
    WCHAR buf[4096];
    DWORD n = GetFullPathNameW(name, 4096, buf, nullptr);
    if (n == 0 || n >= 4096) return CString(name);
    return CString(buf, int(n));
}

// An all-zero FILETIME means that no time is known and becomes a default CTime instead of a date
// in 1601. Fractions of a second are dropped.
CTime TimeOf(const FILETIME& ft) {
    if (ft.dwLowDateTime == 0 && ft.dwHighDateTime == 0) return CTime();
    return CTime(qx::TimespecFromFileTime(ft).tv_sec);
}

} // namespace

// ---- CFile -----------------------------------------------------------------------------

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

// With m_bCloseOnDelete FALSE the destructor leaves the handle open. Close, Abort and a later Open
// do not look at that flag and close it all the same.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

// The details are collected in a local exception and thrown anew as a heap object, since handlers
// expect a pointer they can delete.
CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e)) AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

// Calls CloseHandle directly and ignores its result, as a destructor must not throw. Call Close to
// learn of a failure.
CFile::~CFile() {
    if (m_hFile != hFileNull && m_bCloseOnDelete) CloseHandle(m_hFile);
}

// Whatever the object held is closed first, so a failed Open leaves it with no file, not with the
// old one.
BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    Abort();
    auto fail = [&](DWORD code) {
        if (pError) {
            pError->m_lOsError = LONG(code);
            pError->m_cause = CFileException::OsErrorToException(LONG(code));
            pError->m_strFileName = lpszFileName;
        }
        // Set last, so that filling in *pError cannot disturb the error the caller reads with
        // GetLastError.
        SetLastError(code);
        return FALSE;
    };
    if (!lpszFileName || !*lpszFileName) return fail(ERROR_PATH_NOT_FOUND);
    DWORD access;
    // The access mode is a two-bit number, not a set of flags: modeRead is 0, so it cannot be
    // tested with a mask, and modeWrite | modeReadWrite makes 3, which is refused.
    switch (nOpenFlags & 3) {
    case modeRead:
        access = GENERIC_READ;
        break;
    case modeWrite:
        access = GENERIC_WRITE;
        break;
    case modeReadWrite:
        access = GENERIC_READ | GENERIC_WRITE;
        break;
    default:
        return fail(ERROR_INVALID_PARAMETER);
    }
    DWORD share;
    // Sharing is also a number, held in bits 4 to 6. The names say what others are denied while
    // Win32 wants what they are allowed, so shareDenyWrite becomes FILE_SHARE_READ.
    switch (nOpenFlags & 0x70) {
    case shareCompat: // as in 32-bit MFC, the same as exclusive
    case shareExclusive:
        share = 0;
        break;
    case shareDenyWrite:
        share = FILE_SHARE_READ;
        break;
    case shareDenyRead:
        share = FILE_SHARE_WRITE;
        break;
    case shareDenyNone:
        share = FILE_SHARE_READ | FILE_SHARE_WRITE;
        break;
    default:
        return fail(ERROR_INVALID_PARAMETER);
    }
    // modeCreate alone empties an existing file; with modeNoTruncate it opens the file as it is,
    // or creates it. modeNoTruncate without modeCreate has no effect.
    DWORD creation = (nOpenFlags & modeCreate) ? ((nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS)
                                               : OPEN_EXISTING;
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    if (nOpenFlags & osNoBuffer) flags |= FILE_FLAG_NO_BUFFERING;
    if (nOpenFlags & osWriteThrough) flags |= FILE_FLAG_WRITE_THROUGH;
    if (nOpenFlags & osRandomAccess) flags |= FILE_FLAG_RANDOM_ACCESS;
    if (nOpenFlags & osSequentialScan) flags |= FILE_FLAG_SEQUENTIAL_SCAN;
    HANDLE h = CreateFileW(lpszFileName, access, share, nullptr, creation, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) return fail(GetLastError());
    m_hFile = h;
    m_bCloseOnDelete = TRUE;
    m_strFileName = FullPathOf(lpszFileName);
    return TRUE;
}

// Must be called straight after the failing call, before anything else can change the last error.
// The final throw catches the case where ThrowOsError returns, so callers need no code after this
// one.
void CFile::ThrowLastError() const {
    DWORD code = GetLastError();
    if (code == ERROR_SUCCESS) AfxThrowFileException(CFileException::genericException, -1, m_strFileName);
    CFileException::ThrowOsError(LONG(code), m_strFileName);
    AfxThrowFileException(CFileException::genericException, LONG(code), m_strFileName);
}

// The object is reset before anything is thrown, so after a failure it can be reused and the
// destructor does not close the handle twice. The name is copied first because the exception still
// needs it.
void CFile::Close() {
    bool failed = false;
    DWORD code = ERROR_SUCCESS;
    if (m_hFile != hFileNull && !CloseHandle(m_hFile)) {
        failed = true;
        code = GetLastError();
    }
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    CString name = m_strFileName;
    m_strFileName.Empty();
    if (failed) CFileException::ThrowOsError(LONG(code), name);
}

void CFile::Abort() {
    if (m_hFile != hFileNull) CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

// May answer fewer bytes than asked for; only a failed call throws. A zero count returns before
// the handle is used, so it succeeds even with no file open.
UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (nCount == 0) return 0;
    DWORD n = 0;
    if (!ReadFile(m_hFile, lpBuf, nCount, &n, nullptr)) ThrowLastError();
    return n;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0) return;
    DWORD n = 0;
    if (!WriteFile(m_hFile, lpBuf, nCount, &n, nullptr)) ThrowLastError();
    // The call succeeded but took only part of the data. There is no Win32 error to report, hence
    // -1.
    if (n != nCount) AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

void CFile::Flush() {
    if (m_hFile == hFileNull) return;
    if (!FlushFileBuffers(m_hFile)) ThrowLastError();
}

// SeekPosition has the same values as FILE_BEGIN, FILE_CURRENT and FILE_END (0, 1, 2), so nFrom is
// passed on unchanged. Keep the enum in step with them.
ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
    LARGE_INTEGER distance, now;
    distance.QuadPart = lOff;
    if (nFrom > end) AfxThrowFileException(CFileException::badSeek, ERROR_INVALID_PARAMETER, m_strFileName);
    if (!SetFilePointerEx(m_hFile, distance, &now, nFrom)) ThrowLastError();
    return ULONGLONG(now.QuadPart);
}

// Moves by zero from the current place, which answers the position without changing it.
ULONGLONG CFile::GetPosition() const {
    LARGE_INTEGER zero, now;
    zero.QuadPart = 0;
    if (!SetFilePointerEx(m_hFile, zero, &now, FILE_CURRENT)) ThrowLastError();
    return ULONGLONG(now.QuadPart);
}

ULONGLONG CFile::GetLength() const {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_hFile, &size)) ThrowLastError();
    return ULONGLONG(size.QuadPart);
}

// SetEndOfFile cuts or extends at the file pointer, so the seek has to come first. The position is
// left at the new end.
void CFile::SetLength(ULONGLONG dwNewLen) {
    Seek(LONGLONG(dwNewLen), begin);
    if (!SetEndOfFile(m_hFile)) ThrowLastError();
}

// Win32 takes each 64-bit value as two halves: position 0x100000002 is passed as low 2, high 1.
void CFile::LockRange(ULONGLONG dwPos, ULONGLONG dwCount) {
    if (!LockFile(m_hFile, DWORD(dwPos), DWORD(dwPos >> 32), DWORD(dwCount), DWORD(dwCount >> 32)))
        ThrowLastError();
}

void CFile::UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount) {
    if (!UnlockFile(m_hFile, DWORD(dwPos), DWORD(dwPos >> 32), DWORD(dwCount), DWORD(dwCount >> 32)))
        ThrowLastError();
}

CString CFile::GetFilePath() const {
    return m_strFileName;
}
CString CFile::GetFileName() const {
    return NameOf(m_strFileName);
}
CString CFile::GetFileTitle() const {
    return TitleOf(NameOf(m_strFileName));
}
void CFile::SetFilePath(LPCTSTR lpszNewName) {
    m_strFileName = lpszNewName;
}

// Uses the open handle for all but the name, which is the stored path. A path too long for
// m_szFullName is cut; the zeroed buffer supplies its terminator.
BOOL CFile::GetStatus(CFileStatus& rStatus) const {
    std::memset(rStatus.m_szFullName, 0, sizeof rStatus.m_szFullName);
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(m_hFile, &info)) return FALSE;
    rStatus.m_ctime = TimeOf(info.ftCreationTime);
    rStatus.m_atime = TimeOf(info.ftLastAccessTime);
    rStatus.m_mtime = TimeOf(info.ftLastWriteTime);
    rStatus.m_size = (ULONGLONG(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // A plain file has the Win32 NORMAL bit, but CFile::normal is 0, so the bit is removed.
    // Attributes above the low byte do not fit and are lost.
    rStatus.m_attribute = BYTE(info.dwFileAttributes & ~FILE_ATTRIBUTE_NORMAL);
    rStatus.m_padding = 0;
    int n = std::min(m_strFileName.GetLength(), _MAX_PATH - 1);
    std::memcpy(rStatus.m_szFullName, m_strFileName.GetString(), size_t(n) * sizeof(TCHAR));
    return TRUE;
}

// Works by name, without opening the file. Unlike the member version it answers FALSE when the
// full path does not fit. After a failed lookup the size, attribute and name are cleared, but the
// times keep their old values.
BOOL PASCAL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus) {
    rStatus.m_size = 0;
    rStatus.m_attribute = 0;
    rStatus.m_szFullName[0] = 0;
    if (!lpszFileName) return FALSE;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(lpszFileName, GetFileExInfoStandard, &data)) return FALSE;
    CString full = FullPathOf(lpszFileName);
    if (full.GetLength() >= _MAX_PATH) return FALSE;
    std::memcpy(rStatus.m_szFullName, full.GetString(), size_t(full.GetLength() + 1) * sizeof(TCHAR));
    rStatus.m_ctime = TimeOf(data.ftCreationTime);
    rStatus.m_atime = TimeOf(data.ftLastAccessTime);
    rStatus.m_mtime = TimeOf(data.ftLastWriteTime);
    rStatus.m_size = (ULONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    rStatus.m_attribute = BYTE(data.dwFileAttributes & ~FILE_ATTRIBUTE_NORMAL);
    rStatus.m_padding = 0;
    return TRUE;
}

void PASCAL CFile::SetStatus(LPCTSTR lpszFileName, const CFileStatus& status) {
    DWORD current = GetFileAttributesW(lpszFileName);
    if (current == INVALID_FILE_ATTRIBUTES) CFileException::ThrowOsError(LONG(GetLastError()), lpszFileName);
    if (status.m_mtime.GetTime() != 0 || status.m_atime.GetTime() != 0) {
        // Index 0 is the access time and 1 the write time, as utimensat expects. UTIME_OMIT keeps
        // whichever one the caller left at zero.
        struct timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
        if (status.m_atime.GetTime() != 0) times[0] = {time_t(status.m_atime.GetTime()), 0};
        if (status.m_mtime.GetTime() != 0) times[1] = {time_t(status.m_mtime.GetTime()), 0};
        std::string path = qx::LinuxPath(lpszFileName);
        if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
            CFileException::ThrowOsError(LONG(qx::Win32ErrorFromErrno(errno)), lpszFileName);
    }
    // Win32 has no attribute value of zero, so a status without any bits is applied as
    // FILE_ATTRIBUTE_NORMAL.
    if ((current & 0xFF) != status.m_attribute &&
        !SetFileAttributesW(lpszFileName, status.m_attribute ? status.m_attribute : FILE_ATTRIBUTE_NORMAL))
        CFileException::ThrowOsError(LONG(GetLastError()), lpszFileName);
}

void PASCAL CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
    if (!MoveFileW(lpszOldName, lpszNewName)) CFileException::ThrowOsError(LONG(GetLastError()), lpszOldName);
}

void PASCAL CFile::Remove(LPCTSTR lpszFileName) {
    if (!DeleteFileW(lpszFileName)) CFileException::ThrowOsError(LONG(GetLastError()), lpszFileName);
}

// ---- CStdioFile -------------------------------------------------------------------------

CStdioFile::CStdioFile() = default;

// The base is default-constructed and Open is called here, because a call from CFile's constructor
// would not reach this class's Open and set the text mode.
CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags) {
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e)) AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

// No data waits to be written, since Write passes everything on at once; the base destructor
// closes the handle.
CStdioFile::~CStdioFile() = default;

// Text mode applies unless typeBinary is given, even when typeText is not.
BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    m_buffer.clear();
    m_bufferPos = 0;
    m_bText = !(nOpenFlags & typeBinary);
    return CFile::Open(lpszFileName, nOpenFlags & ~UINT(typeText | typeBinary), pError);
}

void CStdioFile::Close() {
    m_buffer.clear();
    m_bufferPos = 0;
    CFile::Close();
}

void CStdioFile::Abort() {
    m_buffer.clear();
    m_bufferPos = 0;
    CFile::Abort();
}

// Refills the buffer with up to 4096 bytes when it is used up. CFile::Read is named in full
// because the override reads through this method in text mode. The unsigned cast keeps a byte 0xFF
// at 255, apart from the -1 for the end.
int CStdioFile::RawByte() {
    if (m_bufferPos >= m_buffer.size()) {
        m_buffer.resize(4096);
        UINT n = CFile::Read(m_buffer.data(), UINT(m_buffer.size()));
        m_buffer.resize(n);
        m_bufferPos = 0;
        if (n == 0) return -1;
    }
    return static_cast<unsigned char>(m_buffer[m_bufferPos++]);
}

// A "\r" is dropped only in front of "\n"; a lone one is returned as it is. Stepping back is
// possible even if the second RawByte refilled the buffer, because that call has just moved
// m_bufferPos to at least 1.
int CStdioFile::NextChar() {
    int c = RawByte();
    if (c == '\r' && m_bText) {
        int d = RawByte();
        if (d == '\n') return '\n';
        if (d != -1) --m_bufferPos; // not part of a line end: read it next time
    }
    return c;
}

// With 4096 bytes buffered and 100 used, the handle moves back by 3996, to where the caller
// believes it is. CFile::Seek is named in full since the override calls this method.
void CStdioFile::DropReadBuffer() {
    size_t unread = m_buffer.size() - m_bufferPos;
    m_buffer.clear();
    m_bufferPos = 0;
    if (unread) CFile::Seek(-LONGLONG(unread), current);
}

// The flag tells an empty line (TRUE, empty text) from the end of the file (FALSE). A last line
// without a line end still answers TRUE.
BOOL CStdioFile::ReadString(CString& rString) {
    std::string line;
    int c;
    bool any = false;
    while ((c = NextChar()) != -1) {
        any = true;
        if (c == '\n') break;
        line += char(c);
    }
    // In binary mode NextChar leaves "\r\n" alone, so the "\r" is removed here.
    if (!line.empty() && line.back() == '\r' && c == '\n') line.pop_back();
    std::u16string wide = qx::FromAnsi(line);
    rString = CString(wide.c_str(), int(wide.size()));
    return any;
}

// A line that does not fit is continued by the next call: with nMax 5, "hello\n" gives "hell" and
// then "o\n". With nMax 1 there is room for the terminator alone, so an empty text is returned and
// nothing is read.
LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax) {
    if (!lpsz || nMax == 0) return nullptr;
    UINT n = 0;
    bool any = false;
    while (n + 1 < nMax) {
        int c = NextChar();
        if (c == -1) break;
        any = true;
        lpsz[n++] = qx::WideFromAnsi(static_cast<unsigned char>(c));
        if (c == '\n') break;
    }
    lpsz[n] = 0;
    return any || nMax == 1 ? lpsz : nullptr;
}

// Adds no line end of its own; the caller puts "\n" in the text, and Write expands it in text
// mode.
void CStdioFile::WriteString(LPCTSTR lpsz) {
    if (!lpsz) return;
    std::string bytes = qx::ToAnsi(lpsz);
    Write(bytes.data(), UINT(bytes.size()));
}

// In text mode nCount counts bytes after translation, so more may be taken from the file than are
// returned.
UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
    if (nCount == 0) return 0;
    if (!lpBuf) AfxThrowInvalidArgException();
    auto* out = static_cast<char*>(lpBuf);
    UINT n = 0;
    if (m_bText) {
        int c;
        while (n < nCount && (c = NextChar()) != -1)
            out[n++] = char(c);
        return n;
    }
    // Binary reads use up what ReadString left in the buffer, then fetch the rest straight into
    // the caller's memory.
    while (n < nCount && m_bufferPos < m_buffer.size())
        out[n++] = m_buffer[m_bufferPos++];
    if (n < nCount) n += CFile::Read(out + n, nCount - n);
    return n;
}

// The unread bytes go back first, or the data would land after the read-ahead instead of at the
// caller's position.
void CStdioFile::Write(const void* lpBuf, UINT nCount) {
    DropReadBuffer();
    if (!m_bText) {
        CFile::Write(lpBuf, nCount);
        return;
    }
    const char* in = static_cast<const char*>(lpBuf);
    std::string text;
    // Leaves room for about one line end in 16 bytes; more only make the string grow. "a\nb" goes
    // out as the four bytes "a\r\nb".
    text.reserve(nCount + nCount / 16);
    for (UINT i = 0; i < nCount; ++i) {
        if (in[i] == '\n') text += '\r';
        text += in[i];
    }
    CFile::Write(text.data(), UINT(text.size()));
}

void CStdioFile::Flush() {
    DropReadBuffer();
    CFile::Flush();
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom) {
    DropReadBuffer();
    return CFile::Seek(lOff, nFrom);
}

// The handle is ahead by the unread bytes: at 4096 with 3996 unread, the caller is at 100.
ULONGLONG CStdioFile::GetPosition() const {
    return CFile::GetPosition() - (m_buffer.size() - m_bufferPos);
}

// Needs no correction, because the buffer holds only bytes already in the file.
ULONGLONG CStdioFile::GetLength() const {
    return CFile::GetLength();
}

void CStdioFile::SetLength(ULONGLONG dwNewLen) {
    DropReadBuffer();
    CFile::SetLength(dwNewLen);
}

// ---- CFileFind ----------------------------------------------------------------------------

CFileFind::CFileFind() : m_hContext(INVALID_HANDLE_VALUE), m_bHaveFound(false), m_bHaveNext(false) {}

CFileFind::~CFileFind() {
    Close();
}

void CFileFind::Close() {
    if (m_hContext != INVALID_HANDLE_VALUE) ::FindClose(m_hContext);
    m_hContext = INVALID_HANDLE_VALUE;
    m_bHaveFound = m_bHaveNext = false;
    m_strRoot.Empty();
}

// The first entry goes into m_next, not m_found, so the getters report nothing until FindNextFile
// is called.
BOOL CFileFind::FindFile(LPCTSTR pstrName, DWORD) {
    Close();
    CString pattern = pstrName ? CString(pstrName) : CString(u"*.*");
    m_hContext = ::FindFirstFileW(pattern.GetString(), &m_next);
    if (m_hContext == INVALID_HANDLE_VALUE) return FALSE;
    m_bHaveNext = true;
    CString full = FullPathOf(pattern.GetString());
    // For "C:\dir\*.txt" the cut is 7 and the root becomes "C:\dir". A root of a single separator
    // is kept whole.
    size_t cut = NameStart(full);
    m_strRoot = full.Left(int(cut));
    if (m_strRoot.GetLength() > 1) m_strRoot = m_strRoot.Left(m_strRoot.GetLength() - 1);
    return TRUE;
}

// Moves the waiting entry into m_found and looks one further. With two files the calls answer
// TRUE, then FALSE with the second file current, so a loop must handle the entry before it tests
// the answer. A further call sets ERROR_NO_MORE_FILES and keeps the last entry.
BOOL CFileFind::FindNextFileW() {
    if (!m_bHaveNext) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    m_found = m_next;
    m_bHaveFound = true;
    // The :: is needed to reach the Win32 function; without it the name would mean this method.
    m_bHaveNext = ::FindNextFileW(m_hContext, &m_next);
    return m_bHaveNext;
}

ULONGLONG CFileFind::GetLength() const {
    if (!m_bHaveFound) return 0;
    return (ULONGLONG(m_found.nFileSizeHigh) << 32) | m_found.nFileSizeLow;
}

CString CFileFind::GetFileName() const {
    return m_bHaveFound ? CString(m_found.cFileName) : CString();
}

// Adds a separator only where the root lacks one, so a root of "\" does not get a second.
CString CFileFind::GetFilePath() const {
    if (!m_bHaveFound) return CString();
    CString path = m_strRoot;
    if (path.IsEmpty() || (path[path.GetLength() - 1] != u'\\' && path[path.GetLength() - 1] != u'/'))
        path += u'\\';
    return path + m_found.cFileName;
}

CString CFileFind::GetFileTitle() const {
    return TitleOf(GetFileName());
}

// Empty until FindNextFile has been called, although FindFile has already set the folder.
CString CFileFind::GetRoot() const {
    return m_bHaveFound ? m_strRoot : CString();
}

BOOL CFileFind::GetLastWriteTime(FILETIME* pTimeStamp) const {
    if (!m_bHaveFound || !pTimeStamp) return FALSE;
    *pTimeStamp = m_found.ftLastWriteTime;
    return TRUE;
}

BOOL CFileFind::GetLastAccessTime(FILETIME* pTimeStamp) const {
    if (!m_bHaveFound || !pTimeStamp) return FALSE;
    *pTimeStamp = m_found.ftLastAccessTime;
    return TRUE;
}

BOOL CFileFind::GetCreationTime(FILETIME* pTimeStamp) const {
    if (!m_bHaveFound || !pTimeStamp) return FALSE;
    *pTimeStamp = m_found.ftCreationTime;
    return TRUE;
}

BOOL CFileFind::GetLastWriteTime(CTime& refTime) const {
    if (!m_bHaveFound) return FALSE;
    refTime = TimeOf(m_found.ftLastWriteTime);
    return TRUE;
}

BOOL CFileFind::GetLastAccessTime(CTime& refTime) const {
    if (!m_bHaveFound) return FALSE;
    refTime = TimeOf(m_found.ftLastAccessTime);
    return TRUE;
}

BOOL CFileFind::GetCreationTime(CTime& refTime) const {
    if (!m_bHaveFound) return FALSE;
    refTime = TimeOf(m_found.ftCreationTime);
    return TRUE;
}

// TRUE when at least one bit of the mask is set, not necessarily all of them.
BOOL CFileFind::MatchesMask(DWORD dwMask) const {
    return m_bHaveFound && (m_found.dwFileAttributes & dwMask) != 0;
}

// Matches exactly "." and "..", the folder itself and its parent, which a recursive walk must skip
// to avoid going round for ever. Names such as ".git" do not match.
BOOL CFileFind::IsDots() const {
    if (!m_bHaveFound) return FALSE;
    const WCHAR* n = m_found.cFileName;
    return n[0] == u'.' && (n[1] == 0 || (n[1] == u'.' && n[2] == 0));
}
