/*
 * Turns Win32 error codes and errno values into portable causes, and causes into English
 * sentences. The throwing helpers classify a code, keep the system's number beside the cause and
 * throw a heap object; its GetErrorMessage later picks a sentence by cause, puts the file name in
 * and may add the system's own reason. FileFailureText takes the same path with a local exception
 * that is not thrown. The message tables are indexed by the cause enums of the two classes, so a
 * cause added or moved in an enum needs the same change in its table.
 */
#include "mfc/file_exception.h"
#include "mfc/file_failure.h"
#include "win/shown_path.h"

#include "win/codepage.h"
#include "win/errors.h"

#include <cerrno>
#include <string>

namespace {

const WCHAR kUnnamedFile[] = u"an unnamed file";

// The sentence for a cause, with %1 standing for the file name.
const WCHAR* const kFileMessages[] = {
    u"No error occurred.",
    u"An unknown error occurred while accessing %1.",
    u"%1 was not found.",
    u"%1 contains an incorrect path.",
    u"%1 could not be opened because there are too many open files.",
    u"Access to %1 was denied.",
    u"An incorrect file handle was associated with %1.",
    u"%1 could not be removed because it is the current directory.",
    u"%1 could not be created because the directory is full.",
    u"Seek failed on %1",
    u"A hardware I/O error was reported while accessing %1.",
    u"A sharing violation occurred while accessing %1.",
    u"A locking violation occurred while accessing %1.",
    u"Disk full while accessing %1.",
    u"An attempt was made to access %1 past its end.",
};

// Indexed by CArchiveException's own enum, whose numbers differ from the file causes: 3 is
// endOfFile here but badPath in CFileException, so a cause must not be carried from one class to
// the other.
const WCHAR* const kArchiveMessages[] = {
    u"No error occurred.",
    u"An unknown error occurred while accessing %1.",
    u"An attempt was made to write to %1 while it was open for reading.",
    u"An attempt was made to access %1 past its end.",
    u"An attempt was made to read from %1 while it was open for writing.",
    u"%1 has a bad format.",
    u"%1 contained an unexpected object.",
    u"%1 contains an incorrect schema.",
};

// The sentence for cause (the general one for an unknown cause) with the
// file name put in.
template <size_t N>
std::u16string CauseText(const WCHAR* const (&messages)[N], int cause, const CString& fileName) {
    // Entry 1 is the general sentence in both tables, so it serves for causes out of range. N
    // comes from the table passed in: with the 15 file messages, causes -1 and 15 both read
    // messages[1].
    const WCHAR* pattern = cause >= 0 && static_cast<size_t>(cause) < N ? messages[cause] : messages[1];
    const WCHAR* name = fileName.IsEmpty() ? kUnnamedFile : fileName.GetString();
    std::u16string text;
    for (const WCHAR* p = pattern; *p != 0; ++p) {
        // Looking at p[1] stays inside the string, as a '%' in last place is followed by the
        // terminating zero. The name goes straight to the output and is not scanned again, so a
        // file name that contains "%1" is not expanded.
        if (p[0] == u'%' && p[1] == u'1') {
            text += qx::ShownPath(name); // the path as the user reads it
            ++p;
        } else {
            text.push_back(*p);
        }
    }
    return text;
}

// Whether the cause's sentence says all the system's error says.
bool IsCausesOwnError(int cause, DWORD error) {
    // Each cause is paired with the code its sentence already expresses. Causes not listed, such
    // as hardIO or badSeek, fall to the default and so never get the system's text added, while
    // genericException, which says nothing of the reason, accepts no code as its own.
    switch (cause) {
    case CFileException::fileNotFound: return error == ERROR_FILE_NOT_FOUND;
    case CFileException::badPath: return error == ERROR_PATH_NOT_FOUND;
    case CFileException::tooManyOpenFiles: return error == ERROR_TOO_MANY_OPEN_FILES;
    case CFileException::accessDenied: return error == ERROR_ACCESS_DENIED;
    case CFileException::sharingViolation: return error == ERROR_SHARING_VIOLATION;
    case CFileException::lockViolation: return error == ERROR_LOCK_VIOLATION;
    case CFileException::diskFull: return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
    case CFileException::endOfFile: return error == ERROR_HANDLE_EOF;
    case CFileException::genericException: return false;
    default: return true;
    }
}

} // namespace

// ---- CFileException ------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CFileException, CException)

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName) {}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    if (pnHelpContext != nullptr) *pnHelpContext = 0;
    std::u16string text = CauseText(kFileMessages, m_cause, m_strFileName);
    // Only a positive code is looked up: 0 means no error, and -1, the constructor's default,
    // means that no system error was given.
    if (m_lOsError > 0 && !IsCausesOwnError(m_cause, static_cast<DWORD>(m_lOsError))) {
        // The sentence names no reason, or a wider one than the system's
        // (a write-protected medium is told as denied access, a name the
        // file system refuses as an incorrect path): the system's follows.
        const char* reason = qx::Win32ErrorText(static_cast<DWORD>(m_lOsError));
        // A missing or empty system text leaves the cause's sentence as it stands, without a
        // trailing space.
        if (reason && *reason) text += u" " + qx::FromUtf8(reason);
    }
    return qx::CopyErrorText(text.c_str(), lpszError, nMaxError);
}

// Many codes share one cause, so the code can't be recovered from the result; callers that want
// the exact reason told must pass the code on as well, as ThrowOsError does.
int PASCAL CFileException::OsErrorToException(LONG lOsError) {
    switch (lOsError) {
    case NO_ERROR:
        return none;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_HANDLE:
    case ERROR_NO_MORE_FILES:
    case 107: // ERROR_DISK_CHANGE
        return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_SAME_DEVICE:
    case 34: // ERROR_WRONG_DISK
    case 52: // ERROR_DUP_NAME
    case 53: // ERROR_BAD_NETPATH
    case ERROR_DEV_NOT_EXIST:
    case 67: // ERROR_BAD_NET_NAME
    case 70: // ERROR_SHARING_PAUSED
    case 85: // ERROR_ALREADY_ASSIGNED
    case ERROR_BUFFER_OVERFLOW:
    case ERROR_INVALID_NAME:
    case 124: // ERROR_INVALID_LEVEL
    case 125: // ERROR_NO_VOLUME_LABEL
    case 144: // ERROR_DIR_NOT_ROOT
    case 154: // ERROR_LABEL_TOO_LONG
    case 161: // ERROR_BAD_PATHNAME
    case ERROR_FILENAME_EXCED_RANGE:
    case 208: // ERROR_META_EXPANSION_TOO_LONG
    case ERROR_DIRECTORY:
        return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
    case 36:  // ERROR_SHARING_BUFFER_EXCEEDED
    case 68:  // ERROR_TOO_MANY_NAMES
    case 113: // ERROR_NO_MORE_SEARCH_HANDLES
        return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_ACCESS:
    case ERROR_WRITE_PROTECT:
    case ERROR_WRITE_FAULT:
    case 54: // ERROR_NETWORK_BUSY
    case 58: // ERROR_BAD_NET_RESP
    case 64: // ERROR_NETNAME_DELETED
    case 65: // ERROR_NETWORK_ACCESS_DENIED
    case 71: // ERROR_REQ_NOT_ACCEP
    case ERROR_FILE_EXISTS:
    case ERROR_CANNOT_MAKE:
    case 86: // ERROR_INVALID_PASSWORD
    case ERROR_BUSY:
    case ERROR_ALREADY_EXISTS:
    case 999: // ERROR_SWAPERROR
        return accessDenied;
    case ERROR_BAD_FORMAT:
    case 26:  // ERROR_NOT_DOS_DISK
    case 60:  // ERROR_BAD_REM_ADAP
    case 66:  // ERROR_BAD_DEV_TYPE
    case 114: // ERROR_INVALID_TARGET_HANDLE
    case 182: // ERROR_INVALID_ORDINAL
    case 191: // ERROR_INVALID_EXE_SIGNATURE
    case ERROR_BAD_EXE_FORMAT:
        return invalidFile;
    case ERROR_CURRENT_DIRECTORY:
    case ERROR_DIR_NOT_EMPTY:
        return removeCurrentDir;
    case 62: // ERROR_NO_SPOOL_SPACE
        return directoryFull;
    case ERROR_BAD_LENGTH:
    case ERROR_SEEK:
    case 27: // ERROR_SECTOR_NOT_FOUND
    case ERROR_READ_FAULT:
    case ERROR_NEGATIVE_SEEK:
    case 132: // ERROR_SEEK_ON_DEVICE
        return badSeek;
    case 20: // ERROR_BAD_UNIT
    case ERROR_NOT_READY:
    case ERROR_BAD_COMMAND:
    case ERROR_CRC:
    case 57:  // ERROR_ADAP_HDW_ERR
    case 59:  // ERROR_UNEXP_NET_ERR
    case 88:  // ERROR_NET_WRITE_FAULT
    case 117: // ERROR_INVALID_CATEGORY
    case ERROR_OPERATION_ABORTED:
    case ERROR_IO_INCOMPLETE:
    case ERROR_IO_PENDING:
        return hardIO;
    case ERROR_SHARING_VIOLATION:
        return sharingViolation;
    case ERROR_LOCK_VIOLATION:
    case 108: // ERROR_DRIVE_LOCKED
    case 167: // ERROR_LOCK_FAILED
        return lockViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
        return diskFull;
    case ERROR_HANDLE_EOF:
        return endOfFile;
    // Codes without a cause of their own are not lost to the user: for genericException,
    // GetErrorMessage adds the system's text for the stored code.
    default:
        return genericException;
    }
}

// Values with a direct cause are listed here; the rest are first turned into a Win32 code and
// classified by OsErrorToException, so both routes end in the same set of causes.
int PASCAL CFileException::ErrnoToException(int nErrno) {
    switch (nErrno) {
    case 0:
        return none;
    case EPERM:
    case EACCES:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EDEADLK:
        return sharingViolation;
    case EMFILE:
        return tooManyOpenFiles;
    case ENOENT:
    case ENFILE:
        return fileNotFound;
    case ENOSPC:
    case EDQUOT:
        return diskFull;
    case EINVAL:
    case EIO:
        return hardIO;
    default:
        return OsErrorToException((LONG)qx::Win32ErrorFromErrno(nErrno));
    }
}

// Returns normally for 0, so a caller can pass on a last error without testing it; for other
// values control does not come back, as AfxThrowFileException always throws.
void PASCAL CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName) {
    if (lOsError != 0) AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

// The cause is chosen from the errno itself, but the number stored is its Win32 counterpart,
// because GetErrorMessage reads m_lOsError as a Win32 code.
void PASCAL CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName) {
    if (nErrno != 0)
        AfxThrowFileException(ErrnoToException(nErrno), (LONG)qx::Win32ErrorFromErrno(nErrno), lpszFileName);
}

CString FileFailureText(LONG lOsError, LPCTSTR lpszFileName) {
    const CFileException failure(CFileException::OsErrorToException(lOsError), lOsError, lpszFileName);
    // Zeroed, so that the text is an empty string if GetErrorMessage writes nothing.
    WCHAR text[512] = {};
    failure.GetErrorMessage(text, 512);
    return CString(text);
}

// Throws a pointer, as MFC does: a handler must catch CFileException* (or a base pointer) and get
// rid of the object with Delete(), unless it throws it on.
void AFXAPI AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName) {
    throw new CFileException(cause, lOsError, lpszFileName);
}

// ---- CArchiveException ----------------------------------------------------------------

IMPLEMENT_DYNAMIC(CArchiveException, CException)

CArchiveException::CArchiveException(int cause, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName) {}

// Works as the file exception's version but adds no system reason, since this class holds no
// system error. The temporary string lives until the whole call has ended, so its c_str() stays
// valid while it is copied.
BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    if (pnHelpContext != nullptr) *pnHelpContext = 0;
    return qx::CopyErrorText(CauseText(kArchiveMessages, m_cause, m_strFileName).c_str(), lpszError,
                             nMaxError);
}

void AFXAPI AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName) {
    throw new CArchiveException(cause, lpszArchiveName);
}
