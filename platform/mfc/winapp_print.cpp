// The application's print dialog, which carries the chosen printer from one
// print job to the next.
#include "mfc/commdlg_print.h"
#include "mfc/winapp.h"

int CWinApp::DoPrintDialog(CPrintDialog* pPD) {
    if (!pPD) return IDCANCEL;
    pPD->m_pd.hDevMode = m_hDevMode;
    pPD->m_pd.hDevNames = m_hDevNames;
    INT_PTR result = pPD->DoModal();
    // The dialog may have replaced the blocks: the application keeps the
    // current ones (the dialog does not free them).
    m_hDevMode = pPD->m_pd.hDevMode;
    m_hDevNames = pPD->m_pd.hDevNames;
    return (int)result;
}
