/*
 * Turns the error code of a failed write into one message box for the user. Sharing and lock
 * conflicts, the file-size limit and refused access each get a sentence of their own, and other
 * codes go to ShowFileFailure.
 */
#include "filenotwritten.h"

#include "pathtext.h"
#include "resource.h"
#include "sharedstrings.h"

#include "mfc/file_failure.h"
#include "mfc/message_box_for.h"
#include "win/file_too_large.h"

#include <sys/resource.h>

CString FileSizeLimitText(const CString& path) {
    struct rlimit limit {};
    unsigned long long bytes = 0;
    // The soft limit is the one that applies to writes. When the query fails or there is no limit,
    // bytes stays 0 and the text shows 0.
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) bytes = limit.rlim_cur;
    CString format, size, text;
    size.Format(u"%llu", bytes);
    format.LoadString(IDS_FILE_SIZE_LIMIT);
    text.Format(format, ShownPath(path).GetString(), size.GetString());
    return text;
}

void TellFileNotWritten(CWnd* window, LONG error, const CString& path) {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
        // Another program holds the file, or keeps a lock of it.
        CString text;
        text.Format(IDS_FILE_IN_USE_NOT_WRITTEN, ShownPath(path).GetString());
        qx::MessageBoxFor(window, text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (error == ERROR_FILE_TOO_LARGE) {
        // Not a full disk: the limit the system sets this program's files.
        CString tail;
        tail.LoadString(IDS_FILE_TOO_LARGE_NOT_WRITTEN);
        qx::MessageBoxFor(window, FileSizeLimitText(path) + tail, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Only access denied and write protection get past this test; a full disk, for example, takes
    // the general route here.
    if (error != ERROR_ACCESS_DENIED && error != ERROR_WRITE_PROTECT) {
        ShowFileFailure(window, error, path);
        return;
    }
    CString text;
    text.LoadString(IDS_FILE_NOT_WRITABLE);
    text += u"\n";
    text += ShownPath(path);
    qx::MessageBoxFor(window, text, MB_OK | MB_ICONEXCLAMATION);
}
