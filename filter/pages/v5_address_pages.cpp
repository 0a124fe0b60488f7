// The V5 address pages without a list.
#include "v5_address_pages.h"

#include "../resource.h"

namespace {

using V5AddressKind = CFiltV5AddressPage::Kind;

// Edits the address settings of one V5 protocol block: an active flag, a mode and three entries of
// an on flag and a value. The Kind's efClass picks both the block and the pass flag that gates the
// page, and index i ties checks[i] and edits[i] to entry i. Loading fills the members, sends them
// to the controls and then lets Enable grey what does not apply; storing reads the controls back
// and writes the words.
const V5AddressKind kPstn{IDD_PAGE_V5_PSTN_ADDR, V5EF_PSTN, {1043, 1131, 1045}, {1096, 1097, 1098}};
const V5AddressKind kBcc{IDD_PAGE_V5_BCC_ADDR, V5EF_BCC, {1115, 1116, 1117}, {1118, 1119, 1120}};
const V5AddressKind kProtection{
    IDD_PAGE_V5_PROTECTION_ADDR, V5EF_PROTECTION, {1138, 1139, 1140}, {1141, 1142, 1143}};
const V5AddressKind kLink{IDD_PAGE_V5_LINK_ADDR, V5EF_LINK, {1132, 1133, 1134}, {1135, 1136, 1137}};

// The words of address entry i of a protocol block; its middle word is
// never written.
RecordWord EntryOn(BYTE* block, int i) {
    return RecordWord(block + offsetof(FILTER_V5_PROTOCOL, addr) + size_t(i) * sizeof(FILTER_ADDR_ENTRY) +
                      offsetof(FILTER_ADDR_ENTRY, on));
}
RecordWord EntryValue(BYTE* block, int i) {
    return RecordWord(block + offsetof(FILTER_V5_PROTOCOL, addr) + size_t(i) * sizeof(FILTER_ADDR_ENTRY) +
                      offsetof(FILTER_ADDR_ENTRY, value));
}

} // namespace

// The ranges must cover each check id used in the Kinds above. PSTN's ids are split: 1043 and 1045
// fall in the first range, 1131 in the one it shares with Link's 1132 to 1134.
BEGIN_MESSAGE_MAP(CFiltV5AddressPage, CFilterActivePage)
ON_BN_CLICKED(IDC_PAGE_ACTIVE, OnActive)
ON_CONTROL_RANGE(BN_CLICKED, 1043, 1045, OnEntry)
ON_CONTROL_RANGE(BN_CLICKED, 1115, 1117, OnEntry)
ON_CONTROL_RANGE(BN_CLICKED, 1131, 1134, OnEntry)
ON_CONTROL_RANGE(BN_CLICKED, 1138, 1140, OnEntry)
END_MESSAGE_MAP()

BYTE* CFiltV5AddressPage::Block(FILTER_SETTINGS* s) const {
    return V5ProtocolBlock(s, m_kind.efClass);
}

// The active box, the entries' boxes, their values, then the mode.
void CFiltV5AddressPage::DoDataExchange(CDataExchange* pDX) {
    CFilterChDlg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_PAGE_ACTIVE, m_bActive);
    for (int i = 0; i < kEntries; ++i)
        DDX_Check(pDX, m_kind.checks[i], m_on[i]);
    for (int i = 0; i < kEntries; ++i)
        DDX_Text(pDX, m_kind.edits[i], m_value[i]);
    DDX_Radio(pDX, IDC_P1106, m_nMode);
}

// Works in steps: the gate frees the active box, the active box frees the mode and entry boxes,
// and a ticked entry box frees its own edit. The ticks are read from the controls, not from m_on,
// so on load this must run after UpdateData(FALSE).
void CFiltV5AddressPage::Enable(BOOL active) {
    const BOOL on = m_bGate && active;
    EnableControls({IDC_PAGE_ACTIVE}, m_bGate);
    EnableControls({IDC_P1106, IDC_P1107}, on);
    for (int i = 0; i < kEntries; ++i) {
        EnableControls({m_kind.checks[i]}, on);
        EnableControls({m_kind.edits[i]}, on && IsDlgButtonChecked(m_kind.checks[i]));
    }
}

BOOL CFiltV5AddressPage::LoadFromSettings(FILTER_SETTINGS* s, DWORD, const void* const*) {
    BYTE* block = Block(s);
    m_bGate = s->ef.pass[m_kind.efClass] != 0;
    m_bActive = RecordWord(block + offsetof(FILTER_V5_PROTOCOL, addrActive)).Get() ? 1 : 0;
    m_nMode = RecordWord(block + offsetof(FILTER_V5_PROTOCOL, addrMode)).Get() ? 1 : 0;
    for (int i = 0; i < kEntries; ++i) {
        m_on[i] = EntryOn(block, i).Get() ? 1 : 0;
        m_value[i] = UINT(EntryValue(block, i).Get());
    }
    UpdateData(FALSE);
    Enable(m_bActive);
    return TRUE;
}

// Needs an earlier load: with neither mode button set, DDX_Radio gives -1, which the cast turns
// into 0xFFFFFFFF. Values are written for entries that are off too.
BOOL CFiltV5AddressPage::StoreToSettings(FILTER_SETTINGS* s) {
    UpdateData(TRUE);
    BYTE* block = Block(s);
    RecordWord(block + offsetof(FILTER_V5_PROTOCOL, addrActive)).Set(DWORD(m_bActive));
    RecordWord(block + offsetof(FILTER_V5_PROTOCOL, addrMode)).Set(DWORD(m_nMode));
    for (int i = 0; i < kEntries; ++i) {
        EntryOn(block, i).Set(DWORD(m_on[i]));
        EntryValue(block, i).Set(DWORD(m_value[i]));
    }
    return TRUE;
}

void CFiltV5AddressPage::OnActive() {
    Enable(IsDlgButtonChecked(IDC_PAGE_ACTIVE) != 0);
    SyncTreeCheck();
}

// The id is not needed, because Enable works out all three edits again.
void CFiltV5AddressPage::OnEntry(UINT) {
    Enable(IsDlgButtonChecked(IDC_PAGE_ACTIVE) != 0);
}

CFilt_V5_PSTN_Add::CFilt_V5_PSTN_Add() : CFiltV5AddressPage(kPstn) {}
CFilt_V5_BCC_Add::CFilt_V5_BCC_Add() : CFiltV5AddressPage(kBcc) {}
CFilt_V5_Prot_Add::CFilt_V5_Prot_Add() : CFiltV5AddressPage(kProtection) {}
CFilt_V5_Link_Add::CFilt_V5_Link_Add() : CFiltV5AddressPage(kLink) {}
