/*
 * Implements the dialogs that show testers and send them signals. CBaseCtrlDlg wraps data in a
 * trace record for the device DLL and keeps its controls centred. CZodovDlg turns a device update
 * message into a fresh copy of the device state, formats it with FormatTesterHeader when it has
 * changed, and writes it out through ShowTesterHeader. CDevCtrlDlg holds the tabs and shows the
 * control dialog of the device whose tab is selected.
 */
#include "testerdlgs.h"

#include "lebytes.h"
#include "mainfrm.h"
#include "tracemdidoc.h"
#include "zodovmdi.h"

#include <climits>
#include <cstring>
#include <memory>

// ---- CBaseCtrlDlg ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CBaseCtrlDlg, CDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CBaseCtrlDlg::SendToDevice(BYTE type, const void* data, WORD length) {
    // Data beyond STRACE_MAX_DATA bytes is dropped, and wLen carries the shortened length.
    if (length > STRACE_MAX_DATA) length = STRACE_MAX_DATA;
    auto rec = std::make_unique<_STRACE>();
    rec->dwDevId = m_dwDevId;
    rec->dwNr = 0xFFFFFFFF;
    memset(&rec->stTime, 0xFF, sizeof rec->stTime);
    rec->bType = type;
    rec->bFlag = 0;
    rec->wLen = length;
    if (data && length) memcpy(rec->abData, data, length);
    // The record is freed on return, so the pointer is good only for the duration of this call.
    if (m_pDll && m_pDll->m_pfnSndSignal) m_pDll->m_pfnSndSignal(rec.get());
    return TRUE;
}

void CBaseCtrlDlg::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    CenterControls();
}

// Moves all children by one common offset, which keeps their arrangement; hidden ones count
// towards the bounds too. With a client width of 400 and controls spanning 10 to 310, dx is (400 -
// 300) / 2 - 10 = 40, so they end up at 50 to 350. A client area smaller than the bounds cuts off
// both sides about equally.
void CBaseCtrlDlg::CenterControls() {
    if (!m_hWnd) return;
    CRect bounds;
    bool any = false;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        CRect rc;
        ::GetWindowRect(child, &rc);
        ScreenToClient(&rc);
        if (!any)
            bounds = rc;
        else
            bounds.UnionRect(&bounds, &rc);
        any = true;
    }
    if (!any) return;
    CRect client;
    GetClientRect(&client);
    // Offsets rounded toward zero.
    const int dx = (client.Width() - bounds.Width()) / 2 - bounds.left;
    const int dy = (client.Height() - bounds.Height()) / 2 - bounds.top;
    if (!dx && !dy) return;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        CRect rc;
        ::GetWindowRect(child, &rc);
        ScreenToClient(&rc);
        ::SetWindowPos(child, nullptr, rc.left + dx, rc.top + dy, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// ---- CZodovDlg ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CZodovDlg, CBaseCtrlDlg)
ON_MESSAGE(WM_DEVICE_UPDATE, OnDeviceUpdateMsg)
ON_BN_CLICKED(IDC_ZODOV_CONFIG, OnConfigZodov)
END_MESSAGE_MAP()

namespace {

// strnlen bounds the read, because a name that fills its field has no terminator.
CString AnsiField(const char* text) {
    return CString(CA2W(CStringA(text, (int)strnlen(text, STRACE_DEVICE_NAME_SIZE)), CP_THREAD_ACP));
}

} // namespace

TesterHeaderTexts FormatTesterHeader(const DeviceState& state) {
    TesterHeaderTexts t;
    const BYTE* info = state.abInfo;
    // Words 1, 4 and 12 at these offsets give "1.04.12".
    t.strFirmware.Format(u"%d.%02d.%02d", LeWord(info + 12), LeWord(info + 14), LeWord(info + 18));
    t.bNoBaud = state.dwBaud == DWORD(-1);
    if (!t.bNoBaud) t.strBaud.Format(u"%d", (int)state.dwBaud);
    DWORD serial;
    // Copied bytewise, since offset 2 need not be aligned for a DWORD.
    memcpy(&serial, info + 2, 4);
    // All ones: a device without a serial number (the PC card).
    if (serial == 0xFFFFFFFF)
        t.strSerial = u"-";
    else
        t.strSerial.Format(u"%lu", (unsigned long)serial);
    return t;
}

CString TesterDeviceText(const _STraceDevice& desc) {
    // A name "ABCDEFGHI[2]" with line "X" becomes "ABCDEFG / X": the bracket part goes first, then
    // the rest is cut to seven characters.
    CString port = AnsiField(desc.szName);
    const int bracket = port.Find(u'[');
    if (bracket >= 0) port = port.Left(bracket);
    CString text;
    text.Format(u"%s / %s", port.Left(7).GetString(), AnsiField(desc.szLine).GetString());
    return text;
}

void ShowTesterHeader(CWnd& dlg, const TesterHeaderTexts& texts, const CString& device) {
    if (!dlg.m_hWnd) return;
    for (UINT id : {IDC_ZODOV_BAUD_LABEL, IDC_ZODOV_BAUD})
        if (CWnd* w = dlg.GetDlgItem(id)) w->ShowWindow(texts.bNoBaud ? SW_HIDE : SW_SHOW);
    dlg.SetDlgItemText(IDC_ZODOV_FIRMWARE, texts.strFirmware);
    dlg.SetDlgItemText(IDC_ZODOV_BAUD, texts.strBaud);
    dlg.SetDlgItemText(IDC_ZODOV_SERIAL, texts.strSerial);
    dlg.SetDlgItemText(IDC_ZODOV_DEVICE, device);
}

BOOL CZodovDlg::OnInitDialog() {
    CBaseCtrlDlg::OnInitDialog();
    if (m_pCtrl) {
        m_strDevice = TesterDeviceText(m_pCtrl->Desc());
        SetDlgItemText(IDC_ZODOV_DEVICE, m_strDevice);
    }
    // The program and Linkset controls are never shown here.
    for (UINT id : {IDC_ZODOV_PROGRAM, IDC_ZODOV_PROGRAM_GROUP, IDC_ZODOV_LINKSET, IDC_ZODOV_CONFIG})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    // Must come before the calls on m_btnConfig below, which need its window. The button was
    // hidden with the others and is shown again only for a DLL of kind 2.
    m_btnConfig.SubclassDlgItem(IDC_ZODOV_CONFIG, this);
    if (m_pDll && m_pDll->GetKind() == 2) {
        m_btnConfig.SetIcon(IDI_ZODOV_CONFIG);
        m_btnConfig.ShowWindow(SW_SHOW);
    }
    return TRUE;
}

LRESULT CZodovDlg::OnDeviceUpdateMsg(WPARAM, LPARAM) {
    // One refresh for all the updates queued meanwhile.
    MSG pending;
    while (::PeekMessageW(&pending, m_hWnd, WM_DEVICE_UPDATE, WM_DEVICE_UPDATE, PM_REMOVE)) {
    }
    // The state is read after the queue is drained, so an update posted from here on brings a
    // message of its own and is not lost.
    return OnDeviceUpdate();
}

BOOL CZodovDlg::OnDeviceUpdate() {
    if (!m_pCtrl) return TRUE;
    const DeviceState state = m_pCtrl->State();
    // Compares raw bytes, so DeviceState must stay a plain structure without pointers to owned
    // data. The texts are formatted only on a change, but the controls are written on each call.
    if (memcmp(&state, &m_shown, sizeof state) != 0) {
        m_shown = state;
        ++m_nRefreshes;
        const TesterHeaderTexts header = FormatTesterHeader(state);
        m_strFirmware = header.strFirmware;
        // Without a baud rate the line is hidden and keeps its last text.
        if (!header.bNoBaud) m_strBaud = header.strBaud;
        m_strSerial = header.strSerial;
        m_bNoBaud = header.bNoBaud;
    }
    ShowTesterHeader(*this, {m_strFirmware, m_strBaud, m_strSerial, m_bNoBaud}, m_strDevice);
    return TRUE;
}

// TRUE only for a STRACE_REMOTE record while the application's m_dwShowRemSignals is 0; a null
// record or a missing application gives FALSE.
BOOL CZodovDlg::OnDeviceRecord(const _STRACE* rec) {
    CZodovMDIApp* app = ZodovApp();
    return rec && rec->bType == STRACE_REMOTE && app && app->m_dwShowRemSignals == 0;
}

void CZodovDlg::OnConfigZodov() {
    if (m_pCtrl && m_pCtrl->Document()) m_pCtrl->Document()->RefreshConfigurationDialog(m_dwDevId, 1);
}

// ---- CDevCtrlDlg ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDevCtrlDlg, CDialog)
ON_NOTIFY(TCN_SELCHANGE, IDC_DEVCTRL_TAB, OnTabChange)
END_MESSAGE_MAP()

BOOL CDevCtrlDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_tabs.SubclassDlgItem(IDC_DEVCTRL_TAB, this);
    return TRUE;
}

// Goes by the present number of tabs, so it has to be called again after tabs are added or
// removed.
void CDevCtrlDlg::ShowNoTesterText() {
    if (CWnd* text = GetDlgItem(IDC_DEVCTRL_NONE))
        text->ShowWindow(m_tabs.m_hWnd && m_tabs.GetItemCount() > 0 ? SW_HIDE : SW_SHOW);
}

// Windows sends TCN_SELCHANGE only when the user changes the tab. Code that selects a tab itself
// has to call OnSelectionChanged.
void CDevCtrlDlg::OnTabChange(NMHDR*, LRESULT* pResult) {
    OnSelectionChanged();
    if (pResult) *pResult = 0;
}

void CDevCtrlDlg::OnSelectionChanged() {
    const int sel = m_tabs.m_hWnd ? m_tabs.GetCurSel() : -1;
    if (sel < 0) return;
    TCITEM item{};
    item.mask = TCIF_PARAM;
    if (!m_tabs.GetItem(sel, &item)) return;
    auto* next = reinterpret_cast<CDeviceCtrl*>(item.lParam);
    // The new dialog is shown before the old one is hidden, and selecting the same tab again hides
    // nothing. The tabs and m_pShown hold plain pointers, so a CDeviceCtrl must not be destroyed
    // while either still refers to it.
    if (next) next->ShowControlDialog(TRUE);
    if (m_pShown && m_pShown != next) m_pShown->ShowControlDialog(FALSE);
    m_pShown = next;
}
