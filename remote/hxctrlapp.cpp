#include "hxctrlapp.h"

#include "qxserialimport.h"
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
    CZodovComm link(m_nComPort, nullptr, 0, nullptr, 0);
    RunMainWindow(link);
    m_pMainWnd = nullptr;
    LoadSavePort(TRUE);
    return FALSE;
}

void CHxctrlApp::RunMainWindow(CZodovComm&) {}

BOOL CHxctrlApp::LoadSavePort(BOOL save) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, ZODOV_REMOTE_KEY, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return FALSE;
    BOOL ok = TRUE;
    if (save) {
        DWORD value = DWORD(m_nComPort);
        ok = RegSetValueExW(key, u"ComPort", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                            sizeof value) == ERROR_SUCCESS;
    } else {
        DWORD value = 0, type = 0, size = sizeof value;
        if (RegQueryValueExW(key, u"ComPort", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
                ERROR_SUCCESS &&
            type == REG_DWORD && size == sizeof value)
            m_nComPort = int(value);
        else
            m_nComPort = 1;
    }
    RegCloseKey(key);
    return ok;
}
