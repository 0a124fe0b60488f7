/*
 * Builds a group's tabs from its entries and keeps the page array in tab order, so that a tab's
 * index also finds its page. Each page goes into the array, gets its window and then its tab;
 * after the last entry the selected tab's page is shown, by the same step that later tab changes
 * take. The array owns the pages, while the active page is only a pointer into it.
 */
#include "measprotview.h"
#include "mppagearea.h"
#include "mppageresource.h"
#include "mptitles.h"
#include "parcontainers.h"

IMPLEMENT_DYNAMIC(CMpTabContainer, CMDlgView)

BEGIN_MESSAGE_MAP(CMpTabContainer, CMDlgView)
ON_NOTIFY(TCN_SELCHANGE, IDC_MP_PAR_TABS, OnSelChangeTabs)
END_MESSAGE_MAP()

CMpTabContainer::CMpTabContainer(UINT nTemplateId, CWnd* pParent) : CMDlgView(nTemplateId, pParent) {}

CMpTabContainer::~CMpTabContainer() {
    DeletePages();
    if (m_wndTabs.GetSafeHwnd()) m_wndTabs.DestroyWindow();
    DestroyWindow();
}

void CMpTabContainer::DeletePages() {
    m_pActivePage = nullptr;
    for (INT_PTR i = 0; i < m_arrPages.GetSize(); ++i)
        delete m_arrPages[i];
    // The emptied array turns a second call into a no-op: ~CParLineResult calls this before the
    // base destructor does.
    m_arrPages.RemoveAll();
}

void CMpTabContainer::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MP_PAR_TABS, m_wndTabs);
}

BOOL CMpTabContainer::PreTranslateMessage(MSG* pMsg) {
    CWnd* parent = GetParent();
    return parent ? parent->PreTranslateMessage(pMsg) : FALSE;
}

BOOL CMpTabContainer::IsOwnPage(const CMDlgView* page) const {
    for (INT_PTR i = 0; i < m_arrPages.GetSize(); ++i)
        if (m_arrPages[i] == page) return TRUE;
    return FALSE;
}

BOOL CMpTabContainer::CreatePage(CMDlgView* page) {
    // The container must be set before Create, because the page's OnInitDialog runs inside that
    // call.
    page->SetContainer(m_pContainer);
    if (!page->Create(page->m_nTemplateId, this)) return FALSE;
    MpPlaceAboveTabs(*page);
    return TRUE;
}

void CMpTabContainer::ShowSelectedTab() {
    CWnd* active = m_pActivePage;
    CMeasProtView::OnContainerTabSelChange(m_wndTabs, this, active, nullptr, nullptr);
    // The helper hands the newly shown page back through the local pointer.
    m_pActivePage = dynamic_cast<CMDlgView*>(active);
}

void CMpTabContainer::OnSelChangeTabs(NMHDR*, LRESULT* pResult) {
    ShowSelectedTab();
    if (pResult) *pResult = 0;
}

IMPLEMENT_DYNAMIC(CParConfig, CMpTabContainer)

BOOL CParConfig::OnInitDialog() {
    CMpTabContainer::OnInitDialog();
    if (const MpGroupPages* entries = Entries())
        for (const tagMpDlgArray& entry : *entries) {
            CMDlgView* page =
                entry.pfnCreate ? entry.pfnCreate(this, entry.pRecord, nullptr, nullptr) : nullptr;
            // A page handed out twice is shown once.
            if (!page || IsOwnPage(page)) continue;
            // From here the array owns the page, even if its window cannot be made.
            m_arrPages.Add(page);
            CreatePage(page);
            CMeasProtView::AddContainerTab(m_wndTabs, page, MpLoadTitle(entry.nTitle));
        }
    ShowSelectedTab();
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CParConfig, MpCreatePage<CParConfig>, nullptr, nullptr);
