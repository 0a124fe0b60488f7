// CCheckListBox.
#include "mfc/ctrl_checklist.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {
// Side of the square check box in pixels; row height, drawing and hit testing all build on it.
constexpr int kBox = 13;
}

// Each item's real item data points to a CheckData record, and WindowProc hides this by answering
// item data messages with the record's user value. Mouse and keyboard handlers meet in Toggle,
// which changes records through SetCheck and then notifies the parent.
IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)

BEGIN_MESSAGE_MAP(CCheckListBox, CListBox)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

struct CCheckListBox::OwnedData {
    // Membership by address lets DataOf test an item data value without dereferencing it.
    std::unordered_set<CheckData*> items;
};

CCheckListBox::~CCheckListBox() {
    // The window must go first: its WM_DESTROY passes through WindowProc below, which still needs
    // the records and the set. The loop then frees whatever is left.
    DestroyWindow();
    if (m_pOwned) {
        for (CheckData* p : m_pOwned->items)
            delete p;
        delete m_pOwned;
    }
}

CCheckListBox::OwnedData& CCheckListBox::Owned() {
    if (!m_pOwned) m_pOwned = new OwnedData;
    return *m_pOwned;
}

BOOL CCheckListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // A list with neither owner-draw style gets the fixed one; LBS_HASSTRINGS is forced because
    // DrawItem reads the row's text from the control.
    if (!(dwStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) dwStyle |= LBS_OWNERDRAWFIXED;
    return CListBox::Create(dwStyle | LBS_HASSTRINGS, rect, pParentWnd, nID);
}

void CCheckListBox::PreSubclassWindow() {
    CListBox::PreSubclassWindow();
    // A fixed-height list has one height for all its rows, so setting it at index 0 is enough.
    if (GetStyle() & LBS_OWNERDRAWFIXED) SetItemHeight(0, (UINT)CalcMinimumItemHeight());
}

int CCheckListBox::CalcMinimumItemHeight() {
    HFONT font = (HFONT)::SendMessageW(m_hWnd, WM_GETFONT, 0, 0);
    HDC dc = ::CreateCompatibleDC(nullptr);
    // WM_GETFONT gives null when no font was set, hence the stock font as a fallback.
    HGDIOBJ old = ::SelectObject(dc, font ? (HGDIOBJ)font : ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    // Leaves at least a pixel above and below the box: a text height of 12 gives 15, one of 18
    // stays 18.
    return std::max((int)tm.tmHeight, kBox + 2);
}

CCheckListBox::CheckData* CCheckListBox::DataOf(int nIndex) {
    // Going straight to CWnd::DefWindowProc skips the WindowProc override, which would return the
    // application's value instead of the record's address.
    auto* p = (CheckData*)CWnd::DefWindowProc(LB_GETITEMDATA, (WPARAM)nIndex, 0);
    if ((LRESULT)p == LB_ERR) return nullptr;
    return Owned().items.count(p) ? p : nullptr;
}

LRESULT CCheckListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        // The control inserts first because only its result tells the row's final index, which
        // sorting may decide. Negative results are errors and get no record.
        LRESULT r = CListBox::WindowProc(message, wParam, lParam);
        if (r >= 0) {
            auto* p = new CheckData;
            Owned().items.insert(p);
            CWnd::DefWindowProc(LB_SETITEMDATA, (WPARAM)r, (LPARAM)p);
        }
        return r;
    }
    case LB_GETITEMDATA:
        if (CheckData* p = DataOf((int)wParam)) return (LRESULT)p->user;
        break;
    case LB_SETITEMDATA:
        if (CheckData* p = DataOf((int)wParam)) {
            // The application's value goes into the record; writing it to the control would
            // overwrite the pointer and lose the check state.
            p->user = (DWORD_PTR)lParam;
            return TRUE;
        }
        break;
    case LB_DELETESTRING: {
        // Looked up before the deletion, since afterwards the same index names the following item.
        // The record is freed only once the base call is done, as DeleteItem still reads it.
        CheckData* p = DataOf((int)wParam);
        LRESULT r = CListBox::WindowProc(message, wParam, lParam);
        if (p && r != LB_ERR) {
            Owned().items.erase(p);
            delete p;
        }
        return r;
    }
    case LB_RESETCONTENT:
    case WM_DESTROY: {
        // The list tells the parent about each item first (DeleteItem below),
        // so the data goes only afterwards.
        int n = (int)CWnd::DefWindowProc(LB_GETCOUNT, 0, 0);
        std::vector<CheckData*> gone;
        // The records are collected while the indexes are still valid; after the base call the
        // items can no longer be asked for them.
        for (int i = 0; i < n; ++i)
            if (CheckData* p = DataOf(i)) gone.push_back(p);
        LRESULT r = CListBox::WindowProc(message, wParam, lParam);
        for (CheckData* p : gone) {
            Owned().items.erase(p);
            delete p;
        }
        return r;
    }
    default:
        break;
    }
    return CListBox::WindowProc(message, wParam, lParam);
}

void CCheckListBox::SetCheckStyle(UINT nStyle) {
    if (nStyle != BS_CHECKBOX && nStyle != BS_AUTOCHECKBOX && nStyle != BS_3STATE && nStyle != BS_AUTO3STATE)
        return;
    m_nStyle = nStyle;
    Invalidate();
}

UINT CCheckListBox::GetCheckStyle() {
    return m_nStyle;
}

// Stores nCheck as given and sends no CLBN_CHKCHANGE; that comes only from Toggle. An index
// without a record is ignored.
void CCheckListBox::SetCheck(int nIndex, int nCheck) {
    CheckData* p = DataOf(nIndex);
    if (!p) return;
    p->check = nCheck;
    CRect r;
    // No background erase is needed, because DrawItem fills the whole row itself.
    if (GetItemRect(nIndex, &r) != LB_ERR) InvalidateRect(&r, FALSE);
}

int CCheckListBox::GetCheck(int nIndex) {
    CheckData* p = DataOf(nIndex);
    return p ? p->check : 0;
}

void CCheckListBox::Enable(int nIndex, BOOL bEnabled) {
    CheckData* p = DataOf(nIndex);
    if (!p) return;
    p->enabled = bEnabled;
    CRect r;
    if (GetItemRect(nIndex, &r) != LB_ERR) InvalidateRect(&r, FALSE);
}

BOOL CCheckListBox::IsEnabled(int nIndex) {
    CheckData* p = DataOf(nIndex);
    return p ? p->enabled : FALSE;
}

CRect CCheckListBox::OnGetCheckPosition(CRect, CRect rectCheckBox) {
    return rectCheckBox;
}

CRect CCheckListBox::CheckRect(int nIndex) {
    CRect item;
    GetItemRect(nIndex, &item);
    // Centres the box vertically: a row from 20 to 36 gives 20 + (16 - 13) / 2 = 21, so the box
    // spans 21 to 34.
    int top = item.top + (item.Height() - kBox) / 2;
    return OnGetCheckPosition(item, CRect(item.left + 1, top, item.left + 1 + kBox, top + kBox));
}

void CCheckListBox::Toggle(int nIndex) {
    CheckData* p = DataOf(nIndex);
    if (!p || !p->enabled) return;
    // With the non-automatic styles the state stays as it is and the parent is only notified, so
    // it can decide on the change.
    if (m_nStyle == BS_AUTOCHECKBOX || m_nStyle == BS_AUTO3STATE) {
        // Three states cycle 0, 1, 2, 0; with two, any nonzero state goes to 0.
        int next = m_nStyle == BS_AUTO3STATE ? (p->check + 1) % 3 : (p->check ? 0 : 1);
        bool multi = (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
        if (multi && GetSel(nIndex) > 0) {
            int n = GetCount();
            // Selected rows all take the state computed for nIndex instead of flipping their own:
            // if it goes from 0 to 1, rows already at 1 stay there. Disabled rows are skipped.
            for (int i = 0; i < n; ++i)
                if (GetSel(i) > 0 && IsEnabled(i)) SetCheck(i, next);
        } else {
            SetCheck(nIndex, next);
        }
    }
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM((WORD)GetDlgCtrlID(), CLBN_CHKCHANGE), (LPARAM)m_hWnd);
}

// True when point lies on the check box of the item under it (put in *pIndex).
bool CCheckListBox::OnBox(CPoint point, int* pIndex) {
    BOOL outside = TRUE;
    int i = (int)ItemFromPoint(point, outside);
    // An empty list has no row to test, whatever index came back.
    if (outside || GetCount() <= 0) return false;
    CRect box = CheckRect(i);
    *pIndex = i;
    // Only x is compared, with one pixel of slack on each side, so the full row height counts. A
    // box from 1 to 14 accepts x from 0 to 14.
    return point.x >= box.left - 1 && point.x < box.right + 1;
}

void CCheckListBox::OnLButtonDown(UINT nFlags, CPoint point) {
    int i = -1;
    if (!OnBox(point, &i)) {
        Default();
        return;
    }
    // The row is chosen as by any click, unless it already belongs to a
    // multiple selection whose checks the click is to change together.
    bool multi = (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
    if (!multi || GetSel(i) <= 0)
        Default();
    else
        SetFocus();
    (void)nFlags;
    Toggle(i);
}

void CCheckListBox::OnLButtonDblClk(UINT nFlags, CPoint point) {
    int i = -1;
    if (!OnBox(point, &i)) {
        Default();
        return;
    }
    (void)nFlags;
    // The second press of a quick pair arrives as a double click, so toggling here too makes both
    // presses count.
    Toggle(i);
}

void CCheckListBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_SPACE) {
        int i = GetCaretIndex();
        if (i >= 0 && i < GetCount()) Toggle(i);
        // Returning without Default keeps the control's own space bar handling from running as
        // well.
        return;
    }
    (void)nRepCnt;
    (void)nFlags;
    Default();
}

void CCheckListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    lpMeasureItemStruct->itemHeight = (UINT)CalcMinimumItemHeight();
}

void CCheckListBox::DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct) {
    // The application sees its own item data.
    auto* p = (CheckData*)lpDeleteItemStruct->itemData;
    // Swaps the record's address for the user value before the base class sees the structure. The
    // record is still alive here because WindowProc frees it after the base call.
    if (Owned().items.count(p)) lpDeleteItemStruct->itemData = p->user;
    CListBox::DeleteItem(lpDeleteItemStruct);
}

void CCheckListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    HDC dc = lpDIS->hDC;
    int i = (int)lpDIS->itemID;
    // An itemID of -1, as sent for focus in an empty list, stops here.
    if (i < 0 || i >= GetCount()) return;
    CRect item(lpDIS->rcItem);
    CheckData* p = DataOf(i);
    // A row without a record is drawn enabled and unchecked, although IsEnabled reports FALSE for
    // it.
    bool enabled = IsWindowEnabled() && (!p || p->enabled);
    int top = item.top + (item.Height() - kBox) / 2;
    // Must stay the same geometry as CheckRect, or clicks would miss the drawn box.
    CRect box = OnGetCheckPosition(item, CRect(item.left + 1, top, item.left + 1 + kBox, top + kBox));
    CRect text(box.right + 3, item.top, item.right, item.bottom);
    // The strip up to the text keeps the window colour, so the selection highlight covers the text
    // alone.
    RECT lead{item.left, item.top, text.left, item.bottom};
    ::FillRect(dc, &lead, ::GetSysColorBrush(COLOR_WINDOW));
    bool selected = (lpDIS->itemState & ODS_SELECTED) != 0;
    ::FillRect(dc, &text, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    UINT state = DFCS_BUTTONCHECK | (enabled ? 0 : DFCS_INACTIVE);
    int check = p ? p->check : 0;
    if (check == 1) state |= DFCS_CHECKED;
    // State 2 is the indeterminate look, made by both flags together.
    if (check == 2) state |= DFCS_BUTTON3STATE | DFCS_CHECKED;
    RECT b = box;
    ::DrawFrameControl(dc, &b, DFC_BUTTON, state);
    CString s;
    GetText(i, s);
    COLORREF color = !enabled ? ::GetSysColor(COLOR_GRAYTEXT)
                              : ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    COLORREF oldColor = ::SetTextColor(dc, color);
    int oldMode = ::SetBkMode(dc, TRANSPARENT);
    RECT tr = text;
    tr.left += 1;
    UINT fmt =
        DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | ((GetStyle() & LBS_USETABSTOPS) ? DT_EXPANDTABS : 0);
    ::DrawTextW(dc, s.GetString(), s.GetLength(), &tr, fmt);
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldColor);
    if (lpDIS->itemState & ODS_FOCUS) {
        RECT fr = text;
        ::DrawFocusRect(dc, &fr);
    }
}
