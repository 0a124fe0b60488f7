// The V5 message pages.
#include "v5_message_pages.h"

#include "../resource.h"

// Edits which message types of one V5 protocol pass, in the message part of that protocol's
// settings block. Loading turns the stored flags into check marks and storing turns the marks back
// into flags. Both go through the mode, so a mark stands for a set flag in mode 0 and for a
// cleared one in mode 1. Clicks change only the controls; the record is written in
// StoreToSettings.
BEGIN_MESSAGE_MAP(CFiltV5MessagePage, CFilterActivePage)
ON_BN_CLICKED(IDC_PAGE_ACTIVE, OnActive)
ON_BN_CLICKED(IDC_P1040, OnExtra)
ON_BN_CLICKED(IDC_P1051, OnAll)
ON_BN_CLICKED(IDC_P1052, OnNone)
ON_BN_CLICKED(IDC_P1053, OnInvers)
END_MESSAGE_MAP()

BYTE* CFiltV5MessagePage::Block(FILTER_SETTINGS* s) const {
    return V5ProtocolBlock(s, m_efClass);
}

// The list, the active box, the extra, then the mode: a refused extra
// leaves the mode as it was.
void CFiltV5MessagePage::DoDataExchange(CDataExchange* pDX) {
    CFilterChDlg::DoDataExchange(pDX);
    if (!m_list.GetSafeHwnd()) DDX_Control(pDX, IDC_P1093, m_list);
    DDX_Check(pDX, IDC_PAGE_ACTIVE, m_bActive);
    DDX_Check(pDX, IDC_P1040, m_extraOn);
    DDX_Text(pDX, IDC_P1092, m_extraType);
    DDX_Radio(pDX, IDC_P1106, m_nMode);
}

void CFiltV5MessagePage::Enable(BOOL active) {
    const BOOL on = m_bGate && active;
    EnableControls({IDC_PAGE_ACTIVE}, m_bGate);
    EnableControls({IDC_P1106, IDC_P1107, IDC_P1090, IDC_P1093, IDC_P1040, IDC_P1051, IDC_P1052, IDC_P1053},
                   on);
    // Asks the button rather than m_extraOn, which is stale after a click until the next data
    // exchange.
    EnableControls({IDC_P1092}, on && IsDlgButtonChecked(IDC_P1040));
}

BOOL CFiltV5MessagePage::LoadFromSettings(FILTER_SETTINGS* s, DWORD, const void* const* info) {
    BYTE* block = Block(s);
    m_bGate = s->ef.pass[m_efClass] != 0;
    m_bActive = RecordWord(block + offsetof(FILTER_V5_PROTOCOL, msgActive)).Get() ? 1 : 0;
    m_extraOn = RecordWord(block + offsetof(FILTER_V5_PROTOCOL, standardExtraOn)).Get() ? 1 : 0;
    m_extraType = UINT(RecordWord(block + offsetof(FILTER_V5_PROTOCOL, standardExtraType)).Get());
    m_nMode = RecordWord(block + offsetof(FILTER_V5_PROTOCOL, msgMode)).Get() ? 1 : 0;
    // A row is checked when its flag differs from hide: in mode 1 a flag of 0 shows checked and a
    // flag of 1 unchecked.
    const BOOL hide = m_nMode != 0;
    const RecordWords flags(block + offsetof(FILTER_V5_PROTOCOL, standard), kFilterMessageTypes);
    const qx::filter::ProtTables* tables = qx::filter::V5Tables(info, m_efClass);
    FillCodeList(m_list, tables ? tables->messages : nullptr, TRUE, int(kFilterMessageTypes),
                 [&](unsigned code) { return (flags.Get(code) != 0) != hide; });
    // Must come before Enable, which reads the extra box from its control.
    UpdateData(FALSE);
    Enable(m_bActive);
    return TRUE;
}

// Only the listed types and the extra type are written; the flags of other
// types keep their values.
BOOL CFiltV5MessagePage::StoreToSettings(FILTER_SETTINGS* s) {
    UpdateData(TRUE);
    BYTE* block = Block(s);
    RecordWord(block + offsetof(FILTER_V5_PROTOCOL, msgActive)).Set(DWORD(m_bActive));
    RecordWord(block + offsetof(FILTER_V5_PROTOCOL, standardExtraOn)).Set(DWORD(m_extraOn));
    RecordWord(block + offsetof(FILTER_V5_PROTOCOL, standardExtraType)).Set(DWORD(m_extraType));
    RecordWord(block + offsetof(FILTER_V5_PROTOCOL, msgMode)).Set(DWORD(m_nMode));
    // Taken from the mode just read from the dialog, so switching the mode with the marks
    // unchanged inverts the flags of the listed types.
    const BOOL hide = m_nMode != 0;
    const RecordWords flags(block + offsetof(FILTER_V5_PROTOCOL, standard), kFilterMessageTypes);
    for (int row = 0, n = m_list.GetCount(); row < n; ++row)
        flags.Set(m_list.GetItemData(row), (m_list.GetCheck(row) != 0) != hide ? 1 : 0);
    // Comes after the list, so the extra wins over a listed row of the same type. A type of 300 is
    // beyond the flags and sets none, though its number is stored above.
    if (m_extraOn) flags.Set(m_extraType, hide ? 0 : 1);
    return TRUE;
}

void CFiltV5MessagePage::OnActive() {
    Enable(IsDlgButtonChecked(IDC_PAGE_ACTIVE) != 0);
    SyncTreeCheck();
}

void CFiltV5MessagePage::OnExtra() {
    Enable(IsDlgButtonChecked(IDC_PAGE_ACTIVE) != 0);
}

// The template and the protocol class must name the same protocol, as the class picks both the
// block edited and the decoder table listed.
CFilt_V5_PSTN_Mes::CFilt_V5_PSTN_Mes() : CFiltV5MessagePage(IDD_PAGE_V5_PSTN_MES, V5EF_PSTN) {}
CFilt_V5_Cont_Mes::CFilt_V5_Cont_Mes() : CFiltV5MessagePage(IDD_PAGE_V5_CONTROL_MES, V5EF_CONTROL) {}
CFilt_V5_BCC_MES::CFilt_V5_BCC_MES() : CFiltV5MessagePage(IDD_PAGE_V5_BCC_MES, V5EF_BCC) {}
CFilt_V5_Prot_Mes::CFilt_V5_Prot_Mes() : CFiltV5MessagePage(IDD_PAGE_V5_PROTECTION_MES, V5EF_PROTECTION) {}
CFilt_V5_Link_Mes::CFilt_V5_Link_Mes() : CFiltV5MessagePage(IDD_PAGE_V5_LINK_MES, V5EF_LINK) {}
