// The date/time and record-number pages.
#include "range_pages.h"

#include "../resource.h"

#include <climits>

namespace {

// Two pages that limit the trace by time and by record number. Loading copies the record into
// members or spins, calls UpdateData(FALSE) and greys the controls by the active box; storing
// calls UpdateData(TRUE) first and writes back even while the filter is off. A click on the active
// box changes the greying and the tree check, not the record.
constexpr DWORD kDateTimeBits = 0x1FFFFF; // year, month and day in word 0
constexpr DWORD kSecondBits = 0x3F;       // the second in word 1

DWORD Field(DWORD word, int shift, DWORD mask) {
    return (word >> shift) & mask;
}

} // namespace

// ---- date and time -------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFilt_Time, CFilterActivePage)
ON_BN_CLICKED(IDC_PAGE_ACTIVE, OnActive)
END_MESSAGE_MAP()

CFilt_Time::CFilt_Time() : CFilterActivePage(IDD_PAGE_TIME) {}

// A zero year, month or day counts as unset and is replaced by 2 January 1970 in the record
// itself, with hour and minute kept. The 1st could fall before the epoch in zones east of
// Greenwich.
CTime CFilt_Time::TimeOf(TRACE_TIME& value) {
    DWORD w0 = value.dw[0];
    if (!Field(w0, 0, 0xFFF) || !Field(w0, 12, 0xF) || !Field(w0, 16, 0x1F)) {
        w0 = (w0 & ~kDateTimeBits) | 1970u | (1u << 12) | (2u << 16);
        value.dw[0] = w0;
    }
    CTime t(int(Field(w0, 0, 0xFFF)), int(Field(w0, 12, 0xF)), int(Field(w0, 16, 0x1F)),
            int(Field(w0, 21, 0x1F)), int(Field(w0, 26, 0x3F)), int(value.dw[1] & kSecondBits), -1);
    if (t.GetTime() == -1) t = CTime(1970, 1, 2, 0, 0, 0, -1);
    return t;
}

// Takes the day from one picker and the clock time from the other. 15 March 2024, 13:45 packs as
// 2024, 3 << 12, 15 << 16, 13 << 21 and 45 << 26, giving 0xB5AF37E8. Bits of word 1 above the
// second are preserved.
void CFilt_Time::Put(TRACE_TIME& value, const CTime& date, const CTime& time) {
    struct tm d = {}, t = {};
    DWORD second = 63;
    if (date.GetLocalTm(&d) && time.GetLocalTm(&t)) {
        value.dw[0] = DWORD(d.tm_year + 1900) | (DWORD(d.tm_mon + 1) << 12) | (DWORD(d.tm_mday) << 16) |
                      (DWORD(t.tm_hour) << 21) | (DWORD(t.tm_min) << 26);
        second = DWORD(t.tm_sec) & kSecondBits;
    } else {
        value.dw[0] = (31u << 21) | (63u << 26);
    }
    value.dw[1] = (value.dw[1] & ~kSecondBits) | second;
}

void CFilt_Time::DoDataExchange(CDataExchange* pDX) {
    CFilterChDlg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_PAGE_ACTIVE, m_bActive);
    DDX_DateTimeCtrl(pDX, IDC_P1087, m_fromDate);
    DDX_DateTimeCtrl(pDX, IDC_P1065, m_fromTime);
    DDX_DateTimeCtrl(pDX, IDC_P1088, m_toDate);
    DDX_DateTimeCtrl(pDX, IDC_P1066, m_toTime);
}

void CFilt_Time::EnablePickers(BOOL enable) {
    EnableControls({IDC_P1087, IDC_P1065, IDC_P1088, IDC_P1066}, enable);
}

BOOL CFilt_Time::LoadFromSettings(FILTER_SETTINGS* s, DWORD, const void* const*) {
    m_bActive = s->timeActive ? 1 : 0;
    m_fromDate = m_fromTime = TimeOf(s->timeFrom);
    m_toDate = m_toTime = TimeOf(s->timeTo);
    UpdateData(FALSE);
    EnablePickers(m_bActive);
    return TRUE;
}

BOOL CFilt_Time::StoreToSettings(FILTER_SETTINGS* s) {
    UpdateData(TRUE);
    Put(s->timeFrom, m_fromDate, m_fromTime);
    Put(s->timeTo, m_toDate, m_toTime);
    s->timeActive = DWORD(m_bActive);
    return TRUE;
}

void CFilt_Time::OnActive() {
    EnablePickers(IsDlgButtonChecked(IDC_PAGE_ACTIVE) != 0);
    SyncTreeCheck();
}

// ---- record numbers ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFilt_FrameNo, CFilterActivePage)
ON_BN_CLICKED(IDC_PAGE_ACTIVE, OnActive)
END_MESSAGE_MAP()

CFilt_FrameNo::CFilt_FrameNo() : CFilterActivePage(IDD_PAGE_FRAMENO) {}

void CFilt_FrameNo::DoDataExchange(CDataExchange* pDX) {
    CFilterChDlg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_PAGE_ACTIVE, m_bActive);
    if (!m_from.GetSafeHwnd()) DDX_Control(pDX, IDC_P1043, m_from);
    if (!m_to.GetSafeHwnd()) DDX_Control(pDX, IDC_P1045, m_to);
}

BOOL CFilt_FrameNo::LoadFromSettings(FILTER_SETTINGS* s, DWORD records, const void* const*) {
    m_bActive = s->frameNoActive ? 1 : 0;
    // The spin works with int, so a larger record count is capped.
    const int upper = records > DWORD(INT_MAX) ? INT_MAX : int(records);
    // The range must come before the position, which the spin clamps to it: with 500 records, a
    // stored 900 becomes 500, and the next store writes that back.
    m_from.SetRange32(0, upper);
    m_to.SetRange32(0, upper);
    m_from.SetPos32(int(s->firstRecord));
    m_to.SetPos32(int(s->lastRecord));
    UpdateData(FALSE);
    EnableControls({IDC_P1043, IDC_P1045, IDC_P1049, IDC_P1050}, m_bActive);
    return TRUE;
}

BOOL CFilt_FrameNo::StoreToSettings(FILTER_SETTINGS* s) {
    UpdateData(TRUE);
    s->frameNoActive = DWORD(m_bActive);
    s->firstRecord = DWORD(m_from.GetPos32());
    s->lastRecord = DWORD(m_to.GetPos32());
    return TRUE;
}

void CFilt_FrameNo::OnActive() {
    EnableControls({IDC_P1043, IDC_P1045, IDC_P1049, IDC_P1050}, IsDlgButtonChecked(IDC_PAGE_ACTIVE) != 0);
    SyncTreeCheck();
}
