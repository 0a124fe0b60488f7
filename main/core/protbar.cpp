/*
 * Builds a tool bar with a drop-down list lying over its first button. CreateBar has to succeed
 * before the list exists; until then SelectProtocol returns FALSE and GetProtocol 0. Both work by
 * item data, so the order and wording of the entries do not matter to callers.
 */
#include "protbar.h"

#include "resource.h"

BOOL CProtBar::CreateBar(CWnd* pParent, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
    if (!CreateEx(pParent, dwCtrlStyle, dwStyle, CRect(0, 0, 0, 0), nID)) return FALSE;
    if (!LoadBitmap(MAKEINTRESOURCEW(IDB_PROTOCOL_BAR))) return FALSE;
    const UINT buttons[] = {IDC_PROTOCOL_BUTTON, ID_SEPARATOR, ID_SEGMENTED_MESSAGES};
    if (!SetButtons(buttons, 3)) return FALSE;
    // For a separator the last argument is its width in pixels. It has to be set before
    // GetItemRect, which gives the combo box its place.
    SetButtonInfo(0, IDC_PROTOCOL_BUTTON, TBBS_SEPARATOR, kComboWidth);
    SetButtonInfo(1, ID_SEPARATOR, TBBS_SEPARATOR, kGapWidth);

    CRect rc;
    GetItemRect(0, &rc);
    rc.bottom = rc.top + 120; // room for the drop-down list
    if (!m_combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, rc, this, IDC_PROTOCOL_COMBO))
        return FALSE;
    const UINT entries[][2] = {{IDS_PROTOCOL_ISDN, 0}, {IDS_PROTOCOL_V5, 1}};
    for (const auto& entry : entries) {
        CString text;
        text.LoadString(entry[0]);
        int index = m_combo.AddString(text);
        if (index < 0) return FALSE;
        m_combo.SetItemData(index, entry[1]);
    }
    m_combo.SetCurSel(0);

    // Double-byte systems keep the system font, which can show their texts.
    if (::GetSystemMetrics(SM_DBCSENABLED)) {
        m_combo.SetFont(CFont::FromHandle((HFONT)::GetStockObject(SYSTEM_FONT)));
    } else if (m_font.CreateFont(-10, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                                 u"MS Sans Serif")) {
        // The control does not copy the font, so it is a member that lives as long as the bar. If
        // it cannot be made, the combo box keeps its default font.
        m_combo.SetFont(&m_font);
    }
    return TRUE;
}

BOOL CProtBar::SelectProtocol(BYTE proto) {
    if (!m_combo.m_hWnd) return FALSE;
    for (int i = 0, n = m_combo.GetCount(); i < n; ++i) {
        if (m_combo.GetItemData(i) == proto) {
            m_combo.SetCurSel(i);
            return TRUE;
        }
    }
    // An unknown protocol leaves the selection as it was.
    return FALSE;
}

// 0 is also the ISDN entry's value, so callers cannot tell it from no selection.
BYTE CProtBar::GetProtocol() const {
    if (!m_combo.m_hWnd) return 0;
    int sel = m_combo.GetCurSel();
    return sel < 0 ? 0 : (BYTE)m_combo.GetItemData(sel);
}
