// The enlarged display: the tester's display and LED row of the text or LED
// family in a window of its own, without keypad. It follows the same link
// events as the family's panel; opened while the tester is in remote mode it
// starts with the panel's picture and LEDs. When its window is destroyed it
// posts WM_BIGDISPLAY_CLOSED to the main window, which deletes the object.
#pragma once

#include "remotepanel.h"

class CZodovBigDisplayBase : public CDialog {
public:
    ~CZodovBigDisplayBase() override;

    // Creates the modeless window; remoteState is the main window's (0 in
    // remote mode) and panel the family's panel whose picture and LEDs it
    // takes over in remote mode.
    BOOL Create(CWnd* mainWindow, int remoteState, CZodovRemotePanel* panel);

    BOOL OnLinkEvent(const LINK_EVENT* event);
    void OnRemoteState(const LINK_EVENT* event);
    void SetRemote(BOOL on);

    RemoteFamily Family() const { return m_family; }
    CZodovBmpDisplay& Display() { return m_display; }
    CALed& LedAt(int index) { return m_leds[index]; }
    int LedCount() const { return m_family == FAMILY_TEXT ? 5 : 6; }
    BOOL IsEnabled() const { return m_bEnabled; }

    CZodovBmpDisplay m_display;
    CRemoteInfo m_info;

protected:
    CZodovBigDisplayBase(RemoteFamily family, UINT templateId);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg LRESULT OnRepaint(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void TakeOverPanel();

    const RemoteFamily m_family;
    const UINT m_nTemplate;
    CWnd* m_pMainWindow = nullptr;
    CZodovRemotePanel* m_pPanel = nullptr;
    int m_nRemoteState = 1;
    BOOL m_bEnabled = FALSE;
    CALed m_leds[REMOTE_MAX_LEDS];
    UINT_PTR m_nBlinkTimer = 0;
    CFont m_labelFont;
};

class CZodovLedBigDisplay : public CZodovBigDisplayBase {
public:
    CZodovLedBigDisplay();
};

class CZodovBigDisplay : public CZodovBigDisplayBase {
public:
    CZodovBigDisplay();
};
