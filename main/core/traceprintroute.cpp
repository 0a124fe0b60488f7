#include "traceprintroute.h"

#include "childfrm.h"
#include "graphtbdlg.h"
#include "mainfrm.h"
#include "prndlgsubclass.h"
#include "splittraceview.h"
#include "tracemdidoc.h"
#include "tracemdiview.h"
#include "tracericheditview.h"
#include "traceviewadapters.h"

#include <afxext.h>

BOOL PrintTraceWindow(CChildFrame& frame, const std::vector<DWORD>& selection, BOOL all) {
    CTraceMDIView* view = frame.SplitView().TableView();
    CTraceRichEditView* pane = frame.SplitView().DecodeView();
    CTraceMDIDoc* doc = view ? view->GetDocument() : nullptr;
    const bool marked = !all && !selection.empty();
    CPrintDialog dlg(FALSE, PD_ALLPAGES | (marked ? PD_SELECTION : PD_NOSELECTION), &frame);
    CMainFrame* main = CMainFrame::Instance();
    // The graph can be printed while the graph bar shows one.
    const BOOL graph = main && main->GraphBar().GetSafeHwnd() && main->GraphBar().IsWindowVisible() &&
                       main->GraphDialog().HasGraph();
    CPrnDlgSubclass panel;
    if (panel.Run(dlg, int(selection.size()), selection.empty() ? 0 : int(selection.front()),
                  selection.empty() ? 0 : int(selection.back()), TRUE, graph) != IDOK)
        return FALSE;
    HDC hdc = dlg.GetPrinterDC();
    const bool useSelection = marked && (dlg.m_pd.Flags & (PD_SELECTION | PD_PAGENUMS)) != 0;
    BOOL ok = FALSE;
    switch (panel.GetPrintMode()) {
    case 0:
        if (view && doc) {
            // With one fixed row the grid row of a record is its number.
            std::vector<int> rows(selection.begin(), selection.end());
            CTraceViewRowSource source(*view);
            ok = PrintTraceTable(hdc, source, doc->GetTitle(), useSelection ? &rows : nullptr);
        }
        break;
    case 1:
        if (pane) ok = pane->PrintDecode(hdc, useSelection ? &selection : nullptr, pane->IsSegmented());
        break;
    case 2:
        // The graph bar prints its graph as a job of its own on the chosen printer.
        if (main && doc && hdc) {
            CPrintInfo info;
            info.m_pPD->m_pd.Flags |= PD_RETURNDC;
            info.m_pPD->m_pd.hDC = hdc;
            ok = main->GraphDialog().Print(doc, &info);
            info.m_pPD->m_pd.hDC = nullptr; // the dialog's DC, deleted below
        }
        break;
    default:
        break;
    }
    if (hdc) ::DeleteDC(hdc);
    dlg.m_pd.hDC = nullptr;
    if (!ok) ::MessageBeep(MB_ICONINFORMATION);
    return ok;
}
