// CToolBarCtrl and CStatusBarCtrl: the toolbar and status bar controls'
// wrappers. CToolBar::GetToolBarCtrl and CStatusBar::GetStatusBarCtrl give
// one of these over the bar's own window.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/ctrl_imagelist.h"
#include "mfc/wnd.h"

class CToolTipCtrl;

class CToolBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolBarCtrl)

public:
    CToolBarCtrl() = default;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // ---- button state, by command id ----
    BOOL EnableButton(int nID, BOOL bEnable = TRUE);
    BOOL CheckButton(int nID, BOOL bCheck = TRUE);
    BOOL PressButton(int nID, BOOL bPress = TRUE);
    BOOL HideButton(int nID, BOOL bHide = TRUE);
    BOOL Indeterminate(int nID, BOOL bIndeterminate = TRUE);
    BOOL IsButtonEnabled(int nID) const;
    BOOL IsButtonChecked(int nID) const;
    BOOL IsButtonPressed(int nID) const;
    BOOL IsButtonHidden(int nID) const;
    // TBSTATE_* of the button; -1 when there is none with that id.
    int GetState(int nID) const;
    BOOL SetState(int nID, UINT nState);

    // ---- buttons ----
    void SetButtonStructSize(int nSize);
    int AddBitmap(int nNumButtons, UINT nBitmapID);
    BOOL AddButtons(int nNumButtons, LPTBBUTTON lpButtons);
    BOOL InsertButton(int nIndex, LPTBBUTTON lpButton);
    BOOL DeleteButton(int nIndex);
    BOOL GetButton(int nIndex, LPTBBUTTON lpButton) const;
    int GetButtonCount() const;
    UINT CommandToIndex(UINT nID) const;
    BOOL GetButtonInfo(int nID, TBBUTTONINFO* ptbbi) const;
    BOOL SetButtonInfo(int nID, TBBUTTONINFO* ptbbi);
    // Client coordinates of the button at nIndex.
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const;
    BOOL GetRect(int nID, LPRECT lpRect) const;
    // The index of the button at ppt (client coordinates); negative when none.
    int HitTest(LPPOINT ppt) const;

    // ---- layout and parts ----
    void AutoSize();
    BOOL SetButtonSize(CSize size);
    BOOL SetBitmapSize(CSize size);
    DWORD GetButtonSize() const;
    CImageList* GetImageList() const;
    CImageList* SetImageList(CImageList* pImageList);
    void SetToolTips(CToolTipCtrl* pTip);
    // The window that gets the toolbar's notifications and commands.
    void SetOwner(CWnd* pWnd);
};

class CStatusBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CStatusBarCtrl)

public:
    CStatusBarCtrl() = default;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // nType: 0, SBT_NOBORDERS, SBT_POPOUT, SBT_OWNERDRAW. nPane 255 is the
    // simple mode's text.
    BOOL SetText(LPCTSTR lpszText, int nPane, int nType);
    CString GetText(int nPane, int* pType = nullptr) const;
    int GetTextLength(int nPane, int* pType = nullptr) const;
    // Right edges of the parts (-1: to the right border).
    BOOL SetParts(int nParts, int* pWidths);
    int GetParts(int nParts, int* pParts) const;
    BOOL GetBorders(int* pBorders) const;
    BOOL GetBorders(int& nHorz, int& nVert, int& nSpacing) const;
    void SetMinHeight(int nMin);
    BOOL SetSimple(BOOL bSimple = TRUE);
    BOOL IsSimple() const;
    BOOL GetRect(int nPane, LPRECT lpRect) const;
    BOOL SetIcon(int nPane, HICON hIcon);
    COLORREF SetBkColor(COLORREF cr);
};

#pragma GCC visibility pop
