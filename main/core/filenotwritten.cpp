#include "filenotwritten.h"

#include "pathtext.h"
#include "sharedstrings.h"

#include "mfc/file_failure.h"
#include "mfc/message_box_for.h"

void TellFileNotWritten(CWnd* window, LONG error, const CString& path) {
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
