/*
 * Runs the tester's protocol list as a small state machine driven by window messages. The download
 * and delete buttons copy the selected protocol numbers into m_queue, enter a busy state and send
 * the first request; each delete answer or finished download then brings the next number until the
 * queue is empty. Replies cross from the receiving thread through m_replies under m_replyLock, and
 * ApplyReply takes them one by one on the dialog's side. A complete list, the end of a download
 * series or a time-out leads back to kReady, where the controls are enabled again.
 */
#include "zodovdlgmp.h"

#include "mainfrm.h"
#include "mpcsvname.h"
#include "pathtext.h"
#include "tracemdidoc.h"
#include "utilities.h"
#include "zodovmdi.h"
#include "zodovmpinp.h"

#include <algorithm>
#include <atomic>

void ZodovDlgMPResourcesLinked();

namespace {

constexpr UINT_PTR kTimeoutTimer = 1;
// Shared by all dialogs of this class. OnTimer reads it afresh on each tick, while the tick
// interval is fixed once in OnInitDialog.
std::atomic<DWORD> g_replyTimeoutMs{30000};
// Replies waiting for the user-interface thread beyond this are dropped: a
// tester that floods the link cannot grow the queue without bound.
constexpr size_t kMaxQueuedReplies = 4096;

} // namespace

BEGIN_MESSAGE_MAP(CZodovDlgMP, CBaseCtrlDlg)
ON_MESSAGE(WM_DEVICE_UPDATE, OnDeviceUpdateMsg)
ON_MESSAGE(WM_MPLIST_REFRESH, OnRefresh)
ON_MESSAGE(WM_MPLIST_REQUEST, OnRequestMsg)
ON_MESSAGE(WM_MPLIST_NEXT, OnNextMsg)
ON_MESSAGE(WM_MPLIST_DONE, OnDoneMsg)
ON_MESSAGE(WM_MPLIST_DELETE_ANSWER, OnDeleteAnswer)
ON_MESSAGE(WM_MPLIST_RENAME_ANSWER, OnRenameAnswer)
ON_MESSAGE(WM_MPLIST_SET_STATE, OnSetStateMsg)
ON_MESSAGE(WM_MPLIST_LOAD_ANSWER, OnLoadAnswer)
ON_MESSAGE(WM_MPLIST_REPLIES, OnReplies)
ON_MESSAGE(WM_MPLIST_TELL_SAVED, OnTellSaved)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_BN_CLICKED(IDC_ZODOV_CONFIG, OnConfigZodov)
ON_BN_CLICKED(IDC_MP_MARK_ALL, OnMarkAll)
ON_BN_CLICKED(IDC_MP_LOAD_SHOW, OnLoadShow)
ON_BN_CLICKED(IDC_MP_LOAD_SAVE, OnLoadSave)
ON_BN_CLICKED(IDC_MP_LOAD_CSV, OnLoadCsv)
ON_BN_CLICKED(IDC_MP_RENAME, OnRename)
ON_BN_CLICKED(IDC_MP_DELETE, OnDelete)
END_MESSAGE_MAP()

CZodovDlgMP::CZodovDlgMP() : CBaseCtrlDlg(IDD_ZODOV_MP_DLG) {
    ZodovDlgMPResourcesLinked();
}

void CZodovDlgMP::SetReplyTimeout(DWORD ms) {
    // Zero becomes 1 ms: with a limit of 0 the test in OnTimer could not hold back a busy state
    // even in the tick that follows a reply.
    g_replyTimeoutMs = ms ? ms : 1;
}

DWORD CZodovDlgMP::ReplyTimeout() {
    return g_replyTimeoutMs;
}

BOOL CZodovDlgMP::OnInitDialog() {
    CBaseCtrlDlg::OnInitDialog();
    m_list.SubclassDlgItem(IDC_MP_LIST, this);
    if (m_pCtrl) {
        m_strDevice = TesterDeviceText(m_pCtrl->Desc());
        SetDlgItemText(IDC_ZODOV_DEVICE, m_strDevice);
    }
    m_btnConfig.SubclassDlgItem(IDC_ZODOV_CONFIG, this);
    if (m_pDll && m_pDll->GetKind() == 2) {
        m_btnConfig.SetIcon(IDI_ZODOV_CONFIG);
        m_btnConfig.SetFlat(FALSE);
        m_btnConfig.ShowWindow(SW_SHOW);
    } else {
        m_btnConfig.ShowWindow(SW_HIDE);
    }
    UpdateControls();
    // m_dwLastHeard starts at 0, so without this the first tick could take the whole system uptime
    // for silence.
    Touch();
    const DWORD timeout = ReplyTimeout();
    // Checks four times per time-out, but at least once a second: 30000 ms gives 7500, cut to
    // 1000, and 200 ms gives 50. The lower bound covers time-outs below 4 ms, whose quarter is 0.
    // A time-out is therefore noticed up to about one interval late.
    SetTimer(kTimeoutTimer, std::clamp<DWORD>(timeout / 4, 1, 1000), nullptr);
    // Posted rather than called, so the first request goes out only once the dialog has finished
    // initialising and messages are dispatched.
    PostMessage(WM_MPLIST_REQUEST);
    return TRUE;
}

void CZodovDlgMP::OnDestroy() {
    KillTimer(kTimeoutTimer);
    // The tab goes while a request waits for its answer (the tester left or
    // stopped answering): the frame tells that it failed, as the time-out
    // would have, since this dialog is gone. A protocol that still comes
    // for it is dropped, and the files written so far are told too.
    CMainFrame* frame = CMainFrame::Instance();
    switch (m_nState) {
    case kShowing:
    case kSaving:
    case kExporting:
        if (!frame) break;
        frame->m_nDownloadMode = frame->m_nDefaultDownloadMode;
        frame->DropLateDownload(m_dwDevId);
        frame->TellLater(LoadedText(IDS_MP_LOAD_FAILED), LoadedText(IDS_MP_LOAD_CAPTION), MB_ICONEXCLAMATION);
        if (!m_saved.empty())
            frame->TellLater(SavedText(), LoadedText(IDS_MP_LOAD_CAPTION), MB_ICONINFORMATION);
        break;
    case kRenaming:
        if (frame)
            frame->TellLater(LoadedText(IDS_MP_RENAME_FAILED), LoadedText(IDS_MP_RENAME_CAPTION),
                             MB_ICONEXCLAMATION);
        break;
    case kDeleting:
        if (frame)
            frame->TellLater(LoadedText(IDS_MP_DELETE_FAILED), LoadedText(IDS_MP_DELETE_CAPTION),
                             MB_ICONEXCLAMATION);
        break;
    // In kCreated and kReady no request of the user is outstanding, so there is no failure to
    // tell.
    default:
        break;
    }
    m_saved.clear();
    m_queue.clear();
    CBaseCtrlDlg::OnDestroy();
}

// ---- the tester's header ----------------------------------------------------------------------

LRESULT CZodovDlgMP::OnDeviceUpdateMsg(WPARAM, LPARAM) {
    // Takes the further updates already waiting out of the queue. OnDeviceUpdate reads the current
    // state itself, so one call stands for the whole burst.
    MSG pending;
    while (::PeekMessageW(&pending, m_hWnd, WM_DEVICE_UPDATE, WM_DEVICE_UPDATE, PM_REMOVE)) {
    }
    return OnDeviceUpdate();
}

BOOL CZodovDlgMP::OnDeviceUpdate() {
    if (!m_pCtrl) return TRUE;
    const DeviceState state = m_pCtrl->State();
    // Compares the raw bytes with the state shown last, so that unchanged updates do not redraw
    // the header.
    if (memcmp(&state, &m_shown, sizeof state) == 0) return TRUE;
    m_shown = state;
    const TesterHeaderTexts header = FormatTesterHeader(state);
    m_strFirmware = header.strFirmware;
    // A state without a baud rate leaves the last text in m_strBaud, which OnRefresh will write
    // again; the flag passed to ShowTesterHeader tells that there is none now.
    if (!header.bNoBaud) m_strBaud = header.strBaud;
    m_strSerial = header.strSerial;
    ShowTesterHeader(*this, {m_strFirmware, m_strBaud, m_strSerial, header.bNoBaud}, m_strDevice);
    return TRUE;
}

LRESULT CZodovDlgMP::OnRefresh(WPARAM, LPARAM) {
    // Every list entry but the completing one posts a refresh, so a long list would repaint these
    // texts many times. One pass covers all the pending ones, since the texts are read from the
    // members.
    MSG pending;
    while (::PeekMessageW(&pending, m_hWnd, WM_MPLIST_REFRESH, WM_MPLIST_REFRESH, PM_REMOVE)) {
    }
    SetDlgItemText(IDC_ZODOV_FIRMWARE, m_strFirmware);
    SetDlgItemText(IDC_ZODOV_BAUD, m_strBaud);
    SetDlgItemText(IDC_ZODOV_SERIAL, m_strSerial);
    SetDlgItemText(IDC_ZODOV_DEVICE, m_strDevice);
    SetDlgItemText(IDC_MP_COUNT, m_strCount);
    return 0;
}

// ---- replies -----------------------------------------------------------------------------------

BOOL CZodovDlgMP::OnDeviceRecord(const _STRACE* rec) {
    if (!rec || rec->bType != STRACE_REMOTE) return FALSE;
    MpListReply reply;
    // The length in the record is limited to the size of abData before parsing, so a larger value
    // cannot lead the parser past the array.
    if (ParseMpListReply(rec->abData, std::min<WORD>(rec->wLen, STRACE_MAX_DATA), &reply)) {
        std::lock_guard<std::mutex> lock(m_replyLock);
        if (m_replies.size() < kMaxQueuedReplies) m_replies.push_back(reply);
        // One wake-up message serves any number of queued replies. The flag is set only when the
        // post succeeded; after a failed post the next reply tries again.
        if (!m_bWakePosted && m_hWnd)
            m_bWakePosted = ::PostMessageW(m_hWnd, WM_MPLIST_REPLIES, 0, 0) != FALSE;
    }
    // With the remote signals shown the record is stored in the trace too.
    CZodovMDIApp* app = ZodovApp();
    return app && app->m_dwShowRemSignals ? FALSE : TRUE;
}

LRESULT CZodovDlgMP::OnReplies(WPARAM, LPARAM) {
    // One at a time: a message box shown for one reply runs a message loop
    // that may take the next ones, and they keep their order.
    for (;;) {
        MpListReply reply;
        {
            std::lock_guard<std::mutex> lock(m_replyLock);
            if (m_replies.empty()) {
                // Cleared under the same lock that found the queue empty. A reply queued just
                // afterwards sees the flag down and posts a new wake-up, so none is left lying in
                // the queue.
                m_bWakePosted = false;
                return 0;
            }
            reply = m_replies.front();
            m_replies.pop_front();
        }
        // Called with the lock released: applying a reply may show a message box, and the
        // receiving thread would block in OnDeviceRecord until the user closed it.
        ApplyReply(reply);
    }
}

// Every parsed reply restarts the time-out, even one that is then ignored. Delete, rename and
// download answers count only in their own state, so an answer that comes after the dialog gave up
// shows no second message. List entries are taken in any state.
void CZodovDlgMP::ApplyReply(const MpListReply& reply) {
    Touch();
    // The result goes into the low word and the reason into the high word; the answer handlers
    // take them apart with LOWORD and HIWORD.
    const LPARAM answer = MAKELPARAM(reply.result, reply.reason);
    switch (reply.kind) {
    case MPLIST_REPLY_ENTRY:
        m_strCount.Format(u"%d/%d", (int)reply.count, (int)reply.capacity);
        // Take answers true when this entry completes the list; until then the list box keeps its
        // old content and only the count text is refreshed.
        if (m_assembly.Take(reply))
            OnDoneMsg(1, 0);
        else
            PostMessage(WM_MPLIST_REFRESH);
        break;
    case MPLIST_REPLY_DELETE:
        if (m_nState == kDeleting) OnDeleteAnswer(0, answer);
        break;
    case MPLIST_REPLY_RENAME:
        if (m_nState == kRenaming) OnRenameAnswer(0, answer);
        break;
    case MPLIST_REPLY_DOWNLOAD:
        if (m_nState == kShowing || m_nState == kSaving || m_nState == kExporting) OnLoadAnswer(0, answer);
        break;
    default:
        break;
    }
}

// Puts the dialog into kReady from whatever state it was in. This is how kCreated, kRenaming and
// kDeleting normally end, since their answer handlers leave the state alone. SetState posts a
// refresh itself when the state changes, so one is posted here only when it did not.
LRESULT CZodovDlgMP::OnDoneMsg(WPARAM, LPARAM) {
    FillList();
    if (!SetState(kReady)) PostMessage(WM_MPLIST_REFRESH);
    return 0;
}

void CZodovDlgMP::FillList() {
    if (!m_list.m_hWnd) return;
    // ResetContent loses the selection, so the caret position is kept first. Afterwards one item
    // is selected: the one now at that position, or the first when the list became too short. A
    // multiple selection is not restored.
    const int current = m_list.GetCaretIndex();
    m_list.ResetContent();
    for (const tagMP_INFO_DATA_TYPE& e : m_assembly.List()) {
        const CString name(CA2W(e.szName, CP_THREAD_ACP));
        const int i = m_list.AddString(name);
        // The protocol number travels with the item, because its position in the list says nothing
        // about it. AddString returns where the item was put, or a negative value on failure.
        if (i >= 0) m_list.SetItemData(i, e.wNumber);
    }
    if (m_list.GetCount() > 0) m_list.SetSel(current >= 0 && current < m_list.GetCount() ? current : 0, TRUE);
}

// ---- states ------------------------------------------------------------------------------------

BOOL CZodovDlgMP::SetState(int state) {
    // FALSE means nothing changed and no refresh was posted, and the time-out was not restarted
    // either.
    if (state == m_nState) return FALSE;
    m_nState = state;
    Touch();
    UpdateControls();
    PostMessage(WM_MPLIST_REFRESH);
    return TRUE;
}

LRESULT CZodovDlgMP::OnSetStateMsg(WPARAM wParam, LPARAM) {
    SetState((int)wParam);
    return 0;
}

void CZodovDlgMP::UpdateControls() {
    const BOOL ready = m_nState == kReady;
    for (UINT id : {IDC_MP_MARK_ALL, IDC_MP_LIST, IDC_MP_LOAD_SHOW, IDC_MP_LOAD_SAVE, IDC_MP_LOAD_CSV,
                    IDC_MP_RENAME, IDC_MP_DELETE})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(ready);
}

void CZodovDlgMP::Touch() {
    m_dwLastHeard = ::GetTickCount();
}

void CZodovDlgMP::OnProtocolBlock() {
    Touch();
}

void CZodovDlgMP::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kTimeoutTimer) {
        CBaseCtrlDlg::OnTimer(nIDEvent);
        return;
    }
    // The unsigned subtraction stays right when the tick count wraps after some 49.7 days: from
    // 0xFFFFFF00 to 0x00000100 it gives 0x200, that is 512 ms. Every state but kReady counts as
    // waiting, kCreated included.
    if (m_nState == kReady || ::GetTickCount() - m_dwLastHeard < ReplyTimeout()) return;
    GiveUp();
}

void CZodovDlgMP::GiveUp() {
    const int state = m_nState;
    // Gives the list request below a full time-out of its own. In kCreated this repeats the
    // request once per time-out until a list arrives.
    Touch();
    m_queue.clear();
    if (state == kCreated) {
        // The first list never came: ask again.
        RequestList();
        return;
    }
    // A protocol that still comes for a failed download is dropped (marked
    // before the list is asked for, whose answer, like any, ends the drop).
    CMainFrame* frame = CMainFrame::Instance();
    const bool download = state == kShowing || state == kSaving || state == kExporting;
    if (download && frame) frame->DropLateDownload(m_dwDevId);
    // Done before any box is shown: the box runs a message loop in which the timer goes on, and in
    // kReady OnTimer does not give up a second time. The switch below therefore uses the state
    // saved at the top.
    SetState(kReady);
    RequestList();
    switch (state) {
    case kShowing:
    case kSaving:
    case kExporting:
        if (frame) frame->m_nDownloadMode = frame->m_nDefaultDownloadMode;
        Box(IDS_MP_LOAD_FAILED, IDS_MP_LOAD_CAPTION, MB_ICONEXCLAMATION);
        PostMessage(WM_MPLIST_TELL_SAVED);
        break;
    case kRenaming:
        Box(IDS_MP_RENAME_FAILED, IDS_MP_RENAME_CAPTION, MB_ICONEXCLAMATION);
        break;
    case kDeleting:
        Box(IDS_MP_DELETE_FAILED, IDS_MP_DELETE_CAPTION, MB_ICONEXCLAMATION);
        break;
    default:
        break;
    }
}

int CZodovDlgMP::Box(UINT textId, UINT captionId, UINT style) {
    return MessageBox(LoadedText(textId), LoadedText(captionId), style);
}

// ---- requests ----------------------------------------------------------------------------------

void CZodovDlgMP::Send(BYTE command, WORD number, BYTE lastDeletion, const char* name, int nameBytes) {
    // The request carries the counter's value before the increment. It is a BYTE starting at 1 and
    // goes from 255 on to 0.
    const std::vector<BYTE> request =
        BuildMpListRequest(m_bSequence++, command, number, lastDeletion, name, nameBytes);
    Touch();
    SendToDevice(STRACE_REMOTE_CMD, request.data(), (WORD)request.size());
}

LRESULT CZodovDlgMP::OnRequestMsg(WPARAM, LPARAM) {
    RequestList();
    return 0;
}

void CZodovDlgMP::RequestList() {
    Send(MPLIST_CMD_LIST, 0);
}

std::vector<WORD> CZodovDlgMP::SelectedNumbers() {
    std::vector<WORD> numbers;
    if (!m_list.m_hWnd) return numbers;
    const int n = m_list.GetSelCount();
    if (n <= 0) return numbers;
    std::vector<int> items(size_t(n), 0);
    const int got = m_list.GetSelItems(n, items.data());
    // GetSelItems may deliver fewer items than were counted, or a negative error value, which
    // leaves the vector empty.
    items.resize(size_t(std::max(got, 0)));
    std::sort(items.begin(), items.end());
    for (int i : items)
        numbers.push_back(WORD(m_list.GetItemData(i)));
    return numbers;
}

void CZodovDlgMP::SetDownloadMode(BYTE mode) {
    if (CMainFrame* frame = CMainFrame::Instance()) frame->m_nDownloadMode = mode;
}

// Starts a series; without a selection nothing happens and the state stays. With protocols 3 and 8
// selected, 3 is requested and {8} stays queued; OnProtocolTaken then posts WM_MPLIST_NEXT, which
// requests 8, and the next OnProtocolTaken finds the queue empty and ends the series.
void CZodovDlgMP::StartDownload(int state, BYTE mode) {
    if (m_nState != kCreated && m_nState != kReady) return;
    std::vector<WORD> numbers = SelectedNumbers();
    if (numbers.empty()) return;
    m_queue = std::move(numbers);
    m_saved.clear();
    SetState(state);
    SetDownloadMode(mode);
    RequestNextDownload();
}

void CZodovDlgMP::OnLoadShow() {
    StartDownload(kShowing, 1);
}

void CZodovDlgMP::OnLoadSave() {
    StartDownload(kSaving, 2);
}

void CZodovDlgMP::OnLoadCsv() {
    StartDownload(kExporting, 3);
}

LRESULT CZodovDlgMP::OnNextMsg(WPARAM, LPARAM) {
    RequestNextDownload();
    return 0;
}

void CZodovDlgMP::RequestNextDownload() {
    if (m_queue.empty()) return;
    const WORD number = m_queue.front();
    // The number leaves the queue when it is requested, not when it arrives, so in OnProtocolTaken
    // an empty queue means that the last protocol has come.
    m_queue.erase(m_queue.begin());
    if (CMainFrame* frame = CMainFrame::Instance()) frame->DownloadRequested(m_dwDevId);
    Send(MPLIST_CMD_DOWNLOAD, number);
}

void CZodovDlgMP::OnProtocolSaved(const CString& path) {
    if ((m_nState != kSaving && m_nState != kExporting) || path.IsEmpty()) return;
    m_saved.push_back(path);
    if (m_nState != kExporting || path.Right(4) != u".hmp") return;
    const CString csv = MpCsvPathOf(path);
    // The CSV file is listed only when it really exists beside the protocol, so the user is not
    // told of an export that was not written.
    if (::GetFileAttributesW(csv) != INVALID_FILE_ATTRIBUTES) m_saved.push_back(csv);
}

// Only posts the next step, so the request or the state change runs after the caller has returned.
// The state is posted ahead of the report, so the dialog is ready again before the box with the
// saved files opens.
void CZodovDlgMP::OnProtocolTaken() {
    Touch();
    if (m_queue.empty()) {
        PostMessage(WM_MPLIST_SET_STATE, kReady);
        PostMessage(WM_MPLIST_TELL_SAVED);
        return;
    }
    SetDownloadMode(m_nState == kSaving ? 2 : m_nState == kExporting ? 3 : 1);
    PostMessage(WM_MPLIST_NEXT);
}

// Any answer to a download request ends the series, and the numbers still queued are dropped; only
// a refusal shows a message. Files saved earlier in the series are still reported.
LRESULT CZodovDlgMP::OnLoadAnswer(WPARAM, LPARAM lParam) {
    if (LOWORD(lParam) == MPLIST_REFUSED)
        Box(HIWORD(lParam) == MPLIST_REASON_IN_USE ? IDS_MP_LOAD_IN_USE : IDS_MP_LOAD_FAILED,
            IDS_MP_LOAD_CAPTION, MB_ICONEXCLAMATION);
    m_queue.clear();
    SetState(kReady);
    PostMessage(WM_MPLIST_TELL_SAVED);
    return 0;
}

LRESULT CZodovDlgMP::OnTellSaved(WPARAM, LPARAM) {
    // Downloads never replace a file, so the names may differ from the
    // protocols' own: the user is told which files were written.
    if (m_saved.empty()) return 0;
    const CString text = SavedText();
    // Emptied before the box opens, because its message loop may handle another
    // WM_MPLIST_TELL_SAVED, which would tell the same files twice.
    m_saved.clear();
    MessageBox(text, LoadedText(IDS_MP_LOAD_CAPTION), MB_ICONINFORMATION);
    return 0;
}

CString CZodovDlgMP::SavedText() const {
    CString text = LoadedText(IDS_MP_SAVED);
    for (const CString& path : m_saved)
        text += u"\n" + ShownPath(path);
    return text;
}

void CZodovDlgMP::OnDelete() {
    if (m_nState != kCreated && m_nState != kReady) return;
    // Read before the question is asked, so a list refilled while the box is open does not change
    // which protocols are deleted.
    std::vector<WORD> numbers = SelectedNumbers();
    if (numbers.empty()) return;
    if (Box(IDS_MP_DELETE_QUESTION, IDS_MP_DELETE_CAPTION, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
        IDNO)
        return;
    m_queue = std::move(numbers);
    SetState(kDeleting);
    RequestNextDelete();
}

void CZodovDlgMP::RequestNextDelete() {
    if (m_queue.empty()) return;
    const WORD number = m_queue.front();
    // Worked out before the number is removed, so a size of 1 means this is the last. For {5, 7}
    // the request for 5 carries 0 and the one for 7 carries 1.
    const BYTE last = m_queue.size() <= 1 ? 1 : 0;
    m_queue.erase(m_queue.begin());
    Send(MPLIST_CMD_DELETE, number, last);
}

// A refused deletion is reported but does not stop the others. After the last one the state
// remains kDeleting until a complete list or the time-out ends it.
LRESULT CZodovDlgMP::OnDeleteAnswer(WPARAM, LPARAM lParam) {
    if (LOWORD(lParam) == MPLIST_REFUSED)
        Box(HIWORD(lParam) == MPLIST_REASON_IN_USE ? IDS_MP_DELETE_IN_USE : IDS_MP_DELETE_FAILED,
            IDS_MP_DELETE_CAPTION, MB_ICONEXCLAMATION);
    RequestNextDelete();
    return 0;
}

void CZodovDlgMP::OnRename() {
    if ((m_nState != kCreated && m_nState != kReady) || !m_list.m_hWnd || m_list.GetSelCount() != 1) return;
    int item = -1;
    if (m_list.GetSelItems(1, &item) != 1 || item < 0) return;
    CString name;
    m_list.GetText(item, name);
    // Trailing blanks are removed so that they do not use up the length allowed in the input box.
    name.TrimRight();
    // The request carries the name from byte 8: no more fits than that.
    const int maxLen = std::min(NameFieldSize(), kMpRenameNameMax);
    CZodovMPInp input(this);
    if (input.Run(name, maxLen) != IDOK) return;
    if (!IsNameFree(name)) return;
    SetState(kRenaming);
    const CStringA ansi(CW2A(name, CP_THREAD_ACP));
    Send(MPLIST_CMD_RENAME, WORD(m_list.GetItemData(item)), 0, ansi.GetString(), maxLen);
}

// Trailing blanks are ignored on both sides, but upper and lower case differ. The item being
// renamed is compared as well, so an unchanged name is reported as taken.
BOOL CZodovDlgMP::IsNameFree(const CString& name) {
    CString wanted = name;
    wanted.TrimRight();
    for (int i = 0; m_list.m_hWnd && i < m_list.GetCount(); ++i) {
        CString text;
        m_list.GetText(i, text);
        text.TrimRight();
        if (text == wanted) {
            Box(IDS_MP_NAME_TAKEN, IDS_MP_RENAME_CAPTION, MB_ICONEXCLAMATION);
            return FALSE;
        }
    }
    return TRUE;
}

LRESULT CZodovDlgMP::OnRenameAnswer(WPARAM, LPARAM lParam) {
    if (LOWORD(lParam) == MPLIST_REFUSED)
        Box(HIWORD(lParam) == MPLIST_REASON_IN_USE ? IDS_MP_RENAME_IN_USE : IDS_MP_RENAME_FAILED,
            IDS_MP_RENAME_CAPTION, MB_ICONEXCLAMATION);
    return 0;
}

// ---- other buttons -----------------------------------------------------------------------------

void CZodovDlgMP::OnMarkAll() {
    // The range includes both ends: 5 items are selected as 0 to 4. An empty list is skipped, as
    // its last index would be -1.
    if (m_list.m_hWnd && m_list.GetCount() > 0) m_list.SelItemRange(TRUE, 0, m_list.GetCount() - 1);
}

void CZodovDlgMP::OnConfigZodov() {
    if (m_pCtrl && m_pCtrl->Document()) m_pCtrl->Document()->RefreshConfigurationDialog(m_dwDevId, 1);
}
