/*
 * Draws a block of bytes as rows of hex digits and characters, and lets keyboard and mouse
 * overwrite them in place; editing leaves the number of bytes as it was. Key and mouse handlers
 * turn their input into a byte offset and pass it to MoveCaret, which clamps it, updates the
 * selection and scrolls through MakeVisible and UpdateScroll. State changes are followed by
 * Invalidate, and OnPaint draws from the members. Layout and hit testing share the character cell
 * found by Measure, so it must be current before rows are counted or positions computed.
 */
#include "kits/hex_edit.h"

#include "mfc/gdiobj.h"
#include "mfc/wnd_msgmap.h"

#include <algorithm>

namespace {

// Pixels left free around the content; VisibleRows takes it off twice, for top and bottom.
constexpr int kMargin = 2;

// Registered once, so that dialog templates can name the class.
void RegisterHexClass() {
    // The initialiser of a local static runs once, so further controls do not register the class
    // again.
    static bool done = [] {
        WNDCLASSW wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
        wc.lpszClassName = HEXEDIT_CLASSNAME;
        return RegisterClassW(&wc) != 0;
    }();
    (void)done;
}

// Gives 0 to 15, or -1 for a character that is no hex digit, which OnChar uses to ignore the key;
// 'b' gives 11.
int HexValue(UINT ch) {
    if (ch >= '0' && ch <= '9') return (int)(ch - '0');
    if (ch >= 'a' && ch <= 'f') return (int)(ch - 'a' + 10);
    if (ch >= 'A' && ch <= 'F') return (int)(ch - 'A' + 10);
    return -1;
}

} // namespace

IMPLEMENT_DYNAMIC(CHexEditBase, CWnd)
BEGIN_MESSAGE_MAP(CHexEditBase, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_WM_GETDLGCODE()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_MOUSEWHEEL()
ON_WM_VSCROLL()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CHexEditBase::CHexEditBase() { RegisterHexClass(); }
CHexEditBase::~CHexEditBase() = default;

// Adds the child and scroll bar styles whatever the caller passes, since UpdateScroll works on the
// window's own vertical bar.
BOOL CHexEditBase::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(HEXEDIT_CLASSNAME, u"", dwStyle | WS_CHILD | WS_VSCROLL, rect, pParentWnd, nID);
}

// ---- data and layout -------------------------------------------------------------------

void CHexEditBase::SetData(const BYTE* pData, UINT nLength, BOOL bUpdate) {
    // With a null pointer the length must become 0, so that the range copied below is empty.
    if (!pData) nLength = 0;
    m_data.assign(pData, pData + nLength);
    // Offsets into the old data may lie beyond the new data, and OnChar indexes with the caret
    // without checking it.
    m_nCaret = m_nSelAnchor = m_nSelEnd = 0;
    m_bLowNibble = FALSE;
    m_nTopRow = 0;
    // The cell height goes into VisibleRows, so measuring comes before the scroll update.
    Measure();
    UpdateScroll();
    if (bUpdate && GetSafeHwnd()) Invalidate();
}

UINT CHexEditBase::GetData(BYTE* pBuffer, UINT nBufferLength) const {
    if (!pBuffer) return 0;
    UINT n = std::min<UINT>(nBufferLength, (UINT)m_data.size());
    std::copy_n(m_data.begin(), n, pBuffer);
    return n;
}

void CHexEditBase::SetAdrSize(UINT nAdrSize, BOOL bUpdate) {
    // This is a minimum width: OnPaint pads shorter addresses with zeros, and longer ones print
    // with all their digits.
    m_nAdrSize = std::clamp<UINT>(nAdrSize, 1, 8);
    if (bUpdate && GetSafeHwnd()) Invalidate();
}

void CHexEditBase::SetShowAddress(BOOL bShow, BOOL bUpdate) {
    m_bShowAddress = bShow;
    if (bUpdate && GetSafeHwnd()) Invalidate();
}

void CHexEditBase::SetShowAscii(BOOL bShow, BOOL bUpdate) {
    m_bShowAscii = bShow;
    // The caret must not stay in a column that is no longer drawn, where typing would replace
    // whole bytes.
    if (!bShow) m_bInAscii = FALSE;
    if (bUpdate && GetSafeHwnd()) Invalidate();
}

void CHexEditBase::SetBytesPerRow(UINT nBytesPerRow, BOOL bUpdate) {
    // Row and column computations divide by this value, so it must not become 0.
    m_nBytesPerRow = std::max<UINT>(nBytesPerRow, 1);
    // UpdateScroll does nothing without a window, so the top row is brought back into range here
    // first. The row number is kept, not the byte it began with.
    m_nTopRow = std::min(m_nTopRow, RowCount() ? RowCount() - 1 : 0);
    UpdateScroll();
    if (bUpdate && GetSafeHwnd()) Invalidate();
}

void CHexEditBase::SetReadonly(BOOL bReadonly, BOOL bUpdate) {
    // Blocks typing in OnChar and changes the background; caret moves, selection and SetData still
    // work.
    m_bReadonly = bReadonly;
    if (bUpdate && GetSafeHwnd()) Invalidate();
}

UINT CHexEditBase::RowCount() const {
    // Rounds up, so a partly filled last row counts: 17 bytes at 8 per row give (17 + 7) / 8 = 3.
    // Empty data gives 0, which callers test before subtracting 1.
    return ((UINT)m_data.size() + m_nBytesPerRow - 1) / m_nBytesPerRow;
}

UINT CHexEditBase::VisibleRows() const {
    if (!GetSafeHwnd()) return 1;
    CRect rc;
    GetClientRect(&rc);
    // Counts whole rows, at least one so that paging still moves in a tiny window. A height of 100
    // with 14-pixel rows gives 96 / 14 = 6.
    return (UINT)std::max(1, (rc.Height() - 2 * kMargin) / m_cy);
}

// The address takes its digits plus two blank cells. With 4 digits and cells 8 wide the hex column
// starts at 2 + 6 * 8 = 50.
int CHexEditBase::HexLeft() const { return kMargin + (m_bShowAddress ? (int)(m_nAdrSize + 2) * m_cx : 0); }
// Three cells for each byte and one more as a gap; 8 bytes from 50 on put this column at 50 + 25 *
// 8 = 250.
int CHexEditBase::AsciiLeft() const { return HexLeft() + (int)(m_nBytesPerRow * 3 + 1) * m_cx; }

// A byte takes three cells, two digits and a blank. With the default layout and top row 0, the low
// digit of byte 10 is in row 1, column 2, at x = 50 + 7 * 8 = 106 and y = 2 + 14 = 16. Bytes above
// the top row get positions above the content, hence the signed arithmetic.
CPoint CHexEditBase::HexCellPos(UINT nByte, BOOL bLowNibble) const {
    int row = (int)(nByte / m_nBytesPerRow) - (int)m_nTopRow;
    int col = (int)(nByte % m_nBytesPerRow);
    return CPoint(HexLeft() + (col * 3 + (bLowNibble ? 1 : 0)) * m_cx, kMargin + row * m_cy);
}

CPoint CHexEditBase::AsciiCellPos(UINT nByte) const {
    int row = (int)(nByte / m_nBytesPerRow) - (int)m_nTopRow;
    return CPoint(AsciiLeft() + (int)(nByte % m_nBytesPerRow) * m_cx, kMargin + row * m_cy);
}

void CHexEditBase::Measure() {
    if (!GetSafeHwnd()) return;
    CClientDC dc(this);
    CFont* font = GetFont();
    // The same choice of font as in OnPaint; if the two differed, the text would not fit the
    // cells.
    CGdiObject* old = font ? (CGdiObject*)dc.SelectObject(font) : dc.SelectStockObject(ANSI_FIXED_FONT);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    CSize digit = dc.GetTextExtent(u"0", 1);
    // Both cell sizes are used as divisors, so neither may be 0.
    m_cx = std::max<int>(1, digit.cx);
    m_cy = std::max<int>(1, tm.tmHeight);
    if (old) dc.SelectObject(old);
}

void CHexEditBase::UpdateScroll() {
    if (!GetSafeHwnd()) return;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = RowCount() ? (int)RowCount() - 1 : 0;
    si.nPage = VisibleRows();
    // The highest top row that still fills the page: 20 rows with 6 visible give 14. With fewer
    // rows than the page it is 0.
    UINT maxTop = RowCount() > si.nPage ? RowCount() - si.nPage : 0;
    // Callers may leave the top row too high, for example after the data shrinks or the window
    // grows; it is corrected here.
    m_nTopRow = std::min(m_nTopRow, maxTop);
    si.nPos = (int)m_nTopRow;
    SetScrollInfo(SB_VERT, &si, TRUE);
}

// ---- caret and selection ------------------------------------------------------------------

void CHexEditBase::SetSel(UINT nStart, UINT nEnd, BOOL bMakeVisible) {
    UINT size = (UINT)m_data.size();
    // The end of a selection is exclusive, so both ends may equal the size. They are stored in the
    // order given, and GetSel sorts them.
    m_nSelAnchor = std::min(nStart, size);
    m_nSelEnd = std::min(nEnd, size);
    // The caret needs a byte to stand on: with 10 bytes, SetSel(2, 10) puts it on byte 9, while
    // SetSel(2, 5) puts it on byte 5.
    m_nCaret = std::min(m_nSelEnd, size ? size - 1 : 0);
    m_bLowNibble = FALSE;
    if (bMakeVisible) MakeVisible();
    if (GetSafeHwnd()) Invalidate();
}

void CHexEditBase::GetSel(UINT& nStart, UINT& nEnd) const {
    // Extending to the left puts the moving end below the anchor, so the two are sorted for the
    // caller.
    nStart = std::min(m_nSelAnchor, m_nSelEnd);
    nEnd = std::max(m_nSelAnchor, m_nSelEnd);
}

// Moves the caret to nByte (clamped to the data); with bExtend the
// selection grows from its anchor, else it collapses onto the caret.
void CHexEditBase::MoveCaret(long long nByte, BOOL bLowNibble, BOOL bExtend) {
    // Without data there is no byte to stand on, and the last offset below would be -1.
    if (m_data.empty()) return;
    long long last = (long long)m_data.size() - 1;
    // Callers pass offsets beyond either end and rely on this clamping. Before the start the caret
    // goes to the first digit; past the end it keeps the requested digit in the hex column.
    if (nByte < 0) nByte = 0, bLowNibble = FALSE;
    if (nByte > last) nByte = last, bLowNibble = m_bInAscii ? FALSE : bLowNibble;
    m_nCaret = (UINT)nByte;
    m_bLowNibble = bLowNibble;
    // The byte under the caret is included when it is at or after the anchor. With anchor 5,
    // moving to byte 7 gives the end 8 and selects 5 to 7; moving to byte 3 gives the end 3 and
    // selects 3 and 4.
    if (bExtend)
        m_nSelEnd = m_nCaret + 1 > m_nSelAnchor ? m_nCaret + 1 : m_nCaret;
    else
        m_nSelAnchor = m_nSelEnd = m_nCaret;
    MakeVisible();
    Invalidate();
}

void CHexEditBase::MakeVisible() {
    if (!GetSafeHwnd()) return;
    // Scrolls just far enough: with top row 0 and 6 visible rows, a caret in row 9 makes the top
    // row 9 - 6 + 1 = 4.
    UINT row = m_nCaret / m_nBytesPerRow, page = VisibleRows();
    if (row < m_nTopRow)
        m_nTopRow = row;
    else if (row >= m_nTopRow + page)
        m_nTopRow = row - page + 1;
    UpdateScroll();
}

// The notification is sent, not posted, so the parent's handler runs before OnChar moves the caret
// on.
void CHexEditBase::Changed() {
    Invalidate();
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), EN_CHANGE), (LPARAM)m_hWnd);
}

// ---- painting ----------------------------------------------------------------------------

BOOL CHexEditBase::OnEraseBkgnd(CDC*) { return TRUE; }

void CHexEditBase::OnPaint() {
    // Measured at each paint, so that a changed window font is picked up.
    Measure();
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // OnEraseBkgnd leaves the background alone, so the whole client area is filled here.
    dc.FillSolidRect(&rc, ::GetSysColor(m_bReadonly ? COLOR_BTNFACE : COLOR_WINDOW));
    CFont* font = GetFont();
    CGdiObject* old = font ? (CGdiObject*)dc.SelectObject(font) : dc.SelectStockObject(ANSI_FIXED_FONT);
    dc.SetBkMode(TRANSPARENT);
    UINT selA, selB;
    GetSel(selA, selB);
    const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT), hiText = ::GetSysColor(COLOR_HIGHLIGHTTEXT),
                   hiBack = ::GetSysColor(COLOR_HIGHLIGHT), adr = RGB(0, 0, 160);
    // One more than the whole rows, for a row cut off at the bottom edge.
    UINT rows = VisibleRows() + 1;
    BOOL focused = ::GetFocus() == m_hWnd;
    for (UINT r = m_nTopRow; r < RowCount() && r < m_nTopRow + rows; ++r) {
        int y = kMargin + (int)(r - m_nTopRow) * m_cy;
        if (m_bShowAddress) {
            CString a;
            // The address is the offset of the row's first byte: row 3 at 8 bytes per row shows
            // 0018 with 4 digits.
            a.Format(u"%0*X", (int)m_nAdrSize, r * m_nBytesPerRow);
            dc.SetTextColor(adr);
            dc.TextOut(kMargin, y, a);
        }
        for (UINT c = 0; c < m_nBytesPerRow; ++c) {
            UINT i = r * m_nBytesPerRow + c;
            if (i >= m_data.size()) break;
            bool sel = i >= selA && i < selB;
            CPoint h = HexCellPos(i, FALSE);
            CString hex;
            hex.Format(u"%02X", m_data[i]);
            if (sel) dc.FillSolidRect(h.x, y, 2 * m_cx, m_cy, hiBack);
            // This colour also serves the character drawn below, so a selected byte is highlighted
            // in both columns.
            dc.SetTextColor(sel ? hiText : text);
            dc.TextOut(h.x, y, hex);
            if (m_bShowAscii) {
                CPoint a = AsciiCellPos(i);
                // Bytes outside printable ASCII, 0x20 to 0x7E, appear as a dot.
                char16_t ch = m_data[i] >= 0x20 && m_data[i] < 0x7F ? (char16_t)m_data[i] : u'.';
                if (sel) dc.FillSolidRect(a.x, y, m_cx, m_cy, hiBack);
                dc.TextOut(a.x, y, &ch, 1);
            }
        }
    }
    // The caret: a bar under the digit or character it stands on.
    if (focused && !m_data.empty()) {
        CPoint p = m_bInAscii ? AsciiCellPos(m_nCaret) : HexCellPos(m_nCaret, m_bLowNibble);
        dc.FillSolidRect(p.x, p.y + m_cy - 2, m_cx, 2, text);
    }
    if (old) dc.SelectObject(old);
}

// ---- keyboard ----------------------------------------------------------------------------

UINT CHexEditBase::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

void CHexEditBase::OnChar(UINT nChar, UINT, UINT) {
    // Codes below 0x20 are control characters such as Backspace or Enter, not input for a byte.
    if (m_bReadonly || m_data.empty() || nChar < 0x20) return;
    if (m_bInAscii) {
        if (nChar > 0xFF) return;
        m_data[m_nCaret] = (BYTE)nChar;
        Changed();
        MoveCaret((long long)m_nCaret + 1, FALSE, FALSE);
        return;
    }
    int v = HexValue(nChar);
    if (v < 0) return;
    // The reference is not used after Changed, whose parent handler may replace the data through
    // SetData.
    BYTE& b = m_data[m_nCaret];
    // Replaces one digit and keeps the other: typing F then 1 over 3A gives FA, then F1.
    b = m_bLowNibble ? (BYTE)((b & 0xF0) | v) : (BYTE)((b & 0x0F) | (v << 4));
    Changed();
    // The caret stays on the last digit of the data.
    if (m_bLowNibble)
        MoveCaret(m_nCaret + 1 < m_data.size() ? (long long)m_nCaret + 1 : m_nCaret, m_nCaret + 1 >= m_data.size(),
                  FALSE);
    else
        MoveCaret(m_nCaret, TRUE, FALSE);
}

void CHexEditBase::OnKeyDown(UINT nChar, UINT, UINT) {
    BOOL shift = ::GetKeyState(VK_SHIFT) < 0;
    // Signed and wide, so that stepping back from a small offset goes negative and MoveCaret can
    // clamp it.
    long long pos = m_nCaret, row = m_nBytesPerRow, page = (long long)VisibleRows() * row;
    switch (nChar) {
    case VK_LEFT:
        // Without Shift the caret walks digit by digit in the hex column; with Shift it moves by
        // whole bytes, as the selection does.
        if (!m_bInAscii && m_bLowNibble && !shift)
            MoveCaret(pos, FALSE, FALSE);
        else
            MoveCaret(pos - 1, !m_bInAscii && !shift && pos > 0, shift);
        break;
    case VK_RIGHT:
        if (!m_bInAscii && !m_bLowNibble && !shift)
            MoveCaret(pos, TRUE, FALSE);
        else
            MoveCaret(pos + 1, FALSE, shift);
        break;
    // In the first row Up stays where it is, whereas Page Up goes on to byte 0 through the
    // clamping.
    case VK_UP: MoveCaret(pos - row < 0 ? pos : pos - row, m_bLowNibble, shift); break;
    case VK_DOWN: MoveCaret(pos + row, m_bLowNibble, shift); break;
    case VK_PRIOR: MoveCaret(pos - page, m_bLowNibble, shift); break;
    case VK_NEXT: MoveCaret(pos + page, m_bLowNibble, shift); break;
    // Home and End work within the row, from byte 13 at 8 per row to 8 and 15; with Ctrl they go
    // to the ends of the data.
    case VK_HOME: MoveCaret(::GetKeyState(VK_CONTROL) < 0 ? 0 : pos - pos % row, FALSE, shift); break;
    case VK_END:
        MoveCaret(::GetKeyState(VK_CONTROL) < 0 ? (long long)m_data.size() : pos - pos % row + row - 1, FALSE, shift);
        break;
    case VK_TAB:
        if (m_bShowAscii) {
            m_bInAscii = !m_bInAscii;
            m_bLowNibble = FALSE;
            Invalidate();
        }
        break;
    default: break;
    }
}

// ---- mouse and scrolling -------------------------------------------------------------------

BOOL CHexEditBase::HitTest(CPoint pt, UINT& nByte, BOOL& bLow, BOOL& bAscii) const {
    if (m_data.empty()) return FALSE;
    int row = (pt.y - kMargin) / m_cy + (int)m_nTopRow;
    // Division rounds towards zero, so a point just above the margin would count as the top row.
    // Taking the row before it lets an upward drag scroll.
    if (pt.y < kMargin) row = (int)m_nTopRow - 1;
    int col;
    if (m_bShowAscii && pt.x >= AsciiLeft()) {
        bAscii = TRUE;
        bLow = FALSE;
        col = (pt.x - AsciiLeft()) / m_cx;
    } else {
        bAscii = FALSE;
        int digit = (pt.x - HexLeft()) / m_cx;
        if (pt.x < HexLeft()) digit = 0;
        col = digit / 3;
        // The blank after a byte counts as its second digit: cell 7 is the low digit of column 2,
        // and so is the blank cell 8.
        bLow = digit % 3 != 0;
    }
    col = std::clamp(col, 0, (int)m_nBytesPerRow - 1);
    long long i = (long long)std::max(row, 0) * m_nBytesPerRow + col;
    // Points below or behind the data hit the last byte.
    nByte = (UINT)std::min<long long>(i, (long long)m_data.size() - 1);
    return TRUE;
}

void CHexEditBase::OnLButtonDown(UINT, CPoint point) {
    SetFocus();
    UINT i;
    BOOL low, ascii;
    if (!HitTest(point, i, low, ascii)) return;
    m_bInAscii = ascii;
    BOOL extend = ::GetKeyState(VK_SHIFT) < 0;
    MoveCaret(i, low, extend);
    m_bDragging = TRUE;
    // With the mouse captured, moves and the button release arrive even outside the window, so the
    // drag can end there.
    SetCapture();
}

void CHexEditBase::OnMouseMove(UINT, CPoint point) {
    if (!m_bDragging) return;
    UINT i;
    BOOL low, ascii;
    // Moving within the clicked byte selects nothing. Once a selection exists, coming back to that
    // byte still updates it: from 5 to 7 and back leaves byte 5 selected.
    if (HitTest(point, i, low, ascii) && (i != m_nCaret || m_nSelEnd != m_nSelAnchor)) MoveCaret(i, FALSE, TRUE);
}

void CHexEditBase::OnLButtonUp(UINT, CPoint) {
    if (m_bDragging) {
        m_bDragging = FALSE;
        ::ReleaseCapture();
    }
}

BOOL CHexEditBase::OnMouseWheel(UINT, short zDelta, CPoint) {
    // Three lines per wheel message; only the sign of zDelta counts.
    OnVScroll(zDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 0, nullptr);
    OnVScroll(zDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 0, nullptr);
    OnVScroll(zDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 0, nullptr);
    return TRUE;
}

void CHexEditBase::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    long long top = m_nTopRow, page = VisibleRows();
    switch (nSBCode) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = RowCount(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: top = nPos; break;
    // Other codes, such as the end of scrolling, change nothing and need no redraw.
    default: return;
    }
    long long maxTop = std::max<long long>(0, (long long)RowCount() - page);
    // The steps above may overshoot either end; SB_BOTTOM relies on it. The caret stays on its
    // byte, even out of view.
    m_nTopRow = (UINT)std::clamp<long long>(top, 0, maxTop);
    UpdateScroll();
    Invalidate();
}

void CHexEditBase::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    Measure();
    UpdateScroll();
}

void CHexEditBase::OnSetFocus(CWnd* pOldWnd) {
    CWnd::OnSetFocus(pOldWnd);
    // The caret bar is drawn only with the focus, so gaining or losing it needs a repaint.
    Invalidate();
}

void CHexEditBase::OnKillFocus(CWnd* pNewWnd) {
    CWnd::OnKillFocus(pNewWnd);
    Invalidate();
}
