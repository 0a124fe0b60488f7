#include "tracefile.h"

#include "win/file_reopen.h"
#include "win/file_replace.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/time.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Reads or writes exactly n bytes; a short read fails with ERROR_HANDLE_EOF.
BOOL ReadExact(HANDLE h, void* p, DWORD n) {
    DWORD got = 0;
    if (!ReadFile(h, p, n, &got, nullptr)) return FALSE;
    if (got != n) {
        SetLastError(ERROR_HANDLE_EOF);
        return FALSE;
    }
    return TRUE;
}

BOOL WriteExact(HANDLE h, const void* p, DWORD n) {
    DWORD put = 0;
    if (!WriteFile(h, p, n, &put, nullptr)) return FALSE;
    if (put != n) {
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    return TRUE;
}

BOOL SeekTo(HANDLE h, UINT64 offset) {
    if (offset > UINT64(INT64_MAX)) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return FALSE;
    }
    LARGE_INTEGER li;
    li.QuadPart = LONGLONG(offset);
    return SetFilePointerEx(h, li, nullptr, FILE_BEGIN);
}

BOOL Tell(HANDLE h, UINT64* pos, DWORD method = FILE_CURRENT) {
    LARGE_INTEGER zero, now;
    zero.QuadPart = 0;
    if (!SetFilePointerEx(h, zero, &now, method)) return FALSE;
    *pos = UINT64(now.QuadPart);
    return TRUE;
}

void CloseValid(HANDLE& h) {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    h = INVALID_HANDLE_VALUE;
}

// A reading handle of its own on the file an open handle holds, found by
// the handle, not by its name: it reads the same file after its name or its
// disk went away.
HANDLE ReopenToRead(HANDLE h) {
    return ReOpenFile(h, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
}

// Follows the records of a file through its bytes, fed in file order: each
// must carry the number after the one before and a record's length, and
// the last must end where the records end. A file cut short by another
// program, or written on behind the gap a cut left, fails.
class RecordChain {
public:
    RecordChain(UINT64 first, DWORD count, UINT64 end) : next_(first), count_(count), end_(end) {}
    void Feed(UINT64 at, const BYTE* p, size_t n) {
        while (ok_ && n && number_ < count_) {
            if (at < next_) {
                const size_t skip = size_t(std::min<UINT64>(next_ - at, n));
                at += skip, p += skip, n -= skip;
                continue;
            }
            const size_t take = std::min(STRACE_HEADER_SIZE - have_, n);
            std::memcpy(head_ + have_, p, take);
            have_ += take, at += take, p += take, n -= take;
            if (have_ < STRACE_HEADER_SIZE) continue;
            _STRACE h;
            std::memcpy(&h, head_, STRACE_HEADER_SIZE);
            ok_ = h.dwNr == number_ && h.wLen <= STRACE_MAX_DATA;
            next_ += STRACE_HEADER_SIZE + h.wLen;
            ++number_;
            have_ = 0;
        }
    }
    bool Whole() const { return ok_ && number_ == count_ && (count_ == 0 || next_ == end_); }

private:
    UINT64 next_;
    DWORD count_;
    UINT64 end_;
    DWORD number_ = 0;
    BYTE head_[STRACE_HEADER_SIZE] = {};
    size_t have_ = 0;
    bool ok_ = true;
};

// Repair could not write the file, which it then left as it was: the file
// is read-only, lies where nothing may be written, or the disk is full.
bool IsWriteRefusal(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT || error == ERROR_DISK_FULL ||
           error == ERROR_HANDLE_DISK_FULL;
}

// Repair left the file as it is, for reading in memory: it may not be
// written, has no room, or holds whole records behind damage.
bool IsLeftForReading(DWORD error) {
    return IsWriteRefusal(error) || error == ERROR_CRC;
}


// The bytes of one stretch of a file, [from, from + span), read a window at
// a time: what a walk over them keeps in memory is bounded whatever the
// stretch's length. Offsets are taken from the stretch's start; a file
// shorter than the stretch gives fewer bytes (Available).
class StretchReader {
public:
    StretchReader(HANDLE in, UINT64 from, UINT64 span) : in_(in), from_(from), span_(span), got_(span) {}
    // Loads the bytes at..at + n - 1 (those the stretch holds); false when
    // fewer than n of them can be had.
    bool Have(UINT64 at, size_t n) {
        if (at + n > got_) return false;
        if (at >= base_ && at + n <= base_ + bytes_.size()) return true;
        // A window from a little before 'at' on (a walk that looks ahead
        // steps back by less than that), long enough for any record and the
        // header of the one behind it.
        const UINT64 base = at > kBack ? at - kBack : 0;
        const size_t want = size_t(std::min<UINT64>(kWindow, got_ - base));
        bytes_.resize(want);
        size_t read = 0;
        if (SeekTo(in_, from_ + base)) {
            while (read < want) {
                DWORD n2 = 0;
                if (!ReadFile(in_, bytes_.data() + read, DWORD(want - read), &n2, nullptr) || n2 == 0) break;
                read += n2;
            }
        }
        bytes_.resize(read);
        base_ = base;
        // The file ends here (cut, or shorter than its records say).
        if (read < want) got_ = base + read;
        return at + n <= got_;
    }
    const BYTE* At(UINT64 at) const { return bytes_.data() + size_t(at - base_); }
    // How many bytes of the stretch the file gives, as far as known.
    UINT64 Available() const { return got_; }
    UINT64 Span() const { return span_; }

private:
    static constexpr size_t kWindow = size_t(1) << 20;
    static constexpr UINT64 kBack = 8192;
    HANDLE in_;
    UINT64 from_, span_, got_;
    UINT64 base_ = 0;
    std::vector<BYTE> bytes_;
};


// The one reader of a file's records: where each whole record stands and
// where damage lies. It walks from the first record's place on as the
// records follow one another, each with the number after the one before;
// where the bytes hold no such record, the records behind are found again
// by their numbers: a record numbered above the last one whole, by no more
// than the bytes between could hold, standing whole and followed by the
// next number (or the end, zeros, or the table of an interrupted close).
class RecordMapper {
public:
    struct Limits {
        UINT64 first = 0;
        UINT64 bound = 0;          // the records end here at the latest
        DWORD count = 0xFFFFFFFFu; // the records numbered below it (all when not known)
        bool countKnown = false;   // the count says how many are missing at the end
        bool trustCount = false;   // ... even past what the bytes could hold
        bool lookForTable = false; // a file not closed: the table of an interrupted close may end it
    };
    // onRecord(record bytes, size, offset, starts a run after damage):
    // false stops the walk.
    using OnRecord = std::function<bool(const BYTE*, size_t, UINT64, bool)>;

    RecordMapper(HANDLE in, const Limits& limits) : bytes_(in, 0, limits.bound), l_(limits) {}

    // FALSE when onRecord stopped it.
    BOOL Walk(const OnRecord& onRecord, STraceRecordMap* map) {
        *map = STraceRecordMap{};
        map->qwEnd = map->qwLastAt = l_.first;
        UINT64 at = l_.first;
        DWORD nr = 0;
        TRACE_TIME last{};
        bool timed = false, untimed = false; // a damage before any record waits for a time
        std::vector<BYTE> rec(STRACE_BUFFER_SIZE);
        auto damage = [&](UINT64 from, UINT64 to, DWORD first, DWORD missing, bool known) {
            STraceDamage d;
            d.qwFrom = from, d.qwTo = to, d.dwFirst = first, d.dwMissing = missing, d.bKnown = known;
            d.stTime = last;
            untimed = !timed;
            map->damage.push_back(d);
        };
        while (at < l_.bound) {
            if (l_.lookForTable && TableAt(at, nr)) {
                map->bTableFollows = true;
                break;
            }
            _STRACE h;
            if (Header(at, &h) && h.dwNr == nr && nr < l_.count && Fits(at, h)) {
                const size_t size = STRACE_HEADER_SIZE + h.wLen;
                std::memcpy(rec.data(), bytes_.At(at), size);
                const UINT64 next = at + size;
                // Anything but the next record, the end or zeros behind it:
                // its length may be wrong, if a later record starts inside it.
                UINT64 p = 0;
                DWORD m = 0;
                if (!Followed(next, nr) && Find(at + STRACE_HEADER_SIZE, next, at, nr, &p, &m)) {
                    damage(at, p, nr, m - nr, true);
                    at = p, nr = m;
                    continue;
                }
                const bool starts = map->runs.empty() || map->runs.back().qwEnd != at;
                if (starts) map->runs.push_back({at, at, nr, 0});
                map->runs.back().qwEnd = next;
                ++map->runs.back().dwCount;
                map->qwLastAt = at;
                map->qwEnd = next;
                std::memcpy(&last, rec.data() + offsetof(_STRACE, stTime), sizeof last);
                timed = true;
                if (untimed) map->damage.back().stTime = last;
                untimed = false;
                if (!onRecord(rec.data(), size, at, starts && nr > 0)) return FALSE;
                at = next;
                ++nr;
                continue;
            }
            UINT64 p = 0;
            DWORD m = 0;
            if (Find(at + 1, l_.bound, at, nr, &p, &m)) {
                damage(at, p, nr, m - nr, true);
                at = p, nr = m;
                continue;
            }
            // Nothing whole behind: the end of the file is damaged.
            DWORD missing = 0;
            bool known = true;
            if (l_.countKnown) {
                missing = nr < l_.count ? l_.count - nr : 0;
                if (!l_.trustCount) missing = DWORD(std::min<UINT64>(missing, (l_.bound - at) / STRACE_HEADER_SIZE));
            } else if (Header(at, &h) && h.dwNr == nr && h.wLen <= STRACE_MAX_DATA && !Blank(h)) {
                missing = 1; // the last record, cut short
            } else if (!Zeros(at, l_.bound)) {
                known = false;
            }
            damage(at, l_.bound, nr, missing, known);
            return TRUE;
        }
        // The count says more records than the bytes held (a file another
        // program cut while it was written).
        if (l_.countKnown && l_.trustCount && nr < l_.count && !map->bTableFollows)
            damage(at, at, nr, l_.count - nr, true);
        return TRUE;
    }

private:
    static bool Blank(const _STRACE& h) {
        static const BYTE zero[STRACE_HEADER_SIZE] = {};
        return std::memcmp(&h, zero, STRACE_HEADER_SIZE) == 0;
    }
    bool Header(UINT64 at, _STRACE* h) {
        if (at + STRACE_HEADER_SIZE > l_.bound || !bytes_.Have(at, STRACE_HEADER_SIZE)) return false;
        std::memcpy(h, bytes_.At(at), STRACE_HEADER_SIZE);
        return true;
    }
    // A record's header that may stand at 'at', its bytes within the bound.
    bool Fits(UINT64 at, const _STRACE& h) {
        return h.wLen <= STRACE_MAX_DATA && !Blank(h) && at + STRACE_HEADER_SIZE + h.wLen <= l_.bound &&
               bytes_.Have(at, STRACE_HEADER_SIZE + h.wLen);
    }
    // What follows record nr at next says it ends there: the end, the
    // next record, zeros (damage begins there), the table.
    bool Followed(UINT64 next, DWORD nr) {
        if (next == l_.bound || next + STRACE_HEADER_SIZE > l_.bound) return true;
        _STRACE n;
        if (!Header(next, &n)) return true; // the file ends there
        if (Blank(n)) return true;
        if (n.dwNr == nr + 1 && n.wLen <= STRACE_MAX_DATA) return true;
        return l_.lookForTable && TableAt(next, nr + 1);
    }
    // The first record in [from, to) whose number m is above nr, by no more
    // than the bytes from base could hold, standing whole and followed as
    // a record is.
    bool Find(UINT64 from, UINT64 to, UINT64 base, DWORD nr, UINT64* pAt, DWORD* pNr) {
        for (UINT64 p = from; p < to && p + STRACE_HEADER_SIZE <= l_.bound; ++p) {
            if (!bytes_.Have(p, STRACE_HEADER_SIZE)) return false;
            DWORD m;
            std::memcpy(&m, bytes_.At(p) + offsetof(_STRACE, dwNr), sizeof m);
            if (m <= nr || m >= l_.count || UINT64(m - nr) * STRACE_HEADER_SIZE > p - base) continue;
            _STRACE h;
            if (!Header(p, &h) || !Fits(p, h) || !Followed(p + STRACE_HEADER_SIZE + h.wLen, m)) continue;
            *pAt = p, *pNr = m;
            return true;
        }
        return false;
    }
    bool Zeros(UINT64 from, UINT64 to) {
        for (UINT64 p = from; p < to;) {
            size_t n = size_t(std::min<UINT64>(to - p, 4096));
            if (!bytes_.Have(p, n)) {
                // The file ends before 'to': what it holds up to its end.
                n = bytes_.Available() > p ? size_t(std::min<UINT64>(n, bytes_.Available() - p)) : 0;
                if (n == 0 || !bytes_.Have(p, n)) return true;
            }
            const BYTE* b = bytes_.At(p);
            for (size_t i = 0; i < n; ++i)
                if (b[i]) return false;
            p += n;
        }
        return true;
    }
    // A well-formed marker table at 'at' that ends the file, of a close cut
    // short before it rewrote the header: entries for records before nRecords.
    bool TableAt(UINT64 at, DWORD nRecords) {
        STraceFileMarkerHead head;
        if (l_.bound < at + sizeof head || (l_.bound - at - sizeof head) % sizeof(_SMarkerEntry) != 0) return false;
        const UINT64 count = (l_.bound - at - sizeof head) / sizeof(_SMarkerEntry);
        if (count > nRecords || !bytes_.Have(at, sizeof head)) return false;
        std::memcpy(&head, bytes_.At(at), sizeof head);
        if (head.bStart != TRACEFILE_MARKER_START || head.bEnd != TRACEFILE_MARKER_END || head.dwCount != count)
            return false;
        UINT64 lastOffset = l_.first;
        DWORD lastRecord = 0;
        for (UINT64 i = 0; i < count; ++i) {
            const UINT64 e = at + sizeof head + i * sizeof(_SMarkerEntry);
            if (!bytes_.Have(e, sizeof(_SMarkerEntry))) return false;
            _SMarkerEntry entry;
            std::memcpy(&entry, bytes_.At(e), sizeof entry);
            const UINT64 offset = entry.qwOffset;
            if (entry.dwRecord >= nRecords || (i && entry.dwRecord <= lastRecord) || offset <= lastOffset ||
                offset > at)
                return false;
            lastOffset = offset, lastRecord = entry.dwRecord;
        }
        return true;
    }

    StretchReader bytes_;
    Limits l_;
};
} // namespace

CTraceFile::CTraceFile() : m_hRead(INVALID_HANDLE_VALUE), m_hWrite(INVALID_HANDLE_VALUE) {
    std::memset(m_devices, 0, sizeof m_devices);
    std::memset(&m_header, 0, sizeof m_header);
    SetParams(-1, -1, -1);
}

CTraceFile::CTraceFile(CTraceFile& source, LPCTSTR lpszNewPath) : CTraceFile() {
    CSingleLock lock(&source.m_lock, TRUE);
    if (!lpszNewPath || !source.IsOpen()) {
        SetLastError(lpszNewPath ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return;
    }
    HANDLE out = source.CopyOpenFile(lpszNewPath);
    if (out == INVALID_HANDLE_VALUE) return;
    if (source.m_bReadOnly) {
        CloseHandle(out);
        m_hRead = CreateFileW(lpszNewPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    } else {
        m_hWrite = out;
        m_hRead = ReopenToRead(out);
    }
    m_strPath = lpszNewPath;
    m_bTemporary = source.m_bTemporary;
    m_bReadOnly = source.m_bReadOnly;
    std::memcpy(m_devices, source.m_devices, sizeof m_devices);
    m_header = source.m_header;
    m_index.Copy(source.m_index);
    m_index.m_nExpected = source.m_index.m_nExpected;
    m_nMarker = source.m_nMarker;
    m_nFlush = source.m_nFlush;
    m_index.m_nCursor = -1;
    // Each handle stands where the source's handle stands.
    UINT64 pos = 0;
    if (m_hRead != INVALID_HANDLE_VALUE) {
        if (Tell(source.m_hRead, &pos) && SeekTo(m_hRead, pos))
            m_qwReadPos = pos;
        else
            CloseValid(m_hRead);
    }
    if (m_hWrite != INVALID_HANDLE_VALUE) {
        if (source.m_hWrite != INVALID_HANDLE_VALUE && Tell(source.m_hWrite, &pos) && SeekTo(m_hWrite, pos))
            m_qwWritePos = pos;
        else
            CloseValid(m_hWrite);
    }
    if (!IsOpen()) {
        DWORD err = GetLastError();
        CloseHandles();
        DeleteFileW(lpszNewPath);
        SetLastError(err ? err : ERROR_OPEN_FAILED);
    }
}

CTraceFile::~CTraceFile() {
    Close();
    CloseHandles(); // whatever a failed Close left open
}

void CTraceFile::SetParams(int nExpected, int nFlush, int nMarker) {
    m_index.m_nExpected = nExpected < 0 ? 5000 : nExpected;
    m_nFlush = nFlush < 0 ? 25 : nFlush;
    // 0 would leave no interval to count markers by: it selects the
    // default like -1.
    m_nMarker = nMarker <= 0 || m_nMarker == 0 ? 50 : nMarker;
}

void CTraceFile::ResetIndex() {
    INT_PTR grow = m_index.m_nExpected / m_nMarker;
    m_index.SetSize(0, grow > 0 ? grow : -1);
    m_index.m_nCursor = -1;
    m_nLastRead = -1;
}

void CTraceFile::CloseHandles() {
    ++m_nGeneration;
    CloseValid(m_hWrite);
    CloseValid(m_hRead);
    m_index.m_nCursor = -1;
    m_nLastRead = -1;
}

BOOL CTraceFile::IsOpen() {
    CSingleLock lock(&m_lock, TRUE);
    if (m_hRead == INVALID_HANDLE_VALUE) return FALSE;
    return m_bReadOnly || m_hWrite != INVALID_HANDLE_VALUE;
}

STraceFileHeader CTraceFile::GetHeader() {
    CSingleLock lock(&m_lock, TRUE);
    STraceFileHeader header = m_header;
    // A file read through the map has no place where its rows follow one
    // another in the file: readers of its bytes take them one at a time.
    if (!m_rows.empty()) header.qwFirst = 0;
    return header;
}

DWORD CTraceFile::GetRecordCount() {
    CSingleLock lock(&m_lock, TRUE);
    return m_header.dwRecords;
}

BOOL CTraceFile::Open(LPCTSTR lpszPath, _STraceDevice** ppDevices, int* pnDevices, BOOL bForRead,
                      BOOL bTemporary, BOOL bRepairFirst) {
    CSingleLock lock(&m_lock, TRUE);
    // An object that is still open is closed properly first, so that no
    // written file is left without its marker table.
    if (m_hRead != INVALID_HANDLE_VALUE || m_hWrite != INVALID_HANDLE_VALUE) {
        Close();
        CloseHandles();
    }
    m_bTemporary = bTemporary;
    m_strPath.Empty();
    m_bRepaired = FALSE;
    m_bReadOnly = FALSE;
    m_bScanned = false;
    m_scanned = STraceRecordMap{};
    m_damage.clear();
    m_rows.clear();
    std::memset(&m_header, 0, sizeof m_header);
    ResetIndex();
    if (!lpszPath || !*lpszPath) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (bRepairFirst) {
        m_bTemporary = TRUE;
        // A file that may not be written is repaired in memory by OpenForRead.
        if (!Repair(lpszPath) && !(bForRead && IsLeftForReading(GetLastError()))) return FALSE;
    }
    BOOL ok = bForRead ? OpenForRead(lpszPath, ppDevices, pnDevices)
                       : Create(lpszPath, ppDevices, pnDevices ? *pnDevices : 0);
    if (ok) m_strPath = lpszPath;
    return ok;
}

BOOL CTraceFile::Create(LPCTSTR lpszPath, _STraceDevice** ppDevices, int nDevices) {
    if (nDevices < 0 || nDevices > TRACEFILE_MAX_DEVICES || (nDevices > 0 && !ppDevices)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    for (int i = 0; i < nDevices; ++i) {
        if (!ppDevices[i]) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    HANDLE h = CreateFileW(lpszPath, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return FALSE;

    m_header.wSize = TRACEFILE_HEADER_SIZE;
    m_header.dwVersion = TRACEFILE_VERSION;
    std::memcpy(m_header.szMagic, TRACEFILE_MAGIC, sizeof TRACEFILE_MAGIC);
    m_header.wDevices = WORD(nDevices);
    // The header goes out with its device count and the device records in
    // one write, so a file cut short right after creation still names its
    // devices.
    std::vector<BYTE> out(TraceDevicesEnd(nDevices));
    std::memcpy(out.data(), &m_header, TRACEFILE_HEADER_SIZE);
    for (int i = 0; i < nDevices; ++i) {
        STraceFileDevice& d = m_devices[i];
        d.wSize = TRACEFILE_DEVICE_SIZE;
        std::memcpy(&d.dev, ppDevices[i], sizeof d.dev);
        d.bEnd = TRACEFILE_DEVICE_END;
        std::memcpy(out.data() + TraceDevicesEnd(i), &d, TRACEFILE_DEVICE_SIZE);
    }
    if (!WriteExact(h, out.data(), DWORD(out.size()))) {
        DWORD err = GetLastError();
        CloseHandle(h);
        DeleteFileW(lpszPath);
        SetLastError(err);
        return FALSE;
    }
    m_hWrite = h;
    m_hRead = CreateFileW(lpszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                          0, nullptr);
    if (m_hRead == INVALID_HANDLE_VALUE) {
        DWORD err = GetLastError();
        CloseHandles();
        DeleteFileW(lpszPath);
        SetLastError(err);
        return FALSE;
    }
    m_bReadOnly = FALSE;
    m_qwWritePos = out.size();
    m_qwReadPos = 0;
    ResetIndex();
    return TRUE;
}

namespace {

// Only the size and the version identify the format; the magic text is not
// checked. More device records than the slots offered are refused.
bool HeaderFits(const STraceFileHeader& header, int nSlots) {
    return header.wSize == TRACEFILE_HEADER_SIZE && header.dwVersion == TRACEFILE_VERSION &&
           header.wDevices <= TRACEFILE_MAX_DEVICES && int(header.wDevices) <= nSlots;
}

bool DeviceFits(const STraceFileDevice& device) {
    return device.wSize == TRACEFILE_DEVICE_SIZE && device.bEnd == TRACEFILE_DEVICE_END;
}

} // namespace

bool HasTraceFileStart(const void* bytes, size_t size) {
    STraceFileHeader header;
    if (!bytes || size < sizeof header) return false;
    std::memcpy(&header, bytes, sizeof header);
    if (!HeaderFits(header, TRACEFILE_MAX_DEVICES) || size < TraceDevicesEnd(header.wDevices)) return false;
    for (int i = 0; i < header.wDevices; ++i) {
        STraceFileDevice device;
        std::memcpy(&device, static_cast<const BYTE*>(bytes) + TraceDevicesEnd(i), sizeof device);
        if (!DeviceFits(device)) return false;
    }
    return true;
}

BOOL CTraceFile::ReadHeaderAndDevices(HANDLE h, int nSlots) {
    if (!ReadExact(h, &m_header, TRACEFILE_HEADER_SIZE)) {
        std::memset(&m_header, 0, sizeof m_header);
        SetLastError(ERROR_BAD_FORMAT);
        return FALSE;
    }
    if (!HeaderFits(m_header, nSlots)) {
        SetLastError(ERROR_BAD_FORMAT);
        return FALSE;
    }
    DWORD bytes = DWORD(m_header.wDevices) * TRACEFILE_DEVICE_SIZE;
    if (bytes && !ReadExact(h, m_devices, bytes)) {
        SetLastError(ERROR_BAD_FORMAT);
        return FALSE;
    }
    for (int i = 0; i < m_header.wDevices; ++i) {
        if (!DeviceFits(m_devices[i])) {
            SetLastError(ERROR_BAD_FORMAT);
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CTraceFile::OpenForRead(LPCTSTR lpszPath, _STraceDevice** ppDevices, int* pnDevices) {
    m_index.m_nCursor = -1;
    int slots = pnDevices ? *pnDevices : TRACEFILE_MAX_DEVICES;
    HANDLE h = CreateFileW(lpszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    if (!ReadHeaderAndDevices(h, slots)) {
        DWORD err = GetLastError();
        CloseHandle(h);
        SetLastError(err);
        return FALSE;
    }
    bool repairInMemory = false;
    if (m_header.qwMarkers == 0 || (m_bScanned && !m_scanned.OnlyTail())) {
        // Not closed: repair it on disk, then read it again. A file that may
        // not be written, or whose whole records stand behind damage, is
        // read as its walk finds it, without a byte written.
        CloseHandle(h);
        if (m_bScanned) {
            repairInMemory = true; // Repair, just now, left it so
        } else if (!Repair(lpszPath)) {
            if (!IsLeftForReading(GetLastError())) return FALSE;
            repairInMemory = true;
        }
        h = CreateFileW(lpszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return FALSE;
        if (!ReadHeaderAndDevices(h, slots) || (repairInMemory && m_header.qwMarkers != 0)) {
            DWORD err = GetLastError();
            CloseHandle(h);
            SetLastError(err);
            return FALSE;
        }
    }
    m_hRead = h;
    m_bReadOnly = TRUE;
    if (!(repairInMemory ? RepairInMemory() : LoadMarkers())) {
        DWORD err = GetLastError();
        CloseHandles();
        SetLastError(err);
        return FALSE;
    }
    if (ppDevices) {
        for (int i = 0; i < m_header.wDevices; ++i)
            if (ppDevices[i]) std::memcpy(ppDevices[i], &m_devices[i].dev, sizeof(_STraceDevice));
    }
    if (pnDevices) *pnDevices = m_header.wDevices;
    return TRUE;
}

BOOL CTraceFile::LoadMarkers() {
    UINT64 size = 0;
    UINT64 at = m_header.qwMarkers;
    STraceFileMarkerHead head;
    if (!Tell(m_hRead, &size, FILE_END)) return FALSE;
    if (at < TraceDevicesEnd(m_header.wDevices) || size < sizeof head || at > size - sizeof head ||
        !SeekTo(m_hRead, at) || !ReadExact(m_hRead, &head, sizeof head) ||
        head.bStart != TRACEFILE_MARKER_START || head.bEnd != TRACEFILE_MARKER_END ||
        UINT64(head.dwCount) * sizeof(_SMarkerEntry) > size - at - sizeof head) {
        SetLastError(ERROR_BAD_FORMAT);
        return FALSE;
    }
    INT_PTR grow = m_index.m_nExpected / m_nMarker;
    m_index.SetSize(INT_PTR(head.dwCount), grow > 0 ? grow : -1);
    if (head.dwCount && !ReadExact(m_hRead, m_index.GetData(), DWORD(head.dwCount * sizeof(_SMarkerEntry)))) {
        m_index.RemoveAll();
        SetLastError(ERROR_BAD_FORMAT);
        return FALSE;
    }
    // The bisection needs entries in order of both record and offset, all
    // between the first record and the table.
    const _SMarkerEntry* e = m_index.GetData();
    UINT64 lastOffset = m_header.qwFirst;
    for (DWORD i = 0; i < head.dwCount; ++i) {
        bool ordered = i == 0 ? e[i].dwRecord > 0 : e[i].dwRecord > e[i - 1].dwRecord;
        if (!ordered || m_header.qwFirst < TRACEFILE_HEADER_SIZE || e[i].qwOffset <= lastOffset ||
            e[i].qwOffset > at) {
            m_index.RemoveAll();
            SetLastError(ERROR_BAD_FORMAT);
            return FALSE;
        }
        lastOffset = e[i].qwOffset;
    }
    UINT64 first = m_header.qwFirst ? m_header.qwFirst : TraceDevicesEnd(m_header.wDevices);
    return PositionRead(first);
}

BOOL CTraceFile::PositionRead(UINT64 offset) {
    if (!SeekTo(m_hRead, offset)) {
        m_index.m_nCursor = -1;
        return FALSE;
    }
    m_qwReadPos = offset;
    return TRUE;
}

INT_PTR CTraceFile::FirstMarkerFrom(DWORD nRecord) const {
    const _SMarkerEntry* e = m_index.GetData();
    INT_PTR lo = 0, hi = m_index.GetSize();
    while (lo < hi) {
        INT_PTR mid = lo + (hi - lo) / 2;
        if (e[mid].dwRecord < nRecord)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void CTraceFile::MarkerBefore(DWORD nRecord, UINT64* pOffset, DWORD* pRecord) {
    // The last marker below nRecord.
    const _SMarkerEntry* e = m_index.GetData();
    const INT_PTR lo = FirstMarkerFrom(nRecord);
    // Packed fields are read by value: a conditional of two of them would
    // be a reference to a misaligned 64-bit field.
    *pOffset = lo == 0 ? UINT64(m_header.qwFirst) : UINT64(e[lo - 1].qwOffset);
    *pRecord = lo == 0 ? 0 : e[lo - 1].dwRecord + 1;
}

BOOL CTraceFile::FindRecordStart(DWORD nRecord, UINT64* pOffset, DWORD* pRecord) {
    CSingleLock lock(&m_lock, TRUE);
    if (m_hRead == INVALID_HANDLE_VALUE || !pOffset || !pRecord) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!m_rows.empty()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    MarkerBefore(nRecord, pOffset, pRecord);
    return TRUE;
}

BOOL CTraceFile::FindRecordSpan(DWORD nRecord, UINT64 qwBytes, STraceRecordSpan* pSpan) {
    CSingleLock lock(&m_lock, TRUE);
    if (m_hRead == INVALID_HANDLE_VALUE || !pSpan) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (m_header.dwRecords == 0 || m_header.qwFirst < TRACEFILE_HEADER_SIZE) {
        SetLastError(ERROR_HANDLE_EOF);
        return FALSE;
    }
    if (!m_rows.empty()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    const bool writing = m_hWrite != INVALID_HANDLE_VALUE;
    pSpan->dwCount = m_header.dwRecords;
    pSpan->qwLimit = !writing && m_header.qwMarkers != 0 ? UINT64(m_header.qwMarkers) : UINT64_MAX;
    // The interval of nRecord is the one after the last marker below it.
    const _SMarkerEntry* e = m_index.GetData();
    const INT_PTR lo = FirstMarkerFrom(nRecord);
    if (lo < m_index.GetSize())
        pSpan->qwEnd = e[lo].qwOffset;
    else
        pSpan->qwEnd = writing ? m_qwWritePos : UINT64(m_header.qwMarkers);
    pSpan->starts.clear();
    // Marker k starts the interval of record e[k].dwRecord + 1; the first
    // interval starts at the first record.
    for (INT_PTR k = lo; k >= 0; --k) {
        const STraceRecordPlace start = k == 0 ? STraceRecordPlace{m_header.qwFirst, 0}
                                               : STraceRecordPlace{e[k - 1].qwOffset, e[k - 1].dwRecord + 1};
        if (!pSpan->starts.empty() && (start.qwOffset > pSpan->qwEnd || pSpan->qwEnd - start.qwOffset > qwBytes))
            break;
        pSpan->starts.push_back(start);
    }
    std::reverse(pSpan->starts.begin(), pSpan->starts.end());
    return TRUE;
}

void CTraceFile::SeekRecord(DWORD nRecord) {
    if (m_index.m_nCursor == INT64(nRecord)) return;
    // The record read last, read again (the graph tool bar and its family
    // each read a new record).
    if (m_nLastRead == INT64(nRecord)) {
        if (PositionRead(m_qwLastReadAt)) m_index.m_nCursor = INT64(nRecord);
        return;
    }
    UINT64 offset = 0;
    DWORD first = 0;
    MarkerBefore(nRecord, &offset, &first);
    INT64 cursor = INT64(first);
    // Already between that marker and the record: reading on is shorter.
    if (m_index.m_nCursor >= cursor && m_index.m_nCursor < INT64(nRecord)) return;
    if (PositionRead(offset)) m_index.m_nCursor = cursor;
}

BOOL CTraceFile::ReadRecord(DWORD nRecord, void* pBuffer, DWORD dwBufferSize) {
    if (!pBuffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    CSingleLock lock(&m_lock, TRUE);
    if (m_hRead == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!m_rows.empty()) {
        // Read through the map: the row's run, or its line.
        if (nRecord >= m_header.dwRecords) {
            SetLastError(ERROR_HANDLE_EOF);
            return FALSE;
        }
        auto seg = std::upper_bound(m_rows.begin(), m_rows.end(), nRecord,
                                    [](DWORD n, const RowSegment& r) { return n < r.row0; });
        --seg;
        if (!seg->line.empty()) {
            if (seg->line.size() + 1 > dwBufferSize) {
                SetLastError(ERROR_INSUFFICIENT_BUFFER);
                return FALSE;
            }
            std::memcpy(pBuffer, seg->line.data(), seg->line.size());
        } else if (!ReadNumbered(seg->dwFileFirst + (nRecord - seg->row0), seg->qwEnd, pBuffer, dwBufferSize)) {
            return FALSE;
        }
        static_cast<_STRACE*>(pBuffer)->dwNr = nRecord;
        return TRUE;
    }
    if (m_header.qwFirst < TRACEFILE_HEADER_SIZE) { // no record written yet
        m_index.m_nCursor = -1;
        SetLastError(ERROR_HANDLE_EOF);
        return FALSE;
    }
    // A file that is only read holds its records before the marker table,
    // numbered 0 to count - 1.
    const bool closed = m_hWrite == INVALID_HANDLE_VALUE && m_header.qwMarkers != 0;
    if (closed && nRecord >= m_header.dwRecords) {
        m_index.m_nCursor = -1;
        SetLastError(ERROR_HANDLE_EOF);
        return FALSE;
    }
    return ReadNumbered(nRecord, closed ? UINT64(m_header.qwMarkers) : UINT64_MAX, pBuffer, dwBufferSize);
}

BOOL CTraceFile::ReadNumbered(DWORD nRecord, UINT64 limit, void* pBuffer, DWORD dwBufferSize) {
    SeekRecord(nRecord);
    if (m_index.m_nCursor < 0) return FALSE;
    BYTE* out = static_cast<BYTE*>(pBuffer);
    for (;;) {
        _STRACE head;
        const UINT64 at = m_qwReadPos;
        if (m_qwReadPos + STRACE_HEADER_SIZE > limit || !ReadExact(m_hRead, &head, STRACE_HEADER_SIZE)) break;
        m_qwReadPos += STRACE_HEADER_SIZE;
        if (m_qwReadPos + head.wLen > limit) {
            SetLastError(ERROR_HANDLE_EOF);
            break;
        }
        if (head.dwNr == nRecord) {
            if (DWORD(head.wLen) + STRACE_HEADER_SIZE + 1 > dwBufferSize) {
                SetLastError(ERROR_INSUFFICIENT_BUFFER);
                break;
            }
            std::memcpy(out, &head, STRACE_HEADER_SIZE);
            if (head.wLen && !ReadExact(m_hRead, out + STRACE_HEADER_SIZE, head.wLen)) break;
        } else if (head.dwNr > nRecord) {
            // Records are numbered in order: a later number means record n
            // is not in the file.
            SetLastError(ERROR_NOT_FOUND);
            break;
        } else {
            // A record on the way is stepped over; it need not fit the buffer.
            LARGE_INTEGER skip;
            skip.QuadPart = head.wLen;
            if (head.wLen && !SetFilePointerEx(m_hRead, skip, nullptr, FILE_CURRENT)) break;
        }
        m_qwReadPos += head.wLen;
        m_index.m_nCursor = INT64(head.dwNr) + 1;
        if (head.dwNr == nRecord) {
            m_nLastRead = INT64(nRecord);
            m_qwLastReadAt = at;
            return TRUE;
        }
    }
    m_index.m_nCursor = -1;
    return FALSE;
}

BOOL CTraceFile::AppendRecord(_STRACE* pRecord) {
    if (!pRecord || pRecord->wLen > STRACE_MAX_DATA) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    CSingleLock lock(&m_lock, TRUE);
    if (m_hWrite == INVALID_HANDLE_VALUE || m_hRead == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD count = m_header.dwRecords;
    if (count == 0xFFFFFFFFu) { // the next number would mean "not from a file"
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
    if (count == 0) {
        // The first record: the header learns where the records start.
        UINT64 before = m_header.qwFirst;
        m_header.qwFirst = m_qwWritePos;
        if (!SeekTo(m_hWrite, 0) || !WriteExact(m_hWrite, &m_header, TRACEFILE_HEADER_SIZE) ||
            !SeekTo(m_hWrite, m_qwWritePos)) {
            DWORD err = GetLastError();
            m_header.qwFirst = before;
            SeekTo(m_hWrite, m_qwWritePos);
            SetLastError(err);
            return FALSE;
        }
    }
    pRecord->dwNr = count;
    DWORD size = STRACE_HEADER_SIZE + pRecord->wLen;
    if (!WriteExact(m_hWrite, pRecord, size)) {
        // Take back what part of the record reached the file, so the next
        // record follows the last complete one.
        DWORD err = GetLastError();
        if (SeekTo(m_hWrite, m_qwWritePos)) SetEndOfFile(m_hWrite);
        SetLastError(err);
        return FALSE;
    }
    if (m_nFlush && count % DWORD(m_nFlush) == 0 && count && !FlushFileBuffers(m_hWrite)) {
        // Not known to be on disk: reported now, and the record is taken
        // back like one whose write failed.
        DWORD err = GetLastError();
        if (SeekTo(m_hWrite, m_qwWritePos)) SetEndOfFile(m_hWrite);
        SetLastError(err);
        return FALSE;
    }
    m_qwWritePos += size;
    if (count % DWORD(m_nMarker) == 0 && count) m_index.Add(_SMarkerEntry{m_qwWritePos, count});
    m_header.dwRecords = count + 1;
    return TRUE;
}

BOOL CTraceFile::WriteMarkerTable(HANDLE h, const _SMarkerEntry* entries, size_t count) {
    STraceFileMarkerHead head{TRACEFILE_MARKER_START, DWORD(count), TRACEFILE_MARKER_END};
    std::vector<BYTE> out(sizeof head + count * sizeof(_SMarkerEntry));
    std::memcpy(out.data(), &head, sizeof head);
    if (count) std::memcpy(out.data() + sizeof head, entries, count * sizeof(_SMarkerEntry));
    return WriteExact(h, out.data(), DWORD(out.size()));
}

BOOL CTraceFile::WriteMarkerTable(HANDLE h) {
    return WriteMarkerTable(h, m_index.GetData(), size_t(m_index.GetSize()));
}

BOOL CTraceFile::Close() {
    CSingleLock lock(&m_lock, TRUE);
    if (m_hWrite != INVALID_HANDLE_VALUE) {
        UINT64 pos = 0;
        if (!Tell(m_hWrite, &pos)) return FALSE;
        // Takes the table back and gives the disk header its state while
        // written, so that the object goes on as before the call.
        auto reopen = [&](bool headerWritten) {
            DWORD err = GetLastError();
            m_header.qwMarkers = 0;
            if (headerWritten) {
                STraceFileHeader written = m_header;
                written.dwRecords = 0;
                if (SeekTo(m_hWrite, 0)) WriteExact(m_hWrite, &written, TRACEFILE_HEADER_SIZE);
            }
            if (SeekTo(m_hWrite, pos)) SetEndOfFile(m_hWrite);
            SetLastError(err);
            return FALSE;
        };
        if (WriteMarkerTable(m_hWrite)) {
            m_header.qwMarkers = pos;
        } else {
            // No table: the header says so, and the next open repairs the
            // file; what part of the table was written goes.
            m_header.qwMarkers = 0;
            if (SeekTo(m_hWrite, pos)) SetEndOfFile(m_hWrite);
        }
        if (!SeekTo(m_hWrite, 0) || !WriteExact(m_hWrite, &m_header, TRACEFILE_HEADER_SIZE))
            return reopen(false);
        if (!FlushFileBuffers(m_hWrite)) return reopen(true);
        CloseValid(m_hWrite);
    }
    CloseValid(m_hRead);
    m_index.m_nCursor = -1;
    ++m_nGeneration; // a move under way gives up
    return TRUE;
}

BOOL CTraceFile::ScanRecords(UINT64 fileSize, STraceRecordMap* pMap) {
    ResetIndex();
    m_bScanned = false;
    // A file cut before its first record was announced in the header may
    // still hold records right behind the device records.
    const UINT64 firstBefore = m_header.qwFirst;
    RecordMapper::Limits limits;
    limits.first = std::max(firstBefore, TraceDevicesEnd(m_header.wDevices));
    // Nothing is looked for past the file's end, whatever its header says.
    limits.bound = fileSize;
    limits.lookForTable = true;
    // A file closed (or repaired) before: its records end at its table,
    // which its repair replaces where it stands.
    const UINT64 table = m_header.qwMarkers;
    if (table >= limits.first && table < fileSize) {
        limits.bound = table;
        limits.lookForTable = false;
    }
    RecordMapper mapper(m_hRead, limits);
    DWORD whole = 0;
    mapper.Walk(
        [&](const BYTE* rec, size_t size, UINT64 at, bool startsRun) {
            DWORD n;
            std::memcpy(&n, rec + offsetof(_STRACE, dwNr), sizeof n);
            // Behind damage, a marker says where the run starts, so that no
            // read goes on through the damage to it.
            if (startsRun) m_index.Add(_SMarkerEntry{at, n - 1});
            if (n % DWORD(m_nMarker) == 0 && n) m_index.Add(_SMarkerEntry{at + size, n});
            ++whole;
            return true;
        },
        pMap);
    pMap->qwBound = limits.bound;
    if (!limits.lookForTable && pMap->qwEnd == table) pMap->bTableFollows = true;
    m_header.dwRecords = whole;
    m_header.qwFirst = pMap->runs.empty() ? firstBefore : pMap->runs.front().qwOffset;
    m_index.m_nCursor = -1;
    m_nLastRead = -1;
    m_scanned = *pMap;
    m_bScanned = true;
    m_damage = pMap->damage;
    return TRUE;
}

void CTraceFile::UseRows(const STraceRecordMap& map) {
    m_rows.clear();
    const DEVICE_ID device = m_header.wDevices ? m_devices[0].dev.dwDevId : DEVICE_ID(0);
    DWORD row = 0;
    size_t r = 0, d = 0;
    // Runs and damage in file order; a line where something is lost.
    while (r < map.runs.size() || d < map.damage.size()) {
        if (d < map.damage.size() && (r == map.runs.size() || map.damage[d].qwFrom < map.runs[r].qwOffset)) {
            const STraceDamage& damage = map.damage[d++];
            if (!damage.Tellable()) continue;
            char text[200];
            if (damage.bKnown)
                snprintf(text, sizeof text,
                         "%u records could not be read here: %llu bytes of the recording's file are damaged.\r\n",
                         unsigned(damage.dwMissing), (unsigned long long)(damage.qwTo - damage.qwFrom));
            else
                snprintf(text, sizeof text,
                         "The end of the recording's file is damaged (%llu bytes): the records it held there, if "
                         "any, could not be read.\r\n",
                         (unsigned long long)(damage.qwTo - damage.qwFrom));
            _STRACE line;
            MakeInfoTextRecord(&line, device, text);
            static const TRACE_TIME none{};
            if (std::memcmp(&damage.stTime, &none, sizeof none) != 0) line.stTime = damage.stTime;
            RowSegment seg;
            seg.row0 = row++;
            seg.rows = 1;
            const BYTE* bytes = reinterpret_cast<const BYTE*>(&line);
            seg.line.assign(bytes, bytes + STRACE_HEADER_SIZE + line.wLen);
            m_rows.push_back(std::move(seg));
            continue;
        }
        const STraceRecordRun& run = map.runs[r++];
        RowSegment seg;
        seg.row0 = row;
        seg.rows = run.dwCount;
        seg.dwFileFirst = run.dwFirst;
        seg.qwEnd = run.qwEnd;
        row += run.dwCount;
        m_rows.push_back(std::move(seg));
    }
    m_header.dwRecords = row;
    // An empty map reads as no record at all.
    if (m_rows.empty()) m_rows.push_back(RowSegment{});
}

BOOL CTraceFile::RepairInMemory() {
    UINT64 size = 0;
    STraceRecordMap map;
    if (m_bScanned) {
        map = m_scanned;
        m_header.dwRecords = map.Whole();
        if (!map.runs.empty()) m_header.qwFirst = map.runs.front().qwOffset;
    } else if (!Tell(m_hRead, &size, FILE_END) || !ScanRecords(size, &map)) {
        return FALSE;
    }
    // Reads stop where the whole records end, as at a marker table there.
    m_header.qwMarkers = map.qwEnd;
    m_bRepaired = TRUE;
    if (!map.OnlyTail()) UseRows(map);
    return PositionRead(m_header.qwFirst ? m_header.qwFirst : TraceDevicesEnd(m_header.wDevices));
}

BOOL CTraceFile::Repair(LPCTSTR lpszPath) {
    CSingleLock lock(&m_lock, TRUE);
    if (!lpszPath) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    m_hWrite = CreateFileW(lpszPath, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (m_hWrite == INVALID_HANDLE_VALUE) return FALSE;
    m_hRead = CreateFileW(lpszPath, GENERIC_READ, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    auto fail = [&]() {
        DWORD err = GetLastError();
        CloseHandles();
        SetLastError(err);
        return FALSE;
    };
    if (m_hRead == INVALID_HANDLE_VALUE) return fail();
    // Nothing is written to a file that is not a trace file.
    if (!ReadHeaderAndDevices(m_hRead, TRACEFILE_MAX_DEVICES)) return fail();
    const STraceFileHeader diskHeader = m_header;
    UINT64 size = 0;
    STraceRecordMap map;
    if (!Tell(m_hRead, &size, FILE_END) || !ScanRecords(size, &map)) return fail();
    if (!map.OnlyTail()) {
        // Whole records stand behind damage: a count up to it would lose
        // them. The file stays as it is; it is read as the walk found it.
        CloseHandles();
        m_header = diskHeader;
        SetLastError(ERROR_CRC);
        return FALSE;
    }
    const UINT64 end = map.qwEnd;
    const bool tableFollows = map.bTableFollows;
    // The table goes behind the cut record's bytes; a table that Close left
    // behind the last record is replaced where it stands. Those bytes are
    // kept, so that a repair that cannot be completed (a full disk) puts
    // the file back as it was.
    const UINT64 at = std::min(tableFollows ? end : map.qwBound, size);
    if (size - at > MAXDWORD) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return fail();
    }
    std::vector<BYTE> replaced(size_t(size - at));
    if (!replaced.empty() &&
        (!SeekTo(m_hRead, at) || !ReadExact(m_hRead, replaced.data(), DWORD(replaced.size()))))
        return fail();
    m_header.qwMarkers = at;
    if (SeekTo(m_hWrite, at) && WriteMarkerTable(m_hWrite) && SetEndOfFile(m_hWrite) && SeekTo(m_hWrite, 0) &&
        WriteExact(m_hWrite, &m_header, TRACEFILE_HEADER_SIZE) && FlushFileBuffers(m_hWrite)) {
        CloseHandles();
        m_bRepaired = TRUE;
        return TRUE;
    }
    DWORD err = GetLastError();
    if (SeekTo(m_hWrite, at) &&
        (replaced.empty() || WriteExact(m_hWrite, replaced.data(), DWORD(replaced.size()))) &&
        SetEndOfFile(m_hWrite) && SeekTo(m_hWrite, 0))
        WriteExact(m_hWrite, &diskHeader, TRACEFILE_HEADER_SIZE);
    m_header = diskHeader;
    ResetIndex();
    m_bScanned = false;
    SetLastError(err);
    return fail();
}

BOOL CTraceFile::SaveCopy(LPCTSTR lpszNewPath) {
    CopySource src;
    {
        // Only what the copy needs is taken under the lock: the bytes below
        // the write position do not change while records are appended.
        CSingleLock lock(&m_lock, TRUE);
        if (m_hRead == INVALID_HANDLE_VALUE) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (!lpszNewPath || !*lpszNewPath) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        if (!TakeCopySource(src)) return FALSE;
    }
    // The copy replaces the target only when it is complete, keeping the
    // target's mode, owner and links.
    BOOL ok = qx::ReplaceFileContents(lpszNewPath, [&](HANDLE out) { return WriteCopy(src, out) != FALSE; });
    DWORD err = GetLastError();
    CloseHandle(src.in);
    SetLastError(err);
    return ok;
}

BOOL CTraceFile::TakeCopySource(CopySource& src) {
    // A file read through the map copies record by record (ForEachWholeRecord).
    if (!m_rows.empty()) {
        SetLastError(ERROR_FILE_INVALID);
        return FALSE;
    }
    // The bytes of the file as they stand: all of a closed file, the header,
    // devices and records of one being written.
    const bool writing = !m_bReadOnly && m_hWrite != INVALID_HANDLE_VALUE;
    src.in = ReopenToRead(m_hRead);
    if (src.in == INVALID_HANDLE_VALUE) return FALSE;
    // A file repaired in memory (it may not be written) is copied up to
    // its last whole record and completed like one being written.
    STraceFileHeader disk;
    src.complete = writing;
    src.size = m_qwWritePos;
    BOOL ok =
        writing || (ReadExact(src.in, &disk, TRACEFILE_HEADER_SIZE) && Tell(src.in, &src.size, FILE_END));
    if (ok && !writing && disk.qwMarkers == 0 && m_header.qwMarkers != 0) {
        src.complete = true;
        src.size = m_header.qwMarkers;
    }
    if (ok && src.complete) {
        src.header = m_header;
        src.markers.assign(m_index.GetData(), m_index.GetData() + m_index.GetSize());
    }
    // The records of a file this object wrote or repaired are followed
    // through the copy.
    src.check = src.complete;
    if (!ok) {
        DWORD err = GetLastError();
        CloseHandle(src.in);
        src.in = INVALID_HANDLE_VALUE;
        SetLastError(err);
    }
    return ok;
}

BOOL CTraceFile::WriteCopy(const CopySource& src, HANDLE out) {
    BOOL ok = SeekTo(src.in, 0);
    std::vector<BYTE> block(1 << 16);
    RecordChain chain(src.header.qwFirst, src.header.dwRecords, src.size);
    for (UINT64 done = 0; ok && done < src.size;) {
        DWORD chunk = DWORD(std::min<UINT64>(block.size(), src.size - done));
        if (!ReadExact(src.in, block.data(), chunk)) {
            // Shorter than the records written to it: cut by another program.
            if (GetLastError() == ERROR_HANDLE_EOF) SetLastError(ERROR_FILE_INVALID);
            return FALSE;
        }
        chain.Feed(done, block.data(), chunk);
        ok = WriteExact(out, block.data(), chunk);
        done += chunk;
    }
    if (!ok) return FALSE;
    if (src.check && !chain.Whole()) {
        SetLastError(ERROR_FILE_INVALID);
        return FALSE;
    }
    if (!src.complete) return TRUE;
    // Completed as Close completes the file: the marker table, then the
    // whole header.
    STraceFileHeader header = src.header;
    header.qwMarkers = WriteMarkerTable(out, src.markers.data(), src.markers.size()) ? src.size : 0;
    return SeekTo(out, 0) && WriteExact(out, &header, TRACEFILE_HEADER_SIZE);
}

HANDLE CTraceFile::CopyOpenFile(LPCTSTR lpszNewPath) {
    CSingleLock lock(&m_lock, TRUE);
    CopySource src;
    if (!lpszNewPath || !*lpszNewPath) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (m_hRead == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_HANDLE_VALUE;
    }
    if (!TakeCopySource(src)) return INVALID_HANDLE_VALUE;
    // The bytes as they stand: the copy is written on and completed by its
    // own Close.
    src.complete = false;
    HANDLE out = CreateFileW(lpszNewPath, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    const BOOL ok = out != INVALID_HANDLE_VALUE && WriteCopy(src, out);
    const DWORD err = GetLastError();
    CloseHandle(src.in);
    if (!ok && out != INVALID_HANDLE_VALUE) {
        CloseHandle(out);
        DeleteFileW(lpszNewPath);
        out = INVALID_HANDLE_VALUE;
    }
    SetLastError(err);
    return out;
}

BOOL CTraceFile::TakeOver(CTraceFile& made) {
    if (&made == this) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    CSingleLock mine(&m_lock, TRUE);
    CSingleLock theirs(&made.m_lock, TRUE);
    if (m_hRead != INVALID_HANDLE_VALUE || m_hWrite != INVALID_HANDLE_VALUE || made.m_bReadOnly ||
        made.m_hWrite == INVALID_HANDLE_VALUE || made.m_hRead == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    ++m_nGeneration;
    m_hRead = made.m_hRead;
    m_hWrite = made.m_hWrite;
    made.m_hRead = made.m_hWrite = INVALID_HANDLE_VALUE;
    ++made.m_nGeneration;
    m_strPath = made.m_strPath;
    m_bTemporary = made.m_bTemporary;
    m_bReadOnly = FALSE;
    m_bRepaired = FALSE;
    std::memcpy(m_devices, made.m_devices, sizeof m_devices);
    m_header = made.m_header;
    m_index.Copy(made.m_index);
    m_index.m_nExpected = made.m_index.m_nExpected;
    m_index.m_nCursor = -1;
    m_nMarker = made.m_nMarker;
    m_nFlush = made.m_nFlush;
    m_qwWritePos = made.m_qwWritePos;
    m_qwReadPos = made.m_qwReadPos;
    m_nLastRead = -1;
    m_rows.clear();
    m_damage.clear();
    m_bScanned = false;
    made.m_strPath.Empty();
    return TRUE;
}

DWORD CTraceFile::CheckReachable() {
    CString path;
    BY_HANDLE_FILE_INFORMATION mine{};
    if (!GetOpenIdentity(&path, &mine)) return GetLastError();
    return CheckNameLeadsTo(path, mine);
}

BOOL CTraceFile::GetOpenIdentity(CString* pPath, BY_HANDLE_FILE_INFORMATION* pInfo) {
    CSingleLock lock(&m_lock, TRUE);
    if (m_hRead == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *pPath = m_strPath;
    return GetFileInformationByHandle(m_hRead, pInfo);
}

HANDLE CTraceFile::OpenReadHandle() {
    CSingleLock lock(&m_lock, TRUE);
    if (m_hRead == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_HANDLE_VALUE;
    }
    return ReopenToRead(m_hRead);
}

DWORD CTraceFile::CheckNameLeadsTo(const CString& path, const BY_HANDLE_FILE_INFORMATION& mine) {
    // The name is looked at without opening what is there (a FIFO would
    // hold the open until a writer came) and without following a link.
    const std::string name = qx::LinuxPath(path);
    const int fd = ::open(name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return qx::SetLastErrorForPath(name, errno);
    struct stat there {};
    const bool known = ::fstat(fd, &there) == 0;
    const int err = errno;
    ::close(fd);
    if (!known) return qx::Win32ErrorFromErrno(err);
    // Only a regular file of this user's is the recording's: anything else
    // put at its name (a FIFO, a socket, a folder, a link) means the file
    // lost its name. So does a name that leads to another file, or a file
    // with no name left.
    if (!S_ISREG(there.st_mode) || there.st_uid != ::geteuid() || mine.dwVolumeSerialNumber != DWORD(there.st_dev) ||
        mine.nFileIndexHigh != DWORD(uint64_t(there.st_ino) >> 32) || mine.nFileIndexLow != DWORD(there.st_ino) ||
        mine.nNumberOfLinks == 0)
        return ERROR_FILE_NOT_FOUND;
    return ERROR_SUCCESS;
}

CString CTraceFile::GetPath() const {
    CSingleLock lock(&m_lock, TRUE);
    return m_strPath;
}

namespace {

// Copies the bytes from..to of in to the same place in out.
BOOL CopyRange(HANDLE in, HANDLE out, UINT64 from, UINT64 to, std::vector<BYTE>& block) {
    if (from >= to) return TRUE;
    if (!SeekTo(in, from) || !SeekTo(out, from)) return FALSE;
    while (from < to) {
        const DWORD chunk = DWORD(std::min<UINT64>(block.size(), to - from));
        if (!ReadExact(in, block.data(), chunk) || !WriteExact(out, block.data(), chunk)) return FALSE;
        from += chunk;
    }
    return TRUE;
}

// The bytes a move copies under the lock at most: what was appended while
// the rest was copied outside it.
constexpr UINT64 kMoveTailUnderLock = 256 * 1024;
// The copy outside the lock goes to the disk this many bytes at a time: a
// backlog of unwritten bytes would hold up the syncs of the file's appends.
constexpr UINT64 kMoveSyncEvery = 8 << 20;

} // namespace

BOOL CTraceFile::MoveTo(LPCTSTR lpszNewPath) {
    if (!lpszNewPath || !*lpszNewPath) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    HANDLE in = INVALID_HANDLE_VALUE;
    unsigned generation = 0;
    UINT64 upTo = 0;
    {
        CSingleLock lock(&m_lock, TRUE);
        if (m_bReadOnly || m_hWrite == INVALID_HANDLE_VALUE || m_hRead == INVALID_HANDLE_VALUE) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        in = ReopenToRead(m_hRead);
        if (in == INVALID_HANDLE_VALUE) return FALSE;
        generation = m_nGeneration;
        upTo = m_qwWritePos;
    }
    HANDLE out = CreateFileW(lpszNewPath, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    auto fail = [&](DWORD err) {
        CloseHandle(in);
        if (out != INVALID_HANDLE_VALUE) {
            CloseHandle(out);
            DeleteFileW(lpszNewPath);
        }
        SetLastError(err);
        return FALSE;
    };
    if (out == INVALID_HANDLE_VALUE) return fail(GetLastError());
    std::vector<BYTE> block(1 << 16);
    UINT64 copied = 0;
    for (;;) {
        // The bytes below the write position do not change while records
        // are appended behind them: they are copied without the lock.
        while (copied < upTo) {
            const UINT64 step = std::min(upTo, copied + kMoveSyncEvery);
            if (!CopyRange(in, out, copied, step, block) || !FlushFileBuffers(out)) return fail(GetLastError());
            copied = step;
            if (m_nGeneration != generation) return fail(ERROR_OPERATION_ABORTED);
        }
        if (m_nGeneration != generation) return fail(ERROR_OPERATION_ABORTED);
        CSingleLock lock(&m_lock, TRUE);
        if (m_nGeneration != generation || m_hWrite == INVALID_HANDLE_VALUE)
            return fail(ERROR_OPERATION_ABORTED);
        upTo = m_qwWritePos;
        if (upTo - copied > kMoveTailUnderLock) continue;
        // The last records, and the header again (its note of held records
        // may have changed), then the switch.
        if (!CopyRange(in, out, copied, upTo, block) ||
            !CopyRange(in, out, 0, TRACEFILE_HEADER_SIZE, block) || !SeekTo(out, upTo))
            return fail(GetLastError());
        HANDLE reader = ReopenToRead(out);
        if (reader == INVALID_HANDLE_VALUE) return fail(GetLastError());
        CloseHandle(in);
        CloseHandles();
        m_hWrite = out;
        m_hRead = reader;
        m_qwReadPos = 0;
        m_strPath = lpszNewPath;
        return TRUE;
    }
}


BOOL CTraceFile::ForEachWholeRecord(const std::function<BOOL(_STRACE*)>& fn, DWORD* pUnread) {
    if (pUnread) *pUnread = 0;
    std::vector<BYTE> record(STRACE_BUFFER_SIZE);
    DWORD rows = 0;
    {
        CSingleLock lock(&m_lock, TRUE);
        if (m_hRead == INVALID_HANDLE_VALUE || !IsOpen()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        rows = m_rows.empty() ? 0 : m_header.dwRecords;
    }
    if (rows) {
        // Read through the map: its rows, lines and all. A file only read
        // takes no record meanwhile.
        DWORD unread = 0;
        for (DWORD n = 0; n < rows; ++n) {
            if (!ReadRecord(n, record.data(), STRACE_BUFFER_SIZE)) {
                ++unread;
                continue;
            }
            if (!fn(reinterpret_cast<_STRACE*>(record.data()))) return FALSE;
        }
        if (pUnread) *pUnread = unread;
        return TRUE;
    }
    // Where the records start and end, taken under the lock; the file is
    // read outside it.
    HANDLE in;
    RecordMapper::Limits limits;
    {
        CSingleLock lock(&m_lock, TRUE);
        const DWORD count = m_header.dwRecords;
        if (count == 0) return TRUE;
        in = ReopenToRead(m_hRead);
        if (in == INVALID_HANDLE_VALUE) return FALSE;
        UINT64 size = 0;
        if (!Tell(in, &size, FILE_END)) {
            const DWORD err = GetLastError();
            CloseHandle(in);
            SetLastError(err);
            return FALSE;
        }
        // The count and the write position of a file this object writes are
        // its own: records they place beyond a file another program cut are
        // counted as lost. Those of a file read come from its header, which
        // is trusted no further than the file: its records end at its size
        // at the latest, and each takes a header's bytes at least.
        const bool writing = !m_bReadOnly && m_hWrite != INVALID_HANDLE_VALUE;
        UINT64 end = writing ? m_qwWritePos : UINT64(m_header.qwMarkers);
        if (!writing && (end == 0 || end > size)) end = size;
        const UINT64 first = m_header.qwFirst;
        if (first < TraceDevicesEnd(m_header.wDevices) || first > end) {
            CloseHandle(in);
            const UINT64 room = end > TraceDevicesEnd(m_header.wDevices)
                                    ? (end - TraceDevicesEnd(m_header.wDevices)) / STRACE_HEADER_SIZE
                                    : 0;
            if (pUnread) *pUnread = writing ? count : DWORD(std::min<UINT64>(count, room));
            return TRUE;
        }
        limits.first = first;
        limits.bound = end;
        limits.count = count;
        limits.countKnown = true;
        limits.trustCount = writing;
    }
    RecordMapper mapper(in, limits);
    STraceRecordMap map;
    const BOOL ok = mapper.Walk(
        [&](const BYTE* rec, size_t size, UINT64, bool) {
            std::memcpy(record.data(), rec, size);
            return fn(reinterpret_cast<_STRACE*>(record.data())) != FALSE;
        },
        &map);
    const DWORD err = GetLastError();
    CloseHandle(in);
    if (!ok) {
        SetLastError(err);
        return FALSE;
    }
    if (pUnread) *pUnread = map.Missing();
    return TRUE;
}

namespace {
// Where the count of records held in memory stands in a written file's
// header: a mark byte and the count, in the header's zero bytes.
constexpr DWORD kHeldNoteAt = offsetof(STraceFileHeader, abZero);
constexpr BYTE kHeldNoteMark = 'H';
} // namespace

BOOL CTraceFile::SetHeldNote(DWORD nHeld) {
    CSingleLock lock(&m_lock, TRUE);
    if (m_bReadOnly || m_hWrite == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    BYTE note[5] = {};
    if (nHeld) {
        note[0] = kHeldNoteMark;
        std::memcpy(note + 1, &nHeld, sizeof nHeld);
    }
    // Written over bytes the file holds already: it needs no room on the disk.
    const BOOL ok = SeekTo(m_hWrite, kHeldNoteAt) && WriteExact(m_hWrite, note, sizeof note);
    const DWORD err = GetLastError();
    if (!SeekTo(m_hWrite, m_qwWritePos)) return FALSE;
    SetLastError(err);
    return ok;
}

DWORD CTraceFile::HeldNoteOf(const STraceFileHeader& header) {
    if (header.abZero[0] != kHeldNoteMark) return 0;
    DWORD n;
    std::memcpy(&n, header.abZero + 1, sizeof n);
    return n;
}

BOOL CTraceFile::AppendAfterCrash(LPCTSTR lpszPath, const _STRACE* pRecord) {
    if (!lpszPath || !pRecord || pRecord->wLen > STRACE_MAX_DATA) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    CTraceFile f;
    CSingleLock lock(&f.m_lock, TRUE);
    f.m_hWrite = CreateFileW(lpszPath, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f.m_hWrite == INVALID_HANDLE_VALUE) return FALSE;
    f.m_hRead = CreateFileW(lpszPath, GENERIC_READ, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    auto fail = [&]() {
        const DWORD err = GetLastError();
        f.CloseHandles();
        SetLastError(err);
        return FALSE;
    };
    if (f.m_hRead == INVALID_HANDLE_VALUE || !f.ReadHeaderAndDevices(f.m_hRead, TRACEFILE_MAX_DEVICES))
        return fail();
    const STraceFileHeader disk = f.m_header;
    UINT64 size = 0;
    STraceRecordMap map;
    if (!Tell(f.m_hRead, &size, FILE_END) || !f.ScanRecords(size, &map)) return fail();
    const UINT64 end = map.qwEnd;
    const DWORD len = STRACE_HEADER_SIZE + pRecord->wLen;
    std::vector<BYTE> rec(reinterpret_cast<const BYTE*>(pRecord),
                          reinterpret_cast<const BYTE*>(pRecord) + len);
    // Written before a crash that came before the note was cleared: kept
    // (the same type, flag, length and data; the time may differ).
    bool there = false;
    if (!map.runs.empty() && end - map.qwLastAt == len) {
        std::vector<BYTE> last(len);
        there = SeekTo(f.m_hRead, map.qwLastAt) && ReadExact(f.m_hRead, last.data(), len) &&
                std::memcmp(last.data() + offsetof(_STRACE, bType), rec.data() + offsetof(_STRACE, bType),
                            len - offsetof(_STRACE, bType)) == 0;
    }
    STraceFileHeader header = disk;
    // Not closed from here on: a crash leaves a file the next open repairs.
    header.qwMarkers = 0;
    if (!map.runs.empty() && header.qwFirst == 0) header.qwFirst = TraceDevicesEnd(header.wDevices);
    if (!there) {
        // The line goes where the next open reads it, behind the last whole
        // record, and removes nothing that open keeps: behind the last byte
        // of a file whose records reach it, or in place of the marker table
        // an interrupted close left there (the repair rebuilds that table).
        // Bytes behind the last whole record that are anything else (records
        // another program wrote over, a record cut short) stay, and so does
        // the note: the line is not written.
        if (end != size && !map.bTableFollows) {
            SetLastError(ERROR_FILE_INVALID);
            return fail();
        }
        const DWORD next = map.runs.empty() ? 0 : map.runs.back().dwFirst + map.runs.back().dwCount;
        reinterpret_cast<_STRACE*>(rec.data())->dwNr = next;
        if (map.runs.empty()) header.qwFirst = end;
        // The table it replaces, kept to be put back.
        std::vector<BYTE> table(size_t(size - end));
        if (!table.empty() && (!SeekTo(f.m_hRead, end) || !ReadExact(f.m_hRead, table.data(), DWORD(table.size()))))
            return fail();
        if (!SeekTo(f.m_hWrite, 0) || !WriteExact(f.m_hWrite, &header, TRACEFILE_HEADER_SIZE) ||
            !SeekTo(f.m_hWrite, end) || !WriteExact(f.m_hWrite, rec.data(), len) ||
            !SetEndOfFile(f.m_hWrite) || !FlushFileBuffers(f.m_hWrite)) {
            // Put back as it was: the table and the header.
            const DWORD err = GetLastError();
            if (SeekTo(f.m_hWrite, end) &&
                (table.empty() || WriteExact(f.m_hWrite, table.data(), DWORD(table.size()))) &&
                SetEndOfFile(f.m_hWrite) && SeekTo(f.m_hWrite, 0))
                WriteExact(f.m_hWrite, &disk, TRACEFILE_HEADER_SIZE);
            SetLastError(err);
            return fail();
        }
    }
    // The note goes once the record is there; written over the header's
    // own bytes, it needs no room.
    std::memset(header.abZero, 0, 5);
    if (!SeekTo(f.m_hWrite, 0) || !WriteExact(f.m_hWrite, &header, TRACEFILE_HEADER_SIZE) ||
        !FlushFileBuffers(f.m_hWrite))
        return fail();
    f.CloseHandles();
    return TRUE;
}

CString CTraceFile::MakeAutoSaveName() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    int year = st.wYear - 1900;
    if (year >= 100) year -= 100;
    thread_local std::mt19937 random{std::random_device{}()};
    int r = int(random() % 1000);
    CString name;
    name.Format(_T("%.2d-%.2d-%.2d_%.2d.%.2d.%.2d.%.3d.qtf"), year, int(st.wMonth), int(st.wDay),
                int(st.wHour), int(st.wMinute), int(st.wSecond), r);
    return name;
}
