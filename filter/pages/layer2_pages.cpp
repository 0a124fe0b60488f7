// The SAPI, TEI and frame-type pages.
#include "layer2_pages.h"

#include "../resource.h"

namespace {

// Chooses which SAPIs, TEIs and frame types pass the filter by moving pass flags between a
// FILTER_SETTINGS record and dialog controls. Loading fills members and lists, pushes the members
// out with UpdateData(FALSE) and then calls Enable, which reads live button states and so must
// come last. Storing begins with UpdateData(TRUE), because the record is written from the members.
// For SAPI and TEI a tick means "selected" and the mode decides whether that passes or blocks,
// while for frame types a tick simply means pass.
const qx::filter::CodeText* List(const void* const* info, int index) {
    return info ? static_cast<const qx::filter::CodeText*>(info[index]) : nullptr;
}

// The SAPI page's extra rows: check box and value.
constexpr int kSapiExtraCheck[CFilt_SAPI::kExtras] = {1062, 1063, 1064, 1067};
constexpr int kSapiExtraValue[CFilt_SAPI::kExtras] = {1092, 1049, 1050, 1094};

// The TEI page's rows: check box and value.
constexpr int kTeiCheck[CFilt_TEI::kRows] = {1062, 1063, 1064, 1067, 1041, 1042, 1044, 1082, 1047, 1048};
constexpr int kTeiValue[CFilt_TEI::kRows] = {1092, 1049, 1050, 1093, 1094, 1095, 1051, 1052, 1107, 1109};

// The LAPD address field has six bits for the SAPI and seven for the TEI, hence 64 and 128 codes.
// TEI 127 is the broadcast address and has its own check box.
constexpr unsigned kSapis = 64, kTeis = 128, kBroadcastTei = 127;

} // namespace

// ---- SAPI ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFilt_SAPI, CFilterActivePage)
ON_BN_CLICKED(IDC_PAGE_ACTIVE, OnActive)
ON_BN_CLICKED(IDC_P1062, OnExtra)
ON_BN_CLICKED(IDC_P1063, OnExtra)
ON_BN_CLICKED(IDC_P1064, OnExtra)
ON_BN_CLICKED(IDC_P1067, OnExtra)
ON_BN_CLICKED(IDC_P1051, OnInvers)
END_MESSAGE_MAP()

CFilt_SAPI::CFilt_SAPI() : CFilterActivePage(IDD_PAGE_SAPI) {}

void CFilt_SAPI::DoDataExchange(CDataExchange* pDX) {
    CFilterChDlg::DoDataExchange(pDX);
    // DoDataExchange runs on each UpdateData, in both directions. The list is attached on the
    // first run and stays attached afterwards.
    if (!m_list.GetSafeHwnd()) DDX_Control(pDX, IDC_P1093, m_list);
    DDX_Check(pDX, IDC_PAGE_ACTIVE, m_bActive);
    DDX_Radio(pDX, IDC_P1106, m_nMode);
    for (int i = 0; i < kExtras; ++i) {
        DDX_Check(pDX, kSapiExtraCheck[i], m_extraOn[i]);
        DDX_Text(pDX, kSapiExtraValue[i], m_extraValue[i]);
        // Must directly follow the DDX_Text of its field, because on failure MFC returns the focus
        // to the control exchanged last.
        DDV_MinMaxInt(pDX, m_extraValue[i], 0, 63);
    }
}

void CFilt_SAPI::Enable(BOOL active) {
    EnableControls({IDC_P1106, IDC_P1107, IDC_P1093, IDC_P1051}, active);
    for (int i = 0; i < kExtras; ++i) {
        EnableControls({kSapiExtraCheck[i]}, active);
        // Reads the live box, since a click does not update m_extraOn.
        EnableControls({kSapiExtraValue[i]}, active && IsDlgButtonChecked(kSapiExtraCheck[i]));
    }
}

BOOL CFilt_SAPI::LoadFromSettings(FILTER_SETTINGS* s, DWORD, const void* const* info) {
    m_bActive = s->sapiActive ? 1 : 0;
    m_nMode = int(s->sapiMode);
    for (int i = 0; i < kExtras; ++i) {
        m_extraOn[i] = s->sapiExtraOn[i] ? 1 : 0;
        m_extraValue[i] = int(s->sapiExtraValue[i]);
    }
    const BOOL hide = m_nMode != 0;
    // In hide mode the tick is the inverse of the flag: sapiPass[16] == 0 gives a ticked row,
    // while show mode leaves it clear. The range test comes first, so a listed code of 64 or more
    // never indexes the array.
    FillCodeList(m_list, List(info, qx::filter::kInfoSapi), TRUE, int(kSapis), [&](unsigned code) {
        const BOOL pass = code < kSapis && s->sapiPass[code] != 0;
        return hide ? !pass : pass;
    });
    UpdateData(FALSE);
    Enable(m_bActive);
    return TRUE;
}

BOOL CFilt_SAPI::StoreToSettings(FILTER_SETTINGS* s) {
    UpdateData(TRUE);
    s->sapiActive = DWORD(m_bActive);
    s->sapiMode = DWORD(m_nMode);
    for (int i = 0; i < kExtras; ++i) {
        s->sapiExtraOn[i] = DWORD(m_extraOn[i]);
        s->sapiExtraValue[i] = DWORD(m_extraValue[i]);
    }
    RebuildPassFlags(QX_RECORD_WORDS(s, sapiPass), m_nMode != 0, m_list, m_extraOn, m_extraValue, kExtras);
    return TRUE;
}

void CFilt_SAPI::OnActive() {
    Enable(IsDlgButtonChecked(IDC_PAGE_ACTIVE) != 0);
    SyncTreeCheck();
}

void CFilt_SAPI::OnExtra() {
    Enable(IsDlgButtonChecked(IDC_PAGE_ACTIVE) != 0);
}

void CFilt_SAPI::OnInvers() {
    InvertChecks(m_list);
}

// ---- TEI -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFilt_TEI, CFilterActivePage)
ON_BN_CLICKED(IDC_PAGE_ACTIVE, OnActive)
ON_CONTROL_RANGE(BN_CLICKED, IDC_P1041, IDC_P1082, OnRowRange)
END_MESSAGE_MAP()

CFilt_TEI::CFilt_TEI() : CFilterActivePage(IDD_PAGE_TEI) {}

void CFilt_TEI::DoDataExchange(CDataExchange* pDX) {
    CFilterChDlg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_PAGE_ACTIVE, m_bActive);
    DDX_Radio(pDX, IDC_P1110, m_nMode);
    DDX_Check(pDX, IDC_P1040, m_bBroadcast);
    for (int i = 0; i < kRows; ++i) {
        DDX_Check(pDX, kTeiCheck[i], m_rowOn[i]);
        DDX_Text(pDX, kTeiValue[i], m_rowValue[i]);
        DDV_MinMaxInt(pDX, m_rowValue[i], 0, 127);
    }
}

void CFilt_TEI::Enable(BOOL active) {
    EnableControls({IDC_P1110, IDC_P1108, IDC_P1040}, active);
    for (int i = 0; i < kRows; ++i) {
        EnableControls({kTeiCheck[i]}, active);
        EnableControls({kTeiValue[i]}, active && IsDlgButtonChecked(kTeiCheck[i]));
    }
}

BOOL CFilt_TEI::LoadFromSettings(FILTER_SETTINGS* s, DWORD, const void* const*) {
    m_bActive = s->teiActive ? 1 : 0;
    m_nMode = int(s->teiMode);
    const BOOL hide = m_nMode != 0;
    const BOOL broadcastPass = s->teiPass[kBroadcastTei] != 0;
    m_bBroadcast = hide ? !broadcastPass : broadcastPass;
    for (int i = 0; i < kRows; ++i)
        m_rowOn[i] = m_rowValue[i] = 0;
    // The rows are rebuilt from the flags that say exactly "selected".
    const DWORD selected = hide ? 0 : 1;
    int row = 0;
    // Rows fill in ascending TEI order, however they were typed: 70 in row 0 and 5 in row 3 come
    // back as 5 in row 0 and 70 in row 1. The scan stops before 127, which belongs to the
    // broadcast box, or once all ten rows are used.
    for (unsigned tei = 0; tei < kBroadcastTei && row < kRows; ++tei)
        if (s->teiPass[tei] == selected) {
            m_rowOn[row] = 1;
            m_rowValue[row++] = int(tei);
        }
    UpdateData(FALSE);
    Enable(m_bActive);
    return TRUE;
}

BOOL CFilt_TEI::StoreToSettings(FILTER_SETTINGS* s) {
    UpdateData(TRUE);
    s->teiActive = DWORD(m_bActive);
    s->teiBroadcastCheck = DWORD(m_bBroadcast);
    for (int i = 0; i < kRows; ++i)
        s->teiChecks[i] = DWORD(m_rowOn[i]);
    s->teiMode = DWORD(m_nMode);
    const BOOL hide = m_nMode != 0;
    // Gives every TEI the flag of an unselected one, so the steps below need only set the selected
    // ones. In show mode, with rows 0 and 64 ticked and broadcast on, flags 0, 64 and 127 end as 1
    // and the rest as 0.
    for (unsigned tei = 0; tei < kTeis; ++tei)
        s->teiPass[tei] = hide ? 1 : 0;
    s->teiPass[kBroadcastTei] = hide ? !m_bBroadcast : (m_bBroadcast ? 1 : 0);
    // Comes after the broadcast flag, so a ticked row holding 127 has the last word. The unsigned
    // cast makes a negative value large, and the range test then drops it.
    for (int i = 0; i < kRows; ++i)
        if (m_rowOn[i] && unsigned(m_rowValue[i]) < kTeis) s->teiPass[m_rowValue[i]] = hide ? 0 : 1;
    return TRUE;
}

void CFilt_TEI::OnActive() {
    Enable(IsDlgButtonChecked(IDC_PAGE_ACTIVE) != 0);
    SyncTreeCheck();
}

// The id is not needed, since Enable works out every row again. The range 1041 to 1082 covers all
// ten boxes of kTeiCheck.
void CFilt_TEI::OnRowRange(UINT) {
    Enable(IsDlgButtonChecked(IDC_PAGE_ACTIVE) != 0);
}

// ---- frame type --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFilt_Type, CFilterActivePage)
ON_BN_CLICKED(IDC_PAGE_ACTIVE, OnActive)
ON_BN_CLICKED(IDC_P1051, OnInvers)
END_MESSAGE_MAP()

CFilt_Type::CFilt_Type() : CFilterActivePage(IDD_PAGE_TYPE) {}

void CFilt_Type::DoDataExchange(CDataExchange* pDX) {
    CFilterChDlg::DoDataExchange(pDX);
    if (!m_iList.GetSafeHwnd()) DDX_Control(pDX, IDC_P1093, m_iList);
    if (!m_sList.GetSafeHwnd()) DDX_Control(pDX, IDC_P1103, m_sList);
    if (!m_uList.GetSafeHwnd()) DDX_Control(pDX, IDC_P1105, m_uList);
    DDX_Check(pDX, IDC_PAGE_ACTIVE, m_bActive);
}

void CFilt_Type::Enable(BOOL active) {
    EnableControls({IDC_P1093, IDC_P1103, IDC_P1105, IDC_PAGE_HEADING, IDC_P1097, IDC_P1096, IDC_P1051},
                   active);
}

BOOL CFilt_Type::LoadFromSettings(FILTER_SETTINGS* s, DWORD, const void* const* info) {
    m_bActive = s->typeActive ? 1 : 0;
    // The inner lambda keeps its own copy of the RecordWords, because it is called after the outer
    // one has returned.
    auto flag = [](RecordWords flags) { return [flags](unsigned code) { return flags.Get(code) != 0; }; };
    FillCodeList(m_iList, List(info, qx::filter::kInfoIFrames), FALSE, 2, flag(QX_RECORD_WORDS(s, iPass)));
    FillCodeList(m_sList, List(info, qx::filter::kInfoSFrames), FALSE, 4, flag(QX_RECORD_WORDS(s, sPass)));
    FillCodeList(m_uList, List(info, qx::filter::kInfoUFrames), FALSE, 64, flag(QX_RECORD_WORDS(s, uPass)));
    UpdateData(FALSE);
    Enable(m_bActive);
    return TRUE;
}

BOOL CFilt_Type::StoreToSettings(FILTER_SETTINGS* s) {
    UpdateData(TRUE);
    s->typeActive = DWORD(m_bActive);
    auto store = [](CCheckListBox& list, RecordWords flags) {
        // The code comes from the item data, not the row number, so the order of rows does not
        // matter. A flag whose code has no row keeps its old value.
        for (int row = 0, n = list.GetCount(); row < n; ++row)
            flags.Set(list.GetItemData(row), list.GetCheck(row) ? 1 : 0);
    };
    store(m_iList, QX_RECORD_WORDS(s, iPass));
    store(m_sList, QX_RECORD_WORDS(s, sPass));
    store(m_uList, QX_RECORD_WORDS(s, uPass));
    return TRUE;
}

void CFilt_Type::OnActive() {
    Enable(IsDlgButtonChecked(IDC_PAGE_ACTIVE) != 0);
    SyncTreeCheck();
}

void CFilt_Type::OnInvers() {
    InvertChecks(m_iList);
    InvertChecks(m_sList);
    InvertChecks(m_uList);
}
