#include "mediagridpage.h"

#include "../copper/copperpage.h"
#include "mediapage.h"

CMediaGridPage::CMediaGridPage(UINT templateId, int gridId, CWnd* pParent, Decoder decode,
                               std::initializer_list<int> widths)
    : CMDlgView(templateId, pParent), m_nGridId(gridId), m_decode(decode), m_widths(widths) {}

CMediaGridPage::~CMediaGridPage() = default;

void CMediaGridPage::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, m_nGridId, m_wndGrid);
}

BOOL CMediaGridPage::OnInitDialog() {
    CMDlgView::OnInitDialog();
    FillIsdnGrid(m_wndGrid, m_decode(CopperPageRecord(*this)));
    SizeMediaGrid(m_wndGrid, m_widths);
    UpdateData(FALSE);
    return TRUE;
}
