// The protocol discriminator and call reference pages.
#include "layer3_pages.h"

#include "../resource.h"
#include "switch_pages.h"

namespace {

// Edits the filters on protocol discriminator and call reference, both held behind a test of the
// layer 2 settings. LoadFromSettings works out that gate and keeps it in m_bGate, so a page
// notices a change in layer 2 only when it is loaded again. Enable combines the gate with the
// active box and the row boxes; a closed gate disables the controls but leaves their contents,
// which are still stored. The discriminator page turns its ticks into one pass flag per code,
// while the call reference page keeps its rows in the record as entered.
constexpr unsigned kDiscriminators = 256;

// The call reference rows: check box, length and value.
constexpr int kCrCheck[CFilt_CR::kEntries] = {1063, 1064, 1067, 1041};
// The three tables are read across at one index: row 0 is box 1063, length field 1092 and value
// field 1094.
constexpr int kCrLength[CFilt_CR::kEntries] = {1092, 1049, 1050, 1093};
constexpr int kCrValue[CFilt_CR::kEntries] = {1094, 1095, 1051, 1052};

BOOL LayerThreeGate(const FILTER_SETTINGS* s) {
    return CFiltSwitchPage::GateOpen(CFiltSwitchPage::kIFramesAndSapi0, s);
}

} // namespace

// ---- protocol discriminator -------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFilt_PD, CFilterActivePage)
ON_BN_CLICKED(IDC_PAGE_ACTIVE, OnActive)
ON_BN_CLICKED(IDC_P1040, OnExtra)
ON_BN_CLICKED(IDC_P1051, OnInvers)
END_MESSAGE_MAP()

CFilt_PD::CFilt_PD() : CFilterActivePage(IDD_PAGE_PD) {}

void CFilt_PD::DoDataExchange(CDataExchange* pDX) {
    CFilterChDlg::DoDataExchange(pDX);
    if (!m_list.GetSafeHwnd()) DDX_Control(pDX, IDC_P1093, m_list);
    DDX_Check(pDX, IDC_PAGE_ACTIVE, m_bActive);
    DDX_Radio(pDX, IDC_P1106, m_nMode);
    DDX_Check(pDX, IDC_P1040, m_extraOn);
    DDX_Text(pDX, IDC_P1092, m_extraValue);
    DDV_MinMaxInt(pDX, m_extraValue, 0, 255);
}

void CFilt_PD::Enable(BOOL active) {
    // The active box depends on the gate alone. If it also depended on the active state, a page
    // switched off could not be switched on again.
    EnableControls({IDC_PAGE_ACTIVE}, m_bGate);
    EnableControls({IDC_P1040, IDC_P1093, IDC_P1106, IDC_P1107}, m_bGate && active);
    EnableControls({IDC_P1092}, m_bGate && active && IsDlgButtonChecked(IDC_P1040));
}

BOOL CFilt_PD::LoadFromSettings(FILTER_SETTINGS* s, DWORD, const void* const* info) {
    m_bGate = LayerThreeGate(s);
    m_bActive = s->pdActive ? 1 : 0;
    m_nMode = int(s->pdMode);
    m_extraOn = s->pdExtraOn ? 1 : 0;
    m_extraValue = int(s->pdExtraValue);
    const BOOL hide = m_nMode != 0;
    const auto* codes = info ? static_cast<const qx::filter::CodeText*>(info[qx::filter::kInfoPd]) : nullptr;
    // Ticks show the selection, so the mode decides how a flag is read: pdPass[8] == 0 ticks code
    // 8 in hide mode and clears it in show mode.
    FillCodeList(m_list, codes, TRUE, int(kDiscriminators), [&](unsigned code) {
        const BOOL pass = code < kDiscriminators && s->pdPass[code] != 0;
        return hide ? !pass : pass;
    });
    UpdateData(FALSE);
    Enable(m_bActive);
    return TRUE;
}

BOOL CFilt_PD::StoreToSettings(FILTER_SETTINGS* s) {
    UpdateData(TRUE);
    s->pdActive = DWORD(m_bActive);
    s->pdMode = DWORD(m_nMode);
    s->pdExtraOn = DWORD(m_extraOn);
    s->pdExtraValue = DWORD(m_extraValue);
    // The single extra value is handed over as an array of one, hence the two addresses and the
    // count of 1.
    RebuildPassFlags(QX_RECORD_WORDS(s, pdPass), m_nMode != 0, m_list, &m_extraOn, &m_extraValue, 1);
    return TRUE;
}

void CFilt_PD::OnActive() {
    Enable(IsDlgButtonChecked(IDC_PAGE_ACTIVE) != 0);
    SyncTreeCheck();
}

void CFilt_PD::OnExtra() {
    Enable(IsDlgButtonChecked(IDC_PAGE_ACTIVE) != 0);
}

void CFilt_PD::OnInvers() {
    InvertChecks(m_list);
}

// ---- call reference ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFilt_CR, CFilterActivePage)
ON_BN_CLICKED(IDC_PAGE_ACTIVE, OnActive)
ON_BN_CLICKED(IDC_P1063, OnRow)
ON_BN_CLICKED(IDC_P1064, OnRow)
ON_BN_CLICKED(IDC_P1067, OnRow)
ON_BN_CLICKED(IDC_P1041, OnRow)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_P1051, IDC_P1052, OnValueKillFocus)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_P1094, IDC_P1095, OnValueKillFocus)
END_MESSAGE_MAP()

CFilt_CR::CFilt_CR() : CFilterActivePage(IDD_PAGE_CR) {}

void CFilt_CR::DoDataExchange(CDataExchange* pDX) {
    CFilterChDlg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_PAGE_ACTIVE, m_bActive);
    DDX_Radio(pDX, IDC_P1106, m_nMode);
    DDX_Check(pDX, IDC_P1040, m_bDummy);
    DDX_Check(pDX, IDC_P1062, m_bGlobal);
    for (int i = 0; i < kEntries; ++i) {
        DDX_Check(pDX, kCrCheck[i], m_on[i]);
        DDX_Text(pDX, kCrLength[i], m_length[i]);
        DDV_MinMaxInt(pDX, m_length[i], 1, 2);
        DDX_Text(pDX, kCrValue[i], m_value[i]);
        // 65535 is the most that two octets can hold. Length and value are range-checked
        // separately here; whether they fit each other is looked at in OnValueKillFocus.
        DDV_MinMaxInt(pDX, m_value[i], 1, 65535);
    }
}

void CFilt_CR::Enable(BOOL active) {
    EnableControls({IDC_PAGE_ACTIVE}, m_bGate);
    EnableControls({IDC_P1040, IDC_P1062, IDC_P1106, IDC_P1107}, m_bGate && active);
    for (int i = 0; i < kEntries; ++i) {
        EnableControls({kCrCheck[i]}, m_bGate && active);
        const BOOL row = m_bGate && active && IsDlgButtonChecked(kCrCheck[i]);
        EnableControls({kCrLength[i], kCrValue[i]}, row);
    }
}

BOOL CFilt_CR::LoadFromSettings(FILTER_SETTINGS* s, DWORD, const void* const*) {
    m_bGate = LayerThreeGate(s);
    m_bActive = s->crActive ? 1 : 0;
    m_nMode = int(s->crMode);
    m_bDummy = s->crDummy ? 1 : 0;
    m_bGlobal = s->crGlobal ? 1 : 0;
    for (int i = 0; i < kEntries; ++i) {
        m_on[i] = s->crEntries[i].on ? 1 : 0;
        m_length[i] = int(s->crEntries[i].length);
        m_value[i] = int(s->crEntries[i].value);
    }
    UpdateData(FALSE);
    Enable(m_bActive);
    return TRUE;
}

BOOL CFilt_CR::StoreToSettings(FILTER_SETTINGS* s) {
    UpdateData(TRUE);
    s->crActive = DWORD(m_bActive);
    // A mode of -1, with neither button set, survives the round trip: it is stored as 0xFFFFFFFF,
    // and the int cast on loading makes it -1 again.
    s->crMode = DWORD(m_nMode);
    s->crDummy = DWORD(m_bDummy);
    s->crGlobal = DWORD(m_bGlobal);
    // The entries' reserved word is not written.
    for (int i = 0; i < kEntries; ++i) {
        s->crEntries[i].on = DWORD(m_on[i]);
        s->crEntries[i].length = DWORD(m_length[i]);
        s->crEntries[i].value = DWORD(m_value[i]);
    }
    return TRUE;
}

void CFilt_CR::OnActive() {
    Enable(IsDlgButtonChecked(IDC_PAGE_ACTIVE) != 0);
    SyncTreeCheck();
}

void CFilt_CR::OnRow() {
    Enable(IsDlgButtonChecked(IDC_PAGE_ACTIVE) != 0);
}

// A value above 255 needs a call reference of two octets. The warning is
// given once per text entered: the focus moves about again while the
// message box closes, and that must not bring the box back.
void CFilt_CR::OnValueKillFocus(UINT nID) {
    // Finds the row that owns the control, which also gives its length field: id 1095 is row 1,
    // with length field 1049.
    for (int i = 0; i < kEntries; ++i) {
        if (kCrValue[i] != int(nID)) continue;
        // GetDlgItemInt gives 0 for an empty or unreadable field, so an empty value does not warn,
        // but an empty length counts as "not 2". A negative entry does warn, because -5 becomes
        // 4294967291 as unsigned.
        const UINT value = UINT(int(GetDlgItemInt(nID, nullptr, TRUE)));
        const int length = int(GetDlgItemInt(kCrLength[i], nullptr, TRUE));
        CString text;
        GetDlgItemText(nID, text);
        // With 300 and length 1 the box appears once. Changing the text to 301 brings it up again,
        // and a length of 2 prevents it.
        if (value > 255 && length != 2 && text != m_warned[i]) {
            // Must be set before the box opens, since the loss of focus it causes can enter this
            // handler again.
            m_warned[i] = text;
            // Owned by the editor, which the box disables (and so releases
            // the mouse capture the field took when it was clicked).
            CString warning;
            warning.LoadString(IDS_FILTER_CR_VALUE);
            ::MessageBoxW(::GetAncestor(GetSafeHwnd(), GA_ROOT), warning, AfxGetAppName(),
                          MB_OK | MB_ICONEXCLAMATION);
        }
        return;
    }
}
