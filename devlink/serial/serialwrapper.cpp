/*
 * Runs one tester connection between a COM port and the host's callbacks. Received bytes are cut
 * into blocks by ParseInput; its record blocks come back through OnReceiveTrace and
 * OnReceiveMeasProt, which check the length, stamp the time and pass a record to Deliver, while
 * X.75 frames wait in the layer queues until Dispatch. Records of the host go the other way
 * through SendSignal to the link manager. Create must store callbacks and options and start the
 * stack before it opens the port; closing releases the link first, then clears the callbacks, then
 * closes the port. The public operations take the port lock around the state they share with the
 * receive path.
 */
#include "serialwrapper.h"

#include "callscope.h"

#include "win/system.h"
#include "win/time.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

// CSavedSignal makes one slot for each type listed here; records of other types are not kept.
const BYTE kKeptTypes[] = {STRACE_TRACE_INFO};

// Per COM number: its last opening was closed while set-up commands to the
// tester went unanswered (a paused tester), as the number of the tester's
// next record plus one (0: none). The tester reads them when it goes on and
// answers the next opening, which takes the records the tester still sends
// and then its answer as the link's set-up, so that no record is lost.
std::atomic<int> g_setupLeftUnanswered[256];

// Most significant byte first: 00 00 01 2C gives 300. The tester's clock is read this way, while
// the length field of a record is little-endian (LE16).
inline DWORD BE32(const BYTE* p) {
    return DWORD(p[0]) << 24 | DWORD(p[1]) << 16 | DWORD(p[2]) << 8 | p[3];
}
inline WORD LE16(const BYTE* p) {
    return WORD(p[0] | p[1] << 8);
}

// Counts 100-ns units, without any time zone conversion. A time that cannot be converted gives 0,
// because ft starts out as zero.
ULONGLONG ToTicks(const SYSTEMTIME& st) {
    FILETIME ft = {0, 0};
    SystemTimeToFileTime(&st, &ft);
    return ULONGLONG(ft.dwHighDateTime) << 32 | ft.dwLowDateTime;
}

// Reads a decimal integer as %d does (blanks, a sign, digits); false when
// there are no digits or the value does not fit.
bool ReadDecimal(const std::u16string& s, size_t pos, long* value) {
    while (pos < s.size() && (s[pos] == u' ' || s[pos] == u'\t'))
        ++pos;
    bool neg = false;
    if (pos < s.size() && (s[pos] == u'-' || s[pos] == u'+')) neg = s[pos++] == u'-';
    long long v = 0;
    size_t start = pos;
    while (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9') {
        v = v * 10 + (s[pos++] - u'0');
        // Checked after each digit, so v cannot overflow however long the number is. The accepted
        // range is -2147483647 to 2147483647.
        if (v > 0x7FFFFFFF) return false;
    }
    if (pos == start) return false;
    *value = long(neg ? -v : v);
    return true;
}

} // namespace

// ---- CTraceTime -------------------------------------------------------------------------

void CTraceTime::Reset(const SYSTEMTIME& t, DWORD c) {
    m_bHasRef = TRUE;
    m_dwTickMs = 10;
    m_dwLastClock = c;
    m_qwReference = ToTicks(t);
    // The PC's tick count is kept beside the reference, so that Stamp can add the time that has
    // passed since.
    m_qwMovedAt = GetTickCount64();
}

void CTraceTime::ResetToNow(DWORD c) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    Reset(now, c);
}

void CTraceTime::Advance(DWORD c) {
    // The tester's counter never shows 0xFFFFFFFF: from 0xFFFFFFFE it goes
    // to 0, so a wrap counts one tick less.
    DWORD ticks = c - m_dwLastClock;
    // Example: last clock 0xFFFFFFFE, new clock 0. The unsigned difference is 2, one is taken off,
    // and the reference moves by one tick of 10 ms.
    if (c < m_dwLastClock) --ticks;
    // Ticks to milliseconds to 100-ns units: 3 ticks are 30 ms or 300000 units. The cast comes
    // first so that the product is formed in 64 bits.
    m_qwReference += ULONGLONG(ticks) * m_dwTickMs * 10000;
    m_dwLastClock = c;
    m_qwMovedAt = GetTickCount64();
}

// Leaves *t as it was when the reference cannot be converted, so a caller should fill it
// beforehand; the record builders zero the header for this.
void CTraceTime::Stamp(TRACE_TIME* t, bool movedOn) const {
    const ULONGLONG at = movedOn ? m_qwReference + (GetTickCount64() - m_qwMovedAt) * 10000 : m_qwReference;
    FILETIME ft = {DWORD(at), DWORD(at >> 32)};
    SYSTEMTIME st;
    if (FileTimeToSystemTime(&ft, &st)) PackTraceTime(t, st);
}

// ---- CSavedSignal -----------------------------------------------------------------------

CSavedSignal::CSavedSignal(const BYTE* pTypes, int nTypes) {
    for (int i = 0; i < nTypes; ++i)
        m_types.push_back({nullptr, pTypes[i]});
}

CSavedSignal::~CSavedSignal() {
    Clear();
}

// Replaces the earlier copy of the same type. The copy is cut to the header plus wLen bytes, so
// wLen must be set before the call. When malloc fails the slot is left empty, and GetSignal then
// returns FALSE.
void CSavedSignal::StoreSignal(const _STRACE* pRec) {
    for (SAVED_SIGNAL_TYPE& t : m_types) {
        if (t.bType != pRec->bType) continue;
        free(t.pRec);
        size_t size = STRACE_HEADER_SIZE + pRec->wLen;
        t.pRec = static_cast<_STRACE*>(malloc(size));
        if (t.pRec) memcpy(t.pRec, pRec, size);
    }
}

BOOL CSavedSignal::GetSignal(BYTE bType, void* pBuffer, DWORD dwSize) const {
    for (const SAVED_SIGNAL_TYPE& t : m_types) {
        if (t.bType != bType || !t.pRec) continue;
        DWORD size = STRACE_HEADER_SIZE + t.pRec->wLen;
        // Nothing is copied in part: a buffer smaller than header plus data gets FALSE and stays
        // untouched.
        if (!pBuffer || dwSize < size) return FALSE;
        memcpy(pBuffer, t.pRec, size);
        return TRUE;
    }
    return FALSE;
}

void CSavedSignal::Clear() {
    for (SAVED_SIGNAL_TYPE& t : m_types) {
        free(t.pRec);
        t.pRec = nullptr;
    }
}

// ---- CSerialWrapper -----------------------------------------------------------------------

CSerialWrapper::CSerialWrapper()
    : m_bMapActive(0), m_dwDevId(0), m_ctx(0), m_cbTrace(NULL), m_cbMeasProt(NULL), m_dwTraceMask(0),
      m_dwDivisor(1), m_dwOpenBaud(19200), m_pSaved(new CSavedSignal(kKeptTypes, int(sizeof kKeptTypes))),
      m_bStackStarted(FALSE) {}

CSerialWrapper::~CSerialWrapper() {
    m_cbTrace = NULL;
    m_cbMeasProt = NULL;
    // Both threads end while the whole object still stands.
    Close(FALSE, TRUE);
    Exit();
    // Deleted only after Close and Exit, because OnReceiveTrace stores into it for each record it
    // delivers.
    delete m_pSaved;
}

// Takes options of the form /B3:9600, which sets 9600 for port 3 and is passed over for other
// ports. Letters count in either case, and a later option for the same port replaces an earlier
// one. Values not given stay -1.
SSerialOptions CSerialWrapper::ParseOptions(DWORD dwPort, LPCWSTR pszCommandLine) {
    SSerialOptions o;
    if (!pszCommandLine || !*pszCommandLine) return o;
    std::u16string s(pszCommandLine);
    // The search starts at the second character, so a slash that opens the command line is not
    // taken as an option.
    size_t pos = s.find(u'/', 1);
    while (pos != std::u16string::npos && ++pos < s.size()) {
        long* target = nullptr;
        switch (s[pos]) {
        case u'B':
        case u'b':
            target = &o.lBaud;
            break;
        case u'C':
        case u'c':
            target = &o.lDivisor;
            break;
        case u'T':
        case u't':
            target = &o.lMask;
            break;
        default:
            break;
        }
        long port = 0, value = 0;
        if (target && ReadDecimal(s, pos + 1, &port) && port == long(dwPort)) {
            size_t colon = s.find(u':', pos);
            if (colon != std::u16string::npos && ReadDecimal(s, colon + 1, &value)) *target = value;
        }
        // The search goes on from the character after the slash, not behind it, so that in
        // "//B3:9600" the second slash still opens an option.
        pos = s.find(u'/', pos);
    }
    return o;
}

BOOL CSerialWrapper::StartStack(BOOL bTimerThread) {
    if (m_bStackStarted) return TRUE;
    if (!Init(bTimerThread)) return FALSE;
    // LayerOneProc casts its void pointer back to CNewSerialProt, so exactly that base pointer
    // must be registered. The flag is set last, which lets a failed Init be tried again.
    RegisterLayer(LAYER_SERIAL, static_cast<CNewSerialProt*>(this), CNewSerialProt::LayerOneProc, NULL);
    m_bStackStarted = TRUE;
    return TRUE;
}

void CSerialWrapper::Attach(DWORD dwDevId, DWORD_PTR ctx, TraceSignalCallback cbTrace,
                            MeasProtSignalCallback cbMeasProt) {
    m_dwDevId = dwDevId;
    m_ctx = ctx;
    m_cbTrace = cbTrace;
    m_cbMeasProt = cbMeasProt;
    // Values that cannot be used (a rate or divisor of 0 or below) count as
    // not given.
    SSerialOptions o = ParseOptions(DeviceIdByte(dwDevId, 1), GetCommandLineW());
    m_dwDivisor = o.lDivisor > 0 ? DWORD(o.lDivisor) : 1;
    m_dwTraceMask = o.lMask != -1 ? DWORD(o.lMask) : 0;
    // A rate from /B is used as given; only the table's default is divided by the divisor. The
    // divisor is at least 1 by now, so this division and the one in SetBaud cannot divide by zero.
    m_dwOpenBaud = o.lBaud > 0 ? DWORD(o.lBaud) : g_BaudTable[BAUD_DEFAULT_ROW].dwBaud / m_dwDivisor;
    Lock();
    ReadTimerLengths();
    Unlock();
}

BOOL CSerialWrapper::Create(DWORD dwDevId, DWORD_PTR ctx, TraceSignalCallback cbTrace,
                            MeasProtSignalCallback cbMeasProt) {
    Attach(dwDevId, ctx, cbTrace, cbMeasProt);
    if (!StartStack()) return FALSE;
    // The exchange takes the note and clears it in one step, so one opening uses it. The
    // expectation is set up before Open, ahead of the first byte from the port.
    if (const int left = g_setupLeftUnanswered[DeviceIdByte(dwDevId, 1)].exchange(0)) {
        Lock();
        AwaitLateSetupAnswer(BYTE(left - 1));
        Unlock();
    }
    if (!Open(DeviceIdByte(dwDevId, 1), m_dwOpenBaud, 1)) return FALSE;
    Lock();
    ReportLinkState(TRUE, FALSE);
    Unlock();
    return TRUE;
}

void CSerialWrapper::CloseInstance() {
    Lock();
    if (m_bStackStarted) {
        // Read before the release below changes the link. The 1 is added because 0 means none:
        // next record number 0 is stored as 1, and Create takes the 1 off again.
        g_setupLeftUnanswered[DeviceIdByte(m_dwDevId, 1)] = SetupUnanswered() ? NextReceived() + 1 : 0;
        // Layer 2 sends its DISC.
        PROT_PRIMITIVE* p = AllocPrimitive();
        if (p) {
            p->bCode = PRIM_RELEAS_R;
            p->bSender = PRIM_FROM_L3;
            p->wLen = 0;
            SendPrimitive(LAYER_X75, p);
        }
        Dispatch();
    }
    // Callbacks first, then their context (see Deliver).
    m_cbTrace = NULL;
    // From here on Deliver finds no callback to call, although the port is still open for the
    // pause and the close below.
    m_cbMeasProt = NULL;
    m_ctx = 0;
    Unlock();
    Sleep(10);
    Close(TRUE, FALSE);
}

// Switches nothing itself: bEnable only chooses the word in the text. The forced report sends a
// link status record even when the status has not changed.
BOOL CSerialWrapper::EnableTracing(BOOL bEnable) {
    char text[64];
    snprintf(text, sizeof text, "COM %u is %s\r\n", GetComNumber(), bEnable ? "Enabled" : "Disabled");
    Lock();
    TraceText(SERLOG_ALWAYS, text);
    ReportLinkState(FALSE, TRUE);
    Unlock();
    return TRUE;
}

BOOL CSerialWrapper::SendSignal(const _STRACE* pRec) {
    if (!pRec || pRec->wLen > STRACE_MAX_DATA) return FALSE;
    BOOL ok = FALSE;
    Lock();
    // Records of the host never take the last buffers of the pool: those
    // carry the frames that acknowledge them. A tester found silent takes
    // nothing until it answers again: a request to it fails now.
    PROT_PRIMITIVE* p =
        IsEstablished() && !GetLink().bPeerSilent && FreeCount() > HOST_RESERVE ? AllocPrimitive() : NULL;
    if (p) {
        p->bCode = pRec->bType;
        p->bSender = PRIM_FROM_HOST;
        p->wLen = pRec->wLen;
        // The record's data starts behind four zero bytes, which wLen does not count.
        memset(p->abData, 0, 4);
        memcpy(p->abData + 4, pRec->abData, pRec->wLen);
        // Counted before the hand-over. HasPendingSignals takes the record as pending while this
        // count and m_dwHostRecordsPassed differ; it tests for inequality, so a counter that wraps
        // does no harm.
        ++m_dwHostRecordsIn;
        SendPrimitive(LAYER_MANAGER, p);
        ok = TRUE;
    }
    Unlock();
    return ok;
}

BOOL CSerialWrapper::HasPendingSignals() {
    Lock();
    const X75_LINK& L = GetLink();
    const BOOL pending = m_dwHostRecordsIn != m_dwHostRecordsPassed || L.send.nCount || L.retx.nCount ||
                         L.work.nCount;
    Unlock();
    return pending;
}

BOOL CSerialWrapper::GetSavedSignal(BYTE bType, void* pBuffer, DWORD dwSize) {
    Lock();
    BOOL ok = m_pSaved->GetSignal(bType, pBuffer, dwSize);
    Unlock();
    return ok;
}

// ---- receiving -----------------------------------------------------------------------------

void CSerialWrapper::OnComError(DWORD) {
    // The reader thread re-arms its line-event wait without the lock.
    Lock();
    // The exchange lets only the first failure send the text and the port record, however many
    // reads and writes fail after it. OnPortLost runs each time.
    const bool first = !m_bPortLost.exchange(TRUE);
    if (first) {
        // Said once, before the link status, so that a trace still
        // recording keeps it.
        char text[64];
        snprintf(text, sizeof text, "COM %u is lost\r\n", GetComNumber());
        TraceText(SERLOG_ALWAYS, text);
    }
    OnPortLost();
    // Last, so that a host that stops recording on it has the text and the
    // link status already.
    if (first) ReportPortLost();
    Unlock();
}

// The text is the one of a lost port, but m_bPortLost stays clear: the port is still open, and
// OnPeerAnswers can take the message back.
void CSerialWrapper::OnPeerSilent() {
    char text[64];
    snprintf(text, sizeof text, "COM %u is lost\r\n", GetComNumber());
    TraceText(SERLOG_ALWAYS, text);
    ReportTesterSilent(TRUE);
}

void CSerialWrapper::OnPeerAnswers() {
    char text[64];
    snprintf(text, sizeof text, "COM %u is Enabled\r\n", GetComNumber());
    TraceText(SERLOG_ALWAYS, text);
    ReportTesterSilent(FALSE);
}

// The arguments are not used: ProcessData takes the bytes from the port's read buffer, where an
// unfinished block can wait for its rest.
BOOL CSerialWrapper::OnReceiveData(BYTE*, DWORD) {
    ProcessData();
    return TRUE;
}

void CSerialWrapper::ProcessData() {
    BYTE chunk[BLOCK_MAX_LENGTH + 1];
    while (GetExpected() <= GetReadCount()) {
        DWORD expected = GetExpected();
        if (expected > BLOCK_MAX_LENGTH + 1 || !AccessReadBuffer(chunk, expected)) {
            TraceText(SERLOG_ALWAYS, "Fatal error CSerialWrapper::ProcessData() {AccessReadBuffer()}\n");
            CleanComPort(FALSE);
            break;
        }
        // ParseInput may consume 0 bytes after a bad end byte or checksum. It then waits for a
        // header again, so the next turn searches the same bytes for a new block start, and the
        // loop still moves on.
        ConsumeReadBuffer(ParseInput(chunk, expected));
    }
    // ParseInput only posts X.75 frames; they are handled here, once the buffer holds no further
    // complete piece.
    Dispatch();
}

// Stops when fewer bytes are left than the receiver wants; the caller must offer those again with
// the next data. With 7 bytes that start with a valid header it returns 5, and the receiver
// remembers that a body comes next.
DWORD CSerialWrapper::ParseReceived(const BYTE* pData, DWORD dwCount) {
    BYTE chunk[BLOCK_MAX_LENGTH + 1];
    DWORD pos = 0;
    Lock();
    while (pData && GetExpected() <= dwCount - pos) {
        DWORD expected = GetExpected();
        // Parsed from a copy, because ParseInput swaps the length bytes of a record in place and
        // pData is const.
        memcpy(chunk, pData + pos, expected);
        pos += ParseInput(chunk, expected);
    }
    Dispatch();
    Unlock();
    return pos;
}

void CSerialWrapper::StampNow(TRACE_TIME* t, bool movedOn) const {
    if (m_time.HasReference()) {
        m_time.Stamp(t, movedOn);
    } else {
        PackLocalTime(t);
    }
}

void CSerialWrapper::Deliver(const std::atomic<TraceSignalCallback>& cb, const _STRACE* pRec) {
    DWORD_PTR ctx = m_ctx;
    // Loaded once, so that the pointer tested is the pointer called, even if another thread clears
    // the member in between.
    if (TraceSignalCallback f = cb) {
        CCallScope scope(this, CCallScope::kCallback);
        f(ctx, m_dwDevId, pRec);
    }
}

BOOL CSerialWrapper::OnReceiveTrace(BYTE* p, DWORD n) {
    char text[160];
    if (n < 8) {
        // No room for the record header: nothing to build a record from.
        snprintf(text, sizeof text, "CSerialWrapper::OnReceiveTrace() {<signal too short. COM %u, LEN %u>}",
                 GetComNumber(), n);
        TraceText(SERLOG_ALWAYS, text);
        return TRUE;
    }
    _STRACE rec;
    memset(&rec, 0, STRACE_HEADER_SIZE);
    rec.dwDevId = m_dwDevId;
    rec.bType = p[0];
    int wLen = int(LE16(p + 2)) - 4;
    // The length field counts the 4 clock bytes and the data, but not the 4 bytes before them. A
    // link status record has n = 21 and length 17, which leaves 13 data bytes. On a mismatch the
    // received size wins, so the copy below stays within the block.
    if (LE16(p + 2) != n - 4) {
        snprintf(
            text, sizeof text,
            "CSerialWrapper::OnReceiveTrace() {<following signal with bad length. COM %u, LEN %d(Ok:%u)>}",
            GetComNumber(), wLen, n - 8);
        TraceText(SERLOG_ALWAYS, text);
        wLen = int(n - 8);
    }
    // A record too large for the host is dropped without a text, and before its clock can move the
    // time base.
    if (wLen > STRACE_MAX_DATA) return TRUE;
    rec.wLen = WORD(wLen);

    DWORD c = BE32(p + 4);
    // A clock of 0xFFFFFFFF means the record has none, as in the link's own status records: the
    // reference stays. The first real clock ties the reference to the PC's time, and later ones
    // advance it.
    if (c != 0xFFFFFFFF) {
        if (!m_time.HasReference())
            m_time.ResetToNow(c);
        else
            m_time.Advance(c);
    }
    StampNow(&rec.stTime);
    memcpy(rec.abData, p + 8, rec.wLen);

    // The first data byte is an index into the map. With the map {5, 7} a byte of 1 becomes 7, and
    // bits 16 to 23 of the device id become 1.
    if (!m_srcMap.empty()) {
        if (rec.wLen > 0 && rec.abData[0] < m_srcMap.size()) {
            rec.abData[0] = m_srcMap[rec.abData[0]];
            rec.dwDevId = (rec.dwDevId & 0xFF00FFFFu) | DWORD(m_bMapActive) << 16;
        } else {
            // An index outside the map leaves the data unchanged; the zero in bits 16 to 23 tells
            // the host that it was not replaced.
            rec.dwDevId &= 0xFF00FFFFu;
        }
    }
    // Stored after the mapping, so that GetSavedSignal returns the same record the callback gets.
    m_pSaved->StoreSignal(&rec);
    Deliver(m_cbTrace, &rec);
    return TRUE;
}

// These records carry no clock: the data starts at byte 4 and the length field counts the data
// alone. They get the PC's time, pass by the source map and are not saved.
BOOL CSerialWrapper::OnReceiveMeasProt(BYTE* p, DWORD n) {
    char text[160];
    if (n < 4) {
        snprintf(text, sizeof text,
                 "CSerialWrapper::OnReceiveMeasProt() {<signal too short. COM %u, LEN %u>}", GetComNumber(),
                 n);
        TraceText(SERLOG_ALWAYS, text);
        return TRUE;
    }
    _STRACE rec;
    memset(&rec, 0, STRACE_HEADER_SIZE);
    rec.dwDevId = m_dwDevId;
    rec.bType = p[0];
    DWORD wLen = LE16(p + 2);
    if (wLen != n - 4) {
        snprintf(
            text, sizeof text,
            "CSerialWrapper::OnReceiveMeasProt() {<following signal with bad length. COM %u, LEN %u(Ok:%u)>}",
            GetComNumber(), wLen, n - 4);
        TraceText(SERLOG_ALWAYS, text);
        wLen = n - 4;
    }
    if (wLen > STRACE_MAX_DATA) return TRUE;
    rec.wLen = WORD(wLen);
    PackLocalTime(&rec.stTime);
    memcpy(rec.abData, p + 4, wLen);
    Deliver(m_cbMeasProt, &rec);
    return TRUE;
}

void CSerialWrapper::TraceText(DWORD dwCategory, const char* pszText) {
    // All bits of the category must be set in the mask. SERLOG_ALWAYS is 0 and so passes with any
    // mask, also with the default 0.
    if ((m_dwTraceMask & dwCategory) != dwCategory || !pszText) return;
    if (!m_cbTrace) return;
    _STRACE rec;
    memset(&rec, 0, STRACE_HEADER_SIZE);
    rec.dwDevId = m_dwDevId;
    rec.bType = STRACE_INFO_TEXT;
    // One byte is held back for the terminating zero, which wLen counts: "abc" gives 4. Longer
    // texts are cut.
    size_t len = strnlen(pszText, STRACE_MAX_DATA - 1);
    memcpy(rec.abData, pszText, len);
    rec.abData[len] = 0;
    rec.wLen = WORD(len + 1);
    StampNow(&rec.stTime, true);
    Deliver(m_cbTrace, &rec);
}

// ---- link manager operations -------------------------------------------------------------------

BOOL CSerialWrapper::OnTimeReference(BYTE* p, DWORD n) {
    if (n < 16) return TRUE; // no time in it: consumed, the time base stays
    DWORD c = BE32(p + 4);
    TRACE_TIME t;
    memcpy(&t, p + 8, sizeof t);
    if (IsTraceTimeValid(t)) {
        SYSTEMTIME st;
        UnpackTraceTime(t, &st);
        m_time.Reset(st, c);
        return TRUE;
    }
    // All ones in the first 48 bits mark a tester without a time of its own; the upper half of
    // dw[1] does not matter. Any other invalid time is reported with its values.
    if (t.dw[0] == 0xFFFFFFFF && (t.dw[1] & 0xFFFF) == 0xFFFF) {
        TraceText(SERLOG_PCTIME, "Reference time switched to PC time ");
    } else {
        SYSTEMTIME st;
        UnpackTraceTime(t, &st);
        char text[128];
        snprintf(text, sizeof text,
                 "Zodov time [%d.%d.%d %2d:%.2d:%.2d:%.3d] is not correct. Used default time.", st.wYear,
                 st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
        TraceText(SERLOG_ALWAYS, text);
    }
    // Both cases go on with the PC's time, tied to the tester's clock c. The texts above were sent
    // before this, so they still carry the earlier time base, if there was one.
    m_time.ResetToNow(c);
    return TRUE;
}

BOOL CSerialWrapper::OnSourceMap(BYTE* p, DWORD n) {
    // A map that claims more entries than it carries is not taken: it goes
    // to the host as an ordinary record.
    if (n < 10 || p[8] != 0 || n < 10u + p[9]) return FALSE;
    BYTE count = p[9];
    m_srcMap.assign(p + 10, p + 10 + count);
    m_bMapActive = count ? 1 : 0;
    return TRUE;
}

BOOL CSerialWrapper::SetBaud(DWORD dwBaud) {
    CleanComPort(TRUE);
    // The port runs at the rate asked for divided by the divisor: 38400 with a divisor of 2 sets
    // 19200. When that fails, no link status is reported.
    if (!DoConfigCom(dwBaud / m_dwDivisor)) return FALSE;
    ReportLinkState(TRUE, FALSE);
    return TRUE;
}

// Drops the saved records too, so GetSavedSignal returns FALSE until the tester sends a new one.
void CSerialWrapper::ClearSourceMap() {
    m_pSaved->Clear();
    m_srcMap.clear();
    m_bMapActive = 0;
}
