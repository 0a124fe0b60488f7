// CDateTimeCtrl.
#include "mfc/ctrl_datetime.h"

#include "mfc/gdiobj.h"

// Wraps the system date picker window. The object keeps no copy of the date, limits, format or
// calendar look: the calls turn into DTM_ messages to m_hWnd, and the control holds the state. It
// therefore needs a window before the other calls mean anything. The CTime overloads convert to or
// from SYSTEMTIME around the message, while the SYSTEMTIME ones hand over the caller's struct as
// it is.
IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

CDateTimeCtrl::~CDateTimeCtrl() {
    DestroyWindow();
}

BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(DATETIMEPICK_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

COLORREF CDateTimeCtrl::GetMonthCalColor(int iColor) const {
    return (COLORREF)::SendMessageW(m_hWnd, DTM_GETMCCOLOR, (WPARAM)iColor, 0);
}

COLORREF CDateTimeCtrl::SetMonthCalColor(int iColor, COLORREF ref) {
    return (COLORREF)::SendMessageW(m_hWnd, DTM_SETMCCOLOR, (WPARAM)iColor, (LPARAM)ref);
}

// A null format puts the control back to the default format of its style.
BOOL CDateTimeCtrl::SetFormat(LPCTSTR pstrFormat) {
    return (BOOL)::SendMessageW(m_hWnd, DTM_SETFORMATW, 0, (LPARAM)pstrFormat);
}

CWnd* CDateTimeCtrl::GetMonthCalCtrl() const {
    return CWnd::FromHandle((HWND)::SendMessageW(m_hWnd, DTM_GETMONTHCAL, 0, 0));
}

CFont* CDateTimeCtrl::GetMonthCalFont() const {
    HFONT f = (HFONT)::SendMessageW(m_hWnd, DTM_GETMCFONT, 0, 0);
    return f ? CFont::FromHandle(f) : nullptr;
}

void CDateTimeCtrl::SetMonthCalFont(HFONT hFont, BOOL bRedraw) {
    ::SendMessageW(m_hWnd, DTM_SETMCFONT, (WPARAM)hFont, MAKELPARAM(bRedraw, 0));
}

DWORD CDateTimeCtrl::GetRange(CTime* pMinTime, CTime* pMaxTime) const {
    SYSTEMTIME range[2]{};
    DWORD flags = (DWORD)::SendMessageW(m_hWnd, DTM_GETRANGE, 0, (LPARAM)range);
    // The control reports in flags which limits exist. Without the bit the range entry is
    // meaningless, so the caller's CTime keeps its old value.
    if (pMinTime && (flags & GDTR_MIN)) *pMinTime = CTime(range[0]);
    if (pMaxTime && (flags & GDTR_MAX)) *pMaxTime = CTime(range[1]);
    return flags;
}

BOOL CDateTimeCtrl::SetRange(const CTime* pMinTime, const CTime* pMaxTime) {
    SYSTEMTIME range[2]{};
    WPARAM flags = 0;
    // A limit that is null or does not convert leaves its bit out, so the zeroed entry is not
    // taken for a date. With both limits good, flags is GDTR_MIN | GDTR_MAX.
    if (pMinTime && pMinTime->GetAsSystemTime(range[0])) flags |= GDTR_MIN;
    if (pMaxTime && pMaxTime->GetAsSystemTime(range[1])) flags |= GDTR_MAX;
    return (BOOL)::SendMessageW(m_hWnd, DTM_SETRANGE, flags, (LPARAM)range);
}

DWORD CDateTimeCtrl::GetTime(CTime& timeDest) const {
    SYSTEMTIME st{};
    DWORD result = (DWORD)::SendMessageW(m_hWnd, DTM_GETSYSTEMTIME, 0, (LPARAM)&st);
    if (result == GDT_VALID) timeDest = CTime(st);
    return result;
}

DWORD CDateTimeCtrl::GetTime(LPSYSTEMTIME pTimeDest) const {
    return (DWORD)::SendMessageW(m_hWnd, DTM_GETSYSTEMTIME, 0, (LPARAM)pTimeDest);
}

BOOL CDateTimeCtrl::SetTime(const CTime* pTimeNew) {
    if (!pTimeNew) return (BOOL)::SendMessageW(m_hWnd, DTM_SETSYSTEMTIME, GDT_NONE, 0);
    SYSTEMTIME st{};
    // A time that does not convert returns FALSE before any message is sent, so the control keeps
    // its date.
    if (!pTimeNew->GetAsSystemTime(st)) return FALSE;
    return (BOOL)::SendMessageW(m_hWnd, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&st);
}

BOOL CDateTimeCtrl::SetTime(const CTime& timeNew) {
    return SetTime(&timeNew);
}

BOOL CDateTimeCtrl::SetTime(LPSYSTEMTIME pTimeNew) {
    if (!pTimeNew) return (BOOL)::SendMessageW(m_hWnd, DTM_SETSYSTEMTIME, GDT_NONE, 0);
    return (BOOL)::SendMessageW(m_hWnd, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)pTimeNew);
}
