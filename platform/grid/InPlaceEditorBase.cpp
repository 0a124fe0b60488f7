// CGridInPlaceEditor: start, end keys, widening and the end notification.
#include "grid/InPlaceEditorBase.h"

#include "grid/GridCtrl.h"
#include "ui/controls.h"

#include <algorithm>

// Runs one cell edit from window creation to the end notification. Start creates the control,
// fills it and may post the first key back to it; OnChar and OnKeyDown then pass input on or call
// Finish. Finish records the key and moves the focus, and the loss of focus runs EndEdit, which
// notifies and closes the window. PostNcDestroy deletes the object, so an editor must be created
// with new.
IMPLEMENT_DYNAMIC(CGridInPlaceEditor, CEdit)

BEGIN_MESSAGE_MAP(CGridInPlaceEditor, CEdit)
ON_WM_KILLFOCUS()
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CGridInPlaceEditor::CGridInPlaceEditor(int nRow, int nColumn, const CString& sInitText, UINT nFirstChar,
                                       const CRect& rect)
    : m_nRow(nRow), m_nColumn(nColumn), m_sInitText(sInitText), m_bExitOnArrows(nFirstChar != VK_LBUTTON),
      m_Rect(rect) {}

CGridInPlaceEditor::~CGridInPlaceEditor() = default;

void CGridInPlaceEditor::Start(CWnd* pParent, DWORD dwStyle, UINT nID, UINT nFirstChar) {
    if (!CEdit::Create(dwStyle | WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, m_Rect, pParent, nID))
        return;
    if (pParent) SendMessage(WM_SETFONT, pParent->SendMessage(WM_GETFONT), 0);
    SetWindowText(m_sInitText);
    SetFocus();
    const int end = m_sInitText.GetLength();
    // Cases that return only place the caret or select the text; cases that break also post the
    // key. Typing x therefore replaces the selected text, while Backspace starts with the caret at
    // the end and acts on the last character.
    switch (nFirstChar) {
    case VK_LBUTTON:
    case VK_RETURN:
        SetSel(end, end);
        return;
    case VK_BACK:
        SetSel(end, end);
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
    // The key that started editing is its first input.
    PostMessage(nFirstChar < 128 ? WM_CHAR : WM_IME_CHAR, nFirstChar);
}

void CGridInPlaceEditor::PostNcDestroy() {
    delete this;
}

BOOL CGridInPlaceEditor::PreTranslateMessage(MSG* pMsg) {
    // No Alt+key reaches the dialog while editing.
    if (pMsg->message == WM_SYSCHAR) return TRUE;
    return CEdit::PreTranslateMessage(pMsg);
}

UINT CGridInPlaceEditor::OnGetDlgCode() {
    // Stops a dialog from taking Tab, Enter, Escape and the arrows for itself, so that they reach
    // OnChar and OnKeyDown.
    return DLGC_WANTALLKEYS;
}

void CGridInPlaceEditor::OnKillFocus(CWnd* pNewWnd) {
    CEdit::OnKillFocus(pNewWnd);
    EndEdit();
}

void CGridInPlaceEditor::Finish(UINT nKey) {
    // Must be set before the focus moves: SetFocus runs OnKillFocus and EndEdit before it returns,
    // and the editor may be deleted by then, so callers return at once.
    m_nLastKey = nKey;
    if (CWnd* parent = GetParent()) parent->SetFocus();
}

void CGridInPlaceEditor::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_TAB || nChar == VK_RETURN) {
        Finish(nChar);
        return;
    }
    if (nChar == VK_ESCAPE) {
        // Restored first, so that the notification carries the original text.
        SetWindowText(m_sInitText);
        Finish(VK_ESCAPE);
        return;
    }
    if (AcceptsChar(nChar) && TypeChar(nChar, nRepCnt, nFlags)) Widen();
}

bool CGridInPlaceEditor::TypeChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CEdit::OnChar(nChar, nRepCnt, nFlags);
    return true;
}

void CGridInPlaceEditor::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    const bool moveKey = nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_DOWN || nChar == VK_UP ||
                         nChar == VK_RIGHT || nChar == VK_LEFT;
    // GetKeyState is negative while Ctrl is down.
    if (moveKey && (m_bExitOnArrows || GetKeyState(VK_CONTROL) < 0)) {
        Finish(nChar);
        return;
    }
    if (DropsKeyDown(nChar)) return;
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CGridInPlaceEditor::Widen() {
    CString text;
    GetWindowText(text);
    text += u"  ";
    CClientDC dc(this);
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    const CSize size = dc.GetTextExtent(text);
    if (old) dc.SelectObject(old);
    // With left 100 and width 60, a measured 80 moves the right edge to 180, or to 170 if the
    // parent's client area ends there.
    if (size.cx <= m_Rect.Width()) return;
    m_Rect.right = m_Rect.left + size.cx;
    if (CWnd* parent = GetParent()) {
        CRect client;
        parent->GetClientRect(&client);
        m_Rect.right = std::min<long>(m_Rect.right, client.right);
    }
    MoveWindow(&m_Rect);
}

void NotifyEndOfInPlaceEdit(CWnd& editor, int nRow, int nColumn, const CString& text, UINT nLastKey) {
    GV_DISPINFO di{};
    di.hdr.hwndFrom = editor.GetSafeHwnd();
    di.hdr.idFrom = (UINT_PTR)editor.GetDlgCtrlID();
    di.hdr.code = GVN_ENDLABELEDIT;
    di.item.mask = GVIF_TEXT | GVIF_PARAM;
    di.item.row = nRow;
    di.item.col = nColumn;
    di.item.strText = text;
    di.item.lParam = (LPARAM)nLastKey;
    CWnd* owner = editor.GetOwner();
    if (!owner || !owner->GetSafeHwnd()) owner = editor.GetParent();
    // SendMessage returns after the owner has handled the notification, so di can live on the
    // stack.
    if (owner && owner->GetSafeHwnd()) owner->SendMessage(WM_NOTIFY, di.hdr.idFrom, (LPARAM)&di);
}

void CGridInPlaceEditor::EndEdit() {
    // The flag lives outside the object, so it can still be cleared after WM_CLOSE has led to the
    // editor's deletion.
    BOOL& ending = EndingFlag();
    if (ending) return;
    ending = TRUE;
    CString text;
    GetWindowText(text);
    NotifyEndOfInPlaceEdit(*this, m_nRow, m_nColumn, text, m_nLastKey);
    if (::IsWindow(GetSafeHwnd())) SendMessage(WM_CLOSE);
    ending = FALSE;
}
