/*
 * Turns failed Linux calls into Win32 error codes, keeps one last error per thread, and holds the
 * English texts for the codes. A failed call leaves errno; SetLastErrorFromErrno maps it through
 * Win32ErrorFromErrno and stores the result where GetLastError on the same thread finds it. The
 * text table stands apart from that state: it takes a code and neither reads nor changes the last
 * error. Since errno is overwritten by later library calls, the mapping has to run before any
 * cleanup, or on a saved copy.
 */
#include "win/errors.h"
#include "win/file_too_large.h"
#include "win/link_loop.h"

#include <cerrno>

namespace {
// Each thread starts with ERROR_SUCCESS and sees only its own failures, so a worker's code has to
// be handed over explicitly. Nothing here clears the value when a call succeeds: it has meaning
// only after a call that reported failure.
thread_local DWORD t_lastError = ERROR_SUCCESS;
}

// Reading does not reset the value. Code that still has to close a handle after a failure reads it
// first and sets it again afterwards, as Contents::FillInto in file_replace.cpp does.
extern "C" DWORD WINAPI GetLastError() { return t_lastError; }
extern "C" void WINAPI SetLastError(DWORD dwErrCode) { t_lastError = dwErrCode; }

namespace qx {

// A read-only file system is a write-protected medium, a file past the size
// a file may have is too large (not a full disk), a loop of symbolic links
// is a name that cannot be resolved. EINVAL stays an invalid parameter here;
// for a call on a path it is a name the file system refuses
// (SetLastErrorForPath).
DWORD Win32ErrorFromErrno(int err) {
    // On Linux some errno names share a value (EWOULDBLOCK with EAGAIN, EOPNOTSUPP with ENOTSUP),
    // so adding the second name as a case of its own would not compile.
    switch (err) {
    // A failure that leaves errno at 0 would be reported as success. A short transfer sets no
    // errno by itself, so WriteAllAt and CopyStart in file_replace.cpp set one before they return
    // false.
    case 0: return ERROR_SUCCESS;
    // Linux reports ENOENT for a missing file and for a missing folder on the way to it alike, so
    // both become code 2 here; code 3 comes only from a path component that is not a folder.
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case EROFS: return ERROR_WRITE_PROTECT;
    // This gives 183, not ERROR_FILE_EXISTS (80), so a check for 80 does not match a code that
    // came from errno.
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    // The limit of the process and that of the whole system become one code; only errno tells them
    // apart.
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    // A used-up quota counts as a full disk, even when the disk itself has room.
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    // Shares code 5 with EACCES and EPERM. A caller that reacts to missing permission alone, as
    // Replace in file_replace.cpp does, must test errno before it is mapped.
    case EISDIR: return ERROR_ACCESS_DENIED;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EBUSY: return ERROR_BUSY;
    // A non-blocking read that finds nothing waiting ends up here, so this code can mean "try
    // again later" and not a lasting failure.
    case EAGAIN: return ERROR_NO_DATA;
    // Reached only when SIGPIPE is ignored, blocked or handled; by default the signal ends the
    // process before write can return.
    case EPIPE: return ERROR_BROKEN_PIPE;
    case ETIMEDOUT: return ERROR_TIMEOUT;
    case ENODEV:
    case ENXIO: return ERROR_DEV_NOT_EXIST;
    case EIO: return ERROR_GEN_FAILURE;
    case ESPIPE: return ERROR_SEEK;
    case ECANCELED: return ERROR_OPERATION_ABORTED;
    case ENOSYS:
    case ENOTSUP: return ERROR_NOT_SUPPORTED;
    case EFBIG: return ERROR_FILE_TOO_LARGE;
    case ELOOP: return ERROR_CANT_RESOLVE_FILENAME;
    case ENOLCK: return ERROR_LOCK_FAILED;
    // Errno values without a case share code 31 with EIO, so 31 does not prove a device fault.
    // EINTR falls here too: loops have to retry it before they map the error.
    default: return ERROR_GEN_FAILURE;
    }
}

DWORD SetLastErrorFromErrno() {
    // Read errno before anything else in this function. With EROFS, for example, code becomes 19,
    // which is both stored and returned, so the caller needs no second lookup.
    DWORD code = Win32ErrorFromErrno(errno);
    SetLastError(code);
    return code;
}

// Returns string literals: they stay valid for the whole run and must not be freed. Keep new texts
// ASCII, because errors_format.cpp widens them byte by byte, and without a line end, because
// FormatMessageW appends its own.
const char* Win32ErrorText(DWORD code) {
    switch (code) {
    // Success has a text as well, so a text that is not empty does not mean that something failed.
    case ERROR_SUCCESS: return "The operation completed successfully.";
    case ERROR_INVALID_FUNCTION: return "Incorrect function.";
    case ERROR_FILE_NOT_FOUND: return "The system cannot find the file specified.";
    case ERROR_PATH_NOT_FOUND: return "The system cannot find the path specified.";
    case ERROR_TOO_MANY_OPEN_FILES: return "The system cannot open the file.";
    case ERROR_ACCESS_DENIED: return "Access is denied.";
    case ERROR_INVALID_HANDLE: return "The handle is invalid.";
    case ERROR_NOT_ENOUGH_MEMORY: return "Not enough storage is available to process this command.";
    case ERROR_BAD_FORMAT: return "An attempt was made to load a program with an incorrect format.";
    case ERROR_INVALID_ACCESS: return "The access code is invalid.";
    case ERROR_INVALID_DATA: return "The data is invalid.";
    case ERROR_OUTOFMEMORY: return "Not enough storage is available to complete this operation.";
    case ERROR_NOT_SAME_DEVICE: return "The system cannot move the file to a different disk drive.";
    case ERROR_NO_MORE_FILES: return "There are no more files.";
    case ERROR_WRITE_PROTECT: return "The media is write protected.";
    case ERROR_NOT_READY: return "The device is not ready.";
    case ERROR_CRC: return "Data error (cyclic redundancy check).";
    case ERROR_BAD_LENGTH: return "The program issued a command but the command length is incorrect.";
    case ERROR_SEEK: return "The drive cannot locate a specific area or track on the disk.";
    case ERROR_WRITE_FAULT: return "The system cannot write to the specified device.";
    case ERROR_READ_FAULT: return "The system cannot read from the specified device.";
    case ERROR_GEN_FAILURE: return "A device attached to the system is not functioning.";
    case ERROR_SHARING_VIOLATION:
        return "The process cannot access the file because it is being used by another process.";
    case ERROR_LOCK_VIOLATION:
        return "The process cannot access the file because another process has locked a portion of the file.";
    case ERROR_LOCK_FAILED: return "Unable to lock a region of a file.";
    case ERROR_HANDLE_EOF: return "Reached the end of the file.";
    case ERROR_HANDLE_DISK_FULL: return "The disk is full.";
    case ERROR_FILE_TOO_LARGE:
        return "The file size exceeds the limit allowed and cannot be saved.";
    case ERROR_NOT_SUPPORTED: return "The request is not supported.";
    case ERROR_DEV_NOT_EXIST: return "The specified network resource or device is no longer available.";
    case ERROR_FILE_EXISTS: return "The file exists.";
    case ERROR_CANNOT_MAKE: return "The directory or file cannot be created.";
    case ERROR_INVALID_PARAMETER: return "The parameter is incorrect.";
    case ERROR_BROKEN_PIPE: return "The pipe has been ended.";
    case ERROR_OPEN_FAILED: return "The system cannot open the device or file specified.";
    case ERROR_BUFFER_OVERFLOW: return "The file name is too long.";
    case ERROR_DISK_FULL: return "There is not enough space on the disk.";
    case ERROR_CALL_NOT_IMPLEMENTED: return "This function is not supported on this system.";
    case ERROR_SEM_TIMEOUT: return "The semaphore timeout period has expired.";
    case ERROR_INSUFFICIENT_BUFFER: return "The data area passed to a system call is too small.";
    case ERROR_INVALID_NAME: return "The filename, directory name, or volume label syntax is incorrect.";
    case ERROR_MOD_NOT_FOUND: return "The specified module could not be found.";
    case ERROR_PROC_NOT_FOUND: return "The specified procedure could not be found.";
    case ERROR_NEGATIVE_SEEK:
        return "An attempt was made to move the file pointer before the beginning of the file.";
    case ERROR_DIR_NOT_EMPTY: return "The directory is not empty.";
    case ERROR_BUSY: return "The requested resource is in use.";
    case ERROR_BAD_EXE_FORMAT: return "The module is not a valid application.";
    case ERROR_ALREADY_EXISTS: return "Cannot create a file when that file already exists.";
    case ERROR_ENVVAR_NOT_FOUND: return "The system could not find the environment option that was entered.";
    case ERROR_FILENAME_EXCED_RANGE: return "The filename or extension is too long.";
    case ERROR_NO_DATA: return "The pipe is being closed.";
    case ERROR_MORE_DATA: return "More data is available.";
    // Codes 121, 258 and 1460 are three separate timeouts with texts of their own; ETIMEDOUT maps
    // to 1460 only.
    case WAIT_TIMEOUT_ERROR: return "The wait operation timed out.";
    case ERROR_NO_MORE_ITEMS: return "No more data is available.";
    case ERROR_DIRECTORY: return "The directory name is invalid.";
    case ERROR_NOT_OWNER: return "Attempt to release mutex not owned by caller.";
    case ERROR_TOO_MANY_POSTS: return "Too many posts were made to a semaphore.";
    case ERROR_OPERATION_ABORTED:
        return "The I/O operation has been aborted because of either a thread exit or an application request.";
    case ERROR_IO_INCOMPLETE: return "Overlapped I/O event is not in a signaled state.";
    case ERROR_IO_PENDING: return "Overlapped I/O operation is in progress.";
    case ERROR_NOACCESS: return "Invalid access to memory location.";
    case ERROR_CANTOPEN: return "The configuration registry key could not be opened.";
    case ERROR_CANTREAD: return "The configuration registry key could not be read.";
    case ERROR_CANTWRITE: return "The configuration registry key could not be written.";
    case ERROR_REGISTRY_CORRUPT: return "The configuration registry database is corrupt.";
    case ERROR_KEY_DELETED: return "Illegal operation attempted on a registry key that has been marked for deletion.";
    case ERROR_INVALID_FLAGS: return "Invalid flags.";
    case ERROR_BADKEY: return "The configuration registry key is invalid.";
    case ERROR_INVALID_WINDOW_HANDLE: return "Invalid window handle.";
    case ERROR_CLASS_ALREADY_EXISTS: return "Class already exists.";
    case ERROR_CLASS_DOES_NOT_EXIST: return "Class does not exist.";
    case ERROR_TIMEOUT: return "This operation returned because the timeout period expired.";
    case ERROR_NO_UNICODE_TRANSLATION:
        return "No mapping for the Unicode character exists in the target multi-byte code page.";
    case ERROR_NOT_FOUND: return "Element not found.";
    case ERROR_CANCELLED: return "The operation was canceled by the user.";
    case ERROR_DEVICE_NOT_CONNECTED: return "The device is not connected.";
    case ERROR_FILE_INVALID: return "The volume for a file has been externally altered so that the opened file is no longer valid.";
    case ERROR_RESOURCE_DATA_NOT_FOUND: return "The specified image file did not contain a resource section.";
    case ERROR_RESOURCE_TYPE_NOT_FOUND: return "The specified resource type cannot be found in the image file.";
    case ERROR_RESOURCE_NAME_NOT_FOUND: return "The specified resource name cannot be found in the image file.";
    case ERROR_ARITHMETIC_OVERFLOW: return "Arithmetic result exceeded 32 bits.";
    case ERROR_CANT_RESOLVE_FILENAME: return "The name of the file cannot be resolved by the system.";
    // Empty rather than null, so callers may look at the first character without a check. Code 15,
    // for instance, has no case: Win32ErrorReason makes "Error 15." of it, while FormatMessageW
    // fails with ERROR_MR_MID_NOT_FOUND.
    default: return "";
    }
}

} // namespace qx
