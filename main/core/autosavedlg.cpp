/*
 * Lets the user edit the automatic saving options in a modal dialog laid out by the item table
 * below. Run copies the caller's values into members, DoDataExchange moves them between members
 * and controls, and Run hands them back after OK. While the dialog is open, the click handlers
 * change only the look of the controls, and ApplyEnabling decides from the controls, not the
 * members, what can be edited. The folder is the exception: OnBrowse stores it in m_strPath at
 * once, since its label is never read back.
 */
#include "autosavedlg.h"

#include "dirsettingsdlg.h"
#include "optiondlg_ids.h"
#include "pathtext.h"

namespace {

// clang-format off
const qx::DialogItem kAutoSaveItems[] = {
    qx::AutoCheckBox(u"&Activer la sauvegarde automatique du fichier trace", IDC_AS_FRAME_ENABLE, 7, 7, 230, 10,
                     WS_TABSTOP),
    qx::LText(u"Every", IDC_AS_EVERY, 17, 22, 30, 8),
    qx::EditText(IDC_AS_FRAME_NO, 50, 20, 60, 12, ES_NUMBER | WS_TABSTOP),
    qx::LText(u"Trace points", IDC_AS_TRACE_POINTS, 115, 22, 60, 8),
    qx::AutoCheckBox(u"Activez sauvegarder automatique après un temps spécial", IDC_AS_TIME_ENABLE, 7, 40, 230,
                     10, WS_TABSTOP),
    qx::AutoRadioButton(u"Savuvegarder tous", IDC_AS_MODE_HOURS, 17, 55, 84, 10, WS_GROUP | WS_TABSTOP),
    qx::AutoRadioButton(u"Savuvergarder chacun", IDC_AS_MODE_DAYS, 17, 71, 84, 10),
    qx::EditText(IDC_AS_HOURS, 104, 53, 40, 12, ES_NUMBER | WS_GROUP | WS_TABSTOP),
    qx::LText(u"heures", IDC_AS_HOURS_LABEL, 149, 55, 40, 8),
    qx::EditText(IDC_AS_DAYS, 104, 69, 40, 12, ES_NUMBER | WS_TABSTOP),
    qx::LText(u"days at", IDC_AS_DAYS_LABEL, 149, 71, 30, 8),
    qx::Control(u"", IDC_AS_TIME, DATETIMEPICK_CLASSW, DTS_TIMEFORMAT | DTS_UPDOWN | WS_TABSTOP, 181, 69, 58, 12),
    qx::LText(u"o'clock", IDC_AS_TIME_LABEL, 242, 71, 30, 8),
    qx::LText(u"Chemin pour la sauvegarde automatique:", IDC_STATIC, 7, 90, 230, 8),
    qx::LText(u"", IDC_AS_PATH, 7, 100, 220, 10, SS_SUNKEN | SS_PATHELLIPSIS),
    qx::PushButton(u"...", IDC_AS_BROWSE, 230, 99, 17, 12),
    qx::DefPushButton(u"OK", IDOK, 143, 118, 50, 14),
    qx::PushButton(u"Annuler", IDCANCEL, 197, 118, 50, 14),
};
const qx::DialogTemplate kAutoSaveTemplate{
    .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 278, .cy = 139, .caption = u"Sauvegarde automatique", .items = kAutoSaveItems,
};
QX_DIALOG(IDD_AUTOSAVE, kAutoSaveTemplate);
// clang-format on

} // namespace

BEGIN_MESSAGE_MAP(CTrcASaveDlg, CDialog)
ON_BN_CLICKED(IDC_AS_FRAME_ENABLE, OnFrameEnable)
ON_BN_CLICKED(IDC_AS_TIME_ENABLE, OnTimeEnable)
ON_BN_CLICKED(IDC_AS_MODE_HOURS, OnModeHours)
ON_BN_CLICKED(IDC_AS_MODE_DAYS, OnModeDays)
ON_BN_CLICKED(IDC_AS_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CTrcASaveDlg::CTrcASaveDlg(CWnd* pParent) : CDialog(IDD_AUTOSAVE, pParent) {}

// Runs in both directions: to the controls when the dialog opens, and back to the members on OK.
// Each DDV check directly follows the DDX call of its own field, because a failed check returns
// the focus to the control exchanged last. The checks also cover disabled fields, so a number out
// of range there still keeps the dialog open.
void CTrcASaveDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_AS_FRAME_ENABLE, m_bFrameEnable);
    DDX_Text(pDX, IDC_AS_FRAME_NO, m_nFrameNo);
    DDV_MinMaxInt(pDX, m_nFrameNo, kMinFrames, kMaxFrames);
    DDX_Check(pDX, IDC_AS_TIME_ENABLE, m_bTimeEnable);
    // The index counts the radio buttons from the one with WS_GROUP up to the next control with
    // that style, the hours field. Moving either style in the item table would change what m_nMode
    // means.
    DDX_Radio(pDX, IDC_AS_MODE_HOURS, m_nMode);
    DDX_Text(pDX, IDC_AS_HOURS, m_nHours);
    DDV_MinMaxUInt(pDX, m_nHours, kMinHours, kMaxHours);
    DDX_Text(pDX, IDC_AS_DAYS, m_nDays);
    DDV_MinMaxUInt(pDX, m_nDays, kMinDays, kMaxDays);
    DDX_DateTimeCtrl(pDX, IDC_AS_TIME, m_time);
    // The folder is only shown ("/" between its parts); "..." changes it.
    if (!pDX->m_bSaveAndValidate) SetDlgItemText(IDC_AS_PATH, ShownPath(m_strPath));
}

BOOL CTrcASaveDlg::OnInitDialog() {
    // The base call fills the controls through DoDataExchange. ApplyEnabling reads those controls,
    // so it has to come second.
    CDialog::OnInitDialog();
    ApplyEnabling();
    return TRUE;
}

void CTrcASaveDlg::ApplyEnabling() {
    const bool frames = IsDlgButtonChecked(IDC_AS_FRAME_ENABLE) == BST_CHECKED;
    const bool time = IsDlgButtonChecked(IDC_AS_TIME_ENABLE) == BST_CHECKED;
    const bool days = IsDlgButtonChecked(IDC_AS_MODE_DAYS) == BST_CHECKED;
    for (int id : {IDC_AS_EVERY, IDC_AS_FRAME_NO, IDC_AS_TRACE_POINTS})
        ::EnableWindow(qx::SafeHwnd(GetDlgItem(id)), frames);
    for (int id : {IDC_AS_MODE_HOURS, IDC_AS_MODE_DAYS})
        ::EnableWindow(qx::SafeHwnd(GetDlgItem(id)), time);
    // With time saving on and the days mode chosen, the hours field goes grey and the days and
    // time fields open; with time saving off, both groups are grey whatever the mode.
    for (int id : {IDC_AS_HOURS, IDC_AS_HOURS_LABEL})
        ::EnableWindow(qx::SafeHwnd(GetDlgItem(id)), time && !days);
    for (int id : {IDC_AS_DAYS, IDC_AS_TIME, IDC_AS_DAYS_LABEL, IDC_AS_TIME_LABEL})
        ::EnableWindow(qx::SafeHwnd(GetDlgItem(id)), time && days);
}

void CTrcASaveDlg::OnFrameEnable() {
    ApplyEnabling();
}

void CTrcASaveDlg::OnTimeEnable() {
    ApplyEnabling();
}

void CTrcASaveDlg::OnModeHours() {
    // The buttons are set before ApplyEnabling asks which of them is checked.
    CheckRadioButton(IDC_AS_MODE_HOURS, IDC_AS_MODE_DAYS, IDC_AS_MODE_HOURS);
    ApplyEnabling();
}

void CTrcASaveDlg::OnModeDays() {
    CheckRadioButton(IDC_AS_MODE_HOURS, IDC_AS_MODE_DAYS, IDC_AS_MODE_DAYS);
    ApplyEnabling();
}

void CTrcASaveDlg::OnBrowse() {
    CString chosen;
    // A cancelled choice leaves both the stored folder and the shown one as they were.
    if (!PickFolder(this, m_strPath, chosen)) return;
    m_strPath = chosen + u"\\";
    SetDlgItemText(IDC_AS_PATH, ShownPath(m_strPath));
}

int CTrcASaveDlg::Run(BOOL& frameEnable, CString& path, int& frameNo, BOOL& timeEnable, unsigned& hours,
                      unsigned& days, __time64_t& time) {
    m_bFrameEnable = frameEnable;
    m_strPath = path;
    m_nFrameNo = frameNo;
    m_bTimeEnable = timeEnable;
    m_nHours = hours;
    // Days 0 is the hours mode, shown with days 1.
    m_nMode = days ? 1 : 0;
    m_nDays = days ? days : 1;
    m_time = CTime(time);
    int result = (int)DoModal();
    // Any result but IDOK leaves the caller's variables untouched. The members can't be used then:
    // a failed OK followed by Cancel may have overwritten some of them.
    if (result != IDOK) return result;
    frameEnable = m_bFrameEnable;
    path = m_strPath;
    frameNo = m_nFrameNo;
    timeEnable = m_bTimeEnable;
    hours = m_nHours;
    // Days 3 opens in the days mode and comes back as 3; if the user switches to hours, it comes
    // back as 0 although the field still holds 3.
    days = m_nMode == 1 ? m_nDays : 0;
    time = m_time.GetTime();
    return result;
}
