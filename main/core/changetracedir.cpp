/*
 * Lets the user switch the trace directions of a child frame on and off, then filters that frame's
 * views again. The dialog works directly on the caller's table: OnInitDialog shows its entries as
 * check boxes, and OnOK writes the states back, so Cancel leaves the table unchanged. Run keeps
 * only the pointer, and the table must hold at least kBoxes entries.
 */
#include "changetracedir.h"

#include "optiondlg_ids.h"
#include "tracemdiview.h"

// The position in this array, not the ID, ties a box to its table entry and to its row in the
// dialog: box 2 is entry 2, at height 7 + 13 * 2 = 33. Reordering the IDs alone changes nothing
// the user sees.
const int CChangeTraceDir::kBoxIds[kBoxes] = {1275, 1277, 1300, 1301, 1302, 1308, 1278, 1279,
                                              1281, 1310, 1283, 1284, 1294, 1295, 1296};

namespace {

// clang-format off
#define QX_DIRECTION_BOX(i) qx::AutoCheckBox(u"", CChangeTraceDir::kBoxIds[i], 7, 7 + 13 * (i), 200, 10, WS_TABSTOP)
const qx::DialogItem kTraceDirItems[] = {
    QX_DIRECTION_BOX(0), QX_DIRECTION_BOX(1), QX_DIRECTION_BOX(2), QX_DIRECTION_BOX(3), QX_DIRECTION_BOX(4),
    QX_DIRECTION_BOX(5), QX_DIRECTION_BOX(6), QX_DIRECTION_BOX(7), QX_DIRECTION_BOX(8), QX_DIRECTION_BOX(9),
    QX_DIRECTION_BOX(10), QX_DIRECTION_BOX(11), QX_DIRECTION_BOX(12), QX_DIRECTION_BOX(13), QX_DIRECTION_BOX(14),
    qx::DefPushButton(u"OK", IDOK, 214, 7, 50, 14),
    qx::PushButton(u"Annuler", IDCANCEL, 214, 25, 50, 14),
};
#undef QX_DIRECTION_BOX
const qx::DialogTemplate kTraceDirTemplate{
    .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 271, .cy = 207, .caption = u"Changer la direction de la trace", .items = kTraceDirItems,
};
QX_DIALOG(IDD_CHANGE_DIRECTION, kTraceDirTemplate);
// clang-format on

} // namespace

CChangeTraceDir::CChangeTraceDir(CWnd* pParent) : CDialog(IDD_CHANGE_DIRECTION, pParent) {}

int CChangeTraceDir::Run(TraceDirEntry* table) {
    if (!table) return IDCANCEL;
    m_pTable = table;
    return (int)DoModal();
}

BOOL CChangeTraceDir::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int i = 0; i < kBoxes; ++i) {
        CWnd* box = GetDlgItem(kBoxIds[i]);
        if (!box) continue;
        const TraceDirEntry& entry = m_pTable[i];
        // A name may fill szName without a closing NUL, so the length is counted within the
        // array's bounds.
        int length = 0;
        while (length < (int)std::size(entry.szName) && entry.szName[length])
            ++length;
        box->SetWindowText(CString(entry.szName, length));
        CheckDlgButton(kBoxIds[i], entry.dwFlags ? BST_CHECKED : BST_UNCHECKED);
        if (entry.dwDeviceId == TraceDirEntry::kEmptyId) box->ShowWindow(SW_HIDE);
    }
    return TRUE;
}

void CChangeTraceDir::OnOK() {
    // Hidden boxes are written back too, and any non-zero flag of a checked box becomes 1.
    for (int i = 0; i < kBoxes; ++i)
        m_pTable[i].dwFlags = IsDlgButtonChecked(kBoxIds[i]) == BST_CHECKED ? 1 : 0;
    CDialog::OnOK();
}

void CChildFrame::OnChangeDirection() {
    CChangeTraceDir dlg(this);
    if (dlg.Run(m_directions.data()) != IDOK) return;
    // The table's views judge their records again with the new directions.
    CDocument* doc = GetActiveDocument();
    // A document can have views in several frames, and only those in this frame use the edited
    // table. Without an active document the loop does not run.
    for (POSITION pos = doc ? doc->GetFirstViewPosition() : nullptr; pos;)
        if (auto* view = dynamic_cast<CTraceMDIView*>(doc->GetNextView(pos));
            view && view->GetParentFrame() == this)
            view->Refilter();
}
