// The devices of a trace document: one CDeviceCtrl per device (its
// description, the latest link status and tester information it sent, the
// capture file of its uploads and the tester control dialog opened for it),
// and CDevNameArray, the document's array of them.
//
// OnRecord runs on a device link library's thread. It keeps the state under
// the control's own lock and never waits for the user-interface thread: the
// dialog's tab is added or removed by a request posted to the main frame
// (WM_DEVCTRL_SYNC), which the frame checks on arrival and answers on its
// own thread with SyncDialog.
#pragma once

#include "strace.h"
#include "zodovbinfile.h"

#include <afxtempl.h>
#include <afxwin.h>

#include <atomic>

class CBaseCtrlDlg;
class CTraceMDIDoc;

// Posted to the main frame: wParam the trace document, lParam the device id.
#define WM_DEVCTRL_SYNC (WM_APP + 0x121)
// Posted to a tester control dialog: the device's state changed.
#define WM_DEVICE_UPDATE 1029

// Dialog keys of the tester information versions.
#define DEVCTRL_KEY_ZODOV 1129
#define DEVCTRL_KEY_ZODOV_MP 1381

#define TRACE_INFO_SIZE 61
// How many bytes of the tester information decide whether it changed.
#define TRACE_INFO_COMPARED 36

// Link state and tester information as the dialogs copy them.
struct DeviceState {
    DWORD dwLinkStatus = 0;
    DWORD dwBaud = 0;
    BYTE abInfo[TRACE_INFO_SIZE] = {};
    BYTE abReserved[80 - 8 - TRACE_INFO_SIZE] = {};
};
static_assert(sizeof(DeviceState) == 80);

// Builds the 61 stored bytes from tester information data of any version;
// FALSE for a version above 3 or data too short for its version (a shorter
// version 0 to 2 record is copied as far as it goes, the rest zero).
BOOL NormalizeTesterInfo(const BYTE* data, WORD len, BYTE out[TRACE_INFO_SIZE]);

class CDeviceCtrl {
public:
    CDeviceCtrl(const _STraceDevice& desc, CTraceMDIDoc* owner);
    virtual ~CDeviceCtrl();
    CDeviceCtrl(const CDeviceCtrl&) = delete;
    CDeviceCtrl& operator=(const CDeviceCtrl&) = delete;

    // Link status and tester information; TRUE when the record is consumed
    // (not stored). Any thread.
    BOOL OnRecord(const _STRACE* rec);
    // Brings the dialog and its tab in line with the state: creates the
    // dialog that new tester information asked for (replacing an older one
    // and its tab), or removes it after the link was lost. UI thread.
    void SyncDialog();
    // Removes the dialog's tab and destroys the dialog. UI thread.
    void DestroyDialog();
    void NotifyProtocolTaken();
    // A result block of the device arrived. UI thread.
    void NotifyProtocolBlock();
    void ShowControlDialog(BOOL bShow);

    const _STraceDevice& Desc() const { return m_desc; }
    DEVICE_ID Id() const { return m_desc.dwDevId; }
    CTraceMDIDoc* Document() const { return m_pDoc; }
    CZodovBinFile& CaptureFile() { return m_binFile; }
    DeviceState State();
    DEVICE_ID InfoDeviceId();
    CBaseCtrlDlg* Dialog();
    // The dialog key the latest tester information asked for; 0 none.
    int WantedDialog();
    CString Caption();
    // Whether the trace takes the records of the device's connection: set
    // when the trace opens or takes the device back, cleared when its port
    // goes away or its open fails, so that a connection opened for another
    // trace does not record here too. Read on any thread.
    void Attach(BOOL bOn) { m_bAttached = bOn != FALSE; }
    BOOL IsAttached() const { return m_bAttached.load(); }

    // The configuration-transfer dialog of the document's Linkset, or none.
    void* m_hConfigDlg = nullptr;
    HWND m_hConfigWnd = nullptr; // its window

private:
    void Request();
    CBaseCtrlDlg* CreateDialogFor(int key);

    CCriticalSection m_lock; // the state, the wanted dialog and the dialog pointer
    _STraceDevice m_desc;
    CTraceMDIDoc* m_pDoc;
    DeviceState m_state;
    DEVICE_ID m_dwInfoId = 0;
    CString m_strCaption;
    BOOL m_bShowBar = FALSE;
    int m_nWantedKey = 0;   // the dialog the latest information asks for, 0 none
    UINT m_nGeneration = 0; // counts tester information that asked for a dialog
    // What the link's loss took away, for a tester whose link comes back
    // without sending its information again: its dialog returns with it.
    BYTE m_abLostInfo[TRACE_INFO_SIZE] = {};
    int m_nLostKey = 0;
    // The dialog came back with the link alone: the tester's information,
    // when it comes again, opens it anew (its requests go after it).
    BOOL m_bInfoRestored = FALSE;
    UINT m_nDialogGeneration = 0;
    CBaseCtrlDlg* m_pDialog = nullptr;
    CZodovBinFile m_binFile;
    std::atomic<bool> m_bAttached{false};
};

class CDevNameArray : public CArray<CDeviceCtrl*, CDeviceCtrl*> {
public:
    ~CDevNameArray();
    // Creates the control of index (inside the array); an index outside
    // throws.
    void SetDevice(INT_PTR index, const _STraceDevice& desc, CTraceMDIDoc* owner);
    CDeviceCtrl* FindDevice(DEVICE_ID id) const;
    const _STraceDevice* FindDeviceDesc(DEVICE_ID id) const;
    // Deletes every control and empties the array.
    void DeleteAll();
};
