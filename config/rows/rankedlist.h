// Ranked choice lists: consecutive rows that each pick one option of the
// same list, a "none" text among them. After an edit of one of its rows,
// in this order:
// (a) every row equal to an earlier row of the list becomes "none";
// (b) from nGapFrom on, every row behind the first "none" becomes "none",
//     so the chosen rows stand together at the top;
// (c) a first row reading "none" becomes pszDefault.
// (c) runs after (a), so it may leave a duplicate of the default until the
// next edit. The rows are redrawn; the page stores the block afterwards.
//
//   const HcfgRankedList kCodecList{.nFirstRow = 10, .nRows = 7, .pszNone = u"Not available",
//                                   .nGapFrom = 10};
#pragma once

#include "hcfggridbasicdialog.h"

struct HcfgRankedList {
    int nFirstRow = 1;
    int nRows = 0;
    const char16_t* pszNone = u"";
    int nGapFrom = -1;                    // grid row where step (b) starts; -1: no step (b)
    const char16_t* pszDefault = nullptr; // step (c); null: none
    bool bOnlyWhenEdited = false;         // the steps run only when the edited row is one of the list's
};

bool HcfgInRankedList(const HcfgRankedList& list, int row);
// Steps (a) to (c) on the rows the grid has.
void HcfgApplyRankedList(CGridCtrl& grid, const HcfgRankedList& list);
