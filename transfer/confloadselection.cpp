/*
 * Runs the dialog in which the user marks the blocks to leave out of a download. DoModal keeps the
 * caller's configuration and map, OnInitDialog has m_builder build the tree from both, and the
 * buttons, clicks and map files change the marks of its leaves. A chosen map file is loaded into
 * the caller's map itself; OK then writes the tree's marks there, while making a new file goes
 * through m_ownMap. A mark set on a group is turned into marks on the leaves below it.
 */
#include "confloadselection.h"

#include "blocknames.h"
#include "hxctrlconfigs.h"

#include "mfc/commdlg_file.h"
#include "mfc/file_failure.h"
#include "win/modules.h"
#include "win/resources.h"

namespace {

const char16_t* const kMapFilter = u"Zodov configuration map files (*.cmf)|*.cmf|All Files (*.*)|*.*||";

// The text that starts with a star explains the star MapRecordText puts before a record; it stays
// hidden until FillMapRecords meets one.
const qx::DialogItem kSelectionItems[] = {
    qx::LText(u"Seleccionar estructuras que no deberían ser transferidas al ZODOV:", IDC_STATIC, 7, 7, 250,
              10),
    qx::Control(u"", IDC_SEL_TREE, WC_TREEVIEWW,
                WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_CHECKBOXES |
                    TVS_SHOWSELALWAYS,
                7, 20, 250, 220),
    qx::GroupBox(u"Selección", IDC_STATIC, 265, 16, 120, 96),
    qx::PushButton(u"Todos", IDC_SEL_ALL, 272, 28, 106, 14),
    qx::PushButton(u"Ninguno", IDC_SEL_NONE, 272, 45, 106, 14),
    qx::PushButton(u"Invertir", IDC_SEL_INVERT, 272, 62, 106, 14),
    qx::PushButton(u"Ramificar todo", IDC_SEL_CHECK_BRANCH, 272, 79, 106, 14),
    qx::PushButton(u"No ramificar", IDC_SEL_UNCHECK_BRANCH, 272, 96, 106, 14),
    qx::GroupBox(u"Mapa fichero (.cmf)", IDC_STATIC, 265, 118, 120, 122),
    qx::ComboBox(IDC_SEL_MAP_FILES, 272, 130, 106, 100,
                 CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP),
    qx::ListBox(IDC_SEL_MAP_RECORDS, 272, 148, 106, 70, WS_VSCROLL | WS_BORDER | WS_TABSTOP),
    qx::PushButton(u"Hacer mapa fichero (.cmf) con la config actual", IDC_SEL_MAKE_MAP, 272, 221, 106, 16,
                   BS_MULTILINE),
    qx::LText(u"*  No existen elementos en el archivo de config.", IDC_SEL_NOT_FOUND, 7, 244, 250, 10),
    qx::DefPushButton(u"OK", IDOK, 265, 246, 55, 16),
    qx::PushButton(u"Cancelar", IDCANCEL, 330, 246, 55, 16),
};
const qx::DialogTemplate kSelectionTemplate{
    .style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 392,
    .cy = 268,
    .caption = u"Seleccion descarga",
    .items = kSelectionItems,
};
QX_DIALOG(IDD_CONF_LOAD_SELECTION, kSelectionTemplate);

// The check-box state images: none, unchecked, checked (white is clear).
// A checked block is left out of the write, so its mark is a red cross, as
// the dialog's heading asks for the blocks not to be sent.
void PaintStateImages(HDC dc, int, int) {
    // All three cells start white, and cell 0 stays so, since state 0 stands for no image.
    HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
    RECT all{0, 0, 48, 16};
    ::FillRect(dc, &all, white);
    ::DeleteObject(white);
    HBRUSH frame = ::CreateSolidBrush(RGB(40, 40, 40));
    // Pure white is the mask colour of the image list, so a face of 255 would turn transparent;
    // 250 stays visible.
    HBRUSH inside = ::CreateSolidBrush(RGB(250, 250, 250));
    HPEN cross = ::CreatePen(PS_SOLID, 2, RGB(200, 20, 20));
    for (int image = 1; image <= 2; ++image) {
        const int x = image * 16;
        RECT box{x + 2, 2, x + 14, 14};
        ::FillRect(dc, &box, frame);
        RECT face{x + 3, 3, x + 13, 13};
        ::FillRect(dc, &face, inside);
        if (image == 2) {
            HGDIOBJ old = ::SelectObject(dc, cross);
            ::MoveToEx(dc, x + 5, 5, nullptr);
            ::LineTo(dc, x + 11, 11);
            ::MoveToEx(dc, x + 10, 5, nullptr);
            ::LineTo(dc, x + 4, 11);
            ::SelectObject(dc, old);
        }
    }
    ::DeleteObject(frame);
    ::DeleteObject(inside);
    ::DeleteObject(cross);
}
const qx::ImageResource kStateImages{.width = 48, .height = 16, .paint = PaintStateImages};
QX_BITMAP(IDB_SELECTION_STATES, kStateImages);

CString FileNamePart(const CString& path) {
    // Without a separator both searches give -1, and Mid(0) returns the whole name; for maps\a.cmf
    // the slash is at 4 and a.cmf is left.
    const int slash = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
    return path.Mid(slash + 1);
}

// Whether two paths name the same map: exact, case included, with either
// separator (the file dialog gives backslashes, a folder may hold slashes).
bool SameMapPath(CString a, CString b) {
    a.Replace(u'/', u'\\');
    b.Replace(u'/', u'\\');
    return a == b;
}

} // namespace

namespace {
// Posted after a click or the space bar in the tree, once the tree has
// flipped the mark under them.
constexpr UINT WM_GROUP_MARKED = WM_APP + 40;
} // namespace

BEGIN_MESSAGE_MAP(CConfLoadSelection, CDialog)
ON_MESSAGE(WM_GROUP_MARKED, OnGroupMarked)
END_MESSAGE_MAP()

CConfLoadSelection::CConfLoadSelection(CWnd* parent) : CDialog(IDD_CONF_LOAD_SELECTION, parent) {
    m_ownMap.SetText("-");
}

CConfLoadSelection::~CConfLoadSelection() = default;

INT_PTR CConfLoadSelection::DoModal(CStructFile* config, CHxcfgSelection* map, const CString& mapFolder) {
    // Null for either gives IDCANCEL with no dialog shown. Only the pointers are kept, so both
    // objects must live until the call returns.
    if (!config || !map) return IDCANCEL;
    m_pConfig = config;
    m_pMap = map;
    m_strMapFolder = mapFolder;
    return CDialog::DoModal();
}

BOOL CConfLoadSelection::OnInitDialog() {
    CDialog::OnInitDialog();
    ShowTesterPort(this, m_pParentWnd);
    m_tree.SubclassDlgItem(IDC_SEL_TREE, this);
    m_records.SubclassDlgItem(IDC_SEL_MAP_RECORDS, this);
    m_mapFiles.SubclassDlgItem(IDC_SEL_MAP_FILES, this);
    m_notice.SubclassDlgItem(IDC_SEL_NOT_FOUND, this);
    m_notice.ShowWindow(SW_HIDE);
    // The check boxes anew, then our own state images.
    m_tree.ModifyStyle(TVS_CHECKBOXES, 0);
    m_tree.ModifyStyle(0, TVS_CHECKBOXES);
    // Turning on TVS_CHECKBOXES gives the tree its standard state images, so ours can only replace
    // them afterwards. If the bitmap fails to load, the standard ones stay.
    if (HIMAGELIST images =
            ImageList_LoadImageW(qx::ModuleFromAddress(&kStateImages), MAKEINTRESOURCEW(IDB_SELECTION_STATES),
                                 16, 1, RGB(255, 255, 255), IMAGE_BITMAP, 0)) {
        m_stateImages.Attach(images);
        m_tree.SetImageList(&m_stateImages, TVSIL_STATE);
    }
    m_builder.Build(*m_pConfig, *m_pMap);
    FillMapFiles();
    // Selecting from code sends no CBN_SELCHANGE, so OnMapChosen doesn't run and the records have
    // to be filled in by the next call.
    m_mapFiles.SelectString(-1, FileNamePart(m_pMap->GetPathW()));
    FillMapRecords();
    return TRUE;
}

void CConfLoadSelection::FillMapFiles() {
    m_mapFiles.ResetContent();
    WIN32_FIND_DATAW found{};
    // The folder must end in a separator, as the pattern is joined to it directly; OnMapChosen
    // builds its path the same way.
    HANDLE search = FindFirstFileW(m_strMapFolder + u"*.cmf", &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) m_mapFiles.AddString(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

CString CConfLoadSelection::MapRecordText(const BYTE* record, size_t size) {
    CString text = BlockDisplayName(record, size);
    // The star goes to records whose byte 7 isn't 2, which includes records under eight bytes, as
    // missing fields read as zero.
    if (RecordByte(record, size, 7) != 2) text = u"* " + text;
    const WORD id = RecordWord(record, size, 2);
    // The instance byte counts from 0, the names from 1: instance 0 is shown as profile 1.
    const int profile = RecordByte(record, size, 4) + 1;
    CString suffix;
    switch (id) {
    case kBlockXdslProfile:
        suffix.Format(u"- XDSL Profile %d", profile);
        break;
    case kBlockVoipProfile:
        suffix.Format(u"- VoIP profile %d", profile);
        break;
    case kBlockVirtualLine:
        suffix.Format(u"- Virtual profile %d", profile);
        break;
    case kBlockRfc2544:
        suffix.Format(u"- RFC2544 profile %d", profile);
        break;
    default:
        if (IsNamedProfileBlock(id)) suffix.Format(u"- Profile %d", profile);
        break;
    }
    return text + suffix;
}

void CConfLoadSelection::FillMapRecords() {
    m_records.ResetContent();
    bool unmatched = false;
    const int count = m_pMap->GetRecordCount();
    const BYTE* record = nullptr;
    // NextRecord begins at the first record when given null and goes on from the one it is given;
    // the walk ends at the count or at a null, whichever comes first.
    for (int i = 0; i < count && (record = m_pMap->NextRecord(record)) != nullptr; ++i) {
        const size_t size = RecordSize(record);
        if (RecordByte(record, size, 7) != 2) unmatched = true;
        m_records.AddString(MapRecordText(record, size));
    }
    m_notice.ShowWindow(unmatched ? SW_SHOW : SW_HIDE);
}

void CConfLoadSelection::OnMapChosen() {
    // Old marks go first, so those left afterwards come from the new map alone.
    m_builder.SetAllLeaves(0);
    CString name;
    const int index = m_mapFiles.GetCurSel();
    if (index >= 0) m_mapFiles.GetLBText(index, name);
    m_pMap->Load(static_cast<LPCWSTR>(m_strMapFolder + name));
    m_builder.MarkFromMap(*m_pConfig, *m_pMap);
    FillMapRecords();
}

void CConfLoadSelection::OnMakeMap() {
    // The marks go into a map of the dialog's own, so saving to another file leaves the caller's
    // map as it was.
    m_builder.WriteMap(*m_pConfig, m_ownMap);
    CFileDialog dialog(FALSE, u".cmf", nullptr, OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT, kMapFilter, this);
    dialog.m_ofn.lpstrInitialDir = m_strMapFolder;
    if (dialog.DoModal() != IDOK) return;
    const CString path = dialog.GetPathName();
    ::SetLastError(ERROR_SUCCESS);
    // The error code was cleared just before, so a failure that sets none can't be reported with a
    // stale one.
    if (!m_ownMap.Save(static_cast<LPCWSTR>(path))) {
        // The map that was there stays; the user learns which file and why.
        ShowFileFailure(this, LONG(::GetLastError()), path);
        return;
    }
    // Saving over the map in use makes the loaded copy outdated, so it is read again and the marks
    // and the list follow it.
    if (SameMapPath(path, m_pMap->GetPathW())) {
        m_builder.SetAllLeaves(0);
        m_pMap->Load(static_cast<LPCWSTR>(path));
        m_builder.MarkFromMap(*m_pConfig, *m_pMap);
        FillMapRecords();
    }
    // FillMapFiles empties the box, so the chosen name is kept and selected again after the
    // refill.
    CString current;
    m_mapFiles.GetWindowText(current);
    FillMapFiles();
    m_mapFiles.SelectString(-1, current);
}

void CConfLoadSelection::OnNone() {
    // Collapsing a group moves a selection inside it up to the group; selecting the item again
    // restores it and opens its parents.
    HTREEITEM selected = m_tree.GetSelectedItem();
    m_builder.SetAllLeaves(0);
    m_builder.CollapseGroupsBelowRoot();
    if (selected) m_tree.SelectItem(selected);
}

void CConfLoadSelection::SetBranch(bool check) {
    HTREEITEM selected = m_tree.GetSelectedItem();
    if (!selected) return;
    // Groups are passed over, as they carry no lasting mark of their own.
    m_builder.WalkSubtree(selected, [&](HTREEITEM item) {
        if (m_builder.IsLeaf(item)) m_tree.SetCheck(item, check);
    });
}

BOOL CConfLoadSelection::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // The tree notifies before it flips the mark, so the work is posted rather than done here. A
    // click anywhere in the tree posts, and MarkGroupsRows finds out whether a group was hit.
    if (hdr && hdr->idFrom == IDC_SEL_TREE &&
        (hdr->code == NM_CLICK ||
         (hdr->code == TVN_KEYDOWN && reinterpret_cast<const NMTVKEYDOWN*>(lParam)->wVKey == VK_SPACE)))
        PostMessage(WM_GROUP_MARKED);
    return CDialog::OnNotify(wParam, lParam, pResult);
}

LRESULT CConfLoadSelection::OnGroupMarked(WPARAM, LPARAM) {
    MarkGroupsRows();
    return 0;
}

// A group normally has no state image, so one that shows any is taken as just marked. Its state
// goes back to 0 and its leaves are switched together: with 2 of 3 marked, all 3 become marked,
// and the next time all are cleared.
void CConfLoadSelection::MarkGroupsRows() {
    std::vector<HTREEITEM> marked;
    // Every item, collapsed or not, without expanding any.
    std::vector<HTREEITEM> pending;
    for (HTREEITEM top = m_tree.GetRootItem(); top; top = m_tree.GetNextSiblingItem(top))
        pending.push_back(top);
    while (!pending.empty()) {
        HTREEITEM item = pending.back();
        pending.pop_back();
        if (!m_builder.IsGroup(item)) continue;
        if (m_tree.GetItemState(item, TVIS_STATEIMAGEMASK) & TVIS_STATEIMAGEMASK) marked.push_back(item);
        for (HTREEITEM child = m_tree.GetChildItem(item); child; child = m_tree.GetNextSiblingItem(child))
            pending.push_back(child);
    }
    for (HTREEITEM group : marked) {
        m_tree.SetItemState(group, 0, TVIS_STATEIMAGEMASK);
        bool allLeftOut = true;
        m_builder.WalkSubtree(group, [&](HTREEITEM item) {
            if (m_builder.IsLeaf(item) && !m_tree.GetCheck(item)) allLeftOut = false;
        });
        m_builder.WalkSubtree(group, [&](HTREEITEM item) {
            if (m_builder.IsLeaf(item)) m_tree.SetCheck(item, !allLeftOut);
        });
    }
}

void CConfLoadSelection::OnOK() {
    // The marks are written while the tree still exists, before the base class ends the dialog.
    m_builder.WriteMap(*m_pConfig, *m_pMap);
    CDialog::OnOK();
}

BOOL CConfLoadSelection::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == IDC_SEL_MAP_FILES) {
        if (code == CBN_SELCHANGE) OnMapChosen();
        return TRUE;
    }
    if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
    switch (id) {
    // SetAllLeaves takes 1 to mark, 0 to clear and 2 to invert.
    case IDC_SEL_ALL:
        m_builder.SetAllLeaves(1);
        return TRUE;
    case IDC_SEL_INVERT:
        m_builder.SetAllLeaves(2);
        return TRUE;
    case IDC_SEL_NONE:
        OnNone();
        return TRUE;
    case IDC_SEL_CHECK_BRANCH:
        SetBranch(true);
        return TRUE;
    case IDC_SEL_UNCHECK_BRANCH:
        SetBranch(false);
        return TRUE;
    case IDC_SEL_MAKE_MAP:
        OnMakeMap();
        return TRUE;
    // OK arrives here too and reaches OnOK through the base class.
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}
