// The configuration management window's controls and commands: enabling
// by control state, the file list, the file commands, the transfer
// commands with their questions, the recent folders of modal use, and the
// progress windows.
#include "confloadselection.h"
#include "confnotok.h"
#include "hxctrlconfigs.h"
#include "hxctrlconfigs_ids.h"
#include "xfertexts.h"

#include "kits/path_dialog.h"
#include "regstorage.h"
#include "win/files.h"
#include "win/modules.h"
#include "win/registry.h"
#include "win/shown_path.h"

namespace {

// Enabled in control states 0 and 2 (a tester in remote operation).
const int kBasicTransferControls[] = {
    IDC_CFG_WRITE,           IDC_CFG_RECEIVE_CURRENT, IDC_CFG_RECEIVE_FACTORY,
    IDC_CFG_RECEIVE_MAXIMUM, IDC_CFG_RECEIVE_BACKUP,  IDC_CFG_TEXT_CURRENT,
    IDC_CFG_HEAD_FACTORY,    IDC_CFG_TEXT_FACTORY,    IDC_CFG_HEAD_MAXIMUM};
// Enabled only in control state 2 (the tester's extended features).
const int kExtendedTransferControls[] = {
    IDC_CFG_WRITE_MAXIMUM, IDC_CFG_RESYNC,       IDC_CFG_WRITE_REPLACE_BACKUP, IDC_CFG_HEAD_BACKUP,
    IDC_CFG_TEXT_BACKUP,   IDC_CFG_HEAD_CURRENT, IDC_CFG_TEXT_MAXIMUM};
// Shown while check box 1432 is ticked.
const int kMoreControls[] = {IDC_CFG_RECEIVE_FACTORY, IDC_CFG_RECEIVE_MAXIMUM, IDC_CFG_WRITE_MAXIMUM,
                             IDC_CFG_HEAD_FACTORY,    IDC_CFG_TEXT_FACTORY,    IDC_CFG_HEAD_MAXIMUM,
                             IDC_CFG_TEXT_MAXIMUM};
// Commands whose shortcut works only while their button is enabled.
const int kGatedCommands[] = {IDC_CFG_WRITE,          IDC_CFG_RECEIVE_CURRENT,     IDC_CFG_RECEIVE_FACTORY,
                              IDC_CFG_RECEIVE_BACKUP, IDC_CFG_RECEIVE_MAXIMUM,     IDC_CFG_WRITE_MAXIMUM,
                              IDC_CFG_RESYNC,         IDC_CFG_WRITE_REPLACE_BACKUP};
// This is a fixed pixel count, unlike the template's dialog units, so it does not follow the
// dialog font.
constexpr int kTextFrameGrowth = 205; // pixels the text frame grows by with the hidden transfers shown
// Limits what is read from and written to the registry; the list in memory may grow longer while
// the window is open.
constexpr int kRecentDirectories = 5;

// Whether the system's USB settings ask for the tester to be reconnected
// by hand: a binary value whose first byte is 1.
bool ResyncWanted() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\usbflags", 0, KEY_READ,
                      &key) != ERROR_SUCCESS)
        return false;
    BYTE value[64] = {};
    DWORD type = 0, size = sizeof value;
    // A value longer than the 64 bytes makes the query fail with ERROR_MORE_DATA, and the answer
    // is then no. The same holds for an absent value.
    const LSTATUS status = RegQueryValueExW(key, u"IgnoreHWSerNum10C480C8", nullptr, &type, value, &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS && type == REG_BINARY && size >= 1 && value[0] == 1;
}

// Low byte first: the bytes 0x34 0x12 give 0x1234. The caller has to make sure that offset + 1
// still lies within the block.
WORD InfoWord(const BYTE* info, int offset) {
    return WORD(info[offset] | info[offset + 1] << 8);
}

// A folder as the user reads it, "/" between its parts.
CString Shown(const CString& folder) {
    return CString(qx::ShownPath(folder.GetString()).c_str());
}

CString WithSeparator(CString folder) {
    // "C:\Hcn" becomes "C:\Hcn\", while a folder that already ends in either kind of slash is
    // kept. An empty folder stays empty, as a lone backslash would mean the root of the current
    // drive.
    if (!folder.IsEmpty() && folder.Right(1) != u"\\" && folder.Right(1) != u"/") folder += u"\\";
    return folder;
}

} // namespace

// Runs once the dialog's controls exist. The grid has to be attached and initialised before
// RefreshFiles fills it, and the stored control state is applied here because SetControlState
// could not reach the controls earlier.
void CHxctrlConfigs::SetupControls() {
    m_hAccel = LoadConfigsAccelerators();
    if (CWnd* resync = GetDlgItem(IDC_CFG_RESYNC)) resync->ShowWindow(ResyncWanted() ? SW_SHOW : SW_HIDE);
    if (CWnd* rubric = GetDlgItem(IDC_CFG_UNKNOWN_RUBRIC)) rubric->ShowWindow(SW_HIDE);
    // The template creates these controls visible, so the collapsed state has to be set up here to
    // agree with the cleared check box and the short text frame.
    for (int id : kMoreControls)
        if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
    CheckDlgButton(IDC_CFG_MORE, BST_UNCHECKED);
    if (CWnd* list = GetDlgItem(IDC_CFG_RECENT_DIRS)) {
        list->ShowWindow(m_bModal ? SW_SHOW : SW_HIDE);
        if (m_bModal) {
            for (INT_PTR i = 0; i < m_recentDirs.GetSize(); ++i)
                list->SendMessage(CB_ADDSTRING, 0,
                                  reinterpret_cast<LPARAM>(Shown(m_recentDirs[i]).GetString()));
            // DoModalWithLink has already brought this index into the range of the list.
            list->SendMessage(CB_SETCURSEL, m_dwLastSelDir, 0);
        }
    }
    if (m_grid.SubclassDlgItem(IDC_CFG_FILEGRID, this)) m_grid.InitGrid();
    SetupLook();
    SetControlState(m_nControlState);
    RefreshFiles(CString());
}

// States other than these two disable both groups. The state is stored first, so a call made
// before the window exists is not lost: SetupControls applies it later.
void CHxctrlConfigs::SetControlState(int state) {
    m_nControlState = state;
    if (!GetSafeHwnd()) return;
    const bool basic = state == kControlsIdle || state == kControlsExtended;
    const bool extended = state == kControlsExtended;
    for (int id : kBasicTransferControls)
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(basic);
    for (int id : kExtendedTransferControls)
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(extended);
}

// A control that does not exist counts as disabled, so its command is blocked as well.
bool CHxctrlConfigs::IsControlEnabled(int id) const {
    const HWND control = ::GetDlgItem(GetSafeHwnd(), id);
    return control && ::IsWindowEnabled(control);
}

// Has to be called with alternating values, starting with true, because the frame's height is
// changed relative to what it is now. A second call with the same value would move its lower edge
// again.
void CHxctrlConfigs::ShowMoreTransfers(bool show) {
    for (int id : kMoreControls)
        if (CWnd* control = GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
    ShowMoreIcon(show);
    CWnd* frame = GetDlgItem(IDC_CFG_TEXT_FRAME);
    if (!frame) return;
    CRect rect;
    frame->GetWindowRect(&rect);
    // GetWindowRect gives screen coordinates, but MoveWindow expects a child's position relative
    // to its parent.
    ScreenToClient(&rect);
    // A lower edge at 400 goes to 605 when the transfers are shown and back to 400 when they are
    // hidden.
    rect.bottom += show ? kTextFrameGrowth : -kTextFrameGrowth;
    frame->MoveWindow(&rect);
}

// Rebuilds the list from the folder. An empty selectName selects the first file; a name has to be
// relative to m_strFolder, whose closing separator makes the plain joining of the two work.
void CHxctrlConfigs::RefreshFiles(const CString& selectName) {
    SetDlgItemText(IDC_CFG_DIRECTORY_TEXT, Shown(m_strFolder));
    if (!m_grid.GetSafeHwnd()) return;
    m_grid.ListFiles(m_strFolder, u"*.hcn", selectName);
    // Row 0 is the heading, so more than two rows means at least two files to sort. A stored
    // column other than 1 falls back to column 0. Sorting comes before the selection because it
    // moves the rows.
    if (m_grid.GetRowCount() > 2) m_grid.SortItems(int(m_dwSortCol) == 1 ? 1 : 0, m_dwSortAsc ? TRUE : FALSE);
    if (!selectName.IsEmpty())
        m_grid.SelectPath(m_strFolder + selectName);
    else if (m_grid.GetRowCount() > 1)
        m_grid.SetSelectedRange(1, 0, 1, 1, TRUE);
}

BOOL CHxctrlConfigs::PreTranslateMessage(MSG* msg) {
    // The shortcuts are tried before the dialog sees the key; a translated key arrives in
    // OnCommand and must not be handled a second time, hence the TRUE.
    if (m_hAccel && msg && TranslateAcceleratorW(GetSafeHwnd(), m_hAccel, msg)) return TRUE;
    return CScrollDialog::PreTranslateMessage(msg);
}

BOOL CHxctrlConfigs::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // Returning TRUE ends a blocked command here, so it does not reach the base class either.
    for (int gated : kGatedCommands)
        if (id == gated && !IsControlEnabled(id)) return TRUE;
    // The list's other notifications are swallowed too; only a changed choice has an effect.
    if (id == IDC_CFG_RECENT_DIRS) {
        if (code == CBN_SELCHANGE) OnRecentDirectoryChosen();
        return TRUE;
    }
    // Buttons and shortcuts (code 1) only.
    if (code != BN_CLICKED && code != 1) return CScrollDialog::OnCommand(wParam, lParam);
    switch (id) {
    case IDC_CFG_RECEIVE_CURRENT:
        OnReceiveCommand(kUploadCurrent);
        return TRUE;
    case IDC_CFG_RECEIVE_FACTORY:
        OnReceiveCommand(kUploadFactory);
        return TRUE;
    case IDC_CFG_RECEIVE_BACKUP:
        OnReceiveCommand(kUploadBackup);
        return TRUE;
    case IDC_CFG_RECEIVE_MAXIMUM:
        OnReceiveCommand(kUploadMaximum);
        return TRUE;
    case IDC_CFG_WRITE:
        OnWriteCommand(1, FALSE);
        return TRUE;
    case IDC_CFG_WRITE_MAXIMUM:
        OnWriteCommand(3, FALSE);
        return TRUE;
    case IDC_CFG_WRITE_REPLACE_BACKUP:
        OnWriteCommand(1, TRUE);
        return TRUE;
    case IDC_CFG_EDIT:
        OnEditCommand();
        return TRUE;
    case IDC_CFG_RENAME:
        OnRenameCommand();
        return TRUE;
    case IDC_CFG_DELETE:
        OnDeleteCommand();
        return TRUE;
    case IDC_CFG_SAVE_AS:
        OnSaveAsCommand();
        return TRUE;
    case IDC_CFG_DIRECTORY:
        OnDirectoryCommand();
        return TRUE;
    case IDC_CFG_RESYNC:
        OnResyncCommand();
        return TRUE;
    case IDC_CFG_MORE:
        // The check box has already toggled itself when the click arrives, so this reads the new
        // state.
        ShowMoreTransfers(IsDlgButtonChecked(IDC_CFG_MORE) == BST_CHECKED);
        return TRUE;
    default:
        // The close button and Ctrl+C land here with IDCANCEL and are left to the base class.
        return CScrollDialog::OnCommand(wParam, lParam);
    }
}

BOOL CHxctrlConfigs::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // NM_DBLCLK is a negative number while the header's code is unsigned, so it is cast before the
    // comparison.
    if (header && header->idFrom == IDC_CFG_FILEGRID && header->code == UINT(NM_DBLCLK)) {
        OnEditCommand();
        if (pResult) *pResult = 0;
        return TRUE;
    }
    return CScrollDialog::OnNotify(wParam, lParam, pResult);
}

// ---- transfers

void CHxctrlConfigs::OnReceiveCommand(int kind) {
    const BYTE* info = m_abDeviceInfo;
    // The dialog starts from the folder, and the same variable then carries the chosen file to
    // ReceiveInto.
    CString path = m_strFolder;
    CConfFileName dialog(this);
    // Four bytes, lowest first: 0x78 0x56 0x34 0x12 in bytes 2 to 5 give 0x12345678. The casts
    // come before the shifts so that the top byte is not shifted into the sign of an int.
    const DWORD serial = DWORD(info[2]) | DWORD(info[3]) << 8 | DWORD(info[4]) << 16 | DWORD(info[5]) << 24;
    if (dialog.DoModal(path, InfoWord(info, 29), InfoWord(info, 12), InfoWord(info, 14), InfoWord(info, 16),
                       serial) != IDOK)
        return;
    ReceiveInto(kind, path);
}

// Requires a selected file and a confirmation before WriteFile is called. Replacing the backup has
// a warning dialog of its own; the other writes ask with a message that names the file.
void CHxctrlConfigs::OnWriteCommand(int kind, BOOL replaceBackup) {
    CString path;
    if (!m_grid.GetSelectedPath(path)) {
        Message(IDS_XFER_WRITE_NONE, IDS_XFER_SEND_CAPTION, MB_OK | MB_ICONERROR);
        return;
    }
    if (replaceBackup) {
        CConfDownWarningDlg warning(this);
        if (warning.DoModal() != IDOK) return;
    } else {
        CString text;
        text.Format(XferString(IDS_XFER_OVERWRITE_TESTER), Shown(path).GetString());
        if (MessageText(text, IDS_XFER_SEND_CAPTION, MB_OKCANCEL | MB_ICONWARNING) != IDOK) return;
    }
    WriteFile(path, kind, replaceBackup);
}

int CHxctrlConfigs::AskDownloadSelection() {
    CConfDownQuestion question(this);
    return int(question.DoModal());
}

// The user's choice is left in m_selection, which OnSaveAsCommand then uses to pick the records to
// copy.
bool CHxctrlConfigs::ChooseBlocks(CStructFile& config) {
    CConfLoadSelection dialog(this);
    return dialog.DoModal(&config, &m_selection, m_strFolder) == IDOK;
}

// Reduces the dialog's outcome to 1 for saving to the file, 2 for going on without saving and 0
// for everything else, including a cancelled dialog.
int CHxctrlConfigs::AskSaveConverted(CString& file) {
    CConfSaveConverted dialog(this);
    switch (dialog.DoModal(file)) {
    case CConfSaveConverted::kSaveToFile:
        return 1;
    case CConfSaveConverted::kWithoutSaving:
        return 2;
    default:
        return 0;
    }
}

void CHxctrlConfigs::OnRefusalReport(const BYTE* report) {
    CInfoConfNotOk notice(this);
    notice.DoModal(report, nullptr);
}

// Uses the same notice as OnRefusalReport, but the report goes into the second argument, together
// with its number of entries.
void CHxctrlConfigs::OnNotConverted(const BYTE* report) {
    CInfoConfNotOk notice(this);
    notice.DoModal(nullptr, report, HCFG_CONV_REPORT_ENTRIES);
}

void CHxctrlConfigs::OnUploadProgress(bool open) {
    if (!open) {
        m_pUploadWnd.reset();
        return;
    }
    m_pUploadWnd = std::make_unique<CConfUpload>(this);
    // A window that could not be created is dropped, so a set pointer means that the window was
    // created.
    if (!m_pUploadWnd->Create()) m_pUploadWnd.reset();
}

// A new download replaces the window of an earlier one. If the new window cannot be created the
// pointer is cleared, and the later progress calls then do nothing.
void CHxctrlConfigs::OnDownloadProgress(int packets) {
    m_pWaitWnd = std::make_unique<CConfWait>(this);
    if (!m_pWaitWnd->Create()) {
        m_pWaitWnd.reset();
        return;
    }
    m_pWaitWnd->SetRange(packets);
}

void CHxctrlConfigs::OnDownloadAdvanced() {
    // The pointer can be empty and the window can already be gone while its object remains, so
    // both are checked.
    if (m_pWaitWnd && m_pWaitWnd->GetSafeHwnd()) m_pWaitWnd->Step();
}

void CHxctrlConfigs::OnDownloadAllSent() {
    if (m_pWaitWnd && m_pWaitWnd->GetSafeHwnd()) {
        m_pWaitWnd->Complete();
        m_pWaitWnd->ShowWaitText();
    }
}

void CHxctrlConfigs::OnDownloadProgressClosed() {
    m_pWaitWnd.reset();
}

// ---- file commands

void CHxctrlConfigs::OnEditCommand() {
    CString path;
    if (!m_grid.GetSelectedPath(path)) return;
    // The comparison is case-sensitive and looks at the last four characters. Such files are
    // listed but not opened here.
    if (path.Right(4) == u"hcn3") {
        Message(IDS_XFER_OTHER_FAMILY, IDS_XFER_FILES_CAPTION, MB_OK | MB_ICONWARNING);
        return;
    }
    if (!EditFile(path)) return;
    // Removing the folder's length leaves the name that RefreshFiles expects: with "C:\Hcn\" the
    // path "C:\Hcn\a.hcn" gives "a.hcn".
    RefreshFiles(path.Mid(m_strFolder.GetLength()));
    SetActiveWindow();
    m_grid.SetFocus();
}

void CHxctrlConfigs::OnRenameCommand() {
    CString path;
    if (!m_grid.GetSelectedPath(path)) {
        Message(IDS_XFER_RENAME_NONE, IDS_XFER_FILES_CAPTION, MB_OK | MB_ICONERROR);
        return;
    }
    CString renamed = path;
    CConfRename dialog(this);
    if (dialog.DoModal(renamed) != IDOK) return;
    // An unchanged name skips the move and counts as success. An existing file of the new name is
    // replaced.
    if (renamed != path && !MoveFileExW(path, renamed, MOVEFILE_REPLACE_EXISTING)) {
        CString text;
        // Read right after the failed move, because loading the message text could overwrite the
        // system's last error.
        const CString reason = XferLastErrorReason();
        text.Format(XferString(IDS_XFER_RENAME_FAILED), Shown(path).GetString(), Shown(renamed).GetString(),
                    reason.GetString());
        MessageText(text, IDS_XFER_FILES_CAPTION, MB_OK | MB_ICONERROR);
        RefreshFiles(ListedName(path));
        return;
    }
    RefreshFiles(ListedName(renamed));
}

void CHxctrlConfigs::OnDeleteCommand() {
    CString path;
    if (!m_grid.GetSelectedPath(path)) {
        Message(IDS_XFER_DELETE_NONE, IDS_XFER_FILES_CAPTION, MB_OK | MB_ICONERROR);
        return;
    }
    // Return alone never deletes a file.
    if (Message(IDS_XFER_DELETE_QUESTION, IDS_XFER_FILES_CAPTION, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
        IDNO)
        return;
    // Remembered before the deletion, since refreshing the list moves the selection to the first
    // file.
    const int row = m_grid.GetSelectedCellRange().GetMinRow();
    if (!DeleteFileW(path)) {
        Message(IDS_XFER_DELETE_FAILED, IDS_XFER_FILES_CAPTION, MB_OK | MB_ICONERROR);
        return;
    }
    RefreshFiles(CString());
    // The row now at the same place (the new last one when the last went).
    const int last = m_grid.GetRowCount() - 1;
    if (last >= 1) {
        // With files in rows 1 to 5, deleting row 5 leaves 4 as the last row, so min(5, 4) selects
        // row 4; deleting row 2 selects the file that moved up into row 2.
        const int keep = std::min(row, last);
        m_grid.SetSelectedRange(keep, 0, keep, m_grid.GetColumnCount() - 1, TRUE);
    }
}

void CHxctrlConfigs::OnSaveAsCommand() {
    CString path;
    if (!m_grid.GetSelectedPath(path)) {
        Message(IDS_XFER_RENAME_NONE, IDS_XFER_FILES_CAPTION, MB_OK | MB_ICONERROR);
        return;
    }
    if (!m_fileImage.LoadFile(static_cast<LPCWSTR>(path))) return;
    // The copy is built in the image that received data also uses, so old records have to be
    // removed first.
    m_receiveImage.Clear();
    if (!ChooseBlocks(m_fileImage)) return;
    // The blocks the map leaves in, the source's device information and
    // an empty comment.
    int index = 0;
    const int count = m_fileImage.GetRecordCount();
    int copied = 0;
    // The packer steps from one record to the next that the selection admits and returns null at
    // the end. The previous record is its starting point, so the source image must not change
    // during the loop.
    for (const BYTE* record = m_packer.NextRecordToSend(m_fileImage, &m_selection, nullptr, index, count);
         record; record = m_packer.NextRecordToSend(m_fileImage, &m_selection, record, index, count)) {
        m_receiveImage.AddRecords(record, 1);
        ++copied;
        ++index;
    }
    // Checked before the name is asked for, so an empty selection does not produce a file.
    if (!copied) {
        Message(IDS_XFER_SAVE_AS_NOTHING, IDS_XFER_SAVE_AS_CAPTION, MB_OK | MB_ICONINFORMATION);
        return;
    }
    int infoLength = 0;
    // Without device information in the source the copy is saved without it.
    if (const BYTE* info = m_fileImage.GetDeviceInfo(&infoLength)) m_receiveImage.SetData(info, infoLength);
    m_receiveImage.SetText("-");
    CString target = path;
    CConfRename rename(this);
    if (rename.DoModal(target) != IDOK) return;
    if (!m_receiveImage.Save(static_cast<LPCWSTR>(target))) {
        // The save replaces a file only when the new one is whole: the list
        // shows what the folder holds.
        TellNotSaved(target, IDS_XFER_SAVE_AS_CAPTION);
        RefreshFiles(ListedName(path));
        return;
    }
    RefreshFiles(ListedName(target));
}

// To be called directly after the failed save, as the reason comes from the system's last error;
// it is fetched before the message text is loaded for the same cause.
void CHxctrlConfigs::TellNotSaved(const CString& path, UINT captionId) {
    CString text;
    const CString reason = XferLastErrorReason();
    text.Format(XferString(IDS_XFER_SAVE_AS_FAILED), Shown(path).GetString(), reason.GetString());
    MessageText(text, captionId, MB_OK | MB_ICONERROR);
}

// Gives the name by which the list can select the file, or an empty string if the list cannot
// contain it. With the folder "C:\Hcn\", "C:\Hcn\a.hcn" gives "a.hcn", while "C:\Hcn\old\a.hcn", a
// path in another folder or a missing file gives an empty string, and RefreshFiles then selects
// the first file.
CString CHxctrlConfigs::ListedName(const CString& path) const {
    const CString name = path.Mid(m_strFolder.GetLength());
    if (path.Left(m_strFolder.GetLength()) != m_strFolder || name.FindOneOf(u"/\\") >= 0 ||
        !XferFileExists(path))
        return CString();
    return name;
}

// ---- folders

void CHxctrlConfigs::SetDirectory(const CString& folder) {
    // Other methods join and cut paths by this string's length, so it has to end in a separator.
    m_strFolder = WithSeparator(folder);
    RefreshFiles(CString());
}

void CHxctrlConfigs::OnDirectoryCommand() {
    const DWORD attributes = GetFileAttributesW(m_strFolder);
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    const CString caption = XferString(IDS_XFER_DIR_CAPTION);
    const CString prompt = XferString(IDS_XFER_DIR_PROMPT);
    // A folder that has since been removed is not offered as the starting point.
    CPathDialog dialog(caption, prompt, exists ? static_cast<LPCWSTR>(m_strFolder) : nullptr, this);
    if (dialog.DoModal() != IDOK) return;
    SetDirectory(dialog.GetPathName());
    if (!m_bModal) return;
    CWnd* list = GetDlgItem(IDC_CFG_RECENT_DIRS);
    INT_PTR index = -1;
    // SetDirectory has already added the separator, and the stored folders carry one too, so the
    // same folder compares equal however it was entered. Upper and lower case still count as
    // different.
    for (INT_PTR i = 0; i < m_recentDirs.GetSize(); ++i)
        if (m_recentDirs[i] == m_strFolder) index = i;
    if (index < 0) {
        // The array and the list box have to take the new folder at the same position, because
        // OnRecentDirectoryChosen uses the list's index on the array.
        m_recentDirs.InsertAt(0, m_strFolder);
        if (list)
            list->SendMessage(CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(Shown(m_strFolder).GetString()));
        index = 0;
    }
    if (list) list->SendMessage(CB_SETCURSEL, WPARAM(index), 0);
    m_dwLastSelDir = DWORD(index);
}

void CHxctrlConfigs::OnRecentDirectoryChosen() {
    CWnd* list = GetDlgItem(IDC_CFG_RECENT_DIRS);
    if (!list) return;
    const LRESULT index = list->SendMessage(CB_GETCURSEL, 0, 0);
    // With no entry selected the list box answers CB_ERR, which is -1.
    if (index < 0 || index >= m_recentDirs.GetSize()) return;
    m_dwLastSelDir = DWORD(index);
    SetDirectory(m_recentDirs[INT_PTR(index)]);
}

// Prepares the folder and the recent list before the dialog opens, because SetupControls reads
// them, along with m_bModal, while it sets up the window.
INT_PTR CHxctrlConfigs::DoModalWithLink(CZodovCommXfer* link) {
    m_pLink = link;
    m_bModal = true;
    m_recentDirs.RemoveAll();
    m_dwLastSelDir = 0;
    CRegStorage reg;
    if (reg.Open(TRUE) && reg.OpenSubKey(u"HxCtrl")) {
        reg.ReadDword(u"HcnLastSelDir", m_dwLastSelDir);
        for (int i = 1; i <= kRecentDirectories; ++i) {
            CString name, folder;
            name.Format(u"HcnSaveDir%d", i);
            // Empty or absent entries are skipped, so the list can be shorter than five and has no
            // gaps.
            if (reg.ReadString(name, folder) && !folder.IsEmpty()) m_recentDirs.Add(WithSeparator(folder));
        }
    }
    // With no stored folder the starting point is Hcn beside this module: "C:\App\x.dll" gives
    // "C:\App\Hcn\". The folder is not created here.
    if (m_recentDirs.IsEmpty()) {
        WCHAR own[MAX_PATH] = {};
        GetModuleFileNameW(qx::ModuleFromAddress(reinterpret_cast<const void*>(&ResyncWanted)), own,
                           MAX_PATH);
        CString folder = own;
        const int slash = std::max(folder.ReverseFind(u'\\'), folder.ReverseFind(u'/'));
        folder = folder.Left(slash + 1) + u"Hcn\\";
        m_recentDirs.Add(folder);
        m_dwLastSelDir = 0;
    }
    // The stored index can point past the folders that were actually read; the first one is taken
    // then. The list holds at least one entry at this point.
    if (m_dwLastSelDir >= DWORD(m_recentDirs.GetSize())) m_dwLastSelDir = 0;
    m_strFolder = m_recentDirs[INT_PTR(m_dwLastSelDir)];
    return DoModal();
}

// Writes the names that DoModalWithLink reads, numbered from 1. New folders are inserted at the
// front, so those beyond the fifth place are the ones left out. Entries of higher numbers already
// in the registry are not removed.
void CHxctrlConfigs::SaveRecentDirectories() {
    CRegStorage reg;
    if (!reg.Open(FALSE) || !reg.OpenSubKey(u"HxCtrl")) return;
    reg.WriteDword(u"HcnLastSelDir", m_dwLastSelDir);
    for (INT_PTR i = 0; i < m_recentDirs.GetSize() && i < kRecentDirectories; ++i) {
        CString name;
        name.Format(u"HcnSaveDir%d", int(i) + 1);
        reg.WriteString(name, m_recentDirs[i]);
    }
}

void CHxctrlConfigs::OnResyncCommand() {
    // SendMessage returns after the host has handled the request, so the window waits for it.
    // Without a host window the command does nothing.
    if (m_hHost) ::SendMessageW(m_hHost, WM_RECONNECT_DEVICE, m_dwDevId, 0);
}
