// Cell types of the configuration pages. A page gives a value cell one of
// them with CGridCtrl::SetCellType(row, column, RUNTIME_CLASS(...)):
//   CGridCellIPv6      IPv6 address rows: edited by CInPlaceEditIPv6;
//   CGridCellPortList  port list rows: edited by CInPlaceEditPortList;
//   CGridCellPassword  password rows: the plain editor showing stars. The
//                      grid's own request to end editing leaves it open: it
//                      ends by its keys or when it loses the focus. The cell
//                      and its title tip show one star per character, so a
//                      typed password is never drawn in the clear.
// The page shows and reads the cell's text; the cells add no data.
#pragma once

#include "grid/GridCell.h"

class CGridCellIPv6 : public CGridCell {
    DECLARE_DYNCREATE(CGridCellIPv6)

public:
    BOOL Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) override;
    BOOL EditIPv6(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) override;
};

class CGridCellPortList : public CGridCell {
    DECLARE_DYNCREATE(CGridCellPortList)

public:
    BOOL Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) override;
    BOOL EditPortList(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) override;
};

class CGridCellPassword : public CGridCell {
    DECLARE_DYNCREATE(CGridCellPassword)

public:
    BOOL Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) override;
    void EndEdit() override;
    BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;
    LPCTSTR GetTipText() const override;

private:
    mutable CString m_strStars;
};
