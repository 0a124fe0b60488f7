// The main frame's window-set commands: save, load, export and import.
#include "mainfrm.h"

#include "tracemdidoc.h"
#include "winsetdlgs.h"
#include "zodovmdi.h"

// An active CTraceMDIDoc gives its own set. With no active child, or another kind of document, the
// cast yields null and the application's current set is used, or 0 without an application.
int CMainFrame::PreselectedWindowSet() {
    CMDIChildWnd* child = MDIGetActive();
    if (auto* doc = dynamic_cast<CTraceMDIDoc*>(child ? child->GetActiveDocument() : nullptr))
        return doc->WindowSet();
    CZodovMDIApp* app = ZodovApp();
    return app ? (int)app->m_dwSetNo : 0;
}

void CMainFrame::OnSaveWindowSet() {
    int set = PreselectedWindowSet();
    CSaveWinSet dlg(this);
    if (dlg.Run(set) == IDOK) SaveFrameLayout(set);
}

void CMainFrame::OnLoadWindowSet() {
    int set = PreselectedWindowSet();
    CLoadWinSet dlg(this);
    if (dlg.Run(set) == IDOK) LoadFrameLayout(set);
}

void CMainFrame::OnExportWindowSet() {
    int set = PreselectedWindowSet();
    CExpWinSet dlg(this);
    dlg.Run(set, m_reg);
}

void CMainFrame::OnImportWindowSet() {
    int set = PreselectedWindowSet();
    BOOL reload = FALSE;
    CImpWinSet dlg(this);
    // An import leaves the frame's layout alone unless the dialog ends with OK and reload is TRUE.
    if (dlg.Run(set, m_reg, reload) == IDOK && reload) LoadFrameLayout(set);
}
