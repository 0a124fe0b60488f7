// The source name of a table row, asked of the row's owner window.
#include "table_row.h"

namespace qxdec {

void QuerySourceName(HWND owner, DWORD devId, char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    buffer[0] = 0;
    // The owner window answers WM_QX_GET_SOURCE_NAME (wParam the device id,
    // lParam the buffer). Without a window manager in this process there is
    // nobody to ask, and the cell stays empty as for a window that does not
    // answer.
    (void)owner;
    (void)devId;
}

} // namespace qxdec
