#include "filenotwritten.h"

#include "pathtext.h"
#include "resource.h"
#include "sharedstrings.h"

#include "mfc/file_failure.h"
#include "mfc/message_box_for.h"

void TellFileNotWritten(CWnd* window, LONG error, const CString& path) {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
        // Another program holds the file, or keeps a lock of it.
        CString text;
        text.Format(IDS_FILE_IN_USE_NOT_WRITTEN, ShownPath(path).GetString());
        qx::MessageBoxFor(window, text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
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
