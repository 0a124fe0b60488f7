// CHxctrlConfigs: the configuration management dialog of one tester (or of
// none). This is its working core: the link's events reach it through a
// locked queue and a posted message; it asks the tester for configurations
// and receives them into files, and writes a file into the tester in paced
// packets, converted first when the converter says so. The windows it
// shows on the way (names, questions, progress, reports) are members that
// derived dialogs fill; the defaults here answer without a window.
#pragma once

#include "configpacket.h"
#include "configreceiver.h"
#include "filestogrid.h"
#include "hcfgbinding.h"
#include "xferdialogs.h"
#include "zodovcommxfer.h"
#include "zodovloadconf.h"

#include "cfgselectionmap.h"
#include "hxcfgconfigwrap.h"
#include "kits/btnst.h"
#include "kits/label.h"
#include "scrolldialog.h"

#include <array>

#include <deque>
#include <memory>
#include <vector>

#define IDD_HXCTRL_CONFIGS 273
#define WM_LINK_EVENT (WM_USER + 2)
#define WM_XFER_TAKEN_OVER (WM_USER + 14)
#define WM_XFER_NOT_READY (WM_USER + 21)
#define WM_XFER_SEND_NEXT (WM_USER + 23)
// Posted by a progress window whose Cancel or Close was pressed.
#define WM_XFER_CANCELLED (WM_USER + 24)
#define WM_LINKSET_CLOSED (WM_USER + 100)
#define WM_RECONNECT_DEVICE (WM_USER + 102)
#define XFER_PACE_TIMER 1046
#define XFER_PACE_MS 500
// How many pacing ticks a packet the link refuses for a passing reason is
// tried again before the transfer is given up.
#define XFER_REFUSED_TICKS 20
// How long a tester may take to answer the remote-on request before the
// user is told that it does not.
#define XFER_ANSWER_TIMER 1047
#define XFER_ANSWER_MS 5000

class CHxctrlConfigs : public CScrollDialog {
public:
    enum ControlState { kControlsIdle = 0, kControlsNoTester = 1, kControlsExtended = 2, kControlsBusy = 3 };
    enum TransferState {
        kXferNone = 0,
        kXferSending = 1,
        kXferWaitReady = 2,
        kXferConvertTarget = 3,
        kXferToFile = 4
    };
    enum UploadKind { kUploadCurrent = 0, kUploadFactory = 1, kUploadBackup = 2, kUploadMaximum = 3 };

    explicit CHxctrlConfigs(CWnd* parent = nullptr);
    ~CHxctrlConfigs() override;

    // Keeps the link, host window and device id, takes the folder (with a
    // closing separator) as the current one and creates the window.
    BOOL CreateModeless(UINT templateId, CWnd* parent, HWND host, DEVICE_ID devId, CZodovCommXfer* link,
                        LPCWSTR folder, void* unused);
    // Modal use with the recent folders of the settings (HcnSaveDir1 to 5,
    // HcnLastSelDir); without any, the folder "Hcn" beside the library.
    INT_PTR DoModalWithLink(CZodovCommXfer* link);
    BOOL PreTranslateMessage(MSG* msg) override;
    // A record of the tester, on the thread that delivered it.
    BOOL OnTraceRecord(const _STRACE* rec);
    // The link's event callback: a copy of the event goes into the queue.
    static void LinkCallback(const LINK_EVENT* event, DWORD_PTR user);

    // Receives a configuration of the tester into a file.
    // (The commands are virtual: a host that holds the dialog reaches the
    // library's own code through them.)
    virtual void ReceiveInto(int kind, LPCWSTR targetFile);
    // Writes a file into the tester (converted first when needed); kind 1
    // converts against the factory, 3 against the maximum configuration.
    virtual void WriteFile(LPCWSTR file, int kind, BOOL replaceBackup);
    void RequestUpload(int kind, BYTE value);
    void SendNextPacket();

    // The editor: runs it on a configuration file.
    virtual BOOL EditFile(LPCWSTR file);
    static int WINAPI HcfgWriteCallback(void* context, DWORD size, const BYTE* image);
    static int WINAPI HcfgRereadCallback(void* context);

    int GetControlState() const { return m_nControlState; }
    int GetTransferState() const { return m_nTransferState; }
    size_t QueuedPackets() const { return m_packets.size(); }
    // A request the serial link refused waits for the next pacing tick.
    bool RequestWaits() const { return m_bRequestWaits; }
    CZodovCommXfer* GetLink() const { return m_pLink; }
    DEVICE_ID GetDeviceId() const { return m_dwDevId; }
    // " - COM<n>" of the tester this window serves; empty without a tester.
    CString PortSuffix() const;
    const BYTE* GetDeviceInfo() const { return m_abDeviceInfo; }
    const CString& GetFolder() const { return m_strFolder; }
    CHxCfgDLL* GetEditor() const { return m_pEditor.get(); }
    CHCfgConvDLL* GetConverter() const { return m_pConverter.get(); }
    CFilesToGrid& GetGrid() { return m_grid; }
    const CStringArray& GetRecentDirectories() const { return m_recentDirs; }

    // Settings (key HxCtrl of the suite's settings).
    DWORD m_dwAllowDownConverting = 0;
    DWORD m_dwSortCol = 0;
    DWORD m_dwSortAsc = 1;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    afx_msg LRESULT OnLinkEvent(WPARAM, LPARAM);
    afx_msg LRESULT OnNotReady(WPARAM, LPARAM);
    afx_msg LRESULT OnTakenOver(WPARAM, LPARAM);
    afx_msg LRESULT OnSendNext(WPARAM, LPARAM);
    afx_msg LRESULT OnTransferCancelled(WPARAM, LPARAM);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

    // ---- the windows shown on the way
    // 1 every block, 20 with the selection map, 21 blocks chosen in the
    // selection dialog; anything else stops.
    virtual int AskDownloadSelection();
    // The selection dialog on a configuration and the selection map; true
    // when it ended with OK (the map then holds the blocks left out).
    virtual bool ChooseBlocks(CStructFile& config);
    virtual void OnUploadProgress(bool open);
    virtual void OnDownloadProgress(int packets);
    virtual void OnDownloadAdvanced();
    virtual void OnDownloadAllSent();
    virtual void OnDownloadProgressClosed();
    // The tester's refusal report (108 bytes) when its first byte is 0.
    virtual void OnRefusalReport(const BYTE* report);
    // The converter's report (room for 4096 entries) when it names blocks
    // left unconverted.
    virtual void OnNotConverted(const BYTE* report);
    // After a conversion: 0 cancel, 1 save under file (may change it), 2 do not save.
    virtual int AskSaveConverted(CString& file);
    // A message box of the library's texts.
    virtual int Message(UINT textId, UINT captionId, UINT style);
    // The same with a text made here; the caption names the tester's port.
    int MessageText(const CString& text, UINT captionId, UINT style);
    // Tells that the file was not saved, with its path and the system's
    // reason for the last error, under the caption.
    void TellNotSaved(const CString& path, UINT captionId);
    // Lists the folder again, selecting the file (or the first row).
    virtual void OnFilesChanged() { RefreshFiles(CString()); }

    // ---- the window's own controls and commands
    void SetupControls();
    // Icon buttons with their fonts, and the headings on the info-tip colour.
    void SetupLook();
    void ShowMoreIcon(bool shown);
    void RefreshFiles(const CString& selectName);
    void ShowMoreTransfers(bool show);
    bool IsControlEnabled(int id) const;
    void OnReceiveCommand(int kind);
    void OnWriteCommand(int kind, BOOL replaceBackup);
    void OnEditCommand();
    void OnRenameCommand();
    void OnDeleteCommand();
    void OnSaveAsCommand();
    // The name to select after a file command: the path's name when the
    // file lies in the folder, else none (the list selects its first row).
    CString ListedName(const CString& path) const;
    void OnDirectoryCommand();
    void OnRecentDirectoryChosen();
    void OnResyncCommand();
    void SetDirectory(const CString& folder);
    void SaveRecentDirectories();

    void SetControlState(int state);
    void RestoreControls();
    void UpdateDeviceInfo(const BYTE* identity, DWORD length);
    void OnConfigReceived(const BYTE* packet, size_t size);
    void StartPrepare();
    void StartDownload();
    void ConvertAndDownload();
    void LoadBindings();
    // The map "default.cmf" of the current folder (empty when there is none).
    void LoadDefaultSelection();

private:
    struct QueuedEvent {
        LINK_EVENT event;
        std::vector<BYTE> payload;
    };
    void HandleEvent(const QueuedEvent& queued);
    void EndTransfer();
    // Whether a receive or a send is under way: the controls are held for
    // it, or a write waits for the tester to be ready.
    bool TransferRunning() const;
    // Ends the transfer under way whose tester went away or took no
    // request: nothing more is sent, the progress windows close, the
    // controls follow the link and the user is told.
    void AbandonTransfer();
    // Sends a request that stands alone (an upload's, a write's prepare);
    // one the link refuses for a passing reason goes again on the next
    // pacing tick.
    void SendRequest(const ZODOV_CONFIG_TYPE& packet);
    void RetryRequest();
    // Hands packet to the link; true when it took it. A refusal for a
    // passing reason leaves the packet to the next pacing tick; the
    // transfer is given up when the tester is gone or the link refused on
    // XFER_REFUSED_TICKS ticks in a row.
    bool SendPaced(const ZODOV_CONFIG_TYPE& packet);
    // Opens or closes the upload progress window once for each change.
    void SetUploadOpen(bool open);

    CZodovCommXfer* m_pLink = nullptr;
    HWND m_hHost = nullptr;
    DEVICE_ID m_dwDevId = 0;
    CString m_strFolder;
    CString m_strTarget; // the file a transfer ends in
    int m_nControlState = kControlsNoTester;
    int m_nTransferState = kXferNone;
    BYTE m_bExtended = 0;
    BOOL m_bReplaceBackup = FALSE;
    int m_nUploadKind = kUploadCurrent;
    BYTE m_abDeviceInfo[LINK_IDENTITY_SIZE] = {};
    bool m_bUploadOpen = false;

    std::deque<QueuedEvent> m_events; // guarded by the library-wide event lock
    CConfigPacketQueue m_packets;
    CZodovLoadConf m_packer;
    CConfigReceiver m_receiver;
    CHxcfgConfigWrap m_fileImage;
    CHxcfgConfigWrap m_receiveImage;
    CHxcfgSelection m_selection;
    std::vector<BYTE> m_refusal;
    ZODOV_CONFIG_TYPE m_request{}; // a request the link refused, while m_bRequestWaits
    bool m_bRequestWaits = false;
    int m_nRefusedTicks = 0;
    std::unique_ptr<CHxCfgDLL> m_pEditor;
    std::unique_ptr<CHCfgConvDLL> m_pConverter;
    void* m_pEditorDlg = nullptr;

    CFilesToGrid m_grid;
    HACCEL m_hAccel = nullptr;
    bool m_bModal = false; // modal use: the recent folders in list 1009
    CStringArray m_recentDirs;
    DWORD m_dwLastSelDir = 0;
    std::vector<std::unique_ptr<CButtonST>> m_iconButtons;
    std::array<CLabel, 4> m_headings;
    CFont m_fileFont, m_transferFont;
    std::unique_ptr<CConfUpload> m_pUploadWnd;
    std::unique_ptr<CConfWait> m_pWaitWnd;
};

// The windows a tester's configuration window opens name the tester's port
// after their own title, as that window does: " - COM<n>" is added to the
// title of window when owner is the configuration window of a tester.
void ShowTesterPort(CWnd* window, CWnd* owner);
