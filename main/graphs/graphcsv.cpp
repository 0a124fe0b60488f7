// The graph families' CSV files.
#include "graphcsv.h"
#include "graphstrings.h"
#include "sharedstrings.h"

#include "win/file_replace.h"

#include <afxdlgs.h>

#include <ctime>

namespace graphcsv {

bool AskPath(CWnd* pOwner, CString* pPath) {
    CFileDialog dlg(FALSE, u"csv", nullptr, 0, u"Csv Files (*.csv)|*.csv|All Files (*.*)|*.*||", pOwner);
    if (dlg.DoModal() != IDOK) return false;
    *pPath = dlg.GetPathName();
    return !pPath->IsEmpty();
}

bool WriteFile(const CString& path, const std::u16string& text) {
    std::string bytes(text.size() * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = (char)(text[i] & 0xFF);
        bytes[2 * i + 1] = (char)(text[i] >> 8);
    }
    if (qx::ReplaceFileContents(path, bytes.data(), bytes.size())) return true;
    AfxMessageBox(IDS_FILE_NOT_WRITABLE);
    return false;
}

CString DateTimeText(__time64_t t) {
    const time_t tt = (time_t)t;
    struct tm tm {};
    CString text;
    if (localtime_r(&tt, &tm))
        text.Format(u"%d.%d.%d %d:%d:%d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900, tm.tm_hour, tm.tm_min,
                    tm.tm_sec);
    else
        text = u"0.0.0 -1:-1:-1";
    return text;
}

void AppendLine(std::u16string& out, const CString& line) {
    out.append((const char16_t*)(LPCWSTR)line, (size_t)line.GetLength());
    out.push_back(u'\n');
}

} // namespace graphcsv
