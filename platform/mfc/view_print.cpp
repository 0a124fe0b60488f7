// One print job, and the view's print loop with
// the "Printing" window that can cancel it.
#include "mfc/view_print.h"

#include "mfc/doc_document.h"
#include "mfc/frame_wnd.h"
#include "mfc/gdiobj.h"
#include "mfc/winapp.h"
#include "ui/cdlg_print.h"

// ---- CPrintInfo ----------------------------------------------------------------------------------

CPrintInfo::CPrintInfo()
    : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_HIDEPRINTTOFILE | PD_NOSELECTION)),
      m_bDirect(FALSE), m_bPreview(FALSE), m_bContinuePrinting(TRUE), m_nCurPage(1), m_nNumPreviewPages(0),
      m_lpUserData(nullptr), m_nOffsetPage(0), m_bDocObject(FALSE), m_nJobNumber(0) {
    m_strPageDesc = u"Page %u\nPages %u-%u\n";
}

CPrintInfo::~CPrintInfo() {
    // The job's printer DC and the dialog's blocks go with it; the blocks
    // the application keeps for the next job stay.
    if (m_pPD->m_pd.hDC) ::DeleteDC(m_pPD->m_pd.hDC);
    CWinApp* app = AfxGetApp();
    if (m_pPD->m_pd.hDevMode && !(app && app->m_hDevMode == m_pPD->m_pd.hDevMode))
        ::GlobalFree(m_pPD->m_pd.hDevMode);
    if (m_pPD->m_pd.hDevNames && !(app && app->m_hDevNames == m_pPD->m_pd.hDevNames))
        ::GlobalFree(m_pPD->m_pd.hDevNames);
    delete m_pPD;
}

// ---- the view's side ----------------------------------------------------------------------------

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) {
    return DoPreparePrinting(pInfo);
}

namespace {

constexpr const char16_t* kNoPrinterAnswer =
    u"The printer system did not answer, so the printer to print on is not known.\n\n"
    u"Choose the printer in the print dialog?";

// The printer of a job without the print dialog: the one the user chose last
// in this program (its blocks copied for the job), else the printer
// system's default. A PDF file takes a free name when it is written.
enum class Printer { Ready, Failed, NoAnswer };
Printer PrinterWithoutDialog(CPrintDialog& pd, HWND owner) {
    qx::cdlg::PrintTarget t;
    CWinApp* app = AfxGetApp();
    if (app && qx::cdlg::ReadDevBlocks(app->m_hDevMode, app->m_hDevNames, &t)) {
        pd.m_pd.hDevMode = qx::cdlg::MakeDevMode(t);
        pd.m_pd.hDevNames = qx::cdlg::MakeDevNames(t, false);
    } else {
        pd.m_pd.hwndOwner = owner;
        if (!pd.GetDefaults())
            return CommDlgExtendedError() == PDERR_NODEFAULTPRN ? Printer::NoAnswer : Printer::Failed;
        if (pd.m_pd.hDC) return Printer::Ready; // made for the default
        if (!qx::cdlg::ReadDevBlocks(pd.m_pd.hDevMode, pd.m_pd.hDevNames, &t)) return Printer::Failed;
    }
    t.freeName = t.printer == qx::kPdfPrinterName;
    pd.m_pd.hDC = qx::cdlg::CreateTargetDC(t);
    return pd.m_pd.hDC ? Printer::Ready : Printer::Failed;
}

} // namespace

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
    CPrintDialog* pPD = pInfo->m_pPD;
    // The page range the view announced is the dialog's too.
    pPD->m_pd.nFromPage = (WORD)pInfo->GetMinPage();
    pPD->m_pd.nToPage = (WORD)pInfo->GetMaxPage();
    bool dialog = !pInfo->m_bPreview && !pInfo->m_bDirect;
    if (!dialog) {
        // Never a file in place of the printer meant: when the printer
        // system does not answer, the user is told and may choose.
        const Printer printer = PrinterWithoutDialog(*pPD, m_hWnd);
        if (printer == Printer::Failed) {
            AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
            return FALSE;
        }
        if (printer == Printer::NoAnswer) {
            if (AfxMessageBox(kNoPrinterAnswer, MB_YESNO | MB_ICONQUESTION) != IDYES) return FALSE;
            dialog = true;
        }
    }
    if (dialog) {
        pPD->m_pParentWnd = this;
        CWinApp* pApp = AfxGetApp();
        INT_PTR result = pApp ? pApp->DoPrintDialog(pPD) : pPD->DoModal();
        if (result != IDOK) return FALSE;
        // Chosen in the dialog: the preview shows, and the job prints.
        pInfo->m_bDirect = FALSE;
    }
    if (!pPD->GetPrinterDC() && !pPD->CreatePrinterDC()) return FALSE;
    return TRUE;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* pDC, CPrintInfo*) {
    OnDraw(pDC);
}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

namespace {
// The modeless "Printing" window: the document's name and Cancel.
class CPrintingDialog : public CWnd {
public:
    BOOL m_bAborted = FALSE;
    BOOL CreateFor(CWnd* pOwner, const CString& docName) {
        CRect rc(0, 0, 300, 110);
        CString caption = AfxGetAppName();
        if (!CreateEx(WS_EX_DLGMODALFRAME, AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_BTNFACE + 1)),
                      caption, WS_POPUP | WS_CAPTION, rc, pOwner, 0))
            return FALSE;
        CString text = u"Printing\n" + docName;
        ::CreateWindowExW(0, u"Static", text, WS_CHILD | WS_VISIBLE | SS_CENTER, 10, 10, 270, 34, m_hWnd,
                          (HMENU)(UINT_PTR)0xFFFF, nullptr, nullptr);
        ::CreateWindowExW(0, u"Button", u"Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 110,
                          50, 75, 23, m_hWnd, (HMENU)(UINT_PTR)IDCANCEL, nullptr, nullptr);
        CenterWindow(pOwner);
        ShowWindow(SW_SHOW);
        UpdateWindow();
        return TRUE;
    }

protected:
    afx_msg void OnCancel() { m_bAborted = TRUE; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPrintingDialog, CWnd)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

// Lets the "Printing" window take its clicks between pages.
void PumpPrintingMessages(CPrintingDialog& dlg) {
    MSG msg;
    while (!dlg.m_bAborted && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        if (!::IsDialogMessageW(dlg.m_hWnd, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}
} // namespace

void CView::OnFilePrint() {
    CPrintInfo printInfo;
    const MSG* pMsg = GetCurrentMessage();
    if (pMsg && pMsg->message == WM_COMMAND && LOWORD(pMsg->wParam) == ID_FILE_PRINT_DIRECT)
        printInfo.m_bDirect = TRUE;
    // Printing from the command line prints without asking.
    if (CWinApp* app = AfxGetApp(); app && app->m_pCmdInfo) printInfo.m_bDirect = TRUE;
    if (!OnPreparePrinting(&printInfo)) return;
    HDC hdc = printInfo.m_pPD->GetPrinterDC();
    if (!hdc) {
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
        return;
    }
    CDC dcPrint;
    dcPrint.Attach(hdc);
    dcPrint.m_bPrinting = TRUE;
    OnBeginPrinting(&dcPrint, &printInfo);

    CString title = m_pDocument ? m_pDocument->GetTitle() : CString();
    DOCINFOW docInfo{};
    docInfo.cbSize = sizeof(docInfo);
    docInfo.lpszDocName = title;

    // The frame waits while the job runs; the "Printing" window can stop it.
    CWnd* pTop = GetTopLevelParent();
    BOOL bEnabledTop = pTop && pTop->IsWindowEnabled();
    CPrintingDialog dlgPrinting;
    dlgPrinting.CreateFor(pTop, title);
    if (pTop) pTop->EnableWindow(FALSE);

    BOOL bError = FALSE;
    if (dcPrint.StartDoc(&docInfo) <= 0) {
        bError = TRUE;
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
    } else {
        UINT nEndPage = printInfo.GetToPage();
        for (printInfo.m_nCurPage = printInfo.GetFromPage(); printInfo.m_nCurPage <= nEndPage;
             printInfo.m_nCurPage++) {
            OnPrepareDC(&dcPrint, &printInfo);
            if (!printInfo.m_bContinuePrinting) break;
            PumpPrintingMessages(dlgPrinting);
            if (dlgPrinting.m_bAborted) {
                bError = TRUE;
                break;
            }
            printInfo.m_rectDraw.SetRect(0, 0, dcPrint.GetDeviceCaps(HORZRES),
                                         dcPrint.GetDeviceCaps(VERTRES));
            dcPrint.DPtoLP(&printInfo.m_rectDraw);
            if (dcPrint.StartPage() <= 0) {
                bError = TRUE;
                break;
            }
            OnPrint(&dcPrint, &printInfo);
            if (dcPrint.EndPage() <= 0) {
                bError = TRUE;
                break;
            }
        }
        if (bError)
            dcPrint.AbortDoc();
        else
            dcPrint.EndDoc();
    }
    if (pTop && bEnabledTop) pTop->EnableWindow(TRUE);
    dlgPrinting.DestroyWindow();
    OnEndPrinting(&dcPrint, &printInfo);
    dcPrint.Detach(); // the print dialog's DC; it deletes it
}
