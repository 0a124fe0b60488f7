// The main frame's menu work: a view's popup merged before the Window
// popup, and the context menu that shows the popup at that place.
#include "framemessages.h"
#include "mainfrm.h"

namespace {

constexpr int kMaxCaption = 200;

// The caption of the item at nPos, at most kMaxCaption characters; FALSE
// when it cannot be read.
BOOL MenuCaption(HMENU hMenu, int nPos, CString& caption) {
    WCHAR text[kMaxCaption + 1] = {};
    if (::GetMenuStringW(hMenu, (UINT)nPos, text, kMaxCaption + 1, MF_BYPOSITION) <= 0) return FALSE;
    caption = text;
    return TRUE;
}

} // namespace

int CMainFrame::OwnPopupPosition() const {
    HMENU hMenu = ::GetMenu(m_hWnd);
    if (!hMenu) return -1;
    HMENU hWindow = const_cast<CMainFrame*>(this)->GetWindowMenuPopup(hMenu);
    if (!hWindow) return 0;
    for (int i = 0, n = ::GetMenuItemCount(hMenu); i < n; ++i)
        if (::GetSubMenu(hMenu, i) == hWindow) return i - 1;
    return 0;
}

LRESULT CMainFrame::OnViewMenu(HMENU hViewMenu) {
    const int p = OwnPopupPosition();
    if (p < 0) {
        ShowControlBar(&m_wndDecoderBar, FALSE, FALSE);
        return 0;
    }
    CString caption;
    if (!hViewMenu || !MenuCaption(hViewMenu, 0, caption)) return 0;
    HMENU hPopup = ::GetSubMenu(hViewMenu, 0);
    HMENU hMenu = ::GetMenu(m_hWnd);
    if (!hMenu || !GetWindowMenuPopup(hMenu)) return 0;

    CString current;
    MenuCaption(hMenu, p, current);
    if (current == caption && ::IsMenu(::GetSubMenu(hMenu, p))) {
        UpdateDecoderToolbar(TRUE);
        return 0;
    }
    if (m_strOwnPopupCaption.IsEmpty()) m_strOwnPopupCaption = current;
    int insertAt = p + 1;
    if (current != m_strOwnPopupCaption) {
        // Another view's popup sits there: it makes way.
        ::RemoveMenu(hMenu, (UINT)p, MF_BYPOSITION);
        insertAt = p;
    }
    ::InsertMenuW(hMenu, (UINT)insertAt, MF_BYPOSITION | MF_POPUP | MF_STRING, (UINT_PTR)hPopup, caption);
    DrawMenuBar();
    UpdateDecoderToolbar(TRUE);
    return 0;
}

void CMainFrame::OnContextMenu(CWnd*, CPoint point) {
    const int p = OwnPopupPosition();
    if (p < 0) return;
    HMENU hPopup = ::GetSubMenu(::GetMenu(m_hWnd), p);
    if (!hPopup) return;
    CWnd* owner = GetActiveFrame();
    if (!owner || !owner->m_hWnd) owner = this;
    ::TrackPopupMenu(hPopup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, 0, owner->m_hWnd, nullptr);
}
