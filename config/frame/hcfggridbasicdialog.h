// The grid page base: a block page made of one grid of "Name"/"Value" rows
// on template 141. A page derived from it provides
//   - a constructor taking the parent,
//   - InitGrid: usually just InitStandardGrid(); an own set-up ends with
//     FitGridToPage(),
//   - Transfer: first the base Transfer, then fill the grid from m_pBlock
//     (FALSE) or write it into m_pBlock (TRUE),
//   - OnEndEditCell, called for every end of an in-place edit in any grid of
//     the page, whether the text changed or not; it may cut the grid back to
//     its header and refill it,
//   - OnOK and OnCancel that do nothing.
// A page may also be constructed without parent and never shown, as a
// holder of the row methods of another page.
#pragma once

#include "hcfgnodedialog.h"

#include "grid/GridCtrl.h"

enum { IDD_HCFG_GRID_PAGE = 141, IDC_HCFG_GRID = 1021 };

// The layer-2 VLAN settings inside a block, 9 bytes.
#pragma pack(push, 1)
struct tagL2_VLAN_TYPE {
    BYTE bMode; // 0 none, 1 VLAN 1, 2 VLAN 1 and 2: the entries in use
    WORD wVlan1Id;
    BYTE bVlan1Priority;
    BYTE bVlan1Tpid; // 0 = 8100, 1 = 88A8
    WORD wVlan2Id;
    BYTE bVlan2Priority;
    BYTE bVlan2Tpid;
};
#pragma pack(pop)
static_assert(sizeof(tagL2_VLAN_TYPE) == 9);
// A VLAN's priority byte holding this has no priority row.
inline constexpr BYTE kHcfgVlanNoPriority = 251;

class CHcfgGridBasicDialog : public CHcfgRbrcNodeDialog {
public:
    enum { IDD = IDD_HCFG_GRID_PAGE };

    explicit CHcfgGridBasicDialog(CWnd* pParent);
    ~CHcfgGridBasicDialog() override;

    // Focus on the grid, row 1 of the last column.
    void FocusFirstItem() override;
    // Saving first ends an in-place edit of the current cell, so that the
    // typed text is in the grid before the page reads it.
    void Transfer(BOOL bSave) override;
    virtual void InitGrid() = 0;
    virtual void OnEndEditCell(int nRow, int nCol) = 0;
    // Every end of an in-place edit: the page's OnEndEditCell, then
    // ShowStored, so that the cells show what is stored, never the typed
    // text; then the grid's view as the user had it (focus cell, selection,
    // scroll), whatever the page filled again.
    void EndEditCell(int nRow, int nCol);
    // Stores what the page's rows take and fills the grid again from the
    // block. Nothing for a page without fields of its own. Skipped when the
    // page's OnEndEditCell ended with a fill of its own (m_bStoredShown).
    virtual void ShowStored() {}

    // The grid fills the client area; column 0 fits its widest text and the
    // columns together fill the grid's width.
    void FitGridToPage();

    // The VLAN rows of a record, appended at *pRow (which must equal the
    // row count) and read back from the mode row at *pRow; both move *pRow
    // past the rows. A mode above 2 shows and reads the two entries.
    // Whether VLAN n has a priority row is decided by the byte at offset
    // 7 + 4 * (n - 1) of the record not being 251: for VLAN 2 that byte lies
    // behind the 9-byte record, so a record with mode 2 must have at least
    // three more bytes of its block behind it.
    static void FillVlanRows(const tagL2_VLAN_TYPE* pVlan, CGridCtrl* pGrid, int* pRow);
    static void ReadVlanRows(tagL2_VLAN_TYPE* pVlan, CGridCtrl* pGrid, int* pRow);

    CGridCtrl m_Grid;

protected:
    // Set by a page's whole fill from the block; EndEditCell clears it
    // before OnEndEditCell.
    bool m_bStoredShown = false;

    // The set-up of most grid pages: editable two-column list with one fixed
    // row and column, Tab left to the dialog, headers "Name" and "Value".
    void InitStandardGrid();

    // For OnEndEditCell: a cell text shorter than nMin is reported and
    // filled from the password filler digits; one longer than nMax is
    // reported and cut. TRUE when the text was changed.
    BOOL KeepCellLength(int nRow, int nCol, int nMin, int nMax);

    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
