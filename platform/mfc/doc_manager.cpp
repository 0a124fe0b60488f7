// CDocManager: templates, File New/Open, the file name prompt.
#include "mfc/doc_manager.h"

#include "mfc/dialog.h"
#include "mfc/doc_document.h"
#include "mfc/frame_wnd.h"
#include "mfc/view_view.h"
#include "mfc/winapp.h"
#include "ui/commdlg.h"

#include <vector>

IMPLEMENT_DYNAMIC(CDocManager, CObject)

namespace {

constexpr DWORD kOfnOverwritePrompt = OFN_OVERWRITEPROMPT;
constexpr DWORD kOfnFileMustExist = OFN_FILEMUSTEXIST;
constexpr DWORD kOfnAllowMultiSelect = OFN_ALLOWMULTISELECT;

// "Name (*.ext)\0*.ext\0" for a template with a filter, also remembering
// its first extension as the default.
void AppendFilter(CString& filter, CDocTemplate* pTemplate, CString* pDefaultExt) {
    // A template lacking either a filter name or an extension adds nothing, so the filter string
    // never gets a half pair that would shift the name/pattern order the dialog reads.
    CString name, ext;
    if (!pTemplate->GetDocString(name, CDocTemplate::filterName) || name.IsEmpty()) return;
    if (!pTemplate->GetDocString(ext, CDocTemplate::filterExt) || ext.IsEmpty()) return;
    CString patterns;
    CString one;
    for (int i = 0; AfxExtractSubString(one, ext, i, u';'); ++i) {
        one.Trim();
        if (one.IsEmpty()) continue;
        // The string resource may write an extension as "*.txt" or ".txt"; both are reduced to
        // ".txt" here and get the star back below.
        if (one.Left(1) == u"*") one = one.Mid(1);
        // Only an empty default is filled, so when several templates are appended in turn the
        // first usable extension wins; ".txt" is stored as "txt".
        if (pDefaultExt && pDefaultExt->IsEmpty()) *pDefaultExt = one.Mid(1); // without the dot
        if (!patterns.IsEmpty()) patterns += u';';
        // With ext "*.a; .b" the passes give "*.a" and then "*.a;*.b", the semicolon list the
        // dialog expects inside one filter entry.
        patterns += u"*" + one;
    }
    filter += name;
    filter += u'\0';
    filter += patterns;
    filter += u'\0';
}
// The "New" dialog: the kinds of document (their File New names); the one
// chosen, or null when cancelled.
constexpr int kNewTypeList = 100;
const qx::DialogItem kNewTypeItems[] = {
    qx::ListBox(kNewTypeList, 7, 7, 120, 70, WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY),
    qx::DefPushButton(u"OK", IDOK, 134, 7, 50, 14, WS_TABSTOP | WS_GROUP),
    qx::PushButton(u"Cancel", IDCANCEL, 134, 25, 50, 14, WS_TABSTOP),
};
const qx::DialogTemplate kNewTypeTemplate{
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 191,
    .cy = 84,
    .caption = u"New",
    .items = kNewTypeItems,
};

// Lists the templates by their File New name and keeps the template pointer as item data, so the
// choice does not depend on list index matching template order. m_pSelected stays null unless OK
// is taken with a selection.
class CNewTypeDlg : public CDialog {
public:
    explicit CNewTypeDlg(const CPtrList& templates) : m_templates(templates) {
        InitModalIndirect(&kNewTypeTemplate, nullptr);
    }
    CDocTemplate* m_pSelected = nullptr;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        HWND list = ::GetDlgItem(m_hWnd, kNewTypeList);
        for (POSITION pos = m_templates.GetHeadPosition(); pos;) {
            auto* pTemplate = static_cast<CDocTemplate*>(m_templates.GetNext(pos));
            CString name;
            // Templates without a File New name are left out of the chooser, which is why list
            // rows and positions in m_templates can differ.
            if (!pTemplate->GetDocString(name, CDocTemplate::fileNewName) || name.IsEmpty()) continue;
            int i = (int)::SendMessageW(list, LB_ADDSTRING, 0, (LPARAM)(LPCTSTR)name);
            ::SendMessageW(list, LB_SETITEMDATA, (WPARAM)i, (LPARAM)pTemplate);
        }
        ::SendMessageW(list, LB_SETCURSEL, 0, 0);
        return TRUE;
    }
    void OnOK() override {
        HWND list = ::GetDlgItem(m_hWnd, kNewTypeList);
        int sel = (int)::SendMessageW(list, LB_GETCURSEL, 0, 0);
        // LB_GETCURSEL gives -1 when nothing is selected; m_pSelected then stays null and
        // OnFileNew treats it like a cancel.
        if (sel >= 0) m_pSelected = (CDocTemplate*)::SendMessageW(list, LB_GETITEMDATA, (WPARAM)sel, 0);
        CDialog::OnOK();
    }
    afx_msg void OnDblClk() { OnOK(); }
    DECLARE_MESSAGE_MAP()

private:
    // Held by reference, so the list has to outlive the dialog; OnFileNew passes the manager's own
    // member.
    const CPtrList& m_templates;
};
BEGIN_MESSAGE_MAP(CNewTypeDlg, CDialog)
ON_LBN_DBLCLK(kNewTypeList, OnDblClk)
END_MESSAGE_MAP()

} // namespace

CDocManager::CDocManager() = default;

CDocManager::~CDocManager() {
    // Each template leaves the list before it is deleted, so the list never holds a dangling
    // pointer. One whose m_bAutoDelete is off is only dropped and stays with whoever made it.
    while (!m_templateList.IsEmpty()) {
        auto* pTemplate = static_cast<CDocTemplate*>(m_templateList.RemoveHead());
        if (pTemplate->m_bAutoDelete) delete pTemplate;
    }
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate) {
    // Adding the same template twice is ignored; a second entry would make the destructor delete
    // it twice.
    if (!pTemplate || m_templateList.Find(pTemplate)) return;
    // Does little for a template whose constructor has already loaded its strings, since
    // LoadTemplate skips what is present. The strings must be there before the GetDocString calls
    // below.
    pTemplate->LoadTemplate();
    m_templateList.AddTail(pTemplate);
    // A template with an extension and a file type id is a type the shell
    // opens with this program (registered by RegisterShellFileTypes).
    CString ext, id, name;
    CWinApp* app = AfxGetApp();
    if (app && pTemplate->GetDocString(id, CDocTemplate::regFileTypeId) && !id.IsEmpty() &&
        pTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty()) {
        pTemplate->GetDocString(name, CDocTemplate::regFileTypeName);
        // Only the first listed extension is registered, without its star: "*.abc;*.abd" becomes
        // ".abc".
        int semi = ext.Find(u';');
        if (semi >= 0) ext = ext.Left(semi);
        if (ext.Left(1) == u"*") ext = ext.Mid(1);
        app->AddShellFileType(ext, id, name);
    }
}

POSITION CDocManager::GetFirstDocTemplatePosition() const {
    return m_templateList.GetHeadPosition();
}

CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& pos) const {
    return static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
}

int CDocManager::GetOpenDocumentCount() {
    int n = 0;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        // GetNextDoc is called just to advance d; the document it returns is not needed for the
        // count.
        for (POSITION d = pTemplate->GetFirstDocPosition(); d; pTemplate->GetNextDoc(d))
            ++n;
    }
    return n;
}

void CDocManager::RegisterShellFileTypes(BOOL bCompat) {
    if (CWinApp* app = AfxGetApp()) app->RegisterShellFileTypes(bCompat);
}

void CDocManager::UnregisterShellFileTypes() {
    if (CWinApp* app = AfxGetApp()) app->UnregisterShellFileTypes();
}

// Builds the filter from one template or from the whole list, runs the Open or Save dialog on a
// local buffer and copies the result to fileName only on success. On cancel fileName keeps what
// the caller put in.
BOOL CDocManager::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                   CDocTemplate* pTemplate) {
    CString title;
    title.LoadString(nIDSTitle);
    CString filter, defaultExt;
    if (pTemplate) {
        AppendFilter(filter, pTemplate, &defaultExt);
    } else {
        for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
            AppendFilter(filter, GetNextDocTemplate(pos), &defaultExt);
    }
    CString all;
    all.LoadString(AFX_IDS_ALLFILTER);
    // The catch-all entry comes last, so with nFilterIndex 1 the dialog starts on the first
    // template's filter if there is one. The final appended null plus the string's own terminator
    // form the double null that ends the filter list.
    filter += all;
    filter += u'\0';
    filter += u"*.*";
    filter += u'\0';
    DWORD flags = lFlags | (bOpenFileDialog ? kOfnFileMustExist : kOfnOverwritePrompt);
    // With multiple selection the dialog would return a folder followed by separate
    // null-terminated names, and reading the buffer as one string below would yield only the
    // folder.
    flags &= ~kOfnAllowMultiSelect;
    std::vector<WCHAR> buffer(1024, 0);
    // Stops at 1023 characters, so the last element of the zeroed buffer remains as terminator; a
    // longer suggested name is cut.
    for (int i = 0; i < fileName.GetLength() && i < 1023; ++i)
        buffer[(size_t)i] = fileName[i];
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = qx::SafeHwnd(CWnd::GetSafeOwner(nullptr));
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = (DWORD)buffer.size();
    ofn.lpstrTitle = title.IsEmpty() ? nullptr : (LPCTSTR)title;
    ofn.lpstrDefExt = defaultExt.IsEmpty() ? nullptr : (LPCTSTR)defaultExt;
    ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING;
    BOOL ok = bOpenFileDialog ? ::GetOpenFileNameW(&ofn) : ::GetSaveFileNameW(&ofn);
    if (!ok) return FALSE;
    CString name = buffer.data();
    // Saving under a name without extension adds the template's.
    if (!bOpenFileDialog && !defaultExt.IsEmpty()) {
        // Only a dot after the last separator counts as an extension. In "C:\a.b\report" the last
        // separator is at 6, the search starts at 7 and finds none, so ".txt" is added for a
        // default of "txt". Without any separator both searches give -1 and the search starts at
        // 0.
        int slash = std::max(name.ReverseFind(u'\\'), name.ReverseFind(u'/'));
        if (name.Find(u'.', slash + 1) < 0) name += u"." + defaultExt;
    }
    fileName = name;
    return TRUE;
}

// Asks the templates in list order how well they fit the path. A document already open on it ends
// the search and is returned after its frame is activated; otherwise the best match opens the
// file.
CDocument* CDocManager::OpenDocumentFile(LPCTSTR lpszFileName) {
    if (!lpszFileName || !*lpszFileName) return nullptr;
    CDocTemplate* pBestTemplate = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    CDocument* pOpenDocument = nullptr;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        CDocument* pDoc = nullptr;
        CDocTemplate::Confidence match = pTemplate->MatchDocType(lpszFileName, pDoc);
        // The strict comparison lets the earlier template win a tie, so the order of
        // AddDocTemplate calls decides between templates that claim the same extension.
        if (match > bestMatch) {
            bestMatch = match;
            pBestTemplate = pTemplate;
        }
        if (match == CDocTemplate::yesAlreadyOpen) {
            pOpenDocument = pDoc;
            break;
        }
    }
    if (pOpenDocument) {
        // Already open: its first frame comes to the front.
        POSITION pos = pOpenDocument->GetFirstViewPosition();
        if (pos) {
            CView* pView = pOpenDocument->GetNextView(pos);
            if (CFrameWnd* pFrame = pView->GetParentFrame()) pFrame->ActivateFrame();
        }
        return pOpenDocument;
    }
    // CDocTemplate::MatchDocType answers at least yesAttemptForeign, so with that version this is
    // reached only when no template was added.
    if (!pBestTemplate) {
        AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC);
        return nullptr;
    }
    return pBestTemplate->OpenDocumentFile(lpszFileName);
}

BOOL CDocManager::SaveAllModified() {
    // Stops at the first template that reports a refusal; documents saved before that point stay
    // saved.
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
        if (!GetNextDocTemplate(pos)->SaveAllModified()) return FALSE;
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL bEndSession) {
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
        GetNextDocTemplate(pos)->CloseAllDocuments(bEndSession);
}

void CDocManager::OnFileNew() {
    if (m_templateList.IsEmpty()) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return;
    }
    auto* pTemplate = static_cast<CDocTemplate*>(m_templateList.GetHead());
    if (m_templateList.GetCount() > 1) {
        // Several kinds of documents: the user picks one.
        CNewTypeDlg dlg(m_templateList);
        pTemplate = dlg.DoModal() == IDOK ? dlg.m_pSelected : nullptr;
        // Null covers both a cancelled dialog and OK without a selection; either way no document
        // is created.
        if (!pTemplate) return;
    }
    // A null path is how a template is told to make a new, untitled document instead of loading
    // one.
    pTemplate->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen() {
    CString newName;
    // The null template makes the prompt offer the filters of the whole template list.
    if (!DoPromptFileName(newName, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | kOfnFileMustExist, TRUE, nullptr))
        return;
    AfxGetApp()->OpenDocumentFile(newName);
}
