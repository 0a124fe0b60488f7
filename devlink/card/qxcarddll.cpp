// QXCardWDM: the device link library of the line-interface PC card. Its
// exports, in front of the one CTraceWrapper.
#include "qxcarddll.h"

#include "resource.h"

#include "mfc/cstring.h"
#include "mfc/module_state.h"
#include "win/module_exports.h"
#include "ui/dialogs.h"

#include <cstring>
#include <new>

CQxCardDLL theApp;

CQxCardDLL::CQxCardDLL()
    : m_dwPropCount(8), m_dwPropVersion(DEVLINK_VERSION), m_dwPropMode(2), m_pWrapper(NULL), m_hBitmap(NULL) {
    qx::SetModuleAppName(AfxGetStaticModuleState(), QXCARD_APP_NAME);
}

// Reached with a running link only when the process ends without freeing
// the library (FreeLibrary ends the link first, see EndLink): the poll thread
// is left to the end of the process.
CQxCardDLL::~CQxCardDLL() {}

namespace {

bool IsAllDevices(DEVICE_ID id) {
    return (id & 0xFF00FFFFu) == 0xFF00FFFFu;
}

void ShowVersionConflict(BOOL bVxD, DWORD dwVersion) {
    CString text;
    text.Format(u"Version information: Driver(%s) software [%.d.%.2d]\nThis application supports driver "
                u"software[%d.%.2d] only!",
                bVxD ? u"VxD-WDM" : u"WDM", int(HIWORD(dwVersion)), int(LOWORD(dwVersion)),
                bVxD ? CARD_VXD_MAJOR : CARD_WDM_MAJOR, bVxD ? CARD_VXD_MINOR : CARD_WDM_MINOR);
    MessageBoxW(NULL, text.GetString(), u"Version conflict", MB_OK);
}

// The driver's version must be the one the link was made for; a driver that
// does not answer the question is taken as it is.
BOOL CheckDriverVersion(CTraceWrapper* pWrapper) {
    DWORD dwVersion = 0, dwSize = sizeof(dwVersion);
    if (!pWrapper->QueryVersion(&dwVersion, &dwSize)) return TRUE;
    BOOL bVxD = pWrapper->IsVxD();
    WORD wMajor = bVxD ? CARD_VXD_MAJOR : CARD_WDM_MAJOR, wMinor = bVxD ? CARD_VXD_MINOR : CARD_WDM_MINOR;
    if (HIWORD(dwVersion) == wMajor && LOWORD(dwVersion) == wMinor) return TRUE;
    ShowVersionConflict(bVxD, dwVersion);
    return FALSE;
}

// The driver unregistered and closed and the poll thread ended, which
// closes every device: CloseDevice for all devices, and FreeLibrary before
// the library is unmapped (QX_MODULE_DETACH below), since the poll thread
// runs this library's code.
void EndLink() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    delete theApp.m_pWrapper;
    theApp.m_pWrapper = NULL;
    theApp.m_hBitmap = NULL;
}

} // namespace

extern "C" {

QX_EXPORT DWORD WINAPI Version() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return DEVLINK_VERSION;
}

QX_EXPORT BOOL WINAPI QxDllInit(const DWORD* info, DWORD infoSize) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!info || infoSize != 2 * sizeof(DWORD) || theApp.m_pWrapper) return FALSE;
    CTraceWrapper* pWrapper = NULL;
    try {
        pWrapper = new CTraceWrapper;
        pWrapper->Create(info[1], info[0]);
        if (!pWrapper->IsOpen() || !CheckDriverVersion(pWrapper)) {
            delete pWrapper;
            return FALSE;
        }
    } catch (...) {
        delete pWrapper;
        return FALSE;
    }
    theApp.m_pWrapper = pWrapper;
    return TRUE;
}

QX_EXPORT DWORD WINAPI GetDevices(DEVICE_ENTRY* list, DWORD max) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!theApp.m_pWrapper) return 0;
    return theApp.m_pWrapper->GetDevices(list, max);
}

QX_EXPORT BOOL WINAPI GetDevName(DWORD devId, LPWSTR buf, DWORD len) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!theApp.m_pWrapper) {
        if (buf && len) buf[0] = 0;
        return FALSE;
    }
    return theApp.m_pWrapper->GetDevName(devId, buf, len);
}

QX_EXPORT BOOL WINAPI GetNameOfClass(LPWSTR buf, DWORD size) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!theApp.m_pWrapper || !buf || size < 25) return FALSE;
    memcpy(buf, theApp.m_pWrapper->IsVxD() ? u"VxD Driver" : u"WDM Driver", 11 * sizeof(WCHAR));
    return TRUE;
}

QX_EXPORT HBITMAP WINAPI GetBitmap() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    theApp.m_hBitmap = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDB_CARD_CLASS));
    return theApp.m_hBitmap;
}

QX_EXPORT int WINAPI CreateDevice(DWORD devId, DWORD_PTR ctx, TraceSignalCallback cbTrace,
                                  MeasProtSignalCallback cbMeasProt) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!theApp.m_pWrapper) return 0;
    try {
        return theApp.m_pWrapper->CreateDevice(devId, ctx, cbTrace, cbMeasProt);
    } catch (...) {
        return 0;
    }
}

QX_EXPORT BOOL WINAPI CloseDevice(DWORD devId) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!theApp.m_pWrapper) return FALSE;
    theApp.m_pWrapper->CloseDevice(devId);
    if (IsAllDevices(devId)) EndLink();
    return TRUE;
}

QX_EXPORT BOOL WINAPI EnableTracing(DWORD devId, BOOL enable) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!theApp.m_pWrapper) return FALSE;
    return theApp.m_pWrapper->EnableTracing(devId, enable);
}

// Nothing is sent to the card: both share this body.
QX_EXPORT DWORD WINAPI ProcessDevData() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return 0;
}

QX_EXPORT BOOL WINAPI SndSignal(const _STRACE* rec) {
    return BOOL(ProcessDevData());
}

QX_EXPORT BOOL WINAPI GetSavedSignal(DWORD devId, BYTE type, void* buf, DWORD size) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!theApp.m_pWrapper) return FALSE;
    return theApp.m_pWrapper->GetSavedSignal(devId, type, buf, size);
}

QX_EXPORT BOOL WINAPI GetDevCfgInfo(DWORD devId, void* buf, DWORD len) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!buf || len == 0 || !theApp.m_pWrapper) return FALSE;
    return theApp.m_pWrapper->GetDevCfgInfo(devId, buf, len);
}

// The host's option block: the property's length at byte 540, the value
// {count of the bytes that follow, interface version, mode} from byte 544.
QX_EXPORT BOOL WINAPI SetDevProperty(const void* block, DWORD property) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!block || property != QXCARD_PROPERTY_BLOCK) return FALSE;
    const BYTE* p = static_cast<const BYTE*>(block);
    DWORD dwLength, dwCount, dwVersion, dwMode;
    memcpy(&dwLength, p + QXCARD_PROPERTY_LENGTH_AT, 4);
    memcpy(&dwCount, p + QXCARD_PROPERTY_VALUE_AT, 4);
    memcpy(&dwVersion, p + QXCARD_PROPERTY_VALUE_AT + 4, 4);
    memcpy(&dwMode, p + QXCARD_PROPERTY_VALUE_AT + 8, 4);
    if (dwLength < 12 || dwCount != dwLength - 4 || dwVersion != DEVLINK_VERSION) return FALSE;
    theApp.m_dwPropCount = dwCount;
    theApp.m_dwPropVersion = dwVersion;
    theApp.m_dwPropMode = dwMode;
    if (theApp.m_pWrapper) theApp.m_pWrapper->RenumberLines(dwMode);
    return TRUE;
}

} // extern "C"

QX_DECLARE_ORDINALS({1, "Version"}, {2, "GetDevices"}, {3, "GetDevName"}, {4, "GetNameOfClass"},
                    {5, "GetBitmap"}, {6, "CreateDevice"}, {7, "CloseDevice"}, {8, "EnableTracing"},
                    {9, "ProcessDevData"}, {10, "QxDllInit"}, {11, "SetDevProperty"}, {12, "GetSavedSignal"},
                    {13, "GetDevCfgInfo"}, {14, "SndSignal"});

QX_MODULE_DETACH(EndLink);

QX_VERSION_INFO({
    .fileVersion = {3, 44, 0, 0},
    .productVersion = {3, 44, 0, 0},
    .FileVersion = u"3.44.0.0",
    .ProductVersion = u"3.44.0",
    .ProductName = u"Quorix",
    .CompanyName = u"Tarvo GmbH Vornel",
    .FileDescription = u"PC-card device link",
    .OriginalFilename = u"QXCardWDM.dll",
    .InternalName = u"QXCardWDM",
});
