// The signal selection dialog, its two top pages and five leaf pages.
#include "graphseldlg.h"

namespace {

// Which flag each check box sets, page by page (one id may mean different
// flags on different pages). Boxes the templates keep hidden are bound too.
const CGraphSelLeaf::Binding kAdsl[] = {
    {1469, 19}, {1484, 20}, {1468, 21}, {1466, 22}, {1470, 23}, {1485, 24}, {1276, 25},  {1467, 26},
    {1464, 27}, {1450, 28}, {1463, 29}, {1465, 30}, {1280, 31}, {1279, 32}, {1449, 244},
};
const CGraphSelLeaf::Binding kVdsl[] = {
    {1582, 61}, {1583, 62}, {1584, 63}, {1585, 64}, {1586, 65}, {1587, 66}, {1588, 67},
    {1589, 68}, {1567, 69}, {1568, 70}, {1571, 71}, {1572, 72}, {1573, 73}, {1574, 74},
    {1575, 75}, {1576, 76}, {1590, 77}, {1591, 78}, {1577, 79}, {1578, 80}, {1566, 245},
};
const CGraphSelLeaf::Binding kS2m[] = {
    {1439, 5},   {1440, 6},   {1441, 7},   {1442, 8},   {1443, 237},
    {1444, 238}, {1445, 239}, {1446, 240}, {1447, 241}, {1431, 242},
};
// Id 1443 is flag 243 here but 237 in kS2m. Each leaf searches only the table given to its
// constructor, so the two don't mix.
const CGraphSelLeaf::Binding kIptv[] = {
    {1498, 9},  {1495, 10}, {1499, 11}, {1496, 12}, {1500, 13},  {1501, 14},
    {1502, 15}, {1503, 16}, {1504, 17}, {1505, 18}, {1443, 243},
};
const CGraphSelLeaf::Binding kSR[] = {
    {1438, 0},   {1439, 1},   {1440, 2},   {1441, 3},   {1442, 4},   {1444, 231},
    {1445, 232}, {1446, 233}, {1447, 234}, {1448, 235}, {1497, 236},
};

// Gives back the template id InsertTab stored with the tab, or -1 when nothing is selected or the
// query fails, so callers need only test for page >= 0.
int TabItemData(CTabCtrl& tab, int index) {
    TCITEMW item{};
    item.mask = TCIF_PARAM;
    return index >= 0 && tab.GetItem(index, &item) ? (int)item.lParam : -1;
}

// Appends the tab and keeps the page's template id as its item data; OnTabChange later finds the
// page to create by that id, not by the tab's position.
void InsertTab(CTabCtrl& tab, UINT title, UINT page) {
    CString text;
    text.LoadString(title);
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    // The item wants a writable pointer, so the string lends its buffer until InsertItem has
    // copied the text.
    item.pszText = text.GetBuffer();
    item.lParam = (LPARAM)page;
    tab.InsertItem(tab.GetItemCount(), &item);
    text.ReleaseBuffer();
}

// Replaces one byte of the packed state and keeps the other three. Byte 1 with value 2 shifts by
// 8, turning 0x00000001 into 0x00000201. A value of -1, no tab selected, is stored as 0xFF.
void SetTabStateByte(int* state, int byte, int value) {
    if (!state) return;
    const unsigned shift = 8u * (unsigned)byte;
    *state = (int)(((unsigned)*state & ~(0xFFu << shift)) | (((unsigned)value & 0xFFu) << shift));
}

// Selects tab index; false, selecting nothing, when there is no such tab.
bool SelectTab(CTabCtrl& tab, int index) {
    // Indexes come from TabStateByte and lie in 0 to 255, so only the upper end needs a test. A
    // stored 0xFF ends up here and again selects nothing.
    if (index >= tab.GetItemCount()) {
        tab.SetCurSel(-1);
        return false;
    }
    // SetCurSel sends no TCN_SELCHANGE, so on true the caller has to run OnTabChange itself to get
    // a page.
    tab.SetCurSel(index);
    return true;
}

// A null state reads as 0, which opens the first tab.
int TabStateByte(const int* state, int byte) {
    return state ? (int)(((unsigned)*state >> (8u * (unsigned)byte)) & 0xFFu) : 0;
}

} // namespace

void FitPageIntoTab(CTabCtrl& tab, CWnd& page) {
    CRect r;
    tab.GetWindowRect(&r);
    // Turns the control's window rectangle into its display area, still in screen coordinates. The
    // page is a sibling of the tab control, so the result is then converted to their common
    // parent's client coordinates.
    tab.AdjustRect(FALSE, &r);
    r.top += 3;
    r.bottom -= 3;
    if (CWnd* owner = tab.GetParent()) owner->ScreenToClient(&r);
    // Above the tab control, which was made first and would take its clicks.
    page.SetWindowPos(&CWnd::wndTop, r.left, r.top, r.Width(), r.Height(), SWP_SHOWWINDOW);
}

// ---- leaf pages ----------------------------------------------------------------------

CGraphSelAdsl::CGraphSelAdsl() : CGraphSelLeaf(kAdsl) {}
CGraphSelVdsl::CGraphSelVdsl() : CGraphSelLeaf(kVdsl) {}
CGraphSelS2m::CGraphSelS2m() : CGraphSelLeaf(kS2m) {}
CGraphSelIptv::CGraphSelIptv() : CGraphSelLeaf(kIptv) {}
CGraphSelSR::CGraphSelSR() : CGraphSelLeaf(kSR) {}

BOOL CGraphSelLeaf::CreateChild(UINT nIDTemplate, CWnd* pParent, INT_PTR context) {
    // Must be set before Create, which runs OnInitDialog, where InitChecks already reads the flags
    // through it.
    m_context = context;
    return CDialog::Create(nIDTemplate, pParent);
}

BOOL CGraphSelLeaf::OnInitDialog() {
    CDialog::OnInitDialog();
    InitChecks();
    UpdateData(FALSE);
    return TRUE;
}

// Copies the flags into the boxes, passing each value straight on as the check state, so flags are
// expected to be 0 or 1. Ids the template doesn't have are skipped. Runs when the page is created
// and again after the dialog clears its flags.
void CGraphSelLeaf::InitChecks() {
    int* flags = Flags();
    if (!flags || !m_hWnd) return;
    for (auto [id, flag] : m_bindings)
        if (HWND box = ::GetDlgItem(m_hWnd, id)) ::SendMessageW(box, BM_SETCHECK, (WPARAM)flags[flag], 0);
}

// Flips the flag in the working copy without asking the box for its state; any non-zero value
// becomes 0.
void CGraphSelLeaf::ToggleFlag(int* pFlag) {
    if (!pFlag) return;
    *pFlag = *pFlag ? 0 : 1;
    // The leaf's parent is the top page, and that page's parent is the dialog that shows the
    // totals. Under any other parent the cast gives null and only the flag changes.
    CWnd* top = GetParent();
    CWnd* dialog = top ? top->GetParent() : nullptr;
    if (auto* sel = dynamic_cast<CGraphSelDlg*>(dialog)) sel->UpdateCounts();
}

BOOL CGraphSelLeaf::OnCommand(WPARAM wParam, LPARAM lParam) {
    // One search through the bindings serves all boxes in place of a message map entry for each.
    // Clicks on unbound ids go on to CDialog.
    if (HIWORD(wParam) == BN_CLICKED && Flags())
        for (auto [id, flag] : m_bindings)
            if (id == (int)LOWORD(wParam)) {
                ToggleFlag(&Flags()[flag]);
                return TRUE;
            }
    return CDialog::OnCommand(wParam, lParam);
}

// ---- top pages -----------------------------------------------------------------------

std::span<const CGraphSelTabPage::SubTab> CGraphSelAccess::SubTabs() {
    return m_tabs;
}

std::span<const CGraphSelTabPage::SubTab> CGraphSelTest::SubTabs() {
    return m_tabs;
}

BOOL CGraphSelTabPage::Create(UINT nIDTemplate, CWnd* pParent, int* pSelection, int* pTabState) {
    // Both pointers are borrowed and must be set before Create, whose OnInitDialog reads the tab
    // state and passes the selection on to a leaf.
    m_pSelection = pSelection;
    m_pTabState = pTabState;
    return CDialog::Create(nIDTemplate, pParent);
}

void CGraphSelTabPage::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GRAPH_SEL_TAB, m_tab);
}

BOOL CGraphSelTabPage::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches m_tab; the tab control can't be used
    // before it.
    CDialog::OnInitDialog();
    // The same page object is created anew each time its top tab is chosen, so a leaf remembered
    // from an earlier window is forgotten here.
    m_pShown = nullptr;
    for (const SubTab& t : SubTabs())
        InsertTab(m_tab, t.title, t.page);
    // A sub tab index this page lacks (written by the other page) selects
    // nothing: no leaf page until the user picks one.
    if (SelectTab(m_tab, TabStateByte(m_pTabState, 1)))
        OnTabChange();
    else
        m_tab.SetFocus();
    UpdateData(FALSE);
    return TRUE;
}

BOOL CGraphSelTabPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->idFrom == IDC_GRAPH_SEL_TAB && hdr->code == TCN_SELCHANGE) {
        OnTabChange();
        if (pResult) *pResult = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

void CGraphSelTabPage::OnTabChange() {
    const int page = TabItemData(m_tab, m_tab.GetCurSel());
    if (page >= 0) {
        // Destroying the old leaf loses no edits, since each click has already changed the working
        // copy. With no tab selected, the shown leaf stays.
        if (m_pShown && m_pShown->m_hWnd) m_pShown->DestroyWindow();
        m_pShown = nullptr;
        // The leaf gets the flag array as its context. If its creation fails, m_pShown stays null
        // and the tab area is empty.
        for (const SubTab& t : SubTabs())
            if ((int)t.page == page && t.leaf->CreateChild(t.page, this, (INT_PTR)m_pSelection))
                m_pShown = t.leaf;
        if (m_pShown) FitPageIntoTab(m_tab, *m_pShown);
    }
    m_tab.SetFocus();
}

void CGraphSelTabPage::InitShownChecks() {
    if (m_pShown) m_pShown->InitChecks();
}

void CGraphSelTabPage::StoreSubTab() {
    SetTabStateByte(m_pTabState, 1, m_tab.GetCurSel());
}

// ---- the dialog ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CGraphSelDlg, CDialog)
ON_BN_CLICKED(IDC_GRAPH_SEL_CLEAR, OnClear)
END_MESSAGE_MAP()

CGraphSelDlg::CGraphSelDlg(CWnd* pParent) : CDialog(IDD_GRAPH_SEL, pParent) {}

INT_PTR CGraphSelDlg::DoModal(int* pSelection, int* pTabState) {
    m_pSelection = pSelection;
    m_pTabState = pTabState;
    // Filled before the window exists, because OnInitDialog counts these flags and hands them to
    // the first page. The caller's array is written only in OnOK, so Cancel leaves it as it was.
    if (pSelection) std::copy(pSelection, pSelection + GRAPH_SIGNAL_COUNT, m_work.nFlag);
    return CDialog::DoModal();
}

void CGraphSelDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GRAPH_SEL_TAB, m_tab);
    DDX_Text(pDX, IDC_GRAPH_SEL_GRAPHS, m_strGraphs);
    DDX_Text(pDX, IDC_GRAPH_SEL_SIGNALS, m_strSignals);
}

BOOL CGraphSelDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_pShown = nullptr;
    InsertTab(m_tab, IDS_GRAPH_TAB_ACCESS, IDD_GRAPH_SEL_ACCESS);
    InsertTab(m_tab, IDS_GRAPH_TAB_TEST, IDD_GRAPH_SEL_TEST);
    if (SelectTab(m_tab, TabStateByte(m_pTabState, 0)))
        OnTabChange();
    else
        m_tab.SetFocus();
    UpdateCounts();
    return FALSE; // the focus is on the tab control
}

BOOL CGraphSelDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // The tab controls on the top pages have the same id, so the window handle is compared too.
    if (hdr && hdr->idFrom == IDC_GRAPH_SEL_TAB && hdr->hwndFrom == m_tab.m_hWnd &&
        hdr->code == TCN_SELCHANGE) {
        OnTabChange();
        if (pResult) *pResult = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

void CGraphSelDlg::OnTabChange() {
    const int page = TabItemData(m_tab, m_tab.GetCurSel());
    if (page >= 0) {
        // The page's leaf is its child window and is destroyed along with it.
        if (m_pShown && m_pShown->m_hWnd) m_pShown->DestroyWindow();
        m_pShown = nullptr;
        CGraphSelTabPage* next = page == IDD_GRAPH_SEL_ACCESS ? (CGraphSelTabPage*)&m_access
                                 : page == IDD_GRAPH_SEL_TEST ? (CGraphSelTabPage*)&m_test
                                                              : nullptr;
        // The page edits m_work, not the caller's array. It opens at the sub tab in byte 1 of the
        // tab state, which changes only on OK, so switching top tabs doesn't keep the sub tab last
        // viewed.
        if (next && next->Create((UINT)page, this, m_work.nFlag, m_pTabState)) m_pShown = next;
        if (m_pShown) FitPageIntoTab(m_tab, *m_pShown);
    }
    m_tab.SetFocus();
}

// Adds the flags up as numbers, so the totals are true counts only while each set flag is exactly
// 1. Indexes below GRAPH_FIRST_SIGNAL_ROW count as graphs, the rest as signals.
void CGraphSelDlg::UpdateCounts() {
    int graphs = 0, signals = 0;
    for (int i = 0; i < GRAPH_FIRST_SIGNAL_ROW; ++i)
        graphs += m_work.nFlag[i];
    for (int i = GRAPH_FIRST_SIGNAL_ROW; i < GRAPH_SIGNAL_COUNT; ++i)
        signals += m_work.nFlag[i];
    m_strGraphs.Format(u"%d", graphs);
    m_strSignals.Format(u"%d", signals);
    if (m_hWnd) UpdateData(FALSE);
}

void CGraphSelDlg::OnClear() {
    m_work = GRAPH_SIGNAL_SELECTION{};
    UpdateCounts();
    // The flags changed without the boxes, so the leaf on show must read them again. Other leaves
    // read them when they are created.
    if (m_tab.GetCurSel() >= 0 && m_pShown) m_pShown->InitShownChecks();
}

void CGraphSelDlg::OnOK() {
    if (m_pSelection) std::copy(m_work.nFlag, m_work.nFlag + GRAPH_SIGNAL_COUNT, m_pSelection);
    const int page = TabItemData(m_tab, m_tab.GetCurSel());
    // Both top pages share byte 1, so only the one on show writes it, and byte 0 tells which one
    // that was. Top tab 0 with sub tab 2 gives 0x0200 in the low two bytes.
    if ((page == IDD_GRAPH_SEL_ACCESS || page == IDD_GRAPH_SEL_TEST) && m_pShown) m_pShown->StoreSubTab();
    SetTabStateByte(m_pTabState, 0, m_tab.GetCurSel());
    CDialog::OnOK();
}
