// Saving and restoring where a frame's control bars are, through the
// application's profile.
#include "mfc/bars_control.h"
#include "mfc/bars_dockbar.h"
#include "mfc/winapp.h"

#include <algorithm>
#include <vector>

namespace {

// Writes one profile section for each usable control bar, then a summary section with their count,
// and reads them back to rebuild the layout. Saving is a single walk over the frame's bar list.
// Loading works in passes: it collects the usable records, undocks, sorts, docks or floats, and
// last sets visibility. Both directions build their section names through the same helpers and
// must agree on the key names. With the profile name "Main", the third bar written goes to
// "Main-Bar2" and the count to "Main-Summary".
CString BarSection(LPCTSTR profile, int n) {
    CString section;
    section.Format(u"%s-Bar%d", profile, n);
    return section;
}

CString SummarySection(LPCTSTR profile) {
    CString section;
    section.Format(u"%s-Summary", profile);
    return section;
}

struct SavedBar {
    UINT id;
    BOOL visible, floating, horz;
    UINT dockBarID;
    int row;
    CPoint pos; // docked: frame client coordinates; floating: screen
};

} // namespace

void CFrameWnd::SaveBarState(LPCTSTR lpszProfileName) const {
    CWinApp* app = AfxGetApp();
    if (!app || !lpszProfileName || !m_hWnd) return;
    int n = 0;
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (!pBar || !pBar->m_hWnd || pBar->GetDlgCtrlID() == 0) continue;
        CRect rc;
        CPoint at;
        if (pBar->IsFloating()) {
            // A floating bar is measured by its parent window and stays in screen coordinates.
            // Only a docked bar is converted to client coordinates, so its place does not depend
            // on where the frame stands.
            CWnd* pMini = pBar->GetParent();
            (pMini ? pMini : static_cast<CWnd*>(pBar))->GetWindowRect(&rc);
            at = rc.TopLeft();
        } else {
            pBar->GetWindowRect(&rc);
            ScreenToClient(&rc);
            at = rc.TopLeft();
        }
        // The number advances only for bars that are written, so the sections run from 0 without
        // gaps and n ends as their count.
        CString section = BarSection(lpszProfileName, n++);
        app->WriteProfileInt(section, u"BarID", pBar->GetDlgCtrlID());
        app->WriteProfileInt(section, u"Visible", (pBar->GetStyle() & WS_VISIBLE) ? 1 : 0);
        app->WriteProfileInt(section, u"Floating", pBar->IsFloating() ? 1 : 0);
        app->WriteProfileInt(section, u"Horz", pBar->IsHorz() ? 1 : 0);
        app->WriteProfileInt(section, u"DockBarID", pBar->m_pDockBar ? pBar->m_pDockBar->GetDlgCtrlID() : 0);
        app->WriteProfileInt(section, u"Row", pBar->m_pDockBar ? pBar->m_pDockBar->RowOf(pBar) : -1);
        app->WriteProfileInt(section, u"XPos", at.x);
        app->WriteProfileInt(section, u"YPos", at.y);
    }
    app->WriteProfileInt(SummarySection(lpszProfileName), u"BarCount", n);
}

void CFrameWnd::LoadBarState(LPCTSTR lpszProfileName) {
    CWinApp* app = AfxGetApp();
    if (!app || !lpszProfileName || !m_hWnd) return;
    // A count from the store is outside input: bounded by the bars there are.
    int count = (int)app->GetProfileInt(SummarySection(lpszProfileName), u"BarCount", 0);
    count = std::clamp(count, 0, (int)m_listControlBars.GetCount());
    std::vector<SavedBar> saved;
    for (int n = 0; n < count; ++n) {
        CString section = BarSection(lpszProfileName, n);
        SavedBar s{};
        s.id = app->GetProfileInt(section, u"BarID", 0);
        // Dropping IDs the frame has no bar for lets the later passes use the result of
        // GetControlBar without a null check.
        if (s.id == 0 || !GetControlBar(s.id)) continue;
        s.visible = app->GetProfileInt(section, u"Visible", 1) != 0;
        s.floating = app->GetProfileInt(section, u"Floating", 0) != 0;
        s.horz = app->GetProfileInt(section, u"Horz", 1) != 0;
        s.dockBarID = app->GetProfileInt(section, u"DockBarID", 0);
        s.row = (int)app->GetProfileInt(section, u"Row", (UINT)-1);
        s.pos = CPoint((int)app->GetProfileInt(section, u"XPos", 0),
                       (int)app->GetProfileInt(section, u"YPos", 0));
        // A record that is neither floating nor on one of the frame's sides, such as one saved
        // with dock bar ID 0, is dropped, and its bar is left as it is.
        bool side = s.dockBarID >= AFX_IDW_DOCKBAR_TOP && s.dockBarID <= AFX_IDW_DOCKBAR_BOTTOM;
        if (s.floating || side) saved.push_back(s);
    }
    // Every docked bar leaves its side first; the sides then fill row by row,
    // each row from its start, so that a bar's position finds its row.
    for (const SavedBar& s : saved) {
        CControlBar* pBar = GetControlBar(s.id);
        if (pBar->m_pDockBar && !s.floating) pBar->m_pDockBar->Remove(pBar);
    }
    RecalcLayout();
    std::stable_sort(saved.begin(), saved.end(), [](const SavedBar& a, const SavedBar& b) {
        if (a.dockBarID != b.dockBarID) return a.dockBarID < b.dockBarID;
        if (a.row != b.row) return a.row < b.row;
        // Bars of one row share roughly one coordinate, so the sum orders them by the other: at y
        // 30, bars at x 0 and 120 compare as 30 and 150.
        return a.pos.x + a.pos.y < b.pos.x + b.pos.y;
    });
    for (const SavedBar& s : saved) {
        CControlBar* pBar = GetControlBar(s.id);
        if (s.floating) {
            FloatControlBar(pBar, s.pos, s.horz ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
        } else {
            CRect rc;
            pBar->GetWindowRect(&rc);
            CPoint screen = s.pos;
            ClientToScreen(&screen);
            // Moves the bar's present rectangle without changing its size. A saved (0, 30) in a
            // client area that starts at (100, 200) on the screen puts the corner at (100, 230).
            rc.OffsetRect(screen - rc.TopLeft());
            DockControlBar(pBar, s.dockBarID, &rc);
        }
    }
    for (const SavedBar& s : saved)
        ShowControlBar(GetControlBar(s.id), s.visible, TRUE);
    RecalcLayout();
}
