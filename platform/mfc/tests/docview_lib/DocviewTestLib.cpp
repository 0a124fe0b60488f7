// A library that adds a document type to the program that loads it: its
// own document, child frame and view classes, its resources (document
// string, menu) and one export that creates the template and hands it to
// the application's document manager.
#include "afxwin.h"
#include "mfc/frame_mdi.h"
#include "win/module_exports.h"
#include "win/resources.h"

namespace {

enum { IDR_RESULTTYPE = 7000, ID_RESULT_MARK = 7001 };

const qx::StringTableEntry kStrings[] = {
    {IDR_RESULTTYPE, u"\nResult\nResult\nResult Files (*.res)\n.res\nDocviewTest.Result\nResult File"},
};

const qx::MenuEntry kResultMenu[] = {
    qx::Popup(u"&File"), qx::Item(u"&New", ID_FILE_NEW), qx::Item(u"&Close", ID_FILE_CLOSE),
    qx::EndPopup(),      qx::Popup(u"&Result"),          qx::Item(u"&Mark", ID_RESULT_MARK),
    qx::EndPopup(),      qx::Popup(u"&Window"),          qx::Item(u"&Cascade", ID_WINDOW_CASCADE),
    qx::EndPopup(),
};

} // namespace

QX_STRING_TABLE(kStrings);
QX_MENU(IDR_RESULTTYPE, kResultMenu);

// A toolbar the host loads from this library's resources.
const WORD kResultButtons[] = {ID_FILE_NEW, ID_SEPARATOR, ID_RESULT_MARK};
QX_TOOLBAR(IDR_RESULTTYPE, 16, 15, kResultButtons);

class CResultDoc : public CDocument {
    DECLARE_DYNCREATE(CResultDoc)

public:
    int m_marks = 0;

protected:
    afx_msg void OnMark() { ++m_marks; }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CResultDoc, CDocument)
BEGIN_MESSAGE_MAP(CResultDoc, CDocument)
ON_COMMAND(ID_RESULT_MARK, OnMark)
END_MESSAGE_MAP()

class CResultView : public CView {
    DECLARE_DYNCREATE(CResultView)

public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CResultView, CView)

class CResultFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CResultFrame)
};
IMPLEMENT_DYNCREATE(CResultFrame, CMDIChildWnd)

extern "C" {
// Creates the template (resources of this library), adds it to the
// application; FALSE without an application.
QX_EXPORT BOOL DocviewAnnounce(CMultiDocTemplate** ppTemplate) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CWinApp* app = AfxGetApp();
    if (!app) return FALSE;
    auto* pTemplate = new CMultiDocTemplate(IDR_RESULTTYPE, RUNTIME_CLASS(CResultDoc),
                                            RUNTIME_CLASS(CResultFrame), RUNTIME_CLASS(CResultView));
    app->AddDocTemplate(pTemplate);
    if (ppTemplate) *ppTemplate = pTemplate;
    return TRUE;
}
// The library's module handle.
QX_EXPORT HMODULE DocviewModule() {
    return AfxGetStaticModuleState()->m_hCurrentInstanceHandle;
}
// How many marks the document got (the library's own class).
QX_EXPORT int DocviewMarks(CDocument* pDoc) {
    auto* pResult = dynamic_cast<CResultDoc*>(pDoc);
    return pResult ? pResult->m_marks : -1;
}
}
