// The address pages with a check list: "Layer 2 EF" and V5 Control.
#include "v5_address_list_pages.h"

#include "../resource.h"

#include <afxcmn.h>

#include "mfc/ctrl_checklist.h"

// What tells the two pages apart: their words of the record, controls and
// rows.
struct CFiltAddressListPage::Kind {
    UINT templateId;
    int gateClass; // EF class whose pass flag gates the page, or -1: always open
    size_t active, mode;
    size_t entries; // the first FILTER_ADDR_ENTRY
    int entryCount;
    int checks[kMaxEntries], edits[kMaxEntries];
    int rowCount;
    size_t rowFlags[kMaxRows];
    bool threeState[kMaxRows]; // the row may carry 2
    int entryRow[2];           // the row that entries 0-2 and 3-5 drive
    bool refill;               // the list is emptied and filled on every load
};

namespace {

using AddressListKind = CFiltAddressListPage::Kind;

constexpr size_t kEf = offsetof(FILTER_SETTINGS, ef);
constexpr size_t EfPass(int efClass) {
    return kEf + offsetof(FILTER_EF_BLOCK, pass) + 4 * size_t(efClass);
}
constexpr size_t kControl = offsetof(FILTER_SETTINGS, v5) + V5EF_CONTROL * sizeof(FILTER_V5_PROTOCOL);

const AddressListKind kEfKind{IDD_PAGE_L2_EF,
                              -1,
                              kEf + offsetof(FILTER_EF_BLOCK, active),
                              kEf + offsetof(FILTER_EF_BLOCK, mode),
                              kEf + offsetof(FILTER_EF_BLOCK, isdnAddr),
                              3,
                              {1125, 1126, 1127},
                              {1128, 1129, 1130},
                              7,
                              {EfPass(V5EF_ISDN), EfPass(V5EF_PSTN), EfPass(V5EF_CONTROL), EfPass(V5EF_BCC),
                               EfPass(V5EF_PROTECTION), EfPass(V5EF_LINK), EfPass(V5EF_RESERVED)},
                              {true, false, false, false, false, false, false},
                              {0, 0},
                              true};

const AddressListKind kControlKind{IDD_PAGE_V5_CONTROL_ADDR,
                                   V5EF_CONTROL,
                                   kControl + offsetof(FILTER_V5_PROTOCOL, addrActive),
                                   kControl + offsetof(FILTER_V5_PROTOCOL, addrMode),
                                   kControl + offsetof(FILTER_V5_PROTOCOL, addr),
                                   6,
                                   {1125, 1126, 1127, 1043, 1131, 1045},
                                   {1128, 1129, 1130, 1096, 1097, 1098},
                                   3,
                                   {kControl + offsetof(FILTER_V5_PROTOCOL, pstnPorts),
                                    kControl + offsetof(FILTER_V5_PROTOCOL, isdnPorts),
                                    kControl + offsetof(FILTER_V5_PROTOCOL, commonControl)},
                                   {true, true, true},
                                   {1, 0},
                                   false};

RecordWord Word(FILTER_SETTINGS* s, size_t offset) {
    return RecordWord(reinterpret_cast<BYTE*>(s) + offset);
}
RecordWord EntryWord(FILTER_SETTINGS* s, const AddressListKind& kind, int i, size_t field) {
    return Word(s, kind.entries + size_t(i) * sizeof(FILTER_ADDR_ENTRY) + field);
}

// A row's check state from its pass flag: hide mode shows the inverse; an
// indeterminate flag stays indeterminate on a row that may carry it.
int RowState(DWORD flag, bool hide, bool threeState) {
    if (threeState && flag == 2) return 2;
    return (flag != 0) != hide ? 1 : 0;
}
// And back: 2 stays 2, hide mode stores the inverse of the check.
DWORD RowFlag(int state, bool hide, bool threeState) {
    if (threeState && state == 2) return 2;
    return (state != 0) != hide ? 1 : 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CFiltAddressListPage, CFilterActivePage)
ON_BN_CLICKED(IDC_PAGE_ACTIVE, OnActive)
ON_BN_CLICKED(IDC_P1051, OnInvers)
ON_CONTROL_RANGE(BN_CLICKED, 1043, 1045, OnEntry)
ON_CONTROL_RANGE(BN_CLICKED, 1125, 1127, OnEntry)
ON_CONTROL_RANGE(BN_CLICKED, 1131, 1131, OnEntry)
END_MESSAGE_MAP()

CFiltAddressListPage::CFiltAddressListPage(const AddressListKind& kind)
    : CFilterActivePage(kind.templateId), m_kind(kind) {}

// The list, the active box, the entries' boxes, their values, then the mode.
void CFiltAddressListPage::DoDataExchange(CDataExchange* pDX) {
    CFilterChDlg::DoDataExchange(pDX);
    if (!m_list.GetSafeHwnd()) DDX_Control(pDX, IDC_P1093, m_list);
    DDX_Check(pDX, IDC_PAGE_ACTIVE, m_bActive);
    for (int i = 0; i < m_kind.entryCount; ++i)
        DDX_Check(pDX, m_kind.checks[i], m_on[i]);
    for (int i = 0; i < m_kind.entryCount; ++i)
        DDX_Text(pDX, m_kind.edits[i], m_value[i]);
    DDX_Radio(pDX, IDC_P1106, m_nMode);
}

void CFiltAddressListPage::Enable(BOOL active) {
    const BOOL on = m_bGate && active;
    EnableControls({IDC_PAGE_ACTIVE}, m_bGate);
    EnableControls({IDC_P1106, IDC_P1107, IDC_P1093}, on);
    for (int i = 0; i < m_kind.entryCount; ++i) {
        EnableControls({m_kind.checks[i]}, on);
        EnableControls({m_kind.edits[i]}, on && IsDlgButtonChecked(m_kind.checks[i]));
    }
}

// The EF rows: the ISDN user ports, the first five V5 protocols of the
// decoder's list by address, the reserved addresses. The Control rows: the
// port kinds and the common control.
void CFiltAddressListPage::FillRows(const void* const* info) {
    if (!m_kind.refill) {
        if (m_list.GetCount() > 0) return;
        for (const char16_t* row : {u" PSTN", u" ISDN", u" Common (8177)"})
            m_list.AddString(row);
        return;
    }
    m_list.ResetContent();
    m_list.AddString(u" 0-8175        ISDN");
    const auto* protocols =
        info ? static_cast<const qx::filter::CodeText*>(info[qx::filter::kInfoV5Ef]) : nullptr;
    bool ended = protocols == nullptr;
    WCHAR name[kDecoderStringUnits];
    for (int i = 0; i < V5_PROTOCOLS; ++i) {
        ended = ended || protocols[i].stringId == qx::filter::kListEnd;
        unsigned address = 8176 + unsigned(i);
        name[0] = 0;
        if (!ended) {
            address = protocols[i].code;
            LoadDecoderString(name, protocols[i].stringId);
        }
        CString row;
        row.Format(u" %d           %s", int(address), name);
        m_list.AddString(row);
    }
    m_list.AddString(u" 8181-8191  reserved");
}

BOOL CFiltAddressListPage::LoadFromSettings(FILTER_SETTINGS* s, DWORD, const void* const* info) {
    m_bGate = m_kind.gateClass < 0 || s->ef.pass[m_kind.gateClass] != 0;
    m_bActive = Word(s, m_kind.active).Get() ? 1 : 0;
    m_nMode = Word(s, m_kind.mode).Get() ? 1 : 0;
    for (int i = 0; i < m_kind.entryCount; ++i) {
        m_on[i] = EntryWord(s, m_kind, i, offsetof(FILTER_ADDR_ENTRY, on)).Get() ? 1 : 0;
        m_value[i] = UINT(EntryWord(s, m_kind, i, offsetof(FILTER_ADDR_ENTRY, value)).Get());
    }
    FillRows(info);
    const bool hide = m_nMode != 0;
    for (int row = 0; row < m_kind.rowCount && row < m_list.GetCount(); ++row)
        m_list.SetCheck(row, RowState(Word(s, m_kind.rowFlags[row]).Get(), hide, m_kind.threeState[row]));
    UpdateData(FALSE);
    Enable(m_bActive);
    return TRUE;
}

BOOL CFiltAddressListPage::StoreToSettings(FILTER_SETTINGS* s) {
    UpdateData(TRUE);
    Word(s, m_kind.active).Set(DWORD(m_bActive));
    Word(s, m_kind.mode).Set(DWORD(m_nMode));
    for (int i = 0; i < m_kind.entryCount; ++i) {
        EntryWord(s, m_kind, i, offsetof(FILTER_ADDR_ENTRY, on)).Set(DWORD(m_on[i]));
        EntryWord(s, m_kind, i, offsetof(FILTER_ADDR_ENTRY, value)).Set(DWORD(m_value[i]));
    }
    const bool hide = m_nMode != 0;
    for (int row = 0; row < m_kind.rowCount && row < m_list.GetCount(); ++row)
        Word(s, m_kind.rowFlags[row]).Set(RowFlag(m_list.GetCheck(row), hide, m_kind.threeState[row]));
    return TRUE;
}

void CFiltAddressListPage::OnActive() {
    Enable(IsDlgButtonChecked(IDC_PAGE_ACTIVE) != 0);
    SyncTreeCheck();
}

// The row of the entry's kind shows whether the explicit addresses judge
// it: indeterminate while one of its three entries is on, checked when none
// is.
void CFiltAddressListPage::OnEntry(UINT nID) {
    for (int i = 0; i < m_kind.entryCount; ++i) {
        if (m_kind.checks[i] != int(nID)) continue;
        m_on[i] = IsDlgButtonChecked(nID) ? 1 : 0;
        const int group = i / 3;
        const bool anyOn = m_on[3 * group] || m_on[3 * group + 1] || m_on[3 * group + 2];
        m_list.SetCheck(m_kind.entryRow[group], anyOn ? 2 : 1);
    }
    Enable(IsDlgButtonChecked(IDC_PAGE_ACTIVE) != 0);
}

// Indeterminate rows stay as they are.
void CFiltAddressListPage::OnInvers() {
    for (int row = 0, n = m_list.GetCount(); row < n; ++row)
        if (m_list.GetCheck(row) != 2) m_list.SetCheck(row, m_list.GetCheck(row) ? 0 : 1);
}

CFilt_L2_EF::CFilt_L2_EF() : CFiltAddressListPage(kEfKind) {}
CFilt_V5_Cont_Add::CFilt_V5_Cont_Add() : CFiltAddressListPage(kControlKind) {}
