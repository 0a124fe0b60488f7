// CToolTipCtrl: the tooltip control's wrapper. A tool is a window (nIDTool
// 0: the window itself, hit through its parent's messages too) or a
// rectangle of a window (nIDTool not 0). Texts are strings, string resources
// (nIDText, looked up where AfxFindResourceHandle finds it) or
// LPSTR_TEXTCALLBACK, which asks the tool's window with TTN_NEEDTEXT (the
// ANSI form TTN_NEEDTEXTA when that window answers WM_NOTIFYFORMAT with
// NFR_ANSI). The owner feeds mouse messages through RelayEvent.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/wnd.h"
#include "ui/commctrl_views.h"

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)

public:
    CToolTipCtrl() = default;

    // A popup owned by pParentWnd; dwStyle: TTS_*.
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);

    void Activate(BOOL bActivate);
    BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = nullptr,
                 UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    BOOL GetToolInfo(LPTOOLINFO lpToolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    void SetToolInfo(LPTOOLINFO lpToolInfo);
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    int GetToolCount() const;
    void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    // The tool at pt (client coordinates of pWnd); fills *lpToolInfo.
    BOOL HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFO lpToolInfo) const;

    // Mouse messages of the tools' windows, as the owner's
    // PreTranslateMessage sees them.
    void RelayEvent(LPMSG lpMsg);
    // The initial delay (TTDT_AUTOMATIC sets all three from it).
    void SetDelayTime(UINT nDelay);
    void SetDelayTime(DWORD dwDuration, int iTime);
    int GetDelayTime(DWORD dwDuration) const;
    int SetMaxTipWidth(int iWidth);
    int GetMaxTipWidth() const;
    void Pop();
    void Update();

protected:
    // A TOOLINFO naming the tool of pWnd with nIDTool.
    void FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const;
};

#pragma GCC visibility pop
