// CSplashDlg: the borderless splash window: the start picture for the first
// half of the time, the product picture for the second, then it closes.
#pragma once

#include <afxwin.h>

#include <vector>

class CSplashDlg : public CDialog {
public:
    explicit CSplashDlg(CWnd* pParent = nullptr);
    ~CSplashDlg() override;

    // Keeps the time (ms) and the text; TRUE.
    BOOL Prepare(DWORD dwTime, LPCWSTR pszText);
    // Shows the picture of that resource id.
    BOOL ShowBitmap(UINT nId);
    // A key typed over the splash ends it and reaches no other window.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // After a key ended it: the rest of that keystroke, which may still be
    // on its way (the letter of Ctrl+N after its Ctrl, the releases), is
    // the splash's too. Its keys are taken from the queue until every key
    // pressed over the splash is let go (one second at most).
    void FinishKeystroke();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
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
    std::vector<UINT> m_keysPressed; // over the splash
};
