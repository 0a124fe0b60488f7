// What a user sees of a grid page's grid: the focus cell, the selected
// cells and the scroll positions. A page fills its grid again after every
// edit (the rows may be laid out anew); the view taken before the fill is
// put back after it, so the next key goes on from the edited cell and the
// rows stay where they were on screen.
#pragma once

#include "grid/GridCtrl.h"

class HcfgGridView {
public:
    static HcfgGridView Of(CGridCtrl& grid);
    // Back on the grid as it stands now. The focus goes to the row with the
    // same label: the same row when its label is unchanged, else the
    // nearest row with that label, else the same row number within the
    // grid. The selection and the vertical scroll move with the focus row.
    void RestoreTo(CGridCtrl& grid) const;

private:
    CCellID m_Focus;
    CString m_FocusLabel;
    long m_nFocusOffset = 0; // the focus row's top within the rows
    CCellRange m_Selection;
    int m_nVScroll = 0;
    int m_nHScroll = 0;
};
