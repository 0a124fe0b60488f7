/*
 * Adds a child panel to an Explorer-style file dialog and brings its choices back. Run places
 * HookProc and the panel's address in the OPENFILENAME; at WM_INITDIALOG HookProc has Attach
 * create the panel and widen the dialog. OnDestroy copies the list selections into m_nSet and
 * m_strFilter, because Run reads them after DoModal, when the windows are gone.
 */
#include "opensubdlg.h"

#include "dirsettingsdlg.h"
#include "optiondlg_ids.h"
#include "zodovmdi.h"

namespace {

// clang-format off
const qx::DialogItem kOpenSubItems[] = {
    qx::GroupBox(u"Fenetre parametre:", IDC_STATIC, 0, 0, 120, 70),
    qx::ListBox(IDC_OPEN_SETS, 6, 10, 108, 56, WS_VSCROLL | WS_BORDER | WS_TABSTOP),
    qx::GroupBox(u"Parametres filtre:", IDC_STATIC, 0, 74, 120, 112),
    qx::LText(u"", IDC_OPEN_FOLDER, 6, 86, 88, 10, SS_SUNKEN),
    qx::PushButton(u"...", IDC_OPEN_BROWSE, 97, 85, 17, 12),
    qx::ListBox(IDC_OPEN_FILTERS, 6, 100, 108, 80, WS_VSCROLL | WS_BORDER | WS_TABSTOP),
};
// DS_CONTROL lets the Tab key move between the panel's controls and those of the dialog around it.
const qx::DialogTemplate kOpenSubTemplate{
    .style = WS_CHILD | DS_CONTROL | DS_SETFONT, .cx = 120, .cy = 186, .items = kOpenSubItems,
};
QX_DIALOG(IDD_OPEN_SUB, kOpenSubTemplate);
// clang-format on

const char16_t kNoFilter[] = u"--- no filter ---";
// The window property that holds the panel's address for messages after WM_INITDIALOG, which do
// not carry the OPENFILENAME.
const char16_t kPanelProperty[] = u"QxOpenSubPanel";
// The space beside the panel in the widened file dialog.
constexpr int kBandMargin = 10;

} // namespace

BEGIN_MESSAGE_MAP(COpenSubDlg, CDialog)
ON_BN_CLICKED(IDC_OPEN_BROWSE, OnBrowse)
ON_WM_DESTROY()
END_MESSAGE_MAP()

COpenSubDlg::COpenSubDlg() = default;

int COpenSubDlg::Run(CFileDialog& dlg, CString filterFolder, CString& filterPath) {
    m_strFolder = filterFolder;
    m_strFilter.Empty();
    CZodovMDIApp* app = ZodovApp();
    m_nSet = app ? (int)app->m_dwSetNo : 0;
    // A hook already in place, such as the one MFC sets for CFileDialog, is still called from
    // HookProc and is put back after the dialog.
    m_pfnSavedHook = dlg.m_ofn.lpfnHook;
    const LPARAM savedData = dlg.m_ofn.lCustData;
    dlg.m_ofn.Flags |= OFN_ENABLEHOOK | OFN_EXPLORER;
    dlg.m_ofn.lpfnHook = HookProc;
    dlg.m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
    int result = (int)dlg.DoModal();
    dlg.m_ofn.lpfnHook = m_pfnSavedHook;
    dlg.m_ofn.lCustData = savedData;
    // Without OK neither the current window set nor filterPath changes.
    if (result != IDOK) return result;
    if (app) app->SetActiveWindowSet(m_nSet);
    if (!m_strFilter.IsEmpty()) filterPath = m_strFolder + u"\\" + m_strFilter;
    return result;
}

UINT_PTR CALLBACK COpenSubDlg::HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    COpenSubDlg* panel = nullptr;
    if (message == WM_INITDIALOG) {
        auto* ofn = reinterpret_cast<OPENFILENAMEW*>(lParam);
        panel = ofn ? reinterpret_cast<COpenSubDlg*>(ofn->lCustData) : nullptr;
        ::SetPropW(hWnd, kPanelProperty, panel);
    } else {
        // Messages that arrive before WM_INITDIALOG find no property, so panel is null and the
        // result is 0.
        panel = static_cast<COpenSubDlg*>(::GetPropW(hWnd, kPanelProperty));
    }
    // The earlier hook runs first, so its own setup is done before the panel is attached, and its
    // result is the one returned.
    UINT_PTR result =
        panel && panel->m_pfnSavedHook ? panel->m_pfnSavedHook(hWnd, message, wParam, lParam) : 0;
    // An Explorer-style hook gets a child dialog's handle; the visible file dialog is its parent.
    if (message == WM_INITDIALOG && panel) panel->Attach(::GetParent(hWnd));
    if (message == WM_DESTROY) ::RemovePropW(hWnd, kPanelProperty);
    return result;
}

void COpenSubDlg::Attach(HWND hFileDlg) {
    if (!hFileDlg || !Create(IDD_OPEN_SUB, CWnd::FromHandle(hFileDlg))) return;
    CRect window, client, panel;
    ::GetWindowRect(hFileDlg, &window);
    ::GetClientRect(hFileDlg, &client);
    GetWindowRect(&panel);
    ::SetWindowPos(hFileDlg, nullptr, 0, 0, window.Width() + panel.Width() + kBandMargin, window.Height(),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // client was measured before the widening, so the panel starts half a margin right of the old
    // client edge: an old width of 600 puts it at 605.
    SetWindowPos(nullptr, client.right + kBandMargin / 2, client.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(SW_SHOW);
}

BOOL COpenSubDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_folder.SubclassDlgItem(IDC_OPEN_FOLDER, this);
    m_folder.SetPath(m_strFolder);
    m_sets.SubclassDlgItem(IDC_OPEN_SETS, this);
    m_filters.SubclassDlgItem(IDC_OPEN_FILTERS, this);
    CZodovMDIApp* app = ZodovApp();
    const int count = app ? (int)std::min<DWORD>(app->m_dwMaxSet, kMaxWindowSets) : 0;
    for (int n = 0; n < count; ++n)
        m_sets.AddString(app->m_strSetNames[n]);
    // With an empty list this selects nothing, and OnDestroy then keeps m_nSet as it was.
    m_sets.SetCurSel(m_nSet);
    // In a list box without variable line heights, index 0 sets the height of all lines.
    m_sets.SetItemHeight(0, kSetLineHeight);
    FillFilters();
    return TRUE;
}

void COpenSubDlg::FillFilters() {
    // Callable from outside, so it does nothing while the list has no window.
    if (!m_filters.m_hWnd) return;
    m_filters.ResetContent();
    m_filters.AddString(kNoFilter);
    // The folder by full pattern: the process's current directory stays.
    const DWORD attributes = ::GetFileAttributesW(m_strFolder);
    if (!m_strFolder.IsEmpty() && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY))
        m_filters.Dir(DDL_DIRECTORY, m_strFolder + u"\\*.flt");
    m_filters.SetCurSel(0);
}

void COpenSubDlg::OnBrowse() {
    CString chosen;
    // A cancelled choice or the same folder again leaves the filter list and its selection
    // untouched.
    if (!PickFolder(this, m_strFolder, chosen) || chosen == m_strFolder) return;
    m_strFolder = chosen;
    m_folder.SetPath(m_strFolder);
    FillFilters();
}

// A window gets WM_DESTROY before its children are destroyed, so the lists can still be read here.
void COpenSubDlg::OnDestroy() {
    int set = m_sets.m_hWnd ? m_sets.GetCurSel() : LB_ERR;
    if (set != LB_ERR) m_nSet = set;
    int line = m_filters.m_hWnd ? m_filters.GetCurSel() : LB_ERR;
    m_strFilter.Empty();
    // A folder line ("[name]") is no filter file.
    if (line != LB_ERR && line != 0) {
        m_filters.GetText(line, m_strFilter);
        if (m_strFilter.GetLength() >= 2 && m_strFilter[0] == u'[' &&
            m_strFilter[m_strFilter.GetLength() - 1] == u']')
            m_strFilter.Empty();
    }
    CDialog::OnDestroy();
}
