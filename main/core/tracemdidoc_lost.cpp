// The trace document when its recording's file fails it: the bound of the
// records held in memory, the note in the file of how many are held (for
// the start after a crash), the file whose name or disk went away, and the
// line a recovered recording gets for the records it lost.
#include "mainfrm.h"
#include "pathtext.h"
#include "resource.h"
#include "tracemdidoc.h"
#include "tracemdiview.h"
#include "utilities.h"

#include "mfc/message_box_for.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace {

size_t g_heldLimit = CTraceMDIDoc::kHeldLimit;

// A trace without a file tries to make one no more often than this.
constexpr DWORD kMakeEveryMs = 500;

// The file is checked after this many records, or this long after the
// last check, whichever comes first.
constexpr DWORD kReachEveryRecords = 32;
constexpr DWORD kReachEveryMs = 1000;

// What a held record takes of memory: its bytes as the allocator gives
// them (a header word, rounded to 16) and the vector that holds them.
constexpr size_t HeldRecordCost(size_t size) {
    return sizeof(std::vector<BYTE>) + ((size + sizeof(size_t) + 15) & ~size_t(15));
}

// The name check found no file there: the name, its folder or its disk is
// gone. Any other failure (no access now, no handle free, a share that does
// not answer) is checked again later.
bool IsGone(DWORD why) {
    return why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND || why == ERROR_DEV_NOT_EXIST;
}

} // namespace

void CTraceMDIDoc::SetHeldLimit(size_t bytes) {
    g_heldLimit = bytes ? bytes : kHeldLimit;
}

CString CTraceMDIDoc::HeldLimitText() {
    CString text;
    if (g_heldLimit >= (size_t(1) << 20))
        text.Format(u"%u MB", unsigned(g_heldLimit >> 20));
    else
        text.Format(u"%u KB", unsigned(g_heldLimit >> 10));
    return text;
}

// ---- held records -----------------------------------------------------------------------------

void CTraceMDIDoc::HoldRecord(const _STRACE* rec, DWORD error) {
    const BYTE* bytes = reinterpret_cast<const BYTE*>(rec);
    const size_t size = STRACE_HEADER_SIZE + rec->wLen;
    const DWORD number = m_file.GetRecordCount() + DWORD(m_held.size());
    PendingError told{CString(), error ? error : DWORD(ERROR_WRITE_FAULT), m_file.GetPath()};
    if (m_heldBytes + HeldRecordCost(size) > g_heldLimit) {
        // Memory is not given without end: the record is counted, and the
        // count goes into the trace when the file takes records again.
        ++m_dwDropped;
        NoteHeldRecords();
        if (m_bDropTold) return;
        m_bDropTold = true;
        told.droppedFrom = number;
    } else {
        std::vector<BYTE> copy(bytes, bytes + size);
        reinterpret_cast<_STRACE*>(copy.data())->dwNr = number;
        m_held.push_back(std::move(copy));
        m_heldBytes += HeldRecordCost(size);
        NoteHeldRecords();
        if (m_bHoldTold) {
            // Told already (a trace that began without a file): the first
            // record held still starts the timer that offers them again.
            if (m_held.size() == 1)
                if (CMainFrame* frame = CMainFrame::Instance()) frame->PostAutoSaveErrors(this);
            return;
        }
        m_bHoldTold = true;
        if (!m_strReopen.IsEmpty()) {
            told.code = m_dwReopenError ? m_dwReopenError : DWORD(ERROR_WRITE_FAULT);
            told.path = m_strReopen;
        }
        told.heldFrom = number;
    }
    {
        CSingleLock lock(&m_errorLock, TRUE);
        m_pendingErrors.push_back(told);
    }
    // Told on the user-interface thread, after the locks.
    if (CMainFrame* frame = CMainFrame::Instance()) frame->PostAutoSaveErrors(this);
}

void CTraceMDIDoc::NoteHeldRecords() {
    if (m_file.IsOpen()) m_file.SetHeldNote(DWORD(m_held.size()) + m_dwDropped);
}

// A file made for a trace that waits for one, on the maker's thread.
struct CTraceMDIDoc::MakeJob {
    std::atomic<bool> done{false};
    CTraceFile file;
    CString path; // where it was made; empty when none could be
    DWORD error = ERROR_SUCCESS;
    bool taken = false;
    bool fresh = false; // a new name of its own, which no one else uses
    ~MakeJob() {
        // Not taken over (the trace closed or started anew meanwhile): a
        // file under a new name of its own goes; one made again at the
        // trace's old name stays, as the trace may make it there itself.
        file.Close();
        if (!taken && fresh && !path.IsEmpty()) ::DeleteFileW(path);
    }
};

void CTraceMDIDoc::StartMakingFile() {
    // Tried now and then, not for every record: each try makes folders and
    // files that a full disk may take and give back. One at a time.
    const DWORD now = ::GetTickCount();
    if (m_make || now - m_dwMakeTried < kMakeEveryMs) return;
    m_dwMakeTried = now;
    auto job = std::make_shared<MakeJob>();
    m_make = job;
    std::thread([job, recipe = RecipeForFile(), reopen = m_strReopen] {
        if (!reopen.IsEmpty()) {
            if (OpenRecordingFile(job->file, reopen, recipe))
                job->path = reopen;
            else
                job->error = ::GetLastError();
        } else {
            std::vector<Refusal> refused;
            job->path = MakeRecordingFile(job->file, recipe, &refused);
            job->fresh = true;
            if (job->path.IsEmpty()) job->error = refused.empty() ? DWORD(ERROR_WRITE_FAULT) : refused.back().error;
        }
        job->done = true;
    }).detach();
}

bool CTraceMDIDoc::TakeMadeFile() {
    if (!m_make || !m_make->done) return false;
    const std::shared_ptr<MakeJob> job = std::move(m_make);
    m_make.reset();
    if (job->path.IsEmpty()) {
        m_dwReopenError = job->error ? job->error : DWORD(ERROR_WRITE_FAULT);
        return false;
    }
    if (!m_file.TakeOver(job->file)) return false;
    job->taken = true;
    if (m_bFileToMake) {
        RegisterTmpFile(job->path);
        m_bFileToMake = false;
    }
    m_strReopen.Empty();
    return true;
}

BOOL CTraceMDIDoc::AppendHeldRecords() {
    if (m_bFileToMake || !m_strReopen.IsEmpty()) {
        // The file is made off this thread; taken here once it is there.
        if (!TakeMadeFile()) {
            StartMakingFile();
            return FALSE;
        }
    }
    const bool held = !m_held.empty() || m_dwDropped;
    while (!m_held.empty()) {
        auto* rec = reinterpret_cast<_STRACE*>(m_held.front().data());
        if (!m_file.AppendRecord(rec)) return FALSE;
        m_heldBytes -= HeldRecordCost(m_held.front().size());
        m_held.pop_front();
    }
    if (m_dwDropped) {
        // Where the dropped records were, the trace says how many.
        char text[160];
        snprintf(text, sizeof text,
                 "%u records were dropped here: the memory for records the file could not take was full.\r\n",
                 unsigned(m_dwDropped));
        _STRACE line;
        MakeInfoTextRecord(&line, m_devices.GetSize() ? m_devices[0]->Id() : DEVICE_ID(0), text);
        _STRACE* rec = &line;
        if (!m_file.AppendRecord(rec)) return FALSE;
        m_dwDropped = 0;
        m_bDropTold = false;
        for (CTraceMDIView* view : m_tableViews.Locked())
            view->OnNewRecord(rec);
    }
    if (held) NoteHeldRecords();
    // Taken up again: a later failure is told anew.
    m_bHoldTold = false;
    return TRUE;
}

namespace {

CString HeldNoteName(int slot) {
    CString name;
    name.Format(u"HeldInMemory%d", slot);
    return name;
}

CString HeldNoteOwnerName(int slot) {
    CString name;
    name.Format(u"HeldInMemoryBy%d", slot);
    return name;
}

} // namespace

void CTraceMDIDoc::NoteHeldInStore() {
    DWORD count = 0;
    {
        CSingleLock lock(&m_file.GetLock(), TRUE);
        // With a file, the note goes into its header (NoteHeldRecords).
        if (m_bFileToMake || !m_strReopen.IsEmpty()) count = DWORD(m_held.size()) + m_dwDropped;
    }
    if (count == m_dwHeldNoted) return;
    CRegStorage reg;
    if (!reg.Open(FALSE) || !reg.OpenSubKey(u"TmpFile")) return;
    if (!count) {
        if (m_nHeldNoteSlot) {
            reg.m_key.DeleteValue(HeldNoteName(m_nHeldNoteSlot));
            reg.m_key.DeleteValue(HeldNoteOwnerName(m_nHeldNoteSlot));
        }
        m_nHeldNoteSlot = 0;
        m_dwHeldNoted = 0;
        return;
    }
    for (int n = 1; !m_nHeldNoteSlot && n <= TMPFILE_VALUES; ++n) {
        DWORD existing = 0;
        if (!reg.ReadDword(HeldNoteName(n), existing, FALSE)) m_nHeldNoteSlot = n;
    }
    if (!m_nHeldNoteSlot) return;
    if (reg.WriteDword(HeldNoteOwnerName(m_nHeldNoteSlot), DWORD(::getpid())) &&
        reg.WriteDword(HeldNoteName(m_nHeldNoteSlot), count))
        m_dwHeldNoted = count;
}

void CTraceMDIDoc::TellRecordsLostInMemory() {
    CRegStorage reg;
    if (!reg.Open(FALSE) || !reg.OpenSubKey(u"TmpFile")) return;
    for (int n = 1; n <= TMPFILE_VALUES; ++n) {
        DWORD count = 0, owner = 0;
        if (!reg.ReadDword(HeldNoteName(n), count, FALSE)) continue;
        // Another instance that still runs holds them.
        if (reg.ReadDword(HeldNoteOwnerName(n), owner, FALSE) && owner && pid_t(owner) != ::getpid() &&
            (::kill(pid_t(owner), 0) == 0 || errno == EPERM))
            continue;
        reg.m_key.DeleteValue(HeldNoteName(n));
        reg.m_key.DeleteValue(HeldNoteOwnerName(n));
        if (!count) continue;
        CString format, text;
        format.LoadString(IDS_HELD_LOST_NO_FILE);
        text.Format(format, count);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
}

CString CTraceMDIDoc::WithHeldWarning(const CString& question) {
    CSingleLock lock(&m_file.GetLock(), TRUE);
    const DWORD held = DWORD(m_held.size()), dropped = m_dwDropped;
    lock.Unlock();
    if (!held && !dropped) return question;
    CString format, more;
    format.LoadString(IDS_HELD_IN_MEMORY);
    more.Format(format, held);
    if (dropped) {
        CString also;
        format.LoadString(IDS_HELD_ALSO_DROPPED);
        also.Format(format, dropped);
        more += also;
    }
    return question + more;
}

BOOL CTraceMDIDoc::SaveModified() {
    if (!IsModified()) return TRUE;
    // With records only in memory the question is the program's own, in
    // the language of its other boxes, and says so.
    CString format, prompt;
    format.LoadString(IDS_ASK_TO_SAVE_HELD);
    prompt.Format(format, GetTitle().GetString());
    const CString asked = WithHeldWarning(prompt);
    if (asked == prompt) return CDocument::SaveModified();
    const int answer = AfxMessageBox(asked, MB_YESNOCANCEL | MB_ICONEXCLAMATION, AFX_IDP_ASK_TO_SAVE);
    return answer == IDYES ? DoFileSave() : answer != IDCANCEL;
}

// ---- a file whose name or disk went away ------------------------------------------------------

void CTraceMDIDoc::KeepFileReachable() {
    // The name is looked up on a thread of its own: one on a share that
    // does not answer holds up no record. Its answer is taken here once it
    // came, for the file as it was then.
    if (m_reach) {
        if (!m_reach->done) return;
        const std::shared_ptr<ReachCheck> check = std::move(m_reach);
        m_reach.reset();
        if (m_bMoving || !m_strReopen.IsEmpty() || !m_file.IsOpen() || m_file.IsReadOnly() ||
            check->path != m_file.GetPath() || !IsGone(check->result))
            return;
        // The open file still holds every record: they go along into a new
        // file in the fallback folder, where the recording goes on. The copy
        // runs beside the intake, which goes on into the open file meanwhile.
        if (m_mover.joinable()) m_mover.join(); // the last move, ended
        m_bMoving = true;
        m_mover = std::thread([this, why = check->result, lost = check->path] { MoveRecording(why, lost); });
        return;
    }
    const DWORD now = ::GetTickCount();
    if (++m_nSinceReachCheck < kReachEveryRecords && now - m_dwReachChecked < kReachEveryMs) return;
    m_nSinceReachCheck = 0;
    m_dwReachChecked = now;
    if (m_bMoving || !m_strReopen.IsEmpty() || !m_file.IsOpen() || m_file.IsReadOnly()) return;
    auto check = std::make_shared<ReachCheck>();
    BY_HANDLE_FILE_INFORMATION mine{};
    if (!m_file.GetOpenIdentity(&check->path, &mine)) return;
    // Left to itself: should the name never answer, nothing waits for it,
    // and no other check starts meanwhile.
    std::thread([check, mine] {
        check->result = CTraceFile::CheckNameLeadsTo(check->path, mine);
        check->done = true;
    }).detach();
    m_reach = check;
}

void CTraceMDIDoc::MoveRecording(DWORD why, CString lost) {
    CString moved = FallbackTempName();
    if (!moved.IsEmpty() && !m_file.MoveTo(moved)) {
        const DWORD error = ::GetLastError();
        ::DeleteFileW(moved);
        // Closed or started anew meanwhile: nothing is left to move.
        if (error == ERROR_OPERATION_ABORTED) {
            m_bMoving = false;
            return;
        }
        moved.Empty();
    }
    if (!moved.IsEmpty() || !m_bLossTold) {
        m_bLossTold = true;
        PendingError told{CString(), why, lost};
        told.lost = true;
        told.movedTo = moved;
        {
            CSingleLock lock(&m_errorLock, TRUE);
            m_pendingErrors.push_back(told);
        }
        if (CMainFrame* frame = CMainFrame::Instance()) frame->PostAutoSaveErrors(this);
    }
    m_bMoving = false;
}

void CTraceMDIDoc::WaitForMove() {
    if (m_mover.joinable()) m_mover.join();
}

// ---- a recording recovered after a crash ------------------------------------------------------

DWORD CTraceMDIDoc::MarkHeldLoss(const CString& path, std::vector<BYTE>* pLine, DWORD* pLineError) {
    *pLineError = ERROR_SUCCESS;
    // The header and the devices, as the crash left them.
    HANDLE h = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0; // opening the document tells why
    std::vector<BYTE> start(size_t(TraceDevicesEnd(TRACEFILE_MAX_DEVICES)));
    DWORD got = 0;
    const BOOL read = ::ReadFile(h, start.data(), DWORD(start.size()), &got, nullptr);
    ::CloseHandle(h);
    if (!read || !HasTraceFileStart(start.data(), got)) return 0;
    STraceFileHeader header;
    memcpy(&header, start.data(), sizeof header);
    const DWORD lost = CTraceFile::HeldNoteOf(header);
    if (!lost) return 0;
    DEVICE_ID device = 0;
    if (header.wDevices) {
        STraceFileDevice first;
        memcpy(&first, start.data() + TRACEFILE_HEADER_SIZE, sizeof first);
        device = first.dev.dwDevId;
    }
    char text[200];
    snprintf(text, sizeof text,
             "%u records were lost when the program ended: they were held in memory, as the file could not "
             "take them.\r\n",
             unsigned(lost));
    _STRACE line;
    MakeInfoTextRecord(&line, device, text);
    // Only the line needs room: it goes behind the records where they are.
    if (!CTraceFile::AppendAfterCrash(path, &line)) {
        *pLineError = ::GetLastError() ? ::GetLastError() : DWORD(ERROR_WRITE_FAULT);
        const BYTE* bytes = reinterpret_cast<const BYTE*>(&line);
        pLine->assign(bytes, bytes + STRACE_HEADER_SIZE + line.wLen);
    }
    return lost;
}

void CTraceMDIDoc::TellHeldLoss(const CString& path, DWORD lost, DWORD lineError) {
    CString format, text;
    if (lineError == ERROR_SUCCESS) {
        format.LoadString(IDS_HELD_LOST_AT_END);
        text.Format(format, ShownPath(path).GetString(), lost);
    } else {
        format.LoadString(IDS_HELD_LINE_NOT_WRITTEN);
        text.Format(format, ShownPath(path).GetString(), lost, SystemErrorText(lineError).GetString());
    }
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
