/*
 * Holds the dialogs around a configuration transfer: what to write to the tester, the file name of
 * a received, renamed or converted configuration, the warning before a backup is replaced, and two
 * progress windows. Templates are registered under dialog ids, and their control ids tie them to
 * the handlers. A naming dialog's DoModal stores the caller's path in members before the base
 * class runs, OnInitDialog shows a name from them, the buttons read the field back, and DoModal
 * returns the name through the same path. On cancel, a progress window notifies its owner and
 * destroys itself.
 */
#include "xferdialogs.h"

#include "hxctrlconfigs.h"
#include "xfertexts.h"

#include "devtypenames.h"

#include "mfc/commdlg_file.h"
#include "mfc/ctrl_range.h"
#include "win/files.h"
#include "win/resources.h"
#include "win/shown_path.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

// The tester types whose received files carry model abbreviations: the
// connected model first, then the older models the file also suits.
struct ModelChain {
    int typeCode;
    const char16_t* chain;
};
// Each model name takes five characters with its dash; ProposeName relies on this when it cuts a
// chain down to the connected model. Type codes without a row get a prefix from DevTypeNames.
const ModelChain kModelChains[] = {
    {0, u"N100-"},  {1, u"N110-N100-"},  {2, u"N120-N110-N100-"},
    {3, u"V200-"},  {4, u"V210-V200-"},  {5, u"V220-V210-V200-"},
    {14, u"X300-"}, {15, u"X310-X300-"}, {16, u"X320-X310-X300-"},
};

const char16_t* const kFileFilter = u"Zodov Configuration Files (*.hcn)|*.hcn|All Files (*.*)|*.*||";

// Asks before a file is written over; true to go on.
bool MayOverwrite(HWND owner, const CString& path, const char16_t* caption) {
    if (!XferFileExists(path)) return true;
    // "No" is the default button, so a quick Enter does not write over a file. Any answer but
    // "Yes" counts as no, and the callers then keep their dialog open.
    return MessageBoxW(owner, XferString(IDS_XFER_FILE_EXISTS), caption,
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// The name fields show paths with "/" between folders and take either separator.
void ShowName(CWnd& dlg, const CString& path) {
    // Partner of TypedName: the field holds the shown form of a path and the members the form the
    // file calls take. A full path should go through this pair in both directions.
    dlg.SetDlgItemText(IDC_XFER_NAME, CString(qx::ShownPath(path.GetString()).c_str()));
}
CString TypedName(CWnd& dlg) {
    CString typed;
    dlg.GetDlgItemText(IDC_XFER_NAME, typed);
    return CString(qx::TypedPath(typed.GetString()).c_str());
}

// An open-file dialog for a configuration; the chosen path or empty.
CString BrowseConfiguration(CWnd* parent, const CString& start) {
    // OFN_PATHMUSTEXIST asks for an existing folder but not for an existing file, so a new name
    // can be typed as well.
    CFileDialog dialog(TRUE, u".hcn", nullptr, OFN_PATHMUSTEXIST, kFileFilter, parent);
    // The structure keeps a bare pointer into `start`, which therefore has to stay alive and
    // unchanged until DoModal returns.
    dialog.m_ofn.lpstrInitialDir = start;
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : CString();
}

// ---- templates

const qx::DialogItem kQuestionItems[] = {
    qx::LText(u"Sobreescribir datos en el ZODOV?", IDC_STATIC, 10, 10, 200, 10),
    qx::DefPushButton(u"Todos", IDOK, 10, 30, 60, 16),
    qx::PushButton(u"Defecto", IDC_XFER_DEFAULT, 75, 30, 60, 16),
    qx::PushButton(u"Selección manual", IDC_XFER_MANUAL, 140, 30, 70, 16),
};
const qx::DialogTemplate kQuestionTemplate{
    .style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 220,
    .cy = 56,
    .caption = u"Configuración de descarga",
    .items = kQuestionItems,
};
QX_DIALOG(IDD_CONF_DOWN_QUESTION, kQuestionTemplate);

const qx::DialogItem kFileNameItems[] = {
    qx::LText(u"Indroduzca el nombre de fichero para la configuración cargada desde Zodov:", IDC_STATIC, 7, 7,
              300, 10),
    qx::LText(u"Fichero de Configuración:", IDC_STATIC, 7, 24, 90, 10),
    qx::EditText(IDC_XFER_NAME, 7, 36, 280, 13, ES_AUTOHSCROLL),
    qx::PushButton(u".&..", IDC_XFER_BROWSE, 290, 36, 17, 13),
    qx::AutoCheckBox(u"Use solo el tipo de equipo ZODOV conectado", IDC_XFER_CONNECTED_ONLY, 7, 54, 200, 10),
    qx::DefPushButton(u"Transf.", IDOK, 190, 70, 55, 18),
    qx::PushButton(u"Atrás", IDCANCEL, 252, 70, 55, 18),
};
const qx::DialogTemplate kFileNameTemplate{
    .style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 314,
    .cy = 95,
    .caption = u"Transferir configuración desde Zodov",
    .items = kFileNameItems,
};
QX_DIALOG(IDD_CONF_FILE_NAME, kFileNameTemplate);

const qx::DialogItem kRenameItems[] = {
    qx::LText(u"Introduzca nuevo nombre de fichero para esta configuración", IDC_STATIC, 7, 7, 250, 10),
    qx::LText(u"Nuevo nombre:", IDC_STATIC, 7, 24, 60, 10),
    qx::EditText(IDC_XFER_NAME, 70, 22, 187, 13, ES_AUTOHSCROLL),
    qx::DefPushButton(u"Guardar", IDOK, 140, 44, 55, 18),
    qx::PushButton(u"Atrás", IDCANCEL, 202, 44, 55, 18),
};
const qx::DialogTemplate kRenameTemplate{
    .style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 264,
    .cy = 69,
    .caption = u"Nombre archivo configuración",
    .items = kRenameItems,
};
QX_DIALOG(IDD_CONF_RENAME, kRenameTemplate);

const qx::DialogItem kSaveConvertedItems[] = {
    qx::LText(u"Guardar configuracion convertida al fichero siguiente:\nTambien puede bajar la configuracion "
              u"convertida sin guardarla.",
              IDC_STATIC, 7, 7, 300, 20),
    qx::LText(u"Fichero de Configuración:", IDC_STATIC, 7, 32, 90, 10),
    qx::EditText(IDC_XFER_NAME, 7, 44, 280, 13, ES_AUTOHSCROLL),
    qx::PushButton(u".&..", IDC_XFER_BROWSE, 290, 44, 17, 13),
    qx::DefPushButton(u"Guardar a fichero", IDC_XFER_SAVE_TO_FILE, 95, 66, 70, 18),
    qx::PushButton(u"Sin guardar", IDC_XFER_WITHOUT_SAVING, 170, 66, 70, 18),
    qx::PushButton(u"Atrás", IDCANCEL, 245, 66, 62, 18),
};
const qx::DialogTemplate kSaveConvertedTemplate{
    .style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 314,
    .cy = 91,
    .caption = u"Guardar configuracion convertida",
    .items = kSaveConvertedItems,
};
QX_DIALOG(IDD_CONF_SAVE_CONVERTED, kSaveConvertedTemplate);

// The two texts are empty here and get filled in OnInitDialog. The default button is "Cancelar",
// so Enter keeps the backup.
const qx::DialogItem kWarningItems[] = {
    qx::CText(u"", IDC_XFER_WARNING, 7, 7, 250, 20),
    qx::CText(u"", IDC_XFER_WARNING_TEXT, 7, 30, 250, 50),
    qx::DefPushButton(u"Cancelar", IDCANCEL, 140, 86, 55, 18),
    qx::PushButton(u"Aceptar", IDOK, 202, 86, 55, 18),
};
const qx::DialogTemplate kWarningTemplate{
    .style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 264,
    .cy = 111,
    .caption = u"Sobrescribir la config. de ZODOV salvada",
    .items = kWarningItems,
};
QX_DIALOG(IDD_CONF_REPLACE_WARNING, kWarningTemplate);

const qx::DialogItem kUploadItems[] = {
    qx::LText(u"", IDC_XFER_STATUS, 7, 7, 200, 20),
    qx::PushButton(u"Cerrar", IDCANCEL, 80, 32, 55, 16),
};
const qx::DialogTemplate kUploadTemplate{
    .style = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE,
    .cx = 214,
    .cy = 55,
    .caption = u"Guardando...",
    .items = kUploadItems,
};
QX_DIALOG(IDD_CONF_UPLOAD, kUploadTemplate);

// "Cancelar" starts disabled; ShowWaitText enables it once the dialog waits for the tester.
const qx::DialogItem kWaitItems[] = {
    qx::LText(u"", IDC_XFER_STATUS, 7, 7, 200, 10),
    qx::Control(u"", IDC_XFER_PROGRESS, u"msctls_progress32", WS_BORDER, 7, 20, 200, 10),
    qx::PushButton(u"Cancelar", IDCANCEL, 80, 36, 55, 16, WS_DISABLED),
};
const qx::DialogTemplate kWaitTemplate{
    .style = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE,
    .cx = 214,
    .cy = 59,
    .caption = u"Bajando Software...",
    .items = kWaitItems,
};
QX_DIALOG(IDD_CONF_WAIT, kWaitTemplate);

} // namespace

bool XferFileExists(const CString& path) {
    // A folder of that name counts as existing too, and a failed query for whatever reason counts
    // as not existing.
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

CString WithHcnExtension(const CString& name) {
    // The comparison is exact, so "a.hcn" stays as it is while "a" becomes "a.hcn" and "a.HCN"
    // becomes "a.HCN.hcn".
    return name.Right(4) == u".hcn" ? name : name + u".hcn";
}

// An empty result means the name is accepted; otherwise it is the text to show. The limit counts
// bytes, not characters: 130 times "ñ" with ".hcn" is 134 characters but 264 bytes, over a
// NAME_MAX of 255.
CString XferNameRefusal(const CString& name) {
    CString text;
    if (name.FindOneOf(u"/\\") >= 0) {
        text.Format(XferString(IDS_XFER_NAME_SEPARATOR), name.GetString());
        return text;
    }
    // The system counts a name's bytes in UTF-8.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, name, name.GetLength(), nullptr, 0, nullptr, nullptr);
    // Too long to be shown whole: the box says how long.
    if (bytes > NAME_MAX) text.Format(XferString(IDS_XFER_NAME_TOO_LONG), bytes, NAME_MAX);
    return text;
}

// ---- the question before a write

BOOL CConfDownQuestion::OnInitDialog() {
    CDialog::OnInitDialog();
    ShowTesterPort(this, m_pParentWnd);
    return TRUE;
}

// The three buttons end the dialog with their own codes, so IDOK never reaches the base class
// here. Other commands do, and closing the box makes DoModal return IDCANCEL.
BOOL CConfDownQuestion::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDOK:
        EndDialog(kWriteEverything);
        return TRUE;
    case IDC_XFER_DEFAULT:
        EndDialog(kWriteWithMap);
        return TRUE;
    case IDC_XFER_MANUAL:
        EndDialog(kWriteChosen);
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

// ---- the name of a received configuration

CString CConfFileName::ProposeName(const CString& directory, int typeCode, bool connectedOnly, int major,
                                   int minor, int build, DWORD serial) {
    // `directory` is put in front unchanged, so it has to end with a separator. Type 1 with
    // version 2.3.4 gives "N110-N100-2.03.04_0000.hcn" behind it, or "N110-2.03.04_0000.hcn" with
    // connectedOnly.
    CString prefix;
    for (const ModelChain& row : kModelChains) {
        if (row.typeCode != typeCode) continue;
        prefix = row.chain;
        if (connectedOnly) prefix = prefix.Left(5);
    }
    // Reached for type codes without a row in kModelChains. The code is used as an index
    // unchecked, so it must lie within DevTypeNames.
    if (prefix.IsEmpty()) prefix.Format(u"H%s-", static_cast<LPCWSTR>(DevTypeNames[typeCode]));
    CString name;
    // Takes the first number from 0 to 9998 whose file does not exist yet, so the proposal does
    // not collide with an earlier transfer.
    for (int i = 0; i <= 9998; ++i) {
        name.Format(u"%s%s%d.%.02d.%.02d_%.04d.hcn", static_cast<LPCWSTR>(directory),
                    static_cast<LPCWSTR>(prefix), major, minor, build, i);
        if (!XferFileExists(name)) return name;
    }
    // With all those numbers taken, the serial number stands in for the counter. This name has no
    // extension and is not looked up; OnOK adds ".hcn" and asks before writing over a file.
    name.Format(u"%s%s%d.%.02d.%.02d_%.04lu", static_cast<LPCWSTR>(directory), static_cast<LPCWSTR>(prefix),
                major, minor, build, static_cast<unsigned long>(serial));
    return name;
}

// `path` comes in as the folder and goes out as the full file name. It is replaced after a cancel
// too, so the caller has to check the result before using it.
INT_PTR CConfFileName::DoModal(CString& path, int typeCode, int major, int minor, int build, DWORD serial) {
    m_strDirectory = path;
    m_strName = path;
    m_nType = typeCode;
    m_nMajor = major;
    m_nMinor = minor;
    m_nBuild = build;
    m_dwSerial = serial;
    const INT_PTR result = CDialog::DoModal();
    path = m_strName;
    return result;
}

BOOL CConfFileName::OnInitDialog() {
    CDialog::OnInitDialog();
    ShowTesterPort(this, m_pParentWnd);
    // Set before Propose, which reads the box to choose between the whole model chain and the
    // connected model.
    CheckDlgButton(IDC_XFER_CONNECTED_ONLY, BST_UNCHECKED);
    Propose();
    return TRUE;
}

// Builds the name anew from the stored folder and version, so a click on the check box replaces
// whatever was typed or browsed before.
void CConfFileName::Propose() {
    m_strName =
        ProposeName(m_strDirectory, m_nType, IsDlgButtonChecked(IDC_XFER_CONNECTED_ONLY) == BST_CHECKED,
                    m_nMajor, m_nMinor, m_nBuild, m_dwSerial);
    ShowName(*this, m_strName);
}

BOOL CConfFileName::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_XFER_CONNECTED_ONLY && HIWORD(wParam) == BN_CLICKED) {
        Propose();
        return TRUE;
    }
    if (LOWORD(wParam) == IDC_XFER_BROWSE && HIWORD(wParam) == BN_CLICKED) {
        const CString chosen = BrowseConfiguration(this, m_strDirectory);
        // An empty path means the file dialog was cancelled; the present name then stays.
        if (!chosen.IsEmpty()) {
            m_strName = chosen;
            ShowName(*this, m_strName);
        }
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// The field decides, whatever was proposed or browsed. The extension is added before the file is
// looked up, so the question is about the name that will be written. Returning early leaves the
// dialog open for another name.
void CConfFileName::OnOK() {
    m_strName = TypedName(*this);
    if (m_strName.Right(4) != u".hcn") {
        m_strName += u".hcn";
        ShowName(*this, m_strName);
    }
    if (!MayOverwrite(GetSafeHwnd(), m_strName, u"Upload Configuration from Zodov")) return;
    CDialog::OnOK();
}

// ---- rename

INT_PTR CConfRename::DoModal(CString& path) {
    // Either separator ends the folder part: paths here may use both.
    const int slash = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
    // For "C:\Cfg/a.hcn" the last separator is at 6, which gives the folder "C:\Cfg/" and the name
    // "a.hcn". With no separator both searches give -1 and the folder stays empty.
    m_strDirectory = slash >= 0 ? path.Left(slash + 1) : CString();
    m_strName = slash >= 0 ? path.Mid(slash + 1) : path;
    const INT_PTR result = CDialog::DoModal();
    // The folder was never shown for editing and is put back in front of the name. This happens
    // after a cancel as well, so the result has to be checked first.
    path = m_strDirectory + m_strName;
    return result;
}

BOOL CConfRename::OnInitDialog() {
    CDialog::OnInitDialog();
    ShowTesterPort(this, m_pParentWnd);
    SetDlgItemText(IDC_XFER_NAME, m_strName);
    return TRUE;
}

// The order matters: the extension comes first so that its four bytes count towards the length
// limit, and the refusal comes before the lookup, since a separator would lead out of the folder.
// Keeping the name of a file that exists also brings up the overwrite question.
void CConfRename::OnOK() {
    GetDlgItemText(IDC_XFER_NAME, m_strName);
    m_strName = WithHcnExtension(m_strName);
    SetDlgItemText(IDC_XFER_NAME, m_strName);
    // A name only: the file stays in its folder.
    if (const CString refusal = XferNameRefusal(m_strName); !refusal.IsEmpty()) {
        ::MessageBoxW(GetSafeHwnd(), refusal, u"Rename Configuration file", MB_OK | MB_ICONERROR);
        return;
    }
    if (!MayOverwrite(GetSafeHwnd(), m_strDirectory + m_strName, u"Rename Configuration file")) return;
    CDialog::OnOK();
}

// ---- the name of a converted configuration

int CConfSaveConverted::DoModal(CString& path) {
    m_strPath = path;
    m_strName = path;
    // Set beforehand so that cancelling or closing the dialog reports kBack. The base class result
    // is not used; the two accepting buttons store their own code in m_nResult.
    m_nResult = kBack;
    CDialog::DoModal();
    path = m_strName;
    return m_nResult;
}

BOOL CConfSaveConverted::OnInitDialog() {
    CDialog::OnInitDialog();
    ShowTesterPort(this, m_pParentWnd);
    // Puts "_conv" before the last four characters, which are taken to be the extension: "a.hcn"
    // becomes "a_conv.hcn". A name shorter than four has no room for one and gets it in front.
    if (m_strName.GetLength() < 4)
        m_strName = u"_conv" + m_strName;
    else
        m_strName = m_strName.Left(m_strName.GetLength() - 4) + u"_conv" + m_strName.Right(4);
    ShowName(*this, m_strName);
    return TRUE;
}

BOOL CConfSaveConverted::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Leaves just button clicks for the switch; notifications such as those of the edit field go
    // to the base class.
    if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_XFER_BROWSE: {
        const CString chosen = BrowseConfiguration(this, m_strPath);
        if (!chosen.IsEmpty()) {
            m_strName = chosen;
            ShowName(*this, m_strName);
        }
        return TRUE;
    }
    case IDC_XFER_SAVE_TO_FILE:
        m_strName = TypedName(*this);
        if (m_strName.Right(4) != u".hcn") {
            m_strName += u".hcn";
            ShowName(*this, m_strName);
        }
        // After a "No" the command counts as handled and the dialog stays open, with m_nResult
        // still at kBack.
        if (!MayOverwrite(GetSafeHwnd(), m_strName, u"Save converted Configuration")) return TRUE;
        m_nResult = kSaveToFile;
        EndDialog(IDOK);
        return TRUE;
    // The typed name is returned here too, but without an added extension or an overwrite
    // question, as no file is to be written under it.
    case IDC_XFER_WITHOUT_SAVING:
        m_strName = TypedName(*this);
        m_nResult = kWithoutSaving;
        EndDialog(IDOK);
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

// ---- the warning before the backup is replaced

BOOL CConfDownWarningDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ShowTesterPort(this, m_pParentWnd);
    SetDlgItemText(IDC_XFER_WARNING, XferString(IDS_XFER_WARNING));
    SetDlgItemText(IDC_XFER_WARNING_TEXT, XferString(IDS_XFER_REPLACE_BACKUP));
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->SetFocus();
    // FALSE tells the dialog manager that the focus has been set here; with TRUE it would choose
    // the control itself.
    return FALSE;
}

// ---- progress windows

BOOL CConfUpload::OnInitDialog() {
    CDialog::OnInitDialog();
    ShowTesterPort(this, m_pParentWnd);
    SetDlgItemText(IDC_XFER_STATUS, XferString(IDS_XFER_RECEIVING));
    return TRUE;
}

namespace {

// Tells the configuration window that its transfer was cancelled, and goes.
void CancelTransfer(CDialog& progress, CWnd* owner) {
    // Posted rather than sent, so the owner handles it from its message loop and not inside this
    // call, while the progress window is going away. Without an owner window nobody is told.
    if (HWND window = owner ? owner->GetSafeHwnd() : nullptr) ::PostMessageW(window, WM_XFER_CANCELLED, 0, 0);
    progress.DestroyWindow();
}

} // namespace

// Does not call the base class, whose EndDialog is meant for modal dialogs and would just hide a
// modeless window instead of destroying it.
void CConfUpload::OnCancel() {
    CancelTransfer(*this, m_pOwner);
}

BOOL CConfWait::OnInitDialog() {
    CDialog::OnInitDialog();
    ShowTesterPort(this, m_pParentWnd);
    SetDlgItemText(IDC_XFER_STATUS, XferString(IDS_XFER_SENDING));
    // One step stands for one packet, matching the range that SetRange sets.
    if (HWND bar = ::GetDlgItem(GetSafeHwnd(), IDC_XFER_PROGRESS)) ::SendMessageW(bar, PBM_SETSTEP, 1, 0);
    return TRUE;
}

// Has to come before the first Step, since it sets the limit and starts the count at zero. The
// range is held within 0 to 65535: -1 becomes 0 and 70000 becomes 65535.
void CConfWait::SetRange(int packets) {
    m_nRange = packets < 0 ? 0 : packets > 0xFFFF ? 0xFFFF : packets;
    m_nCounter = 0;
    if (HWND bar = ::GetDlgItem(GetSafeHwnd(), IDC_XFER_PROGRESS)) {
        ::SendMessageW(bar, PBM_SETRANGE32, 0, m_nRange);
        ::SendMessageW(bar, PBM_SETPOS, 0, 0);
    }
}

void CConfWait::Step() {
    ++m_nCounter;
    // A progress bar that steps past its maximum starts over from the beginning, so surplus steps
    // are dropped. With a range of 3 the fourth call leaves the bar full.
    if (m_nCounter > m_nRange) return;
    if (HWND bar = ::GetDlgItem(GetSafeHwnd(), IDC_XFER_PROGRESS)) ::SendMessageW(bar, PBM_STEPIT, 0, 0);
}

// Fills the bar whatever number of steps was counted; the counter itself is left alone.
void CConfWait::Complete() {
    if (HWND bar = ::GetDlgItem(GetSafeHwnd(), IDC_XFER_PROGRESS))
        ::SendMessageW(bar, PBM_SETPOS, m_nRange, 0);
}

// Changes from sending to waiting for the tester, and from here on the user can cancel.
// UpdateWindow paints the window at once instead of leaving it to the message loop.
void CConfWait::ShowWaitText() {
    SetDlgItemText(IDC_XFER_STATUS, XferString(IDS_XFER_AWAITING));
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->EnableWindow(TRUE);
    UpdateWindow();
}

void CConfWait::OnCancel() {
    CancelTransfer(*this, m_pOwner);
}
