// CButtonST: an owner-drawn push button with one or two icons, flat or
// raised, colours per state, a tooltip and an optional check-box mode.
// A button whose template style is a check box becomes a push button that
// stays pressed while checked; it shows its first icon when checked and
// its second when not.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/ctrl_button.h"

// Icon placement (SetAlign).
#define ST_ALIGN_HORIZ 0       // icon left, text right
#define ST_ALIGN_VERT 1        // icon above the text
#define ST_ALIGN_HORIZ_RIGHT 2 // text left, icon right

class CButtonST : public CButton {
public:
    enum {
        BTNST_COLOR_BK_IN = 0, // background while the mouse is over or the button is pressed
        BTNST_COLOR_FG_IN,
        BTNST_COLOR_BK_OUT, // background otherwise
        BTNST_COLOR_FG_OUT,
        BTNST_COLOR_BK_FOCUS, // background of the focused button
        BTNST_COLOR_FG_FOCUS,
        BTNST_MAX_COLORS
    };
    enum { BTNST_OK = 0, BTNST_INVALIDRESOURCE = 1, BTNST_INVALIDINDEX = 3 };

    CButtonST();
    ~CButtonST() override;

    // Icons by resource id; nIconOut 0 shows the first icon in every state.
    DWORD SetIcon(int nIconIn, int nIconOut = 0);
    DWORD SetIcon(HICON hIconIn, HICON hIconOut = nullptr);
    DWORD SetAlign(BYTE byAlign, BOOL bRepaint = TRUE);
    DWORD SetFlat(BOOL bFlat = TRUE, BOOL bRepaint = TRUE);
    DWORD DrawBorder(BOOL bEnable = TRUE, BOOL bRepaint = TRUE);
    // The focus rectangle of a flat button.
    DWORD DrawFlatFocus(BOOL bDrawFlatFocus, BOOL bRepaint = TRUE);
    DWORD SetColor(BYTE byColorIndex, COLORREF crColor, BOOL bRepaint = TRUE);
    DWORD GetColor(BYTE byColorIndex, COLORREF* crpColor) const;
    DWORD SetDefaultColors(BOOL bRepaint = TRUE);
    void SetTooltipText(int nText, BOOL bActivate = TRUE);
    void SetTooltipText(LPCTSTR lpszText, BOOL bActivate = TRUE);
    CString GetTooltipText() const { return m_strTip; }
    HWND GetTooltipWnd() const { return m_hTip; }
    // The check state in check-box mode (BST_CHECKED / BST_UNCHECKED).
    void SetCheck(int nCheck, BOOL bRepaint = TRUE);
    int GetCheck() const { return m_nCheck; }
    BOOL IsCheckBox() const { return m_bIsCheckBox; }
    BOOL IsDefault() const { return m_bIsDefault; }
    // The icon drawn now: for tests and for derived classes that draw more.
    HICON GetShownIcon() const;
    // The room the button gives its text in a client rectangle of that
    // size: inside its border, beside or below the icon.
    CRect GetTextRect(const CRect& client) const;

protected:
    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg BOOL OnClicked();
    afx_msg LRESULT OnGetCheck(WPARAM, LPARAM);
    afx_msg LRESULT OnSetCheck(WPARAM wParam, LPARAM);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    DWORD Repaint(BOOL bRepaint);
    void Layout(CRect body, bool hasText, CRect& textRect, CPoint& iconAt) const;
    void FreeIcons();
    void SetMouseOn(BOOL bOn);
    static constexpr UINT_PTR kHoverTimer = 0x5354;

    HICON m_hIconIn = nullptr, m_hIconOut = nullptr;
    bool m_bOwnIcons = false;
    int m_cxIcon = 0, m_cyIcon = 0;
    BYTE m_byAlign = ST_ALIGN_HORIZ;
    BOOL m_bIsFlat = TRUE;
    BOOL m_bDrawBorder = TRUE;
    BOOL m_bDrawFlatFocus = TRUE; // a flat button shows the keys too
    BOOL m_bIsCheckBox = FALSE;
    BOOL m_bIsDefault = FALSE;
    BOOL m_bMouseOn = FALSE;
    int m_nCheck = BST_UNCHECKED;
    COLORREF m_crColors[BTNST_MAX_COLORS]{};
    CString m_strTip;
    HWND m_hTip = nullptr;
};

#pragma GCC visibility pop
