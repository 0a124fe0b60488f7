// The printable parts of a protocol, in display order, as the print dialog's
// panel lists them.
#pragma once

#include "mptypes.h"

#pragma GCC visibility push(default)

struct tagPrintPart {
    DWORD bSelected = 0;
    UINT nTitleId = 0;
    CString strTitle;
    tagMpRecord* pRecord = nullptr;
    MpCreatePageFn pfnCreate = nullptr;
    BYTE nGroup = MP_GROUP_OWN_TAB;
};

#pragma GCC visibility pop
