// CDocument: views, titles, open, save (through a temporary file), close.
#include "mfc/doc_document.h"

#include "mfc/archive.h"
#include "mfc/doc_manager.h"
#include "mfc/file.h"
#include "mfc/file_exception.h"
#include "mfc/frame_wnd.h"
#include "mfc/view_view.h"
#include "mfc/winapp.h"
#include "win/files.h"
#include "win/random_bits.h"


// Keeps a document in step with its list of views and with its file on disk. Save commands lead
// through DoSave to OnSaveDocument, which runs Serialize on a storing archive; OnOpenDocument runs
// the same Serialize on a loading one. AddView and RemoveView change m_viewList and the view's
// m_pDocument together, then call OnChangedViewList, which renumbers the frames or closes the
// document when no view is left. Closing deletes the object when m_bAutoDelete is set, so a caller
// must not touch the document after removing its last view or closing it.
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument()
    : m_pDocTemplate(nullptr), m_bModified(FALSE), m_bAutoDelete(TRUE), m_bEmbedded(FALSE) {}

CDocument::~CDocument() {
    // Views still attached lose their document; the template forgets it.
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;)
        static_cast<CView*>(m_viewList.GetNext(pos))->m_pDocument = nullptr;
    // Emptied directly and not through RemoveView, which would reach OnChangedViewList and start a
    // second close and delete from inside the destructor.
    m_viewList.RemoveAll();
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The document's own map comes first; the template sees only what the document leaves
    // unhandled.
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::SetTitle(LPCTSTR lpszTitle) {
    m_strTitle = lpszTitle;
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU) {
    m_strPathName = lpszPathName;
    // The title is the file name without its folder.
    CString name = m_strPathName;
    // ReverseFind gives -1 for a missing separator, so the larger result is the last separator of
    // either kind. For "C:\docs\a.txt" it is 7, and Mid(8) gives "a.txt"; with -1 the whole name
    // is the title.
    int slash = std::max(name.ReverseFind(u'\\'), name.ReverseFind(u'/'));
    SetTitle(slash >= 0 ? name.Mid(slash + 1) : name);
    if (bAddToMRU)
        if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(m_strPathName);
}

// ---- views ----------------------------------------------------------------------------

POSITION CDocument::GetFirstViewPosition() const {
    return m_viewList.GetHeadPosition();
}

CView* CDocument::GetNextView(POSITION& rPosition) const {
    return static_cast<CView*>(m_viewList.GetNext(rPosition));
}

void CDocument::AddView(CView* pView) {
    // A view already attached here is ignored, so the list never gets it twice from this method.
    if (!pView || pView->m_pDocument == this) return;
    // A view belongs to one document at a time. Taking the last view from an automatic document
    // closes and deletes that document.
    if (pView->m_pDocument) pView->m_pDocument->RemoveView(pView);
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
    if (!pView || pView->m_pDocument != this) return;
    if (POSITION pos = m_viewList.Find(pView)) m_viewList.RemoveAt(pos);
    pView->m_pDocument = nullptr;
    // May delete this document, so nothing may follow that uses a member.
    OnChangedViewList();
}

void CDocument::OnChangedViewList() {
    // The last view gone closes an automatic document.
    if (m_viewList.IsEmpty() && m_bAutoDelete) {
        OnCloseDocument();
        // The document may already be deleted here; going on to UpdateFrameCounts would read freed
        // memory.
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        // Moves pos on before OnUpdate runs, so a view that detaches itself during its update does
        // not break the walk. A null pSender updates every view.
        CView* pView = GetNextView(pos);
        if (pView != pSender) pView->OnUpdate(pSender, lHint, pHint);
    }
}

void CDocument::UpdateFrameCounts() {
    // Number the frames that show this document (":1", ":2") when there is
    // more than one, then let them retitle themselves.
    CPtrList frames;
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CView* pView = GetNextView(pos);
        // Views without a window, or hidden ones, do not make their frame count.
        if (!qx::SafeHwnd(pView) || !pView->IsWindowVisible()) continue;
        CFrameWnd* pFrame = pView->GetParentFrame();
        // Several views can share one frame, as in a splitter; Find makes that frame count once.
        if (pFrame && !frames.Find(pFrame)) frames.AddTail(pFrame);
    }
    int nFrames = (int)frames.GetCount();
    int n = 1;
    for (POSITION pos = frames.GetHeadPosition(); pos;) {
        auto* pFrame = static_cast<CFrameWnd*>(frames.GetNext(pos));
        // A single frame gets 0, meaning no number; three frames get 1, 2 and 3 in the order of
        // their views.
        pFrame->m_nWindow = nFrames == 1 ? 0 : n++;
        pFrame->OnUpdateFrameTitle(TRUE);
    }
}

// ---- life cycle -------------------------------------------------------------------------

void CDocument::DeleteContents() {}

void CDocument::Serialize(CArchive&) {}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    // Without a path, the next save has to ask for a name.
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

// The caller owns the returned file and hands it back through ReleaseFile. On failure the result
// is null and the cause is in pError.
CFile* CDocument::GetFile(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    auto* pFile = new CFile;
    if (!pFile->Open(lpszFileName, nOpenFlags, pError)) {
        delete pFile;
        return nullptr;
    }
    return pFile;
}

// Close can throw, for instance when a last write fails. The delete is then skipped and the file
// still belongs to the caller, whose catch block releases it again with bAbort TRUE; Abort closes
// without throwing.
void CDocument::ReleaseFile(CFile* pFile, BOOL bAbort) {
    if (!pFile) return;
    if (bAbort)
        pFile->Abort();
    else
        pFile->Close();
    delete pFile;
}

void CDocument::ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault) {
    CString prompt;
    // The exception's own text is preferred; nIDPDefault serves only when there is no exception or
    // it has no text.
    if (e) {
        WCHAR text[512];
        if (e->GetErrorMessage(text, 512) && text[0]) prompt = text;
    }
    if (prompt.IsEmpty()) {
        if (lpszPathName && *lpszPathName && !bSaving)
            prompt.Format(u"%s\n%s", lpszPathName, (LPCTSTR)CString((LPCTSTR)(UINT_PTR)nIDPDefault));
        else
            prompt.LoadString(nIDPDefault);
    }
    AfxMessageBox(prompt, MB_ICONEXCLAMATION);
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName) {
    CFileException fe;
    CFile* pFile = GetFile(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe);
    if (!pFile) {
        ReportSaveLoadException(lpszPathName, &fe, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    // Reached only once the file is open, so a file that cannot be opened leaves the current
    // contents alone.
    DeleteContents();
    SetModifiedFlag(TRUE); // dirty while reading
    try {
        // bNoFlushOnDelete keeps the archive's destructor from touching the file while an
        // exception unwinds the block.
        CArchive ar(pFile, CArchive::load | CArchive::bNoFlushOnDelete);
        ar.m_pDocument = this;
        // An empty file opens as an empty document; Serialize would otherwise hit the end of the
        // file at its first read.
        if (pFile->GetLength() != 0) Serialize(ar);
        ar.Close();
        ReleaseFile(pFile, FALSE);
    } catch (CException* e) {
        ReleaseFile(pFile, TRUE);
        // Drops what was read before the failure, so that no half-loaded document remains.
        DeleteContents();
        ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

namespace {
// A new file beside lpszPathName with an unpredictable name, made
// exclusively; empty when none could be made.
CString TemporaryBeside(const CString& path, HANDLE& h) {
    int slash = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
    // The separator is kept. A bare file name gives an empty folder, so the temporary file lands
    // in the current directory, where the target goes too.
    CString folder = slash >= 0 ? path.Left(slash + 1) : CString();
    for (int attempt = 0; attempt < 16; ++attempt) {
        CString name;
        name.Format(u"%s~qx%016llx.tmp", (LPCTSTR)folder, static_cast<unsigned long long>(qx::UnpredictableBits()));
        h = ::CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) return name;
        // Only a name collision is worth another attempt; other errors, such as a missing folder
        // or denied access, would just repeat.
        if (::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    return CString();
}
} // namespace

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName) {
    // Written to a temporary file in the same folder, then renamed over the
    // old one: a failed save keeps the old file.
    HANDLE h = INVALID_HANDLE_VALUE;
    CString temp = TemporaryBeside(lpszPathName, h);
    if (temp.IsEmpty()) {
        CFileException fe(CFileException::OsErrorToException(::GetLastError()), (LONG)::GetLastError(),
                          lpszPathName);
        ReportSaveLoadException(lpszPathName, &fe, TRUE, AFX_IDP_INVALID_FILENAME);
        return FALSE;
    }
    auto* pFile = new CFile(h);
    // Failures while writing name the file the user saves, not the
    // temporary one.
    pFile->SetFilePath(lpszPathName);
    try {
        CArchive ar(pFile, CArchive::store | CArchive::bNoFlushOnDelete);
        ar.m_pDocument = this;
        Serialize(ar);
        ar.Close();
        // The archive is closed first to flush its buffer into the file, then the file itself,
        // which was opened without sharing and has to be closed before the rename.
        ReleaseFile(pFile, FALSE);
    } catch (CException* e) {
        ReleaseFile(pFile, TRUE);
        ::DeleteFileW(temp);
        ReportSaveLoadException(lpszPathName, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        return FALSE;
    }
    if (!::MoveFileExW(temp, lpszPathName, MOVEFILE_REPLACE_EXISTING)) {
        // Kept before DeleteFileW, which can overwrite the last error.
        LONG err = (LONG)::GetLastError();
        ::DeleteFileW(temp);
        CFileException fe(CFileException::OsErrorToException(err), err, lpszPathName);
        ReportSaveLoadException(lpszPathName, &fe, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument() {
    // Closing the frames deletes the views; the document must outlive them.
    BOOL bAutoDelete = m_bAutoDelete;
    // Keeps OnChangedViewList from calling back into this method when the last view goes.
    m_bAutoDelete = FALSE;
    while (!m_viewList.IsEmpty()) {
        // The head is read afresh on each pass, as destroying one frame can remove several views
        // at once.
        auto* pView = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame) {
            PreCloseFrame(pFrame);
            pFrame->DestroyWindow();
        } else {
            pView->DestroyWindow();
        }
        // A view without a window leaves the list all the same.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView) RemoveView(pView);
    }
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    // Must stay the last statement, as no member exists after it.
    if (m_bAutoDelete) delete this;
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrameArg) {
    // Another frame still shows the document: nothing to ask.
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CFrameWnd* pFrame = GetNextView(pos)->GetParentFrame();
        if (pFrame && pFrame != pFrameArg) return TRUE;
    }
    return SaveModified();
}

// TRUE means the caller may go on and discard the document. Answering no gives TRUE with the
// changes unsaved; answering yes gives the result of the save, so a cancelled file prompt or a
// failed write also stops the close.
BOOL CDocument::SaveModified() {
    if (!IsModified()) return TRUE;
    CString name = m_strPathName;
    if (name.IsEmpty()) {
        name = m_strTitle;
        if (name.IsEmpty()) name.LoadString(AFX_IDS_UNTITLED);
    } else {
        int slash = std::max(name.ReverseFind(u'\\'), name.ReverseFind(u'/'));
        if (slash >= 0) name = name.Mid(slash + 1);
    }
    CString prompt;
    AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;
    }
}

BOOL CDocument::DoFileSave() {
    // A document without a file, or whose file is read-only, asks for a name.
    DWORD attrs = m_strPathName.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(m_strPathName);
    // INVALID_FILE_ATTRIBUTES has all bits set, the read-only one included, so it is ruled out
    // first. A path whose file has vanished is therefore saved again under the same name.
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_READONLY)) return DoSave(nullptr);
    return DoSave(m_strPathName.IsEmpty() ? nullptr : (LPCTSTR)m_strPathName);
}

// An empty or null path prompts for one. With bReplace FALSE a copy is written and the document
// keeps its path and title.
BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace) {
    CString newName = lpszPathName ? lpszPathName : u"";
    if (newName.IsEmpty()) {
        newName = m_strPathName;
        if (bReplace && newName.IsEmpty()) {
            newName = m_strTitle;
            // A title is not a file name: cut what cannot be in one, add the
            // template's extension.
            int bad = newName.FindOneOf(u" #%;/\\");
            // "Report #3" is cut at the space, index 6, and becomes "Report".
            if (bad >= 0) newName = newName.Left(bad);
            CString ext;
            if (m_pDocTemplate && m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) &&
                !ext.IsEmpty()) {
                int semi = ext.Find(u';');
                // A template may list several extensions; ".txt;.text" adds just ".txt".
                if (semi >= 0) ext = ext.Left(semi);
                newName += ext;
            }
        }
        CWinApp* app = AfxGetApp();
        if (!app || !app->m_pDocManager ||
            !app->m_pDocManager->DoPromptFileName(
                newName, bReplace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                0x0004 /* OFN_HIDEREADONLY */ | 0x0800 /* OFN_PATHMUSTEXIST */, FALSE, m_pDocTemplate))
            return FALSE;
    }
    CWaitCursor wait;
    if (!OnSaveDocument(newName)) return FALSE;
    // Only after a successful save, so a failed one leaves the old path and title in place.
    if (bReplace) SetPathName(newName);
    return TRUE;
}

void CDocument::OnFileClose() {
    if (!SaveModified()) return;
    OnCloseDocument();
}

void CDocument::OnFileSave() {
    DoFileSave();
}

void CDocument::OnFileSaveAs() {
    DoSave(nullptr);
}
