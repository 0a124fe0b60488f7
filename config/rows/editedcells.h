// Which value cells the user changed. A fill remembers what each cell
// shows; a save writes a cell's field only while the cell shows something
// else (an edit, or a page's correction of an edited row), and remembers
// the text it stored. A page visited and applied without an edit therefore
// writes nothing, whatever its rows would lose in a round trip (a text
// without a NUL, a value the page cannot show, a choice among equal names).
//
// The remembered text lives in the cell itself (its item data, as a 64-bit
// fingerprint), so it goes with the cell: a refilled or re-typed cell is
// remembered anew, a new row starts as not remembered (and is saved).
//
// Drop-down lists of names (CHcfgListCell) also remember the position of
// the entry they show and the position the user picked, so equal or empty
// names keep the stored index while untouched, and a pick stores the
// position of the picked entry rather than the first equal text.
#pragma once

#include "grid/GridCellCombo.h"
#include "grid/GridCtrl.h"

#include <initializer_list>
#include <map>
#include <vector>

// The cell shows what the field holds: from now on a save writes it only
// after it changes.
void HcfgRememberCell(CGridCtrl& grid, int row, int col = 1);
// Every non-fixed cell of the grid (after a page's whole fill).
void HcfgRememberGrid(CGridCtrl& grid);
// The text the cell showed when it was last remembered (what its field
// holds, as the row shows it); false when the cell was never remembered or
// its row was laid out anew since.
bool HcfgRememberedText(CGridCtrl& grid, int row, int col, CString* pText);
// Drops what was remembered of a grid that goes away.
void HcfgForgetGrid(const CGridCtrl& grid);
// Whether the cell shows other than what was remembered (or was never
// remembered), or a list cell has a pick of another entry.
bool HcfgCellEdited(CGridCtrl& grid, int row, int col = 1);
// Any of the rows' value cells edited (rows outside the grid are not).
bool HcfgAnyCellEdited(CGridCtrl& grid, std::initializer_list<int> rows);
bool HcfgAnyCellEdited(CGridCtrl& grid, int firstRow, int endRow);

// A drop-down list cell that knows which entry it shows and which one the
// user picked.
class CHcfgListCell : public CGridCellCombo {
    DECLARE_DYNCREATE(CHcfgListCell)

public:
    // The list opens on the shown entry (not on the first equal text).
    BOOL Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) override;
    void OnEndEdit() override;

    void SetShown(int index) {
        m_nShown = index;
        m_nPicked = -1;
    }
    int Shown() const { return m_nShown; }
    // The position picked at the last end of an edit (-1: none, or Escape).
    int Picked() const { return m_nPicked; }

private:
    int m_nShown = -1;
    int m_nPicked = -1;
};

// The same for a page's own fields outside a grid (edit boxes, combo
// boxes): the text each field showed when the page filled it.
class HcfgShownFields {
public:
    void Remember(const void* field, const CString& text);
    // Whether the field shows other than what was remembered (or was never
    // remembered).
    bool Edited(const void* field, const CString& text) const;

private:
    std::map<const void*, LPARAM> m_Shown;
};
