// The ISDN message pages.
#include "message_pages.h"

#include "../resource.h"

namespace {

// Shows and stores which message types pass the filter, for one call-control protocol per page. An
// IsdnProtocol row picks the record block, the decoder tables and the discriminators, and
// CFiltMessagePage does the work from that row. The block holds separate standard and national
// flags, each reached through a RecordWords view at its offset, so writes land in the record
// itself. Loading combines flags and mode into ticks; storing refreshes the members with
// UpdateData(TRUE) and then turns ticks and mode back into flags.
RecordWords MessageFlags(FILTER_MESSAGES* block, size_t offset) {
    return RecordWords(reinterpret_cast<BYTE*>(block) + offset, kFilterMessageTypes);
}

} // namespace

// A protocol with one discriminator repeats it, so the test of both entries needs no count. Pages
// hold a reference to their row, which must therefore outlive them.
const IsdnProtocol kIsdnQ931{FILTER_PROT_Q931, qx::filter::kInfoQ931, {0x08, 0x08}};
const IsdnProtocol kIsdn1tr6N0{FILTER_PROT_1TR6_N0, qx::filter::kInfo1tr6N0, {0x40, 0x40}};
const IsdnProtocol kIsdn1tr6N1{FILTER_PROT_1TR6_N1, qx::filter::kInfo1tr6N1, {0x41, 0x41}};
// The two discriminators differ here, so pdPass[11] and pdPass[12] must both be set for the gate
// to open.
const IsdnProtocol kIsdnCornet{FILTER_PROT_CORNET, qx::filter::kInfoCornet, {0x0B, 0x0C}};

BOOL IsdnProtocol::GateOpen(const FILTER_SETTINGS* s) const {
    // Reads pass flags only; the active switches of the SAPI, type and discriminator pages play no
    // part.
    return s->sapiPass[0] != 0 && s->iPass[0] != 0 && DiscriminatorsPass(s);
}

DWORD IsdnProtocol::DiscriminatorsPass(const FILTER_SETTINGS* s) const {
    return s->pdPass[discriminators[0]] != 0 && s->pdPass[discriminators[1]] != 0 ? 1 : 0;
}

const qx::filter::ProtTables* IsdnProtocol::Tables(const void* const* info) const {
    return info ? static_cast<const qx::filter::ProtTables*>(info[infoElement]) : nullptr;
}

// ---- the family ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFiltMessagePage, CFilterActivePage)
ON_BN_CLICKED(IDC_PAGE_ACTIVE, OnActive)
ON_BN_CLICKED(IDC_P1063, OnExtra)
ON_BN_CLICKED(IDC_P1064, OnExtra)
ON_BN_CLICKED(IDC_P1051, OnStandardAll)
ON_BN_CLICKED(IDC_P1052, OnStandardNone)
ON_BN_CLICKED(IDC_P1053, OnStandardInvers)
ON_BN_CLICKED(IDC_P1085, OnNationalAll)
ON_BN_CLICKED(IDC_P1086, OnNationalNone)
ON_BN_CLICKED(IDC_P1087, OnNationalInvers)
END_MESSAGE_MAP()

FILTER_MESSAGES* CFiltMessagePage::Block(FILTER_SETTINGS* s) const {
    // Points into the caller's record, so the result is valid only as long as that record.
    return &s->messages[m_protocol.index];
}

// The extra types are unsigned numbers. One above 255 names no message
// type: it is kept as typed and sets no flag.
void CFiltMessagePage::DoDataExchange(CDataExchange* pDX) {
    CFilterChDlg::DoDataExchange(pDX);
    if (!m_standard.GetSafeHwnd()) DDX_Control(pDX, IDC_P1093, m_standard);
    if (!m_national.GetSafeHwnd()) DDX_Control(pDX, IDC_P1103, m_national);
    DDX_Check(pDX, IDC_PAGE_ACTIVE, m_bActive);
    DDX_Radio(pDX, IDC_P1106, m_nMode);
    DDX_Check(pDX, IDC_P1063, m_extraOn[0]);
    DDX_Check(pDX, IDC_P1064, m_extraOn[1]);
    DDX_Text(pDX, IDC_P1092, m_extraType[0]);
    DDX_Text(pDX, IDC_P1049, m_extraType[1]);
}

void CFiltMessagePage::Enable(BOOL active) {
    // Both the gate and the active box must allow the controls, while the active box itself needs
    // only the gate.
    const BOOL on = m_bGate && active;
    EnableControls({IDC_PAGE_ACTIVE}, m_bGate);
    EnableControls({IDC_P1106, IDC_P1107, IDC_P1090, IDC_P1096, IDC_P1093, IDC_P1103, IDC_P1063, IDC_P1064},
                   on);
    for (int id : kListButtons)
        EnableControls({id}, on);
    EnableControls({IDC_P1092}, on && IsDlgButtonChecked(IDC_P1063));
    EnableControls({IDC_P1049}, on && IsDlgButtonChecked(IDC_P1064));
}

BOOL CFiltMessagePage::LoadFromSettings(FILTER_SETTINGS* s, DWORD, const void* const* info) {
    FILTER_MESSAGES* block = Block(s);
    m_bGate = m_protocol.GateOpen(s);
    m_bActive = block->active ? 1 : 0;
    // Any nonzero mode becomes 1, so the radio group always gets a valid button index.
    m_nMode = block->mode ? 1 : 0;
    m_extraOn[0] = block->standardExtraOn ? 1 : 0;
    m_extraType[0] = UINT(block->standardExtraType);
    m_extraOn[1] = block->nationalExtraOn ? 1 : 0;
    m_extraType[1] = UINT(block->nationalExtraType);
    const BOOL hide = m_nMode != 0;
    const qx::filter::ProtTables* tables = m_protocol.Tables(info);
    const RecordWords standard = MessageFlags(block, offsetof(FILTER_MESSAGES, standard));
    const RecordWords national = MessageFlags(block, offsetof(FILTER_MESSAGES, national));
    // The comparison inverts the flag in hide mode: flag 0 with hide 1 is a tick, flag 0 with hide
    // 0 is not. It relies on hide being exactly 0 or 1.
    FillCodeList(m_standard, tables ? tables->messages : nullptr, TRUE, int(kFilterMessageTypes),
                 [&](unsigned code) { return (standard.Get(code) != 0) != hide; });
    FillCodeList(m_national, tables ? tables->national : nullptr, TRUE, int(kFilterMessageTypes),
                 [&](unsigned code) { return (national.Get(code) != 0) != hide; });
    UpdateData(FALSE);
    Enable(m_bActive);
    return TRUE;
}

BOOL CFiltMessagePage::StoreToSettings(FILTER_SETTINGS* s) {
    UpdateData(TRUE);
    FILTER_MESSAGES* block = Block(s);
    block->active = DWORD(m_bActive);
    block->standardExtraOn = DWORD(m_extraOn[0]);
    // Stores the number as typed, before the limit applied below, so that an entry such as 300
    // comes back on the next load.
    block->standardExtraType = DWORD(m_extraType[0]);
    block->nationalExtraOn = DWORD(m_extraOn[1]);
    block->nationalExtraType = DWORD(m_extraType[1]);
    block->mode = DWORD(m_nMode);
    const BOOL hide = m_nMode != 0;
    // Types outside the flag array are skipped by the rebuild.
    const int extraType[2] = {
        m_extraType[0] < kFilterMessageTypes ? int(m_extraType[0]) : int(kFilterMessageTypes),
        m_extraType[1] < kFilterMessageTypes ? int(m_extraType[1]) : int(kFilterMessageTypes)};
    // Takes the limited copy of the type. Limiting it while still unsigned keeps a very large
    // entry from turning negative in the int conversion.
    RebuildPassFlags(MessageFlags(block, offsetof(FILTER_MESSAGES, standard)), hide, m_standard,
                     &m_extraOn[0], &extraType[0], 1);
    RebuildPassFlags(MessageFlags(block, offsetof(FILTER_MESSAGES, national)), hide, m_national,
                     &m_extraOn[1], &extraType[1], 1);
    return TRUE;
}

void CFiltMessagePage::OnActive() {
    Enable(IsDlgButtonChecked(IDC_PAGE_ACTIVE) != 0);
    SyncTreeCheck();
}

void CFiltMessagePage::OnExtra() {
    Enable(IsDlgButtonChecked(IDC_PAGE_ACTIVE) != 0);
}

// ---- the pages -------------------------------------------------------------------------------

CFilt_Q931_Mes::CFilt_Q931_Mes() : CFiltMessagePage(IDD_PAGE_Q931_MES, kIsdnQ931) {}
// The page classes add only a template and a protocol row. Each template must use the same control
// ids, because the shared message map and data exchange are bound to them.
CFilt_1TR6_N0_Mes::CFilt_1TR6_N0_Mes() : CFiltMessagePage(IDD_PAGE_1TR6_N0_MES, kIsdn1tr6N0) {}
CFilt_1TR6_N1_Mes::CFilt_1TR6_N1_Mes() : CFiltMessagePage(IDD_PAGE_1TR6_N1_MES, kIsdn1tr6N1) {}
CFilt_Cornet_Mes::CFilt_Cornet_Mes() : CFiltMessagePage(IDD_PAGE_CORNET_MES, kIsdnCornet) {}
