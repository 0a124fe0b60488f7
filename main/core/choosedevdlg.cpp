/*
 * Lets the user tick trace sources in a tree and copies the ticked records to an array supplied by
 * the caller. SetDllList and SetOutput have to be called before the dialog runs: without a list
 * the tree stays empty, and without an array OK can only beep. The side panel edits a tree record
 * in place and writes its check box back when it is destroyed, so the panel is closed before the
 * records are collected.
 */
#include "choosedevdlg.h"

#include "mainfrm.h"
#include "regstorage.h"
#include "zodovmdi.h"

// ---- CChooseDevSub ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CChooseDevSub, CDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CChooseDevSub::OnInitDialog() {
    CDialog::OnInitDialog();
    CheckDlgButton(IDC_LINKSET_CHECK, m_pEntry && m_pEntry->dwParam2 ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CChooseDevSub::OnDestroy() {
    // The box is read before the base call, while the panel's controls still exist.
    if (m_pEntry) m_pEntry->dwParam2 = IsDlgButtonChecked(IDC_LINKSET_CHECK) == BST_CHECKED ? 1 : 0;
    CDialog::OnDestroy();
}

// ---- CChooseDevDlg ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CChooseDevDlg, CDialog)
ON_NOTIFY(TVN_SELCHANGED, IDC_DEVICE_TREE, OnSelChanged)
END_MESSAGE_MAP()

CChooseDevDlg::CChooseDevDlg(CRegStorage* pReg, int traceNumber, CWnd* pParent)
    : CDialog(IDD_CHOOSE_DEVICE, pParent), m_pReg(pReg), m_nTrace(traceNumber) {}

CChooseDevDlg::~CChooseDevDlg() {
    delete m_pPanel;
}

BOOL CChooseDevDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_tree.SubclassDlgItem(IDC_DEVICE_TREE, this);
    const int count = m_pDlls ? (int)m_pDlls->GetSize() : 0;
    m_tree.InitImages(2 * count);
    CZodovMDIApp* app = ZodovApp();
    QX_OPTION_BLOCK* options = app ? &app->GetOptionBlock() : nullptr;
    for (int i = 0; i < count; ++i) {
        CDeviceDLL* dll = m_pDlls->GetAt(i);
        if (!dll) continue;
        const int kind = dll->GetKind();
        if (kind < 1 || kind > 3) continue;
        if (options && options->dwNewTrace && kind != 1) continue;
        m_tree.AddDeviceDLL(dll, (BYTE)i);
    }
    // Only trace number 1 restores its ticks here and stores them in OnOK; other traces leave the
    // stored ones alone.
    if (m_nTrace == 1) m_tree.LoadChecks(m_pReg);
    if (options && options->dwSingleShot) options->dwNewTrace = options->dwFreeDevices = 0;
    CRect tree;
    m_tree.GetWindowRect(&tree);
    ScreenToClient(&tree);
    m_panelRect.left = tree.right + 2;
    m_panelRect.top = tree.top - 11;
    m_panelRect.right = 2 * tree.right + 12 - m_panelRect.left;
    m_panelRect.bottom = tree.bottom + 5;
    return TRUE;
}

void CChooseDevDlg::DestroyPanel() {
    if (!m_pPanel) return;
    if (m_pPanel->m_hWnd) m_pPanel->DestroyWindow();
    delete m_pPanel;
    m_pPanel = nullptr;
}

void CChooseDevDlg::OnSelChanged(NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    DestroyPanel();
    CDeviceTree::ItemRecord* r = m_tree.Record(m_tree.GetSelectedItem());
    if (!r || CDeviceTree::IsGroup(r) || !m_pDlls) return;
    // Byte 0 of a device id is the library's index in the list, the same number OnInitDialog
    // passed to AddDeviceDLL.
    const int index = DeviceIdByte(r->dwDevId, 0);
    CDeviceDLL* dll = index < m_pDlls->GetSize() ? m_pDlls->GetAt(index) : nullptr;
    if (!dll || dll->GetKind() != 2) return;
    m_pPanel = new CChooseDevSub(r);
    if (!m_pPanel->CreatePanel(this)) {
        DestroyPanel();
        return;
    }
    m_pPanel->MoveWindow(&m_panelRect);
    m_pPanel->ShowWindow(SW_SHOW);
}

BOOL CChooseDevDlg::Append(void* context, CDeviceTree::ItemRecord* record) {
    auto* self = static_cast<CChooseDevDlg*>(context);
    if (!self->m_pOut || self->m_nWritten >= self->m_nRoom) return FALSE;
    self->m_pOut[self->m_nWritten++] = *record;
    return TRUE;
}

void CChooseDevDlg::OnOK() {
    // Destroying the panel first writes its flag into the record; done later, the copies would
    // miss the last change.
    DestroyPanel();
    m_nWritten = 0;
    m_tree.ForEachChecked(this, Append);
    // With nothing copied the dialog stays open, so a successful OK means at least one record.
    if (m_nWritten == 0) {
        ::MessageBeep(MB_OK);
        return;
    }
    if (m_nTrace == 1) m_tree.SaveChecks(m_pReg);
    CDialog::OnOK();
}

void CChooseDevDlg::OnCancel() {
    DestroyPanel();
    CDialog::OnCancel();
}
