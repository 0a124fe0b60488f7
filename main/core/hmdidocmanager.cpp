#include "hmdidocmanager.h"

#include "pathtext.h"
#include "resource.h"
#include "zodovmdi.h"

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
    CFileDialog dlg(FALSE, nullptr, fileName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | lFlags, nullptr,
                    AfxGetMainWnd());
    dlg.m_ofn.lpstrFilter = filter.GetString();
    dlg.m_ofn.lpstrInitialDir = startDir.GetString();
    if (!title.IsEmpty()) dlg.m_ofn.lpstrTitle = title.GetString();
    if (dlg.DoModal() != IDOK) return FALSE;
    fileName = dlg.GetPathName();
    if (row->pRememberedDir) {
        *row->pRememberedDir = DirectoryOf(fileName);
    }
    if (fileName.Find(ext) < 0) fileName += ext;
    return TRUE;
}
