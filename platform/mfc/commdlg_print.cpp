/*
 * Runs the system print and print setup dialogs through m_pd and reads the user's choices back
 * from it. DoModal passes the object to HookProc in a thread-local pointer, so the object is
 * attached to the dialog window while it is open. The getters then work on the flags and on the
 * global memory blocks hDevMode and hDevNames, which they lock to read.
 */
#include "mfc/commdlg_print.h"

#include "ui/cdlg_print.h"
#include "win/system.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

namespace {
thread_local CPrintDialog* tlsStartingPrintDialog = nullptr;
}

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : CDialog() {
    std::memset(&m_pd, 0, sizeof m_pd);
    m_pParentWnd = pParentWnd;
    m_pd.lStructSize = sizeof m_pd;
    m_pd.Flags = dwFlags | PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK;
    // Setup only chooses a printer, so a DC is requested just for the full print dialog.
    if (bPrintSetupOnly)
        m_pd.Flags |= PD_PRINTSETUP;
    else
        m_pd.Flags |= PD_RETURNDC;
    m_pd.lpfnPrintHook = HookProc;
    m_pd.lpfnSetupHook = HookProc;
    m_pd.nCopies = 1;
    m_pd.nFromPage = m_pd.nToPage = 0xFFFF;
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
}

CPrintDialog::~CPrintDialog() = default;

INT_PTR CPrintDialog::DoModal() {
    HWND top = nullptr;
    CWnd* owner = CWnd::GetSafeOwner(m_pParentWnd, &top);
    m_pd.hwndOwner = qx::SafeHwnd(owner);
    CPrintDialog* outer = tlsStartingPrintDialog;
    tlsStartingPrintDialog = this;
    BOOL ok = PrintDlgW(&m_pd);
    // Puts back the previous value even if the hook never ran and this object is still registered.
    tlsStartingPrintDialog = outer;
    if (m_hWnd) Detach();
    return ok ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::GetDefaults() {
    DWORD flags = m_pd.Flags;
    m_pd.Flags |= PD_RETURNDEFAULT;
    // No dialog appears in this mode, so there is nothing to hook.
    m_pd.Flags &= ~(PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK);
    BOOL ok = PrintDlgW(&m_pd);
    // Restores the hooks and drops PD_RETURNDEFAULT, which would otherwise make a later DoModal
    // return without showing a dialog.
    m_pd.Flags = flags;
    return ok;
}

UINT_PTR CALLBACK CPrintDialog::HookProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        CPrintDialog* p = tlsStartingPrintDialog;
        if (p && !p->m_hWnd) {
            tlsStartingPrintDialog = nullptr;
            p->Attach(hWnd);
        }
        return TRUE;
    }
    return 0;
}

HDC CPrintDialog::CreatePrinterDC() {
    qx::cdlg::PrintTarget t;
    // Without a readable printer choice the result is null and m_pd.hDC keeps its value.
    if (!qx::cdlg::ReadDevBlocks(m_pd.hDevMode, m_pd.hDevNames, &t)) return nullptr;
    m_pd.hDC = qx::cdlg::CreateTargetDC(t);
    return m_pd.hDC;
}

LPDEVMODEW CPrintDialog::GetDevMode() const {
    // The block stays locked as MFC leaves it; movable memory here never moves.
    return m_pd.hDevMode ? (LPDEVMODEW)GlobalLock(m_pd.hDevMode) : nullptr;
}

int CPrintDialog::GetCopies() const {
    // With this flag the count lives in the DEVMODE block, not in nCopies; a missing block counts
    // as one copy.
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        LPDEVMODEW dm = GetDevMode();
        int n = dm ? dm->dmCopies : 1;
        // Balances the lock taken by GetDevMode.
        if (dm) GlobalUnlock(m_pd.hDevMode);
        return n;
    }
    return m_pd.nCopies;
}

BOOL CPrintDialog::PrintCollate() const {
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        LPDEVMODEW dm = GetDevMode();
        BOOL c = dm && dm->dmCollate ? TRUE : FALSE;
        if (dm) GlobalUnlock(m_pd.hDevMode);
        return c;
    }
    return (m_pd.Flags & PD_COLLATE) ? TRUE : FALSE;
}

// Selects the driver for 0, the device for 1 and the output port for other values.
CString CPrintDialog::DevName(int which) const {
    if (!m_pd.hDevNames) return CString();
    SIZE_T size = GlobalSize(m_pd.hDevNames);
    auto* dn = (const DEVNAMES*)GlobalLock(m_pd.hDevNames);
    if (!dn) return CString();
    WORD off = which == 0 ? dn->wDriverOffset : which == 1 ? dn->wDeviceOffset : dn->wOutputOffset;
    size_t chars = size / sizeof(WCHAR);
    CString out;
    // Offsets count characters from the start of the block, and the four WORDs of DEVNAMES fill
    // characters 0 to 3. In a 64-byte block, offsets 4 to 31 pass.
    if (off >= 4 && off < chars) {
        const WCHAR* s = (const WCHAR*)dn + off;
        size_t n = 0;
        while (off + n < chars && s[n])
            ++n;
        // A name is accepted only if its NUL lies inside the block; otherwise the result stays
        // empty.
        if (off + n < chars) out = CString(s, (int)n);
    }
    GlobalUnlock(m_pd.hDevNames);
    return out;
}

CString CPrintDialog::GetDriverName() const {
    return DevName(0);
}
CString CPrintDialog::GetDeviceName() const {
    return DevName(1);
}
CString CPrintDialog::GetPortName() const {
    return DevName(2);
}
