// The source name of a table row, asked of the row's owner window.
#include "table_row.h"

#include "ui/messages.h"

namespace qxdec {

void QuerySourceName(HWND owner, DWORD devId, char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    buffer[0] = 0;
    if (!owner || size < kCellSize) return;
    // The window writes the name as ANSI text into the 1024-byte buffer; a
    // window that does not answer leaves it empty.
    SendMessageW(owner, WM_QX_GET_SOURCE_NAME, devId, reinterpret_cast<LPARAM>(buffer));
    buffer[size - 1] = 0;
}

} // namespace qxdec
