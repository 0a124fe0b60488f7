/*
 * Maps the lines of the card model onto eight device slots and carries trace records from the
 * driver to the host's callbacks. Create opens the driver and builds the slots; CreateDevice then
 * binds a context and callbacks to one. On the poll thread OnDriverEvent reads one record at a
 * time, HandleRecord checks it, finds the open slot by its line key and rewrites it in place, and
 * Deliver calls the host. Switching a line's tracing also sends records made here through Deliver.
 * Slots and model are shared under m_lock, which Deliver releases before the callback runs.
 */
#include "tracewrapper.h"

#include "cardtypes.h"

#include "mfc/cstring.h"
#include "win/codepage.h"
#include "win/sync.h"
#include "win/threads.h"
#include "win/time.h"

#include <cstring>

namespace {

// Slots are found by board (byte 1) and line (byte 3) only.
bool SameSlotId(DEVICE_ID a, DEVICE_ID b) {
    // The mask drops bytes 0 and 2, so 0x02000100 and 0x02000121 name the same slot. That lets
    // GetDevices put a class byte into byte 0 without breaking later lookups.
    return ((a ^ b) & 0xFF00FF00u) == 0;
}

// Copying through memcpy lets these helpers work at odd offsets, such as data bytes 33 and 37 of
// the start-of-trace record.
WORD Read16(const BYTE* p) {
    WORD v;
    memcpy(&v, p, 2);
    return v;
}
DWORD Read32(const BYTE* p) {
    DWORD v;
    memcpy(&v, p, 4);
    return v;
}
void Put16(BYTE* p, WORD v) {
    memcpy(p, &v, 2);
}
void Put32(BYTE* p, DWORD v) {
    memcpy(p, &v, 4);
}

// Records whose data start behind the line key.
bool KeyInFront(BYTE bType) {
    // For these three types the key is dropped from what the host gets. For other types the key
    // byte is itself the first data byte.
    return bType == STRACE_INFO_TEXT || bType == STRACE_REMOTE_CMD || bType == STRACE_MEASPROT;
}

// The start-of-trace record: version 1, 61 data bytes.
#define CARD_TRACE_INFO_LEN 61
// The link status record: 12 data bytes.
#define CARD_LINK_STATUS_LEN 12

// Fills the header only; the caller supplies wLen data bytes behind it. The time is local,
// matching the stamps HandleRecord gives to driver records.
void FillHeader(_STRACE* pRec, DEVICE_ID id, BYTE bType, WORD wLen) {
    pRec->dwDevId = id;
    pRec->dwNr = 0;
    pRec->stTime.dw[0] = pRec->stTime.dw[1] = 0;
    PackLocalTime(&pRec->stTime);
    pRec->bType = bType;
    pRec->bFlag = 0;
    pRec->wLen = wLen;
}

} // namespace

// ---- CSavedSignal --------------------------------------------------------------------

void CSavedSignal::Keep(const _STRACE* pRec) {
    // A record of another type leaves the kept one untouched. The copy length comes from wLen, so
    // that many data bytes must really follow the header.
    if (!pRec || pRec->bType != m_bType) return;
    const BYTE* p = reinterpret_cast<const BYTE*>(pRec);
    m_record.assign(p, p + STRACE_HEADER_SIZE + pRec->wLen);
}

BOOL CSavedSignal::Get(BYTE bType, void* pBuffer, DWORD dwSize) const {
    // A buffer that is too small gets nothing rather than a cut record: the 61-byte start-of-trace
    // record needs 20 + 61 = 81 bytes.
    if (bType != m_bType || m_record.empty() || !pBuffer || dwSize < m_record.size()) return FALSE;
    memcpy(pBuffer, m_record.data(), m_record.size());
    return TRUE;
}

// ---- CTraceWrapper -------------------------------------------------------------------

CTraceWrapper::CTraceWrapper() : m_dwVxdDay(0), m_stVxdDate{}, m_bVxdDate(FALSE) {
    // Zeroed slots do not exist for the lookups until CreateSlots fills them, and their null
    // pSaved can be deleted harmlessly.
    memset(m_slots, 0, sizeof(m_slots));
    memset(m_abRecord, 0, sizeof(m_abRecord));
}

CTraceWrapper::~CTraceWrapper() {
    // The poll thread must end before the slots and this object go.
    Shutdown();
    // Slots still open at this point own a CSavedSignal; for closed ones the pointer is null.
    for (VDEV_SLOT& slot : m_slots)
        delete slot.pSaved;
}

BOOL CTraceWrapper::Create(BOOL bStartEvents, BOOL bVxD) {
    if (!OpenDriver(bStartEvents, bVxD)) return FALSE;
    if (!CreateSlots()) return FALSE;
    SetPriority(THREAD_PRIORITY_TIME_CRITICAL);
    return TRUE;
}

BOOL CTraceWrapper::CreateSlots() {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    if (!BuildModel()) return FALSE;
    int n = 0;
    for (int b = 0; b < m_nBoards; ++b)
        for (DWORD l = 0; l < m_boards[b].nLines && n < VDEV_SLOTS; ++l) {
            // Lines beyond the eighth get no slot, so they can be neither listed nor opened.
            VDEV_SLOT& slot = m_slots[n++];
            slot.bExists = TRUE;
            slot.nBoard = b;
            slot.nLine = int(l);
            slot.bOpen = FALSE;
            // The line number is the line tag + 1. Two lines of one board can
            // carry the same tag (more than four resources of one card); the
            // later one then takes the next free number, so that every
            // device keeps an id of its own.
            DWORD dwLine = DWORD(m_boards[b].lines[l].entries[0].nTag + 1);
            // bExists is already set, so FindSlot returns n - 1 unless an earlier slot has the id.
            // Two lines of board 0 with tag 0 both start at 1: the first gets 0x01000000, the
            // second collides and gets 0x02000000. At most seven earlier ids can collide, so the
            // loop ends.
            for (;;) {
                slot.dwDevId = (DWORD(b) << 8) | ((dwLine & 0xFF) << 24);
                if (FindSlot(slot.dwDevId) == n - 1) break;
                ++dwLine;
            }
        }
    return TRUE;
}

int CTraceWrapper::FindSlot(DEVICE_ID id) const {
    for (int i = 0; i < VDEV_SLOTS; ++i)
        if (m_slots[i].bExists && SameSlotId(m_slots[i].dwDevId, id)) return i;
    return -1;
}

int CTraceWrapper::FindOpenSlot(DEVICE_ID id) const {
    for (int i = 0; i < VDEV_SLOTS; ++i)
        if (m_slots[i].bExists && m_slots[i].bOpen && SameSlotId(m_slots[i].dwDevId, id)) return i;
    return -1;
}

int CTraceWrapper::FindBoardLineSlot(int nBoard, int nLine) const {
    for (int i = 0; i < VDEV_SLOTS; ++i)
        if (m_slots[i].bExists && m_slots[i].nBoard == nBoard && m_slots[i].nLine == nLine) return i;
    return -1;
}

// The same resource id may occur on several lines, so a match whose line is not open does not end
// the search. The full dwId is compared with one byte, so an id above 255 cannot match.
int CTraceWrapper::FindSlotOfLineKey(BYTE bKey) const {
    for (int b = 0; b < m_nBoards; ++b)
        for (DWORD l = 0; l < m_boards[b].nLines; ++l)
            for (DWORD e = 0; e < m_boards[b].lines[l].nEntries; ++e) {
                if (m_boards[b].lines[l].entries[e].res.dwId != bKey) continue;
                int i = FindBoardLineSlot(b, int(l));
                if (i >= 0 && m_slots[i].bOpen) return i;
            }
    return -1;
}

// The id, board, line and bExists stay, so the device is listed again and can be reopened.
void CTraceWrapper::ClearSlot(VDEV_SLOT& slot) {
    slot.bOpen = FALSE;
    slot.ctx = 0;
    slot.cbTrace = NULL;
    slot.cbMeasProt = NULL;
    delete slot.pSaved;
    slot.pSaved = NULL;
}

DWORD CTraceWrapper::GetDevices(DEVICE_ENTRY* pList, DWORD dwMax) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    Refresh();
    // The list must have room for all eight slots even when fewer are in use; a smaller one yields
    // 0 entries.
    if (dwMax < VDEV_SLOTS || !pList) return 0;
    DWORD n = 0;
    for (int i = 0; i < VDEV_SLOTS; ++i) {
        const VDEV_SLOT& slot = m_slots[i];
        if (!slot.bExists || slot.bOpen) continue;
        // Class byte: the board's line count, then how many of its lines are listed.
        DWORD dwListed = 0;
        for (const VDEV_SLOT& other : m_slots)
            if (other.bExists && !other.bOpen && other.nBoard == slot.nBoard) ++dwListed;
        // With two lines on the board and one of them already open, the byte is 2 * 16 + 1 = 0x21.
        DWORD dwClass = (m_boards[slot.nBoard].nLines * 16 + dwListed) & 0xFF;
        pList[n++].dwDevId = (slot.dwDevId & 0xFFFFFF00u) | dwClass;
    }
    return n;
}

BOOL CTraceWrapper::GetDevName(DEVICE_ID id, LPWSTR lpszBuffer, DWORD dwLen) {
    if (!lpszBuffer || dwLen == 0) return FALSE;
    std::lock_guard<std::recursive_mutex> g(m_lock);
    int i = FindSlot(id);
    if (i < 0) return FALSE;
    const WCHAR* name = m_boards[m_slots[i].nBoard].szName;
    DWORD n = 0;
    // A long name is cut to leave room for the terminator; with dwLen 1 the result is an empty
    // string.
    for (; n + 1 < dwLen && name[n]; ++n)
        lpszBuffer[n] = name[n];
    lpszBuffer[n] = 0;
    return TRUE;
}

int CTraceWrapper::CreateDevice(DEVICE_ID id, DWORD_PTR ctx, TraceSignalCallback cbTrace,
                                MeasProtSignalCallback cbMeasProt) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    // A device can be open only once, because a second open would replace the first host's context
    // and callbacks.
    if (!IsOpen() || m_nResources == 0 || FindOpenSlot(id) >= 0) return 0;
    int i = FindSlot(id);
    if (i < 0) return 0;
    // Allocated before the slot is touched, so a throwing new leaves the slot closed and
    // unchanged.
    CSavedSignal* pSaved = new CSavedSignal(STRACE_TRACE_INFO);
    VDEV_SLOT& slot = m_slots[i];
    // The host's own form of the id is stored, including bytes 0 and 2, and delivered records
    // carry it back.
    slot.dwDevId = id;
    slot.ctx = ctx;
    slot.cbTrace = cbTrace;
    slot.cbMeasProt = cbMeasProt;
    slot.pSaved = pSaved;
    slot.bOpen = TRUE;
    // The board number plus 1, which keeps 0 free for failure: id 0x01000121 returns 2.
    return int(DeviceIdByte(id, 1)) + 1;
}

BOOL CTraceWrapper::CloseDevice(DEVICE_ID id) {
    {
        std::lock_guard<std::recursive_mutex> g(m_lock);
        if (FindOpenSlot(id) < 0) return FALSE;
    }
    // This must come before ClearSlot, since the "Disabled" text reaches the callback only while
    // the slot is open. The lock is released first; holding it here would keep it held through the
    // callback, as the mutex is recursive.
    EnableLineTracing(id, FALSE);
    std::lock_guard<std::recursive_mutex> g(m_lock);
    // Looked up again because another thread may have closed the device while the lock was free.
    int i = FindOpenSlot(id);
    if (i >= 0) ClearSlot(m_slots[i]);
    return TRUE;
}

BOOL CTraceWrapper::EnableTracing(DEVICE_ID id, BOOL bOn) {
    return EnableLineTracing(id, bOn);
}

BOOL CTraceWrapper::GetSavedSignal(DEVICE_ID id, BYTE bType, void* pBuffer, DWORD dwSize) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    int i = FindOpenSlot(id);
    if (i < 0 || !m_slots[i].pSaved) return FALSE;
    return m_slots[i].pSaved->Get(bType, pBuffer, dwSize);
}

BOOL CTraceWrapper::GetDevCfgInfo(DEVICE_ID id, void* pBuffer, DWORD dwLen) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    int i = FindSlot(id);
    if (i < 0) return FALSE;
    return GetLineConfig(m_slots[i].nBoard, m_slots[i].nLine, pBuffer, dwLen);
}

// Ids given out by an earlier GetDevices may no longer match afterwards, so the host has to list
// the devices again.
BOOL CTraceWrapper::RenumberLines(DWORD dwMode) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    for (const VDEV_SLOT& slot : m_slots)
        if (slot.bExists && slot.bOpen) return FALSE;
    DWORD dwBase = 0;
    for (int b = 0; b < m_nBoards; ++b) {
        for (DWORD l = 0; l < m_boards[b].nLines; ++l) {
            int i = FindBoardLineSlot(b, int(l));
            if (i >= 0)
                m_slots[i].dwDevId = (m_slots[i].dwDevId & 0x00FFFFFFu) | (((dwBase + l + 1) & 0xFF) << 24);
        }
        // With boards of 2 and 3 lines, bit 1 set gives 1, 2 and then 3, 4, 5; without it the
        // second board starts again at 1. Lines that have no slot still use up their numbers.
        if (dwMode & 2) dwBase += m_boards[b].nLines;
    }
    return TRUE;
}

BOOL CTraceWrapper::EnableLineTracing(DEVICE_ID id, BOOL bOn) {
    int nBoard, nLine;
    WCHAR szName[CARD_NAME_SIZE];
    {
        std::lock_guard<std::recursive_mutex> g(m_lock);
        int i = FindOpenSlot(id);
        if (i < 0) return FALSE;
        nBoard = m_slots[i].nBoard;
        nLine = m_slots[i].nLine;
        // The name is copied so that the text below can be built and delivered without the lock.
        memcpy(szName, m_boards[nBoard].szName, sizeof(szName));
    }
    if (bOn) AnnounceTracing(id);
    CStringA text;
    text.Format("Device %s is %s", qx::ToAnsi(szName).c_str(), bOn ? "Enabled" : "Disabled");
    EmitText(id, text.GetString());
    std::lock_guard<std::recursive_mutex> g(m_lock);
    // The records go out before the line is switched, so the host sees them even when the switch
    // then fails.
    return SetLineTracing(nBoard, nLine, bOn);
}

void CTraceWrapper::AnnounceTracing(DEVICE_ID id) {
    // Driver version and date; both 0 when the driver does not say.
    DWORD adwVersion[5] = {};
    DWORD dwSize = sizeof(adwVersion);
    if (!QueryVersion(adwVersion, &dwSize)) adwVersion[0] = adwVersion[1] = 0;

    DWORD dwType = 0;
    {
        std::lock_guard<std::recursive_mutex> g(m_lock);
        int i = FindOpenSlot(id);
        if (i < 0) return;
        // The first resource of the line stands for the whole line in this record.
        dwType = m_boards[m_slots[i].nBoard].lines[m_slots[i].nLine].entries[0].res.dwType;
    }
    const CARD_TYPE* type = FindCardType(dwType);

    // The union gives the record stack space for the data bytes that follow its header.
    union {
        _STRACE rec;
        BYTE raw[STRACE_HEADER_SIZE + CARD_TRACE_INFO_LEN];
    } info;
    memset(&info, 0, sizeof(info));
    FillHeader(&info.rec, id, STRACE_TRACE_INFO, CARD_TRACE_INFO_LEN);
    BYTE* d = info.rec.abData;
    Put16(d + 0, 1);
    memset(d + 2, 0xFF, 6);
    Put16(d + 12, HIWORD(adwVersion[0]));
    Put16(d + 14, LOWORD(adwVersion[0]));
    Put16(d + 16, type ? type->wDevType : CARD_DEVTYPE_NONE);
    Put16(d + 20, 0x00FF);
    DWORD dwDate = adwVersion[1];
    CStringA date;
    // The date's decimal digits are taken in pairs, the middle pair first: 31524 gives "15.03.24",
    // and 0 gives "00.00.00". The eight characters fill bytes 24 to 31, and the zeroed byte 32
    // ends the string.
    date.Format("%.2d.%.2d.%.2d", int((dwDate / 100) % 100), int((dwDate / 10000) % 100), int(dwDate % 100));
    memcpy(d + 24, date.GetString(), std::min<size_t>(size_t(date.GetLength()), 8));
    Put16(d + 33, 0xFFFF);
    d[35] = 0xFF;
    d[36] = 0;
    Put16(d + 37, 6);
    CStringA board;
    board.Format("board[0x%.2X]", dwType);
    // A type of eight hex digits makes a 17-character text, so the copy stops at 16 to stay within
    // its room.
    memcpy(d + 39, board.GetString(), std::min<size_t>(size_t(board.GetLength()), 16));
    {
        std::lock_guard<std::recursive_mutex> g(m_lock);
        // Kept before delivery, so a callback that asks GetSavedSignal at once already finds this
        // record.
        int i = FindOpenSlot(id);
        if (i >= 0 && m_slots[i].pSaved) m_slots[i].pSaved->Keep(&info.rec);
    }
    Deliver(id, &info.rec, FALSE);

    union {
        _STRACE rec;
        BYTE raw[STRACE_HEADER_SIZE + CARD_LINK_STATUS_LEN];
    } status;
    memset(&status, 0, sizeof(status));
    FillHeader(&status.rec, id, STRACE_LINK_STATUS, CARD_LINK_STATUS_LEN);
    status.rec.abData[0] = 0x01;
    Put32(status.rec.abData + 1, 3);
    Put32(status.rec.abData + 5, 4);
    Deliver(id, &status.rec, FALSE);
}
#undef CARD_LINK_STATUS_LEN
#undef CARD_TRACE_INFO_LEN

void CTraceWrapper::EmitText(DEVICE_ID id, LPCSTR lpszText) {
    if (!lpszText) return;
    // Longer text is cut so that the terminator still fits. The terminator comes from the zeroed
    // buffer and counts in wLen: "abc" gives a length of 4.
    size_t n = std::min<size_t>(strlen(lpszText), STRACE_MAX_DATA - 1);
    std::vector<BYTE> buffer(STRACE_HEADER_SIZE + n + 1, 0);
    _STRACE* pRec = reinterpret_cast<_STRACE*>(buffer.data());
    FillHeader(pRec, id, STRACE_INFO_TEXT, WORD(n + 1));
    memcpy(pRec->abData, lpszText, n);
    Deliver(id, pRec, FALSE);
}

BOOL CTraceWrapper::Deliver(DEVICE_ID id, const _STRACE* pRec, BOOL bMeasProt) {
    DWORD_PTR ctx;
    DEVICE_ID dwSlotId;
    TraceSignalCallback cb;
    {
        std::lock_guard<std::recursive_mutex> g(m_lock);
        int i = FindOpenSlot(id);
        if (i < 0) return FALSE;
        ctx = m_slots[i].ctx;
        dwSlotId = m_slots[i].dwDevId;
        cb = bMeasProt ? m_slots[i].cbMeasProt : m_slots[i].cbTrace;
    }
    // All that is needed was copied under the lock. A null callback drops the record, yet the
    // result is still TRUE because the device is open.
    if (cb) cb(ctx, dwSlotId, pRec);
    return TRUE;
}

// ---- record intake (poll thread) -------------------------------------------------------

void CTraceWrapper::OnDriverEvent() {
    BYTE* pRec = m_abRecord + 4;
    DWORD dwSize = CARD_RECORD_MAX;
    if (!ReadRecord(pRec, &dwSize)) {
        // For the WDM driver a failed read just ends this pass.
        if (!IsVxD() || GetLastError() != CARD_STATUS_NO_RECORD) return;
        // The VxD's event stays set until its queue is found empty. A record
        // queued between the empty read and the reset would find the event
        // still set and not wake the thread, so look once more after it.
        HANDLE hWake = GetHandle(0);
        ResetEvent(hWake);
        dwSize = CARD_RECORD_MAX;
        if (!ReadRecord(pRec, &dwSize)) return;
        // The reset may have hidden further queued records, so the event is set again and the
        // thread keeps waking until a read finds the queue empty.
        SetEvent(hWake);
    }
    HandleRecord(dwSize);
}

void CTraceWrapper::HandleRecord(DWORD dwSize) {
    BYTE* pRec = m_abRecord + 4;
    // The line key and the flag at least; the data must end before the flag.
    if (dwSize < CARD_REC_LINE_KEY + 2 || dwSize > CARD_RECORD_MAX) return;
    BYTE bType = pRec[CARD_REC_TYPE];
    WORD wLength = Read16(pRec + CARD_REC_LENGTH);
    // A length below the bias would wrap in the WORD subtraction to a value near 65535.
    if (wLength < CARD_REC_LENGTH_BIAS) return;
    WORD wLen = WORD(wLength - CARD_REC_LENGTH_BIAS);
    DWORD dwData = KeyInFront(bType) ? CARD_REC_LINE_KEY + 1 : CARD_REC_LINE_KEY;
    // The last byte is the flag, so data may reach only up to it. At the smallest accepted size, a
    // type with the key in front leaves room for 0 data bytes.
    if (dwData + wLen > dwSize - 1) return;

    DEVICE_ID id;
    {
        std::lock_guard<std::recursive_mutex> g(m_lock);
        int i = FindSlotOfLineKey(pRec[CARD_REC_LINE_KEY]);
        if (i < 0) return; // the line is not open
        id = m_slots[i].dwDevId;
    }
    // These two records are requests to switch the line and are not passed on; the host sees the
    // records that EnableLineTracing makes instead.
    if (bType == STRACE_TRACE_ON || bType == STRACE_TRACE_OFF) {
        EnableLineTracing(id, bType == STRACE_TRACE_ON);
        return;
    }

    // The stamp has to be read now, since the header written below can overlay the driver's own
    // fields.
    TRACE_TIME time = {{0, 0}};
    if (IsVxD())
        StampVxD(pRec, &time);
    else
        StampWdm(pRec, &time);
    BYTE bFlag = pRec[dwSize - 1];

    // The record header goes in place in front of the data.
    _STRACE* pTrace = reinterpret_cast<_STRACE*>(pRec + dwData - STRACE_HEADER_SIZE);
    pTrace->dwDevId = id;
    pTrace->dwNr = 0;
    pTrace->stTime = time;
    pTrace->bType = bType;
    pTrace->bFlag = bFlag;
    pTrace->wLen = wLen;
    Deliver(id, pTrace, bType == STRACE_REMOTE_CMD || bType == STRACE_MEASPROT);
}

void CTraceWrapper::StampWdm(const BYTE* pRec, TRACE_TIME* pTime) const {
    WORD wDate = Read16(pRec + CARD_REC_WDM_DATE);
    DWORD dwTime = Read32(pRec + CARD_REC_WDM_TIME);
    SYSTEMTIME st = {};
    // The date word holds the month in its top 4 bits and the year in the other 12: 0xC7E8 is
    // month 12 of 2024. The time holds day, hour, minute, second and milliseconds from the low bit
    // up, in 5, 5, 6, 6 and 10 bits.
    st.wYear = WORD(wDate & 0xFFF);
    st.wMonth = WORD(wDate >> 12);
    st.wDay = WORD(dwTime & 0x1F);
    st.wHour = WORD((dwTime >> 5) & 0x1F);
    st.wMinute = WORD((dwTime >> 10) & 0x3F);
    st.wSecond = WORD((dwTime >> 16) & 0x3F);
    st.wMilliseconds = WORD(dwTime >> 22);

    // UTC to local time: local = UTC - bias.
    SYSTEMTIME local = st;
    TIME_ZONE_INFORMATION tz;
    DWORD dwZone = GetTimeZoneInformation(&tz);
    FILETIME ft;
    if (dwZone != TIME_ZONE_ID_INVALID && SystemTimeToFileTime(&st, &ft)) {
        // The bias is in minutes and a file time counts 100 ns units, hence the factor 600000000.
        // A bias of -60 with a daylight bias of -60 gives -120, which moves the time two hours
        // forward. If a conversion fails, the UTC time is kept.
        LONG lBias = tz.Bias + (dwZone == TIME_ZONE_ID_DAYLIGHT ? tz.DaylightBias : 0);
        ULARGE_INTEGER u;
        u.LowPart = ft.dwLowDateTime;
        u.HighPart = ft.dwHighDateTime;
        u.QuadPart -= ULONGLONG(LONGLONG(lBias) * 600000000LL);
        ft.dwLowDateTime = u.LowPart;
        ft.dwHighDateTime = u.HighPart;
        SYSTEMTIME converted;
        if (FileTimeToSystemTime(&ft, &converted)) local = converted;
    }
    PackTraceTime(pTime, local);
}

void CTraceWrapper::StampVxD(const BYTE* pRec, TRACE_TIME* pTime) {
    DWORD dwDay = Read32(pRec + CARD_REC_VXD_DAY);
    DWORD dwMs = Read32(pRec + CARD_REC_VXD_MS);
    // The driver's day number serves only to notice a change of day; the date itself comes from
    // the local clock at the first record of that day. The flag makes the first record take a date
    // even if its day number is 0.
    if (!m_bVxdDate || dwDay != m_dwVxdDay) {
        GetLocalTime(&m_stVxdDate);
        m_dwVxdDay = dwDay;
        m_bVxdDate = TRUE;
    }
    SYSTEMTIME st = m_stVxdDate;
    // The driver counts milliseconds within the day: 45296789 becomes 12:34:56.789.
    st.wHour = WORD(dwMs / 3600000);
    st.wMinute = WORD(dwMs / 60000 % 60);
    st.wSecond = WORD(dwMs / 1000 % 60);
    st.wMilliseconds = WORD(dwMs % 1000);
    PackTraceTime(pTime, st);
}
