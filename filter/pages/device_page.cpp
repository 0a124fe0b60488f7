// The device page.
#include "device_page.h"

#include "../record_words.h"
#include "../resource.h"

#include <algorithm>

namespace {

// The slot check boxes from top to bottom; the i-th belongs to slot i.
constexpr int kButtonIds[CFilt_Equi::kButtons] = {1039, 1040, 1062, 1063, 1064, 1067, 1041, 1042,
                                                  1044, 1082, 1047, 1048, 1049, 1050, 1051, 1052};

// An unused slot, compared in the bytes that name a device (byte 2, the
// line, is not compared).
bool UnusedSlot(DWORD devId) {
    // The mask removes bits 16 to 23 on both sides, so ids that differ only in byte 2 give the
    // same answer.
    return (devId & 0xFF00FFFFu) == (kFilterUnusedSource & 0xFF00FFFFu);
}

} // namespace

BEGIN_MESSAGE_MAP(CFilt_Equi, CFilterActivePage)
ON_BN_CLICKED(IDC_DEVICE_ACTIVE, OnActive)
END_MESSAGE_MAP()

CFilt_Equi::CFilt_Equi() : CFilterActivePage(IDD_PAGE_DEVICE) {}

// This runs on every UpdateData, but a button object may be attached to its control only once,
// hence the handle test.
void CFilt_Equi::DoDataExchange(CDataExchange* pDX) {
    CFilterChDlg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DEVICE_ACTIVE, m_bActive);
    for (int i = 0; i < kButtons; ++i)
        if (!m_buttons[i].GetSafeHwnd()) DDX_Control(pDX, kButtonIds[i], m_buttons[i]);
}

BOOL CFilt_Equi::LoadFromSettings(FILTER_SETTINGS* s, DWORD, const void* const*) {
    m_bActive = s->deviceActive ? 1 : 0;
    // Shows m_bActive in its box, so the member is set first. It also attaches any button not yet
    // attached, which the loop below relies on.
    UpdateData(FALSE);
    for (int i = 0; i < kButtons; ++i) {
        const FILTER_SOURCE& slot = s->sources[i];
        CSrcDevButton& button = m_buttons[i];
        button.SetWindowText(ReadRecordText(slot.name, 128, 127));
        button.EnableWindow(m_bActive);
        button.ShowWindow(UnusedSlot(slot.devId) ? SW_HIDE : SW_SHOW);
        button.SetCheck(slot.selected ? BST_CHECKED : BST_UNCHECKED);
    }
    return TRUE;
}

BOOL CFilt_Equi::StoreToSettings(FILTER_SETTINGS* s) {
    UpdateData(TRUE);
    s->deviceActive = DWORD(m_bActive);
    // Hidden slots are written too. Their boxes still carry the state set on loading, so their
    // selection is kept, as 0 or 1.
    for (int i = 0; i < kButtons; ++i)
        s->sources[i].selected = m_buttons[i].GetCheck() == BST_CHECKED ? 1 : 0;
    return TRUE;
}

void CFilt_Equi::OnActive() {
    // The box is read directly because m_bActive changes only with UpdateData.
    const BOOL on = IsDlgButtonChecked(IDC_DEVICE_ACTIVE) != 0;
    for (CSrcDevButton& button : m_buttons)
        button.EnableWindow(on);
    SyncTreeCheck(IDC_DEVICE_ACTIVE);
}
