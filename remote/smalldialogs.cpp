/*
 * Runs four small modal dialogs. Two of them take a caller's pointer through their own DoModal
 * overload, which stores it before the base class creates the window, because OnInitDialog reads
 * it. Three of them fill string members first and show them with UpdateData(FALSE) through
 * DoDataExchange; the folder dialog also reads its field back on Browse and OK. The start dialog
 * exchanges no members with its controls: it sets its notice directly and works from two timers.
 */
#include "smalldialogs.h"

#include "devtypenames.h"
#include "resource.h"

#include <PathDialog.h>

#include "win/shown_path.h"

#include <cstring>
#include <vector>

namespace {

// Low byte first, read byte by byte, so an odd offset such as 29 needs no alignment: 0x2C 0x01
// gives 0x012C, which is 300.
WORD U16(const BYTE* p, int at) {
    return WORD(p[at] | p[at + 1] << 8);
}
DWORD U32(const BYTE* p, int at) {
    // The upper half is widened to DWORD before the shift, which keeps its top bit out of a signed
    // int.
    return DWORD(U16(p, at)) | DWORD(U16(p, at + 2)) << 16;
}

// The creation date: 8-bit text in a 9-byte field.
CString DateText(const BYTE* p, int at) {
    int n = 0;
    // Ends at the first zero or after nine bytes, so a date that fills its field needs no
    // terminator; the length found is passed on explicitly.
    while (n < 9 && p[at + n])
        ++n;
    return CString(reinterpret_cast<const char*>(p + at), n);
}

struct CountryEntry {
    WORD code;
    UINT text;
};
// This program's own table: the configuration editor's has more countries.
const CountryEntry kCountries[] = {
    {'A', IDS_COUNTRY_AUSTRIA},  {'E', IDS_COUNTRY_SPAIN},       {'F', IDS_COUNTRY_FRANCE},
    {'U', IDS_COUNTRY_UK},       {'D', IDS_COUNTRY_GERMANY},     {'G', IDS_COUNTRY_GREECE},
    {'I', IDS_COUNTRY_ITALY},    {'H', IDS_COUNTRY_NETHERLANDS}, {'B', IDS_COUNTRY_BELGIUM},
    {'K', IDS_COUNTRY_KOREA},    {'M', IDS_COUNTRY_HUNGARY},     {'C', IDS_COUNTRY_CZECH},
    {'P', IDS_COUNTRY_POLAND},   {'L', IDS_COUNTRY_LATVIA},      {'N', IDS_COUNTRY_NORWAY},
    {'R', IDS_COUNTRY_PORTUGAL}, {255, IDS_COUNTRY_NONE},
};

// Neither of these two suffix values adds anything to the software version.
constexpr WORD kSuffixNone = 0, kSuffixBlank = 95;

} // namespace

CString ZodovCountryText(WORD code) {
    CString text;
    // The codes in the table are distinct, so at most one string is loaded although the loop goes
    // on after a match.
    for (const CountryEntry& e : kCountries)
        if (e.code == code) text.LoadString(e.text);
    return text;
}

// ---- identity ---------------------------------------------------------------------------

CZodovID::CZodovID(CWnd* pParent) : CDialog(IDD_ZODOV_ID, pParent) {}

INT_PTR CZodovID::DoModal(const BYTE* identity) {
    // The pointer is kept, not the bytes: the identity must stay valid until the dialog has been
    // filled.
    m_pIdentity = identity;
    return CDialog::DoModal();
}

void CZodovID::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ID_TYPE, m_strType);
    DDX_Text(pDX, IDC_ID_SERIAL, m_strSerial);
    DDX_Text(pDX, IDC_ID_LOADER, m_strLoader);
    DDX_Text(pDX, IDC_ID_SOFTWARE, m_strSoftware);
    DDX_Text(pDX, IDC_ID_DATE, m_strDate);
    DDX_Text(pDX, IDC_ID_HARDWARE, m_strHardware);
    DDX_Text(pDX, IDC_ID_COUNTRY, m_strCountry);
}

BOOL CZodovID::OnInitDialog() {
    CDialog::OnInitDialog();
    // The message does not end the dialog. FillTexts refuses before it writes a member, so after
    // OK the dialog opens with the texts it had.
    if (!FillTexts()) {
        CString text, caption;
        text.LoadString(IDS_UNKNOWN_STRUCT_VERSION);
        caption.LoadString(IDS_MESSAGE_CAPTION);
        MessageBoxW(text, caption, MB_OK);
    }
    UpdateData(FALSE);
    return TRUE;
}

BOOL CZodovID::FillTexts() {
    const BYTE* p = m_pIdentity;
    if (!p) return FALSE;
    const WORD version = U16(p, 0);
    if (version > 3) return FALSE;
    m_strSerial.Format(u"%d", int(U32(p, 2)));
    m_strLoader.Format(u"%d.%d", int(p[6]), int(p[7]));
    // Version 3 has its own offsets: the country at 18, the date at 20 and a 16-bit type at 29. It
    // yields no hardware version, hence the dashes.
    if (version == 3) {
        m_strType = DevTypeNames[U16(p, 29)];
        m_strSoftware.Format(u"V%d.%02d.%1d", int(U16(p, 12)), int(U16(p, 14)), int(U16(p, 16)));
        m_strDate = DateText(p, 20);
        m_strHardware = u"---";
        m_strCountry = ZodovCountryText(U16(p, 18));
        return TRUE;
    }
    // Versions 0 to 2 share the layout below except for the type: version 2 has a one-byte index
    // into the names at 33, the older ones a number at 16 that is shown as it is.
    if (version == 2)
        m_strType = DevTypeNames[p[33]];
    else
        m_strType.Format(u"%d", int(U16(p, 16)));
    // The minor number is padded to two digits: 2, 5 and 1 give "V2.05.1".
    m_strSoftware.Format(u"V%d.%02d.%1d", int(U16(p, 12)), int(U16(p, 14)), int(U16(p, 18)));
    const WORD suffix = U16(p, 22);
    if (suffix != kSuffixNone && suffix != kSuffixBlank) {
        m_strSoftware += u'/';
        // Just the low byte becomes the character: 0x41 turns "V2.05.1" into "V2.05.1/A".
        m_strSoftware += WCHAR(BYTE(suffix));
    }
    m_strDate = DateText(p, 24);
    m_strHardware.Format(u"%d.%d", int(p[34]), int(p[35]));
    m_strCountry = ZodovCountryText(U16(p, 20));
    return TRUE;
}

// ---- settings ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSettings, CDialog)
ON_BN_CLICKED(IDC_SETTINGS_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CSettings::CSettings(CWnd* pParent) : CDialog(IDD_SETTINGS, pParent) {}

INT_PTR CSettings::DoModal(CString* folder) {
    m_pFolder = folder;
    return CDialog::DoModal();
}

void CSettings::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // The folder as the user reads and types it, "/" between folders; the
    // field keeps the layer's form.
    CString shown(qx::ShownPath(m_strFolder.GetString()).c_str());
    DDX_Text(pDX, IDC_SETTINGS_FOLDER, shown);
    // Converted back only when reading the control; while showing, the member must stay as it was.
    if (pDX->m_bSaveAndValidate) m_strFolder = CString(qx::TypedPath(shown.GetString()).c_str());
}

BOOL CSettings::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_pFolder) m_strFolder = *m_pFolder;
    UpdateData(FALSE);
    return TRUE;
}

void CSettings::OnBrowse() {
    CString caption, title;
    caption.LoadString(IDS_SELECT_FOLDER_CAPTION);
    title.LoadString(IDS_SELECT_FOLDER_TITLE);
    // Takes over what was typed, so that browsing starts there and a cancel shows the same folder
    // again.
    UpdateData(TRUE);
    const DWORD attributes =
        m_strFolder.IsEmpty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(m_strFolder);
    CString start;
    // INVALID_FILE_ATTRIBUTES has every bit set and would pass the directory test by itself, so it
    // is ruled out first. Without an existing folder the start stays empty.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) start = m_strFolder;
    CPathDialog dlg(caption, title, start, this);
    if (dlg.DoModal() == IDOK) m_strFolder = dlg.GetPathName() + u"\\";
    UpdateData(FALSE);
}

void CSettings::OnOK() {
    // A failed exchange leaves the dialog open and the caller's string untouched.
    if (!UpdateData(TRUE)) return;
    if (m_strFolder.Right(1) != u"\\") m_strFolder += u"\\";
    if (m_pFolder) *m_pFolder = m_strFolder;
    EndDialog(IDOK);
}

// ---- start ------------------------------------------------------------------------------

namespace {
constexpr UINT_PTR kNoticeTimer = 1;
constexpr UINT_PTR kRetryTimer = 2;
} // namespace

BEGIN_MESSAGE_MAP(CStart, CDialog)
ON_BN_CLICKED(IDC_START_WITHOUT_TESTER, OnStartWithoutTester)
ON_WM_TIMER()
END_MESSAGE_MAP()

CStart::CStart(CWnd* pParent) : CDialog(IDD_START, pParent) {}

INT_PTR CStart::DoModal() {
    INT_PTR result = CDialog::DoModal();
    // The button ends the dialog with IDCANCEL, so the flag has to outrank the result to tell it
    // from a plain cancel.
    return m_bStartWithoutTester ? INT_PTR{START_WITHOUT_TESTER} : result;
}

BOOL CStart::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    if (!m_strNotice.IsEmpty()) {
        if (m_nNoticeAfterMs == 0)
            SetDlgItemText(IDC_START_NOTICE, m_strNotice);
        else
            SetTimer(kNoticeTimer, m_nNoticeAfterMs, nullptr);
    }
    // The first retry comes after one full interval, not when the dialog opens.
    if (m_retry) SetTimer(kRetryTimer, m_nRetryEveryMs, nullptr);
    return TRUE;
}

void CStart::OnTimer(UINT_PTR id) {
    if (id == kRetryTimer) {
        // The timer is not killed, so it keeps calling. The test matters because calling an empty
        // std::function throws.
        if (m_retry) m_retry();
        return;
    }
    if (id != kNoticeTimer) return CDialog::OnTimer(id);
    // Window timers repeat; the notice needs one tick.
    KillTimer(kNoticeTimer);
    SetDlgItemText(IDC_START_NOTICE, m_strNotice);
}

void CStart::OnStartWithoutTester() {
    m_bStartWithoutTester = TRUE;
    EndDialog(IDCANCEL);
}

// ---- about ------------------------------------------------------------------------------

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

void CAboutDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ABOUT_VERSION, m_strVersion);
}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Picks up the template's text first. Otherwise UpdateData(FALSE) would blank the line
    // whenever the version lookup gives nothing.
    GetDlgItemText(IDC_ABOUT_VERSION, m_strVersion);
    FillVersionText();
    UpdateData(FALSE);
    return TRUE;
}

void CAboutDlg::FillVersionText() {
    WCHAR module[MAX_PATH] = {};
    if (!GetModuleFileNameW(nullptr, module, MAX_PATH)) return;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(module, &ignored);
    if (size == 0) return;
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoW(module, 0, size, block.data())) return;
    CString prefix;
    prefix.LoadString(IDS_VERSION_QUERY_PREFIX);
    // The value found points into the block, so it is copied into the caller's string while the
    // block still exists.
    auto query = [&](LPCWSTR name, CString* out) {
        LPVOID value = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(block.data(), prefix + name, &value, &length) || !value || length == 0)
            return false;
        *out = static_cast<LPCWSTR>(value);
        return true;
    };
    CString product, version;
    if (query(u"ProductName", &product)) {
        CString caption = u"About " + product;
        if (PRIMARYLANGID(GetUserDefaultLangID()) == LANG_JAPANESE) {
            CString suffix;
            suffix.LoadString(IDS_ABOUT_JAPANESE_SUFFIX);
            caption = product + suffix;
        }
        SetWindowText(caption);
        // The version line names the product and its version.
        if (query(u"ProductVersion", &version)) m_strVersion = product + u" Version " + version;
    }
}
