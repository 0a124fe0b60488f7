// Document templates: the document string, creating documents and their
// frames, multi- and single-document templates.
#include "mfc/doc_template.h"

#include "mfc/doc_document.h"
#include "mfc/frame_wnd.h"
#include "mfc/module_state.h"
#include "mfc/view_view.h"
#include "mfc/winapp.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

BOOL AFXAPI AfxExtractSubString(CString& rString, LPCTSTR lpszFullString, int iSubString, TCHAR chSep) {
    // Cleared before the source is read, so lpszFullString must not point into rString itself.
    rString.Empty();
    if (!lpszFullString || iSubString < 0) return FALSE;
    const TCHAR* p = lpszFullString;
    for (; iSubString > 0; --iSubString) {
        while (*p && *p != chSep)
            ++p;
        // The text ended before the wanted part began. An empty part is different: in "a;;b" part
        // 1 is empty yet gives TRUE, while part 3 gives FALSE. Callers that loop until FALSE rely
        // on this to pass over empty parts.
        if (!*p) return FALSE;
        ++p;
    }
    const TCHAR* end = p;
    while (*end && *end != chSep)
        ++end;
    rString = CString(p, (int)(end - p));
    return TRUE;
}

// Takes the resource handle current at construction, so a template made inside a library has to be
// constructed while that library's handle is set. Later loads use m_hInstance whatever the current
// handle is.
CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass), m_hInstance(AfxGetResourceHandle()), m_bAutoDelete(TRUE) {}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate() {
    // Loads only while the string is empty, so the call from a derived constructor and the one
    // from CDocManager::AddDocTemplate can both be made.
    if (m_strDocStrings.IsEmpty()) m_strDocStrings.LoadString(m_hInstance, m_nIDResource);
}

void CDocTemplate::AddDocument(CDocument* pDoc) {
    // The base only sets the back pointer; the derived templates extend this to record the
    // document in their list or single slot.
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
    pDoc->m_pDocTemplate = nullptr;
}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
    rString.Empty();
    return AfxExtractSubString(rString, m_strDocStrings, (int)index, u'\n');
}

namespace {
bool EndsWithNoCase(const CString& s, const CString& end) {
    return end.GetLength() <= s.GetLength() && s.Right(end.GetLength()).CompareNoCase(end) == 0;
}
// Treats both slash styles as equal, so "C:\d\a.txt" matches "C:/d/a.txt". Letter case still
// counts, unlike in the extension test above, and relative paths are not resolved.
bool SamePath(const CString& a, const CString& b) {
    CString x = a, y = b;
    x.Replace(u'\\', u'/');
    y.Replace(u'\\', u'/');
    return x == y;
}
} // namespace

// Checks open documents before extensions, because yesAlreadyOpen has to outrank a mere extension
// match for the caller to reuse the document.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch) {
    rpDocMatch = nullptr;
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        CDocument* pDoc = GetNextDoc(pos);
        if (SamePath(pDoc->GetPathName(), lpszPathName)) {
            rpDocMatch = pDoc;
            return yesAlreadyOpen;
        }
    }
    // The extension part may list several ("*.a;*.b" or ".a;.b").
    CString exts;
    if (GetDocString(exts, filterExt) && !exts.IsEmpty()) {
        CString one;
        for (int i = 0; AfxExtractSubString(one, exts, i, u';'); ++i) {
            one.Trim();
            if (one.Left(1) == u"*") one = one.Mid(1);
            // The extension is compared as plain text at the end of the path, ignoring case:
            // "*.txt" becomes ".txt" and fits "NOTES.TXT".
            if (!one.IsEmpty() && EndsWithNoCase(lpszPathName, one)) return yesAttemptNative;
        }
    }
    // An unlisted extension is still accepted at a lower rank, so such a file can be opened when
    // no template claims it natively.
    return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument() {
    if (!m_pDocClass) return nullptr;
    auto* pDoc = static_cast<CDocument*>(m_pDocClass->CreateObject());
    if (!pDoc) return nullptr;
    // Virtual, so the new document is in the derived template's list or slot before it has a frame
    // or any content. The code that gets it must dispose of it on failure.
    AddDocument(pDoc);
    return pDoc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
    // Carries the document and view class to the frame's creation code. It lives on the stack, so
    // nothing may keep its address after LoadFrame returns.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (!m_pFrameClass) return nullptr;
    auto* pFrame = static_cast<CFrameWnd*>(m_pFrameClass->CreateObject());
    if (!pFrame) return nullptr;
    // The frame's resources come from the template's module.
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(m_hInstance);
    BOOL ok = pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context);
    AfxSetResourceHandle(previous);
    // A frame that failed to come up has deleted itself.
    return ok ? pFrame : nullptr;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

BOOL CDocTemplate::SaveAllModified() {
    // The first document that is neither saved nor discarded stops the walk, and FALSE tells the
    // caller to abandon the closing.
    for (POSITION pos = GetFirstDocPosition(); pos;)
        if (!GetNextDoc(pos)->SaveModified()) return FALSE;
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
    // Starts again from the head on each pass, because OnCloseDocument may delete the document and
    // remove its list node, which would leave a saved position invalid.
    while (POSITION pos = GetFirstDocPosition()) {
        CDocument* pDoc = GetNextDoc(pos);
        pDoc->OnCloseDocument();
        // A document that does not delete itself leaves the list here.
        POSITION again = GetFirstDocPosition();
        // pDoc may be gone by now, so it is compared by address and used only if the template
        // still lists it. Without this removal, a document that stays listed would keep the loop
        // running forever.
        if (again && GetNextDoc(again) == pDoc) RemoveDocument(pDoc);
    }
}

// ---- CMultiDocTemplate -----------------------------------------------------------------

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass), m_hMenuShared(nullptr),
      m_hAccelTable(nullptr), m_nUntitledCount(0) {
    LoadTemplate();
}

CMultiDocTemplate::~CMultiDocTemplate() {
    if (m_hMenuShared) ::DestroyMenu(m_hMenuShared);
}

void CMultiDocTemplate::LoadTemplate() {
    CDocTemplate::LoadTemplate();
    // The menu handle doubles as the "already loaded" mark, so a repeated call does not load a
    // second menu and lose the first.
    if (m_nIDResource && !m_hMenuShared) {
        m_hMenuShared = ::LoadMenuW(m_hInstance, MAKEINTRESOURCEW(m_nIDResource));
        m_hAccelTable = ::LoadAcceleratorsW(m_hInstance, MAKEINTRESOURCEW(m_nIDResource));
    }
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc) {
    CDocTemplate::AddDocument(pDoc);
    m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc) {
    CDocTemplate::RemoveDocument(pDoc);
    // A document that is not in the list is tolerated; its back pointer has been cleared all the
    // same.
    if (POSITION pos = m_docList.Find(pDoc)) m_docList.RemoveAt(pos);
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const {
    return m_docList.GetHeadPosition();
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const {
    return static_cast<CDocument*>(m_docList.GetNext(rPos));
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    CString title;
    if (!GetDocString(title, docName) || title.IsEmpty()) title.LoadString(AFX_IDS_UNTITLED);
    CString numbered;
    // Uses the count plus one without storing it: with the name "Draw" and a count of 2 the title
    // is "Draw3". OpenDocumentFile raises the count only after OnNewDocument succeeds, so a failed
    // attempt does not use up a number.
    numbered.Format(u"%s%u", (LPCTSTR)title, m_nUntitledCount + 1);
    pDocument->SetTitle(numbered);
}

// Creates document and frame first, then fills the document, and only then runs the initial
// update, so the views first update on finished content. A null path means a new document.
CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
    CDocument* pDocument = CreateNewDocument();
    if (!pDocument) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    BOOL bAutoDelete = pDocument->m_bAutoDelete;
    pDocument->m_bAutoDelete = FALSE; // a failed frame must not take the document with it
    CFrameWnd* pFrame = CreateNewFrame(pDocument, nullptr);
    // Restored before loading starts, since the failure paths below depend on the document going
    // away with its frame.
    pDocument->m_bAutoDelete = bAutoDelete;
    if (!pFrame) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        // Auto-delete was off while the frame was being made, so the document still exists and has
        // to be deleted here.
        delete pDocument;
        return nullptr;
    }
    if (lpszPathName == nullptr) {
        SetDefaultTitle(pDocument);
        if (!pDocument->OnNewDocument()) {
            pFrame->DestroyWindow();
            return nullptr;
        }
        ++m_nUntitledCount;
    } else {
        CWaitCursor wait;
        if (!pDocument->OnOpenDocument(lpszPathName)) {
            // The user was told; the frame takes the document with it.
            pFrame->DestroyWindow();
            return nullptr;
        }
        // Set only after a successful load, so a failed file never becomes the document's path; it
        // also replaces the title with the file name.
        pDocument->SetPathName(lpszPathName);
    }
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}

// ---- CSingleDocTemplate ----------------------------------------------------------------

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass), m_pOnlyDoc(nullptr) {
    LoadTemplate();
}

CSingleDocTemplate::~CSingleDocTemplate() = default;

void CSingleDocTemplate::AddDocument(CDocument* pDoc) {
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
    CDocTemplate::RemoveDocument(pDoc);
    // Clears the slot only for the document it holds, so removing some other document does not
    // lose the current one.
    if (m_pOnlyDoc == pDoc) m_pOnlyDoc = nullptr;
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const {
    // The position is just a non-null token, not a list node; it has meaning only to GetNextDoc
    // below, which turns it into the one document and ends the walk by setting it to null.
    return m_pOnlyDoc ? (POSITION)1 : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const {
    CDocument* pDoc = rPos == (POSITION)1 ? m_pOnlyDoc : nullptr;
    rPos = nullptr;
    return pDoc;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    CString title;
    if (!GetDocString(title, docName) || title.IsEmpty()) title.LoadString(AFX_IDS_UNTITLED);
    pDocument->SetTitle(title);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
    // The one document is reused: asked to save, then emptied and reloaded.
    CDocument* pDocument = m_pOnlyDoc;
    CFrameWnd* pFrame = nullptr;
    bool created = false;
    if (pDocument) {
        // A cancelled or failed save leaves the current document and its frame as they were.
        if (!pDocument->SaveModified()) return nullptr;
        POSITION pos = pDocument->GetFirstViewPosition();
        // The existing frame is found through the first view; a document without views leaves
        // pFrame null, and the update at the end is then skipped.
        if (pos) pFrame = pDocument->GetNextView(pos)->GetParentFrame();
    } else {
        pDocument = CreateNewDocument();
        if (!pDocument) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            return nullptr;
        }
        created = true;
        BOOL bAutoDelete = pDocument->m_bAutoDelete;
        // Turned off while the frame is made, so that a frame failure leaves the document for the
        // explicit delete below instead of destroying it twice.
        pDocument->m_bAutoDelete = FALSE;
        pFrame = CreateNewFrame(pDocument, nullptr);
        pDocument->m_bAutoDelete = bAutoDelete;
        if (!pFrame) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            delete pDocument;
            return nullptr;
        }
    }
    if (lpszPathName == nullptr) {
        SetDefaultTitle(pDocument);
        if (!pDocument->OnNewDocument()) {
            // Only a frame made by this call is destroyed. A reused one stays, as it may be the
            // program's main window.
            if (created) pFrame->DestroyWindow();
            return nullptr;
        }
    } else {
        CWaitCursor wait;
        if (!pDocument->OnOpenDocument(lpszPathName)) {
            if (created) pFrame->DestroyWindow();
            return nullptr;
        }
        pDocument->SetPathName(lpszPathName);
    }
    if (pFrame) {
        CWinApp* app = AfxGetApp();
        // The first frame becomes the main window if the application has none yet; this is done
        // before the initial update, so code run by that update can already find it.
        if (created && app && !app->m_pMainWnd) app->m_pMainWnd = pFrame;
        InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    }
    return pDocument;
}
