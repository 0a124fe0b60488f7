// The overview's block diagram: boxes (interfaces, virtual lines, services,
// tests) on a grid of up to 10 columns and 4 rows, joined by lines from the
// bottom of one box to the top of another. CMPInfoDiagram draws it on screen
// and, through Print, onto a printer's device context.
#pragma once

#include <afxwin.h>

#pragma GCC visibility push(default)

// A box: its rectangle in diagram window coordinates, text, colours, id and
// state (0 shown, 1 hidden; other values are kept and change nothing).
class CMPDiaElement : public CRect {
public:
    static constexpr COLORREF kShownFill = RGB(51, 51, 255);
    static constexpr COLORREF kShownText = RGB(255, 255, 255);
    static constexpr COLORREF kHiddenFill = RGB(237, 234, 228);
    static constexpr COLORREF kHiddenText = RGB(0, 0, 0);

    CMPDiaElement(const CRect& rect, const CString& text, WORD id)
        : CRect(rect), m_strText(text), m_nId(id) {}

    void SetState(int state);
    int GetState() const { return m_nState; }
    CPoint BottomCenter() const { return CPoint((left + right) / 2, bottom); }
    CPoint TopCenter() const { return CPoint((left + right) / 2, top); }

    CString m_strText;
    COLORREF m_crFill = kShownFill;
    COLORREF m_crText = kShownText;
    WORD m_nId;

private:
    int m_nState = 0;
};

// A connection: left/top is the start point, right/bottom the end point.
class CMPDiaLines : public CRect {
public:
    CMPDiaLines(CPoint from, CPoint to) : CRect(from.x, from.y, to.x, to.y) {}
};

class CMPInfoDiagram : public CWnd {
    DECLARE_DYNCREATE(CMPInfoDiagram)

public:
    CMPInfoDiagram() = default;
    ~CMPInfoDiagram() override;
    CMPInfoDiagram(const CMPInfoDiagram&) = delete;
    CMPInfoDiagram& operator=(const CMPInfoDiagram&) = delete;

    // A dimension of 0 counts as 1, so that every cell has a size.
    void SetGrid(int rows, int columns);
    int GetRows() const { return m_nRows; }
    int GetColumns() const { return m_nColumns; }
    // Places a box in a grid cell of the window's current size (row 0 is the
    // bottom row, whose boxes are wider; its column 1 is drawn in column 4).
    void AddElementAt(int row, int column, const CString& text, WORD id);
    void AddElement(const CRect& rect, const CString& text, WORD id);
    // A line from the bottom of the last box with the from id to the top of
    // the last box with the to id; FALSE (no line) when either has no box.
    BOOL ConnectElements(WORD from, WORD to);
    void SetElementState(WORD id, int state);
    // The state of the first box with the id, -1 without one.
    int GetElementState(WORD id) const;
    // The id of the first box holding the point, 0 for none; with toggle its
    // state flips between 0 and 1 and it is redrawn.
    WORD HitTestToggle(UINT flags, int x, int y, BOOL toggle);
    // The id of the first box holding the point, -1 for none.
    int HitTest(int x, int y) const;

    // Draws the diagram into area of a printer's context at scale (device
    // units per window pixel). With measure set nothing is drawn. Returns
    // the bottom of the area (measured: divided by the scale).
    int Print(CDC* pDC, const CRect& area, double scale, BOOL measure);

    const CArray<CMPDiaElement*, CMPDiaElement*>& Elements() const { return m_aElements; }
    const CArray<CMPDiaLines*, CMPDiaLines*>& Lines() const { return m_aLines; }

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CMPDiaElement* LastWithId(WORD id) const;

    CArray<CMPDiaElement*, CMPDiaElement*> m_aElements;
    CArray<CMPDiaLines*, CMPDiaLines*> m_aLines;
    int m_nColumns = 10;
    int m_nRows = 4;
    int m_nLineWidth = 1;
};

#pragma GCC visibility pop
