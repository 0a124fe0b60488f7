// The filter editor: the working copy, the tree, the page of the selected
// node, the layout and the buttons.
#include "filter_dlg.h"

#include "filter_file.h"
#include "filter_page_table.h"
#include "resource.h"

#include <cstring>

namespace {

// Edits a copy of a filter record through a tree and one page at a time. Selecting a node writes
// the shown page back into the working copy, destroys it and fills the new node's page from that
// copy, so edits pass from page to page only through it. The caller sets the record before
// DoModal, since the tree is built from it when the dialog opens, and takes the working copy after
// OK. This pointer names the open editor from OnInitDialog until its window is destroyed.
CFilterDlg* g_current = nullptr;

// Where a page goes when no page was shown and the tree's placement is
// unknown (client coordinates of the editor).
constexpr RECT kFallbackPageRect = {332, 11, 685, 399};

// The button column's left edge for a client width w: 0.89 of the width,
// but at least 40 pixels wide up to 15 pixels from the right edge.
int ButtonLeft(int w) {
    // For w = 800 this gives 712 + 7 = 719, leaving 66 pixels. For w = 400 it gives 363, leaving
    // only 22, so the next line moves the edge to 345.
    int x = int(0.89 * w) + 7;
    if ((w - 15) - x < 40) x = w - 15 - 40;
    return x;
}

} // namespace

BEGIN_MESSAGE_MAP(CFilterDlg, CDialog)
ON_BN_CLICKED(IDC_FILTER_LOAD, OnLoad)
ON_BN_CLICKED(IDC_FILTER_SAVE, OnSave)
ON_BN_CLICKED(IDC_FILTER_DEFAULT, OnDefault)
ON_NOTIFY(TVN_SELCHANGED, IDC_FILTER_TREE, OnSelChanged)
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CFilterDlg::CFilterDlg(CWnd* pParent)
    : CDialog(IDD_FILTER, pParent), m_work(std::make_unique<FILTER_SETTINGS>()),
      m_entry(std::make_unique<FILTER_SETTINGS>()) {
    std::memset(m_work.get(), 0, sizeof *m_work);
    std::memset(m_entry.get(), 0, sizeof *m_entry);
}

CFilterDlg::~CFilterDlg() {
    // DestroyPage leaves the pointer null, so this deletes only a page that neither OK nor Cancel
    // removed.
    delete m_pPage;
    if (g_current == this) g_current = nullptr;
}

CFilterDlg* CFilterDlg::Current() {
    return g_current;
}

// The entry copy stays as handed in, and OnLoad takes the trace's extent and record count back
// from it. The pointer must not be null.
void CFilterDlg::SetSettings(const FILTER_SETTINGS* settings) {
    std::memcpy(m_work.get(), settings, sizeof *m_work);
    std::memcpy(m_entry.get(), settings, sizeof *m_entry);
}

void CFilterDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FILTER_TREE, m_tree);
}

BOOL CFilterDlg::SetupImages() {
    if (!m_images.Create(IDB_FILTER_MARKS, 15, 0, RGB(0, 0, 0))) return FALSE;
    // The tree control does not own this list, so m_images has to live as long as the tree uses
    // it.
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    return TRUE;
}

BOOL CFilterDlg::OnInitDialog() {
    // The base call comes first: it runs DoDataExchange, which attaches m_tree to the control that
    // the next steps use. If the images fail, the dialog still opens, with an empty tree.
    CDialog::OnInitDialog();
    g_current = this;
    if (SetupImages()) BuildTree();
    return TRUE;
}

BOOL CFilterDlg::BuildTree() {
    if (!m_tree.Build(m_work.get())) return FALSE;
    // The marks of the last OK, unless the record switches the filter on
    // and no state was ever saved.
    if (m_work->filterActive != 0 && !m_tree.HasSavedState())
        m_tree.ChecksFromSettings();
    else
        m_tree.ApplyState();
    return TRUE;
}

void CFilterDlg::OnDestroy() {
    // The object outlives its window until the caller drops it, so Current must stop returning it
    // here.
    if (g_current == this) g_current = nullptr;
    CDialog::OnDestroy();
}

void CFilterDlg::DestroyPage() {
    if (!m_pPage) return;
    m_pPage->DestroyWindow();
    delete m_pPage;
    m_pPage = nullptr;
}

void CFilterDlg::MovePage(const CRect& rect) {
    if (m_pPage && m_pPage->GetSafeHwnd()) m_pPage->MoveWindow(&rect, TRUE);
}

void CFilterDlg::OnSelChanged(NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    CRect rect(kFallbackPageRect);
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (m_pPage) {
        // The old page must be stored before it is destroyed, as its controls hold the edits. Its
        // placement is then handed on to the next page.
        m_pPage->StoreToSettings(m_work.get());
        if (m_pPage->GetWindowPlacement(&placement)) rect = placement.rcNormalPosition;
        DestroyPage();
    } else if (m_tree.GetWindowPlacement(&placement)) {
        const RECT& tree = placement.rcNormalPosition;
        // The page starts 7 pixels right of the tree and is 1.24 times as wide: a tree from 7 to
        // 207 gives a page from 214 to 462.
        rect = CRect(tree.right + 7, tree.top, tree.right + 7 + int(1.24 * (tree.right - tree.left)),
                     tree.bottom);
    }

    HTREEITEM selected = m_tree.GetSelectedItem();
    if (!selected) return;
    const FilterPageEntry* entry = FindFilterPage(m_tree.GetItemText(selected));
    // A node without a page leaves the right side empty. The next selection then takes its place
    // from the tree.
    if (!entry || !entry->create) return;
    CFilterChDlg* page = entry->create();
    if (!page) return;
    page->SetDecoder(m_pDecoder);
    if (!page->CreatePage(this)) {
        delete page;
        return;
    }
    // The pointer is set only once the window exists, and before MovePage, which works on it.
    m_pPage = page;
    MovePage(rect);
    m_pPage->LoadFromSettings(m_work.get(), m_dwRecords, m_pInfo);
    m_pPage->ShowWindow(SW_SHOW);
}

void CFilterDlg::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    int x = ButtonLeft(cx);
    for (int id : {IDOK, IDCANCEL, IDC_FILTER_LOAD, IDC_FILTER_SAVE, IDC_FILTER_DEFAULT}) {
        CWnd* button = GetDlgItem(id);
        if (!button) continue;
        CRect r;
        button->GetWindowRect(&r);
        ScreenToClient(&r);
        button->MoveWindow(x, r.top, (cx - 15) - x, r.Height(), TRUE);
    }
    // For cx = 800, x is 719 and split is 320: the tree spans 7 to 320 and the page 327 to 712.
    const int split = int(0.45 * (x - 7));
    // A WM_SIZE that comes before DoDataExchange finds no tree window and skips this.
    if (m_tree.GetSafeHwnd()) m_tree.MoveWindow(7, 10, split - 7, cy - 47, TRUE);
    MovePage(CRect(split + 7, 10, x - 7, 10 + cy - 47));
}

void CFilterDlg::OnLoad() {
    CFilterFile file;
    if (!file.OpenDialog(m_work.get(), m_strFolder)) return;
    m_tree.ClearAllMarks();
    // The trace's own extent and record count stay those of this trace.
    m_work->traceFirst = m_entry->traceFirst;
    m_work->traceLast = m_entry->traceLast;
    m_work->recordCount = m_entry->recordCount;
    m_tree.ChecksFromSettings();
    // The shown page is not stored first, so the loaded record replaces its pending edits.
    if (m_pPage) m_pPage->LoadFromSettings(m_work.get(), m_dwRecords, m_pInfo);
}

void CFilterDlg::OnSave() {
    if (m_pPage) m_pPage->StoreToSettings(m_work.get());
    CFilterFile file;
    file.SaveDialog(m_work.get(), m_strFolder);
}

void CFilterDlg::OnDefault() {
    ResetSettings(m_work.get(), m_pInfo);
    m_tree.ClearAllChecks();
    // Without this reload the page would write its old values over the defaults at the next store.
    if (m_pPage) m_pPage->LoadFromSettings(m_work.get(), m_dwRecords, m_pInfo);
}

void CFilterDlg::OnOK() {
    // EndDialog, called in here, only ends the modal loop; the windows still exist, so the page
    // can be stored and the marks saved afterwards.
    CDialog::OnOK();
    if (m_pPage) m_pPage->StoreToSettings(m_work.get());
    DestroyPage();
    m_tree.SaveState();
}

void CFilterDlg::OnCancel() {
    // Nothing is stored and the marks are not saved. Edits already in the working copy are lost
    // too, as EditQxFilter copies it back only on IDOK.
    DestroyPage();
    CDialog::OnCancel();
}
