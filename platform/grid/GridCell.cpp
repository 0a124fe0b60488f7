// The grid's cells: attributes with fall-back to the default cell, drawing
// and measuring.
#include "grid/GridCell.h"
#include "grid/GridCtrl.h"
#include "grid/InPlaceEdit.h"
#include "ui/controls.h"

#include <algorithm>
#include <cstring>

// Grid cells that resolve their attributes, draw and measure themselves, and start in-place
// editing. A cell answers from its own value if it has one and otherwise asks the default cell
// that the grid keeps for its kind of area. The default cell sets its own format, margin and font,
// which is where that chain ends. Draw and GetTextExtent both work with the resolved font, whose
// object is created on first use. Editing starts in Edit and is over only when OnEndEdit is
// called.
IMPLEMENT_DYNAMIC(CGridCellBase, CObject)
IMPLEMENT_DYNCREATE(CGridCell, CGridCellBase)
IMPLEMENT_DYNCREATE(CGridDefaultCell, CGridCell)

// ---- CGridCellBase ----------------------------------------------------------

CGridCellBase* CGridCellBase::GetDefaultCell() const {
    // A cell without a grid has no default cell, so callers must be ready for null.
    CGridCtrl* grid = GetGrid();
    if (!grid) return nullptr;
    return grid->GetDefaultCell(IsFixedRow(), IsFixedCol());
}

DWORD CGridCellBase::GetFormat() const {
    CGridCellBase* def = GetDefaultCell();
    // Without a grid this falls back to the same flags that the CGridDefaultCell constructor sets,
    // as GetMargin does with its 3. Change both places together.
    return def ? def->GetFormat() : (DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

LOGFONTW* CGridCellBase::GetFont() const {
    CGridCellBase* def = GetDefaultCell();
    // The pointer may belong to the default cell, which other cells share, so the caller must not
    // free it or write through it.
    return def ? def->GetFont() : nullptr;
}

CFont* CGridCellBase::GetFontObject() const {
    CGridCellBase* def = GetDefaultCell();
    return def ? def->GetFontObject() : nullptr;
}

UINT CGridCellBase::GetMargin() const {
    CGridCellBase* def = GetDefaultCell();
    return def ? def->GetMargin() : 3;
}

void CGridCellBase::operator=(const CGridCellBase& cell) {
    if (this == &cell) return;
    SetGrid(cell.GetGrid());
    SetText(cell.GetText());
    SetImage(cell.GetImage());
    SetData(cell.GetData());
    SetState(cell.GetState());
    // GetFormat and GetMargin return resolved values, so what the source merely inherits is passed
    // on as a plain value. The font differs: null is passed when the source uses the default one,
    // so that it stays inherited.
    SetFormat(cell.GetFormat());
    SetTextClr(cell.GetTextClr());
    SetBackClr(cell.GetBackClr());
    SetFont(cell.IsDefaultFont() ? nullptr : cell.GetFont());
    SetMargin(cell.GetMargin());
}

void CGridCellBase::Reset() {
    m_nState = 0;
}

BOOL CGridCellBase::GetTextRect(LPRECT pRect) {
    UINT m = GetMargin();
    // Only the sides are trimmed: a cell 60 wide with a margin of 3 leaves 54 for text. The height
    // is left alone, although GetCellExtent adds the margin there as well.
    pRect->left += m;
    pRect->right -= m;
    return TRUE;
}

CSize CGridCellBase::GetTextExtent(LPCTSTR str, CDC* pDC) {
    CGridCtrl* grid = GetGrid();
    CDC* dc = pDC;
    CDC* owned = nullptr;
    if (!dc) {
        // Without a DC the grid's window has to supply one. If there is no window either, the size
        // is zero rather than an error.
        if (!grid || !grid->GetSafeHwnd()) return CSize(0, 0);
        dc = owned = grid->GetDC();
        if (!dc) return CSize(0, 0);
    }
    CFont* old = nullptr;
    // A DC that holds the font already (one DC over a sizing pass) keeps it.
    if (CFont* f = GetFontObject(); f && ::GetCurrentObject(dc->GetSafeHdc(), OBJ_FONT) != f->GetSafeHandle())
        old = dc->SelectObject(f);
    // The extent of the widest line and the height of all lines.
    CString text(str ? str : u"");
    CSize size(0, 0);
    TEXTMETRICW tm{};
    dc->GetTextMetrics(&tm);
    int lines = 0;
    int start = 0;
    // Splits at line feeds and drops carriage returns before measuring. Empty text still counts as
    // one line, and a trailing line feed adds another, so "a\n" is two lines high.
    for (;;) {
        int nl = text.Find(u'\n', start);
        CString line = text.Mid(start, nl < 0 ? text.GetLength() - start : nl - start);
        line.Remove(u'\r');
        CSize e = dc->GetTextExtent(line);
        size.cx = std::max<int>(size.cx, e.cx);
        ++lines;
        if (nl < 0) break;
        start = nl + 1;
    }
    size.cy = std::max<int>(1, lines) * tm.tmHeight;
    // The font goes back before the DC is released. The old font is null if the right one was
    // selected already, and then there is nothing to restore.
    if (old) dc->SelectObject(old);
    if (owned) grid->ReleaseDC(owned);
    return size;
}

CSize CGridCellBase::GetCellExtent(CDC* pDC) {
    CSize s = GetTextExtent(GetText(), pDC);
    int m = (int)GetMargin();
    // The margin counts on all four sides: text of 40 x 13 with a margin of 3 needs 46 x 19.
    return CSize(s.cx + 2 * m, s.cy + 2 * m);
}

BOOL CGridCellBase::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd) {
    CGridCtrl* grid = GetGrid();
    CGridDefaultCell* def = static_cast<CGridDefaultCell*>(GetDefaultCell());
    if (!grid || !def) return FALSE;

    // Colours are settled in three steps: the cell's own, the default cell's, then the system
    // colour. CLR_DEFAULT means not set at each step.
    COLORREF fg = GetTextClr() == CLR_DEFAULT ? def->GetTextClr() : GetTextClr();
    COLORREF bk = GetBackClr() == CLR_DEFAULT ? def->GetBackClr() : GetBackClr();
    if (fg == CLR_DEFAULT) fg = GetSysColor(COLOR_WINDOWTEXT);
    if (bk == CLR_DEFAULT) bk = IsFixed() ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW);

    const bool printing = pDC->IsPrinting();
    // The focus cell of a selection keeps its colours and shows its frame.
    const bool framedFocus = IsFocused() && grid->GetFrameFocusCell() && !grid->GetListMode();
    const bool selected = !printing && !IsFixed() && IsSelected() && !framedFocus;
    if (selected) {
        bk = GetSysColor(COLOR_HIGHLIGHT);
        fg = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    // A selected cell is filled even if the caller asked for no erasing, since the highlight text
    // colour needs its background.
    if (bEraseBkgnd || selected) pDC->FillSolidRect(&rect, bk);

    if (IsFixed() && !printing) {
        // A raised heading; pressed when it heads the focus cell's row or column.
        CCellID focus = grid->GetFocusCell();
        // Only pure row or column headings can be pressed. A corner cell, fixed both ways, fails
        // both tests.
        bool tracked = grid->GetTrackFocusCell() && focus.IsValid() &&
                       ((IsFixedCol() && !IsFixedRow() && focus.row == nRow) ||
                        (IsFixedRow() && !IsFixedCol() && focus.col == nCol));
        CRect edge(rect);
        if (tracked) pDC->Draw3dRect(&edge, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHIGHLIGHT));
        else pDC->Draw3dRect(&edge, GetSysColor(COLOR_3DHIGHLIGHT), GetSysColor(COLOR_3DSHADOW));
    }
    if (IsFocused() && !IsFixed() && !printing && grid->GetFrameFocusCell() && !grid->GetListMode()) {
        CRect f(rect);
        f.right--;
        f.bottom--;
        CBrush br(RGB(0, 0, 0));
        pDC->FrameRect(&f, &br);
        // While the grid has the keys, the frame is lined with the focus mark.
        if (::GetFocus() == grid->GetSafeHwnd()) {
            f.DeflateRect(1, 1);
            if (f.Width() > 0 && f.Height() > 0) pDC->DrawFocusRect(&f);
        }
    }

    CRect text(rect);
    // The heading of the sorted column shows the order with a small triangle.
    if (IsFixedRow() && !IsFixedCol() && grid->GetHeaderSort() && grid->GetSortColumn() == nCol &&
        nRow == grid->GetFixedRowCount() - 1 && rect.Width() > 16 && rect.Height() > 8) {
        // Small rows get a smaller triangle: height 20 gives the full 4 and height 10 gives 3.
        // With 4 and a right edge of 100 the centre is 92, the triangle spans 88 to 96 and the
        // text ends at 86.
        int size = std::min<int>(4, (rect.Height() - 4) / 2);
        int cx = rect.right - 4 - size, cy = rect.top + rect.Height() / 2;
        POINT tri[3];
        if (grid->GetSortAscending()) {
            tri[0] = {cx - size, cy + size / 2};
            tri[1] = {cx + size, cy + size / 2};
            tri[2] = {cx, cy - size / 2 - 1};
        } else {
            tri[0] = {cx - size, cy - size / 2};
            tri[1] = {cx + size, cy - size / 2};
            tri[2] = {cx, cy + size / 2 + 1};
        }
        CBrush brush(GetSysColor(COLOR_3DSHADOW));
        CPen pen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
        CBrush* oldBrush = pDC->SelectObject(&brush);
        CPen* oldPen = pDC->SelectObject(&pen);
        pDC->Polygon(tri, 3);
        // The pen and brush are locals, so they must leave the DC before they are destroyed at the
        // end of this block.
        pDC->SelectObject(oldPen);
        pDC->SelectObject(oldBrush);
        text.right = cx - size - 2;
    }

    CFont* old = nullptr;
    if (CFont* font = GetFontObject()) old = pDC->SelectObject(font);
    int oldMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF oldColour = pDC->SetTextColor(fg);
    // Comes after the sort triangle has cut the right edge, so the margin is added to that gap.
    GetTextRect(&text);
    DWORD format = GetFormat();
    LPCTSTR str = GetText();
    // DT_NOPREFIX is added whatever the format says, so an ampersand in a cell is shown as typed.
    if (str && *str) pDC->DrawText(str, -1, &text, format | DT_NOPREFIX);
    pDC->SetTextColor(oldColour);
    pDC->SetBkMode(oldMode);
    if (old) pDC->SelectObject(old);
    return TRUE;
}

// ---- CGridCell --------------------------------------------------------------

CGridCell::CGridCell() = default;

CGridCell::~CGridCell() {
    // The cell owns its LOGFONTW and the font made from it. The editor is left out because it owns
    // itself.
    delete m_plfFont;
    delete m_pFontObject;
}

void CGridCell::SetFont(const LOGFONTW* plf) {
    // The cached font was built from the old description, so it goes first and GetFontObject makes
    // a new one when asked. Font pointers handed out earlier become invalid. Null puts the cell
    // back on the default font.
    delete m_pFontObject;
    m_pFontObject = nullptr;
    if (!plf) {
        delete m_plfFont;
        m_plfFont = nullptr;
        return;
    }
    if (!m_plfFont) m_plfFont = new LOGFONTW;
    std::memcpy(m_plfFont, plf, sizeof(LOGFONTW));
}

DWORD CGridCell::GetFormat() const {
    // A flag is needed because 0 is a valid format (DT_LEFT with DT_TOP). The margin has its own
    // flag for the same reason.
    return m_bFormatSet ? m_nFormat : CGridCellBase::GetFormat();
}

LOGFONTW* CGridCell::GetFont() const {
    return m_plfFont ? m_plfFont : CGridCellBase::GetFont();
}

CFont* CGridCell::GetFontObject() const {
    if (!m_plfFont) return CGridCellBase::GetFontObject();
    // Created on first use, and only for cells with a font of their own; the rest share the
    // default cell's object. The cell keeps ownership of what it returns.
    if (!m_pFontObject) {
        m_pFontObject = new CFont;
        m_pFontObject->CreateFontIndirect(m_plfFont);
    }
    return m_pFontObject;
}

UINT CGridCell::GetMargin() const {
    return m_bMarginSet ? m_nMargin : CGridCellBase::GetMargin();
}

// Returns all attributes to inherited or empty. The grid pointer and a running edit are not
// touched.
void CGridCell::Reset() {
    CGridCellBase::Reset();
    m_strText.Empty();
    m_nImage = -1;
    m_lParam = 0;
    m_bFormatSet = false;
    m_nFormat = 0;
    m_crFgClr = m_crBkClr = CLR_DEFAULT;
    SetFont(nullptr);
    m_bMarginSet = false;
    m_nMargin = 0;
}

BOOL CGridCell::Edit(int nRow, int nCol, CRect rect, CPoint, UINT nID, UINT nChar) {
    if (m_bEditing) {
        // Already editing: the character goes to the editor.
        if (m_pEditWnd && m_pEditWnd->GetSafeHwnd()) m_pEditWnd->SendMessage(WM_CHAR, nChar);
        return TRUE;
    }
    if (!m_pGrid || !m_pGrid->GetSafeHwnd()) return FALSE;
    DWORD format = GetFormat();
    // DT_RIGHT is tested before DT_CENTER, so right alignment wins if both are set. With neither,
    // the editor is left aligned.
    DWORD style = (format & DT_RIGHT) ? ES_RIGHT : ((format & DT_CENTER) ? ES_CENTER : ES_LEFT);
    // Set before the editor exists, so a call that arrives during its creation finds the flag and
    // does not start a second one. That is why the branch above also checks the pointer.
    m_bEditing = TRUE;
    // The editor owns itself; the grid clears this pointer when it reports its end.
    m_pEditWnd = new CInPlaceEdit(m_pGrid, rect, style, nID, nRow, nCol, GetText(), nChar);
    return TRUE;
}

void CGridCell::EndEdit() {
    // An editor ends when it loses the focus; it reports the end to the grid.
    if (m_pEditWnd && m_pEditWnd->GetSafeHwnd() && m_pGrid && m_pGrid->GetSafeHwnd()) m_pGrid->SetFocus();
}

void CGridCell::OnEndEdit() {
    // Only forgets the editor and does not delete it. Until this runs, Edit keeps sending
    // characters to the old editor instead of opening a new one.
    m_bEditing = FALSE;
    m_pEditWnd = nullptr;
}

// ---- CGridDefaultCell -------------------------------------------------------

CGridDefaultCell::CGridDefaultCell() {
    m_nFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    // With both flags set, GetFormat and GetMargin answer from this cell and do not ask for a
    // default cell again.
    m_bFormatSet = true;
    m_nMargin = 3;
    m_bMarginSet = true;
    m_crFgClr = CLR_DEFAULT;
    m_crBkClr = CLR_DEFAULT;
    m_lf.lfHeight = -13;
    m_lf.lfWeight = FW_NORMAL;
    m_lf.lfCharSet = DEFAULT_CHARSET;
    const char16_t face[] = u"MS Sans Serif";
    // The size is in bytes and includes the terminator: 14 characters of 2 bytes make 28, within
    // the 32 characters of lfFaceName.
    std::memcpy(m_lf.lfFaceName, face, sizeof(face));
    m_Size = CSize(60, 20);
}

CGridDefaultCell::~CGridDefaultCell() = default;

void CGridDefaultCell::SetFont(const LOGFONTW* plf) {
    // Null is ignored here, unlike in CGridCell: this cell is what others fall back on, so it must
    // always have a font.
    if (!plf) return;
    std::memcpy(&m_lf, plf, sizeof(LOGFONTW));
    // The old font is deleted only if it was made; the next GetFontObject builds one from the new
    // description. The address returned there stays the same, but the handle behind it changes.
    if (m_bFontMade) m_Font.DeleteObject();
    m_bFontMade = false;
}

CFont* CGridDefaultCell::GetFontObject() const {
    if (!m_bFontMade) {
        m_Font.CreateFontIndirect(&m_lf);
        m_bFontMade = true;
    }
    return &m_Font;
}
