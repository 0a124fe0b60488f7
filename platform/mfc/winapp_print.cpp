// The application's print dialog, which carries the chosen printer from one
// print job to the next.
#include "mfc/commdlg_print.h"
#include "mfc/doc_document.h"
#include "mfc/frame_wnd.h"
#include "mfc/view_view.h"
#include "mfc/winapp.h"

#include <optional>

namespace {
// The document a print dialog is shown for: its parent view's, or the
// active one of its parent frame.
CDocument* PrintedDocument(const CPrintDialog& pd) {
    if (auto* view = dynamic_cast<CView*>(pd.m_pParentWnd)) return view->GetDocument();
    if (auto* frame = dynamic_cast<CFrameWnd*>(pd.m_pParentWnd)) return frame->GetActiveDocument();
    return nullptr;
}
} // namespace

int CWinApp::DoPrintDialog(CPrintDialog* pPD) {
    if (!pPD) return IDCANCEL;
    pPD->m_pd.hDevMode = m_hDevMode;
    pPD->m_pd.hDevNames = m_hDevNames;
    // A PDF file is proposed under the document's title.
    std::optional<qx::PrintDocumentScope> document;
    if (CDocument* doc = PrintedDocument(*pPD)) document.emplace(doc->GetTitle().GetString());
    INT_PTR result = pPD->DoModal();
    // The dialog may have replaced the blocks: the application keeps the
    // current ones (the dialog does not free them).
    m_hDevMode = pPD->m_pd.hDevMode;
    m_hDevNames = pPD->m_pd.hDevNames;
    return (int)result;
}
