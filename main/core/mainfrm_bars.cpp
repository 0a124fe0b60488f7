// The main frame's bars: their creation, the show and hide commands, the
// protocol selection and the decoder tool bar.
#include "childfrm.h"
#include "framemessages.h"
#include "mainfrm.h"
#include "resource.h"
#include "setdocument.h"
#include "tracemdidoc.h"

namespace {

// Creates and docks the frame's bars, runs their show and hide commands, and keeps the decode
// protocol of the active child in step with the protocol bar. Bars() ties each command to its bar
// and visibility flag, so toggling and its menu check share one table. Protocol choices from menu
// or combo box pass through SetChildProtocol, which updates bar and child together. The decoder
// tool bar has no buttons of its own: UpdateDecoderToolbar asks the active view for them and
// empties the bar when none are named. The CSV export commands act on the graph shown or on the
// active result document.
constexpr DWORD kToolBarCtrlStyle = TBSTYLE_FLAT;
constexpr DWORD kToolBarStyle =
    WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
// Without WS_VISIBLE, unlike the tool bar style: the graph bar adds it at creation, the device bar
// does not.
constexpr DWORD kDialogBarStyle = WS_CHILD | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;

} // namespace

// Stops with FALSE at the first bar that fails; those created before it are not undone here.
BOOL CMainFrame::CreateBars() {
    if (!m_wndToolBar.CreateEx(this, kToolBarCtrlStyle, kToolBarStyle, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return FALSE;
    if (!m_wndDecoderBar.CreateEx(this, kToolBarCtrlStyle, kToolBarStyle, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR))
        return FALSE;
    m_wndDecoderBar.ShowWindow(SW_HIDE);
    if (!m_wndWindowBar.CreateEx(this, kToolBarCtrlStyle, kToolBarStyle, CRect(0, 0, 0, 0),
                                 AFX_IDW_TOOLBAR) ||
        !m_wndWindowBar.LoadToolBar(IDR_WINDOW_TOOLBAR))
        return FALSE;

    static const UINT indicators[] = {ID_SEPARATOR, IDS_POSITION_PANE};
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 2)) return FALSE;
    m_wndStatusBar.SetPositionText(-1, -1);

    if (!m_wndProtBar.CreateBar(this, kToolBarCtrlStyle, kToolBarStyle, AFX_IDW_TOOLBAR)) return FALSE;

    CString caption;
    caption.LoadString(IDS_DEVICE_CONTROL);
    if (!m_wndDevBar.Create(this, &m_dlgDevCtrl, caption, IDW_DEVICE_BAR, kDialogBarStyle | CBRS_LEFT))
        return FALSE;
    m_wndDevBar.ShowWindow(SW_HIDE);
    caption.LoadString(IDS_GRAPH_WINDOW);
    if (!m_wndGraphBar.Create(this, &m_dlgGraphTb, caption, IDW_GRAPH_BAR,
                              kDialogBarStyle | WS_VISIBLE | CBRS_BOTTOM))
        return FALSE;

    // The cast gives the braced list a single element type, which the range loop needs.
    for (CToolBar* bar :
         {&m_wndToolBar, &m_wndWindowBar, &m_wndDecoderBar, static_cast<CToolBar*>(&m_wndProtBar)})
        bar->EnableDocking(CBRS_ALIGN_ANY);
    m_wndDevBar.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    m_wndGraphBar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    // The frame's own docking sites come into being here, so this must precede the DockControlBar
    // calls; each bar must have docking enabled by then too.
    EnableDocking(CBRS_ALIGN_ANY);
    for (CToolBar* bar :
         {&m_wndToolBar, &m_wndWindowBar, &m_wndDecoderBar, static_cast<CToolBar*>(&m_wndProtBar)})
        DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    // With no dock bar named, MFC picks the side from the bar's alignment style, here CBRS_LEFT.
    DockControlBar(&m_wndDevBar);
    DockControlBar(&m_wndGraphBar, AFX_IDW_DOCKBAR_BOTTOM);
    return TRUE;
}

// Built anew on each call, but the entries point to the frame's own bars and flags, so a write
// through pVisible from a copy reaches the frame.
std::array<CMainFrame::BarEntry, 6> CMainFrame::Bars() {
    return {{
        {&m_wndToolBar, u"ToolTB", ID_BAR_STANDARD, &m_bToolBarVisible},
        {&m_wndWindowBar, u"RegTB", ID_BAR_WINDOW, &m_bWindowBarVisible},
        {&m_wndDecoderBar, u"DlgTB", ID_BAR_DECODER, &m_bDecoderBarVisible},
        {&m_wndProtBar, u"ProtTB", ID_BAR_PROTOCOL, &m_bProtBarVisible},
        {&m_wndDevBar, u"DevTB", ID_BAR_DEVICE, &m_bDevBarVisible},
        {&m_wndGraphBar, u"GraphTB", ID_BAR_GRAPH, &m_bGraphBarVisible},
    }};
}

CMainFrame::BarEntry CMainFrame::BarOfCommand(UINT nID) {
    for (const BarEntry& entry : Bars())
        if (entry.nCommand == nID) return entry;
    return {};
}

// Lays the frame out at once (no delay). pFlag may be null, in which case the choice is not
// recorded.
void CMainFrame::ShowBar(CControlBar& bar, BOOL bShow, BOOL* pFlag) {
    ShowControlBar(&bar, bShow, FALSE);
    if (pFlag) *pFlag = bShow;
    bar.Invalidate();
}

BOOL CMainFrame::OnToggleBar(UINT nID) {
    BarEntry entry = BarOfCommand(nID);
    if (!entry.pBar) return FALSE;
    ShowBar(*entry.pBar, !entry.pBar->IsVisible(), entry.pVisible);
    return TRUE;
}

// The check follows the bar's real visibility, not its stored flag; an id without a bar is
// unchecked.
void CMainFrame::OnUpdateToggleBar(CCmdUI* pCmdUI) {
    BarEntry entry = BarOfCommand(pCmdUI->m_nID);
    pCmdUI->SetCheck(entry.pBar && entry.pBar->IsVisible() ? 1 : 0);
}

// Copies the graph bar's present visibility to the button, so call it after the bar was shown or
// hidden.
void CMainFrame::PressGraphButton() {
    if (m_wndWindowBar.m_hWnd)
        m_wndWindowBar.GetToolBarCtrl().PressButton(ID_GRAPH_BUTTON, m_wndGraphBar.IsVisible());
}

void CMainFrame::OnGraphBar() {
    ShowBar(m_wndGraphBar, !m_wndGraphBar.IsVisible(), &m_bGraphBarVisible);
    PressGraphButton();
}

void CMainFrame::OnGraphButton() {
    OnGraphBar();
}

// The standard bar decides for all four: if it is visible they all hide, even when others were
// hidden already. A bar without buttons, such as an emptied decoder bar, stays hidden. The
// visibility flags are not touched.
void CMainFrame::OnViewToolbars() {
    const BOOL bShow = !m_wndToolBar.IsVisible();
    for (CToolBar* bar :
         {&m_wndToolBar, &m_wndWindowBar, &m_wndDecoderBar, static_cast<CToolBar*>(&m_wndProtBar)})
        ShowControlBar(bar, bShow && bar->GetToolBarCtrl().GetButtonCount() > 0, TRUE);
    // The loop only marked the changes as delayed; this applies them in one layout pass.
    RecalcLayout();
}

// ---- decode protocol --------------------------------------------------------------------------

void CMainFrame::SetChildProtocol(BYTE proto) {
    // Without an active child neither the bar nor anything else changes.
    CChildFrame* child = ActiveChildFrame();
    if (!child) return;
    m_wndProtBar.SelectProtocol(proto);
    child->SetProtocol(proto);
}

BOOL CMainFrame::OnProtocolCommand(UINT nID) {
    SetChildProtocol(nID == ID_PROTOCOL_V5 ? 1 : 0);
    return TRUE;
}

// With no child open, the radio mark follows the protocol bar instead.
void CMainFrame::OnUpdateProtocolCommand(CCmdUI* pCmdUI) {
    CChildFrame* child = ActiveChildFrame();
    const BYTE current = child ? child->m_byProtocol : GetDecodeProtocol();
    pCmdUI->SetRadio(current == (pCmdUI->m_nID == ID_PROTOCOL_V5 ? 1 : 0));
}

void CMainFrame::OnProtocolComboChange() {
    CChildFrame* child = ActiveChildFrame();
    if (!child) return;
    CView* view = child->GetActiveView();
    if (!view || !dynamic_cast<CTraceMDIDoc*>(view->GetDocument())) {
        // Only a trace follows the combo box; it shows the trace's protocol again.
        m_wndProtBar.SelectProtocol(child->m_byProtocol);
        return;
    }
    const BYTE proto = GetDecodeProtocol();
    // Choosing the protocol already in use does not set it on the child again.
    if (proto != child->m_byProtocol) SetChildProtocol(proto);
}

// ---- exports ------------------------------------------------------------------------------------

void CMainFrame::OnUpdateExportGraphCsv(CCmdUI* pCmdUI) {
    // Only a graph that holds samples has something to export.
    pCmdUI->Enable(m_wndGraphBar.IsVisible() && m_dlgGraphTb.HasSamplesToExport());
}

BOOL CMainFrame::ExportGraphCsv() {
    // The graph shown decides: Sarnic and xDSL graphs export their samples.
    return m_dlgGraphTb.ExportSamples() != 0;
}

void CMainFrame::OnExportGraphCsv() {
    ExportGraphCsv();
}

// With no child open, GetActiveFrame returns the main frame itself, so the result is then null
// unless that frame has a view.
CDocument* CMainFrame::ActiveDocument() {
    CFrameWnd* active = GetActiveFrame();
    return active ? active->GetActiveDocument() : nullptr;
}

void CMainFrame::OnUpdateExportMpCsv(CCmdUI* pCmdUI) {
    CDocument* doc = ActiveDocument();
    pCmdUI->Enable(doc && !dynamic_cast<CTraceMDIDoc*>(doc));
}

void CMainFrame::OnExportMpCsv() {
    // Mode 0 with no path: the result document asks for the file.
    if (auto* doc = dynamic_cast<CSetDocument*>(ActiveDocument())) doc->ExportCsv(0, u"");
}

// ---- decoder tool bar ---------------------------------------------------------------------------

void CMainFrame::UpdateDecoderToolbar(BOOL bShow) {
    UINT nToolbar = 0;
    HMODULE module = nullptr;
    CView* view = nullptr;
    if (CFrameWnd* active = GetActiveFrame()) view = active->GetActiveView();
    // The view returns its tool bar id and may write the module holding the resource through
    // wParam. An id of 0 takes the emptying branch below.
    if (bShow && view && view->m_hWnd) nToolbar = (UINT)view->SendMessage(WM_MP_GET_TOOLBAR, (WPARAM)&module);
    if (nToolbar) {
        HINSTANCE source = module ? module : AfxGetResourceHandle();
        // The buttons are loaded even when the user has hidden the bar, so a later show command
        // finds them in place.
        if (m_wndDecoderBar.LoadToolBar(source, nToolbar) && m_bDecoderBarVisible)
            ShowControlBar(&m_wndDecoderBar, TRUE, FALSE);
    } else {
        // Removing the buttons also keeps OnViewToolbars from showing the bar.
        // m_bDecoderBarVisible stays as it was, so the next view with a tool bar gets the user's
        // earlier choice.
        m_wndDecoderBar.SetButtons(nullptr, 0);
        ShowControlBar(&m_wndDecoderBar, FALSE, FALSE);
        m_wndStatusBar.SetPositionText(-1, -1);
    }
    RecalcLayout();
}

void CMainFrame::OnUpdateFrameMenu(HMENU hMenuAlt) {
    CMDIFrameWnd::OnUpdateFrameMenu(hMenuAlt);
    // Back to the frame's own menu: no view names a tool bar.
    if (!MDIGetActive() && m_wndDecoderBar.m_hWnd) UpdateDecoderToolbar(FALSE);
}
