// The trace table row of a record and the column headings.
#pragma once

#include "context.h"

namespace qxdec {

constexpr size_t kCellSize = 1024;

// Builds the row of a record and hands every cell to the callback; the
// result of FillTraceTable.
DWORD FillRow(void* ctx, const _STRACE* rec, HWND owner, TraceColumnCallback column,
              const tDecodeSettings* settings);

// The heading of a column (GetTabInfo).
int ColumnHeading(const BYTE* protocol, int column, char* buffer, int length);

// Asks the owner window for the name of the record's source; the buffer
// stays empty when nobody answers.
void QuerySourceName(HWND owner, DWORD devId, char* buffer, size_t size);

} // namespace qxdec
