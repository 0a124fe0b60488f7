// The main frame's window sets: the frame's placement, the bars' places and
// visibility, the decode protocol, and the installer address lines.
#include "childfrm.h"
#include "framemessages.h"
#include "mainfrm.h"
#include "resource.h"
#include "windowrect.h"

#include "zodovmdi.h"

#include <mfc/bars_dockbar.h>

namespace {

// A bar's stored place: its rectangle (screen) and its dock bar id.
struct BarPosition {
    RECT rect;
    DWORD dockBarId;
};
// Four 4-byte LONGs and a DWORD make 16 + 4 = 20 bytes with no padding. The struct's address goes
// straight to ReadRect and WriteRect, so its layout is the stored format.
static_assert(sizeof(BarPosition) == 20);

} // namespace

// Floating bars and bars sent to their default side are finished here. A bar docked at a stored
// side is only docked and noted in sides, and ArrangeBars must follow to give it its place. With
// no stored value the bar stays where it is.
void CMainFrame::RestoreBarPosition(CRegStorage& reg, CControlBar& bar, LPCWSTR pszValue,
                                    BarArrangement& sides) {
    BarPosition pos{};
    if (!reg.ReadRect(pszValue, &pos)) return;
    if (pos.dockBarId == AFX_IDW_DOCKBAR_FLOAT) {
        FloatControlBar(&bar, CRect(ClampToScreen(pos.rect)).TopLeft(), bar.m_dwStyle & CBRS_ALIGN_ANY);
        return;
    }
    // A side the bar may not dock at, or no side at all, gives its default.
    const DWORD align = CDockBar::AlignOf(pos.dockBarId);
    if (align == 0 || (bar.m_dwDockStyle & align) == 0) {
        DockControlBar(&bar);
        return;
    }
    // Its place in the side's rows comes from the rectangles of all the
    // side's bars together (ArrangeBars).
    DockControlBar(&bar, pos.dockBarId);
    sides[pos.dockBarId].emplace_back(&bar, CRect(pos.rect));
}

// Runs once every bar is docked, since a side's rows depend on all of its bars. A side without a
// dock bar is skipped.
void CMainFrame::ArrangeBars(const BarArrangement& sides) {
    for (const auto& [side, bars] : sides)
        if (CDockBar* pDockBar = CDockBar::Of(this, side)) pDockBar->Arrange(bars);
    RecalcLayout();
}

void CMainFrame::StoreBarPosition(CRegStorage& reg, CControlBar& bar, LPCWSTR pszValue) {
    // A hidden bar writes nothing, so the place stored for it earlier stays.
    if (!bar.IsVisible()) return;
    BarPosition pos{};
    CRect rect;
    // A floating bar stands where its frame window stands.
    HWND frame = bar.IsFloating() ? qx::SafeHwnd(bar.GetParent()) : nullptr;
    if (frame)
        ::GetWindowRect(frame, &rect);
    else
        bar.GetWindowRect(&rect);
    pos.rect = rect;
    // A bar without a dock bar is recorded as docked at the top.
    pos.dockBarId = bar.m_pDockBar ? (DWORD)bar.m_pDockBar->GetDlgCtrlID() : AFX_IDW_DOCKBAR_TOP;
    reg.WriteRect(pszValue, &pos);
}

// Bars are placed first, then the frame, and visibility comes last so that docking or floating a
// bar can't override the stored choice. If the set's key can't be opened, the frame is merely
// shown and the rest is skipped.
void CMainFrame::LoadFrameLayout(int nSet) {
    CZodovMDIApp* app = ZodovApp();
    if (!m_reg.OpenNumberedSubKey(u"Window", nSet)) {
        ShowWindow(app ? app->m_nCmdShow : SW_SHOW);
        UpdateWindow();
        return;
    }
    WINDOWPLACEMENT wp{};
    const UINT nPlacement = m_reg.ReadBinary(u"FrameRC", &wp, sizeof(wp));
    BarArrangement sides;
    for (const BarEntry& entry : Bars())
        RestoreBarPosition(m_reg, *entry.pBar, entry.pszValue, sides);
    ArrangeBars(sides);

    // Only a full-size record is used; a missing or shorter one falls back to a plain ShowWindow.
    if (nPlacement == sizeof(WINDOWPLACEMENT)) {
        wp.length = sizeof(wp);
        wp.rcNormalPosition = ClampToScreen(wp.rcNormalPosition);
        if (app) app->m_nCmdShow = (int)wp.showCmd;
        SetWindowPlacement(&wp);
        RecalcLayout();
        // Posted, not sent, so the child handles it after this function has returned to the
        // message loop.
        if (CMDIChildWnd* child = MDIGetActive()) child->PostMessage(WM_LOAD_CHILD_LAYOUT, (WPARAM)nSet);
    } else {
        ShowWindow(app ? app->m_nCmdShow : SW_SHOW);
    }
    UpdateWindow();

    auto readVisible = [this](LPCWSTR name) {
        // Preset to 1, so a value that ReadDword leaves untouched counts as visible.
        DWORD v = 1;
        m_reg.ReadDword(name, v);
        return v != 0;
    };
    ShowBar(m_wndProtBar, readVisible(u"ProtTBVis"), &m_bProtBarVisible);
    ShowBar(m_wndDevBar, readVisible(u"DevTBVis"), &m_bDevBarVisible);
    ShowBar(m_wndGraphBar, readVisible(u"GraphTBVis"), &m_bGraphBarVisible);
    PressGraphButton();
    DWORD proto = 0;
    m_reg.ReadDword(u"DecodeProto", proto);
    // Anything but 1 selects protocol 0; a stored 7, for instance, gives 0.
    m_wndProtBar.SelectProtocol(proto == 1 ? 1 : 0);
    m_bGraphBarVisible = m_wndGraphBar.IsVisible();

    ReadInstallerLines();
}

// Does nothing while the frame is hidden.
void CMainFrame::SaveFrameLayout(int nSet) {
    if (!IsWindowVisible()) return;
    if (!m_reg.OpenNumberedSubKey(u"Window", nSet)) return;
    // The range check guards the index into m_strSetNames; for a number outside it the layout is
    // still saved, without a name.
    if (CZodovMDIApp* app = ZodovApp(); app && nSet >= 0 && nSet < kMaxWindowSets)
        m_reg.WriteString(u"SetName", app->m_strSetNames[nSet]);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    if (GetWindowPlacement(&wp)) m_reg.WriteBinary(u"FrameRC", &wp, sizeof(wp));
    for (const BarEntry& entry : Bars())
        StoreBarPosition(m_reg, *entry.pBar, entry.pszValue);
    m_reg.WriteDword(u"ProtTBVis", m_wndProtBar.IsVisible() ? 1 : 0);
    m_reg.WriteDword(u"DevTBVis", m_wndDevBar.IsVisible() ? 1 : 0);
    m_reg.WriteDword(u"GraphTBVis", m_wndGraphBar.IsVisible() ? 1 : 0);
    m_reg.WriteDword(u"DecodeProto", GetDecodeProtocol());
    // Sent, not posted, so the child has handled it before this function returns.
    if (CMDIChildWnd* child = MDIGetActive()) child->SendMessage(WM_SAVE_CHILD_LAYOUT, (WPARAM)nSet);
}

// ---- installer address ----------------------------------------------------------------------

void CMainFrame::ReadInstallerLines() {
    if (CAInstallerDlg::ReadLines(m_reg, m_strInstaller) > 0 || m_bInstallerAsked) return;
    // No line stored yet: ask once per run, unless another instance asks
    // now (or stored its answer meanwhile).
    m_bInstallerAsked = TRUE;
    CAInstallerDlg::AskingTurn turn;
    // The second read must come after taking the turn, to catch an answer stored since the first
    // read.
    if (!turn.Taken() || CAInstallerDlg::ReadLines(m_reg, m_strInstaller) > 0) return;
    OnInstallerAddress();
}

void CMainFrame::OnInstallerAddress() {
    CAInstallerDlg dlg(this);
    for (int i = 0; i < kInstallerLines; ++i)
        dlg.m_strLine[i] = m_strInstaller[i];
    // The dialog edits copies, so cancelling leaves both m_strInstaller and the stored lines
    // unchanged.
    if (dlg.DoModal() != IDOK) return;
    for (int i = 0; i < kInstallerLines; ++i)
        m_strInstaller[i] = dlg.m_strLine[i];
    CAInstallerDlg::StoreLines(m_reg, m_strInstaller);
}

CString CMainFrame::InstallerLineForViewer(int n) const {
    if (n < 0 || n >= kInstallerLines) return CString();
    // Left cuts a 45-character line to its first 39 and returns a shorter one whole.
    return m_strInstaller[n].Left(39);
}
