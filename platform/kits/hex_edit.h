// CHexEditBase: a hex editor control. Each row shows an address column, the
// row's bytes in hex and the same bytes as characters. Editable by keyboard
// (hex digits set the nibble under the caret; characters in the character
// column set whole bytes) and mouse (click places the caret, drag selects);
// scrolls by keys, wheel and scroll bar. Sends EN_CHANGE to its parent when
// the user changes a byte. Dialog templates use the window class
// HEXEDIT_CLASSNAME for it.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/wnd.h"

#include <vector>

#define HEXEDIT_CLASSNAME u"CHexEditBase_WndClass"

class CHexEditBase : public CWnd {
    DECLARE_DYNAMIC(CHexEditBase)

public:
    CHexEditBase();
    ~CHexEditBase() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Data. GetData copies at most nBufferLength bytes and gives the count copied.
    void SetData(const BYTE* pData, UINT nLength, BOOL bUpdate = TRUE);
    UINT GetData(BYTE* pBuffer, UINT nBufferLength) const;
    UINT GetDataSize() const { return (UINT)m_data.size(); }

    // Layout.
    void SetAdrSize(UINT nAdrSize, BOOL bUpdate = TRUE);  // digits of the address column, 1 to 8
    UINT GetAdrSize() const { return m_nAdrSize; }
    void SetShowAddress(BOOL bShow, BOOL bUpdate = TRUE);
    void SetShowAscii(BOOL bShow, BOOL bUpdate = TRUE);
    void SetBytesPerRow(UINT nBytesPerRow, BOOL bUpdate = TRUE); // 1 and up
    UINT GetBytesPerRow() const { return m_nBytesPerRow; }
    void SetReadonly(BOOL bReadonly, BOOL bUpdate = TRUE);
    BOOL IsReadonly() const { return m_bReadonly; }

    // Caret and selection (byte offsets; an empty selection has start == end).
    void SetSel(UINT nStart, UINT nEnd, BOOL bMakeVisible = TRUE);
    void GetSel(UINT& nStart, UINT& nEnd) const;
    UINT GetCaretPos() const { return m_nCaret; }
    UINT GetTopRow() const { return m_nTopRow; }

    // Where things are drawn, in client coordinates (for the mouse and tests).
    CPoint HexCellPos(UINT nByte, BOOL bLowNibble) const;
    CPoint AsciiCellPos(UINT nByte) const;

protected:
    std::vector<BYTE> m_data;
    UINT m_nAdrSize = 4;
    UINT m_nBytesPerRow = 8;
    BOOL m_bShowAddress = TRUE;
    BOOL m_bShowAscii = TRUE;
    BOOL m_bReadonly = FALSE;
    UINT m_nCaret = 0;        // byte under the caret
    BOOL m_bLowNibble = FALSE; // caret on the second digit
    BOOL m_bInAscii = FALSE;   // caret in the character column
    UINT m_nSelAnchor = 0, m_nSelEnd = 0;
    UINT m_nTopRow = 0;
    BOOL m_bDragging = FALSE;
    int m_cx = 8, m_cy = 14; // character cell

    UINT RowCount() const;
    UINT VisibleRows() const;
    int HexLeft() const;
    int AsciiLeft() const;
    void Measure();
    void UpdateScroll();
    void MoveCaret(long long nByte, BOOL bLowNibble, BOOL bExtend);
    void MakeVisible();
    void Changed();
    BOOL HitTest(CPoint pt, UINT& nByte, BOOL& bLow, BOOL& bAscii) const;

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()
};

#pragma GCC visibility pop
