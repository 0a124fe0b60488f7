// The main frame's device link libraries: the start-up scan, connecting and
// reconnecting devices, the intake of trace records into the recording
// documents, result blocks handed to the result documents, removing a
// library, and the auto-save timer armed by a connection.
//
// Nothing on a link library's thread waits for the user-interface thread:
// result blocks are copied into a queue that a posted message drains, and
// the device controls' dialog requests are posted.
#include "devlink.h"
#include "framemessages.h"
#include "resource.h"
#include "mainfrm.h"
#include "choosedevdlg.h"
#include "setdocument.h"
#include "testerdlgs.h"
#include "tracemdidoc.h"
#include "zodovmdi.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>

#define WM_AUTOSAVE_ERRORS (WM_APP + 0x123)
// Posted by the intake: wParam the device id whose port went away.
#define WM_DEVICE_LINK_LOST (WM_APP + 0x127)
// Posted by TellLater: the boxes waiting are shown.
#define WM_TELL_LATER (WM_APP + 0x128)
// Posted by the intake: wParam the device id whose tester stopped answering
// (lParam 1) or answers again (lParam 0) while its port stays open.
#define WM_DEVICE_TESTER_SILENT (WM_APP + 0x129)
// Posted when protocols whose download failed were ended: their windows go.
#define WM_END_PROTOCOLS (WM_APP + 0x12C)

namespace {

std::atomic<CMainFrame*> g_frame{nullptr};

// The largest period a timer takes (about 24.8 days).
constexpr UINT64 kTimerStepMax = 0x7FFFFFFF;
constexpr UINT64 kDayMs = 86400000ull;
constexpr DWORD kCardPropertyDefault[3] = {8, 0x3002C, 2};
// The type of a protocol's first block (the blocks after it: STRACE_MEASPROT).
constexpr BYTE kMeasProtFirstBlock = 0xFD;

// Closes every device of a library and unloads it.
void CloseAndDelete(CDeviceDLL* dll) {
    if (!dll) return;
    if (dll->m_pfnCloseDevice) dll->m_pfnCloseDevice(DEVICE_ID_ALL);
    delete dll;
}

} // namespace

// The lock under which every trace record is handed to the recording
// documents, and under which documents and views join and leave them. It
// ranks after every lock of a device link (see intakelist.h): no call into
// a device link is made while it is held.
CCriticalSection& RecordIntakeLock() {
    static CCriticalSection lock;
    return lock;
}

CDevLineArray::~CDevLineArray() {
    for (INT_PTR i = 0; i < GetSize(); ++i)
        CloseAndDelete(GetAt(i));
    RemoveAll();
}

CMainFrame* CMainFrame::Instance() {
    return g_frame.load();
}

void CMainFrame::RegisterInstance(BOOL bOn) {
    if (bOn)
        g_frame = this;
    else if (g_frame.load() == this)
        g_frame = nullptr;
}

// ---- the list ---------------------------------------------------------------------------------

CDeviceDLL* CMainFrame::DeviceDLLAt(int index) const {
    return index >= 0 && index < m_devDlls.GetSize() ? m_devDlls[index] : nullptr;
}

int CMainFrame::AddDeviceDLL(CDeviceDLL* pDll) {
    if (!pDll) return -1;
    if (!pDll->Load()) {
        delete pDll;
        return -1;
    }
    return (int)m_devDlls.Add(pDll);
}

BOOL CMainFrame::LoadDeviceDLLs() {
    CZodovMDIApp* app = ZodovApp();
    QX_OPTION_BLOCK* options = app ? &app->GetOptionBlock() : nullptr;
    BOOL property = FALSE;
    if (options) {
        CRegStorage reg;
        if (reg.Open(FALSE)) {
            UINT n = reg.ReadBinary(u"QxcardProperty", options->property, sizeof options->property);
            if (n == 0) {
                memcpy(options->property, kCardPropertyDefault, sizeof kCardPropertyDefault);
                reg.WriteBinary(u"QxcardProperty", kCardPropertyDefault, sizeof kCardPropertyDefault);
                n = sizeof kCardPropertyDefault;
            }
            options->dwPropertyLength = n;
            property = TRUE;
        }
    }
    auto* card = new CDriverDevWdmDLL;
    if (AddDeviceDLL(card) >= 0 && property && card->m_pfnSetDevProperty)
        card->m_pfnSetDevProperty(options, sizeof *options);
    AddDeviceDLL(new CSerialV0DevDLL);
    m_nSerialIndex = AddDeviceDLL(new CSerialDevDLL);
    m_bDeviceDllsLoaded = m_devDlls.GetSize() > 0;
    return TRUE;
}

void CMainFrame::RemoveDeviceDLL(DEVICE_ID id) {
    if (CZodovMDIApp* app = ZodovApp())
        for (CTraceMDIDoc* doc : app->TraceDocuments())
            doc->StopDevice(id);
    // The slot stays, empty, so that the ids of open documents keep naming
    // their libraries.
    const int index = DeviceIdByte(id, 0);
    CDeviceDLL* dll = DeviceDLLAt(index);
    if (!dll) return;
    EndLateDownloads([index](DEVICE_ID late) { return DeviceIdByte(late, 0) == index; });
    m_devDlls[index] = nullptr;
    if (index == m_nSerialIndex) m_nSerialIndex = -1;
    CloseAndDelete(dll);
}

void CMainFrame::RemoveDeviceDLLs(int index, int count) {
    if (index < 0 || count < 0 || index + count > m_devDlls.GetSize()) AfxThrowInvalidArgException();
    for (int i = index; i < index + count; ++i)
        CloseAndDelete(m_devDlls[i]);
    m_devDlls.RemoveAt(index, count);
    if (m_nSerialIndex >= index)
        m_nSerialIndex = m_nSerialIndex < index + count ? -1 : m_nSerialIndex - count;
}

LRESULT CMainFrame::OnCloseDevice(DEVICE_ID id, int action) {
    CDeviceDLL* dll = DeviceDLLAt(DeviceIdByte(id, 0));
    if (!dll) return 0;
    if (action == -2) {
        m_links.SetOpen(id, FALSE);
        EndLateDownloads([id](DEVICE_ID late) { return IsSameDevice(late, id); });
        return dll->m_pfnCloseDevice ? dll->m_pfnCloseDevice(id) : 0;
    }
    if (action == -1) {
        RemoveDeviceDLL(id);
        return 1;
    }
    return 0;
}

// ---- connection -------------------------------------------------------------------------------

BOOL CMainFrame::ConnectDevice(DEVICE_ID id) {
    CDeviceDLL* dll = DeviceDLLAt(DeviceIdByte(id, 0));
    if (!dll || !dll->m_pfnCreateDevice) return FALSE;
    CZodovMDIApp* app = ZodovApp();
    if (app && app->m_dwAutoSaveTimeEnabled) ArmAutoSaveTimer();
    // The serial link opens the port of a tester that went away anew itself,
    // found again by its number (a new device file behind it included).
    const int kind = dll->GetKind();
    const BOOL wasOpen = m_links.IsOpen(id);
    BOOL opened;
    if (kind >= 1 && kind <= 3)
        opened = dll->m_pfnCreateDevice(id, (DWORD_PTR)this, TraceSignalProc, MeasProtSignalProc) != 0;
    else
        opened = dll->m_pfnCreateDevice(id, (DWORD_PTR)m_hWnd, (TraceSignalCallback)(UINT_PTR)WM_TRACE_SIGNAL,
                                        (MeasProtSignalCallback)(UINT_PTR)WM_MEASPROT_SIGNAL) != 0;
    // A link that refuses a second open of a device it has open keeps it.
    // Opened anew, it owes no earlier request anything.
    if (opened && !wasOpen) TesterAnswered(id);
    if (opened)
        DeviceBack(id);
    else if (!wasOpen)
        m_links.MarkLost(id);
    return opened;
}

void CMainFrame::ReconnectDevice(DEVICE_ID id, CTraceMDIDoc* pInto) {
    CDeviceDLL* dll = DeviceDLLAt(DeviceIdByte(id, 0));
    if (!dll || !dll->m_pfnCloseDevice || !dll->m_pfnCreateDevice) return;
    for (auto& pending : m_reconnects)
        if (IsSameDevice(pending.first, id)) {
            if (pInto) pending.second = pInto;
            return;
        }
    dll->m_pfnCloseDevice(id);
    m_links.SetOpen(id, FALSE);
    TesterAnswered(id); // what the device still owed ends with it
    m_reconnects.emplace_back(id, pInto);
    // The pause runs on a timer: the window goes on answering.
    SetTimer(kReconnectTimer, kReconnectPauseMs, nullptr);
}

BOOL CMainFrame::IsReconnectPending(DEVICE_ID id) const {
    return std::any_of(m_reconnects.begin(), m_reconnects.end(),
                       [id](const auto& pending) { return IsSameDevice(pending.first, id); });
}

void CMainFrame::OnReconnectTimer() {
    KillTimer(kReconnectTimer);
    const auto due = std::move(m_reconnects);
    m_reconnects.clear();
    for (const auto& [id, into] : due) {
        CDeviceDLL* dll = DeviceDLLAt(DeviceIdByte(id, 0));
        // A device that no trace has any more stays closed.
        if (!dll || !dll->m_pfnCreateDevice || !IsRecordedElsewhere(nullptr, id)) continue;
        CTraceMDIDoc* target = into && IsInIntake(into) && into->Devices().FindDevice(id) ? into : nullptr;
        // The trace takes the records from the first one on.
        if (target) target->Devices().FindDevice(id)->Attach(TRUE);
        const BOOL wasLost = m_links.IsLost(id);
        if (dll->m_pfnCreateDevice(id, (DWORD_PTR)this, TraceSignalProc, MeasProtSignalProc)) {
            TesterAnswered(id);
            DeviceBack(id);
            if (target) target->TakeDevice(id);
            continue;
        }
        // Still away: tried again by the next poll, without a word; a device
        // that was working is told gone.
        m_links.MarkLost(id);
        DetachDevice(id);
        if (!wasLost) TellDeviceGone(id);
    }
}

BOOL CMainFrame::StartRecording(CTraceMDIDoc* pDoc, BOOL bOpenAll) {
    if (!pDoc) return FALSE;
    BOOL any = FALSE;
    std::optional<DEVICE_ID> failed;
    for (INT_PTR i = 0; i < pDoc->Devices().GetSize(); ++i) {
        const DEVICE_ID id = pDoc->Devices()[i]->Id();
        if (bOpenAll || !IsDeviceOpen(id)) ConnectDevice(id);
        const BOOL open = IsDeviceOpen(id);
        any |= open;
        if (!open && !failed) failed = id;
    }
    if (failed) TellDeviceGone(*failed);
    if (!any) {
        // Nothing to record: the trace waits for its devices.
        pDoc->SetWaitingForDevices(TRUE);
        return FALSE;
    }
    pDoc->SetConnect(TRUE);
    return TRUE;
}

CTraceMDIDoc* CMainFrame::TraceWaitingFor(DEVICE_ID id) {
    CZodovMDIApp* app = ZodovApp();
    if (!app) return nullptr;
    for (CTraceMDIDoc* doc : app->TraceDocuments()) {
        CDeviceCtrl* ctrl = doc->IsLive() && !doc->IsClosing() ? doc->Devices().FindDevice(id) : nullptr;
        if (ctrl && !ctrl->IsAttached() && (doc->IsWaitingForDevices() || doc->IsRecording())) return doc;
    }
    return nullptr;
}

CTraceMDIDoc* CMainFrame::TraceLeftBy(DEVICE_ID id) {
    CZodovMDIApp* app = ZodovApp();
    if (!app) return nullptr;
    CTraceMDIDoc* left = nullptr;
    for (CTraceMDIDoc* doc : app->TraceDocuments()) {
        CDeviceCtrl* ctrl = doc->IsLive() && !doc->IsClosing() ? doc->Devices().FindDevice(id) : nullptr;
        if (ctrl && !ctrl->IsAttached()) left = doc;
    }
    return left;
}

void CMainFrame::OnDeviceLinkLost(DEVICE_ID id) {
    // Told once: a device not opened anew since its loss stays quiet.
    if (m_links.IsLost(id) && !m_links.IsOpen(id)) return;
    m_links.MarkLost(id);
    TellDeviceGone(id);
    DetachDevice(id);
    // The port of a tester that went is closed now, not at its return: no
    // handle stays on a device file that is gone. A reconnection under way
    // opens it anew.
    CDeviceDLL* dll = DeviceDLLAt(DeviceIdByte(id, 0));
    if (dll && dll->m_pfnCloseDevice && !IsReconnectPending(id)) dll->m_pfnCloseDevice(id);
    TesterAnswered(id);
}

void CMainFrame::DetachDevice(DEVICE_ID id) {
    CZodovMDIApp* app = ZodovApp();
    if (!app) return;
    // A trace whose testers all went away stops recording; one that still
    // has a tester goes on with it.
    for (CTraceMDIDoc* doc : app->TraceDocuments()) {
        CDeviceCtrl* ctrl = doc->IsLive() ? doc->Devices().FindDevice(id) : nullptr;
        if (!ctrl) continue;
        ctrl->Attach(FALSE);
        if (doc->IsRecording() && !doc->HasAttachedDevice()) doc->SetConnect(FALSE);
    }
}

void CMainFrame::TellDeviceGone(DEVICE_ID id) {
    // Only a serial tester's port goes by its COM number.
    CDeviceDLL* dll = DeviceDLLAt(DeviceIdByte(id, 0));
    const int kind = dll ? dll->GetKind() : 0;
    if (kind != 2 && kind != 3) return;
    CString format;
    format.LoadString(IDS_TESTER_LOST);
    m_strLossText.Format(format, int(DeviceIdByte(id, 1)));
    m_lossTextDevice = id;
    SetMessageText(m_strLossText);
}

void CMainFrame::DeviceBack(DEVICE_ID id) {
    m_links.SetOpen(id, TRUE);
    if (m_strLossText.IsEmpty() || !IsSameDevice(m_lossTextDevice, id)) return;
    // The loss text goes, unless another text replaced it already.
    if (m_wndStatusBar.m_hWnd && m_wndStatusBar.GetPaneText(0) == m_strLossText)
        SetMessageText(AFX_IDS_IDLEMESSAGE);
    m_strLossText.Empty();
}

BOOL CMainFrame::IsRecordedElsewhere(CTraceMDIDoc* pDoc, DEVICE_ID id) {
    CZodovMDIApp* app = ZodovApp();
    if (!app) return FALSE;
    for (CTraceMDIDoc* doc : app->TraceDocuments())
        if (doc != pDoc && doc->IsLive() && !doc->IsClosing() && doc->Devices().FindDevice(id)) return TRUE;
    return FALSE;
}

void CMainFrame::ReleaseDevice(CTraceMDIDoc* pDoc, DEVICE_ID id) {
    CDeviceDLL* dll = DeviceDLLAt(DeviceIdByte(id, 0));
    if (!dll || !dll->m_pfnCloseDevice || IsRecordedElsewhere(pDoc, id)) return;
    dll->m_pfnCloseDevice(id);
    m_links.SetOpen(id, FALSE);
    TesterAnswered(id);
}

UINT CMainFrame::ChooseDevices(DEVICE_ENTRY* out, UINT max) {
    CZodovMDIApp* app = ZodovApp();
    if (!app || !out || !max) return 0;
    int live = 0;
    for (CTraceMDIDoc* doc : app->TraceDocuments())
        live += doc->IsLive() ? 1 : 0;
    QX_OPTION_BLOCK& options = app->GetOptionBlock();
    if (options.dwAutoSelect) {
        DEVICE_ENTRY table[TRACEFILE_MAX_DEVICES] = {};
        DWORD used = 0;
        int usable = 0;
        DEVICE_ENTRY last{};
        for (int i = 0; i < m_devDlls.GetSize() && used < TRACEFILE_MAX_DEVICES; ++i) {
            CDeviceDLL* dll = m_devDlls[i];
            if (!dll || !dll->m_pfnGetDevices) continue;
            const DWORD n = std::min<DWORD>(dll->m_pfnGetDevices(table + used, TRACEFILE_MAX_DEVICES - used),
                                            TRACEFILE_MAX_DEVICES - used);
            for (DWORD k = used; k < used + n; ++k) {
                table[k].dwDevId = SetDeviceDllIndex(table[k].dwDevId, (BYTE)i);
                if (dll->CheckDevice(table[k].dwDevId, 1)) {
                    ++usable;
                    last = table[k];
                }
            }
            used += n;
        }
        if (usable == 1) {
            if (options.dwSingleShot) options.dwNewTrace = options.dwFreeDevices = 0;
            out[0] = last;
            return 1;
        }
    }
    CChooseDevDlg dlg(&m_reg, live + 1, this);
    dlg.SetDllList(&m_devDlls);
    dlg.SetOutput(out, (int)max);
    if (dlg.DoModal() != IDOK) return 0;
    const UINT count = (UINT)dlg.Written();
    return count == 0 || count >= max ? 0 : count;
}

// ---- the intake -------------------------------------------------------------------------------

void WINAPI CMainFrame::TraceSignalProc(DWORD_PTR ctx, DWORD id, const _STRACE* rec) {
    auto* frame = reinterpret_cast<CMainFrame*>(ctx);
    if (!frame || !rec) return;
    AFX_MANAGE_STATE(frame->m_pModuleState);
    frame->OnTraceSignal(id, rec);
}

int CMainFrame::OnTraceSignal(DEVICE_ID, const _STRACE* rec) {
    if (!rec || rec->bType == STRACE_NOTIFY) return 0;
    // The tester answers in order: whatever it still owed a failed download
    // came before any answer.
    if (rec->bType == STRACE_REMOTE) TesterAnswered(rec->dwDevId);
    // The link says when the device's port went away; the traces hear of it
    // on the user-interface thread.
    if (IsPortLostStatus(rec) && m_hWnd) ::PostMessageW(m_hWnd, WM_DEVICE_LINK_LOST, (WPARAM)rec->dwDevId, 0);
    const LinkStatusFields status = ReadLinkStatus(rec);
    if (status.nFields >= 2 && status.dwKind == LINK_STATUS_KIND_PORT && m_hWnd &&
        (status.dwValue == LINK_TESTER_SILENT || status.dwValue == LINK_TESTER_BACK))
        ::PostMessageW(m_hWnd, WM_DEVICE_TESTER_SILENT, (WPARAM)rec->dwDevId,
                       status.dwValue == LINK_TESTER_SILENT ? 1 : 0);
    CSingleLock intake(&RecordIntakeLock(), TRUE);
    for (CTraceMDIDoc* doc : m_intakeDocs.Locked())
        doc->OnTraceSignal(rec);
    return 0;
}

void CMainFrame::JoinIntake(CTraceMDIDoc* pDoc) {
    m_intakeDocs.Join(pDoc);
}

void CMainFrame::LeaveIntake(CTraceMDIDoc* pDoc) {
    m_intakeDocs.Leave(pDoc);
}

BOOL CMainFrame::IsInIntake(CTraceMDIDoc* pDoc) {
    return m_intakeDocs.Contains(pDoc);
}

void CMainFrame::SyncDeviceControl(CTraceMDIDoc* pDoc, DEVICE_ID id) {
    // The document may have closed since the request was posted.
    if (!IsInIntake(pDoc)) return;
    if (CDeviceCtrl* ctrl = pDoc->Devices().FindDevice(id)) ctrl->SyncDialog();
}

// ---- result blocks ----------------------------------------------------------------------------

void WINAPI CMainFrame::MeasProtSignalProc(DWORD_PTR ctx, DWORD id, const _STRACE* block) {
    auto* frame = reinterpret_cast<CMainFrame*>(ctx);
    if (!frame || !block || block->wLen > STRACE_MAX_DATA) return;
    const BYTE* p = reinterpret_cast<const BYTE*>(block);
    const bool first = block->bType == kMeasProtFirstBlock;
    std::optional<LateDownload> ended;
    {
        std::lock_guard<std::mutex> lock(frame->m_resultLock);
        // The protocol a download request waits for begins.
        const bool startsAwaited = first && std::erase_if(frame->m_awaited, [id](DEVICE_ID awaited) {
                                       return IsSameDevice(awaited, id);
                                   });
        auto late = std::find_if(frame->m_lateDownloads.begin(), frame->m_lateDownloads.end(),
                                 [id](const LateDownload& l) { return IsSameDevice(l.id, id); });
        if (late != frame->m_lateDownloads.end()) {
            if (DropsLateBlock(*late, first)) return;
            ended = *late;
            frame->m_lateDownloads.erase(late);
        }
        frame->m_results.push_back(
            {id, std::vector<BYTE>(p, p + STRACE_HEADER_SIZE + block->wLen), startsAwaited});
    }
    if (ended) frame->NoteDroppedProtocol(*ended);
    ::PostMessageW(frame->m_hWnd, WM_MEASPROT_SIGNAL, 0, 0);
}

void CMainFrame::DownloadRequested(DEVICE_ID id) {
    std::lock_guard<std::mutex> lock(m_resultLock);
    if (std::none_of(m_awaited.begin(), m_awaited.end(),
                     [id](DEVICE_ID awaited) { return IsSameDevice(awaited, id); }))
        m_awaited.push_back(id);
}

bool CMainFrame::DropsLateBlock(LateDownload& late, bool first) {
    // The late protocol, from its first block or from where it stood when
    // its download was told failed; the next protocol's first block ends it.
    if (first && late.inProtocol) return false;
    late.inProtocol = true;
    ++late.blocks;
    return true;
}

void CMainFrame::DropLateDownload(DEVICE_ID id) {
    std::optional<LateDownload> ended;
    {
        std::lock_guard<std::mutex> lock(m_resultLock);
        // A protocol already under way is dropped from where it stands; one
        // not begun yet, whole.
        const auto awaited = std::find_if(m_awaited.begin(), m_awaited.end(),
                                          [id](DEVICE_ID a) { return IsSameDevice(a, id); });
        const bool begun = awaited == m_awaited.end();
        if (!begun) m_awaited.erase(awaited);
        auto late = std::find_if(m_lateDownloads.begin(), m_lateDownloads.end(),
                                 [id](const LateDownload& l) { return IsSameDevice(l.id, id); });
        if (late == m_lateDownloads.end()) late = m_lateDownloads.insert(late, {id, begun, 0});
        // Where it stands is what the result documents took: its blocks that
        // came but wait for them go too (its own first block among them).
        for (auto it = m_results.begin(); begun && it != m_results.end();) {
            if (!IsSameDevice(it->id, id)) {
                ++it;
                continue;
            }
            const bool next =
                reinterpret_cast<const _STRACE*>(it->block.data())->bType == kMeasProtFirstBlock &&
                !it->startsAwaited;
            if (!DropsLateBlock(*late, next)) {
                ended = *late;
                m_lateDownloads.erase(late);
                break;
            }
            it = m_results.erase(it);
        }
    }
    if (ended) NoteDroppedProtocol(*ended);
    EndProtocolsOf(id);
}

void CMainFrame::EndProtocolsOf(DEVICE_ID id) {
    CZodovMDIApp* app = ZodovApp();
    CDocTemplate* results = app ? app->GetResultTemplate() : nullptr;
    bool ended = false;
    for (POSITION pos = results ? results->GetFirstDocPosition() : nullptr; pos;)
        if (auto* doc = dynamic_cast<CSetDocument*>(results->GetNextDoc(pos)))
            ended = doc->EndTransfer(id) || ended;
    // Closed later: a tester's tab may go while the frame closes its
    // documents.
    if (ended && m_hWnd) ::PostMessageW(m_hWnd, WM_END_PROTOCOLS, 0, 0);
}

void CMainFrame::CloseEndedProtocols() {
    CZodovMDIApp* app = ZodovApp();
    CDocTemplate* results = app ? app->GetResultTemplate() : nullptr;
    // Taken first: closing changes the template's list.
    std::vector<CSetDocument*> ended;
    for (POSITION pos = results ? results->GetFirstDocPosition() : nullptr; pos;) {
        auto* doc = dynamic_cast<CSetDocument*>(results->GetNextDoc(pos));
        if (doc && doc->IsTransferEnded()) ended.push_back(doc);
    }
    for (CSetDocument* doc : ended)
        doc->OnCloseDocument();
}

void CMainFrame::TesterAnswered(DEVICE_ID id) {
    EndLateDownloads([id](DEVICE_ID late) { return IsSameDevice(late, id); });
}

void CMainFrame::EndLateDownloads(const std::function<bool(DEVICE_ID)>& which) {
    std::vector<LateDownload> ended;
    {
        std::lock_guard<std::mutex> lock(m_resultLock);
        std::erase_if(m_awaited, which);
        for (auto it = m_lateDownloads.begin(); it != m_lateDownloads.end();) {
            if (which(it->id)) {
                ended.push_back(*it);
                it = m_lateDownloads.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const LateDownload& late : ended)
        NoteDroppedProtocol(late);
}

void CMainFrame::NoteDroppedProtocol(const LateDownload& late) {
    if (!late.blocks) return;
    // A line of the device in the trace, as the link shows its own events.
    char text[120];
    snprintf(text, sizeof text,
             "A protocol that came after its download was told failed is dropped (%lu blocks)\r\n",
             (unsigned long)late.blocks);
    _STRACE rec;
    MakeInfoTextRecord(&rec, late.id, text);
    OnTraceSignal(late.id, &rec);
}

void CMainFrame::DrainResultBlocks() {
    // The blocks queued when the message came: each block queued meanwhile
    // posts a message of its own, and a tester that sends faster than the
    // window takes them in holds the window's thread in no one message.
    size_t queued = 0;
    {
        std::lock_guard<std::mutex> lock(m_resultLock);
        queued = m_results.size();
    }
    for (; queued > 0; --queued) {
        QueuedBlock next;
        {
            std::lock_guard<std::mutex> lock(m_resultLock);
            if (m_results.empty()) return;
            next = std::move(m_results.front());
            m_results.pop_front();
        }
        OnMeasProtSignal(next.id, next.block.data());
    }
}

int CMainFrame::OnMeasProtSignal(DEVICE_ID id, const void* block) {
    CZodovMDIApp* app = ZodovApp();
    CDocTemplate* results = app ? app->GetResultTemplate() : nullptr;
    if (!results || !block) return 0;
    const BYTE* frame = static_cast<const BYTE*>(block);
    const int mode = m_nDownloadMode;
    CSetDocument* target = nullptr;
    for (POSITION pos = results->GetFirstDocPosition(); pos && !target;) {
        auto* doc = dynamic_cast<CSetDocument*>(results->GetNextDoc(pos));
        if (doc && doc->AcceptsBlock(id, frame)) target = doc;
    }
    const bool made = !target;
    if (made) {
        target = dynamic_cast<CSetDocument*>(app->NewResultDocument());
        if (!target) return 0;
        for (int i = 0; i < 4; ++i)
            target->m_astrInstaller[i] = m_strInstaller[i];
    }
    const int r = target->ReceiveBlock(id, frame, mode);
    if (made && r == 0) {
        // A block that begins no protocol leaves no empty window behind.
        target->OnCloseDocument();
        return 0;
    }
    // The device's dialog hears of every block it takes, and of the end.
    auto notifyDevice = [&](const auto& notify) {
        CSingleLock intake(&RecordIntakeLock(), TRUE);
        for (CTraceMDIDoc* doc : m_intakeDocs.Locked())
            if (CDeviceCtrl* ctrl = doc->Devices().FindDevice(id)) notify(*ctrl);
    };
    if (r == 2 && (mode == 0 || mode == 1)) ShowDocumentInFront(target);
    if (mode != 0 && r == 2) {
        if (mode != 1) {
            // A saved protocol carries the name it was saved under; one whose
            // save failed (the user was told) stays open, not lost.
            const BOOL saved = !target->IsModified();
            const CString path = saved ? target->GetPathName() : CString();
            notifyDevice([&path](CDeviceCtrl& ctrl) {
                if (CBaseCtrlDlg* dlg = ctrl.Dialog()) dlg->OnProtocolSaved(path);
            });
            if (saved)
                target->OnCloseDocument();
            else
                ShowDocumentInFront(target);
        }
        m_nDownloadMode = m_nDefaultDownloadMode;
        notifyDevice([](CDeviceCtrl& ctrl) { ctrl.NotifyProtocolTaken(); });
    } else if (r != 0) {
        notifyDevice([](CDeviceCtrl& ctrl) { ctrl.NotifyProtocolBlock(); });
    }
    return r;
}

void CMainFrame::ShowDocumentInFront(CDocument* doc) {
    POSITION pos = doc ? doc->GetFirstViewPosition() : nullptr;
    CView* view = pos ? doc->GetNextView(pos) : nullptr;
    CFrameWnd* child = view ? view->GetParentFrame() : nullptr;
    if (!qx::SafeHwnd(child) || child == this) return;
    if (child->IsIconic()) child->ShowWindow(SW_RESTORE);
    MDIActivate(child);
    if (IsIconic()) ShowWindow(SW_RESTORE);
    SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow();
}

// ---- connect button ---------------------------------------------------------------------------

void CMainFrame::SetConnectButton(BOOL bOn) {
    // The decoder bar shows the button with a trace view's tool bar; the
    // standard bar has it always.
    for (CToolBar* bar : {&m_wndDecoderBar, &m_wndToolBar})
        if (bar->m_hWnd && bar->CommandToIndex(ID_CONNECT_BUTTON) >= 0)
            bar->GetToolBarCtrl().PressButton(ID_CONNECT_BUTTON, bOn);
}

BOOL CMainFrame::IsConnectButtonPressed() {
    for (CToolBar* bar : {&m_wndDecoderBar, &m_wndToolBar})
        if (bar->m_hWnd && bar->CommandToIndex(ID_CONNECT_BUTTON) >= 0)
            return bar->GetToolBarCtrl().IsButtonPressed(ID_CONNECT_BUTTON);
    return FALSE;
}

// ---- the auto-save timer ----------------------------------------------------------------------

UINT64 CMainFrame::AutoSavePeriod(DWORD day, DWORD hour, const DWORD time[2], const SYSTEMTIME& now) {
    if (day == 0) return UINT64(hour) * 3600000ull;
    INT64 stored = INT64(UINT64(time[0]) | UINT64(time[1]) << 32);
    int H = -1, M = -1, S = -1;
    const std::time_t t = (std::time_t)stored;
    std::tm local{};
    if (stored >= 0 && localtime_r(&t, &local)) {
        H = local.tm_hour;
        M = local.tm_min;
        S = local.tm_sec;
    }
    const int h = now.wHour, m = now.wMinute, s = now.wSecond;
    INT64 d = day;
    if (S < s) {
        M -= 1;
        S += 60;
    }
    if (M < m) {
        M += 60;
        H -= 1;
    }
    if (H < h) {
        H += 24;
        d -= 1;
    }
    const INT64 ms = d * INT64(kDayMs) + (INT64(H - h) * 3600 + INT64(M - m) * 60 + (S - s)) * 1000;
    return ms > 0 ? UINT64(ms) : 0;
}

void CMainFrame::ArmAutoSaveTimer() {
    CZodovMDIApp* app = ZodovApp();
    if (!app) return;
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    const UINT64 period =
        AutoSavePeriod(app->m_dwAutoSaveTimeDay, app->m_dwAutoSaveTimeHour, app->m_dwAutoSaveTime, now);
    StartAutoSaveTimer(period);
}

void CMainFrame::StartAutoSaveTimer(UINT64 period) {
    // The due instant is kept; the timer goes in steps the timer layer takes.
    m_qwAutoSaveDue = ::GetTickCount64() + period;
    SetTimer(kAutoSaveTimer, (UINT)std::clamp<UINT64>(period, 1, kTimerStepMax), nullptr);
}

UINT64 CMainFrame::AutoSaveDueIn() const {
    if (!m_qwAutoSaveDue) return 0;
    const UINT64 now = ::GetTickCount64();
    return m_qwAutoSaveDue > now ? m_qwAutoSaveDue - now : 0;
}

void CMainFrame::OnAutoSaveTimer() {
    const UINT64 left = AutoSaveDueIn();
    if (left > 0) {
        SetTimer(kAutoSaveTimer, (UINT)std::min(left, kTimerStepMax), nullptr);
        return;
    }
    CZodovMDIApp* app = ZodovApp();
    if (!app) return;
    const UINT64 period = app->m_dwAutoSaveTimeDay ? UINT64(app->m_dwAutoSaveTimeDay) * kDayMs
                                                   : UINT64(app->m_dwAutoSaveTimeHour) * 3600000ull;
    StartAutoSaveTimer(period);
    for (CTraceMDIDoc* doc : app->TraceDocuments())
        if (doc->IsLive()) doc->AutoSave();
}

// ---- the device control bar -------------------------------------------------------------------

BOOL CMainFrame::PostDevCtrlPage(CBaseCtrlDlg** ppDialog, CDeviceCtrl* pKey, const CString& caption,
                                 BOOL bAdd, BOOL bDestroy, BOOL bShowBar) {
    DevCtrlPage page{};
    page.ppDialog = ppDialog;
    lstrcpynW(page.szCaption, caption, 32);
    page.pKey = pKey;
    page.bAdd = bAdd;
    page.bDestroy = bDestroy;
    page.bShowBar = bShowBar;
    return (BOOL)SendMessage(WM_ADD_DEVCTRL_PAGE, 0, (LPARAM)&page);
}

void CMainFrame::AddDevCtrlPage(CBaseCtrlDlg* pDlg, CDeviceCtrl* pKey, const CString& caption,
                                BOOL bShowBar) {
    CBaseCtrlDlg* dlg = pDlg;
    PostDevCtrlPage(&dlg, pKey, caption, TRUE, FALSE, bShowBar);
}

void CMainFrame::RemoveDevCtrlPage(CBaseCtrlDlg* pDlg, CDeviceCtrl* pKey) {
    CBaseCtrlDlg* dlg = pDlg;
    if (!m_hWnd || !PostDevCtrlPage(&dlg, pKey, CString(), FALSE, TRUE, FALSE)) delete dlg;
}

LRESULT CMainFrame::OnAddDevCtrlPage(DevCtrlPage* page) {
    if (!page || !page->ppDialog || !*page->ppDialog) return 0;
    CBaseCtrlDlg* dlg = *page->ppDialog;
    CTabCtrl& tabs = m_dlgDevCtrl.Tabs();
    if (!tabs.m_hWnd) return 0;
    if (page->bAdd) {
        const int index = tabs.GetItemCount();
        tabs.InsertItem(TCIF_TEXT | TCIF_PARAM, index, page->szCaption, 0, (LPARAM)page->pKey);
        if (!dlg->m_hWnd) {
            dlg->SetDeviceCtrl(page->pKey);
            dlg->m_pDll = DeviceDLLAt(DeviceIdByte(dlg->m_dwDevId, 0));
            dlg->CreateChild(&tabs);
        }
        CRect rc;
        tabs.GetClientRect(&rc);
        rc.DeflateRect(3, 25, 3, 5);
        if (dlg->m_hWnd) dlg->MoveWindow(&rc);
        if (index == 0) {
            tabs.SetCurSel(0);
            m_dlgDevCtrl.SetShown(page->pKey);
            if (dlg->m_hWnd) dlg->ShowWindow(SW_SHOW);
        }
        if (page->bShowBar) {
            ShowBar(m_wndDevBar, TRUE, &m_bDevBarVisible);
            m_wndDevBar.RedrawWindow();
        }
    } else {
        if (page->bDestroy) {
            if (dlg->m_hWnd) dlg->DestroyWindow();
            delete dlg;
            *page->ppDialog = nullptr;
        } else if (dlg->m_hWnd) {
            dlg->ShowWindow(SW_HIDE);
        }
        for (int i = 0; i < tabs.GetItemCount(); ++i) {
            TCITEM item{};
            item.mask = TCIF_PARAM;
            if (!tabs.GetItem(i, &item) || (CDeviceCtrl*)item.lParam != page->pKey) continue;
            const bool selected = tabs.GetCurSel() == i;
            tabs.DeleteItem(i);
            if (m_dlgDevCtrl.ShownControl() == page->pKey) m_dlgDevCtrl.SetShown(nullptr);
            if (selected && tabs.GetItemCount() > 0) {
                m_dlgDevCtrl.SetShown(nullptr);
                tabs.SetCurSel(0);
                m_dlgDevCtrl.OnSelectionChanged();
            }
            break;
        }
        m_dlgDevCtrl.RedrawWindow();
    }
    m_dlgDevCtrl.ShowNoTesterText();
    return TRUE;
}

// ---- messages ---------------------------------------------------------------------------------

LRESULT CMainFrame::OnDeviceMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL* pHandled) {
    *pHandled = TRUE;
    switch (message) {
    case WM_TRACE_SIGNAL:
        return OnTraceSignal((DEVICE_ID)wParam, reinterpret_cast<const _STRACE*>(lParam));
    case WM_MEASPROT_SIGNAL:
        // Without a block: the queue the result callback filled.
        if (!lParam) {
            DrainResultBlocks();
            return 0;
        }
        return OnMeasProtSignal((DEVICE_ID)wParam, reinterpret_cast<const void*>(lParam));
    case WM_ADD_DEVCTRL_PAGE:
        return OnAddDevCtrlPage(reinterpret_cast<DevCtrlPage*>(lParam));
    case WM_PROCESS_DEVDATA: {
        CDeviceDLL* dll = DeviceDLLAt(DeviceIdByte((DEVICE_ID)wParam, 0));
        return dll && dll->m_pfnProcessDevData ? dll->m_pfnProcessDevData() : 0;
    }
    case WM_CLOSE_DEVICE:
        return OnCloseDevice((DEVICE_ID)wParam, (int)lParam);
    case WM_DEVCTRL_SYNC:
        SyncDeviceControl(reinterpret_cast<CTraceMDIDoc*>(wParam), (DEVICE_ID)lParam);
        return 0;
    case WM_DEVICE_LINK_LOST:
        OnDeviceLinkLost((DEVICE_ID)wParam);
        return 0;
    case WM_DEVICE_TESTER_SILENT:
        // The port stays open and the traces keep the device: only the
        // status bar tells of the silence, until the tester answers again.
        if (lParam)
            TellDeviceGone((DEVICE_ID)wParam);
        else if (m_links.IsOpen((DEVICE_ID)wParam))
            DeviceBack((DEVICE_ID)wParam);
        return 0;
    case WM_TELL_LATER:
        ShowLaterBoxes();
        return 0;
    case WM_END_PROTOCOLS:
        CloseEndedProtocols();
        return 0;
    case WM_AUTOSAVE_ERRORS: {
        auto* doc = reinterpret_cast<CTraceMDIDoc*>(wParam);
        if (IsInIntake(doc)) doc->ReportAutoSaveErrors();
        return 0;
    }
    default:
        *pHandled = FALSE;
        return 0;
    }
}

void CMainFrame::PostAutoSaveErrors(CTraceMDIDoc* pDoc) {
    if (m_hWnd) ::PostMessageW(m_hWnd, WM_AUTOSAVE_ERRORS, (WPARAM)pDoc, 0);
}

void CMainFrame::TellLater(const CString& text, const CString& caption, UINT style) {
    if (!m_hWnd) return;
    m_toTell.push_back({text, caption, style});
    if (m_toTell.size() == 1) ::PostMessageW(m_hWnd, WM_TELL_LATER, 0, 0);
}

void CMainFrame::ShowLaterBoxes() {
    // A box's own message loop may bring more: they are shown in turn.
    while (!m_toTell.empty()) {
        const LaterBox box = m_toTell.front();
        MessageBox(box.text, box.caption, box.style);
        m_toTell.pop_front();
    }
}

#undef WM_AUTOSAVE_ERRORS
#undef WM_DEVICE_LINK_LOST
#undef WM_TELL_LATER
#undef WM_DEVICE_TESTER_SILENT
#undef WM_END_PROTOCOLS
