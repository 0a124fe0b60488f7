// The main frame's tray icon: shown while traces record, its tip and balloon
// listing the live traces' devices.
#include "framemessages.h"
#include "mainfrm.h"
#include "traytext.h"

CString CMainFrame::TrayTextOfTraces(BOOL bBalloon) {
    // The live traces report their devices once the trace documents record;
    // until then the list is empty.
    return BuildTrayText({}, bBalloon);
}

// Each action becomes one Shell_NotifyIconW call on the shared m_tray, whose result is returned;
// an unknown action, or a null m_tray.hWnd, gives FALSE. A null pszText is replaced by built text
// for the three actions that show text.
BOOL CMainFrame::UpdateTrayIcon(int nAction, LPCTSTR pszText) {
    if (!m_tray.hWnd) return FALSE;
    // Declared out here because pszText may point into it until the copies below.
    CString built;
    if (!pszText && (nAction == kTrayAdd || nAction == kTrayTip || nAction == kTrayBalloon)) {
        built = TrayTextOfTraces(nAction == kTrayBalloon);
        pszText = built;
    }
    switch (nAction) {
    case kTrayAdd:
        // uFlags tells the shell which fields to read in this call, so each case sets it anew.
        m_tray.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        CopyTrayText(pszText, m_tray.szTip, (int)std::size(m_tray.szTip));
        return Shell_NotifyIconW(NIM_ADD, &m_tray);
    case kTrayDelete:
        m_tray.uFlags = 0;
        return Shell_NotifyIconW(NIM_DELETE, &m_tray);
    case kTrayTip:
        m_tray.uFlags = NIF_TIP;
        CopyTrayText(pszText, m_tray.szTip, (int)std::size(m_tray.szTip));
        return Shell_NotifyIconW(NIM_MODIFY, &m_tray);
    case kTrayBalloon:
        m_tray.uFlags = NIF_INFO;
        m_tray.dwInfoFlags = NIIF_INFO;
        CopyTrayText(pszText, m_tray.szInfo, (int)std::size(m_tray.szInfo));
        return Shell_NotifyIconW(NIM_MODIFY, &m_tray);
    case kTrayClearBalloon:
        m_tray.uFlags = NIF_INFO;
        m_tray.dwInfoFlags = NIIF_INFO;
        // An empty szInfo sent with NIF_INFO takes the balloon down.
        m_tray.szInfo[0] = 0;
        return Shell_NotifyIconW(NIM_MODIFY, &m_tray);
    default:
        return FALSE;
    }
}

// Calls with TRUE, TRUE, FALSE, FALSE from zero give add, tip, tip, delete; a further FALSE does
// nothing.
void CMainFrame::AddTrayUser(BOOL bAdd) {
    if (bAdd) {
        UpdateTrayIcon(m_nTrayUsers++ == 0 ? kTrayAdd : kTrayTip);
    } else if (m_nTrayUsers > 0) {
        UpdateTrayIcon(--m_nTrayUsers == 0 ? kTrayDelete : kTrayTip);
    }
}

LRESULT CMainFrame::OnTrayNotify(WPARAM, LPARAM lParam) {
    switch ((UINT)lParam) {
    case WM_LBUTTONDBLCLK:
        // Restoring only when minimized keeps a maximized window maximized.
        if (IsIconic()) ShowWindow(SW_RESTORE);
        SetForegroundWindow();
        break;
    // The balloon is asked for on the press and cleared on the release.
    case WM_RBUTTONDOWN:
        UpdateTrayIcon(kTrayBalloon);
        break;
    case WM_RBUTTONUP:
        UpdateTrayIcon(kTrayClearBalloon);
        break;
    default:
        break;
    }
    return 0;
}
