/*
 * Defines the about box's template and strings in code and runs the dialog built from them.
 * OnInitDialog adds the tabs, fits one list box into the tab control's inner area, fills the first
 * page, then sets icon, caption and version texts. That list serves all three pages: a tab click
 * and the next and previous commands end in FillPage, which empties it and fills it again for a
 * page index.
 */
#include "aboutdlg.h"

#include "win/system_name.h"

#include "loadedmodules.h"
#include "optiondlg_ids.h"
#include "pathtext.h"
#include "programversion.h"
#include "resource.h"
#include "utilities.h"

#include <shellapi.h>

#include <vector>

namespace {

// clang-format off
const qx::DialogItem kAboutItems[] = {
    qx::Control(u"", IDC_STATIC, u"Static", SS_ICON, 7, 7, 20, 20),
    qx::LText(u"", IDC_ABOUT_VERSION, 35, 7, 200, 40),
    qx::LText(u"", IDC_ABOUT_SYSTEM, 35, 50, 200, 18),
    qx::DefPushButton(u"OK", IDOK, 245, 7, 50, 14),
    qx::PushButton(u"Internet", IDC_ABOUT_WEB, 245, 25, 50, 14),
    qx::Control(u"", IDC_ABOUT_TABS, WC_TABCONTROLW, WS_TABSTOP | WS_CLIPSIBLINGS, 7, 72, 288, 100),
};
const qx::DialogTemplate kAboutTemplate{
    .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 302, .cy = 180, .caption = u"About", .items = kAboutItems,
};
QX_DIALOG(IDD_ABOUT, kAboutTemplate);

const qx::StringTableEntry kAboutStrings[] = {
    {IDS_ABOUT_COMMON, u"Commun"},
    {IDS_ABOUT_FILES, u"Fichiers"},
    {IDS_ABOUT_THANKS, u"Merci"},
    {IDS_ABOUT_CAPTION, u"About "},
    {IDS_VERSION_PREFIX, u"\\StringFileInfo\\040704b0\\"},
    {IDS_ABOUT_WEB_ADDRESS, u"https://www.example.com/quorix/"},
    {2007, u"Quorix(Plovex) - support"},
    {2008, u"Assistance technique: support@example.com"},
    {2009, u"Ventes: sales@example.com"},
    {2010, u"Téléchargements: https://www.example.com/quorix/downloads/"},
    {2011, u"Merci de citer la version du programme dans vos demandes."},
    {ID_ABOUT_NEXT_PAGE, u"Page suiva&nte"},
    {ID_ABOUT_PREV_PAGE, u"&Page précédente"},
};
QX_STRING_TABLE(kAboutStrings);
// clang-format on

const char16_t kThanksLine[] =
    u"Merci aux auteurs des composants libres sur lesquels la grille de trace repose.";
// "Version information" in Japanese, after the product name.
const char16_t kJapaneseCaptionSuffix[] = u" バージョン情報";
// Compared with the primary part of the language id only: 0x0411 masks down to 0x11.
constexpr WORD kJapanese = 0x11;
// AddModule returns FALSE on storing the name that reaches this count, so the 100th is still kept.
constexpr int kMaxListedModules = 100;
constexpr int kExtentMargin = 10;

// The length of a text of at most max units that need not be terminated.
int BoundedLength(const WCHAR* text, size_t max) {
    // The bound is tested before the character, so text[max] is never read: "AB" gives 2 with a
    // max of 2 or 3.
    size_t n = 0;
    while (n < max && text[n])
        ++n;
    return (int)n;
}

BOOL AddModule(LPCWSTR pszFileName, void* pContext) {
    // The context must be the vector of CString that FillPage passes. A null file name goes on as
    // an empty text and still counts towards the limit.
    auto* names = static_cast<std::vector<CString>*>(pContext);
    names->push_back(ShownPath(pszFileName ? pszFileName : u""));
    return names->size() < (size_t)kMaxListedModules;
}

} // namespace

CString CAboutDlg::RunningSystemText() {
    return CString(qx::RunningSystemName().c_str());
}

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
ON_NOTIFY(TCN_SELCHANGE, IDC_ABOUT_TABS, OnTabChange)
ON_COMMAND(ID_ABOUT_NEXT_PAGE, OnNextPage)
ON_COMMAND(ID_ABOUT_PREV_PAGE, OnPreviousPage)
ON_BN_CLICKED(IDC_ABOUT_WEB, OnWebButton)
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg(CWnd* pParent) : CDialog(IDD_ABOUT, pParent) {}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_tabs.SubclassDlgItem(IDC_ABOUT_TABS, this);
    // The order must match the page indexes FillPage tests: 0 contact lines, 1 modules, 2 thanks.
    const UINT pages[kPageCount] = {IDS_ABOUT_COMMON, IDS_ABOUT_FILES, IDS_ABOUT_THANKS};
    for (UINT id : pages) {
        CString caption = LoadedText(id);
        TCITEM item{};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = caption.GetBuffer();
        item.lParam = (LPARAM)id;
        // m_nTabs is the insert position here and ends as the tab count, the modulus for paging.
        m_tabs.InsertItem(m_nTabs++, &item);
        caption.ReleaseBuffer();
    }
    // The list is a child of the dialog, so the tab control's screen rectangle is turned into
    // dialog coordinates before AdjustRect cuts it down to the display area.
    CRect area;
    m_tabs.GetWindowRect(&area);
    ScreenToClient(&area);
    m_tabs.AdjustRect(FALSE, &area);
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL, area, this, IDC_ABOUT_LIST);
    m_list.SetFont(GetFont());
    // The tab control is a sibling covering the same area; the list has to lie above it to be
    // seen.
    m_list.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Read before the first FillPage, which sets this extent again for pages other than the
    // modules.
    m_nInitialExtent = m_list.GetHorizontalExtent();
    FillPage(0);

    if (CWinApp* app = AfxGetApp())
        SendDlgItemMessage(IDC_STATIC, STM_SETICON, (WPARAM)app->LoadIcon(IDR_MAINFRAME));
    CString caption, versionText;
    ReadVersionBlock(caption, versionText);
    // Without a product name the template's own title stays.
    if (!caption.IsEmpty()) SetWindowText(caption);
    SetDlgItemText(IDC_ABOUT_VERSION, versionText);
    SetDlgItemText(IDC_ABOUT_SYSTEM, RunningSystemText());
    return TRUE;
}

void CAboutDlg::ReadVersionBlock(CString& caption, CString& versionText) {
    std::vector<BYTE> block = ReadProgramVersionBlock();
    if (block.empty()) return;
    const CString prefix = LoadedText(IDS_VERSION_PREFIX);
    // Looks up one value by its path under the prefix, such as
    // \StringFileInfo\040704b0\ProductName. The text found points into block, so it is copied out;
    // on failure the output keeps its value.
    auto query = [&](LPCWSTR value, CString& out) {
        LPVOID text = nullptr;
        UINT chars = 0;
        if (!::VerQueryValueW(block.data(), prefix + value, &text, &chars) || !text) return false;
        const WCHAR* p = static_cast<const WCHAR*>(text);
        out = CString(p, BoundedLength(p, chars));
        return true;
    };
    CString product;
    if (query(u"ProductName", product)) {
        if (PRIMARYLANGID(::GetUserDefaultUILanguage()) == kJapanese)
            caption = product + kJapaneseCaptionSuffix;
        else
            caption = LoadedText(IDS_ABOUT_CAPTION) + product;
    }
    // Each value found takes a line of its own; a missing or empty one leaves no blank line.
    for (LPCWSTR value : {u"CompanyName", u"FileDescription", u"LegalCopyright", u"FileVersion"}) {
        CString text;
        if (query(value, text) && !text.IsEmpty()) versionText += text + u"\n";
    }
}

void CAboutDlg::FillPage(int page) {
    m_list.ResetContent();
    if (page == 1) {
        std::vector<CString> modules;
        EnumLoadedModules(AddModule, &modules);
        // Widths are measured in the list's own font, since a new DC starts with another. The old
        // font goes back in before the DC is released.
        CClientDC dc(&m_list);
        CFont* old = dc.SelectObject(m_list.GetFont());
        m_nWidest = 0;
        for (const CString& module : modules) {
            m_list.AddString(module);
            m_nWidest = std::max(m_nWidest, (int)dc.GetTextExtent(module).cx);
        }
        dc.SelectObject(old);
        // A list box doesn't work out its scroll width itself: a widest name of 240 pixels gives
        // 250.
        m_list.SetHorizontalExtent(m_nWidest + kExtentMargin);
        return;
    }
    if (page == 0) {
        for (UINT id = IDS_ABOUT_CONTACT_FIRST; id <= IDS_ABOUT_CONTACT_LAST; ++id)
            m_list.AddString(LoadedText(id));
    } else {
        m_list.AddString(kThanksLine);
    }
    m_list.SetHorizontalExtent(m_nInitialExtent);
}

// SetCurSel sends no TCN_SELCHANGE, so the page must be filled here as well.
void CAboutDlg::ShowPage(int page) {
    m_tabs.SetCurSel(page);
    FillPage(page);
}

void CAboutDlg::OnTabChange(NMHDR*, LRESULT* pResult) {
    FillPage(m_tabs.GetCurSel());
    *pResult = 0;
}

void CAboutDlg::OnNextPage() {
    if (m_nTabs > 0) ShowPage((m_tabs.GetCurSel() + 1) % m_nTabs);
}

void CAboutDlg::OnPreviousPage() {
    // Adding the count keeps the dividend from going negative: from page 0 of 3, (0 + 3 - 1) % 3
    // gives 2.
    if (m_nTabs > 0) ShowPage((m_tabs.GetCurSel() + m_nTabs - 1) % m_nTabs);
}

void CAboutDlg::OnWebButton() {
    const CString address = LoadedText(IDS_ABOUT_WEB_ADDRESS);
    HINSTANCE result = ::ShellExecuteW(m_hWnd, u"open", address, nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecute reports success by a value above 32; otherwise the address is shown for the
    // user to read.
    if ((INT_PTR)result <= 32) MessageBox(address, u"Unsere Internetadresse:", MB_OK);
}
