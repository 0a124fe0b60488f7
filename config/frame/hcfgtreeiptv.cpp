// The IPTV channel list import as a command of the tree: always into the
// live configuration's working copy.
#include "hcfgtreectrl.h"
#include "iptvimport.h"

#include "structfile_io.h"

#include "mfc/commdlg_file.h"

#include <string>
#include <vector>

namespace {

constexpr UINT IDS_NO_CHANNEL_LIST = 465, IDS_CANNOT_OPEN = 467, IDS_LIMIT = 468, IDS_IMPORTED = 469,
               IDS_WRONG_FORMAT = 470, IDS_IMPORT_CAPTION = 471;

// The import's messages are modal to the editor (the tree's top-level
// window): while one is open the editor takes no clicks, so that it cannot
// be closed under a message still waiting for its answer.
void Tell(HWND tree, UINT textId, UINT style, int number = 0) {
    CString format, text, caption;
    format.LoadString(textId);
    text.Format(format, number);
    caption.LoadString(IDS_IMPORT_CAPTION);
    ::MessageBoxW(tree, text, caption, style);
}

bool ReadWhole(LPCWSTR path, std::string& text) {
    std::vector<BYTE> bytes;
    if (!path || !qx::structfile::ReadWholeFile(path, bytes)) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

} // namespace

BOOL CHcfgTreeCtrl::ImportIptvFile(LPCWSTR pszPath) {
    auto* live = dynamic_cast<CHcfgConfigNode*>(NodeOf(m_hLiveRoot));
    if (!live) return FALSE;
    IPTV_CHANNEL_TABLE table;
    if (!FindIptvChannelTable(live->m_WorkConfig, table)) {
        Tell(m_hWnd, IDS_NO_CHANNEL_LIST, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    std::string text;
    if (!ReadWhole(pszPath, text)) {
        Tell(m_hWnd, IDS_CANNOT_OPEN, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    int imported = 0;
    const IptvImportEnd end = ImportIptvChannels(table, text, &imported);
    if (end == IptvImportEnd::FormatError) Tell(m_hWnd, IDS_WRONG_FORMAT, MB_OK | MB_ICONSTOP);
    if (end == IptvImportEnd::LimitReached)
        Tell(m_hWnd, IDS_LIMIT, MB_OK | MB_ICONEXCLAMATION, table.nEntries);
    RefreshLabels(GetRootItem());
    if (end == IptvImportEnd::Imported) Tell(m_hWnd, IDS_IMPORTED, MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

void CHcfgTreeCtrl::OnImportIptv() {
    m_hCmdItem = nullptr;
    auto* live = dynamic_cast<CHcfgConfigNode*>(NodeOf(m_hLiveRoot));
    if (!live) return;
    IPTV_CHANNEL_TABLE table;
    if (!FindIptvChannelTable(live->m_WorkConfig, table)) {
        Tell(m_hWnd, IDS_NO_CHANNEL_LIST, MB_OK | MB_ICONSTOP);
        return;
    }
    CFileDialog dialog(TRUE, u"csv", nullptr, OFN_HIDEREADONLY,
                       u"Csv Files (*.csv)|*.csv|All Files (*.*)|*.*||", this);
    if (dialog.DoModal() != IDOK) return;
    ImportIptvFile(dialog.GetPathName());
}
