// The application's commands: opening files through the program's file
// types, the result documents, the manual, the decode pane's orientation.
#include "hmdidocmanager.h"
#include "mainfrm.h"
#include "opensubdlg.h"
#include "pathtext.h"
#include "resource.h"
#include "setdocument.h"
#include "tracemdidoc.h"
#include "zodovmdi.h"

#include <afxdlgs.h>
#include <shellapi.h>
#include <shlobj.h>

// Chooses a file and hands it to OpenDocumentFile. nFilterId picks both the preselected type and
// the starting folder; rows and dirs run in parallel, so a new type needs an entry at the same
// index in both and a wider loop bound.
void CZodovMDIApp::OpenWithDialog(UINT nFilterId) {
    const UINT rows[] = {IDS_FILTER_QTF, IDS_FILTER_HMP, IDS_FILTER_ALL_TYPES};
    CString* dirs[] = {&m_strQtfDir, &m_strHmpDir, &m_strOpenFile};
    CString filter;
    int selected = 3, position = 0;
    CString startDir = m_strOpenFile;
    for (int i = 0; i < 3; ++i) {
        CString text;
        if (!text.LoadString(rows[i])) continue;
        // Counts only texts that loaded, because nFilterIndex is 1-based over the rows really in
        // the list. If the first text fails to load, the IDS_FILTER_HMP row gets index 1, not 2.
        ++position;
        filter += text;
        if (rows[i] == nFilterId) {
            selected = position;
            startDir = *dirs[i];
        }
    }
    CString all;
    if (!all.LoadString(AFX_IDS_ALLFILTER)) all = u"All Files (*.*)";
    // lpstrFilter takes pairs of NUL-ended strings with one more NUL after the last. Newlines
    // stand in for the NULs until the Replace, so the resource texts must bring their own closing
    // newline.
    filter += all + u"\n*.*\n\n";
    filter.Replace(u'\n', u'\0');

    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_EXPLORER, nullptr,
                    AfxGetMainWnd());
    // m_ofn keeps bare pointers, so filter and startDir must stay alive and unchanged until the
    // dialog has closed.
    dlg.m_ofn.lpstrFilter = filter.GetString();
    dlg.m_ofn.nFilterIndex = (DWORD)selected;
    dlg.m_ofn.lpstrInitialDir = startDir.GetString();
    // Trace files get the panel with the window set and the filter file.
    const bool withPanel = nFilterId == IDS_FILTER_QTF || nFilterId == IDS_FILTER_ALL_TYPES;
    COpenSubDlg panel;
    // Emptied first, so a path left by an earlier opening cannot apply to this one.
    m_strOpenFilterPath.Empty();
    if ((withPanel ? panel.Run(dlg, m_strFltDir, m_strOpenFilterPath) : (int)dlg.DoModal()) != IDOK) return;
    CString path = dlg.GetPathName();
    // A folder is remembered only after its document opened. It goes to m_strOpenFile for all
    // three types; m_strQtfDir and m_strHmpDir stay as they are.
    if (!OpenDocumentFile(path)) return;
    CString dir = DirectoryOf(path);
    if (dir == m_strOpenFile) return;
    m_strOpenFile = dir;
    CRegStorage reg;
    if (reg.Open(FALSE) && reg.OpenSubKey(u"Directory")) reg.WriteString(u"OpenFile", m_strOpenFile);
}

void CZodovMDIApp::OnFileOpenAny() {
    OpenWithDialog(IDS_FILTER_ALL_TYPES);
}

void CZodovMDIApp::OnFileOpenTrace() {
    OpenWithDialog(IDS_FILTER_QTF);
}

void CZodovMDIApp::OnFileOpenHmp() {
    OpenWithDialog(IDS_FILTER_HMP);
}

void CZodovMDIApp::OnUpdateFileOpenHmp(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pMessDll != nullptr);
}

// ---- result documents ---------------------------------------------------------------------

CDocument* CZodovMDIApp::NewResultDocument() {
    CDocTemplate* pTemplate = GetResultTemplate();
    // A null path makes the template create a new, untitled document. The result is null without a
    // template or when creation fails.
    return pTemplate ? pTemplate->OpenDocumentFile(nullptr, TRUE) : nullptr;
}

void CZodovMDIApp::OnSaveAllResults() {
    SaveAllResults();
}

void CZodovMDIApp::OnCloseAllResults() {
    CloseAllResults();
}

void CZodovMDIApp::SaveAllResults() {
    CDocTemplate* pTemplate = GetResultTemplate();
    if (!pTemplate) return;
    // Taken first: saving and closing changes the template's list.
    CPtrArray docs;
    for (POSITION pos = pTemplate->GetFirstDocPosition(); pos;)
        docs.Add(pTemplate->GetNextDoc(pos));
    for (INT_PTR i = 0; i < docs.GetSize(); ++i) {
        // The array holds void pointers made from CDocument*, so each must be cast back to exactly
        // that type before the checked cast down.
        auto* pDoc = dynamic_cast<CSetDocument*>(static_cast<CDocument*>(docs[i]));
        if (!pDoc) continue;
        CString name = pDoc->GetAutoSaveName(u".hmp");
        if (::GetFileAttributesW(name) != INVALID_FILE_ATTRIBUTES) {
            AfxMessageBox(IDS_FILE_EXISTS, MB_OK);
            CFileDialog dlg(FALSE, u"hmp", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                            u"Hmp Files (*.hmp)|*.hmp|All Files (*.*)|*.*||", AfxGetMainWnd());
            dlg.m_ofn.lpstrInitialDir = m_strHmpDir.GetString();
            // Cancelling ends the whole run: with three documents and a cancel at the second, the
            // first is already saved and closed, the other two stay open.
            if (dlg.DoModal() != IDOK) return;
            name = dlg.GetPathName();
        }
        // A protocol whose save failed (the user was told) stays open.
        if (pDoc->OnSaveDocument(name)) pDoc->OnCloseDocument();
    }
}

void CZodovMDIApp::CloseAllResults() {
    CDocTemplate* pTemplate = GetResultTemplate();
    if (!pTemplate) return;
    // Copied before closing, since a closed document leaves the template's list and would upset a
    // walk still in progress.
    CPtrArray docs;
    for (POSITION pos = pTemplate->GetFirstDocPosition(); pos;)
        docs.Add(pTemplate->GetNextDoc(pos));
    for (INT_PTR i = 0; i < docs.GetSize(); ++i)
        static_cast<CDocument*>(docs[i])->OnCloseDocument();
}

// ---- the rest -----------------------------------------------------------------------------

void CZodovMDIApp::OnOpenManual() {
    CString program = ProgramPath();
    if (program.IsEmpty()) return;
    // The name is joined on directly, so this relies on DirectoryOf keeping the final separator.
    CString manual = DirectoryOf(program) + u"Quorix_Manual.pdf";
    if (::GetFileAttributesW(manual) == INVALID_FILE_ATTRIBUTES) {
        CString text;
        text.Format(IDS_NO_MANUAL, ShownPath(manual).GetString());
        AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
        return;
    }
    ::ShellExecuteW(nullptr, u"open", manual, nullptr, nullptr, SW_SHOWNORMAL);
}

void CZodovMDIApp::OnOfflineConfig() {
    if (auto* pFrame = dynamic_cast<CMainFrame*>(m_pMainWnd)) pFrame->OpenOfflineLinkset();
}

void CZodovMDIApp::OnNewTraceWindow() {
    // Sent as a menu command to the main window, which handles it before SendMessage returns.
    if (m_pMainWnd) m_pMainWnd->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
}

void CZodovMDIApp::OnUpdateNewTraceWindow(CCmdUI* pCmdUI) {
    auto* pFrame = dynamic_cast<CMDIFrameWnd*>(m_pMainWnd);
    CMDIChildWnd* pChild = pFrame ? pFrame->MDIGetActive() : nullptr;
    CDocument* pDoc = pChild ? pChild->GetActiveDocument() : nullptr;
    pCmdUI->Enable(dynamic_cast<CTraceMDIDoc*>(pDoc) != nullptr);
}

void CZodovMDIApp::OnDecodeHorizontal() {
    // Any nonzero value becomes 0, and 0 becomes 1. The switch holds for this run even when the
    // key cannot be opened.
    m_dwDecHori = !m_dwDecHori;
    auto* pFrame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    if (pFrame && pFrame->m_reg.OpenVersionKey()) pFrame->m_reg.WriteDword(u"DecHori", m_dwDecHori);
}

void CZodovMDIApp::OnUpdateDecodeHorizontal(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_dwDecHori ? 1 : 0);
}

void CZodovMDIApp::OnUpdateAutoSaveSettings(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck((m_dwAutoSaveTimeEnabled || m_dwAutoSaveFrameEnable) ? 1 : 0);
}

void CZodovMDIApp::OnFilePrintSetup() {
    CPrintDialog dlg(TRUE);
    // DoPrintDialog, unlike a plain DoModal, keeps the chosen printer as the application's current
    // one.
    DoPrintDialog(&dlg);
}
