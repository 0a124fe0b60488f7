/*
 * Loads the suite's libraries and fills each binder's function pointers. Each successful Load has
 * opened the library, passed the version check and bound the exports, in that order, and the first
 * step that fails ends it with FALSE. The device binders share LoadByName and add their own
 * exports or start-up steps to it. DecodeToBuffer and CheckDevice go further and call the bound
 * functions, guarding against a pointer that is still null.
 */
#include "binders.h"

#include <new>

BOOL CHxCtrlDLL::Load() {
    return LoadLibrary(u"HxCtrl.dll") && CheckVersion(QX_SUITE_VERSION) &&
           BindExport(m_pfnDoModal, "HxCtrl_DoModal") && BindExport(m_pfnDestroyDlg, "HxCtrl_DestroyDlg") &&
           BindExport(m_pfnCreateDlg, "HxCtrl_CreateDlg") && BindExport(m_pfnFilter, "HxCtrl_Filter") &&
           BindExport(m_pfnNotModal, "HxCtrl_NotModal") &&
           BindExport(m_pfnPreTranslateMessage, "HxCtrl_PreTranslateMessage") &&
           BindExport(m_pfnDestroyDlgOffline, "HxCtrl_DestroyDlgOffline");
}

// ---- decoder -------------------------------------------------------------------------------

BOOL CDecodeBuffer::Reserve(int n) {
    // The old contents are not carried over, so whoever grows a buffer must fill it again. A
    // buffer that is already large enough keeps its data and its m_dwUsed.
    DWORD wanted;
    if (n == -1) {
        wanted = m_dwCapacity + 4096;
    } else {
        if (n < 0) return FALSE;
        if (m_pData && m_dwCapacity >= (DWORD)n) return TRUE;
        wanted = (DWORD)n;
    }
    // The new block is allocated before the old one is freed, so a failure leaves the buffer
    // usable as it was. A request for 0 bytes still allocates one, which keeps m_pData non-null
    // while the capacity is 0.
    BYTE* p = new (std::nothrow) BYTE[wanted ? wanted : 1];
    if (!p) return FALSE;
    delete[] m_pData;
    m_pData = p;
    m_dwCapacity = wanted;
    m_dwUsed = 0;
    return TRUE;
}

BOOL CDecodeDLL::Load() {
    if (!LoadLibrary(u"QXDecode.dll") || !CheckVersion(QX_SUITE_VERSION)) return FALSE;
    // tFilterInfo is a data export: the address of the decoder's table.
    return BindExport(m_ptFilterInfo, "tFilterInfo") && BindExport(m_pfnFilter, "Filter") &&
           BindExport(m_pfnInit, "Init") && BindExport(m_pfnDecode, "decode") &&
           BindExport(m_pfnGetTabInfo, "GetTabInfo") && BindExport(m_pfnFillTraceTable, "FillTraceTable") &&
           BindExport(m_pfnIsdnDchSegMsg, "IsdnDchSegMsg");
}

int CDecodeDLL::DecodeToBuffer(const _STraceDevice* source, const _STRACE* rec, DWORD mask,
                               CDecodeBuffer& out, GetTraceRecordCallback fetch, UINT_PTR user,
                               BOOL bSegmented, tDecodeSettings* settings) {
    PFN_QXD_decode run = bSegmented ? m_pfnIsdnDchSegMsg : m_pfnDecode;
    // At least two bytes are needed for the closing wide NUL; with less, the unsigned capacity - 2
    // below would wrap around.
    if (!run || !out.m_pData || out.m_dwCapacity < 2) return 1;
    tDecodeParam param{};
    for (;;) {
        // The block is built anew for each attempt: the last call may have changed size and
        // overflow, and Reserve has replaced the buffer that out points to.
        param = tDecodeParam{};
        param.rec = rec;
        param.source = source;
        param.settings = settings;
        param.mask = mask;
        param.user = user;
        param.fetch = fetch;
        param.size = out.m_dwCapacity;
        param.out = out.m_pData;
        run(&param);
        if (!param.overflow) break;
        // The decoder starts again from the beginning in a larger buffer.
        if (!out.Reserve(-1)) return 1;
    }
    // A wide NUL behind the text, kept inside the buffer.
    DWORD bytes = param.size <= out.m_dwCapacity - 2 ? param.size : out.m_dwCapacity - 2;
    // The NUL must start on an even byte, as the text is made of two-byte characters. With a
    // capacity of 4096, a size of 10 puts it at bytes 10 and 11; a size of 4096 puts it at 4094
    // and 4095, over the last character.
    bytes &= ~1u;
    out.m_pData[bytes] = 0;
    out.m_pData[bytes + 1] = 0;
    out.m_dwUsed = param.size <= out.m_dwCapacity ? param.size : out.m_dwCapacity;
    if (!bSegmented && settings && settings->segmentFlag && *settings->segmentFlag) return 2;
    return 0;
}

// ---- filter, result viewer, splash ---------------------------------------------------------

BOOL CFilterDLL::Load() {
    return LoadLibrary(u"QXFilter.dll") && CheckVersion(QX_SUITE_VERSION) &&
           BindExport(m_pfnEditQxFilter, "EditQxFilter") && BindExport(m_pfnResData, "ResData") &&
           BindExport(m_pfnLoadFilt, "LoadFilt");
}

BOOL CMessDll::Load() {
    return LoadLibrary(u"QXMeasProt.dll") && CheckVersion(QX_SUITE_VERSION) &&
           BindExport(m_pfnAnnouncement, "Announcement") && BindExport(m_pfnSetMPSWOptions, "SetMPSWOptions");
}

BOOL CStartupDLL::Load() {
    return LoadLibrary(u"QXSplash.dll") && CheckVersion(QX_SUITE_VERSION) &&
           BindExport(m_pfnShowStartUp, "ShowStartUp");
}

// ---- device links --------------------------------------------------------------------------

CDeviceDLL::~CDeviceDLL() {
    // This runs before the base class is destroyed, while m_hModule is still set. A binder whose
    // Load never reached CloseDevice skips the call.
    if (m_pfnCloseDevice && m_hModule) m_pfnCloseDevice(0xFFFFFFFF);
}

// The answer for links without a configuration query; the serial binders inherit it, so they
// report FALSE for any device and mode.
BOOL CDeviceDLL::CheckDevice(DWORD, int) {
    return FALSE;
}

BOOL CDeviceDLL::LoadByName(LPCWSTR lpszFileName) {
    return LoadLibrary(lpszFileName) && CheckVersion(QX_SUITE_VERSION) &&
           BindExport(m_pfnCreateDevice, "CreateDevice") && BindExport(m_pfnCloseDevice, "CloseDevice") &&
           BindExport(m_pfnGetDevices, "GetDevices") && BindExport(m_pfnGetDevName, "GetDevName") &&
           BindExport(m_pfnGetNameOfClass, "GetNameOfClass") && BindExport(m_pfnGetBitmap, "GetBitmap") &&
           BindExport(m_pfnEnableTracing, "EnableTracing") &&
           BindExport(m_pfnProcessDevData, "ProcessDevData") && BindExport(m_pfnQxDllInit, "QxDllInit") &&
           BindExport(m_pfnGetSavedSignal, "GetSavedSignal") && BindExport(m_pfnSndSignal, "SndSignal");
}

BOOL CDriverDevDLL::LoadDriverByName(LPCWSTR lpszFileName) {
    return LoadByName(lpszFileName) && BindExport(m_pfnSetDevProperty, "SetDevProperty") &&
           BindExport(m_pfnGetDevCfgInfo, "GetDevCfgInfo");
}

BOOL CDriverDevDLL::CheckDevice(DWORD devId, int mode) {
    if (!m_pfnGetDevCfgInfo) return FALSE;
    BYTE info[224] = {};
    if (!m_pfnGetDevCfgInfo(devId, info, sizeof info)) return FALSE;
    switch (mode) {
    case 0:
        return TRUE;
    case 1:
        // Only bit 0 of each byte counts: 3 in byte 20 with 2 in byte 24 gives TRUE, while 1 in
        // both gives FALSE.
        return (info[20] & 1) && !(info[24] & 1);
    default:
        return FALSE;
    }
}

BOOL CDriverDevWdmDLL::Load() {
    OSVERSIONINFOW os{};
    os.dwOSVersionInfoSize = sizeof os;
    if (!::GetVersionExW(&os)) return FALSE;
    // Version 3.51 and 4.0 stop here, before the library is loaded; 4.10 and 5.0 pass.
    if (os.dwMajorVersion <= 3 || (os.dwMajorVersion == 4 && os.dwMinorVersion == 0)) return FALSE;
    if (!LoadDriverByName(u"QXCARDWDM.dll")) return FALSE;
    const DWORD init[2] = {0, 1};
    // The library is initialised before it is asked for its devices. The list serves only this
    // count and is then dropped.
    if (!m_pfnQxDllInit(init, sizeof init)) return FALSE;
    DEVICE_ENTRY list[16];
    for (DEVICE_ENTRY& e : list)
        e.dwDevId = 0;
    return m_pfnGetDevices(list, 16) != 0;
}

BOOL CSerialDevDLL::Load() {
    return LoadByName(u"QXSerial.dll") && CheckVersion(QX_SUITE_VERSION);
}

BOOL CSerialV0DevDLL::Load() {
    return LoadByName(u"QXSerialV0.dll") && CheckVersion(QX_SUITE_VERSION);
}
