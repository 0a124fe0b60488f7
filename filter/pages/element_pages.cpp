// The ISDN information-element pages and their codeset pages.
#include "element_pages.h"

#include "../resource.h"

#include <cstddef>
#include <cstdio>

namespace {

// The pass flags at `offset` in a codeset block, read by bytes: the block
// sits at an odd offset of the packed record.
RecordWords CodesetFlags(FILTER_CODESET* block, size_t offset) {
    // The cast to BYTE* makes the offset count in bytes, as offsetof gives it, and not in whole
    // codeset blocks.
    return RecordWords(reinterpret_cast<BYTE*>(block) + offset, kFilterElementCodes);
}

// The tab control's placement in the page gives the codeset pages' place.
CRect CodesetRect(CWnd& tabs) {
    // The result is the tab control's rectangle drawn in by 5 on each side, with a further 1/17 of
    // its height left free at the top for the tabs. A control at (5, 30, 343, 377) gives 347 / 17
    // = 20 and so (10, 55, 338, 372), the same as the fallback for a missing control or failed
    // query.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!tabs.GetSafeHwnd() || !tabs.GetWindowPlacement(&placement)) return CRect(10, 55, 338, 372);
    const RECT& r = placement.rcNormalPosition;
    return CRect(r.left + 5, r.top + 5 + (r.bottom - r.top) / 17, r.right - 5, r.bottom - 5);
}

} // namespace

// ---- codeset pages ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFiltCodesetPage, CFilterChDlg)
ON_BN_CLICKED(IDC_P1051, OnSingleAll)
ON_BN_CLICKED(IDC_P1052, OnSingleNone)
ON_BN_CLICKED(IDC_P1053, OnSingleInvers)
ON_BN_CLICKED(IDC_P1085, OnVariableAll)
ON_BN_CLICKED(IDC_P1086, OnVariableNone)
ON_BN_CLICKED(IDC_P1087, OnVariableInvers)
ON_BN_CLICKED(IDC_P1063, OnSingleExtra)
ON_BN_CLICKED(IDC_P1064, OnVariableExtra)
END_MESSAGE_MAP()

FILTER_CODESET* CFiltCodesetPage::Block(FILTER_SETTINGS* s) const {
    // The pointer leads into the caller's record, so writing through it changes the record at
    // once.
    return &s->infoElements[m_protocol.index].codeset[m_codeset];
}

// The extra codes are unsigned numbers, kept as typed.
void CFiltCodesetPage::DoDataExchange(CDataExchange* pDX) {
    CFilterChDlg::DoDataExchange(pDX);
    // The lists are attached in the first exchange only; later UpdateData calls find their handles
    // set and just move the boxes and numbers.
    if (!m_single.GetSafeHwnd()) DDX_Control(pDX, IDC_P1093, m_single);
    if (!m_variable.GetSafeHwnd()) DDX_Control(pDX, IDC_P1103, m_variable);
    DDX_Check(pDX, IDC_P1063, m_extraOn[0]);
    DDX_Text(pDX, IDC_P1092, m_extraCode[0]);
    DDX_Check(pDX, IDC_P1064, m_extraOn[1]);
    DDX_Text(pDX, IDC_P1049, m_extraCode[1]);
}

BOOL CFiltCodesetPage::LoadFromSettings(FILTER_SETTINGS* s, DWORD, const void* const* info) {
    FILTER_CODESET* block = Block(s);
    m_extraOn[0] = block->singleOctetExtraOn ? 1 : 0;
    m_extraCode[0] = UINT(block->singleOctetExtraCode);
    m_extraOn[1] = block->variableExtraOn ? 1 : 0;
    m_extraCode[1] = UINT(block->variableExtraCode);
    const qx::filter::ProtTables* tables = m_protocol.Tables(info);
    const RecordWords single = CodesetFlags(block, offsetof(FILTER_CODESET, singleOctet)),
                      variable = CodesetFlags(block, offsetof(FILTER_CODESET, variable));
    // The lists are filled before the UpdateData below, so they must already have been attached by
    // an earlier exchange. When the tables or this codeset's names are missing, a null pointer is
    // passed instead. The lambdas give each code's pass flag from the record.
    FillCodeList(m_single, tables && tables->singleOctetNames ? tables->singleOctetNames[m_codeset] : nullptr,
                 FALSE, int(kFilterElementCodes), [&](unsigned code) { return single.Get(code) != 0; });
    FillElementList(m_variable, tables && tables->variable ? tables->variable[m_codeset] : nullptr,
                    [&](unsigned code) { return variable.Get(code) != 0; });
    UpdateData(FALSE);
    // Has to follow UpdateData, because AfterLoad reads the extra boxes as shown in the window and
    // not from m_extraOn.
    AfterLoad(s);
    return TRUE;
}

BOOL CFiltCodesetPage::StoreToSettings(FILTER_SETTINGS* s) {
    UpdateData(TRUE);
    FILTER_CODESET* block = Block(s);
    block->singleOctetExtraOn = DWORD(m_extraOn[0]);
    block->singleOctetExtraCode = DWORD(m_extraCode[0]);
    block->variableExtraOn = DWORD(m_extraOn[1]);
    block->variableExtraCode = DWORD(m_extraCode[1]);
    // The row flags come straight from the list boxes, not through the members that UpdateData
    // fills.
    StoreRowFlags(CodesetFlags(block, offsetof(FILTER_CODESET, singleOctet)), m_single);
    StoreRowFlags(CodesetFlags(block, offsetof(FILTER_CODESET, variable)), m_variable);
    return TRUE;
}

// The extra edits follow their boxes as shown, so that a box ticked since
// the last load keeps its edit usable when the region is switched.
void CFiltCodesetPage::AfterLoad(FILTER_SETTINGS* s) {
    // Without a window there are no boxes to read or controls to enable.
    if (!GetSafeHwnd()) return;
    EnableCodesetControls(s, m_protocol.DiscriminatorsPass(s), s->infoElements[m_protocol.index].active,
                          m_single, m_variable, kListButtons, IsDlgButtonChecked(IDC_P1063) != 0,
                          IsDlgButtonChecked(IDC_P1064) != 0);
}

// ---- information-element pages ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFiltElementPage, CFilterActivePage)
ON_BN_CLICKED(IDC_PAGE_ACTIVE, OnActive)
ON_NOTIFY(TCN_SELCHANGE, IDC_P1112, OnTabChange)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CFiltElementPage::~CFiltElementPage() = default;

FILTER_INFO_ELEMENTS* CFiltElementPage::Region(FILTER_SETTINGS* s) const {
    return &s->infoElements[m_protocol.index];
}

void CFiltElementPage::DoDataExchange(CDataExchange* pDX) {
    CFilterChDlg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_PAGE_ACTIVE, m_bActive);
}

BOOL CFiltElementPage::OnInitDialog() {
    CFilterActivePage::OnInitDialog();
    // The tab control has to be attached before tabs can be inserted and before CodesetRect can
    // ask for its placement.
    m_tabs.SubclassDlgItem(IDC_P1112, this);
    for (int n = 0; n < kCodesets; ++n) {
        CString caption;
        caption.Format(u"CS %d", n);
        // If a tab cannot be inserted the setup ends here and m_codesetRect keeps its default.
        // TRUE leaves setting the initial focus to the dialog manager.
        if (m_tabs.InsertItem(n, caption) < 0) return TRUE;
    }
    m_codesetRect = CodesetRect(m_tabs);
    return TRUE;
}

BOOL CFiltElementPage::LoadFromSettings(FILTER_SETTINGS* s, DWORD, const void* const* info) {
    // Both pointers are kept beyond this call: a tab change stores into and loads from this
    // record, and the active box writes to it. The record and tables must therefore stay valid
    // while the page is used. They are set first because ShowCodesetPage refuses to work without
    // m_pSettings.
    m_pSettings = s;
    m_pInfo = info;
    m_bActive = Region(s)->active ? 1 : 0;
    // A live codeset page is reloaded in place, so the codeset on view does not change. Only when
    // there is none is codeset 0 opened, and failing to make it fails the load.
    if (m_pCodeset)
        m_pCodeset->LoadFromSettings(s, 0, info);
    else if (!ShowCodesetPage(0))
        return FALSE;
    UpdateData(FALSE);
    EnableControls({IDC_PAGE_ACTIVE}, m_protocol.GateOpen(s));
    return TRUE;
}

BOOL CFiltElementPage::StoreToSettings(FILTER_SETTINGS* s) {
    UpdateData(TRUE);
    Region(s)->active = DWORD(m_bActive);
    // Storing the live page is enough, since ShowCodesetPage stores each codeset page into the
    // record before replacing it.
    if (m_pCodeset) m_pCodeset->StoreToSettings(s);
    return TRUE;
}

void CFiltElementPage::DropCodesetPage() {
    if (!m_pCodeset) return;
    // The window is destroyed while its object is still complete, so that the closing messages
    // reach the page's own handlers. Only then is the object deleted.
    if (m_pCodeset->GetSafeHwnd()) m_pCodeset->DestroyWindow();
    m_pCodeset.reset();
}

BOOL CFiltElementPage::ShowCodesetPage(int codeset) {
    // The old page is stored before it is dropped, otherwise ticks made on it would be lost when
    // the tab changes.
    if (m_pCodeset && m_pSettings) m_pCodeset->StoreToSettings(m_pSettings);
    DropCodesetPage();
    // The check comes after the drop, so a codeset outside 0 to 7 also leaves no page live.
    if (codeset < 0 || codeset >= kCodesets || !m_pSettings) return FALSE;
    // m_pCodeset takes ownership of the new page. For Q.931, whose first row is 16, codeset 3
    // takes row 19, which creates CFilt_Q931_C3.
    m_pCodeset.reset(kCodesetPages[m_firstEntry + codeset].create());
    m_pCodeset->SetDecoder(m_pDecoder);
    if (!m_pCodeset->CreatePage(this)) {
        m_pCodeset.reset();
        return FALSE;
    }
    m_pCodeset->MoveWindow(m_codesetRect, TRUE);
    // The page is placed and loaded before it is shown, so it appears with its lists already
    // filled. If loading fails, its window and object are both removed.
    if (!m_pCodeset->LoadFromSettings(m_pSettings, 0, m_pInfo)) {
        DropCodesetPage();
        return FALSE;
    }
    m_pCodeset->ShowWindow(SW_SHOW);
    return TRUE;
}

// The codeset page goes with the page's window, without a further store:
// its object is deleted while its window handle is still its own.
void CFiltElementPage::OnDestroy() {
    // WM_DESTROY reaches a parent before its child windows are destroyed, so the codeset page
    // still has its window here and DropCodesetPage can close it in the usual order.
    DropCodesetPage();
    CFilterActivePage::OnDestroy();
}

void CFiltElementPage::OnTabChange(NMHDR*, LRESULT* pResult) {
    const int selected = m_tabs.GetCurSel();
    // GetCurSel returns -1 when no tab is selected; codeset 0 is shown then.
    ShowCodesetPage(selected >= 0 && selected < kCodesets ? selected : 0);
    *pResult = 0;
}

// The box writes the region's word at once, so that the codeset page, which
// reads it from the record, follows.
void CFiltElementPage::OnActive() {
    const BOOL active = IsDlgButtonChecked(IDC_PAGE_ACTIVE) != 0;
    if (m_pSettings) {
        Region(m_pSettings)->active = DWORD(active);
        // AfterLoad only enables or disables controls and does not refill the lists, so ticks not
        // yet stored are kept. It reads the region's word from the record, which is why that word
        // is written first.
        if (m_pCodeset) m_pCodeset->AfterLoad(m_pSettings);
    }
    SyncTreeCheck();
}

// The last argument is the protocol's first row in kCodesetPages, at eight rows per protocol: 0
// for 1TR6 N0, 8 for N1, 16 for Q.931 and 24 for CorNet. Reordering the table means changing these
// numbers as well, or a tab would open another protocol's codeset.
CFilt_Q931_IE::CFilt_Q931_IE() : CFiltElementPage(IDD_PAGE_Q931_IE, kIsdnQ931, 16) {}
CFilt_1TR6_N0_IE::CFilt_1TR6_N0_IE() : CFiltElementPage(IDD_PAGE_1TR6_N0_IE, kIsdn1tr6N0, 0) {}
CFilt_1TR6_N1_IE::CFilt_1TR6_N1_IE() : CFiltElementPage(IDD_PAGE_1TR6_N1_IE, kIsdn1tr6N1, 8) {}
CFilt_Cornet_IE::CFilt_Cornet_IE() : CFiltElementPage(IDD_PAGE_CORNET_IE, kIsdnCornet, 24) {}

// ---- the codeset pages and their table -------------------------------------------------------

// Page n of a protocol: template first + n.
#define QX_CODESET_PAGE(prefix, n, protocol, firstTemplate)                                                  \
    prefix##_C##n::prefix##_C##n() : CFiltCodesetPage(firstTemplate + n, protocol, n) {}
// Defines the eight constructors of one protocol. Codeset n uses firstTemplate + n, so each
// protocol needs eight consecutive dialog template ids in codeset order.
#define QX_CODESET_PAGES(prefix, protocol, firstTemplate)                                                    \
    QX_CODESET_PAGE(prefix, 0, protocol, firstTemplate)                                                      \
    QX_CODESET_PAGE(prefix, 1, protocol, firstTemplate)                                                      \
    QX_CODESET_PAGE(prefix, 2, protocol, firstTemplate)                                                      \
    QX_CODESET_PAGE(prefix, 3, protocol, firstTemplate)                                                      \
    QX_CODESET_PAGE(prefix, 4, protocol, firstTemplate)                                                      \
    QX_CODESET_PAGE(prefix, 5, protocol, firstTemplate)                                                      \
    QX_CODESET_PAGE(prefix, 6, protocol, firstTemplate)                                                      \
    QX_CODESET_PAGE(prefix, 7, protocol, firstTemplate)
// Each row ties a class prefix to its protocol and first template. The same prefixes return in
// kCodesetPages below, where the order of the rows matters; here it does not.
QX_CODESET_PAGES(CFilt_1TR6_N0, kIsdn1tr6N0, IDD_CODESET_1TR6_N0)
QX_CODESET_PAGES(CFilt_1TR6_N1, kIsdn1tr6N1, IDD_CODESET_1TR6_N1)
QX_CODESET_PAGES(CFilt_Q931, kIsdnQ931, IDD_CODESET_Q931)
QX_CODESET_PAGES(CFilt_Cornet, kIsdnCornet, IDD_CODESET_CORNET)
#undef QX_CODESET_PAGES
#undef QX_CODESET_PAGE

#define QX_CODESET_ROWS(prefix, firstTitle)                                                                  \
    {firstTitle + 0, MakeFilterPage<prefix##_C0>}, {firstTitle + 1, MakeFilterPage<prefix##_C1>},            \
        {firstTitle + 2, MakeFilterPage<prefix##_C2>}, {firstTitle + 3, MakeFilterPage<prefix##_C3>},        \
        {firstTitle + 4, MakeFilterPage<prefix##_C4>}, {firstTitle + 5, MakeFilterPage<prefix##_C5>},        \
        {firstTitle + 6, MakeFilterPage<prefix##_C6>}, {                                                     \
        firstTitle + 7, MakeFilterPage<prefix##_C7>                                                          \
    }
const FilterPageEntry kCodesetPages[kCodesetPageCount] = {
    QX_CODESET_ROWS(CFilt_1TR6_N0, IDS_CODESET_1TR6_N0), QX_CODESET_ROWS(CFilt_1TR6_N1, IDS_CODESET_1TR6_N1),
    QX_CODESET_ROWS(CFilt_Q931, IDS_CODESET_Q931), QX_CODESET_ROWS(CFilt_Cornet, IDS_CODESET_CORNET)};
#undef QX_CODESET_ROWS
