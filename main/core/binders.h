// The binders of the suite's libraries: one class per library that knows its
// file name and its exports. A binder object stands for one loaded copy.
#pragma once

#include "dyndll.h"
#include "qxcardwdm.h"
#include "qxdecode.h"

// ---- configuration transfer ----------------------------------------------------------------

typedef int(WINAPI* PFN_HxCtrl_DoModal)(BYTE flag);
typedef BOOL(WINAPI* PFN_HxCtrl_DestroyDlg)(void* dlg);
typedef void*(WINAPI* PFN_HxCtrl_CreateDlg)(void* owner, BYTE mode);
typedef BOOL(WINAPI* PFN_HxCtrl_Filter)(void* dlg, const _STRACE* rec);
typedef int(WINAPI* PFN_HxCtrl_NotModal)(void* dlg, CWnd* parent, HWND host, DWORD devId, LPWSTR cfgDir,
                                         LPWSTR installer);
typedef BOOL(WINAPI* PFN_HxCtrl_PreTranslateMessage)(MSG* msg, void* dlg);
typedef BOOL(WINAPI* PFN_HxCtrl_DestroyDlgOffline)(void* dlg);

class CHxCtrlDLL : public CDynDLL {
public:
    BOOL Load() override;
    PFN_HxCtrl_DoModal m_pfnDoModal = nullptr;
    PFN_HxCtrl_DestroyDlg m_pfnDestroyDlg = nullptr;
    PFN_HxCtrl_CreateDlg m_pfnCreateDlg = nullptr;
    PFN_HxCtrl_Filter m_pfnFilter = nullptr;
    PFN_HxCtrl_NotModal m_pfnNotModal = nullptr;
    PFN_HxCtrl_PreTranslateMessage m_pfnPreTranslateMessage = nullptr;
    PFN_HxCtrl_DestroyDlgOffline m_pfnDestroyDlgOffline = nullptr;
};

// ---- decoder -------------------------------------------------------------------------------

// An output buffer of the decoder, owned by the caller.
class CDecodeBuffer {
public:
    CDecodeBuffer() = default;
    ~CDecodeBuffer() { delete[] m_pData; }
    CDecodeBuffer(const CDecodeBuffer&) = delete;
    CDecodeBuffer& operator=(const CDecodeBuffer&) = delete;

    // n = -1 grows the capacity by 4096; otherwise a capacity of at least n
    // stays and a smaller one becomes n. A changed capacity gets a new,
    // empty buffer. FALSE when it cannot be allocated.
    BOOL Reserve(int n);

    DWORD m_dwCapacity = 0;
    BYTE* m_pData = nullptr;
    DWORD m_dwUsed = 0;
};

class CDecodeDLL : public CDynDLL {
public:
    BOOL Load() override;

    // Decodes one record into the buffer, growing it while the decoder
    // reports an overflow. 0 done, 2 a segment of a segmented message (only
    // without bSegmented), 1 no buffer.
    int DecodeToBuffer(const _STraceDevice* source, const _STRACE* rec, DWORD mask, CDecodeBuffer& out,
                       GetTraceRecordCallback fetch, UINT_PTR user, BOOL bSegmented,
                       tDecodeSettings* settings);

    const void* const* m_ptFilterInfo = nullptr;
    PFN_QXD_Filter m_pfnFilter = nullptr;
    PFN_QXD_Init m_pfnInit = nullptr;
    PFN_QXD_decode m_pfnDecode = nullptr;
    PFN_QXD_GetTabInfo m_pfnGetTabInfo = nullptr;
    PFN_QXD_FillTraceTable m_pfnFillTraceTable = nullptr;
    PFN_QXD_IsdnDchSegMsg m_pfnIsdnDchSegMsg = nullptr;
};

// ---- filter --------------------------------------------------------------------------------

typedef int(WINAPI* PFN_EditQxFilter)(CDecodeDLL* decoder, void* settings, const void* const* filterInfo,
                                      DWORD records, HWND parent, void* sources, LPCWSTR folder,
                                      BYTE protocol);
typedef void(WINAPI* PFN_ResData)(void* settings, const void* const* filterInfo, HWND parent);
typedef void(WINAPI* PFN_LoadFilt)(void* settings, LPCWSTR path);

class CFilterDLL : public CDynDLL {
public:
    BOOL Load() override;
    PFN_EditQxFilter m_pfnEditQxFilter = nullptr;
    PFN_ResData m_pfnResData = nullptr;
    PFN_LoadFilt m_pfnLoadFilt = nullptr;
};

// ---- result viewer and splash --------------------------------------------------------------

class CDocTemplate;
typedef BOOL(WINAPI* PFN_Announcement)(CDocTemplate** ppTemplate, UINT menuId);
typedef BOOL(WINAPI* PFN_SetMPSWOptions)(BYTE options);

class CMessDll : public CDynDLL {
public:
    BOOL Load() override;
    PFN_Announcement m_pfnAnnouncement = nullptr;
    PFN_SetMPSWOptions m_pfnSetMPSWOptions = nullptr;
};

typedef BOOL(WINAPI* PFN_ShowStartUp)(HWND parent, DWORD ms, LPCWSTR text, int flag);

class CStartupDLL : public CDynDLL {
public:
    BOOL Load() override;
    PFN_ShowStartUp m_pfnShowStartUp = nullptr;
};

// ---- device links --------------------------------------------------------------------------

class CDeviceDLL : public CDynDLL {
public:
    ~CDeviceDLL() override;
    BOOL Load() override { return FALSE; }
    // 0 here; the main frame connects kinds 1 to 3 with callbacks.
    virtual int GetKind() { return 0; }
    virtual BOOL CheckDevice(DWORD devId, int mode);

    PFN_CreateDevice m_pfnCreateDevice = nullptr;
    PFN_CloseDevice m_pfnCloseDevice = nullptr;
    PFN_GetDevices m_pfnGetDevices = nullptr;
    PFN_GetDevName m_pfnGetDevName = nullptr;
    PFN_GetNameOfClass m_pfnGetNameOfClass = nullptr;
    PFN_GetBitmap m_pfnGetBitmap = nullptr;
    PFN_EnableTracing m_pfnEnableTracing = nullptr;
    PFN_ProcessDevData m_pfnProcessDevData = nullptr;
    PFN_QxDllInit m_pfnQxDllInit = nullptr;
    PFN_GetSavedSignal m_pfnGetSavedSignal = nullptr;
    PFN_SndSignal m_pfnSndSignal = nullptr;

protected:
    // Load, version check and the export set.
    BOOL LoadByName(LPCWSTR lpszFileName);
};

class CDriverDevDLL : public CDeviceDLL {
public:
    int GetKind() override { return 1; }
    // Asks the library for the device's configuration: mode 0 any answer,
    // mode 1 a device that is present (byte 20 bit 0) and free (byte 24 bit 0 clear).
    BOOL CheckDevice(DWORD devId, int mode) override;

    PFN_SetDevProperty m_pfnSetDevProperty = nullptr;
    PFN_GetDevCfgInfo m_pfnGetDevCfgInfo = nullptr;

protected:
    BOOL LoadDriverByName(LPCWSTR lpszFileName);
};

class CDriverDevWdmDLL : public CDriverDevDLL {
public:
    // Refused on NT 4.0 and older; a library that reports no device fails.
    BOOL Load() override;
};

class CSerialDevDLL : public CDeviceDLL {
public:
    BOOL Load() override;
    int GetKind() override { return 2; }
};

class CSerialV0DevDLL : public CDeviceDLL {
public:
    BOOL Load() override;
    int GetKind() override { return 3; }
};
