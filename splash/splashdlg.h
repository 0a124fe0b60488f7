// CSplashDlg: the borderless splash window: the start picture for the first
// half of the time, the product picture for the second, then it closes.
#pragma once

#include <afxwin.h>

class CSplashDlg : public CDialog {
public:
    explicit CSplashDlg(CWnd* pParent = nullptr);
    ~CSplashDlg() override;

    // Keeps the time (ms) and the text; TRUE.
    BOOL Prepare(DWORD dwTime, LPCWSTR pszText);
    // Shows the picture of that resource id.
    BOOL ShowBitmap(UINT nId);
    // A key pressed over the splash ends it and reaches no other window;
    // keys pressed after it go to the window that takes the keys next (the
    // N of a Ctrl+N whose Ctrl ended the splash reaches the frame).
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void DropRestOfKey(UINT vk);

    struct Picture {
        UINT nId;
        HBITMAP hBitmap;
    };
    Picture m_pictures[2];
    CBitmap m_shown;
    CStatic m_text;
    CString m_strText;
    DWORD m_dwTime = 0;
    UINT_PTR m_nTimer = 0;
    CBrush m_background;
};
