// CMainFrame: the MDI main window of the program. It owns the tool bars,
// the protocol bar, the device control and graph dialog bars, the status
// bar, the tray icon, the window-set layout of the frame, the installer
// address lines and the offline configuration dialog. Device libraries, the
// result viewer and the configuration dialogs send it the window messages
// of framemessages.h.
#pragma once

#include "binders.h"
#include "devicelinks.h"
#include "graphbarfeed.h"
#include "graphtbdlg.h"
#include "installerdlg.h"
#include "intakelist.h"
#include "protbar.h"
#include "regstorage.h"
#include "testerdlgs.h"
#include "virtualstatusbar.h"

#include <CoolDialogBar.h>
#include <afxext.h>
#include <afxmt.h>
#include <afxwin.h>
#include <shellapi.h>

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class CChildFrame;
class CBaseCtrlDlg;
class CDeviceCtrl;
class CTraceMDIDoc;
class CTraceMDIView;
typedef struct _DEVICE_ENTRY DEVICE_ENTRY;

// The loaded device link libraries; byte 0 of a device id is a library's
// index. Slots may be empty (a removed library leaves its slot).
class CDevLineArray : public CArray<CDeviceDLL*, CDeviceDLL*> {
public:
    // Closes every device of each library still in it and deletes it.
    ~CDevLineArray();
};

// The record of WM_ADD_DEVCTRL_PAGE (valid during the call).
struct DevCtrlPage {
    CBaseCtrlDlg** ppDialog;
    WCHAR szCaption[32];
    CDeviceCtrl* pKey;
    BOOL bAdd;
    BOOL bDestroy;
    BOOL bShowBar;
};

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

public:
    // The tray icon's id and the record size the shell is given (without
    // the balloon icon handle).
    static constexpr UINT kTrayIconId = 1000;
    static constexpr DWORD kTrayRecordSize = NOTIFYICONDATAW_V3_SIZE;
    // Tray actions of UpdateTrayIcon.
    enum TrayAction { kTrayAdd = 0, kTrayDelete = 1, kTrayTip = 2, kTrayBalloon = 3, kTrayClearBalloon = 4 };
    // Timers the frame arms.
    static constexpr UINT_PTR kAutoSaveTimer = 1032;
    static constexpr UINT_PTR kAutoConnectTimer = 1034;
    // The pause between closing and opening again a device that is reconnected.
    static constexpr UINT_PTR kReconnectTimer = 1035;
    static constexpr UINT kReconnectPauseMs = 500;

    CMainFrame();
    ~CMainFrame() override;

    // ---- window sets ----
    void LoadFrameLayout(int nSet);
    void SaveFrameLayout(int nSet);
    // The set the window-set dialogs preselect: the active trace's, else
    // the application's current one.
    int PreselectedWindowSet();

    // ---- protocol bar ----
    BOOL SelectDecodeProtocol(BYTE proto) { return m_wndProtBar.SelectProtocol(proto); }
    BYTE GetDecodeProtocol() const { return m_wndProtBar.GetProtocol(); }

    // Loads the active view's tool bar into the decoder tool bar (bShow) or
    // empties and hides it.
    void UpdateDecoderToolbar(BOOL bShow);
    // Adds (TRUE) or releases (FALSE) a recording trace that keeps the tray
    // icon.
    void AddTrayUser(BOOL bAdd);
    // A tray action; pszText replaces the text built from the live traces.
    BOOL UpdateTrayIcon(int nAction, LPCTSTR pszText = nullptr);
    // Shows the offline configuration dialog, loading its library first.
    void OpenOfflineLinkset();

    // The one search dialog of the trace windows (hidden until a view asks).
    void CreateSearchDialog();
    // "Suivant" of the search dialog when it is open on this view; FALSE
    // when it is not.
    BOOL SearchNext(CTraceMDIView* view);
    class CTraceSearch* SearchDialog() const {
        return m_pSearch.get();
    }

    // ---- device link libraries and connection ----
    // The frame window of the running program (set while it exists).
    static CMainFrame* Instance();
    BOOL LoadDeviceDLLs();
    int AddDeviceDLL(CDeviceDLL* pDll);
    // TRUE once a device link library was loaded at start-up.
    BOOL HasDeviceDLLs() const { return m_bDeviceDllsLoaded; }
    // The library of a slot; none for an empty slot or an index outside.
    CDeviceDLL* DeviceDLLAt(int index) const;
    int DeviceDLLCount() const { return (int)m_devDlls.GetSize(); }
    CDeviceDLL* SerialDLL() const { return DeviceDLLAt(m_nSerialIndex); }
    int SerialDLLIndex() const { return m_nSerialIndex; }
    BOOL ConnectDevice(DEVICE_ID id);
    // Closes the device now and opens it again after a pause, on a timer,
    // so that the window goes on answering meanwhile. pInto, when given,
    // takes the device once it is open again (TakeDevice).
    void ReconnectDevice(DEVICE_ID id, CTraceMDIDoc* pInto = nullptr);
    // Whether the device was closed by ReconnectDevice and waits for its
    // pause to end.
    BOOL IsReconnectPending(DEVICE_ID id) const;
    // Opens the devices of the trace (every one when bOpenAll, else those
    // not open now) and switches its recording on when at least one of
    // them is open. Otherwise the trace records nothing and waits for its
    // devices; the user is told once. TRUE when it records.
    BOOL StartRecording(CTraceMDIDoc* pDoc, BOOL bOpenAll);
    // A trace that waits for the device: one that was to record it but
    // could not open it, or one still recording that lost it. None when no
    // trace waits for it.
    CTraceMDIDoc* TraceWaitingFor(DEVICE_ID id);
    // The open trace that the device left when its tester went away (it
    // holds the device, no longer attached); the latest such trace, or null.
    CTraceMDIDoc* TraceLeftBy(DEVICE_ID id);
    // Whether the device is open now: opened by this program, not closed
    // and its port not lost since.
    BOOL IsDeviceOpen(DEVICE_ID id) { return m_links.IsOpen(id); }
    // Whether a trace wants the device that is not open: its tester went
    // away with its port, or it could not be opened.
    BOOL IsDeviceLost(DEVICE_ID id) { return m_links.IsLost(id); }
    BOOL AnyDeviceLost() { return m_links.AnyLost(); }
    UINT ChooseDevices(DEVICE_ENTRY* out, UINT max);
    int OnTraceSignal(DEVICE_ID id, const _STRACE* rec);
    int OnMeasProtSignal(DEVICE_ID id, const void* block);
    // Makes the document's window the active child and brings the frame in
    // front of the program's other top-level windows, as opening a file does.
    void ShowDocumentInFront(CDocument* doc);
    LRESULT OnCloseDevice(DEVICE_ID id, int action);
    void RemoveDeviceDLL(DEVICE_ID id);
    void RemoveDeviceDLLs(int index, int count);
    static void WINAPI TraceSignalProc(DWORD_PTR ctx, DWORD id, const _STRACE* rec);
    static void WINAPI MeasProtSignalProc(DWORD_PTR ctx, DWORD id, const _STRACE* block);
    // A download request went to the device's tester.
    void DownloadRequested(DEVICE_ID id);
    // A download of the device was told failed while the tester may still
    // send its protocol: that protocol is dropped (from where it stood when
    // it was under way), and nothing else. The drop ends with the late
    // protocol's own end (the first block of the next), with the tester's
    // next answer of any kind (it answers in order), and when the device
    // closes or is opened again; a protocol dropped is noted in the trace
    // with its count of blocks. The window that took the protocol's
    // beginning goes: the failure was told.
    void DropLateDownload(DEVICE_ID id);
    void TesterAnswered(DEVICE_ID id);
    // (Re)arms the auto-save timer from the settings.
    void ArmAutoSaveTimer();
    // The period of the first auto-save expiry, in ms, from the settings and
    // the local time now.
    static UINT64 AutoSavePeriod(DWORD day, DWORD hour, const DWORD time[2], const SYSTEMTIME& now);
    UINT64 AutoSaveDueIn() const;

    // ---- recording documents ----
    void JoinIntake(CTraceMDIDoc* pDoc);
    void LeaveIntake(CTraceMDIDoc* pDoc);
    BOOL IsInIntake(CTraceMDIDoc* pDoc);
    // Whether another live document than pDoc has the device.
    BOOL IsRecordedElsewhere(CTraceMDIDoc* pDoc, DEVICE_ID id);
    // Closes the device unless another live document still records it.
    void ReleaseDevice(CTraceMDIDoc* pDoc, DEVICE_ID id);
    void SetConnectButton(BOOL bOn);
    BOOL IsConnectButtonPressed();

    // ---- device control bar ----
    void AddDevCtrlPage(CBaseCtrlDlg* pDlg, CDeviceCtrl* pKey, const CString& caption, BOOL bShowBar);
    void RemoveDevCtrlPage(CBaseCtrlDlg* pDlg, CDeviceCtrl* pKey);
    BOOL PostDevCtrlPage(CBaseCtrlDlg** ppDialog, CDeviceCtrl* pKey, const CString& caption, BOOL bAdd,
                         BOOL bDestroy, BOOL bShowBar);
    LRESULT OnAddDevCtrlPage(DevCtrlPage* pPage);
    // Asks the user-interface thread to show the errors of an automatic save.
    void PostAutoSaveErrors(CTraceMDIDoc* pDoc);
    // Shows a message box over the frame once the current message is
    // handled: for a tester's tab that goes with something left to tell.
    void TellLater(const CString& text, const CString& caption, UINT style);
    CDevCtrlDlg& DeviceControlDialog() { return m_dlgDevCtrl; }

    // Position of the popup just before the Window popup of the frame's
    // current menu: -1 without a menu or when the Window popup is the first
    // one, 0 when the menu has no Window popup.
    int OwnPopupPosition() const;

    // An installer line as handed on to the result viewer (at most 39
    // characters).
    CString InstallerLineForViewer(int n) const;

    // ---- parts, for the child frames and the tests ----
    CVirtualStatusBar& StatusBar() { return m_wndStatusBar; }
    CToolBar& StandardBar() { return m_wndToolBar; }
    CToolBar& WindowBar() { return m_wndWindowBar; }
    CToolBar& DecoderBar() { return m_wndDecoderBar; }
    CProtBar& ProtocolBar() { return m_wndProtBar; }
    CCoolDialogBar& DeviceBar() { return m_wndDevBar; }
    CCoolDialogBar& GraphBar() { return m_wndGraphBar; }
    CGraphTbDlg& GraphDialog() { return m_dlgGraphTb; }
    // Writes the samples of the graph shown to a CSV file the user chooses.
    BOOL ExportGraphCsv();
    HWND OfflineLinksetDialog() const { return (HWND)m_hOfflineDlg; }
    int TrayUsers() const { return m_nTrayUsers; }
    const NOTIFYICONDATAW& TrayRecord() const { return m_tray; }
    CChildFrame* ActiveChildFrame() const;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnUpdateFrameMenu(HMENU hMenuAlt) override;

    CRegStorage m_reg;
    // The search dialog and the view it searches.
    std::unique_ptr<class CTraceSearch> m_pSearch;
    std::unique_ptr<class CTraceViewSearchTarget> m_pSearchTarget;
    BYTE m_nDefaultDownloadMode = 0;
    BYTE m_nDownloadMode = 0;
    CString m_strProductName;
    CString m_strOwnPopupCaption; // the frame's popup before Window, known after the first merge
    CString m_strInstaller[kInstallerLines];
    AFX_MODULE_STATE* m_pModuleState = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnInstallerAddress();
    afx_msg void OnViewToolbars();
    afx_msg BOOL OnToggleBar(UINT nID);
    afx_msg void OnUpdateToggleBar(CCmdUI* pCmdUI);
    afx_msg void OnGraphBar();
    afx_msg void OnGraphButton();
    afx_msg BOOL OnProtocolCommand(UINT nID);
    afx_msg void OnUpdateProtocolCommand(CCmdUI* pCmdUI);
    afx_msg void OnProtocolComboChange();
    afx_msg void OnUpdateExportGraphCsv(CCmdUI* pCmdUI);
    afx_msg void OnExportGraphCsv();
    afx_msg void OnUpdateExportMpCsv(CCmdUI* pCmdUI);
    afx_msg void OnExportMpCsv();
    // Exports a folder of protocols to CSV files (folderexport.cpp).
    afx_msg void OnExportProtocolFolder();
    // The window-set dialogs (mainfrm_winsets.cpp).
    afx_msg void OnSaveWindowSet();
    afx_msg void OnLoadWindowSet();
    afx_msg void OnExportWindowSet();
    afx_msg void OnImportWindowSet();
    DECLARE_MESSAGE_MAP()

private:
    struct BarEntry {
        CControlBar* pBar = nullptr;
        LPCWSTR pszValue = nullptr; // the registry name of its position
        UINT nCommand = 0;          // its show/hide command
        BOOL* pVisible = nullptr;   // its visibility flag
    };
    // The six bars in the order their positions are restored.
    std::array<BarEntry, 6> Bars();
    // The bar of a show/hide command (pBar null when none).
    BarEntry BarOfCommand(UINT nID);
    CDocument* ActiveDocument();

    BOOL CreateBars();
    LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnSearchTarget(WPARAM wParam, LPARAM lParam);
    LRESULT OnViewMenu(HMENU hViewMenu);
    LRESULT OnLinksetClosed();
    void ShowBar(CControlBar& bar, BOOL bShow, BOOL* pFlag);
    void PressGraphButton();
    // The protocol of the active child frame becomes proto.
    void SetChildProtocol(BYTE proto);
    // Docked bars of a window set by side, with their stored rectangles.
    using BarArrangement = std::map<UINT, std::vector<std::pair<CControlBar*, CRect>>>;
    void RestoreBarPosition(CRegStorage& reg, CControlBar& bar, LPCWSTR pszValue, BarArrangement& sides);
    // Puts each side's bars in the rows and order their rectangles show.
    void ArrangeBars(const BarArrangement& sides);
    void StoreBarPosition(CRegStorage& reg, CControlBar& bar, LPCWSTR pszValue);
    void ReadInstallerLines();
    // The text of the tray tip (bBalloon FALSE) or balloon from the live traces.
    CString TrayTextOfTraces(BOOL bBalloon);

    CVirtualStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CToolBar m_wndDecoderBar;
    CToolBar m_wndWindowBar;
    CProtBar m_wndProtBar;
    CCoolDialogBar m_wndDevBar;
    CCoolDialogBar m_wndGraphBar;
    CDevCtrlDlg m_dlgDevCtrl;
    CGraphTbDlg m_dlgGraphTb;
    // Installed while the frame's window exists.
    CGraphBarFeed m_graphFeed{m_dlgGraphTb};
    CHxCtrlDLL* m_pOfflineLinkset = nullptr;
    void* m_hOfflineDlg = nullptr;
    HWND m_hOfflineWnd = nullptr; // its window
    int m_nTrayUsers = 0;
    NOTIFYICONDATAW m_tray{};
    BOOL m_bToolBarVisible = FALSE;
    BOOL m_bDecoderBarVisible = TRUE;
    BOOL m_bWindowBarVisible = FALSE;
    BOOL m_bProtBarVisible = FALSE;
    BOOL m_bDevBarVisible = FALSE;
    BOOL m_bGraphBarVisible = FALSE;
    // The installer dialog opens at most once per run from the layout.
    BOOL m_bInstallerAsked = FALSE;

    // ---- devices ----
    void RegisterInstance(BOOL bOn);
    LRESULT OnDeviceMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL* pHandled);
    void DrainResultBlocks();
    void OnAutoSaveTimer();
    // Arms the auto-save timer to fall due after period ms.
    void StartAutoSaveTimer(UINT64 period);
    void SyncDeviceControl(CTraceMDIDoc* pDoc, DEVICE_ID id);
    // The link said that the device's port went away: the user is told once,
    // no trace takes its records any more, and the traces left without any
    // device stop recording.
    void OnDeviceLinkLost(DEVICE_ID id);
    // The device is not open (any more): no trace takes its records, and a
    // trace that holds no other device stops recording.
    void DetachDevice(DEVICE_ID id);
    // The status bar says that the tester of the device is gone; the text
    // goes when that tester is back.
    void TellDeviceGone(DEVICE_ID id);
    void DeviceBack(DEVICE_ID id);
    // The pause of the reconnections asked for is over: the devices open.
    void OnReconnectTimer();
    // Devices to open again when the reconnect timer falls due, each with
    // the trace that takes it (or none).
    std::vector<std::pair<DEVICE_ID, CTraceMDIDoc*>> m_reconnects;
    // The loss text the status bar was given, and whose device it names.
    CString m_strLossText;
    DEVICE_ID m_lossTextDevice = 0;
    CDevLineArray m_devDlls;
    CDeviceLinks m_links;
    int m_nSerialIndex = -1;
    BOOL m_bDeviceDllsLoaded = FALSE;
    CIntakeList<CTraceMDIDoc> m_intakeDocs;
    std::mutex m_resultLock;
    struct QueuedBlock {
        DWORD id;
        std::vector<BYTE> block;
        bool startsAwaited; // the first block of the protocol a download asked for
    };
    std::deque<QueuedBlock> m_results;
    struct LateDownload {
        DEVICE_ID id;
        bool inProtocol; // the late protocol has begun
        DWORD blocks;    // its blocks dropped
    };
    std::vector<LateDownload> m_lateDownloads; // DropLateDownload's devices
    std::vector<DEVICE_ID> m_awaited;          // devices whose requested protocol has not begun
    void EndLateDownloads(const std::function<bool(DEVICE_ID)>& which);
    void NoteDroppedProtocol(const LateDownload& late);
    // Whether a block goes with the late protocol (counted); false for the
    // first block of the protocol after it, which ends the drop.
    static bool DropsLateBlock(LateDownload& late, bool first);
    // The result documents that took the beginning of the device's failed
    // protocol take no more, and their windows go (once the current
    // message is handled).
    void EndProtocolsOf(DEVICE_ID id);
    void CloseEndedProtocols();
    // The instant the auto-save timer is due (GetTickCount64 scale), 0 none.
    UINT64 m_qwAutoSaveDue = 0;
    struct LaterBox {
        CString text, caption;
        UINT style;
    };
    std::deque<LaterBox> m_toTell; // TellLater's boxes, in order
    void ShowLaterBoxes();
};
