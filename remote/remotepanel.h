// The tester's front panel on the PC: display, LED row and keypad of one
// tester family, a child dialog inside the main window's frame. It applies
// the link's display events to its state record and repaints on its own
// posted message; keys clicked, typed on the PC keyboard or clicked on the
// display's soft-key line go to the tester as records {0, 5, code}.
//
// One implementation serves the three families (text, LED, colour) and the
// small-screen twin of each; the classes at the end only choose the family
// and the template.
#pragma once

#include "displaycontrols.h"
#include "keypadcontrols.h"
#include "remoteinfo.h"

#include <afxcmn.h>
#include <afxwin.h>

#include <deque>
#include <functional>
#include <vector>

class CZodovComm_Common;

enum RemoteFamily : int { FAMILY_NONE = 0, FAMILY_TEXT = 1, FAMILY_LED = 2, FAMILY_COLOR = 3 };

// The family of a tester's device type, and the device type an identity
// names by its structure version (0 for versions it does not know).
RemoteFamily FamilyOfDeviceType(int deviceType);
int DeviceTypeOfIdentity(const BYTE* identity);
const DISPLAY_PARAMS& FamilyDisplayParams(RemoteFamily family);

#define REMOTE_KEY_COUNT 25
#define REMOTE_MAX_LEDS 6
#define REMOTE_BLINK_TIMER 1
#define REMOTE_BLINK_MS 100
#define REMOTE_FLASH_MS 100
// Keys pressed while the tester has not acknowledged the last one wait; the
// panel looks again this often.
#define REMOTE_KEY_TIMER 2
#define REMOTE_KEY_POLL_MS 10

// A finished full-screen colour picture, as the colour panel hands it to the
// main window with WM_LANGUAGE_SCREEN.
struct LanguageScreen {
    BYTE language = 0;
    BYTE lastScreen = 0;
    std::vector<BYTE> image;   // REMOTE_COLOR_IMAGE_SIZE bytes as the record holds them
    std::vector<BYTE> palette; // REMOTE_PALETTE_SIZE bytes
};

class CZodovRemotePanel : public CDialog {
public:
    CZodovRemotePanel(RemoteFamily family, UINT templateId);
    ~CZodovRemotePanel() override;

    // Keeps the link and the receiver of WM_LANGUAGE_SCREEN and creates the
    // window from the template as a child of parent.
    BOOL CreateWithLink(UINT templateId, CWnd* parent, CZodovComm_Common* link);
    void SetDisplayParams(const DISPLAY_PARAMS* params);

    // Display events (6, 7, 8, 12, 13; colour family: 7 and 14); a repaint
    // is posted when the record changed.
    BOOL OnLinkEvent(const LINK_EVENT* event);
    // Event 1; always TRUE.
    BOOL OnRemoteState(const LINK_EVENT* event);
    // Sends the key at once when the tester has acknowledged everything
    // sent to it; otherwise the key waits behind the keys pressed before it
    // and goes when the tester has acknowledged those. Waiting keys are
    // dropped when remote mode ends, so none reaches the tester after the
    // user was told that it was lost.
    void SendKey(BYTE code, CAButtonST* button, BOOL fromDisplay);
    size_t WaitingKeys() const { return m_waitingKeys.size(); }
    void SetRemote(BOOL on);

    // The oldest finished language screen not taken yet (false: none).
    bool TakeLanguageScreen(LanguageScreen* screen);

    RemoteFamily Family() const { return m_family; }
    UINT TemplateId() const { return m_nTemplate; }
    CZodovDisplayBase& Display();
    CAButtonST* Key(int controlId);
    CALed& LedAt(int index) { return m_leds[index]; }
    int LedCount() const;
    BOOL IsEnabled() const { return m_bEnabled; }
    UINT_PTR BlinkTimer() const { return m_nBlinkTimer; }

    CZodovBmpDisplay m_display;
    CZodovBmpColorDisplay m_colorDisplay;
    CRemoteInfo m_info;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg LRESULT OnRepaint(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    bool HasKey(int controlId) const;
    void SetupKeys();
    void SetupLeds();
    void PostRepaintIfChanged();

    const RemoteFamily m_family;
    const UINT m_nTemplate;
    CStatic m_frame;
    CAButtonST m_keys[REMOTE_KEY_COUNT];
    CALed m_leds[REMOTE_MAX_LEDS];
    CFont m_keyFont;
    UINT_PTR m_nBlinkTimer = 0;
    CZodovComm_Common* m_pLink = nullptr;
    CWnd* m_pNotify = nullptr;
    CMenu m_contextMenu;
    HACCEL m_hAccel = nullptr;
    BOOL m_bEnabled = FALSE;
    BOOL m_bFromAccelerator = FALSE;
    CToolTipCtrl m_tooltips;
    std::deque<LanguageScreen> m_screens; // under m_info.m_lock
    std::deque<BYTE> m_waitingKeys;
    UINT_PTR m_nKeyTimer = 0;
    void SendWaitingKeys();
    void DropWaitingKeys();
};

class CZodovLedRemoteDlg : public CZodovRemotePanel {
public:
    CZodovLedRemoteDlg();
};
class CZodovLedRemoteQvl : public CZodovRemotePanel {
public:
    CZodovLedRemoteQvl();
};
class CZodovRemoteDlg : public CZodovRemotePanel {
public:
    CZodovRemoteDlg();
};
class CZodovRemoteQvl : public CZodovRemotePanel {
public:
    CZodovRemoteQvl();
};
class CZodovColorRemoteDlg : public CZodovRemotePanel {
public:
    CZodovColorRemoteDlg();
};
class CZodovColorRemoteQvl : public CZodovRemotePanel {
public:
    CZodovColorRemoteQvl();
};

// What the panels and the enlarged displays share: applying a repaint of a
// record to a picture control and an LED row. setRemote runs, under the
// lock, when the record's remote state changed. True while an LED blinks.
struct RepaintSteps {
    CRemoteInfo& info;
    CZodovDisplayBase& display;
    CALed* leds;
    int ledCount;
    RemoteFamily family;
};
bool ApplyRepaint(const RepaintSteps& steps, const std::function<void(BOOL)>& setRemote);
// Starts (id REMOTE_BLINK_TIMER) or stops a window's blink timer.
void KeepBlinkTimer(CWnd& window, UINT_PTR& timer, bool blinking);
// The LED row of a window entering (every LED 0x22, the blink timer on) or
// leaving remote mode (grey, the timer off).
void ShowRemoteLeds(CWnd& window, UINT_PTR& timer, CALed* leds, int count, BOOL on);
// One blink timer tick for the LEDs that blink.
void TickBlinkingLeds(CALed* leds, int count);
// Removes the messages of that number waiting for the window.
void DropQueuedMessages(HWND window, UINT message);
