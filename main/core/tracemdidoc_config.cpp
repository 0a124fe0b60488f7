// The trace document's configuration-transfer (Linkset) dialogs, one per
// device. The intake passes records to a dialog under the intake lock, so a
// handle is taken out of the device entry under that lock before the
// dialog is destroyed.
#include "linksetwindow.h"
#include "mainfrm.h"
#include "tracemdidoc.h"
#include "tracemdiview.h"
#include "zodovmdi.h"

#include <vector>

// Creates, fills and destroys a configuration dialog for a device through the function pointers in
// m_pHxCtrl. Opening stores the new handle in the device entry, then passes the dialog the last
// trace view's window; refreshing opens it and replays the device's saved trace information
// through OnTraceSignal. m_hConfigDlg is written under the intake lock, but creating and
// destroying happen outside that lock's scope here.
BOOL CTraceMDIDoc::OpenConfigurationDialog(CDeviceCtrl* pEntry, BYTE mode, DEVICE_ID id) {
    CDeviceCtrl* ctrl = m_devices.FindDevice(pEntry ? pEntry->Id() : id);
    if (!ctrl) return FALSE;
    if (!m_pHxCtrl) {
        AfxMessageBox(IDS_NO_LINKSET, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Chosen again, the open window comes back.
    if (ctrl->m_hConfigDlg) {
        BringLinksetWindowBack(ctrl->m_hConfigWnd);
        return FALSE;
    }
    void* dlg = m_pHxCtrl->m_pfnCreateDlg(this, mode);
    {
        CSingleLock intake(&RecordIntakeLock(), TRUE);
        ctrl->m_hConfigDlg = dlg;
    }
    CTraceMDIView* last = nullptr;
    for (POSITION pos = GetFirstViewPosition(); pos;)
        if (auto* view = dynamic_cast<CTraceMDIView*>(GetNextView(pos))) last = view;
    if (dlg && last) {
        WCHAR directory[MAX_PATH] = {};
        if (CZodovMDIApp* app = ZodovApp()) lstrcpynW(directory, app->m_strHcnDir, MAX_PATH);
        WCHAR installer[4][40] = {};
        if (CMainFrame* frame = CMainFrame::Instance())
            for (int i = 0; i < 4; ++i)
                lstrcpynW(installer[i], frame->InstallerLineForViewer(i), 40);
        m_pHxCtrl->m_pfnNotModal(dlg, nullptr, last->m_hWnd, ctrl->Id(), directory, &installer[0][0]);
        ctrl->m_hConfigWnd = LinksetWindowJustOpened(last->m_hWnd);
    }
    return TRUE;
}

void CTraceMDIDoc::RefreshConfigurationDialog(DEVICE_ID id, BYTE mode) {
    // FALSE also means the window was already open, so the saved signal is not replayed into an
    // existing dialog.
    if (!OpenConfigurationDialog(nullptr, mode, id)) return;
    CDeviceDLL* dll = GetDeviceDLL(id);
    if (!dll || !dll->m_pfnGetSavedSignal) return;
    std::vector<BYTE> buffer(STRACE_BUFFER_SIZE);
    if (dll->m_pfnGetSavedSignal(id, STRACE_TRACE_INFO, buffer.data(), STRACE_BUFFER_SIZE))
        OnTraceSignal(reinterpret_cast<const _STRACE*>(buffer.data()));
}

void CTraceMDIDoc::DestroyConfigurationDialog(DEVICE_ID id) {
    CDeviceCtrl* ctrl = m_devices.FindDevice(id);
    if (!ctrl) return;
    void* dlg;
    {
        CSingleLock intake(&RecordIntakeLock(), TRUE);
        dlg = ctrl->m_hConfigDlg;
        // Cleared before the destroy call, so a second call finds null and destroys nothing twice.
        ctrl->m_hConfigDlg = nullptr;
        ctrl->m_hConfigWnd = nullptr;
    }
    if (dlg && m_pHxCtrl && m_pHxCtrl->m_pfnDestroyDlg) m_pHxCtrl->m_pfnDestroyDlg(dlg);
}

// TRUE says only that m_pHxCtrl is present; what the dialogs did with the message is not reported.
BOOL CTraceMDIDoc::PreTranslateConfigurationDialogs(MSG* pMsg) {
    if (!m_pHxCtrl) return FALSE;
    for (INT_PTR i = 0; i < m_devices.GetSize(); ++i)
        if (void* dlg = m_devices[i]->m_hConfigDlg) m_pHxCtrl->m_pfnPreTranslateMessage(pMsg, dlg);
    return TRUE;
}

// Looks at the first device alone: null does not mean that no later device has a dialog.
void* CTraceMDIDoc::GetFirstConfigurationDialog() {
    return m_devices.GetSize() ? m_devices[0]->m_hConfigDlg : nullptr;
}
