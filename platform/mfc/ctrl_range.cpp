// CProgressCtrl, CSliderCtrl, CSpinButtonCtrl.
#include "mfc/ctrl_range.h"

// Wraps three controls that hold a position within a range: progress bar, slider and spin button.
// Each class sends its own message family (PBM_, TBM_, UDM_) to m_hWnd and keeps no copy of range
// or position. The main thing to watch is width: the older range and position messages squeeze
// values into 16-bit words, whose order differs between controls, while the 32 variants and the
// slider messages carry whole integers.
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

// ---- CProgressCtrl ----------------------------------------------------------------------------------

CProgressCtrl::~CProgressCtrl() {
    DestroyWindow();
}

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(PROGRESS_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

// Both ends share one parameter, lower in the low word and upper in the high word, hence the short
// arguments. SetRange32 takes wider limits.
void CProgressCtrl::SetRange(short nLower, short nUpper) {
    ::SendMessageW(m_hWnd, PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper));
}

void CProgressCtrl::SetRange32(int nLower, int nUpper) {
    ::SendMessageW(m_hWnd, PBM_SETRANGE32, (WPARAM)nLower, (LPARAM)nUpper);
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) {
    PBRANGE range{};
    ::SendMessageW(m_hWnd, PBM_GETRANGE, FALSE, (LPARAM)&range);
    nLower = range.iLow;
    nUpper = range.iHigh;
}

int CProgressCtrl::GetPos() {
    return (int)::SendMessageW(m_hWnd, PBM_GETPOS, 0, 0);
}

// Returns the position before the change, as OffsetPos and StepIt do.
int CProgressCtrl::SetPos(int nPos) {
    return (int)::SendMessageW(m_hWnd, PBM_SETPOS, (WPARAM)nPos, 0);
}

int CProgressCtrl::OffsetPos(int nPos) {
    return (int)::SendMessageW(m_hWnd, PBM_DELTAPOS, (WPARAM)nPos, 0);
}

int CProgressCtrl::SetStep(int nStep) {
    return (int)::SendMessageW(m_hWnd, PBM_SETSTEP, (WPARAM)nStep, 0);
}

// Advances by the SetStep amount; going past the upper limit starts again from the lower one.
int CProgressCtrl::StepIt() {
    return (int)::SendMessageW(m_hWnd, PBM_STEPIT, 0, 0);
}

COLORREF CProgressCtrl::SetBarColor(COLORREF clrBar) {
    return (COLORREF)::SendMessageW(m_hWnd, PBM_SETBARCOLOR, 0, (LPARAM)clrBar);
}

COLORREF CProgressCtrl::SetBkColor(COLORREF clrNew) {
    return (COLORREF)::SendMessageW(m_hWnd, PBM_SETBKCOLOR, 0, (LPARAM)clrNew);
}

// ---- CSliderCtrl -----------------------------------------------------------------------------------

CSliderCtrl::~CSliderCtrl() {
    DestroyWindow();
}

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(TRACKBAR_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CSliderCtrl::GetLineSize() const {
    return (int)::SendMessageW(m_hWnd, TBM_GETLINESIZE, 0, 0);
}

int CSliderCtrl::SetLineSize(int nSize) {
    return (int)::SendMessageW(m_hWnd, TBM_SETLINESIZE, 0, (LPARAM)nSize);
}

int CSliderCtrl::GetPageSize() const {
    return (int)::SendMessageW(m_hWnd, TBM_GETPAGESIZE, 0, 0);
}

int CSliderCtrl::SetPageSize(int nSize) {
    return (int)::SendMessageW(m_hWnd, TBM_SETPAGESIZE, 0, (LPARAM)nSize);
}

int CSliderCtrl::GetRangeMax() const {
    return (int)::SendMessageW(m_hWnd, TBM_GETRANGEMAX, 0, 0);
}

int CSliderCtrl::GetRangeMin() const {
    return (int)::SendMessageW(m_hWnd, TBM_GETRANGEMIN, 0, 0);
}

// Takes two messages, as the trackbar reports each end separately.
void CSliderCtrl::GetRange(int& nMin, int& nMax) const {
    nMin = GetRangeMin();
    nMax = GetRangeMax();
}

void CSliderCtrl::SetRangeMin(int nMin, BOOL bRedraw) {
    ::SendMessageW(m_hWnd, TBM_SETRANGEMIN, (WPARAM)bRedraw, (LPARAM)nMin);
}

void CSliderCtrl::SetRangeMax(int nMax, BOOL bRedraw) {
    ::SendMessageW(m_hWnd, TBM_SETRANGEMAX, (WPARAM)bRedraw, (LPARAM)nMax);
}

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw) {
    // The lower end is set without a repaint and the upper end follows bRedraw, so the slider is
    // drawn at most once and not with only half of the new range.
    SetRangeMin(nMin, FALSE);
    SetRangeMax(nMax, bRedraw);
}

void CSliderCtrl::GetSelection(int& nMin, int& nMax) const {
    nMin = (int)::SendMessageW(m_hWnd, TBM_GETSELSTART, 0, 0);
    nMax = (int)::SendMessageW(m_hWnd, TBM_GETSELEND, 0, 0);
}

// The start is sent with redraw off and the end with redraw on, so both show in one repaint. The
// trackbar needs the TBS_ENABLESELRANGE style to have a selection.
void CSliderCtrl::SetSelection(int nMin, int nMax) {
    ::SendMessageW(m_hWnd, TBM_SETSELSTART, FALSE, (LPARAM)nMin);
    ::SendMessageW(m_hWnd, TBM_SETSELEND, TRUE, (LPARAM)nMax);
}

void CSliderCtrl::GetChannelRect(LPRECT lprc) const {
    ::SendMessageW(m_hWnd, TBM_GETCHANNELRECT, 0, (LPARAM)lprc);
}

void CSliderCtrl::GetThumbRect(LPRECT lprc) const {
    ::SendMessageW(m_hWnd, TBM_GETTHUMBRECT, 0, (LPARAM)lprc);
}

int CSliderCtrl::GetPos() const {
    return (int)::SendMessageW(m_hWnd, TBM_GETPOS, 0, 0);
}

void CSliderCtrl::SetPos(int nPos) {
    ::SendMessageW(m_hWnd, TBM_SETPOS, TRUE, (LPARAM)nPos);
}

// The count includes the marks at both ends of the range, which GetTicArray leaves out.
UINT CSliderCtrl::GetNumTics() const {
    return (UINT)::SendMessageW(m_hWnd, TBM_GETNUMTICS, 0, 0);
}

// The array belongs to the control and must not be freed. It has GetNumTics() - 2 entries: with 11
// ticks, valid indexes are 0 to 8.
DWORD* CSliderCtrl::GetTicArray() const {
    return (DWORD*)::SendMessageW(m_hWnd, TBM_GETPTICS, 0, 0);
}

// Gives a tick's position in range units, whereas GetTicPos gives it in client pixels.
int CSliderCtrl::GetTic(int nTic) const {
    return (int)::SendMessageW(m_hWnd, TBM_GETTIC, (WPARAM)nTic, 0);
}

int CSliderCtrl::GetTicPos(int nTic) const {
    return (int)::SendMessageW(m_hWnd, TBM_GETTICPOS, (WPARAM)nTic, 0);
}

BOOL CSliderCtrl::SetTic(int nTic) {
    return (BOOL)::SendMessageW(m_hWnd, TBM_SETTIC, 0, (LPARAM)nTic);
}

// Takes effect only with the TBS_AUTOTICKS style; without it, ticks are placed one at a time with
// SetTic.
void CSliderCtrl::SetTicFreq(int nFreq) {
    ::SendMessageW(m_hWnd, TBM_SETTICFREQ, (WPARAM)nFreq, 0);
}

void CSliderCtrl::ClearSel(BOOL bRedraw) {
    ::SendMessageW(m_hWnd, TBM_CLEARSEL, (WPARAM)bRedraw, 0);
}

// The first and last tick marks stay.
void CSliderCtrl::ClearTics(BOOL bRedraw) {
    ::SendMessageW(m_hWnd, TBM_CLEARTICS, (WPARAM)bRedraw, 0);
}

// ---- CSpinButtonCtrl ------------------------------------------------------------------------------------

CSpinButtonCtrl::~CSpinButtonCtrl() {
    DestroyWindow();
}

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(UPDOWN_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CSpinButtonCtrl::SetAccel(int nAccel, UDACCEL* pAccel) {
    return (BOOL)::SendMessageW(m_hWnd, UDM_SETACCEL, (WPARAM)nAccel, (LPARAM)pAccel);
}

UINT CSpinButtonCtrl::GetAccel(int nAccel, UDACCEL* pAccel) const {
    return (UINT)::SendMessageW(m_hWnd, UDM_GETACCEL, (WPARAM)nAccel, (LPARAM)pAccel);
}

// The base is 10 or 16 and affects how the number is shown in the buddy window; the previous base
// is returned.
int CSpinButtonCtrl::SetBase(int nBase) {
    return (int)::SendMessageW(m_hWnd, UDM_SETBASE, (WPARAM)nBase, 0);
}

UINT CSpinButtonCtrl::GetBase() const {
    return (UINT)::SendMessageW(m_hWnd, UDM_GETBASE, 0, 0);
}

// Returns the previous buddy, looked up from its handle by CWnd::FromHandle.
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy) {
    return CWnd::FromHandle((HWND)::SendMessageW(m_hWnd, UDM_SETBUDDY, (WPARAM)qx::SafeHwnd(pWndBuddy), 0));
}

CWnd* CSpinButtonCtrl::GetBuddy() const {
    return CWnd::FromHandle((HWND)::SendMessageW(m_hWnd, UDM_GETBUDDY, 0, 0));
}

int CSpinButtonCtrl::SetPos(int nPos) {
    // The position uses only the low word. The cast to short restores the sign of the old position
    // in the reply: 0xFFFB comes back as -5.
    return (int)(short)::SendMessageW(m_hWnd, UDM_SETPOS, 0, MAKELPARAM(nPos, 0));
}

// The reply is passed on whole: the position is in the low word and a nonzero high word signals an
// error. Callers separate the two; GetPos32 reports them apart.
int CSpinButtonCtrl::GetPos() const {
    return (int)::SendMessageW(m_hWnd, UDM_GETPOS, 0, 0);
}

int CSpinButtonCtrl::SetPos32(int nPos) {
    return (int)::SendMessageW(m_hWnd, UDM_SETPOS32, 0, (LPARAM)nPos);
}

// lpbError receives nonzero when the position could not be read, for example when the buddy's text
// is not a valid number.
int CSpinButtonCtrl::GetPos32(LPBOOL lpbError) const {
    return (int)::SendMessageW(m_hWnd, UDM_GETPOS32, 0, (LPARAM)lpbError);
}

// UDM_SETRANGE wants the upper limit in the low word, the opposite of the progress bar's message,
// so the arguments are swapped. SetRange(-10, 100) sends 0xFFF60064.
void CSpinButtonCtrl::SetRange(short nLower, short nUpper) {
    ::SendMessageW(m_hWnd, UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower));
}

void CSpinButtonCtrl::SetRange32(int nLower, int nUpper) {
    ::SendMessageW(m_hWnd, UDM_SETRANGE32, (WPARAM)nLower, (LPARAM)nUpper);
}

// Packed as the control replies: upper limit in the low word, lower limit in the high word.
DWORD CSpinButtonCtrl::GetRange() const {
    return (DWORD)::SendMessageW(m_hWnd, UDM_GETRANGE, 0, 0);
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
    LRESULT r = ::SendMessageW(m_hWnd, UDM_GETRANGE, 0, 0);
    // The casts to short keep negative limits: from 0xFFF60064 the high word 0xFFF6 gives -10 and
    // the low word 0x0064 gives 100.
    lower = (short)HIWORD(r);
    upper = (short)LOWORD(r);
}

// The control writes both limits straight into the caller's variables at full width, so there is
// nothing to unpack.
void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
    ::SendMessageW(m_hWnd, UDM_GETRANGE32, (WPARAM)&lower, (LPARAM)&upper);
}
