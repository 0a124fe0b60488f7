// CTrcASaveDlg: automatic saving of recordings, after a number of records
// and by time (every n hours, or every n days at a time of day), and the
// folder the saves go to.
#pragma once

#include <afxwin.h>

class CTrcASaveDlg : public CDialog {
public:
    // The ranges OK accepts.
    static constexpr int kMinFrames = 200, kMaxFrames = 5000000;
    static constexpr UINT kMinHours = 1, kMaxHours = 1190;
    static constexpr UINT kMinDays = 0, kMaxDays = 48;

    explicit CTrcASaveDlg(CWnd* pParent = nullptr);

    // Copies the values in, runs the dialog and copies them back on IDOK;
    // days comes back 0 in the hours mode. time is seconds since 1970 (UTC)
    // whose local time of day the picker shows.
    int Run(BOOL& frameEnable, CString& path, int& frameNo, BOOL& timeEnable, unsigned& hours, unsigned& days,
            __time64_t& time);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnFrameEnable();
    afx_msg void OnTimeEnable();
    afx_msg void OnModeHours();
    afx_msg void OnModeDays();
    afx_msg void OnBrowse();
    DECLARE_MESSAGE_MAP()

private:
    // Enables the controls for the check boxes and the mode as the
    // controls show them.
    void ApplyEnabling();

    BOOL m_bFrameEnable = FALSE;
    int m_nFrameNo = 100000;
    BOOL m_bTimeEnable = FALSE;
    int m_nMode = 0; // 0 every n hours, 1 every n days
    UINT m_nHours = 24, m_nDays = 1;
    CTime m_time;
    CString m_strPath;
};
