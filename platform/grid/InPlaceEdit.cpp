// CInPlaceEdit: the grid's in-place text editor.
#include "grid/InPlaceEdit.h"
#include "grid/GridCtrl.h"
#include "ui/controls.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CInPlaceEdit, CEdit)

BEGIN_MESSAGE_MAP(CInPlaceEdit, CEdit)
ON_WM_KILLFOCUS()
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

BOOL CInPlaceEdit::m_bEnding = FALSE;

CInPlaceEdit::CInPlaceEdit(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                           CString sInitText, UINT nFirstChar)
    : m_nRow(nRow), m_nColumn(nColumn), m_sInitText(sInitText), m_bExitOnArrows(nFirstChar != VK_LBUTTON),
      m_Rect(rect) {
    DWORD style = dwStyle | WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
    if (!CEdit::Create(style, rect, pParent, nID)) return;
    if (pParent) SendMessage(WM_SETFONT, pParent->SendMessage(WM_GETFONT), 0);
    SetWindowText(sInitText);
    SetFocus();
    switch (nFirstChar) {
    case VK_LBUTTON:
    case VK_RETURN:
        SetSel(sInitText.GetLength(), sInitText.GetLength());
        return;
    case VK_BACK:
        SetSel(sInitText.GetLength(), sInitText.GetLength());
        break;
    case VK_TAB:
    case VK_SPACE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        SetSel(0, -1);
        return;
    default:
        SetSel(0, -1);
        break;
    }
    // The character that started editing is its first input.
    PostMessage(nFirstChar < 128 ? WM_CHAR : WM_IME_CHAR, nFirstChar);
}

CInPlaceEdit::~CInPlaceEdit() = default;

void CInPlaceEdit::PostNcDestroy() {
    delete this;
}

BOOL CInPlaceEdit::PreTranslateMessage(MSG* pMsg) {
    // No Alt+key reaches the dialog while editing.
    if (pMsg->message == WM_SYSCHAR) return TRUE;
    return CEdit::PreTranslateMessage(pMsg);
}

UINT CInPlaceEdit::OnGetDlgCode() {
    return DLGC_WANTALLKEYS;
}

void CInPlaceEdit::OnKillFocus(CWnd* pNewWnd) {
    CEdit::OnKillFocus(pNewWnd);
    EndEdit();
}

void CInPlaceEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_TAB || nChar == VK_RETURN) {
        m_nLastChar = nChar;
        if (CWnd* parent = GetParent()) parent->SetFocus();
        return;
    }
    if (nChar == VK_ESCAPE) {
        SetWindowText(m_sInitText);
        m_nLastChar = nChar;
        if (CWnd* parent = GetParent()) parent->SetFocus();
        return;
    }
    CEdit::OnChar(nChar, nRepCnt, nFlags);
    Widen();
}

void CInPlaceEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    const bool moveKey = nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_DOWN || nChar == VK_UP ||
                         nChar == VK_RIGHT || nChar == VK_LEFT;
    if (moveKey && (m_bExitOnArrows || GetKeyState(VK_CONTROL) < 0)) {
        m_nLastChar = nChar;
        if (CWnd* parent = GetParent()) parent->SetFocus();
        return;
    }
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CInPlaceEdit::Widen() {
    CString text;
    GetWindowText(text);
    text += u"  ";
    CClientDC dc(this);
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    CSize size = dc.GetTextExtent(text);
    if (old) dc.SelectObject(old);
    if (size.cx <= m_Rect.Width()) return;
    CWnd* parent = GetParent();
    CRect client;
    if (parent) parent->GetClientRect(&client);
    m_Rect.right = parent ? std::min<long>(m_Rect.left + size.cx, client.right) : m_Rect.left + size.cx;
    MoveWindow(&m_Rect);
}

void CInPlaceEdit::EndEdit() {
    if (m_bEnding) return;
    m_bEnding = TRUE;
    CString text;
    GetWindowText(text);
    GV_DISPINFO di{};
    di.hdr.hwndFrom = GetSafeHwnd();
    di.hdr.idFrom = (UINT_PTR)GetDlgCtrlID();
    di.hdr.code = GVN_ENDLABELEDIT;
    di.item.mask = GVIF_TEXT | GVIF_PARAM;
    di.item.row = m_nRow;
    di.item.col = m_nColumn;
    di.item.strText = text;
    di.item.lParam = (LPARAM)m_nLastChar;
    CWnd* owner = GetOwner();
    if (!owner || !owner->GetSafeHwnd()) owner = GetParent();
    if (owner && owner->GetSafeHwnd()) owner->SendMessage(WM_NOTIFY, di.hdr.idFrom, (LPARAM)&di);
    if (::IsWindow(GetSafeHwnd())) SendMessage(WM_CLOSE);
    m_bEnding = FALSE;
}
