#include "hmdidocmanager.h"

#include "pathtext.h"
#include "resource.h"
#include "zodovmdi.h"

#include "ui/cdlg_file.h"

namespace {

// The name a document is saved under: the type's extension is appended when
// the chosen name does not end in it, in any case ("DAY.QTF" stays as it is,
// a folder "x.qtf.d" does not count).
CString WithTypeExtension(const CString& name, const CString& ext) {
    const bool ends = name.GetLength() >= ext.GetLength() && name.Right(ext.GetLength()).CompareNoCase(ext) == 0;
    return ext.IsEmpty() || ends ? name : name + ext;
}

// The save dialog of a document type. The type's extension is appended to
// a name without it (and after another extension), so the replace question
// is the document's own, asked about the file that will be written: the
// dialog's question would name the file typed, "day.one" for a
// "day.one.qtf" that is written.
class CDocTypeSaveDialog : public CFileDialog {
public:
    CDocTypeSaveDialog(const CString& ext, const CString& fileName, DWORD flags)
        : CFileDialog(FALSE, ext.GetString(), fileName, flags & ~OFN_OVERWRITEPROMPT, nullptr, AfxGetMainWnd()),
          m_ext(ext), m_bAskReplace((flags & OFN_OVERWRITEPROMPT) != 0) {}

protected:
    BOOL OnFileNameOK() override {
        if (!m_bAskReplace) return FALSE;
        const CString written = WithTypeExtension(GetPathName(), m_ext);
        const DWORD attributes = ::GetFileAttributesW(written);
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
        const std::u16string question =
            qx::cdlg::CheckMessage(qx::cdlg::OkCheck::AskOverwrite, written.GetString());
        // Asked as the dialog asks, over it and under its caption.
        const HWND dialog = ::GetParent(GetSafeHwnd());
        WCHAR caption[256] = {};
        if (dialog) ::GetWindowTextW(dialog, caption, 256);
        return ::MessageBoxW(dialog, question.c_str(), caption, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) !=
               IDYES;
    }

private:
    CString m_ext;
    bool m_bAskReplace;
};

} // namespace

BOOL CHMDIDocManager::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                       CDocTemplate* pTemplate) {
    CZodovMDIApp* app = ZodovApp();
    if (bOpenFileDialog || !app || !pTemplate)
        return CDocManager::DoPromptFileName(fileName, nIDSTitle, lFlags, bOpenFileDialog, pTemplate);
    CString ext;
    pTemplate->GetDocString(ext, CDocTemplate::filterExt);
    ext.MakeLower();
    const FileTypeRow rows[] = {
        {IDS_FILTER_QTF, &app->m_strQtfDir, &m_strQtfDir},
        {IDS_FILTER_HMP, &app->m_strHmpDir, &m_strHmpDir},
        {IDS_FILTER_HCN, &app->m_strHcnDir, &m_strHcnDir},
        {IDS_FILTER_ALL_TYPES, &app->m_strOpenFile, nullptr},
    };
    const FileTypeRow* row = nullptr;
    CString filter; // the row's filter text, NUL-separated for the dialog
    for (const FileTypeRow& r : rows) {
        if (!ext.IsEmpty() && filter.LoadString(r.nFilterId) && filter.Find(ext) >= 0) {
            row = &r;
            break;
        }
    }
    if (!row) return CDocManager::DoPromptFileName(fileName, nIDSTitle, lFlags, bOpenFileDialog, pTemplate);

    CString startDir =
        row->pRememberedDir && !row->pRememberedDir->IsEmpty() ? *row->pRememberedDir : *row->pAppDirectory;
    filter.Replace(u'\n', u'\0');
    CString title;
    title.LoadString(nIDSTitle);
    CDocTypeSaveDialog dlg(ext, fileName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | lFlags);
    dlg.m_ofn.lpstrFilter = filter.GetString();
    dlg.m_ofn.lpstrInitialDir = startDir.GetString();
    if (!title.IsEmpty()) dlg.m_ofn.lpstrTitle = title.GetString();
    if (dlg.DoModal() != IDOK) return FALSE;
    fileName = dlg.GetPathName();
    if (row->pRememberedDir) {
        *row->pRememberedDir = DirectoryOf(fileName);
    }
    fileName = WithTypeExtension(fileName, ext);
    return TRUE;
}
