// CStatusBar and CDialogBar.
#include "mfc/bars_control.h"

#include "mfc/dialog.h"
#include "mfc/gdiobj.h"
#include "mfc/module_state.h"
#include "mfc/wnd_state.h"

// Implements two control bars, one around the Windows status bar control and one around a dialog
// template. The status bar holds its panes in m_panes and treats them as the master copy: changes
// are made there, and UpdateAllPanes then sends the part edges, the texts or both to the control.
// During command updates, CStatusCmdUI turns what a handler sets into pane styles and text. The
// dialog bar remembers the size its template gave it and answers layout requests from that. On
// creation, both join the bar list of a parent that is a frame.
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)
IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
ON_WM_SIZE()
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_MESSAGE(WM_GETTEXT, OnGetText)
ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
END_MESSAGE_MAP()

namespace {
// An indicator's state: disabled shows no text; SetText replaces it.
class CStatusCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override {
        // As in MFC's CCmdUI, this records that the state has been set, so that DoUpdate does not
        // apply its own choice for a command without a handler.
        m_bEnableChanged = TRUE;
        auto* pBar = static_cast<CStatusBar*>(m_pOther);
        // Clearing the bit and setting it again only when needed keeps the other style bits. If
        // the result equals the old style, SetPaneStyle returns without sending anything.
        UINT nStyle = pBar->GetPaneStyle((int)m_nIndex) & ~(UINT)SBPS_DISABLED;
        if (!bOn) nStyle |= SBPS_DISABLED;
        pBar->SetPaneStyle((int)m_nIndex, nStyle);
    }
    // A checked indicator is shown as a raised pane; any value other than 0 counts as checked.
    void SetCheck(int nCheck) override {
        auto* pBar = static_cast<CStatusBar*>(m_pOther);
        UINT nStyle = pBar->GetPaneStyle((int)m_nIndex) & ~(UINT)SBPS_POPOUT;
        if (nCheck) nStyle |= SBPS_POPOUT;
        pBar->SetPaneStyle((int)m_nIndex, nStyle);
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn); }
    void SetText(LPCTSTR lpszText) override {
        static_cast<CStatusBar*>(m_pOther)->SetPaneText((int)m_nIndex, lpszText);
    }
};

constexpr int kPaneMargin = 8; // room around a pane's text
} // namespace

CStatusBar::CStatusBar() {
    m_cxLeftBorder = m_cxRightBorder = 0;
    m_cyTopBorder = 2;
    m_cyBottomBorder = 0;
}

CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CreateEx(pParentWnd, 0, dwStyle, nID);
}

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
    if (!pParentWnd) return FALSE;
    DWORD windowStyle, barStyle;
    SplitStyle(dwStyle, windowStyle, barStyle);
    m_dwStyle = barStyle;
    // A size grip in a sizeable frame.
    if (pParentWnd->GetStyle() & WS_THICKFRAME) dwCtrlStyle |= SBARS_SIZEGRIP;
    // By default the control would place and size itself along its parent's edge. The CCS_ flags
    // stop that, so that the frame's layout can do it with the size from CalcFixedLayout.
    windowStyle |= dwCtrlStyle | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NOMOVEY | CCS_NODIVIDER;
    if (!CWnd::CreateEx(0, STATUSCLASSNAMEW, nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    SetOwner(pParentWnd);
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(pParentWnd)) {
        m_pDockSite = pFrame;
        // SaveBarState and LoadBarState find bars through this list, so a bar whose parent is not
        // a frame takes no part in them.
        pFrame->m_listControlBars.AddTail(this);
    }
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    // SB_SETTEXT takes the pane index in the low byte of its parameter, with the drawing type in
    // the bits above. UpdateAllPanes combines the two with an OR, so an index must fit in that
    // byte.
    if (nIDCount < 0 || nIDCount > 255 || (nIDCount > 0 && !lpIDArray)) return FALSE;
    m_panes.clear();
    CClientDC dc(this);
    // Text widths depend on the font, so the bar's own is selected for measuring and the former
    // one put back before the device context goes.
    CFont* pOld = dc.SelectObject(GetFont());
    BOOL ok = TRUE;
    for (int i = 0; i < nIDCount; ++i) {
        Pane p{lpIDArray[i], SBPS_NORMAL, 0, CString()};
        if (p.nID != ID_SEPARATOR) {
            // A string that cannot be loaded makes the result FALSE but does not end the loop. The
            // pane is still added, so that pane indexes keep matching lpIDArray.
            if (!p.strText.LoadString(p.nID)) ok = FALSE;
            p.cxText = dc.GetTextExtent(p.strText).cx;
        }
        m_panes.push_back(p);
    }
    // A first separator is the stretching message pane.
    if (!m_panes.empty() && m_panes[0].nID == ID_SEPARATOR) m_panes[0].nStyle = SBPS_NOBORDERS | SBPS_STRETCH;
    if (pOld) dc.SelectObject(pOld);
    m_nCount = (UINT)m_panes.size();
    UpdateAllPanes(TRUE, TRUE);
    return ok;
}

void CStatusBar::UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText) {
    if (!m_hWnd) return;
    int n = (int)m_panes.size();
    if (bUpdateRects) {
        // Right edges; the stretching pane takes what the others leave.
        CRect client;
        GetClientRect(&client);
        int fixed = 0, stretch = -1;
        for (int i = 0; i < n; ++i) {
            // Only the first pane with the stretch style stretches; a further one is counted with
            // its fixed width.
            if ((m_panes[(size_t)i].nStyle & SBPS_STRETCH) && stretch < 0)
                stretch = i;
            else
                fixed += m_panes[(size_t)i].cxText + kPaneMargin;
        }
        // At least one element keeps the array valid for SB_SETPARTS when there are no panes; the
        // control then gets a single part.
        std::vector<int> edges((size_t)std::max(n, 1));
        int x = 0;
        for (int i = 0; i < n; ++i) {
            int w = m_panes[(size_t)i].cxText + kPaneMargin;
            // In a client area 500 wide, a stretching first pane followed by texts 40 and 30 wide
            // leaves 500 - 48 - 38 = 414, and the edges are 414, 462 and 500. The width never
            // falls below the pane's own cxText, so in a narrow window the later edges can lie
            // beyond the client area.
            if (i == stretch) w = std::max(client.Width() - fixed, m_panes[(size_t)i].cxText);
            x += w;
            edges[(size_t)i] = x;
        }
        if (n > 0 && stretch < 0) edges[(size_t)n - 1] = -1; // the last reaches the end
        SendMessage(SB_SETPARTS, (WPARAM)std::max(n, 1), (LPARAM)edges.data());
    }
    if (bUpdateText) {
        for (int i = 0; i < n; ++i) {
            const Pane& p = m_panes[(size_t)i];
            // Without borders wins over raised when a pane has both styles.
            UINT type = (p.nStyle & SBPS_NOBORDERS) ? SBT_NOBORDERS
                        : (p.nStyle & SBPS_POPOUT)  ? SBT_POPOUT
                                                    : 0;
            // Disabling hides the text only in the control. strText keeps it, so enabling the pane
            // shows it again.
            LPCTSTR text = (p.nStyle & SBPS_DISABLED) ? u"" : (LPCTSTR)p.strText;
            ::SendMessageW(m_hWnd, SB_SETTEXTW, (WPARAM)(i | type), (LPARAM)text);
        }
    }
}

void CStatusBar::OnSize(UINT nType, int cx, int cy) {
    CControlBar::OnSize(nType, cx, cy);
    // A new width moves the edges but leaves the texts as they are, so only the edges are sent.
    UpdateAllPanes(TRUE, FALSE);
}

int CStatusBar::CommandToIndex(UINT nIDFind) const {
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].nID == nIDFind) return (int)i;
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
    return nIndex >= 0 && nIndex < (int)m_panes.size() ? m_panes[(size_t)nIndex].nID : 0;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    if (nIndex < 0 || nIndex >= (int)m_panes.size() ||
        !::SendMessageW(m_hWnd, SB_GETRECT, (WPARAM)nIndex, (LPARAM)lpRect))
        ::SetRectEmpty(lpRect);
}

CString CStatusBar::GetPaneText(int nIndex) const {
    return nIndex >= 0 && nIndex < (int)m_panes.size() ? m_panes[(size_t)nIndex].strText : CString();
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate) {
    if (nIndex < 0 || nIndex >= (int)m_panes.size()) return FALSE;
    Pane& p = m_panes[(size_t)nIndex];
    CString text = lpszNewText ? lpszNewText : u"";
    // Command updates can set the same text again and again; unchanged text costs no messages. A
    // changed text does not alter the pane's width, which comes from cxText.
    if (p.strText == text) return TRUE;
    p.strText = text;
    if (bUpdate) UpdateAllPanes(FALSE, TRUE);
    return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
    // The outputs are cleared first, so an index out of range gives zeros and not the caller's old
    // values.
    nID = nStyle = 0;
    cxWidth = 0;
    if (nIndex < 0 || nIndex >= (int)m_panes.size()) return;
    nID = m_panes[(size_t)nIndex].nID;
    nStyle = m_panes[(size_t)nIndex].nStyle;
    cxWidth = m_panes[(size_t)nIndex].cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
    if (nIndex < 0 || nIndex >= (int)m_panes.size()) return;
    Pane& p = m_panes[(size_t)nIndex];
    p.nID = nID;
    p.nStyle = nStyle;
    p.cxText = std::max(0, cxWidth);
    UpdateAllPanes(TRUE, TRUE);
}

UINT CStatusBar::GetPaneStyle(int nIndex) const {
    return nIndex >= 0 && nIndex < (int)m_panes.size() ? m_panes[(size_t)nIndex].nStyle : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
    if (nIndex < 0 || nIndex >= (int)m_panes.size() || m_panes[(size_t)nIndex].nStyle == nStyle) return;
    // The XOR leaves the bits that differ. Of the styles, only SBPS_STRETCH affects the edges, so
    // a change by Enable or SetCheck sends just the texts.
    bool rects = ((m_panes[(size_t)nIndex].nStyle ^ nStyle) & SBPS_STRETCH) != 0;
    m_panes[(size_t)nIndex].nStyle = nStyle;
    UpdateAllPanes(rects, TRUE);
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam) {
    // The window text is the first pane's (the frame's message line).
    if (m_panes.empty()) return Default();
    // Going through SetPaneText keeps m_panes and the control in step; a null text empties the
    // pane.
    return SetPaneText(0, (LPCTSTR)lParam);
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam) {
    if (m_panes.empty()) return Default();
    const CString& text = m_panes[0].strText;
    auto* out = (LPWSTR)lParam;
    // wParam is the buffer size with the terminator: for "Ready" and a size of 5, four characters
    // and the zero are written and 4 is returned. For a size of 0, n is negative, but the check
    // below returns before it is used.
    int n = std::min((int)wParam - 1, text.GetLength());
    if (!out || (int)wParam <= 0) return 0;
    for (int i = 0; i < n; ++i)
        out[i] = text[i];
    out[n] = 0;
    return n;
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM) {
    return m_panes.empty() ? Default() : m_panes[0].strText.GetLength();
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    // One line of the bar's font with a little room.
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(GetFont());
    TEXTMETRICW tm{};
    dc.GetTextMetrics(&tm);
    if (pOld) dc.SelectObject(pOld);
    // A font 16 high gives max(22, 20) = 22, and the default top border of 2 makes it 24.
    int cy = std::max((int)tm.tmHeight + 6, 20) + m_cyTopBorder + m_cyBottomBorder;
    return CSize(bStretch && bHorz ? 32767 : 0, cy);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CStatusCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)m_panes.size();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        // A separator stands for no command, so it is never disabled for want of a handler;
        // otherwise the message pane would lose its text.
        state.m_nID = m_panes[state.m_nIndex].nID;
        // Indicators with no handler keep their text.
        state.DoUpdate(reinterpret_cast<CCmdTarget*>(pTarget),
                       bDisableIfNoHndler && state.m_nID != ID_SEPARATOR);
    }
    UpdateDialogControls(reinterpret_cast<CCmdTarget*>(pTarget), bDisableIfNoHndler);
}

// ---- CDialogBar -------------------------------------------------------------------------------

CDialogBar::CDialogBar() {
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
}

CDialogBar::~CDialogBar() = default;

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID) {
    if (!pParentWnd || m_hWnd) return FALSE;
    DWORD windowStyle, barStyle;
    SplitStyle(nStyle, windowStyle, barStyle);
    m_dwStyle = barStyle;
    HWND hWnd;
    bool hooked;
    {
        qx::WindowCreateScope scope(this);
        HINSTANCE hInst = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
        hWnd = ::CreateDialogParamW(hInst, lpszTemplateName, qx::SafeHwnd(pParentWnd), AfxDlgProc, 0);
        hooked = scope.Hooked();
    }
    if (!hooked || !hWnd) return FALSE;
    CRect rc;
    GetWindowRect(&rc);
    // Taken before any layout has resized the window, since CalcFixedLayout goes on answering with
    // this size.
    m_sizeDefault = rc.Size();
    // A template may describe a popup with a caption; inside a frame the window has to be a plain
    // child.
    ModifyStyle(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, WS_CHILD | (windowStyle & WS_VISIBLE));
    // SaveBarState skips bars with ID 0 and LoadBarState looks bars up by ID, so the bar needs its
    // own ID here in place of the template window's.
    SetDlgCtrlID((int)nID);
    SetOwner(pParentWnd);
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(pParentWnd)) {
        m_pDockSite = pFrame;
        pFrame->m_listControlBars.AddTail(this);
    }
    if (windowStyle & WS_VISIBLE) ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    if (!bStretch) return m_sizeDefault;
    // With a default size of 200 by 40, a horizontal stretch gives 32767 by 40 and a vertical one
    // 200 by 32767.
    return bHorz ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    UpdateDialogControls(reinterpret_cast<CCmdTarget*>(pTarget), bDisableIfNoHndler);
}
