/*
 * Keeps a list of boxes and a list of lines in window pixels and draws both on screen or, scaled,
 * on a printer. SetGrid comes first, then AddElementAt turns grid cells into rectangles, and
 * ConnectElements joins boxes that already exist. Mouse hits are looked up in the same rectangles,
 * and a box's state only selects its colours. Both outputs draw the boxes through DrawBox and then
 * the lines on top.
 */
#include "mpdiagram.h"

#include "graph_scaling.h"

#include <cmath>

namespace {

// Box texts longer than this wrap, in boxes whose id marks a virtual line,
// a service or a test (on screen) or in every box (in print).
constexpr int kSingleLineChars = 6;
constexpr WORD kFirstWrappingId = 0x200;
constexpr COLORREF kDiagramBlack = RGB(0, 0, 0);
constexpr COLORREF kDiagramWhite = RGB(255, 255, 255);

// DT_VCENTER works only together with DT_SINGLELINE, so wrapped text starts at the top of its
// rectangle instead.
UINT TextFormat(bool wrap) {
    return wrap ? DT_CENTER | DT_WORDBREAK : DT_CENTER | DT_VCENTER | DT_SINGLELINE;
}

// A box drawn as two rounded rectangles (black outline, white inner line)
// with its text inside.
void DrawBox(CDC& dc, const CMPDiaElement& box, const CRect& outer, int inset, int corner, int textInset,
             bool wrap, CPen& black, CPen& white) {
    CBrush fill(box.m_crFill);
    CBrush* oldBrush = dc.SelectObject(&fill);
    CPen* oldPen = dc.SelectObject(&black);
    // In the opaque background mode the text cells are painted in this colour, so it has to match
    // the fill.
    dc.SetBkColor(box.m_crFill);
    dc.RoundRect(outer, CPoint(corner, corner));
    CRect inner = outer;
    inner.DeflateRect(inset, inset);
    // The fill brush stays selected, so the second rectangle repeats the fill and differs only in
    // its white outline.
    dc.SelectObject(&white);
    dc.RoundRect(inner, CPoint(corner, corner));
    dc.SetTextColor(box.m_crText);
    CRect text = inner;
    text.DeflateRect(0, textInset);
    dc.DrawText(box.m_strText, text, TextFormat(wrap));
    // The fill brush is local and must be out of the context before its destructor deletes it.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

} // namespace

void CMPDiaElement::SetState(int state) {
    m_nState = state;
    if (state == 0) {
        m_crFill = kShownFill;
        m_crText = kShownText;
    } else if (state == 1) {
        m_crFill = kHiddenFill;
        m_crText = kHiddenText;
    }
}

IMPLEMENT_DYNCREATE(CMPInfoDiagram, CWnd)

BEGIN_MESSAGE_MAP(CMPInfoDiagram, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CMPInfoDiagram::~CMPInfoDiagram() {
    // The arrays hold bare pointers and do not delete what they point to; the diagram owns each
    // box and line.
    for (INT_PTR i = 0; i < m_aElements.GetSize(); ++i)
        delete m_aElements[i];
    for (INT_PTR i = 0; i < m_aLines.GetSize(); ++i)
        delete m_aLines[i];
}

void CMPInfoDiagram::SetGrid(int rows, int columns) {
    m_nRows = rows > 0 ? rows : 1;
    m_nColumns = columns > 0 ? columns : 1;
}

// The cell size comes from the client area at the time of the call, so the window and the grid
// must be set up first, and a later resize moves no box. With 400 x 200 pixels and 10 x 4 cells, a
// cell is 40 x 50 and its margins are 4 and 10. Row 1, column 2 then gives left 84, top (4 - 1 -
// 1) * 50 + 10 = 110, right 116 and bottom 140.
void CMPInfoDiagram::AddElementAt(int row, int column, const CString& text, WORD id) {
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd()) GetClientRect(&client);
    const double w = double(client.Width()) / m_nColumns;
    const double h = double(client.Height()) / m_nRows;
    const double mx = 0.1 * w, my = 0.2 * h;
    const int boxWidth = TruncCoord(w - 2 * mx);
    const int boxHeight = TruncCoord(h - 2 * my);
    // The column is replaced before it is used, so this box also escapes the widening below.
    if (row == 0 && column == 1) column = 4;
    CRect rect;
    rect.left = TruncCoord(column * w + mx);
    rect.top = TruncCoord((m_nRows - row - 1) * h + my);
    rect.bottom = rect.top + boxHeight;
    rect.right = rect.left + boxWidth;
    // The bottom row's boxes but the one in column 4 reach a third of the
    // grid further to the right.
    if (row == 0 && column != 4) rect.right += TruncCoord((m_nColumns / 3) * w);
    AddElement(rect, text, id);
}

void CMPInfoDiagram::AddElement(const CRect& rect, const CString& text, WORD id) {
    m_aElements.Add(new CMPDiaElement(rect, text, id));
}

CMPDiaElement* CMPInfoDiagram::LastWithId(WORD id) const {
    for (INT_PTR i = m_aElements.GetSize() - 1; i >= 0; --i)
        if (m_aElements[i]->m_nId == id) return m_aElements[i];
    return nullptr;
}

BOOL CMPInfoDiagram::ConnectElements(WORD from, WORD to) {
    const CMPDiaElement* start = LastWithId(from);
    const CMPDiaElement* end = LastWithId(to);
    const CPoint a = start ? start->BottomCenter() : CPoint(0, 0);
    const CPoint b = end ? end->TopCenter() : CPoint(0, 0);
    // The origin stands for "no box". Boxes added while the window did not exist are empty
    // rectangles at the origin and are refused as well.
    if (a == CPoint(0, 0) || b == CPoint(0, 0)) return FALSE;
    // The rectangle is never normalised: a line that runs up or to the left has right < left or
    // bottom < top, and sorting the sides would change its direction.
    m_aLines.Add(new CMPDiaLines(a, b));
    return TRUE;
}

// Sets each box that has the id, but asks for no redraw; HitTestToggle does that for the box it
// flips.
void CMPInfoDiagram::SetElementState(WORD id, int state) {
    for (INT_PTR i = 0; i < m_aElements.GetSize(); ++i)
        if (m_aElements[i]->m_nId == id) m_aElements[i]->SetState(state);
}

int CMPInfoDiagram::GetElementState(WORD id) const {
    for (INT_PTR i = 0; i < m_aElements.GetSize(); ++i)
        if (m_aElements[i]->m_nId == id) return m_aElements[i]->GetState();
    return -1;
}

WORD CMPInfoDiagram::HitTestToggle(UINT, int x, int y, BOOL toggle) {
    for (INT_PTR i = 0; i < m_aElements.GetSize(); ++i) {
        CMPDiaElement* box = m_aElements[i];
        // PtInRect leaves out the right and bottom edges: a box from 84 to 116 is hit at x = 84
        // but not at 116.
        if (!box->PtInRect(CPoint(x, y))) continue;
        if (toggle) {
            const int state = box->GetState();
            if (state == 0 || state == 1) box->SetState(1 - state);
            if (GetSafeHwnd()) InvalidateRect(box, TRUE);
        }
        return box->m_nId;
    }
    return 0;
}

int CMPInfoDiagram::HitTest(int x, int y) const {
    for (INT_PTR i = 0; i < m_aElements.GetSize(); ++i)
        if (m_aElements[i]->PtInRect(CPoint(x, y))) return m_aElements[i]->m_nId;
    return -1;
}

void CMPInfoDiagram::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CFont font;
    font.CreatePointFont(90, u"Arial", &dc);
    CPen black(PS_SOLID, 1, kDiagramBlack), white(PS_SOLID, 1, kDiagramWhite);
    CBrush background(kDiagramWhite);
    CFont* oldFont = dc.SelectObject(&font);
    CPen* oldPen = dc.SelectObject(&black);
    CBrush* oldBrush = dc.SelectObject(&background);
    dc.Rectangle(0, 0, client.Width(), client.Height());
    for (INT_PTR i = 0; i < m_aElements.GetSize(); ++i) {
        const CMPDiaElement& box = *m_aElements[i];
        const bool wrap = box.m_strText.GetLength() > kSingleLineChars && box.m_nId >= kFirstWrappingId;
        DrawBox(dc, box, box, 1, 8, 8, wrap, black, white);
    }
    CPen line(PS_SOLID, m_nLineWidth, kDiagramBlack);
    dc.SelectObject(&line);
    for (INT_PTR i = 0; i < m_aLines.GetSize(); ++i) {
        const CMPDiaLines& l = *m_aLines[i];
        dc.MoveTo(l.left, l.top);
        dc.LineTo(l.right, l.bottom);
    }
    // The font, pens and brush are locals declared after dc, so they are destroyed before it and
    // have to be deselected here.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
}

// Maps window pixels to device units as x * scale plus an offset, so the layout is the one
// AddElementAt computed for the screen. The font and pens are created here in printer sizes and do
// not grow with scale.
int CMPInfoDiagram::Print(CDC* pDC, const CRect& area, double scale, BOOL measure) {
    if (!pDC) return area.bottom;
    const double cy = pDC->GetTextExtent(u"Wg", 2).cy;
    const double safeScale = scale > 0 ? scale : 1.0;
    // Moves the drawing down by half a text line: a text height of 100 at scale 4 gives 25, halved
    // to 12 units below area.top.
    const int base = area.top + TruncCoord(TruncCoord(cy / safeScale + 0.5) / 2);
    // Leaves before any drawing object is created; a bottom of 3000 at scale 4 is reported as 750.
    if (measure) return TruncCoord(area.bottom / safeScale);
    auto mapX = [&](int x) { return TruncCoord(x * scale) + area.left; };
    auto mapY = [&](int y, int shift) { return TruncCoord(y * scale) + base + shift; };
    CFont font;
    font.CreatePointFont(80, u"Arial", pDC);
    CPen black(PS_SOLID, 4, kDiagramBlack), white(PS_SOLID, 4, kDiagramWhite);
    CBrush background(kDiagramWhite);
    CFont* oldFont = pDC->SelectObject(&font);
    CPen* oldPen = pDC->SelectObject(&black);
    CBrush* oldBrush = pDC->SelectObject(&background);
    for (INT_PTR i = 0; i < m_aElements.GetSize(); ++i) {
        const CMPDiaElement& box = *m_aElements[i];
        const CRect outer(mapX(box.left), mapY(box.top, 50), mapX(box.right), mapY(box.bottom, 50));
        // The inset is one window pixel at print scale, matching the inset of 1 in OnPaint.
        // Wrapping depends on the text length alone here, not on the id.
        DrawBox(*pDC, box, outer, TruncCoord(scale), 50, 45, box.m_strText.GetLength() > kSingleLineChars,
                black, white);
    }
    pDC->SelectObject(&black);
    for (INT_PTR i = 0; i < m_aLines.GetSize(); ++i) {
        const CMPDiaLines& l = *m_aLines[i];
        pDC->MoveTo(mapX(l.left), mapY(l.top, 55));
        pDC->LineTo(mapX(l.right), mapY(l.bottom, 50));
    }
    // DrawBox leaves the last box's colours in the caller's context. They are set to black on
    // white, not to the values found on entry.
    pDC->SetBkColor(kDiagramWhite);
    pDC->SetTextColor(kDiagramBlack);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldFont);
    pDC->SelectObject(oldBrush);
    return area.bottom;
}
