// The trace document when its recording's file fails it: the bound of the
// records held in memory, the note in the file of how many are held (for
// the start after a crash), the file whose name or disk went away, and the
// line a recovered recording gets for the records it lost.
#include "mainfrm.h"
#include "tracemdidoc.h"
#include "tracemdiview.h"
#include "utilities.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

size_t g_heldLimit = CTraceMDIDoc::kHeldLimit;

// The file is checked after this many records, or this long after the
// last check, whichever comes first.
constexpr DWORD kReachEveryRecords = 32;
constexpr DWORD kReachEveryMs = 1000;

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
    if (m_heldBytes + size > g_heldLimit) {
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
        m_heldBytes += size;
        NoteHeldRecords();
        if (m_bHoldTold) return;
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

BOOL CTraceMDIDoc::AppendHeldRecords() {
    if (!m_strReopen.IsEmpty()) {
        if (!OpenRecordingFile(m_strReopen)) {
            m_dwReopenError = ::GetLastError();
            return FALSE;
        }
        m_strReopen.Empty();
    }
    const bool held = !m_held.empty() || m_dwDropped;
    while (!m_held.empty()) {
        auto* rec = reinterpret_cast<_STRACE*>(m_held.front().data());
        if (!m_file.AppendRecord(rec)) return FALSE;
        m_heldBytes -= m_held.front().size();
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

CString CTraceMDIDoc::WithHeldWarning(const CString& question) {
    CSingleLock lock(&m_file.GetLock(), TRUE);
    const DWORD held = DWORD(m_held.size()), dropped = m_dwDropped;
    lock.Unlock();
    if (!held && !dropped) return question;
    CString more;
    more.Format(u"\n\n%u records exist only in memory: the file could not take them. They are lost unless "
                u"you save the trace.",
                held);
    if (dropped) {
        CString also;
        also.Format(u" %u more were dropped for want of memory.", dropped);
        more += also;
    }
    return question + more;
}

BOOL CTraceMDIDoc::SaveModified() {
    if (!IsModified()) return TRUE;
    CString prompt;
    AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, GetTitle());
    const CString asked = WithHeldWarning(prompt);
    if (asked == prompt) return CDocument::SaveModified();
    const int answer = AfxMessageBox(asked, MB_YESNOCANCEL | MB_ICONEXCLAMATION, AFX_IDP_ASK_TO_SAVE);
    return answer == IDYES ? DoFileSave() : answer != IDCANCEL;
}

// ---- a file whose name or disk went away ------------------------------------------------------

void CTraceMDIDoc::KeepFileReachable() {
    const DWORD now = ::GetTickCount();
    if (++m_nSinceReachCheck < kReachEveryRecords && now - m_dwReachChecked < kReachEveryMs) return;
    m_nSinceReachCheck = 0;
    m_dwReachChecked = now;
    if (!m_strReopen.IsEmpty() || !m_file.IsOpen() || m_file.IsReadOnly()) return;
    const DWORD why = m_file.CheckReachable();
    if (why == ERROR_SUCCESS) return;
    // The open file still holds every record: they go along into a new file
    // in the fallback folder, where the recording goes on.
    const CString lost = m_file.GetPath();
    CString moved = FallbackTempName();
    if (!moved.IsEmpty() && !m_file.MoveTo(moved)) {
        ::DeleteFileW(moved);
        moved.Empty();
    }
    if (moved.IsEmpty() && m_bLossTold) return;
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

// ---- a recording recovered after a crash ------------------------------------------------------

void CTraceMDIDoc::MarkHeldLoss(const CString& path) {
    CTraceFile left;
    std::vector<_STraceDevice> descs;
    if (!OpenForReading(left, path, TRUE, descs)) return; // opening the document tells why
    const DWORD lost = CTraceFile::HeldNoteOf(left.GetHeader());
    if (!lost) return;
    // The records that read, then the line, in a new file that takes the
    // recording's place; the note goes with the old header.
    const CString part = path + u".part";
    std::vector<_STraceDevice*> slots = DevicePointers(descs);
    int n = int(descs.size());
    CTraceFile marked;
    BOOL ok = marked.Open(part, slots.data(), &n, FALSE, TRUE, FALSE);
    std::vector<BYTE> buffer(STRACE_BUFFER_SIZE);
    for (DWORD i = 0, count = left.GetRecordCount(); ok && i < count; ++i)
        ok = left.ReadRecord(i, buffer.data(), STRACE_BUFFER_SIZE) &&
             marked.AppendRecord(reinterpret_cast<_STRACE*>(buffer.data()));
    char text[200];
    snprintf(text, sizeof text,
             "%u records were lost when the program ended: they were held in memory, as the file could not "
             "take them.\r\n",
             unsigned(lost));
    _STRACE line;
    MakeInfoTextRecord(&line, descs.empty() ? DEVICE_ID(0) : descs[0].dwDevId, text);
    ok = ok && marked.AppendRecord(&line) && marked.Close();
    left.Close();
    if (!ok || !::MoveFileExW(part, path, MOVEFILE_REPLACE_EXISTING)) {
        marked.Close();
        ::DeleteFileW(part);
    }
}
