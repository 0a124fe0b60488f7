// CGridCellCombo: a cell edited with a combo box of options; with the
// drop-down-list style only the options can be chosen. CInPlaceList is its
// editor, ending and reporting as the in-place edit does.
#pragma once
#pragma GCC visibility push(default)

#include "grid/GridCell.h"
#include "mfc/coll_string.h"
#include "mfc/ctrl_combo.h"

class CInPlaceList : public CComboBox {
    DECLARE_DYNAMIC(CInPlaceList)

public:
    CInPlaceList(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn, COLORREF crFore,
                 COLORREF crBack, CStringArray& Items, CString sInitText, UINT nFirstChar);
    ~CInPlaceList() override;

    void EndEdit();
    CString GetSelectedText() const;

protected:
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    DECLARE_MESSAGE_MAP()

    // Ends when the focus leaves the combo box and its own parts.
    void EndIfFocusGone(HWND newFocus);

    int m_nRow;
    int m_nCol;
    CString m_sInitText;
    UINT m_nLastChar = 0;
    BOOL m_bExitOnArrows;
    COLORREF m_crForeClr, m_crBackClr;
    static BOOL m_bEnding;
};

class CGridCellCombo : public CGridCell {
    DECLARE_DYNCREATE(CGridCellCombo)

public:
    CGridCellCombo();

    BOOL Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) override;
    void EndEdit() override;

    void SetOptions(const CStringArray& ar);
    const CStringArray& GetOptions() const { return m_Strings; }
    // CBS_DROPDOWN (free text too) or CBS_DROPDOWNLIST (options only).
    void SetStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
    DWORD GetStyle() const { return m_dwStyle; }

protected:
    CStringArray m_Strings;
    DWORD m_dwStyle;
};

#pragma GCC visibility pop
