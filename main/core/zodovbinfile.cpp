#include "zodovbinfile.h"

#include "win/files.h"
#include "win/paths.h"

#include "ui/messages.h"

#include <algorithm>
#include <atomic>
#include <iterator>

namespace {

BOOL DefaultPost(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return PostMessageW(hWnd, msg, wParam, lParam);
}
std::atomic<PFN_BINFILE_POST> g_post{DefaultPost};

DWORD ReadLE32(const BYTE* p) {
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

} // namespace

// The fields of one segment record, checked against the record's length.
struct CZodovBinFile::Segment {
    DWORD total = 0;
    DWORD index = 0;
    BYTE nominal = 0;
    BYTE count = 0;
    BYTE target = 0;
    const BYTE* data = nullptr;
    bool fits = false; // the count's bytes lie within the record
};

CZodovBinFile::CZodovBinFile() : m_hFile(INVALID_HANDLE_VALUE) {}

CZodovBinFile::~CZodovBinFile() {
    CloseFile();
}

void CZodovBinFile::SetPostProc(PFN_BINFILE_POST pfn) {
    g_post = pfn ? pfn : DefaultPost;
}

void CZodovBinFile::SetDirectory(LPCTSTR lpszFolder) {
    CSingleLock lock(&m_lock, TRUE);
    m_strFolder = lpszFolder ? lpszFolder : u"";
}

void CZodovBinFile::SetProgressWnd(HWND hWnd) {
    CSingleLock lock(&m_lock, TRUE);
    m_hProgress = hWnd;
    if (!hWnd) return;
    // What the upload reported before its window was known.
    for (; m_nUnpostedSteps; --m_nUnpostedSteps)
        Post(WM_PROGRESS_STEP, 0, 0);
    if (m_nPendingEnd) Post(m_nPendingEnd, m_wPendingEnd, m_lPendingEnd);
    m_nPendingEnd = 0;
}

HWND CZodovBinFile::GetProgressWnd() {
    CSingleLock lock(&m_lock, TRUE);
    return m_hProgress;
}

CString CZodovBinFile::GetSlotPath(BYTE target) {
    CSingleLock lock(&m_lock, TRUE);
    return m_strPath[target == 1 ? 0 : 1];
}

DWORD CZodovBinFile::GetWriteError() {
    CSingleLock lock(&m_lock, TRUE);
    return m_dwWriteError;
}

void CZodovBinFile::Post(UINT msg, WPARAM wParam, LPARAM lParam) {
    PFN_BINFILE_POST post = g_post;
    if (m_hProgress) {
        if (post) post(m_hProgress, msg, wParam, lParam);
        return;
    }
    // Kept for the progress window that the trace view hands over later.
    if (m_bStop && msg != WM_PROGRESS_MISSING) return;
    if (msg == WM_PROGRESS_STEP) {
        ++m_nUnpostedSteps;
    } else {
        m_nPendingEnd = msg;
        m_wPendingEnd = wParam;
        m_lPendingEnd = lParam;
    }
}

void CZodovBinFile::CloseFile() {
    if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

BOOL CZodovBinFile::Close() {
    CSingleLock lock(&m_lock, TRUE);
    if (m_hFile == INVALID_HANDLE_VALUE) return TRUE;
    if (!CloseHandle(m_hFile)) return FALSE;
    m_hFile = INVALID_HANDLE_VALUE;
    return TRUE;
}

void CZodovBinFile::CancelUpload() {
    CSingleLock lock(&m_lock, TRUE);
    m_bStop = TRUE;
    m_hProgress = nullptr;
    m_nUnpostedSteps = 0;
    m_nPendingEnd = 0;
    CloseFile();
    for (CString& path : m_strPath)
        if (!path.IsEmpty()) DeleteFileW(path);
}

int CZodovBinFile::OnRecord(const _STRACE* pRecord, DWORD* pSegments) {
    if (!pRecord || pRecord->bType != STRACE_BINARY) return BINFILE_NOTHING;
    // Every field is read only where the record has it.
    DWORD len = std::min<DWORD>(pRecord->wLen, STRACE_MAX_DATA);
    if (len < STRACE_BIN_DATA) return BINFILE_NOTHING;
    const BYTE* d = pRecord->abData;
    if (d[STRACE_BIN_VALID] == 0) return BINFILE_NOTHING;
    Segment s;
    s.total = ReadLE32(d + STRACE_BIN_TOTAL);
    s.index = ReadLE32(d + STRACE_BIN_INDEX);
    s.nominal = d[STRACE_BIN_NOMINAL];
    s.count = d[STRACE_BIN_COUNT];
    s.target = len > STRACE_BIN_TARGET ? d[STRACE_BIN_TARGET] : 0;
    s.data = d + STRACE_BIN_DATA;
    s.fits = DWORD(STRACE_BIN_DATA) + s.count <= len;

    CSingleLock lock(&m_lock, TRUE);
    if (s.index == 0) {
        int result = StartUpload(s);
        if (pSegments) *pSegments = s.nominal ? s.total / s.nominal : 0;
        return result;
    }
    if (m_hFile != INVALID_HANDLE_VALUE && !m_bStop && ContinueUpload(s) == 0) return BINFILE_COMPLETE;
    return BINFILE_NOTHING;
}

BOOL CZodovBinFile::CreateSlotFile(BYTE target) {
    CloseFile();
    WCHAR name[MAX_PATH];
    bool named = !m_strFolder.IsEmpty() && GetTempFileNameW(m_strFolder, u"pcap", 0, name);
    if (!named) {
        WCHAR temp[MAX_PATH];
        DWORD n = GetTempPathW(MAX_PATH, temp);
        named = n && n < MAX_PATH && GetTempFileNameW(temp, u"pcap", 0, name);
    }
    if (!named) return FALSE;
    HANDLE h = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD err = GetLastError();
        DeleteFileW(name);
        SetLastError(err);
        return FALSE;
    }
    m_hFile = h;
    m_nSlot = target == 1 ? 0 : 1;
    m_strPath[m_nSlot] = name;
    return TRUE;
}

// Each segment goes to its place in the file, so segments that arrive out of
// order still make the right file.
BOOL CZodovBinFile::WriteSegment(const Segment& s) {
    LARGE_INTEGER at;
    at.QuadPart = LONGLONG(m_bNominal) * s.index;
    if (!SetFilePointerEx(m_hFile, at, nullptr, FILE_BEGIN)) return FALSE;
    DWORD put = 0;
    if (!WriteFile(m_hFile, s.data, s.count, &put, nullptr)) return FALSE;
    if (put != s.count) {
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    return TRUE;
}

void CZodovBinFile::MarkReceived(DWORD index) {
    if (index < m_dwPrefix) return; // a segment received twice counts once
    if (index > m_dwPrefix) {
        m_later.insert(index);
        return;
    }
    ++m_dwPrefix;
    while (!m_later.empty() && *m_later.begin() == m_dwPrefix) {
        m_later.erase(m_later.begin());
        ++m_dwPrefix;
    }
}

DWORD CZodovBinFile::ReceivedUpTo(DWORD index) const {
    DWORD n = std::min<UINT64>(m_dwPrefix, UINT64(index) + 1);
    return n + DWORD(std::distance(m_later.begin(), m_later.upper_bound(index)));
}

// A write failed: the upload ends without being offered; its file is
// deleted and later segments are ignored until the next first segment.
int CZodovBinFile::FailUpload() {
    m_dwWriteError = GetLastError();
    if (m_dwWriteError == ERROR_SUCCESS) m_dwWriteError = ERROR_WRITE_FAULT;
    UINT64 expected = m_bNominal ? (UINT64(m_dwTotal) + m_bNominal - 1) / m_bNominal : 1;
    UINT64 stored = m_dwPrefix + m_later.size();
    CloseFile();
    DeleteFileW(m_strPath[m_nSlot]);
    m_bStop = TRUE;
    return int(std::max<UINT64>(expected > stored ? expected - stored : 1, 1));
}

int CZodovBinFile::StartUpload(const Segment& s) {
    m_bStop = FALSE;
    m_nUnpostedSteps = 0;
    m_nPendingEnd = 0;
    m_dwWriteError = 0;
    CloseFile();
    // A nominal size of 0 gives no number of segments: such a first segment
    // is taken only when it carries the whole file.
    if (s.nominal == 0 && !(s.fits && s.count == s.total)) return BINFILE_NOTHING;
    if (!CreateSlotFile(s.target)) return BINFILE_NOTHING;
    m_dwTotal = s.total;
    m_bNominal = s.nominal;
    m_dwPrefix = 0;
    m_later.clear();
    if (s.fits && s.count <= s.total) {
        if (!WriteSegment(s)) {
            FailUpload(); // no progress window belongs to this upload yet
            return BINFILE_NOTHING;
        }
        MarkReceived(0);
    }
    if (s.nominal && s.count >= s.nominal && s.nominal < s.total) return BINFILE_STARTED;
    // This one segment is the whole upload.
    if (!CloseHandle(m_hFile)) {
        m_hFile = INVALID_HANDLE_VALUE;
        FailUpload();
        return BINFILE_NOTHING;
    }
    m_hFile = INVALID_HANDLE_VALUE;
    if (m_dwPrefix == 0) { // the segment could not be taken
        DeleteFileW(m_strPath[m_nSlot]);
        return BINFILE_NOTHING;
    }
    return BINFILE_COMPLETE;
}

// 0 when the upload is complete, 1 otherwise.
int CZodovBinFile::ContinueUpload(const Segment& s) {
    UINT64 offset = UINT64(m_bNominal) * s.index;
    // A segment that lies outside the upload belongs to none: ignored.
    if (offset >= m_dwTotal) return 1;
    if (s.fits && offset + s.count <= m_dwTotal) {
        if (!WriteSegment(s)) {
            Post(WM_PROGRESS_MISSING, WPARAM(FailUpload()), 1);
            return 1;
        }
        Post(WM_PROGRESS_STEP, 0, 0);
        MarkReceived(s.index);
    }
    if (s.count >= m_bNominal && UINT64(m_bNominal) * (UINT64(s.index) + 1) < m_dwTotal) return 1;
    // The last segment: nothing received behind it belongs to the file.
    if (m_dwPrefix > s.index + 1 || m_later.upper_bound(s.index) != m_later.end()) {
        LARGE_INTEGER end;
        end.QuadPart = LONGLONG(offset + (s.fits ? s.count : 0));
        if (!SetFilePointerEx(m_hFile, end, nullptr, FILE_BEGIN) || !SetEndOfFile(m_hFile)) {
            Post(WM_PROGRESS_MISSING, WPARAM(FailUpload()), 1);
            return 1;
        }
    }
    if (!CloseHandle(m_hFile)) {
        m_hFile = INVALID_HANDLE_VALUE;
        Post(WM_PROGRESS_MISSING, WPARAM(FailUpload()), 1);
        return 1;
    }
    m_hFile = INVALID_HANDLE_VALUE;
    UINT64 missing = UINT64(s.index) + 1 - ReceivedUpTo(s.index);
    if (missing == 0) {
        Post(WM_PROGRESS_CLOSE, 0, 1);
        return 0;
    }
    Post(WM_PROGRESS_MISSING, WPARAM(missing), 1);
    return 1;
}
