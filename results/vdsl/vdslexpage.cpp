/*
 * Puts the sub-pages for one VDSL result record into a tab control and exports the record as CSV.
 * The stored type selects the class of the common page, while the result page is added in either
 * case. The page list owns the pages; the two member pointers only refer to them.
 */
#include "vdslexpage.h"

#include "hmp5.h"
#include "measprotview.h"
#include "vdsl02_data.h"
#include "vdsl02page.h"
#include "vdslcommon_data.h"
#include "vdslcommonpages.h"
#include "vdslresource.h"

IMPLEMENT_DYNAMIC(CVdslEx, CMpTabContainer)

BEGIN_MESSAGE_MAP(CVdslEx, CMpTabContainer)
ON_NOTIFY(TCN_SELCHANGE, IDC_VDSL_TABS, OnSelChangeTabs)
END_MESSAGE_MAP()

CVdslEx::CVdslEx(CWnd* pParent) : CMpTabContainer(IDD_VDSL_TAB_CONTAINER, pParent) {}

// The active-page pointer is cleared first, so that it does not refer to a deleted page while the
// list is emptied.
CVdslEx::~CVdslEx() {
    m_pActivePage = nullptr;
    for (INT_PTR i = m_arrPages.GetSize(); i-- > 0;)
        delete m_arrPages[i];
    m_arrPages.RemoveAll();
    m_pCommonPage = m_pResultPage = nullptr;
}

void CVdslEx::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VDSL_TABS, m_wndTabs);
}

// The record must be set before CreatePage: the common pages read m_pRecord in OnInitDialog and
// would stay empty without it.
CMDlgView* CVdslEx::AddPage(CMDlgView* page, LPCWSTR title) {
    if (!page) return nullptr;
    page->m_pRecord = m_pRecord;
    page->m_pCreateContainer = m_pCreateContainer;
    page->m_pGroupSlot = nullptr;
    m_arrPages.Add(page);
    CreatePage(page);
    CMeasProtView::AddContainerTab(m_wndTabs, page, title);
    return page;
}

BOOL CVdslEx::OnInitDialog() {
    CMDlgView::OnInitDialog();
    // A record that matches no layout (a flagged type) gets no "Common" tab.
    if (const VdslLayout* layout = m_pRecord ? FindVdslLayout(m_pRecord->wType) : nullptr)
        m_pCommonPage = layout->early ? AddPage(new CVdslCommon(nullptr), u"Common")
                                      : AddPage(new CVdslCommon09(nullptr), u"Common");
    m_pResultPage = AddPage(new CVdsl02(nullptr), u"Result");
    ShowSelectedTab();
    UpdateData(FALSE);
    return TRUE;
}

// Early types, unknown types and a missing container write nothing and count as success.
BOOL CVdslEx::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    const VdslLayout* layout = record ? FindVdslLayout(record->wType) : nullptr;
    if (!layout || layout->early || !container) return TRUE;
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), container->GetVersion());
    return WriteCsvVdslCommon(r, *layout, target.file, toneCount) &&
           WriteCsvVdslLineResult(r, *layout, target.file);
}

MP_PAGE_CLASS(CVdslEx, MpCreatePage<CVdslEx>, MpPlainFilter, CVdslEx::ExportCsv);
MP_NAMED_CREATOR("CVdslEx", MpCreatePage<CVdslEx>);
