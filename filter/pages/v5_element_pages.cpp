// The V5 information-element pages.
#include "v5_element_pages.h"

#include "../resource.h"

namespace {

// Edits which information elements of one V5 protocol are selected, in two parallel halves:
// single-octet elements and variable-length ones, each with a check list and one extra code typed
// by hand. The class given to the constructor selects the protocol block, the gating pass flag and
// the decoder tables that name the rows. Loading ticks the rows from the block's flag arrays;
// storing writes the extra fields as their own words and then merges rows and extra code into
// those arrays.
RecordWords V5ElementFlags(BYTE* block, size_t offset) {
    return RecordWords(block + offset, kFilterElementCodes);
}

// Only the listed codes and a ticked extra code are written; the flags of
// other codes keep their values.
void StoreListedFlags(const RecordWords& flags, CCheckListBox& list, int extraOn, UINT extraCode) {
    // The rows go first so that a ticked extra code wins: if its code is also listed with an
    // unchecked row, the row writes 0 and the next line sets it to 1. In the other order the row
    // would clear it.
    CFilterChDlg::StoreRowFlags(flags, list);
    if (extraOn) flags.Set(extraCode, 1);
}

} // namespace

BEGIN_MESSAGE_MAP(CFiltV5ElementPage, CFilterActivePage)
ON_BN_CLICKED(IDC_PAGE_ACTIVE, OnActive)
ON_BN_CLICKED(IDC_P1121, OnExtra)
ON_BN_CLICKED(IDC_P1122, OnExtra)
ON_BN_CLICKED(IDC_P1051, OnSingleAll)
ON_BN_CLICKED(IDC_P1052, OnSingleNone)
ON_BN_CLICKED(IDC_P1053, OnSingleInvers)
ON_BN_CLICKED(IDC_P1085, OnVariableAll)
ON_BN_CLICKED(IDC_P1086, OnVariableNone)
ON_BN_CLICKED(IDC_P1087, OnVariableInvers)
END_MESSAGE_MAP()

BYTE* CFiltV5ElementPage::Block(FILTER_SETTINGS* s) const {
    return V5ProtocolBlock(s, m_efClass);
}

void CFiltV5ElementPage::DoDataExchange(CDataExchange* pDX) {
    CFilterChDlg::DoDataExchange(pDX);
    // Exchanges run on each load and store, but a list is attached only once. Loading fills both
    // lists before its own UpdateData call, so an earlier exchange must already have attached
    // them.
    if (!m_single.GetSafeHwnd()) DDX_Control(pDX, IDC_P1093, m_single);
    if (!m_variable.GetSafeHwnd()) DDX_Control(pDX, IDC_P1103, m_variable);
    DDX_Check(pDX, IDC_PAGE_ACTIVE, m_bActive);
    DDX_Check(pDX, IDC_P1121, m_extraOn[0]);
    DDX_Check(pDX, IDC_P1122, m_extraOn[1]);
    DDX_Text(pDX, IDC_P1123, m_extraCode[0]);
    DDX_Text(pDX, IDC_P1124, m_extraCode[1]);
}

// Each code edit opens only when the gate, the active box and its own extra box all allow it.
// Those extra boxes are read from the dialog, so their state must be there before this runs.
void CFiltV5ElementPage::Enable(BOOL active) {
    const BOOL on = m_bGate && active;
    EnableControls({IDC_PAGE_ACTIVE}, m_bGate);
    EnableControls({IDC_P1090, IDC_P1096, IDC_P1093, IDC_P1103, IDC_P1121, IDC_P1122}, on);
    for (int id : kListButtons)
        EnableControls({id}, on);
    EnableControls({IDC_P1123}, on && IsDlgButtonChecked(IDC_P1121));
    EnableControls({IDC_P1124}, on && IsDlgButtonChecked(IDC_P1122));
}

BOOL CFiltV5ElementPage::LoadFromSettings(FILTER_SETTINGS* s, DWORD, const void* const* info) {
    BYTE* block = Block(s);
    m_bGate = s->ef.pass[m_efClass] != 0;
    m_bActive = RecordWord(block + offsetof(FILTER_V5_PROTOCOL, ieActive)).Get() ? 1 : 0;
    m_extraOn[0] = RecordWord(block + offsetof(FILTER_V5_PROTOCOL, singleOctetExtraOn)).Get() ? 1 : 0;
    m_extraCode[0] = UINT(RecordWord(block + offsetof(FILTER_V5_PROTOCOL, singleOctetExtraCode)).Get());
    m_extraOn[1] = RecordWord(block + offsetof(FILTER_V5_PROTOCOL, variableExtraOn)).Get() ? 1 : 0;
    m_extraCode[1] = UINT(RecordWord(block + offsetof(FILTER_V5_PROTOCOL, variableExtraCode)).Get());
    const RecordWords single = V5ElementFlags(block, offsetof(FILTER_V5_PROTOCOL, singleOctet));
    const qx::filter::ProtTables* tables = qx::filter::V5Tables(info, m_efClass);
    // Null is passed for the names when the class has no tables or its tables lack this list. The
    // callback captures a local by reference, so it may only be used during the call.
    FillCodeList(m_single, tables && tables->singleOctetNames ? tables->singleOctetNames[0] : nullptr, TRUE,
                 int(kFilterElementCodes), [&](unsigned code) { return single.Get(code) != 0; });
    const RecordWords variable = V5ElementFlags(block, offsetof(FILTER_V5_PROTOCOL, variable));
    FillElementList(m_variable, tables && tables->variable ? tables->variable[0] : nullptr,
                    [&](unsigned code) { return variable.Get(code) != 0; });
    UpdateData(FALSE);
    Enable(m_bActive);
    return TRUE;
}

BOOL CFiltV5ElementPage::StoreToSettings(FILTER_SETTINGS* s) {
    // Must come first: it refreshes m_extraOn and m_extraCode, which are used both for their own
    // words and for the flag arrays below. The list ticks are not part of the exchange and are
    // taken from the list controls.
    UpdateData(TRUE);
    BYTE* block = Block(s);
    RecordWord(block + offsetof(FILTER_V5_PROTOCOL, ieActive)).Set(DWORD(m_bActive));
    RecordWord(block + offsetof(FILTER_V5_PROTOCOL, singleOctetExtraOn)).Set(DWORD(m_extraOn[0]));
    RecordWord(block + offsetof(FILTER_V5_PROTOCOL, singleOctetExtraCode)).Set(DWORD(m_extraCode[0]));
    RecordWord(block + offsetof(FILTER_V5_PROTOCOL, variableExtraOn)).Set(DWORD(m_extraOn[1]));
    RecordWord(block + offsetof(FILTER_V5_PROTOCOL, variableExtraCode)).Set(DWORD(m_extraCode[1]));
    StoreListedFlags(V5ElementFlags(block, offsetof(FILTER_V5_PROTOCOL, singleOctet)), m_single, m_extraOn[0],
                     m_extraCode[0]);
    StoreListedFlags(V5ElementFlags(block, offsetof(FILTER_V5_PROTOCOL, variable)), m_variable, m_extraOn[1],
                     m_extraCode[1]);
    return TRUE;
}

void CFiltV5ElementPage::OnActive() {
    Enable(IsDlgButtonChecked(IDC_PAGE_ACTIVE) != 0);
    SyncTreeCheck();
}

// Serves both extra boxes, since Enable checks the two edits separately.
void CFiltV5ElementPage::OnExtra() {
    Enable(IsDlgButtonChecked(IDC_PAGE_ACTIVE) != 0);
}

// Template and class must belong to the same protocol: with a wrong class the page would load and
// store another protocol's block.
CFilt_V5_PSTN_IE::CFilt_V5_PSTN_IE() : CFiltV5ElementPage(IDD_PAGE_V5_PSTN_IE, V5EF_PSTN) {}
CFilt_V5_Cont_IE::CFilt_V5_Cont_IE() : CFiltV5ElementPage(IDD_PAGE_V5_CONTROL_IE, V5EF_CONTROL) {}
CFilt_V5_BCC_IE::CFilt_V5_BCC_IE() : CFiltV5ElementPage(IDD_PAGE_V5_BCC_IE, V5EF_BCC) {}
CFilt_V5_Prot_IE::CFilt_V5_Prot_IE() : CFiltV5ElementPage(IDD_PAGE_V5_PROTECTION_IE, V5EF_PROTECTION) {}
CFilt_V5_Link_IE::CFilt_V5_Link_IE() : CFiltV5ElementPage(IDD_PAGE_V5_LINK_IE, V5EF_LINK) {}
