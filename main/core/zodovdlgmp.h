// CZodovDlgMP: the tester control dialog of testers whose information is of
// version 3. Besides the tester's header it lists the measurement protocols
// stored in the tester and downloads (to show, to save, to save and export),
// renames and deletes them through protocol-list requests.
//
// Replies arrive on the link library's thread: they are parsed there into
// self-contained copies, queued under a lock and taken on the user-interface
// thread, which alone keeps the list, the selection queue and the state.
// A busy state that hears nothing (no reply, no protocol block) for the
// reply time-out gives up, reports the failure of its kind and asks for the
// list again.
#pragma once

#include "testerdlgs.h"
#include "zodovdlgmp_wire.h"

#include <afxwin.h>

#include <deque>
#include <mutex>
#include <vector>

#define IDD_ZODOV_MP_DLG 1381
#define IDC_MP_LIST 1319
#define IDC_MP_COUNT 1525
#define IDC_MP_MARK_ALL 1518
#define IDC_MP_LOAD_SHOW 1523
#define IDC_MP_LOAD_SAVE 1519
#define IDC_MP_LOAD_CSV 1520
#define IDC_MP_RENAME 1522
#define IDC_MP_DELETE 1521

// Messages the dialog posts to itself (1029, WM_DEVICE_UPDATE, also comes
// from the device control).
#define WM_MPLIST_REFRESH 1030
#define WM_MPLIST_REQUEST 1031
#define WM_MPLIST_NEXT 1032
#define WM_MPLIST_DONE 1033
#define WM_MPLIST_DELETE_ANSWER 1034
#define WM_MPLIST_RENAME_ANSWER 1035
#define WM_MPLIST_SET_STATE 1036
#define WM_MPLIST_LOAD_ANSWER 1037
// Replies were queued by the link thread.
#define WM_MPLIST_REPLIES (WM_APP + 0x12A)
// A series of saving downloads ended: the files written are told.
#define WM_MPLIST_TELL_SAVED (WM_APP + 0x12B)

#define IDS_MP_RENAME_CAPTION 10000
#define IDS_MP_NAME_TAKEN 10001
#define IDS_MP_DELETE_CAPTION 10002
#define IDS_MP_DELETE_FAILED 10003
#define IDS_MP_DELETE_IN_USE 10004
#define IDS_MP_DELETE_QUESTION 10005
#define IDS_MP_RENAME_IN_USE 10006
#define IDS_MP_RENAME_FAILED 10007
#define IDS_MP_LOAD_CAPTION 10008
#define IDS_MP_LOAD_IN_USE 10009
#define IDS_MP_LOAD_FAILED 10010
#define IDS_MP_SAVED 10011

class CZodovDlgMP : public CBaseCtrlDlg {
public:
    enum State { kCreated = 0, kReady, kShowing, kSaving, kExporting, kRenaming, kDeleting };

    CZodovDlgMP();

    BOOL OnDeviceRecord(const _STRACE* rec) override;
    void SetDeviceCtrl(CDeviceCtrl* pCtrl) override { m_pCtrl = pCtrl; }
    void OnProtocolTaken() override;
    void OnProtocolBlock() override;
    void OnProtocolSaved(const CString& path) override;

    BOOL OnDeviceUpdate();
    void RequestList();
    void RequestNextDownload();
    void RequestNextDelete();
    BOOL SetState(int state);
    void UpdateControls();
    void FillList();
    // FALSE (after telling the user) when a list item already has the name.
    BOOL IsNameFree(const CString& name);

    int GetState() const { return m_nState; }
    BYTE Sequence() const { return m_bSequence; }
    const std::vector<tagMP_INFO_DATA_TYPE>& ProtocolList() const { return m_assembly.List(); }
    const std::vector<WORD>& SelectionQueue() const { return m_queue; }
    int NameFieldSize() const { return m_assembly.NameFieldSize(); }

    // How long a busy state waits for the tester (30 s unless set).
    static void SetReplyTimeout(DWORD ms);
    static DWORD ReplyTimeout();

    CString m_strFirmware, m_strBaud, m_strSerial, m_strDevice, m_strCount;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override {}
    void OnOK() override {}
    afx_msg LRESULT OnDeviceUpdateMsg(WPARAM, LPARAM);
    afx_msg LRESULT OnRefresh(WPARAM, LPARAM);
    afx_msg LRESULT OnRequestMsg(WPARAM, LPARAM);
    afx_msg LRESULT OnNextMsg(WPARAM, LPARAM);
    afx_msg LRESULT OnDoneMsg(WPARAM, LPARAM);
    afx_msg LRESULT OnDeleteAnswer(WPARAM, LPARAM);
    afx_msg LRESULT OnRenameAnswer(WPARAM, LPARAM);
    afx_msg LRESULT OnSetStateMsg(WPARAM, LPARAM);
    afx_msg LRESULT OnLoadAnswer(WPARAM, LPARAM);
    afx_msg LRESULT OnReplies(WPARAM, LPARAM);
    afx_msg LRESULT OnTellSaved(WPARAM, LPARAM);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg void OnConfigZodov();
    afx_msg void OnMarkAll();
    afx_msg void OnLoadShow();
    afx_msg void OnLoadSave();
    afx_msg void OnLoadCsv();
    afx_msg void OnRename();
    afx_msg void OnDelete();
    DECLARE_MESSAGE_MAP()

private:
    void Send(BYTE command, WORD number, BYTE lastDeletion = 0, const char* name = nullptr,
              int nameBytes = 0);
    void ApplyReply(const MpListReply& reply);
    void StartDownload(int state, BYTE mode);
    // The protocol numbers of the selected items, in list order.
    std::vector<WORD> SelectedNumbers();
    void SetDownloadMode(BYTE mode);
    void Touch();
    void GiveUp();
    int Box(UINT textId, UINT captionId, UINT style);
    // "Résultats de tests sauvegardés:" and the files written, a line each.
    CString SavedText() const;

    DeviceState m_shown{};
    CButtonST m_btnConfig;
    CListBox m_list;
    CMpListAssembly m_assembly;
    std::vector<WORD> m_queue;
    std::vector<CString> m_saved; // files the saving downloads of the series wrote
    int m_nState = kCreated;
    BYTE m_bSequence = 1;
    DWORD m_dwLastHeard = 0;

    std::mutex m_replyLock; // the two below
    std::deque<MpListReply> m_replies;
    bool m_bWakePosted = false;
};
