/*
 * Runs the program inside InitInstance: it checks the serial library, loads the saved port, lets
 * the user choose one, opens the link and shows the main window. InitInstance returns FALSE on
 * each path, so MFC's own message loop does not start. Cancelling the port choice leaves the saved
 * port unchanged.
 */
#include "hxctrlapp.h"

#include "menudlg.h"

#include "qxserialimport.h"
#include "remotekey.h"
#include "resource.h"
#include "selcomport.h"
#include "zodovcomm.h"

void ZodovRemoteResourcesLinked();

CHxctrlApp::CHxctrlApp() {
    ZodovRemoteResourcesLinked();
}

BOOL CHxctrlApp::InitInstance() {
    CWinApp::InitInstance();
    if (!QxSerialImport::Get().IsBound()) {
        CString text, caption;
        text.LoadString(IDS_NO_SERIAL_LIBRARY);
        caption.LoadString(IDS_MESSAGE_CAPTION);
        MessageBoxW(nullptr, text, caption, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    LoadSavePort(FALSE);
    CSelComPort dlg;
    if (dlg.DoModal(&m_nComPort) == IDCANCEL) return FALSE;
    // Declared before the window is made and destroyed after RunMainWindow has freed it, because
    // the window uses the link up to its destructor.
    CZodovComm link(m_nComPort, nullptr, 0, nullptr, 0);
    RunMainWindow(link);
    m_pMainWnd = nullptr;
    LoadSavePort(TRUE);
    return FALSE;
}

void CHxctrlApp::RunMainWindow(CZodovComm& link) {
    std::unique_ptr<CMenuWindow> window = MakeMainWindow(GetSystemMetrics(SM_CYSCREEN));
    m_pMainWnd = window.get();
    window->m_nComPort = m_nComPort;
    window->DoModalWithLink(&link);
    m_pMainWnd = nullptr;
}

BOOL CHxctrlApp::LoadSavePort(BOOL save) {
    HKEY key = OpenRemoteKey();
    if (!key) return FALSE;
    BOOL ok = TRUE;
    if (save) {
        ok = WriteRemoteDword(key, u"ComPort", DWORD(m_nComPort));
    } else {
        DWORD value = 0;
        m_nComPort = ReadRemoteDword(key, u"ComPort", &value) ? int(value) : 1;
    }
    RegCloseKey(key);
    return ok;
}
