// The main window of Zodov_on_PC: waits with the start dialog until the
// tester is in remote mode, takes the link's events through its queue,
// shows the panel of the tester's family inside its frame, offers the
// tester's identity, the enlarged display, the options and the screenshots,
// and keeps its position. CMenuDlg is the tall window of large screens,
// CMenuQvl the wide one of screens up to 1000 pixels high; one
// implementation serves both.
#pragma once

#include "bigdisplay.h"
#include "linkeventqueue.h"
#include "regstorage.h"
#include "remotepanel.h"
#include "screenshots.h"
#include "smalldialogs.h"

#include <afxwin.h>
#include <BtnST.h>
#include "scrolldialog.h"

#include <memory>

class CBmpFile;
class CZodovComm;

#define REMOTE_STATE_ON 0
#define REMOTE_STATE_OFF 1
#define REMOTE_STATE_NO_TESTER 2

class CMenuWindow : public CScrollDialog {
public:
    ~CMenuWindow() override;

    // Keeps the link and runs the window modally. The program's own link
    // (CZodovComm) is opened anew after its tester went away.
    virtual INT_PTR DoModalWithLink(CZodovComm_Common* link);
    // The COM port the program was asked to open, named by the texts that
    // tell the user no tester answers there.
    int m_nComPort = 0;

    int Family() const { return m_nFamily; }
    int RemoteState() const { return m_nRemoteState; }
    CZodovRemotePanel& Panel(RemoteFamily family) { return *m_panels[family]; }
    CZodovRemotePanel* ActivePanel();
    CZodovBigDisplayBase* BigDisplay(RemoteFamily family);
    const BYTE* Identity() const { return m_identity; }
    const ScreenSettings& Screens() const { return m_screens; }
    CLinkEventQueue* Queue() { return m_queue.get(); }

    BOOL SavePlacement();
    BOOL RestorePlacement();

protected:
    struct Layout {
        UINT templateId;
        const char16_t* placementName;
        UINT panelTemplates[4]; // by family
        bool insetTextPanel;    // the text panel 25 pixels right and 15 down in the frame
        bool okEnds;            // Enter ends the window (without saving the placement)
    };
    explicit CMenuWindow(const Layout& layout);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnAppAbout();
    afx_msg void OnZodovInfo();
    afx_msg void OnOnlyDisplay();
    afx_msg void OnOptions();
    afx_msg void OnSaveDisplayAs();
    afx_msg void OnPrefixChanged();
    afx_msg void OnNumberChanged();
    afx_msg LRESULT OnLinkEvent(WPARAM, LPARAM);
    afx_msg LRESULT OnBigDisplayClosed(WPARAM, LPARAM);
    afx_msg LRESULT OnLanguageScreen(WPARAM wParam, LPARAM);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    DECLARE_MESSAGE_MAP()

private:
    // A picture not saved: the file and the reason, in front of this window.
    void TellNotSaved(const CBmpFile& file);
    void HandleEvent(const LINK_EVENT& event);
    void OnLinkReply(const LINK_EVENT& event);
    void OnRemoteStateEvent(const LINK_EVENT& event);
    void OnTesterInfo(const LINK_EVENT& event);
    void SetRemoteOff(BOOL off);
    void EndStartDialog();
    // Runs the start dialog, which waits for the tester's remote mode and
    // says when the port cannot be opened or nothing answers; after the
    // tester went away it opens the port anew while it waits.
    INT_PTR RunStartDialog(bool afterLoss = false);
    // The text over the empty frame while no family dialog is shown.
    void ShowWaitHint();
    void SetupButtons();
    // What the link held before the queue was its callback.
    void ReplayLinkState();

    // The COM port the link was opened on, for the texts that name it.
    int ComPort() const;

    const Layout m_layout;
    HICON m_hIcon = nullptr;
    int m_nFamily = FAMILY_NONE;
    CRegStorage m_store;
    std::unique_ptr<CZodovRemotePanel> m_panels[4];
    CZodovComm_Common* m_pLink = nullptr;
    CStart* m_pStart = nullptr;
    std::unique_ptr<CZodovBigDisplayBase> m_bigDisplays[4]; // text and LED families
    std::unique_ptr<CLinkEventQueue> m_queue;
    int m_nRemoteState = REMOTE_STATE_OFF;
    BYTE m_identity[ZODOV_ID_SIZE] = {};
    CButton m_frame;
    CButtonST m_exitButton, m_infoButton;
    ScreenSettings m_screens;
    CString m_strStatus;
    bool m_bStoreOpen = false;
    bool m_bTellingLinkLost = false; // its message box is open
    bool m_bTellingSaveFailure = false; // a picture's failure box is open
    CStatic m_waitHint;
};

class CMenuDlg : public CMenuWindow {
public:
    CMenuDlg();
};

class CMenuQvl : public CMenuWindow {
public:
    CMenuQvl();
};

// The main window for a screen of that height: CMenuDlg above 1000 pixels.
std::unique_ptr<CMenuWindow> MakeMainWindow(int screenHeight);
