// CDateTimeCtrl: the date and time picker.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/ctime.h"
#include "mfc/wnd.h"

class CDateTimeCtrl : public CWnd {
    DECLARE_DYNAMIC(CDateTimeCtrl)

public:
    CDateTimeCtrl() = default;
    ~CDateTimeCtrl() override;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    COLORREF GetMonthCalColor(int iColor) const;
    COLORREF SetMonthCalColor(int iColor, COLORREF ref);
    BOOL SetFormat(LPCTSTR pstrFormat);
    // The dropped month calendar while it shows, else null.
    CWnd* GetMonthCalCtrl() const;
    CFont* GetMonthCalFont() const;
    void SetMonthCalFont(HFONT hFont, BOOL bRedraw = TRUE);
    // GDTR_MIN / GDTR_MAX bits of the limits set; null pointers skip one.
    DWORD GetRange(CTime* pMinTime, CTime* pMaxTime) const;
    BOOL SetRange(const CTime* pMinTime, const CTime* pMaxTime);
    // GDT_VALID, or GDT_NONE when "no date" is checked (timeDest unchanged).
    DWORD GetTime(CTime& timeDest) const;
    DWORD GetTime(LPSYSTEMTIME pTimeDest) const;
    // A null pointer sets "no date" (DTS_SHOWNONE).
    BOOL SetTime(const CTime* pTimeNew);
    BOOL SetTime(const CTime& timeNew);
    BOOL SetTime(LPSYSTEMTIME pTimeNew = nullptr);
};

#pragma GCC visibility pop
