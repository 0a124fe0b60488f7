// The grid's cells: the item structure that carries a cell's attributes,
// cell and range addresses, the abstract cell (CGridCellBase), the stored
// cell (CGridCell) and the default cell that holds what a cell does not set.
#pragma once
#pragma GCC visibility push(default)

#include "afxwin.h"
#include "mfc/cstring.h"
#include "mfc/gdiobj.h"
#include "mfc/object.h"

class CGridCtrl;

// What a GV_ITEM carries (mask bits).
#define GVIF_TEXT 0x00000001
#define GVIF_IMAGE 0x00000002
#define GVIF_PARAM 0x00000004
#define GVIF_STATE 0x00000008
#define GVIF_BKCLR 0x00010000
#define GVIF_FGCLR 0x00020000
#define GVIF_FORMAT 0x00040000
#define GVIF_FONT 0x00080000
#define GVIF_MARGIN 0x00100000
#define GVIF_ALL (GVIF_TEXT | GVIF_IMAGE | GVIF_PARAM | GVIF_STATE | GVIF_BKCLR | GVIF_FGCLR | GVIF_FORMAT | GVIF_FONT | GVIF_MARGIN)

// Cell states.
#define GVIS_FOCUSED 0x0001
#define GVIS_SELECTED 0x0002
#define GVIS_DROPHILITED 0x0008
#define GVIS_READONLY 0x0010
#define GVIS_FIXED 0x0020
#define GVIS_FIXEDROW 0x0040
#define GVIS_FIXEDCOL 0x0080
#define GVIS_MODIFIED 0x0100

// A colour of CLR_DEFAULT (gdi/gdi_defs.h) means "the default cell's colour".

struct GV_ITEM {
    int row = 0;
    int col = 0;
    UINT mask = 0;
    UINT nState = 0;
    DWORD nFormat = 0;
    int iImage = -1;
    COLORREF crBkClr = CLR_DEFAULT;
    COLORREF crFgClr = CLR_DEFAULT;
    LPARAM lParam = 0;
    LOGFONTW lfFont{};
    UINT nMargin = 0;
    CString strText;
};

// A cell address; -1 is "no cell".
class CCellID {
public:
    int row, col;
    explicit CCellID(int nRow = -1, int nCol = -1) : row(nRow), col(nCol) {}
    int IsValid() const { return row >= 0 && col >= 0; }
    int operator==(const CCellID& rhs) const { return row == rhs.row && col == rhs.col; }
    int operator!=(const CCellID& rhs) const { return !operator==(rhs); }
};

// An inclusive range of cells; invalid when any bound is -1.
class CCellRange {
public:
    CCellRange(int nMinRow = -1, int nMinCol = -1, int nMaxRow = -1, int nMaxCol = -1) {
        Set(nMinRow, nMinCol, nMaxRow, nMaxCol);
    }
    void Set(int nMinRow = -1, int nMinCol = -1, int nMaxRow = -1, int nMaxCol = -1) {
        m_nMinRow = nMinRow;
        m_nMinCol = nMinCol;
        m_nMaxRow = nMaxRow;
        m_nMaxCol = nMaxCol;
    }
    int IsValid() const {
        return m_nMinRow >= 0 && m_nMinCol >= 0 && m_nMaxRow >= 0 && m_nMaxCol >= 0 && m_nMinRow <= m_nMaxRow &&
               m_nMinCol <= m_nMaxCol;
    }
    int InRange(int row, int col) const {
        return row >= m_nMinRow && row <= m_nMaxRow && col >= m_nMinCol && col <= m_nMaxCol;
    }
    int InRange(const CCellID& c) const { return InRange(c.row, c.col); }
    int Count() const { return IsValid() ? (m_nMaxRow - m_nMinRow + 1) * (m_nMaxCol - m_nMinCol + 1) : 0; }
    CCellID GetTopLeft() const { return CCellID(m_nMinRow, m_nMinCol); }
    CCellRange Intersect(const CCellRange& r) const {
        return CCellRange(std::max(m_nMinRow, r.m_nMinRow), std::max(m_nMinCol, r.m_nMinCol),
                          std::min(m_nMaxRow, r.m_nMaxRow), std::min(m_nMaxCol, r.m_nMaxCol));
    }
    int GetMinRow() const { return m_nMinRow; }
    void SetMinRow(int n) { m_nMinRow = n; }
    int GetMinCol() const { return m_nMinCol; }
    void SetMinCol(int n) { m_nMinCol = n; }
    int GetMaxRow() const { return m_nMaxRow; }
    void SetMaxRow(int n) { m_nMaxRow = n; }
    int GetMaxCol() const { return m_nMaxCol; }
    void SetMaxCol(int n) { m_nMaxCol = n; }
    int GetRowSpan() const { return m_nMaxRow - m_nMinRow + 1; }
    int GetColSpan() const { return m_nMaxCol - m_nMinCol + 1; }
    int operator==(const CCellRange& r) const {
        return m_nMinRow == r.m_nMinRow && m_nMinCol == r.m_nMinCol && m_nMaxRow == r.m_nMaxRow &&
               m_nMaxCol == r.m_nMaxCol;
    }
    int operator!=(const CCellRange& r) const { return !operator==(r); }

protected:
    int m_nMinRow, m_nMinCol, m_nMaxRow, m_nMaxCol;
};

// The abstract cell. Attributes a cell leaves unset (colour CLR_DEFAULT,
// null font) come from the grid's default cell for its kind (fixed or not).
// Programs derive their own cell types and create them by run-time class.
class CGridCellBase : public CObject {
    DECLARE_DYNAMIC(CGridCellBase)

public:
    CGridCellBase() = default;
    ~CGridCellBase() override = default;

    virtual void SetText(LPCTSTR) {}
    virtual void SetImage(int) {}
    virtual void SetData(LPARAM) {}
    virtual void SetState(DWORD nState) { m_nState = nState; }
    virtual void SetFormat(DWORD) {}
    virtual void SetTextClr(COLORREF) {}
    virtual void SetBackClr(COLORREF) {}
    virtual void SetFont(const LOGFONTW*) {}
    virtual void SetMargin(UINT) {}
    virtual void SetGrid(CGridCtrl*) {}
    virtual void SetCoords(int, int) {}

    virtual LPCTSTR GetText() const { return u""; }
    virtual LPCTSTR GetTipText() const { return GetText(); }
    virtual int GetImage() const { return -1; }
    virtual LPARAM GetData() const { return 0; }
    virtual DWORD GetState() const { return m_nState; }
    virtual DWORD GetFormat() const;
    virtual COLORREF GetTextClr() const { return CLR_DEFAULT; }
    virtual COLORREF GetBackClr() const { return CLR_DEFAULT; }
    virtual LOGFONTW* GetFont() const;
    virtual CFont* GetFontObject() const;
    virtual UINT GetMargin() const;
    virtual CGridCtrl* GetGrid() const { return nullptr; }
    virtual CGridCellBase* GetDefaultCell() const;

    virtual BOOL IsDefaultFont() const { return TRUE; }
    virtual BOOL IsEditing() const { return FALSE; }
    virtual BOOL IsFocused() const { return (m_nState & GVIS_FOCUSED) != 0; }
    virtual BOOL IsFixed() const { return (m_nState & GVIS_FIXED) != 0; }
    virtual BOOL IsFixedCol() const { return (m_nState & GVIS_FIXEDCOL) != 0; }
    virtual BOOL IsFixedRow() const { return (m_nState & GVIS_FIXEDROW) != 0; }
    virtual BOOL IsSelected() const { return (m_nState & GVIS_SELECTED) != 0; }
    virtual BOOL IsReadOnly() const { return (m_nState & GVIS_READONLY) != 0; }
    virtual BOOL IsModified() const { return (m_nState & GVIS_MODIFIED) != 0; }
    virtual BOOL IsDropHighlighted() const { return (m_nState & GVIS_DROPHILITED) != 0; }

    // Copies every attribute of another cell.
    virtual void operator=(const CGridCellBase& cell);
    virtual void Reset();

    // Draws the cell into rect; bEraseBkgnd fills its background first.
    virtual BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE);
    virtual BOOL GetTextRect(LPRECT pRect);
    virtual CSize GetTextExtent(LPCTSTR str, CDC* pDC = nullptr);
    // The size the cell needs for its text plus margins.
    virtual CSize GetCellExtent(CDC* pDC);

    // In-place editing; the stored cell starts an edit control.
    virtual BOOL Edit(int, int, CRect, CPoint, UINT, UINT) { return FALSE; }
    virtual BOOL ValidateEdit(LPCTSTR) { return TRUE; }
    virtual void EndEdit() {}
    virtual CWnd* GetEditWnd() const { return nullptr; }

    // Called by the grid on mouse actions over the cell.
    virtual void OnClick(CPoint) {}
    virtual void OnClickDown(CPoint) {}
    virtual void OnRClick(CPoint) {}
    virtual void OnDblClick(CPoint) {}
    virtual BOOL OnSetCursor() { return FALSE; }
    virtual void OnEndEdit() {}

protected:
    DWORD m_nState = 0;
};

// A stored cell: text, image, data, format, colours, font and margin.
class CGridCell : public CGridCellBase {
    DECLARE_DYNCREATE(CGridCell)

public:
    CGridCell();
    ~CGridCell() override;

    void operator=(const CGridCellBase& cell) override { CGridCellBase::operator=(cell); }

    void SetText(LPCTSTR szText) override { m_strText = szText ? szText : u""; }
    void SetImage(int nImage) override { m_nImage = nImage; }
    void SetData(LPARAM lParam) override { m_lParam = lParam; }
    void SetGrid(CGridCtrl* pGrid) override { m_pGrid = pGrid; }
    void SetFormat(DWORD nFormat) override { m_nFormat = nFormat; m_bFormatSet = true; }
    void SetTextClr(COLORREF clr) override { m_crFgClr = clr; }
    void SetBackClr(COLORREF clr) override { m_crBkClr = clr; }
    void SetFont(const LOGFONTW* plf) override;
    void SetMargin(UINT nMargin) override { m_nMargin = nMargin; m_bMarginSet = true; }

    LPCTSTR GetText() const override { return m_strText.GetString(); }
    int GetImage() const override { return m_nImage; }
    LPARAM GetData() const override { return m_lParam; }
    CGridCtrl* GetGrid() const override { return m_pGrid; }
    DWORD GetFormat() const override;
    COLORREF GetTextClr() const override { return m_crFgClr; }
    COLORREF GetBackClr() const override { return m_crBkClr; }
    LOGFONTW* GetFont() const override;
    CFont* GetFontObject() const override;
    UINT GetMargin() const override;
    BOOL IsDefaultFont() const override { return m_plfFont == nullptr; }
    BOOL IsEditing() const override { return m_bEditing; }
    void Reset() override;

    BOOL Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) override;
    void EndEdit() override;
    CWnd* GetEditWnd() const override { return m_pEditWnd; }
    void OnEndEdit() override;

    // Editing with the IPv6 address and port list editors; the programs that
    // carry those editors override these in their cell types. Here they
    // start the plain editor.
    virtual BOOL EditIPv6(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) {
        return CGridCell::Edit(nRow, nCol, rect, point, nID, nChar);
    }
    virtual BOOL EditPortList(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) {
        return CGridCell::Edit(nRow, nCol, rect, point, nID, nChar);
    }

protected:
    CString m_strText;
    LPARAM m_lParam = 0;
    int m_nImage = -1;
    DWORD m_nFormat = 0;
    bool m_bFormatSet = false;
    COLORREF m_crFgClr = CLR_DEFAULT;
    COLORREF m_crBkClr = CLR_DEFAULT;
    LOGFONTW* m_plfFont = nullptr;
    mutable CFont* m_pFontObject = nullptr;
    UINT m_nMargin = 0;
    bool m_bMarginSet = false;
    BOOL m_bEditing = FALSE;
    CGridCtrl* m_pGrid = nullptr;
    CWnd* m_pEditWnd = nullptr;
};

// The default cell of a kind of cell: its attributes are the defaults, and
// its size the default row height and column width.
class CGridDefaultCell : public CGridCell {
    DECLARE_DYNCREATE(CGridDefaultCell)

public:
    CGridDefaultCell();
    ~CGridDefaultCell() override;

    virtual int GetWidth() const { return m_Size.cx; }
    virtual int GetHeight() const { return m_Size.cy; }
    virtual void SetWidth(int nWidth) { m_Size.cx = nWidth; }
    virtual void SetHeight(int nHeight) { m_Size.cy = nHeight; }
    DWORD GetFormat() const override { return m_nFormat; }
    LOGFONTW* GetFont() const override { return const_cast<LOGFONTW*>(&m_lf); }
    CFont* GetFontObject() const override;
    UINT GetMargin() const override { return m_nMargin; }
    void SetFont(const LOGFONTW* plf) override;
    CGridCellBase* GetDefaultCell() const override { return nullptr; }

protected:
    CSize m_Size;
    LOGFONTW m_lf{};
    mutable CFont m_Font;
    mutable bool m_bFontMade = false;
};

#pragma GCC visibility pop
