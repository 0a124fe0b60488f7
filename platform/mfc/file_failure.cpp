/*
 * Shows a file error's sentence in a warning box.
 */
#include "mfc/file_failure.h"

#include "mfc/message_box_for.h"

void ShowFileFailure(CWnd* window, LONG lOsError, LPCTSTR lpszFileName) {
    // Code 0 would be told as "No error occurred."
    const LONG error = lOsError ? lOsError : LONG(ERROR_GEN_FAILURE);
    qx::MessageBoxFor(window, FileFailureText(error, lpszFileName), MB_OK | MB_ICONEXCLAMATION);
}
