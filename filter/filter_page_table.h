// The editor's page table: which page a tree node opens. A node's page is
// the first entry whose title (from the library's string table) equals the
// node's text, trailing blanks included. An entry without a creator names a
// page that this library does not build yet: its node shows no page.
#pragma once

#include "filter_page.h"

struct FilterPageEntry {
    UINT titleId;
    FilterPageCreator create; // null: no page
};

// The creator of a page of class Page.
template <class Page> CFilterChDlg* MakeFilterPage() {
    return new Page;
}

constexpr int kFilterPageCount = 53;
extern const FilterPageEntry kFilterPages[kFilterPageCount];

// The first entry whose title equals the text, or null.
const FilterPageEntry* FindFilterPage(const CString& title);
