#include "tracemdidoc.h"

#include "childfrm.h"
#include "filenotwritten.h"
#include "mainfrm.h"
#include "resource.h"
#include "tracemdiview.h"
#include "traceopenfailure.h"
#include "utilities.h"
#include "zodovmdi.h"

#include <afxdlgs.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <memory>

IMPLEMENT_DYNCREATE(CTraceMDIDoc, CDocument)

BEGIN_MESSAGE_MAP(CTraceMDIDoc, CDocument)
ON_COMMAND(ID_CLOSE_AND_NEW, OnCloseAndNew)
ON_UPDATE_COMMAND_UI(ID_CLOSE_AND_NEW, OnUpdateCloseAndNew)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileSave)
END_MESSAGE_MAP()

namespace {

// Recording documents that keep the system awake; the state is per thread,
// and every switch runs on the user-interface thread.
int g_nSystemRequired = 0;

// Text into a fixed field of a device description, in the thread's code
// page, cut at the field's size (the field is not terminated when full).
template <size_t N> void CopyAnsiField(char (&field)[N], LPCWSTR text) {
    const CStringA ansi(CW2A(text, CP_THREAD_ACP));
    memcpy(field, ansi.GetString(), std::min<size_t>(ansi.GetLength(), N));
}

} // namespace

CTraceMDIDoc::CTraceMDIDoc() {
    auto* binder = new CHxCtrlDLL;
    if (binder->Load())
        m_pHxCtrl = binder;
    else
        delete binder;
}

CTraceMDIDoc::~CTraceMDIDoc() {
    WaitForMove(); // the move's thread uses the file and the errors below
    DropHeldRecords();
    m_devices.DeleteAll();
    delete m_pHxCtrl;
}

std::vector<_STraceDevice*> CTraceMDIDoc::DevicePointers(std::vector<_STraceDevice>& descs) {
    std::vector<_STraceDevice*> out;
    for (auto& d : descs)
        out.push_back(&d);
    return out;
}

BOOL CTraceMDIDoc::OpenForReading(CTraceFile& file, const CString& path, BOOL repair,
                                  std::vector<_STraceDevice>& descs) {
    descs.assign(TRACEFILE_MAX_DEVICES, _STraceDevice{});
    std::vector<_STraceDevice*> slots = DevicePointers(descs);
    int n = TRACEFILE_MAX_DEVICES;
    if (!file.Open(path, slots.data(), &n, TRUE, FALSE, repair)) return FALSE;
    descs.resize(size_t(n)); // the file holds no more than the slots offered
    return TRUE;
}

DWORD CTraceMDIDoc::ProbeRecording(const CString& path) {
    // Only read: the question whether to open it comes first, and a No
    // leaves the file as the crash left it. Its records are walked when it
    // opens; whatever they are, the records that stand whole are read.
    HANDLE h = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                             nullptr);
    if (h == INVALID_HANDLE_VALUE) return ::GetLastError();
    std::vector<BYTE> start(size_t(TraceDevicesEnd(TRACEFILE_MAX_DEVICES)));
    DWORD got = 0;
    const BOOL read = ::ReadFile(h, start.data(), DWORD(start.size()), &got, nullptr);
    const DWORD error = read ? DWORD(ERROR_SUCCESS) : ::GetLastError();
    ::CloseHandle(h);
    if (!read) return error;
    return HasTraceFileStart(start.data(), got) ? DWORD(ERROR_SUCCESS) : DWORD(ERROR_INVALID_DATA);
}

// ---- reading ----------------------------------------------------------------------------------

BOOL CTraceMDIDoc::ReadRecord(DWORD nRecord, void* pBuffer, DWORD dwBufferSize) {
    CSingleLock lock(&m_file.GetLock(), TRUE);
    const DWORD inFile = m_file.GetRecordCount();
    if (nRecord < inFile || m_held.empty()) return m_file.ReadRecord(nRecord, pBuffer, dwBufferSize);
    // A record the file has not taken yet is read from memory.
    const DWORD at = nRecord - inFile;
    if (at >= m_held.size()) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::vector<BYTE>& rec = m_held[at];
    if (!pBuffer || dwBufferSize < rec.size()) {
        ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    memcpy(pBuffer, rec.data(), rec.size());
    return TRUE;
}

BOOL CTraceMDIDoc::ReadRecord(UINT nRecord, _STRACE* pRecord, UINT nBufferSize) {
    return ReadRecord(DWORD(nRecord), static_cast<void*>(pRecord), DWORD(nBufferSize));
}

DWORD CTraceMDIDoc::GetRecordCount() {
    CSingleLock lock(&m_file.GetLock(), TRUE);
    return m_file.GetRecordCount() + DWORD(m_held.size());
}

// ---- devices ----------------------------------------------------------------------------------

std::vector<_STraceDevice> CTraceMDIDoc::DeviceDescriptions() const {
    std::vector<_STraceDevice> out;
    for (INT_PTR i = 0; i < m_devices.GetSize(); ++i)
        if (CDeviceCtrl* c = m_devices[i]) out.push_back(c->Desc());
    return out;
}

BOOL CTraceMDIDoc::GetDeviceName(DEVICE_ID id, LPSTR buffer, int length) {
    const _STraceDevice* desc = m_devices.FindDeviceDesc(id);
    if (!desc || !buffer || length <= 0) return FALSE;
    const int n = std::min<int>(length - 1, (int)strnlen(desc->szName, STRACE_DEVICE_NAME_SIZE));
    memcpy(buffer, desc->szName, (size_t)n);
    buffer[n] = 0;
    return TRUE;
}

CDeviceDLL* CTraceMDIDoc::GetDeviceDLL(DEVICE_ID id) {
    CMainFrame* frame = CMainFrame::Instance();
    return frame ? frame->DeviceDLLAt(DeviceIdByte(id, 0)) : nullptr;
}

BOOL CTraceMDIDoc::StopDevice(DEVICE_ID id) {
    if (!m_bLive || !m_devices.FindDevice(id)) return FALSE;
    if (IsRecording()) SetConnect(FALSE);
    m_bLive = FALSE;
    return TRUE;
}

BOOL CTraceMDIDoc::SetDevices(const TRACE_DEVICE_ENTRY* list, int count) {
    if (count < 0 || count > TRACEFILE_MAX_DEVICES || (count && !list)) return FALSE;
    m_devices.DeleteAll();
    m_devices.SetSize(count);
    CZodovMDIApp* app = ZodovApp();
    for (int i = 0; i < count; ++i) {
        CDeviceDLL* dll = GetDeviceDLL(list[i].dwDevId);
        if (!dll || !dll->m_pfnGetDevName) {
            // Only the devices set so far stay: no slot is left empty.
            m_devices.SetSize(i);
            return FALSE;
        }
        _STraceDevice desc{};
        desc.dwDevId = list[i].dwDevId;
        WCHAR name[STRACE_DEVICE_NAME_SIZE + 1] = {};
        dll->m_pfnGetDevName(desc.dwDevId, name, STRACE_DEVICE_NAME_SIZE);
        name[STRACE_DEVICE_NAME_SIZE] = 0;
        CopyAnsiField(desc.szName, name);
        CString line;
        line.Format(u"Line %d", int(DeviceIdByte(desc.dwDevId, 3)));
        CopyAnsiField(desc.szLine, line);
        m_devices.SetDevice(i, desc, this);
        m_devices[i]->CaptureFile().SetDirectory(app ? app->m_strAutoSavePath.GetString() : u"");
        if (list[i].dwParam2) OpenConfigurationDialog(m_devices[i], 1, desc.dwDevId);
    }
    if (CTraceMDIView* view = FirstTableView()) view->InitFilterSettings();
    for (POSITION pos = GetFirstViewPosition(); pos;)
        if (auto* frame = dynamic_cast<CChildFrame*>(GetNextView(pos)->GetParentFrame())) {
            std::vector<TraceDirSource> sources;
            for (INT_PTR i = 0; i < m_devices.GetSize(); ++i)
                sources.push_back(
                    {m_devices[i]->Id(), m_devices[i]->Desc().szName, m_devices[i]->Desc().szLine});
            frame->FillDirectionTable(sources);
            break;
        }
    return TRUE;
}

// ---- the intake -------------------------------------------------------------------------------

BOOL CTraceMDIDoc::OnTraceSignal(const _STRACE* rec) {
    if (!rec || !IsRecording()) return FALSE;
    CSingleLock intake(&RecordIntakeLock(), TRUE);
    CDeviceCtrl* ctrl = m_devices.FindDevice(rec->dwDevId);
    // A device this trace does not hold now (its port went away, or it was
    // opened for another trace) records elsewhere, not here.
    if (!ctrl || !ctrl->IsAttached()) return FALSE;
    // The tester's control dialog and the configuration-transfer dialog both
    // see the record: the transfer needs the remote-control answers (remote
    // operation started, acknowledgements) that the control dialog consumes.
    const BOOL consumed = ctrl->OnRecord(rec);
    CZodovMDIApp* app = ZodovApp();
    BOOL claimed = FALSE;
    if (m_pHxCtrl && m_pHxCtrl->m_pfnFilter && ctrl->m_hConfigDlg)
        claimed = m_pHxCtrl->m_pfnFilter(ctrl->m_hConfigDlg, rec) && app && app->m_dwShowRemSignals == 0;
    if (consumed || claimed) return TRUE;
    if (rec->bType == STRACE_BINARY) {
        DWORD segments = 0;
        const int answer = ctrl->CaptureFile().OnRecord(rec, &segments);
        if (answer == BINFILE_NOTHING) return TRUE;
        // Without a table view the upload is kept on disk and not announced.
        CTraceMDIView* view = FirstTableView();
        if (!view || !view->m_hWnd) return TRUE;
        if (answer == BINFILE_STARTED) {
            view->PostMessage(WM_TRACE_BINROW, segments, (LPARAM)&ctrl->CaptureFile());
        } else {
            const BYTE target = rec->wLen > STRACE_BIN_TARGET ? rec->abData[STRACE_BIN_TARGET] : 0;
            const BYTE kind = rec->wLen > STRACE_BIN_KIND ? rec->abData[STRACE_BIN_KIND] : 0;
            auto* path = new CString(ctrl->CaptureFile().GetSlotPath(target));
            if (!view->PostMessage(WM_TRACE_BINDATA, (WPARAM)path, (LPARAM)(kind << 8 | target))) delete path;
        }
        return TRUE;
    }
    // A copy as long as the record says, at most 2048 data bytes. A record
    // cut so is marked 255 unless the link gave it a flag of its own; every
    // other flag is stored as the link delivered it.
    auto copy = std::make_unique<_STRACE>();
    const WORD len = std::min<WORD>(WORD{rec->wLen}, STRACE_MAX_DATA);
    memcpy(copy.get(), rec, STRACE_HEADER_SIZE + (size_t)len);
    copy->wLen = len;
    if (len < rec->wLen && copy->bFlag == 0) copy->bFlag = 255;
    if (app && app->m_dwAutoSaveFrameEnable && m_file.GetRecordCount() >= app->m_dwAutoSaveFrameNo)
        AutoSave();
    {
        // A record the file cannot take now is held, after any held before
        // it, and still shown: none is lost while the program runs.
        CSingleLock lock(&m_file.GetLock(), TRUE);
        if (!AppendHeldRecords() || !m_file.AppendRecord(copy.get())) HoldRecord(copy.get(), ::GetLastError());
        KeepFileReachable();
    }
    for (CTraceMDIView* view : m_tableViews.Locked())
        view->OnNewRecord(copy.get());
    m_bRecordedUnsaved = true;
    return TRUE;
}

BOOL CTraceMDIDoc::IsModified() {
    return CDocument::IsModified() || m_bRecordedUnsaved.load();
}

void CTraceMDIDoc::SetModifiedFlag(BOOL bModified) {
    CDocument::SetModifiedFlag(bModified);
    if (!bModified) m_bRecordedUnsaved = false;
}

void CTraceMDIDoc::SetConnect(BOOL bOn) {
    CMainFrame* frame = CMainFrame::Instance();
    // Switched on, the trace takes the records of every device open now.
    if (bOn) {
        m_bWaitingForDevices = FALSE;
        for (INT_PTR i = 0; i < m_devices.GetSize(); ++i)
            m_devices[i]->Attach(!frame || frame->IsDeviceOpen(m_devices[i]->Id()));
    }
    const bool was = m_lRecording.exchange(bOn ? 1 : 0) != 0;
    if (bOn && !was && g_nSystemRequired++ == 0)
        ::SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED);
    for (INT_PTR i = m_devices.GetSize() - 1; i >= 0; --i) {
        const DEVICE_ID id = m_devices[i]->Id();
        // A line another trace still records keeps tracing.
        if (!bOn && frame && frame->IsRecordedElsewhere(this, id)) continue;
        CDeviceDLL* dll = GetDeviceDLL(id);
        if (dll && dll->m_pfnEnableTracing) dll->m_pfnEnableTracing(id, bOn);
    }
    if (!bOn && was && --g_nSystemRequired == 0) ::SetThreadExecutionState(ES_CONTINUOUS);
    if (frame) {
        frame->SetConnectButton(bOn);
        if (bOn != was) frame->AddTrayUser(bOn);
    }
}

void CTraceMDIDoc::TakeDevice(DEVICE_ID id) {
    CDeviceCtrl* ctrl = m_devices.FindDevice(id);
    if (!ctrl) return;
    if (!IsRecording()) {
        SetConnect(TRUE);
        return;
    }
    // Marked in the trace as a new connection is.
    ctrl->Attach(TRUE);
    CDeviceDLL* dll = GetDeviceDLL(id);
    if (dll && dll->m_pfnEnableTracing) dll->m_pfnEnableTracing(id, TRUE);
}

BOOL CTraceMDIDoc::HasAttachedDevice() const {
    for (INT_PTR i = 0; i < m_devices.GetSize(); ++i)
        if (m_devices[i]->IsAttached()) return TRUE;
    return FALSE;
}

int CTraceMDIDoc::SystemRequiredUsers() {
    return g_nSystemRequired;
}

// ---- table views ------------------------------------------------------------------------------

void CTraceMDIDoc::AttachTableView(CTraceMDIView* pView) {
    m_tableViews.Join(pView);
}

void CTraceMDIDoc::DetachTableView(CTraceMDIView* pView) {
    m_tableViews.Leave(pView);
}

CTraceMDIView* CTraceMDIDoc::FirstTableView() {
    return m_tableViews.First();
}

void CTraceMDIDoc::ResetTableViews() {
    CSingleLock intake(&RecordIntakeLock(), TRUE);
    for (CTraceMDIView* view : m_tableViews.Locked())
        if (view->m_hWnd) view->PostMessage(WM_TRACE_RESET);
}

// ---- framework --------------------------------------------------------------------------------

BOOL CTraceMDIDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) return FALSE;
    m_bLive = TRUE;
    if (CZodovMDIApp* app = ZodovApp()) m_nWindowSet = (int)app->m_dwSetNo;
    return TRUE;
}

BOOL CTraceMDIDoc::OnOpenDocument(LPCTSTR lpszPathName) {
    // Every file that does not open as a trace is told, with its name and
    // why; the frame made for it goes, and nothing is written for it.
    const CString path(lpszPathName);
    auto tell = [](const CString& text) {
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    };
    auto refuse = [&](DWORD error) { return tell(TraceOpenFailureText(path, error)); };
    // A file that cannot be read at all is told here rather than by the
    // framework, in the same words as the other refusals.
    HANDLE probe = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 0, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return refuse(::GetLastError());
    ::CloseHandle(probe);
    if (!CDocument::OnOpenDocument(lpszPathName)) return FALSE;
    CWaitCursor wait;
    if (CZodovMDIApp* app = ZodovApp()) m_nWindowSet = (int)app->m_dwSetNo;
    const CString ext = path.Right(3);
    BOOL repair = FALSE;
    if (ext.CompareNoCase(u"tmp") == 0)
        repair = TRUE;
    else if (ext.CompareNoCase(u"qtf") != 0)
        return tell(TraceNotATraceText(path));
    std::vector<_STraceDevice> descs;
    std::vector<BYTE> unwritten;
    DWORD lineError = ERROR_SUCCESS;
    const DWORD lost = repair ? MarkHeldLoss(path, &unwritten, &lineError) : 0;
    if (!OpenForReading(m_file, path, repair, descs)) return refuse(::GetLastError());
    m_devices.DeleteAll();
    m_devices.SetSize((INT_PTR)descs.size());
    for (size_t i = 0; i < descs.size(); ++i)
        m_devices.SetDevice((INT_PTR)i, descs[i], this);
    if (repair) SetModifiedFlag(TRUE);
    if (!unwritten.empty()) {
        // The line the file could not take ends the trace in memory, and
        // goes with it when it is saved.
        CSingleLock lock(&m_file.GetLock(), TRUE);
        reinterpret_cast<_STRACE*>(unwritten.data())->dwNr = m_file.GetRecordCount();
        m_held.push_back(std::move(unwritten));
    }
    if (lost) TellHeldLoss(path, lost, lineError);
    return TRUE;
}

BOOL CTraceMDIDoc::OnSaveDocument(LPCTSTR lpszPathName) {
    // The trace file writes a complete copy itself, also while recording;
    // the records it has not taken yet follow them in the copy.
    CopyLoss loss;
    if (!SaveCopyWithHeld(lpszPathName, &loss)) {
        const LONG error = (LONG)::GetLastError();
        // A file another program holds, and the file-size limit, in the
        // program's own words.
        if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_FILE_TOO_LARGE) {
            TellFileNotWritten(nullptr, error, lpszPathName);
            return FALSE;
        }
        CFileException e(CFileException::OsErrorToException(error), error, lpszPathName);
        ReportSaveLoadException(lpszPathName, &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    // A recovered recording's file goes only once a save holds every record
    // it held; a save that took fewer keeps it.
    m_bSavedWhole = loss.unread == 0;
    TellCopyLoss(loss);
    return TRUE;
}

void CTraceMDIDoc::ForgetPathName() {
    CString title;
    if (CDocTemplate* t = GetDocTemplate()) t->GetDocString(title, CDocTemplate::docName);
    m_strPathName.Empty();
    // Only the name the save dialog offers: the windows keep showing the
    // trace's name until a save gives it a new one.
    m_strTitle = title.IsEmpty() ? CString(u"Untitled") : title;
}

BOOL CTraceMDIDoc::DoFileSave() {
    // A recovered recording is always saved under a new name: from the save
    // command, the close prompt and the program's end alike.
    if (m_file.IsRepaired()) return DoSave(nullptr);
    return CDocument::DoFileSave();
}

BOOL CTraceMDIDoc::DoSave(LPCTSTR lpszPathName, BOOL bReplace) {
    // The trace's own temporary file is never the target: a name is asked
    // for, with the document's type as the name offered. A save that does
    // not happen leaves the trace its name.
    const CString keptPath = m_strPathName, keptTitle = GetTitle();
    const BOOL ownFile = m_file.IsOpen() && m_file.IsTemporary();
    const CString named = lpszPathName && *lpszPathName ? CString(lpszPathName) : m_strPathName;
    BOOL forgot = FALSE;
    if (ownFile && !named.IsEmpty() && m_file.GetPath().CompareNoCase(named) == 0) {
        ForgetPathName();
        lpszPathName = nullptr;
        forgot = TRUE;
    }
    const HWND focus = ::GetFocus();
    const BOOL saved = CDocument::DoSave(lpszPathName, bReplace);
    if (!saved && forgot) {
        m_strPathName = keptPath;
        m_strTitle = keptTitle;
    }
    if (focus && ::IsWindow(focus) && ::GetFocus() != focus) ::SetFocus(focus);
    return saved;
}

void CTraceMDIDoc::OnUpdateFileSave(CCmdUI* pCmdUI) {
    pCmdUI->Enable(IsModified() && (m_bLive || m_file.IsRepaired()));
}

void CTraceMDIDoc::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU) {
    if (m_file.IsOpen() && m_file.IsTemporary()) bAddToMRU = FALSE;
    CDocument::SetPathName(lpszPathName, bAddToMRU);
}

void CTraceMDIDoc::OnCloseDocument() {
    // Linkset dialogs first, each handle taken out of the intake's reach.
    for (INT_PTR i = 0; i < m_devices.GetSize(); ++i)
        DestroyConfigurationDialog(m_devices[i]->Id());
    CMainFrame* frame = CMainFrame::Instance();
    if (m_bLive) {
        m_bClosing = TRUE;
        if (IsRecording()) SetConnect(FALSE);
        for (INT_PTR i = 0; i < m_devices.GetSize(); ++i)
            if (frame) frame->ReleaseDevice(this, m_devices[i]->Id());
    }
    // Out of the intake before anything of it goes, and out of the graph bar's slots.
    if (frame) frame->LeaveIntake(this);
    if (frame) frame->GraphDialog().ReleaseActiveTrace(this);
    for (INT_PTR i = 0; i < m_devices.GetSize(); ++i)
        m_devices[i]->DestroyDialog();
    if (frame) frame->SaveFrameLayout(m_nWindowSet);
    {
        CSingleLock lock(&m_file.GetLock(), TRUE);
        BOOL temporary = m_file.IsOpen() && m_file.IsTemporary();
        // A recording recovered after a crash is deleted only when a save
        // holds every record it held, and nothing changed since: closed
        // unsaved (a No at the question, the program's end) it stays, with
        // its value, and is offered again at the next start.
        if (temporary && !m_bLive && (!m_bSavedWhole || IsModified())) temporary = FALSE;
        const CString path = m_file.GetPath();
        DropHeldRecords();
        m_file.Close();
        lock.Unlock();
        NoteHeldInStore(); // nothing held any more: the note goes
        if (temporary) {
            ::DeleteFileW(path);
            UnregisterTmpFile(path);
        }
    }
    // A move under way gave up when the file closed; what it made is gone.
    WaitForMove();
    CDocument::OnCloseDocument();
}
