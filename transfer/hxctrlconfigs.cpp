/*
 * Runs one tester's configuration window: it receives configurations into files and writes files
 * into the tester. The link reports events through a static callback that copies them into a queue
 * under a global lock. A posted message then has the window's own thread take them out and act on
 * them. A write runs in steps held in m_nTransferState: load the file, fetch a target and convert
 * if the converter asks for it, send a prepare request, and queue and pace the packets once the
 * tester is ready. Requests and packets share one pacing timer and one refusal counter, so the
 * order in which state, timer and queue are set matters throughout.
 */
#include "hxctrlconfigs.h"
#include "lebytes.h"

#include "xfertexts.h"

#include "regstorage.h"
#include "strace.h"
#include "win/file_replace.h"

#include <cstring>
#include <mutex>

namespace {

// Guards every dialog's event queue.
std::mutex g_eventLock;

// Converter report entries whose blocks need no conversion.
bool IsUnconvertedBlock(WORD id) {
    switch (id) {
    case 256:
    case 257:
    case 265:
    case 266:
    case 268:
    case 327:
    case 328:
    case 337:
        return false;
    default:
        return true;
    }
}

// Whether the report (room for 4096 entries of 8 bytes) names a block it
// left unconverted; read up to an all-zero entry or the last one.
bool ReportNamesUnconverted(const BYTE* report) {
    static const BYTE kZero[HCFG_CONV_REPORT_ENTRY] = {};
    for (int i = 0; i < HCFG_CONV_REPORT_ENTRIES; ++i) {
        // Entry 3, for example, starts at byte 24 and its block id is the little-endian word at
        // bytes 26 and 27. Only eight zero bytes end the list; an entry with id 0 and other bytes
        // set still counts as unconverted.
        const BYTE* entry = report + size_t(i) * HCFG_CONV_REPORT_ENTRY;
        if (memcmp(entry, kZero, HCFG_CONV_REPORT_ENTRY) == 0) return false;
        if (IsUnconvertedBlock(LeWord(entry + 2))) return true;
    }
    return false;
}

} // namespace

BEGIN_MESSAGE_MAP(CHxctrlConfigs, CScrollDialog)
ON_MESSAGE(WM_LINK_EVENT, OnLinkEvent)
ON_MESSAGE(WM_XFER_NOT_READY, OnNotReady)
ON_MESSAGE(WM_XFER_TAKEN_OVER, OnTakenOver)
ON_MESSAGE(WM_XFER_SEND_NEXT, OnSendNext)
ON_MESSAGE(WM_XFER_CANCELLED, OnTransferCancelled)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CHxctrlConfigs::CHxctrlConfigs(CWnd* parent) : CScrollDialog(IDD_HXCTRL_CONFIGS, parent) {
    m_fileImage.SetText("-");
    m_selection.SetText("-");
}

CHxctrlConfigs::~CHxctrlConfigs() {
    if (m_pLink) m_pLink->SetEventCallback(nullptr, 0);
    // Events still queued are dropped under the same lock the callback takes to add them.
    std::lock_guard<std::mutex> lock(g_eventLock);
    m_events.clear();
}

BOOL CHxctrlConfigs::CreateModeless(UINT templateId, CWnd* parent, HWND host, DEVICE_ID devId,
                                    CZodovCommXfer* link, LPCWSTR folder, void*) {
    // Link, device id and folder are stored before Create, because Create runs OnInitDialog, which
    // already reads all three.
    m_pLink = link;
    m_hHost = host;
    m_dwDevId = devId;
    m_strFolder = folder ? folder : u"";
    // File names are appended directly to the folder, so "C:\Cfg" becomes "C:\Cfg\". An empty
    // folder stays empty instead of turning into a root path.
    if (!m_strFolder.IsEmpty() && m_strFolder.Right(1) != u"\\" && m_strFolder.Right(1) != u"/")
        m_strFolder += u"\\";
    m_recentDirs.Add(m_strFolder);
    // Without a parent the window belongs to the host's top-level window: it
    // stays above it (the window manager is told so) and its dialogs give
    // the keys back to it when they close.
    CWnd* owner = parent;
    if (!owner && host) owner = CWnd::FromHandle(::GetAncestor(host, GA_ROOT));
    if (!Create(templateId, owner ? owner : CWnd::GetDesktopWindow())) return FALSE;
    // The window opens where the user sees it: shown, active and in front.
    ShowWindow(SW_SHOWNORMAL);
    SetForegroundWindow();
    // From now on the tester has its time to take remote operation.
    if (m_pLink && !m_pLink->IsRemoteOn()) SetTimer(XFER_ANSWER_TIMER, XFER_ANSWER_MS, nullptr);
    return TRUE;
}

BOOL CHxctrlConfigs::OnInitDialog() {
    CScrollDialog::OnInitDialog();
    // One window per tester: its title names the tester's port.
    if (!PortSuffix().IsEmpty()) {
        // The suffix is added to whatever the title holds, so this may run only once per window.
        CString title;
        GetWindowText(title);
        SetWindowText(title + PortSuffix());
    }
    CRegStorage reg;
    // If the settings cannot be opened, the members keep their defaults: no down-converting,
    // column 0, ascending.
    if (reg.Open(TRUE) && reg.OpenSubKey(u"HxCtrl")) {
        reg.ReadDword(u"AllowDownConverting", m_dwAllowDownConverting);
        reg.ReadDword(u"SortCol", m_dwSortCol);
        reg.ReadDword(u"SortAsc", m_dwSortAsc);
    }
    // The window starts as if no tester were there; the link check below raises the state if
    // remote operation is already on.
    SetControlState(kControlsNoTester);
    LoadDefaultSelection();
    if (m_pLink) {
        {
            std::lock_guard<std::mutex> lock(g_eventLock);
            // The queue is emptied before the callback is registered, so the first event delivered
            // to this window is not thrown away.
            m_events.clear();
        }
        // The link gets a raw pointer to this object, which is why OnDestroy and the destructor
        // both withdraw the callback.
        m_pLink->SetEventCallback(LinkCallback, reinterpret_cast<DWORD_PTR>(this));
        // What the link learnt before the dialog existed.
        BYTE identity[LINK_IDENTITY_SIZE];
        if (m_pLink->GetIdentity(identity)) UpdateDeviceInfo(identity, sizeof identity);
        if (m_pLink->IsRemoteOn()) SetControlState(kControlsIdle);
    }
    SetupControls();
    LoadBindings();
    return TRUE;
}

// A library that does not load leaves its pointer null, and the users of the pointers test for
// that: WriteFile then sends the file as it is, and EditFile loads it without opening an editor.
void CHxctrlConfigs::LoadBindings() {
    m_pEditor = std::make_unique<CHxCfgDLL>();
    if (!m_pEditor->Load()) {
        Message(IDS_XFER_NO_EDITOR, IDS_XFER_TITLE, MB_OK);
        m_pEditor.reset();
    }
    m_pConverter = std::make_unique<CHCfgConvDLL>();
    if (!m_pConverter->Load()) {
        Message(IDS_XFER_NO_CONVERTER, IDS_XFER_TITLE, MB_OK);
        m_pConverter.reset();
    }
}

int CHxctrlConfigs::Message(UINT textId, UINT captionId, UINT style) {
    return MessageText(XferString(textId), captionId, style);
}

int CHxctrlConfigs::MessageText(const CString& text, UINT captionId, UINT style) {
    return ::MessageBoxW(GetSafeHwnd(), text, XferString(captionId) + PortSuffix(), style);
}

CString CHxctrlConfigs::PortSuffix() const {
    CString suffix;
    // Byte 1 of the device id is the port number, so a value of 5 gives " - COM5". An id of 0
    // means no tester and gives an empty suffix.
    if (m_dwDevId) suffix.Format(u" - COM%d", int(DeviceIdByte(m_dwDevId, 1)));
    return suffix;
}

// Call it once per window, since each call appends the suffix again. An owner that is not a
// configuration window leaves the title alone.
void ShowTesterPort(CWnd* window, CWnd* owner) {
    auto* configs = dynamic_cast<CHxctrlConfigs*>(owner);
    if (!window || !window->GetSafeHwnd() || !configs) return;
    const CString suffix = configs->PortSuffix();
    if (suffix.IsEmpty()) return;
    CString title;
    window->GetWindowText(title);
    window->SetWindowText(title + suffix);
}

BOOL CHxctrlConfigs::OnTraceRecord(const _STRACE* rec) {
    return m_pLink && rec ? m_pLink->OnTraceRecord(rec->dwDevId, rec) : FALSE;
}

// May run on the link's delivering thread, so it touches only the queue and the window handle and
// leaves the rest to HandleEvent. It posts one message per event, and OnLinkEvent takes one event
// per message.
void CHxctrlConfigs::LinkCallback(const LINK_EVENT* event, DWORD_PTR user) {
    auto* self = reinterpret_cast<CHxctrlConfigs*>(user);
    if (!self || !event) return;
    QueuedEvent queued{*event, {}};
    // The payload lies in the delivered record: it is copied with the event.
    if (event->dwEvent != LINK_EV_REMOTE && event->dwEvent != LINK_EV_PROTOCOL_FILE && event->Payload())
        queued.payload.assign(event->Payload(),
                              event->Payload() + std::min<DWORD>(event->dwPayloadLen, STRACE_MAX_DATA));
    HWND window;
    {
        std::lock_guard<std::mutex> lock(g_eventLock);
        self->m_events.push_back(std::move(queued));
        window = self->GetSafeHwnd();
    }
    // Posted after the lock is released. Without a window the event is queued but no message
    // announces it.
    if (window) ::PostMessageW(window, WM_LINK_EVENT, 0, 0);
}

LRESULT CHxctrlConfigs::OnLinkEvent(WPARAM, LPARAM) {
    QueuedEvent queued;
    {
        std::lock_guard<std::mutex> lock(g_eventLock);
        if (m_events.empty()) return 0;
        // The event is moved out and the lock released before it is handled. Handling can open a
        // message box whose loop dispatches the next WM_LINK_EVENT, and locking the same
        // non-recursive mutex again on this thread would deadlock.
        queued = std::move(m_events.front());
        m_events.pop_front();
    }
    HandleEvent(queued);
    return 0;
}

void CHxctrlConfigs::HandleEvent(const QueuedEvent& queued) {
    const std::vector<BYTE>& p = queued.payload; // from data[4] of an answer
    switch (queued.event.dwEvent) {
    case LINK_EV_ACK: {
        // Byte 1 is the status and anything after it is detail, so a shorter answer says nothing
        // usable.
        if (p.size() < 2) return;
        const BYTE status = p[1];
        if (status == CFG_STATUS_REFUSED) {
            PostMessage(WM_XFER_NOT_READY, p.size() > 2 ? p[2] : 0, 0);
        } else if (status == CFG_STATUS_TAKEN) {
            // Only a download that waits for it is confirmed: one that was
            // told failed or cancelled is over, and a late answer is dropped.
            if (m_nTransferState != kXferSending || m_nControlState != kControlsBusy) return;
            // The report is always stored at full length, padded with zeros, so that
            // OnRefusalReport can read it without a length. A 12-byte answer fills the first 10
            // bytes.
            m_refusal.assign(CONFIG_REFUSAL_REPORT, 0);
            std::copy(p.begin() + 2, p.begin() + std::min<size_t>(p.size(), 2 + CONFIG_REFUSAL_REPORT),
                      m_refusal.begin());
            PostMessage(WM_XFER_TAKEN_OVER, 0, 0);
        } else if (status == CFG_STATUS_READY) {
            // Only a write that has sent its prepare request may start. StartDownload changes the
            // state at once, so a repeated ready answer is ignored even while its questions are
            // open.
            if (m_nTransferState == kXferWaitReady) StartDownload();
        } else if (status == CFG_STATUS_NEXT) {
            PostMessage(WM_XFER_SEND_NEXT, 0, 0);
        }
        return;
    }
    case LINK_EV_REMOTE:
        if (queued.event.dwParam == LINK_STATE_OFF) {
            // The tester went away (or left remote operation): what it was
            // receiving or being sent ends now, not never.
            if (TransferRunning())
                AbandonTransfer();
            else
                SetControlState(kControlsNoTester);
        } else if (queued.event.dwParam == LINK_STATE_ON) {
            // The tester has answered, so the timer that would report its silence is stopped.
            KillTimer(XFER_ANSWER_TIMER);
            m_bExtended = queued.event.bValue;
            SetControlState(m_bExtended ? kControlsExtended : kControlsIdle);
        } else if (queued.event.dwParam == LINK_STATE_UNSUPPORTED) {
            Message(IDS_XFER_VERSION_CONFLICT, IDS_XFER_TITLE, MB_OK | MB_ICONWARNING);
            // OnCancel closes the window unless the controls are busy.
            OnCancel();
        }
        return;
    case LINK_EV_IDENTITY:
        UpdateDeviceInfo(p.data(), DWORD(p.size()));
        // Every identity asks for remote operation again, from this thread
        // (the link sends nothing on the thread that hands it records).
        if (m_pLink) m_pLink->SendRemoteOnOff(TRUE);
        return;
    case LINK_EV_CONFIG_PACKET:
        OnConfigReceived(p.data(), p.size());
        return;
    default:
        return;
    }
}

// Keeps the identity in the version-3 layout whatever version the tester sent. Versions above 3
// and blocks too short for their version leave the previous information unchanged.
void CHxctrlConfigs::UpdateDeviceInfo(const BYTE* identity, DWORD length) {
    if (!identity || length < 2) return;
    const WORD version = LeWord(identity);
    if (version == 3) {
        if (length >= LINK_IDENTITY_SIZE) memcpy(m_abDeviceInfo, identity, LINK_IDENTITY_SIZE);
        return;
    }
    // The last move below reads bytes 61 to 70, so an older identity needs at least 71 bytes.
    if (version > 2 || length < 71) return;
    // The older layouts, moved into the version-3 places.
    struct Move {
        int to, from, count;
    };
    // Each row is destination, source and length: {16, 18, 4} takes source bytes 18 to 21 to
    // places 16 to 19.
    static const Move kMoves[] = {{0, 0, 4},    {4, 4, 4},   {12, 12, 4}, {16, 18, 4},
                                  {20, 24, 8},  {28, 32, 1}, {29, 33, 1}, {31, 37, 2},
                                  {33, 39, 16}, {49, 55, 1}, {50, 61, 10}};
    BYTE info[LINK_IDENTITY_SIZE];
    // Starting from the present information keeps the earlier value of bytes that no move covers.
    memcpy(info, m_abDeviceInfo, sizeof info);
    for (const Move& m : kMoves)
        memcpy(info + m.to, identity + m.from, size_t(m.count));
    // The first move copied the old version number, so it is replaced; the fields the older
    // layouts do not supply are zeroed next.
    PutConfigWord(info, 3);
    memset(info + 8, 0, 4);
    info[30] = 0;
    memcpy(m_abDeviceInfo, info, sizeof info);
}

void CHxctrlConfigs::RestoreControls() {
    // Only the busy state is left here, so a state set meanwhile for a missing tester is not
    // overwritten.
    if (m_nControlState == kControlsBusy) SetControlState(m_bExtended ? kControlsExtended : kControlsIdle);
}

void CHxctrlConfigs::EndTransfer() {
    if (m_bRequestWaits) {
        m_bRequestWaits = false;
        // The timer also paces queued packets, so it is stopped only when none are left.
        if (m_packets.empty()) KillTimer(XFER_PACE_TIMER);
    }
    m_nTransferState = kXferNone;
    RestoreControls();
}

bool CHxctrlConfigs::TransferRunning() const {
    return m_nControlState == kControlsBusy || m_nTransferState == kXferWaitReady;
}

void CHxctrlConfigs::AbandonTransfer() {
    KillTimer(XFER_PACE_TIMER);
    m_bRequestWaits = false;
    m_nRefusedTicks = 0;
    // Everything pending is dropped before the message box opens, since its loop could otherwise
    // deliver a timer tick that sends more.
    m_packets.clear();
    SetUploadOpen(false);
    OnDownloadProgressClosed();
    m_receiveImage.Clear();
    m_nTransferState = kXferNone;
    const bool remote = m_pLink && m_pLink->IsRemoteOn();
    SetControlState(!remote ? kControlsNoTester : m_bExtended ? kControlsExtended : kControlsIdle);
    // Told last: the message box's loop may already bring the tester back.
    Message(IDS_XFER_NOT_READY, IDS_XFER_NOT_READY_CAPTION, MB_OK | MB_ICONERROR);
}

void CHxctrlConfigs::SetUploadOpen(bool open) {
    if (m_bUploadOpen == open) return;
    m_bUploadOpen = open;
    OnUploadProgress(open);
}

// ---- receiving

void CHxctrlConfigs::ReceiveInto(int kind, LPCWSTR targetFile) {
    m_strTarget = targetFile ? targetFile : u"";
    m_receiveImage.Clear();
    // The state is set before the request goes out. Without a link, RequestUpload abandons the
    // transfer at once, and setting the state afterwards would mark a dead transfer as running.
    m_nTransferState = kXferToFile;
    RequestUpload(kind, kind == kUploadFactory ? 1 : 0);
}

void CHxctrlConfigs::RequestUpload(int kind, BYTE value) {
    // Indexed by UploadKind, so the order must match that enum; other values are turned away
    // below.
    static const BYTE kOps[] = {CFG_OP_SEND_CURRENT, CFG_OP_SEND_FACTORY, CFG_OP_SEND_BACKUP,
                                CFG_OP_SEND_MAXIMUM};
    if (kind < 0 || kind > 3) return;
    SetUploadOpen(true);
    SetControlState(kControlsBusy);
    m_receiver.Reset();
    ZODOV_CONFIG_TYPE packet = MakeConfigPacket(kOps[kind], 1);
    // Only the factory request carries a value: 1 from ReceiveInto, 0 when WriteFile fetches a
    // conversion target.
    if (kOps[kind] == CFG_OP_SEND_FACTORY) packet.abData[0] = value;
    SendRequest(packet);
}

void CHxctrlConfigs::OnConfigReceived(const BYTE* packet, size_t size) {
    // The receiver gathers the packets into m_receiveImage and may update the device information;
    // the steps below run only when it returns true.
    if (!m_receiver.OnPacket(packet, size, m_receiveImage, m_abDeviceInfo, LINK_IDENTITY_SIZE)) return;
    SetUploadOpen(false);
    const bool damaged = m_receiver.Damage() > 0;
    // A damaged configuration is neither saved nor used as a conversion target. Without a transfer
    // under way, the image is just discarded further down.
    if (damaged && m_nTransferState != kXferNone) {
        Message(IDS_XFER_DAMAGED, IDS_XFER_DAMAGED_CAPTION, MB_OK | MB_ICONERROR);
        m_receiveImage.Clear();
        EndTransfer();
        OnFilesChanged();
        return;
    }
    if (m_nTransferState == kXferConvertTarget) {
        // The transfer goes on from here, so ConvertAndDownload decides itself when to end it.
        ConvertAndDownload();
        return;
    }
    if (m_nTransferState != kXferNone && !m_receiveImage.Save(static_cast<LPCWSTR>(m_strTarget)))
        TellNotSaved(m_strTarget, IDS_XFER_SAVING);
    m_receiveImage.Clear();
    EndTransfer();
    OnFilesChanged();
}

void CHxctrlConfigs::ConvertAndDownload() {
    std::vector<BYTE> report(size_t(HCFG_CONV_REPORT_ENTRIES) * HCFG_CONV_REPORT_ENTRY, 0);
    // Four bytes more than the body length, for the length word in front: a body of 1000 bytes
    // needs a buffer of 1004.
    std::vector<BYTE> target(m_receiveImage.GetBodyLength() + 4);
    const bool copied = m_receiveImage.CopyBody(target.data(), DWORD(target.size()));
    // Zero stands for every way to fail: no converter, no copy of the target, no source image, or
    // a converter that returned 0.
    const int result = m_pConverter && copied && m_fileImage.GetBody()
                           ? m_pConverter->ConvertCfg(m_fileImage.GetBody(), target.data(), report.data())
                           : 0;
    if (result == 0) {
        Message(IDS_XFER_CONVERT_FAILED, IDS_XFER_CONVERTING, MB_OK | MB_ICONERROR);
        m_receiveImage.Clear();
        EndTransfer();
        return;
    }
    // The converter wrote the converted image over the target; its length
    // word says how much of it counts.
    m_receiveImage.SetImage(target.data(), target.size());
    if (ReportNamesUnconverted(report.data())) OnNotConverted(report.data());
    // A copy, because AskSaveConverted may change the name while m_strTarget keeps the source
    // file.
    CString file = m_strTarget;
    switch (AskSaveConverted(file)) {
    case 0:
        m_receiveImage.Clear();
        EndTransfer();
        return;
    case 1:
        // A failed save is told but does not stop the write, since the converted image is still in
        // memory.
        if (!m_receiveImage.Save(static_cast<LPCWSTR>(file))) TellNotSaved(file, IDS_XFER_SAVING);
        break;
    default:
        m_receiveImage.SetPath(static_cast<LPCWSTR>(XferString(IDS_XFER_CONVERTED)));
        break;
    }
    OnFilesChanged();
    // Fetching the target made the controls busy. They are released while the tester prepares and
    // taken again when StartDownload has packets to send.
    RestoreControls();
    StartPrepare();
}

// ---- writing

void CHxctrlConfigs::WriteFile(LPCWSTR file, int kind, BOOL replaceBackup) {
    // Kept until StartDownload, where it selects the operation code of the packets.
    m_bReplaceBackup = replaceBackup;
    if (!file || !m_fileImage.LoadFile(file)) return;
    if (m_pConverter) {
        const BYTE* image = m_fileImage.GetBody();
        int need = image ? m_pConverter->IsConvertNeeded(image, m_abDeviceInfo) : 0;
        // A negative answer is treated as no conversion needed, so the file is sent unchanged. 1
        // asks before converting; 2 is a down-conversion, which also needs the setting
        // m_dwAllowDownConverting.
        if (need < 0) need = 0;
        if (need == 2 && !m_dwAllowDownConverting) {
            Message(IDS_XFER_DOWNGRADE_REFUSED, IDS_XFER_CONVERTING, MB_OK | MB_ICONWARNING);
            return;
        }
        if (need == 1 || need == 2) {
            const UINT text = need == 1 ? IDS_XFER_CONVERT_FIRST : IDS_XFER_CONVERT_ALLOWED;
            if (Message(text, IDS_XFER_SEND_CAPTION, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return;
            // The write pauses here: OnConfigReceived sees this state when the target has arrived
            // and continues in ConvertAndDownload.
            m_nTransferState = kXferConvertTarget;
            m_strTarget = file;
            m_receiveImage.Clear();
            RequestUpload(kind, 0);
            return;
        }
    }
    m_receiveImage.SetImage(m_fileImage.GetBody());
    m_receiveImage.m_strName = m_fileImage.m_strName;
    m_receiveImage.SetPath(m_fileImage.GetPathW());
    StartPrepare();
}

void CHxctrlConfigs::LoadDefaultSelection() {
    // The folder by its wide name: an 8-bit path cannot reach every folder.
    m_selection.Clear();
    // A failed load ends with an empty map, just like a folder that has no such file.
    if (!m_selection.Load(static_cast<LPCWSTR>(m_strFolder + CString(CHxcfgSelection::kDefaultFileName))))
        m_selection.Clear();
}

void CHxctrlConfigs::StartPrepare() {
    // Set before sending, because a request that fails at once resets the state to none.
    m_nTransferState = kXferWaitReady;
    SendRequest(MakeConfigPacket(CFG_OP_PREPARE, 0));
}

void CHxctrlConfigs::StartDownload() {
    m_nTransferState = kXferSending;
    LoadDefaultSelection();
    int choice = AskDownloadSelection();
    // Choosing blocks fills m_selection, so OK turns into a write with the map and anything else
    // becomes 0, which stops below.
    if (choice == kWriteChosen) choice = ChooseBlocks(m_receiveImage) ? kWriteWithMap : 0;
    if (choice != kWriteEverything && choice != kWriteWithMap) {
        // The controls were not made busy yet, so resetting the state is enough to stop.
        m_nTransferState = kXferNone;
        return;
    }
    m_packets.clear();
    const BYTE op = m_bReplaceBackup ? CFG_OP_DOWNLOAD_BACKUP : CFG_OP_DOWNLOAD;
    if (!m_packer.BuildPackets(GetSafeHwnd(), m_receiveImage,
                               choice == kWriteWithMap ? &m_selection : nullptr, m_packets, 1, op)) {
        m_nTransferState = kXferNone;
        return;
    }
    // No is the default button, so pressing Enter by habit does not send blocks the packer did not
    // know.
    if (m_packer.HasUnlistedBlocks() && Message(IDS_XFER_UNKNOWN_BLOCKS, IDS_XFER_SEND_CAPTION,
                                                MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
        m_packets.clear();
        m_nTransferState = kXferNone;
        return;
    }
    m_receiveImage.Clear();
    OnDownloadProgress(int(m_packets.size()));
    // Busy controls together with kXferSending are what HandleEvent requires before it accepts the
    // tester's confirmation.
    SetControlState(kControlsBusy);
    m_nRefusedTicks = 0;
    // The timer starts before the first packet goes out, because SendNextPacket stops it when the
    // queue runs empty. With a single packet, the reverse order would leave it running.
    SetTimer(XFER_PACE_TIMER, XFER_PACE_MS, nullptr);
    SendNextPacket();
}

void CHxctrlConfigs::SendRequest(const ZODOV_CONFIG_TYPE& packet) {
    // The copy lets the timer send the request again. There is room for one, so a new request
    // replaces one still waiting.
    m_request = packet;
    m_bRequestWaits = true;
    m_nRefusedTicks = 0;
    RetryRequest();
}

void CHxctrlConfigs::RetryRequest() {
    if (!SendPaced(m_request)) {
        // SendPaced may have abandoned the transfer, which clears the flag; the timer is started
        // only if the request is still wanted.
        if (m_bRequestWaits) SetTimer(XFER_PACE_TIMER, XFER_PACE_MS, nullptr);
        return;
    }
    m_bRequestWaits = false;
    if (m_packets.empty()) KillTimer(XFER_PACE_TIMER);
}

// When it returns false the transfer may already be abandoned and m_packets cleared, so a
// reference to the front packet must not be used again.
bool CHxctrlConfigs::SendPaced(const ZODOV_CONFIG_TYPE& packet) {
    using Result = CZodovCommXfer::SendResult;
    // A packet waiting for the tester to take the one before counts as
    // refused, so a tester that never takes it ends the transfer too.
    const Result result = m_pLink ? m_pLink->SendConfigPacket(packet) : Result::Gone;
    if (result == Result::Taken) {
        m_nRefusedTicks = 0;
        return true;
    }
    // A missing link ends the transfer at once. Otherwise the 21st refusal in a row does, about 10
    // seconds after the first at 500 ms a tick; each packet taken starts the count again.
    if (result == Result::Gone || ++m_nRefusedTicks > XFER_REFUSED_TICKS) AbandonTransfer();
    return false;
}

void CHxctrlConfigs::SendNextPacket() {
    if (m_packets.empty()) return;
    // Refused: the pacing timer runs on and the packet goes again on its
    // next tick.
    if (!SendPaced(m_packets.front())) return;
    OnDownloadAdvanced();
    // Removed only after the link took it, so a refused packet keeps its place and the order is
    // preserved.
    m_packets.pop_front();
    if (m_packets.empty()) {
        KillTimer(XFER_PACE_TIMER);
        OnDownloadAllSent();
    }
}

void CHxctrlConfigs::OnTimer(UINT_PTR id) {
    if (id == XFER_PACE_TIMER) {
        // A waiting request goes before queued packets, one attempt per tick.
        if (m_bRequestWaits)
            RetryRequest();
        else
            SendNextPacket();
    }
    if (id == XFER_ANSWER_TIMER) {
        // Windows timers repeat, and the message box below runs a loop that would deliver the next
        // tick, so the timer is stopped first.
        KillTimer(XFER_ANSWER_TIMER);
        // The tester never switched to remote operation: the transfers stay off, and the user learns why.
        if (m_nControlState == kControlsNoTester)
            Message(IDS_XFER_NOT_READY, IDS_XFER_NOT_READY_CAPTION, MB_OK | MB_ICONERROR);
    }
}

LRESULT CHxctrlConfigs::OnSendNext(WPARAM, LPARAM) {
    if (m_packets.empty()) return 0;
    // Restarting the timer gives the next tick a full interval after this packet. It is done
    // before sending, since the last packet stops the timer for good.
    KillTimer(XFER_PACE_TIMER);
    SetTimer(XFER_PACE_TIMER, XFER_PACE_MS, nullptr);
    SendNextPacket();
    return 0;
}

LRESULT CHxctrlConfigs::OnNotReady(WPARAM, LPARAM) {
    // With no transfer left there is nothing to end, so a late or repeated answer shows no second
    // message.
    if (m_nTransferState == kXferNone) return 0;
    SetUploadOpen(false);
    EndTransfer();
    Message(IDS_XFER_NOT_READY, IDS_XFER_NOT_READY_CAPTION, MB_OK | MB_ICONERROR);
    return 0;
}

LRESULT CHxctrlConfigs::OnTakenOver(WPARAM, LPARAM) {
    OnDownloadProgressClosed();
    // Once the controls leave the busy state, HandleEvent drops any further confirmation of the
    // same download.
    RestoreControls();
    // A first byte of 0 marks a refusal report; any other value ends the download without one.
    if (!m_refusal.empty() && m_refusal[0] == 0) OnRefusalReport(m_refusal.data());
    return 0;
}

LRESULT CHxctrlConfigs::OnTransferCancelled(WPARAM, LPARAM) {
    // A cancelled write sends nothing more.
    KillTimer(XFER_PACE_TIMER);
    m_bRequestWaits = false;
    m_packets.clear();
    m_bUploadOpen = false;
    // Called directly because SetUploadOpen does nothing when the flag already says closed, and
    // here the window must be told in any case.
    OnUploadProgress(false);
    OnDownloadProgressClosed();
    // The controls come back too: a window left busy could not be closed.
    EndTransfer();
    return 0;
}

void CHxctrlConfigs::OnCancel() {
    // A transfer under way keeps the window open; it has to end or be cancelled first.
    if (m_nControlState == kControlsBusy) return;
    if (m_hHost) {
        ::PostMessageW(m_hHost, WM_LINKSET_CLOSED, m_dwDevId, 0);
        // With a host the window is modeless, so it is destroyed here after the host has been sent
        // the device id of the window that closes.
        DestroyWindow();
    } else {
        CScrollDialog::OnCancel();
    }
}

void CHxctrlConfigs::OnDestroy() {
    KillTimer(XFER_PACE_TIMER);
    KillTimer(XFER_ANSWER_TIMER);
    if (m_pLink) m_pLink->SetEventCallback(nullptr, 0);
    CRegStorage reg;
    if (m_grid.GetSafeHwnd()) {
        // A negative column is stored as 0, because the setting is unsigned and -1 would turn into
        // a huge number.
        m_dwSortCol = DWORD(std::max(m_grid.GetSortColumn(), 0));
        m_dwSortAsc = m_grid.GetSortAscending() ? 1 : 0;
    }
    if (reg.Open(FALSE) && reg.OpenSubKey(u"HxCtrl")) {
        reg.WriteDword(u"SortCol", m_dwSortCol);
        reg.WriteDword(u"SortAsc", m_dwSortAsc);
    }
    if (m_bModal) SaveRecentDirectories();
    // The progress windows go while this window still exists, ahead of the base class's own
    // handling.
    m_pUploadWnd.reset();
    m_pWaitWnd.reset();
    if (m_hAccel) DestroyAcceleratorTable(m_hAccel);
    m_hAccel = nullptr;
    CScrollDialog::OnDestroy();
}

// ---- the editor

BOOL CHxctrlConfigs::EditFile(LPCWSTR file) {
    if (!file || !m_fileImage.LoadFile(file)) return FALSE;
    // HcfgWriteCallback saves into this file whenever the editor hands over an image.
    m_strTarget = file;
    if (!m_pEditor) return TRUE;
    m_pEditorDlg = m_pEditor->HcfgCreateDlg(this, HcfgWriteCallback, HcfgRereadCallback);
    if (!m_pEditorDlg) return TRUE;
    m_pEditor->HcfgDoModal(m_pEditorDlg);
    m_pEditor->HcfgDestroyDlg(m_pEditorDlg);
    // Cleared after the dialog is destroyed, so a later HcfgRereadCallback finds no dialog and
    // does nothing.
    m_pEditorDlg = nullptr;
    OnFilesChanged();
    return TRUE;
}

int WINAPI CHxctrlConfigs::HcfgWriteCallback(void* context, DWORD size, const BYTE* image) {
    auto* self = static_cast<CHxctrlConfigs*>(context);
    // The image must be exactly what its length word says, or it is refused.
    if (!self || !image || size < 4 || size_t(LeDword(image)) + 4 != size) return 0;
    // The new image stays in memory as well, so a later reread hands the editor what it last
    // wrote.
    self->m_fileImage.SetImage(image, size);
    if (!self->m_strTarget.IsEmpty()) {
        const std::vector<BYTE> bytes = self->m_fileImage.BuildFileImage();
        if (!qx::ReplaceFileContents(static_cast<LPCWSTR>(self->m_strTarget), bytes.data(), bytes.size()))
            self->TellNotSaved(self->m_strTarget, IDS_XFER_SAVING);
    }
    // The result is 0 whether the image was saved, refused or could not be written; a failed write
    // is told to the user by message.
    return 0;
}

int WINAPI CHxctrlConfigs::HcfgRereadCallback(void* context) {
    auto* self = static_cast<CHxctrlConfigs*>(context);
    if (!self || !self->m_pEditor || !self->m_pEditorDlg) return 0;
    // Hands back the image in memory, without reading the file again.
    self->m_pEditor->HcfgSetCurrentConfig(self->m_pEditorDlg, HCFG_CONFIG_KIND, self->m_fileImage.GetBody(),
                                          self->m_fileImage.GetPath());
    return 0;
}
