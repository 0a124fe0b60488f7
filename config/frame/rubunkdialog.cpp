/*
 * Shows a block's bytes behind its four-byte head in an editable hexadecimal view under a caption,
 * and writes edits back into the same block. Both directions take their byte count from the
 * block's wLength, not from the view, so the block keeps its size. OnInitDialog and Transfer fill
 * the page, and Transfer with bSave set stores it. Transfer and OnSize do nothing until the view
 * has a window.
 */
#include "rubunkdialog.h"

#include "rubricpagecreator.h"
#include "structfile.h"

#include "mfc/ddx.h"
#include "ui/res_tables.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kHeadBytes = 4; // u16 total length, u16 block id

// A null block or one of four bytes or fewer counts as empty; the test before the subtraction
// keeps the unsigned result from wrapping. A wLength of 10 gives 6.
UINT BytesBehindHead(const tagSTF_RUBRIC* pBlock) {
    return pBlock && pBlock->wLength > kHeadBytes ? UINT(pBlock->wLength - kHeadBytes) : 0;
}

BYTE* BehindHead(tagSTF_RUBRIC* pBlock) {
    return reinterpret_cast<BYTE*>(pBlock) + kHeadBytes;
}

const qx::DialogItem kBlockBytesPageItems[] = {
    qx::LText(u"", CRubUnkDialog::IDC_CAPTION, 4, 18, 247, 8),
    qx::LText(u"Content:", IDC_STATIC, 4, 35, 44, 8),
    qx::Control(u"", CRubUnkDialog::IDC_HEXVIEW, HEXEDIT_CLASSNAME, WS_TABSTOP | WS_BORDER | WS_VSCROLL, 0,
                47, 239, 122),
};
} // namespace

const qx::DialogTemplate kBlockBytesPage{
    .style = DS_CONTROL | WS_CHILD,
    .cx = 264,
    .cy = 169,
    .items = kBlockBytesPageItems,
};
QX_DIALOG(CRubUnkDialog::IDD, kBlockBytesPage);

HCFG_RUBRIC_PAGE(CRubUnkDialog)

void ShowBlockBytes(CHexEditBase& view, const tagSTF_RUBRIC* pBlock) {
    view.SetAdrSize(4, FALSE);
    view.SetShowAddress(TRUE, FALSE);
    view.SetShowAscii(TRUE, FALSE);
    view.SetBytesPerRow(8, FALSE);
    const UINT count = BytesBehindHead(pBlock);
    const BYTE* bytes = count ? reinterpret_cast<const BYTE*>(pBlock) + kHeadBytes : nullptr;
    view.SetData(bytes, count, TRUE);
}

void StoreBlockBytes(const CHexEditBase& view, tagSTF_RUBRIC* pBlock) {
    const UINT count = BytesBehindHead(pBlock);
    if (!count) return;
    std::vector<BYTE> bytes(count);
    const UINT got = view.GetData(bytes.data(), count);
    // Only the bytes GetData reports are copied, so if the view holds fewer, the rest of the block
    // stays as it was.
    std::copy_n(bytes.begin(), got, BehindHead(pBlock));
}

BEGIN_MESSAGE_MAP(CRubUnkDialog, CHcfgRbrcNodeDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

CRubUnkDialog::CRubUnkDialog(CWnd* pParent) : CRubUnkDialog(IDD, pParent) {}

CRubUnkDialog::CRubUnkDialog(UINT nIDTemplate, CWnd* pParent) : CHcfgRbrcNodeDialog(nIDTemplate, pParent) {}

void CRubUnkDialog::DoDataExchange(CDataExchange* pDX) {
    CHcfgRbrcNodeDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CAPTION, m_Caption);
    DDX_Control(pDX, IDC_HEXVIEW, m_HexView);
    DDX_Text(pDX, IDC_CAPTION, m_strCaption);
}

BOOL CRubUnkDialog::OnInitDialog() {
    CHcfgRbrcNodeDialog::OnInitDialog();
    ShowBlock();
    // FALSE keeps the dialog manager from moving the focus to the first control.
    return FALSE;
}

void CRubUnkDialog::ShowBlock() {
    if (m_pBlock) {
        m_strCaption.Format(u"Block 0x%.2X, total length %u bytes", (unsigned)m_pBlock->wBlockId,
                            (unsigned)m_pBlock->wLength);
        ShowBlockBytes(m_HexView, m_pBlock);
    }
    UpdateData(FALSE);
}

void CRubUnkDialog::Transfer(BOOL bSave) {
    if (!m_HexView.GetSafeHwnd()) return;
    if (bSave) {
        UpdateData(TRUE);
        StoreBlockBytes(m_HexView, m_pBlock);
    } else {
        ShowBlockBytes(m_HexView, m_pBlock);
        UpdateData(FALSE);
    }
}

void CRubUnkDialog::OnSize(UINT nType, int cx, int cy) {
    // WM_SIZE can arrive while the dialog is being created, before DDX_Control has attached the
    // view.
    if (!m_HexView.GetSafeHwnd()) return;
    SetPageSize(nType, cx, cy);
    CRect client, view, caption;
    GetClientRect(&client);
    m_HexView.GetWindowRect(&view);
    ScreenToClient(&view);
    m_Caption.GetWindowRect(&caption);
    ScreenToClient(&caption);
    const int border = ::GetSystemMetrics(SM_CXBORDER), borderY = ::GetSystemMetrics(SM_CYBORDER);
    // The lower bound of 0 matters when the page is smaller than the caption and border need.
    const int width = std::max(0, (int)client.Width() - border);
    const int height = std::max(0, (int)client.Height() - (int)caption.bottom - borderY);
    m_HexView.SetWindowPos(nullptr, view.left, view.top, width, height, SWP_NOZORDER | SWP_NOREDRAW);
}
