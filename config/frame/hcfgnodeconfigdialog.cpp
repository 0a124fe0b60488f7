/*
 * Shows where a configuration comes from and lets the user edit its comment. m_pConfig must be set
 * between construction and window creation, as HcfgCreateConfigPage does, because OnInitDialog
 * loads the comment and fills the grid only when it is there. Later, Transfer(FALSE) reloads just
 * the comment, not the grid, and Transfer(TRUE) writes the comment back if it differs from the
 * stored one.
 */
#include "hcfgnodeconfigdialog.h"

#include "hcfgframeresource.h"
#include "hcfgpagehelpers.h"
#include "hxcfgconfigwrap.h"
#include "hxcfgdeviceinfo.h"

#include "mfc/ddx.h"
#include "win/shown_path.h"

#include <algorithm>

namespace {

// Lower limit in pixels for the name column, applied after it has been fitted to its text.
constexpr int kMinNameColumn = 95;
// These numbers must match the entries of the string table in hcfgdlgresources.cpp.
enum : UINT {
    IDS_HW_DEVICE = 32984,
    IDS_SERIAL = 32985,
    IDS_SW_VERSION = 32987,
    IDS_COUNTRY = 32988,
    IDS_FILE_NAME = 33000,
    IDS_FILE_SIZE = 33001,
    IDS_FILE_DATE = 33002,
};

} // namespace

BEGIN_MESSAGE_MAP(CHcfgNodeConfigDialog, CHcfgNodeDialog)
END_MESSAGE_MAP()

CHcfgNodeConfigDialog::CHcfgNodeConfigDialog(CWnd* pParent) : CHcfgNodeDialog(IDD, pParent) {}

CHcfgNodeConfigDialog::~CHcfgNodeConfigDialog() {
    if (m_Grid.GetSafeHwnd()) m_Grid.DestroyWindow();
}

void CHcfgNodeConfigDialog::DoDataExchange(CDataExchange* pDX) {
    CHcfgNodeDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_COMMENT, m_strComment);
    DDX_Control(pDX, IDC_INFO_GRID, m_Grid);
}

BOOL CHcfgNodeConfigDialog::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches m_Grid to its window, so the grid set-up
    // has to follow it.
    CHcfgNodeDialog::OnInitDialog();
    m_Grid.SetEditable(FALSE);
    m_Grid.SetColumnCount(2);
    m_Grid.SetFixedRowCount(1);
    m_Grid.SetFixedColumnCount(0);
    m_Grid.SetListMode(TRUE);
    m_Grid.SetSingleRowSelection(TRUE);
    // Tab goes on to the page's next input, not along the rows.
    m_Grid.SetHandleTabKey(FALSE);
    if (m_pConfig) {
        CStringA text;
        if (m_pConfig->GetText(text)) m_strComment = CString(text);
        FillGrid();
        UpdateData(FALSE);
    }
    return FALSE;
}

void CHcfgNodeConfigDialog::FillGrid() {
    // Room for the header and four device rows; the count is cut to 1 or raised to 8 further down.
    m_Grid.SetRowCount(5);
    m_Grid.SetItemText(0, 0, Loaded(IDS_HCFG_GRID_NAME));
    m_Grid.SetItemText(0, 1, Loaded(IDS_HCFG_GRID_VALUE));
    HXCFG_DEVICE_INFO info;
    int length = 0;
    const BYTE* bytes = m_pConfig ? m_pConfig->GetDeviceInfo(&length) : nullptr;
    // Without decodable device information only the header remains, and the file rows are left out
    // as well.
    if (!bytes || !HxcfgDecodeDeviceInfo(bytes, length, info)) {
        m_Grid.SetRowCount(1);
        m_Grid.AutoSizeColumn(0);
        m_Grid.ExpandColumnsToFit();
        return;
    }
    int row = 1;
    if (info.HasLayout()) {
        const std::pair<UINT, CString> rows[] = {
            {IDS_HW_DEVICE, HxcfgFormatTesterModel(info)},
            {IDS_SERIAL, HxcfgFormatSerial(info)},
            {IDS_SW_VERSION, HxcfgFormatSoftwareVersion(info)},
            {IDS_COUNTRY, HxcfgCountryText(info.wCountry)},
        };
        for (const auto& [name, value] : rows) {
            m_Grid.SetItemText(row, 0, Loaded(name));
            m_Grid.SetItemText(row++, 1, value);
        }
    } else {
        // Rows 1 to 4 stay blank, so the file rows start at row 5 just as they do after the four
        // device rows.
        row = 5;
    }
    // m_pConfig cannot be null here: without it bytes is null and the function has already
    // returned.
    const CString path = m_pConfig->GetPathW();
    WIN32_FILE_ATTRIBUTE_DATA file{};
    if (!path.IsEmpty() && ::GetFileAttributesExW(path, GetFileExInfoStandard, &file) &&
        !(file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        FILETIME local{};
        SYSTEMTIME time{};
        ::FileTimeToLocalFileTime(&file.ftLastWriteTime, &local);
        ::FileTimeToSystemTime(&local, &time);
        CString date, size;
        date.Format(u"%.2d:%.2d:%.2d  %.2d.%.2d.%.4d", time.wHour, time.wMinute, time.wSecond, time.wDay,
                    time.wMonth, time.wYear);
        size.Format(u"%d Byte", (int)file.nFileSizeLow);
        // The three file rows are added only once the file has been found and is not a directory:
        // 5 + 3 gives 8 rows.
        m_Grid.SetRowCount(row + 3);
        m_Grid.SetItemText(row, 0, Loaded(IDS_FILE_NAME));
        m_Grid.SetItemText(row++, 1, CString(qx::ShownPath(path.GetString()).c_str()));
        m_Grid.SetItemText(row, 0, Loaded(IDS_FILE_DATE));
        m_Grid.SetItemText(row++, 1, date);
        m_Grid.SetItemText(row, 0, Loaded(IDS_FILE_SIZE));
        m_Grid.SetItemText(row++, 1, size);
    }
    m_Grid.AutoSizeColumn(0);
    m_Grid.SetColumnWidth(0, std::max(m_Grid.GetColumnWidth(0), kMinNameColumn));
    CRect client;
    m_Grid.GetClientRect(&client);
    // The value column takes what the name column leaves: a client width of 400 and a name column
    // of 95 give 305. The lower limit of 0 prevents a negative width in a very narrow grid.
    m_Grid.SetColumnWidth(1, std::max(0, (int)client.Width() - m_Grid.GetColumnWidth(0)));
    m_Grid.SetSelectedRange(1, 0, 1, 1);
}

void CHcfgNodeConfigDialog::Transfer(BOOL bSave) {
    if (!m_pConfig || !GetSafeHwnd()) return;
    if (bSave) {
        UpdateData(TRUE);
        // An unchanged comment is not stored again: the image stays as it
        // was (no text item appears for an empty comment).
        const CStringA comment(m_strComment);
        CStringA stored;
        // A failed read counts as an empty stored comment, so an empty edit field then causes no
        // write.
        if (!m_pConfig->GetText(stored)) stored.Empty();
        if (comment != stored) m_pConfig->SetText(comment);
    } else {
        CStringA text;
        m_strComment = m_pConfig->GetText(text) ? CString(text) : CString();
        UpdateData(FALSE);
    }
}
