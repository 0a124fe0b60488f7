// One tab of the result view, and the lists of pages behind a group tab.
#pragma once

#include "mptypes.h"

#include <vector>

#pragma GCC visibility push(default)

struct tagMpDlgArray {
    UINT nTitle;          // title string id
    tagMpRecord* pRecord; // null for a group tab of a version-5 container
    MpCreatePageFn pfnCreate;
    BYTE nGroup; // 0-9, MP_GROUP_OWN_TAB for an own tab
    BYTE nIndex; // number of the tab within its group
    MpCsvExportFn pfnCsv;
};

// The sub-pages of one group tab, in table order; a group slot
// (MpGroupSlot) points to one of these.
typedef std::vector<tagMpDlgArray> MpGroupPages;

#pragma GCC visibility pop
