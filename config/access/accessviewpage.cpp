#include "accessviewpage.h"

#include "rubunkdialog.h"
#include "structfile.h"

#include "mfc/ddx.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CAccessViewPage, CHcfgRbrcNodeDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

void CAccessViewPage::DoDataExchange(CDataExchange* pDX) {
    CHcfgRbrcNodeDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CAPTION, m_Caption);
    DDX_Control(pDX, IDC_HEXVIEW, m_HexView);
    DDX_Text(pDX, IDC_CAPTION, m_strCaption);
}

BOOL CAccessViewPage::OnInitDialog() {
    CHcfgRbrcNodeDialog::OnInitDialog();
    Transfer(FALSE);
    return FALSE;
}

void CAccessViewPage::Transfer(BOOL bSave) {
    if (bSave || !m_HexView.GetSafeHwnd() || !m_pBlock) return;
    m_strCaption.Format(u"Block 0x%.2X, total length %u bytes", (unsigned)m_pBlock->wBlockId,
                        (unsigned)m_pBlock->wLength);
    ShowBlockBytes(m_HexView, m_pBlock);
    m_HexView.SetReadonly(TRUE);
    UpdateData(FALSE);
}

// The view keeps its top-left corner and fills the rest of the page below
// the caption line.
void CAccessViewPage::OnSize(UINT nType, int cx, int cy) {
    if (!m_HexView.GetSafeHwnd()) return;
    SetPageSize(nType, cx, cy);
    CRect client, view, caption;
    GetClientRect(&client);
    m_HexView.GetWindowRect(&view);
    ScreenToClient(&view);
    m_Caption.GetWindowRect(&caption);
    ScreenToClient(&caption);
    const int width = std::max(0, (int)client.Width() - ::GetSystemMetrics(SM_CXBORDER));
    const int height =
        std::max(0, (int)client.Height() - (int)caption.bottom - ::GetSystemMetrics(SM_CYBORDER));
    m_HexView.SetWindowPos(nullptr, view.left, view.top, width, height, SWP_NOZORDER | SWP_NOREDRAW);
}
