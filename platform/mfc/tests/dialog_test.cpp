// CDialog from templates of the module's resources, driven through the test
// kit as a user would: modal dialogs with data exchange and validation,
// Esc and Enter, modeless and child dialogs, navigation, and command
// routing from a dialog to its owner.
#include "mfccore_test_support.h"

#include "afxdlgs.h"
#include "mfc/dialog.h"
#include "testkit/testkit.h"

#include <functional>
#include <string>

using namespace mfctest;
namespace tk = qx::testkit;

// ---- the resources of the sample ---------------------------------------------------------
#define IDD_LINE_SETTINGS 3101
#define IDD_PAGE 3102
#define IDC_LINE_NAME 3201
#define IDC_LINE_SPEED 3202
#define IDC_LINE_ACTIVE 3203
#define IDC_DEFAULTS 3204
#define IDC_GRAPH 3205
#define IDC_STATE 3206
#define ID_LINE_REFRESH 33001

namespace {

const qx::DialogItem kLineItems[] = {
    qx::Control(u"", IDC_LINE_NAME, u"TestEdit", WS_TABSTOP | WS_GROUP, 50, 7, 100, 12),
    qx::Control(u"", IDC_LINE_SPEED, u"TestEdit", WS_TABSTOP, 50, 23, 40, 12),
    qx::Control(u"Active", IDC_LINE_ACTIVE, u"TestCheck", WS_TABSTOP, 50, 39, 60, 10),
    qx::Control(u"", IDC_GRAPH, u"TestEdit", 0, 120, 23, 30, 20),
    qx::Control(u"", IDC_STATE, u"TestEdit", 0, 120, 45, 30, 10),
    qx::Control(u"Defaults", IDC_DEFAULTS, u"TestButton", WS_TABSTOP, 7, 60, 50, 14),
    qx::Control(u"OK", IDOK, u"TestButton", WS_TABSTOP | BS_DEFPUSHBUTTON, 70, 60, 40, 14),
    qx::Control(u"Cancel", IDCANCEL, u"TestButton", WS_TABSTOP, 114, 60, 40, 14),
};
const qx::DialogTemplate kLineSettings{
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 160,
    .cy = 80,
    .caption = u"Line settings",
    .items = kLineItems,
};
QX_RESOURCE(RT_DIALOG, IDD_LINE_SETTINGS, &kLineSettings);

const qx::DialogItem kPageItems[] = {
    qx::Control(u"", IDC_LINE_NAME, u"TestEdit", WS_TABSTOP, 4, 4, 60, 12),
    qx::Control(u"", IDC_LINE_SPEED, u"TestEdit", WS_TABSTOP, 4, 20, 60, 12),
    qx::Control(u"Refresh", ID_LINE_REFRESH, u"TestButton", WS_TABSTOP, 4, 36, 60, 14),
};
const qx::DialogTemplate kPage{
    .style = DS_CONTROL | WS_CHILD,
    .cx = 100,
    .cy = 60,
    .items = kPageItems,
};
QX_RESOURCE(RT_DIALOG, IDD_PAGE, &kPage);

// ---- a dialog class written the way the suite's dialogs are --------------------------------

class CLineSettingsDlg : public CDialog {
public:
    CLineSettingsDlg(CWnd* pParent = NULL);

    // Dialog Data
    enum { IDD = IDD_LINE_SETTINGS };
    CString m_strName;
    int m_nSpeed;
    BOOL m_bActive;
    CWnd m_wndGraph;

    int m_nNameChanges;
    int m_nKeysSeen;
    BOOL m_bEndInInit;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    afx_msg void OnDefaults();
    afx_msg void OnChangeName();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()
};

CLineSettingsDlg::CLineSettingsDlg(CWnd* pParent) : CDialog(CLineSettingsDlg::IDD, pParent) {
    m_strName = _T("Line 1");
    m_nSpeed = 64;
    m_bActive = TRUE;
    m_nNameChanges = 0;
    m_nKeysSeen = 0;
    m_bEndInInit = FALSE;
}

void CLineSettingsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GRAPH, m_wndGraph);
    DDX_Text(pDX, IDC_LINE_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, 16);
    DDX_Text(pDX, IDC_LINE_SPEED, m_nSpeed);
    DDV_MinMaxInt(pDX, m_nSpeed, 1, 2048);
    DDX_Check(pDX, IDC_LINE_ACTIVE, m_bActive);
}

BEGIN_MESSAGE_MAP(CLineSettingsDlg, CDialog)
ON_BN_CLICKED(IDC_DEFAULTS, OnDefaults)
ON_EN_CHANGE(IDC_LINE_NAME, OnChangeName)
ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL CLineSettingsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_bEndInInit) {
        EndDialog(-1);
        return FALSE;
    }
    SetDlgItemText(IDC_STATE, _T("ready"));
    SetTimer(1, 10, NULL);
    return TRUE;
}

BOOL CLineSettingsDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) m_nKeysSeen++;
    return CDialog::PreTranslateMessage(pMsg);
}

void CLineSettingsDlg::OnDefaults() {
    m_strName = _T("Default");
    m_nSpeed = 2048;
    UpdateData(FALSE);
}

void CLineSettingsDlg::OnChangeName() {
    m_nNameChanges++;
}

void CLineSettingsDlg::OnTimer(UINT_PTR nIDEvent) {
    KillTimer(nIDEvent);
    SetDlgItemText(IDC_STATE, _T("timer"));
}

// ---- tests -------------------------------------------------------------------------------------

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestControls();
        tk::Reset();
        tk::SetUnansweredTimeout(3000);
    }
    void TearDown() override {
        EXPECT_EQ(tk::PendingAnswers(), 0u);
        auto problems = tk::TakeProblems();
        for (auto& p : problems)
            ADD_FAILURE() << p;
        tk::Reset();
    }
};

HWND Item(HWND dlg, int id) {
    return tk::FindControl(dlg, id);
}

TEST_F(DialogTest, ModalDialogExchangesDataAndEndsWithOk) {
    CLineSettingsDlg dlg;
    CString shownName, shownSpeed, state;
    int check = -1;
    bool placeholderBound = false;
    tk::OnNextModal([&](HWND h) {
        EXPECT_EQ(h, dlg.m_hWnd);
        shownName = tk::Text(Item(h, IDC_LINE_NAME)).c_str();
        shownSpeed = tk::Text(Item(h, IDC_LINE_SPEED)).c_str();
        check = tk::CheckState(Item(h, IDC_LINE_ACTIVE));
        placeholderBound = dlg.m_wndGraph.m_hWnd == Item(h, IDC_GRAPH);
        // The user replaces the speed and unchecks "Active".
        SetWindowTextW(Item(h, IDC_LINE_SPEED), u"");
        tk::Click(Item(h, IDC_LINE_SPEED));
        tk::TypeText(u"128");
        tk::Click(Item(h, IDC_LINE_ACTIVE));
    });
    // Then, once the timer of OnInitDialog has run, OK.
    DWORD start = GetTickCount();
    std::function<void(HWND)> waitForTimer = [&](HWND h) {
        state = tk::Text(Item(h, IDC_STATE)).c_str();
        if (state != u"timer" && GetTickCount() - start < 3000) {
            Sleep(1);
            tk::OnNextModal(waitForTimer);
            return;
        }
        tk::Click(Item(h, IDOK));
    };
    tk::OnNextModal(waitForTimer);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shownName, u"Line 1");
    EXPECT_EQ(shownSpeed, u"64");
    EXPECT_EQ(check, 1);
    EXPECT_TRUE(placeholderBound);
    EXPECT_EQ(state, u"timer");
    EXPECT_EQ(dlg.m_nSpeed, 128);
    EXPECT_EQ(dlg.m_bActive, FALSE);
    EXPECT_EQ(dlg.m_strName, u"Line 1");
    EXPECT_EQ(dlg.m_hWnd, nullptr);            // the window is gone
    EXPECT_EQ(dlg.m_wndGraph.m_hWnd, nullptr); // and the control with it
    EXPECT_EQ(dlg.m_nNameChanges, 0);          // loading the name is no user change
}

TEST_F(DialogTest, FailedValidationKeepsTheDialogOpenOnTheControl) {
    CLineSettingsDlg dlg;
    tk::MessageBoxSeen seen;
    HWND focusAfter = nullptr, speed = nullptr;
    tk::OnNextModal([&](HWND h) {
        speed = Item(h, IDC_LINE_SPEED);
        SetWindowTextW(speed, u"9999");
        tk::Click(Item(h, IDOK));
    });
    tk::AnswerMessageBox(IDOK, &seen);
    tk::OnNextModal([&](HWND h) {
        focusAfter = GetFocus();
        tk::Click(Item(h, IDCANCEL));
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(seen.seen);
    EXPECT_EQ(Narrow(seen.text.c_str()), "Please enter an integer between 1 and 2048.");
    EXPECT_EQ(seen.style & MB_ICONMASK, (UINT)MB_ICONEXCLAMATION);
    EXPECT_EQ(focusAfter, speed);
    // The conversion stored the value before the range check failed; OK
    // never completed, and Cancel does not restore it.
    EXPECT_EQ(dlg.m_nSpeed, 9999);
}

TEST_F(DialogTest, HandlersEscAndPreTranslateMessage) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AFX_WND, u"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400,
                               nullptr, nullptr));
    CLineSettingsDlg dlg(&owner);
    bool ownerDisabled = false;
    CString name, speed;
    CRect dlgRect;
    tk::OnNextModal([&](HWND h) {
        ownerDisabled = !IsWindowEnabled(owner.m_hWnd);
        tk::Click(Item(h, IDC_DEFAULTS));
    });
    // Input queued in one step is handled before the next one runs.
    tk::OnNextModal([&](HWND h) {
        name = tk::Text(Item(h, IDC_LINE_NAME)).c_str();
        speed = tk::Text(Item(h, IDC_LINE_SPEED)).c_str();
        GetWindowRect(h, &dlgRect);
        tk::Click(Item(h, IDC_LINE_NAME));
        tk::TypeText(u"X");
        tk::PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(name, u"Default");
    EXPECT_EQ(speed, u"2048");
    EXPECT_EQ(dlg.m_nNameChanges, 1); // the typed character, not the defaults
    EXPECT_GE(dlg.m_nKeysSeen, 2);    // keys went through PreTranslateMessage
    // Placed in the middle of its owner's client area (the template gives no
    // position).
    CRect ownerRect;
    owner.GetClientRect(&ownerRect);
    owner.ClientToScreen(&ownerRect);
    EXPECT_NEAR(dlgRect.CenterPoint().x, ownerRect.CenterPoint().x, 1);
    EXPECT_NEAR(dlgRect.CenterPoint().y, ownerRect.CenterPoint().y, 1);
    owner.DestroyWindow();
}

TEST_F(DialogTest, EndingInOnInitDialogAndMissingTemplates) {
    CLineSettingsDlg ended;
    ended.m_bEndInInit = TRUE;
    EXPECT_EQ(ended.DoModal(), -1);
    EXPECT_EQ(ended.m_hWnd, nullptr);

    CDialog missing(4999);
    EXPECT_EQ(missing.DoModal(), -1);
    CDialog none;
    EXPECT_EQ(none.DoModal(), -1);
}

TEST_F(DialogTest, UnansweredDialogIsEndedByTheTestKit) {
    tk::SetUnansweredTimeout(50);
    CLineSettingsDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(tk::TakeProblems().empty()); // noted as a problem
}

// Whatever modal window the frame opens, once it is answered the frame is
// active again and has the keyboard focus, with no window manager to help.
TEST_F(DialogTest, FrameIsActiveAndFocusedAfterEachModalWindow) {
    struct Case {
        const char* name;
        std::function<void(CFrameWnd*)> run;
    };
    const Case cases[] = {
        {"CDialog::DoModal",
         [](CFrameWnd* f) {
             tk::AnswerDialog(IDCANCEL);
             CLineSettingsDlg dlg(f);
             EXPECT_EQ(dlg.DoModal(), IDCANCEL);
         }},
        {"message box",
         [](CFrameWnd* f) {
             tk::AnswerMessageBox(IDOK);
             EXPECT_EQ(f->MessageBox(u"Saved.", u"Frame", MB_OK), IDOK);
         }},
        {"file dialog",
         [](CFrameWnd* f) {
             tk::AnswerDialog(IDCANCEL);
             CFileDialog dlg(TRUE, nullptr, nullptr, OFN_NOCHANGEDIR, nullptr, f);
             EXPECT_EQ(dlg.DoModal(), IDCANCEL);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, u"Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
        frame->ShowWindow(SW_SHOW);
        frame->SetFocus();
        ASSERT_EQ(GetActiveWindow(), frame->m_hWnd);
        c.run(frame);
        EXPECT_EQ(GetActiveWindow(), frame->m_hWnd);
        EXPECT_EQ(GetFocus(), frame->m_hWnd);
        EXPECT_TRUE(frame->IsWindowEnabled());
        frame->DestroyWindow();
    }
}

namespace dialog_test {

// A window the frame owns, as a tool window the user works in (the
// transfer window): it counts the keys that reach it.
int g_ownedKeys = 0;
LRESULT CALLBACK OwnedProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_KEYDOWN && w == 'K') ++g_ownedKeys;
    return DefWindowProcW(h, m, w, l);
}

HWND MakeOwnedWindow(HWND frame) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = OwnedProc;
    wc.lpszClassName = u"DialogTestOwned";
    RegisterClassExW(&wc);
    return CreateWindowExW(0, u"DialogTestOwned", u"Gestion", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                           40, 40, 300, 200, frame, nullptr, nullptr, nullptr);
}

} // namespace dialog_test

namespace dialog_test {

// A frame that opens a dialog naming itself when a message it posted comes.
INT_PTR g_postedDialogResult = 0;
LRESULT CALLBACK PostingFrameProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_APP) {
        CLineSettingsDlg dlg(CWnd::FromHandle(h));
        g_postedDialogResult = dlg.DoModal();
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

} // namespace dialog_test

// A dialog that names the frame while another dialog of the frame is up
// (opened from a message the frame posted itself, while the user works in
// another window) is owned by that dialog: it stands in front of it and
// locks it.
TEST_F(DialogTest, ADialogNamingALockedFrameIsOwnedByTheDialogInFrontOfIt) {
    using namespace dialog_test;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = PostingFrameProc;
    wc.lpszClassName = u"DialogTestPostingFrame";
    RegisterClassExW(&wc);
    HWND frame = CreateWindowExW(0, wc.lpszClassName, u"Quorix", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500,
                                 400, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    HWND outer = nullptr, innerOwner = nullptr;
    bool outerEnabled = true;
    g_postedDialogResult = 0;
    // The user works in another program's window meanwhile.
    HWND shell = CreateWindowExW(0, wc.lpszClassName, u"shell", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 520, 0, 200,
                                 100, nullptr, nullptr, nullptr, nullptr);
    tk::OnNextModal([&](HWND modal) {
        outer = modal;
        SetActiveWindow(shell);
        PostMessageW(frame, WM_APP, 0, 0);
    });
    tk::OnNextModal([&](HWND inner) {
        innerOwner = GetWindow(inner, GW_OWNER);
        outerEnabled = IsWindowEnabled(outer);
        tk::PressKey(VK_ESCAPE);
    });
    tk::AnswerDialog(IDCANCEL);
    CLineSettingsDlg dlg(CWnd::FromHandle(frame));
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(g_postedDialogResult, IDCANCEL);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(innerOwner, outer) << "the dialog is not owned by the dialog in front of the frame";
    EXPECT_FALSE(outerEnabled) << "the dialog behind took input";
    EXPECT_TRUE(IsWindowEnabled(frame));
    DestroyWindow(shell);
    DestroyWindow(frame);
}

TEST_F(DialogTest, EachModalWindowOfAnOwnedWindowLocksTheOwnersAndGivesTheKeysBack) {
    using namespace dialog_test;
    // The modal windows an owned window opens.
    struct Opener {
        const char* name;
        std::function<void(HWND owned)> run;
    };
    const Opener openers[] = {
        {"CDialog::DoModal",
         [](HWND owned) {
             CLineSettingsDlg dlg(CWnd::FromHandle(owned));
             dlg.DoModal();
         }},
        {"message box", [](HWND owned) { MessageBoxW(owned, u"Envoyer ?", u"Gestion", MB_OKCANCEL); }},
        {"file dialog",
         [](HWND owned) {
             CFileDialog dlg(TRUE, nullptr, nullptr, OFN_NOCHANGEDIR, nullptr, CWnd::FromHandle(owned));
             dlg.DoModal();
         }},
    };
    // The ways a user closes one.
    struct Closer {
        const char* name;
        std::function<void(HWND modal)> close;
    };
    const Closer closers[] = {
        {"Cancel", [](HWND modal) { tk::Click(tk::FindControl(modal, IDCANCEL)); }},
        {"Escape", [](HWND) { tk::PressKey(VK_ESCAPE); }},
        {"Alt+F4", [](HWND) { tk::PressKey(VK_F4, tk::kAlt); }},
        {"close button", [](HWND modal) { PostMessageW(modal, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const Opener& o : openers)
        for (const Closer& c : closers) {
            SCOPED_TRACE(std::string(o.name) + ", closed by " + c.name);
            auto* frame = new CFrameWnd;
            ASSERT_TRUE(frame->Create(nullptr, u"Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400)));
            frame->ShowWindow(SW_SHOW);
            HWND owned = MakeOwnedWindow(frame->m_hWnd);
            ASSERT_NE(owned, nullptr);
            SetFocus(owned);
            ASSERT_EQ(GetActiveWindow(), owned);
            bool locked = false;
            tk::OnNextModal([&](HWND modal) {
                // No key, click or menu reaches a window behind it.
                locked = !IsWindowEnabled(owned) && !frame->IsWindowEnabled();
                c.close(modal);
            });
            o.run(owned);
            EXPECT_TRUE(locked) << "the owner or the frame stayed enabled behind the modal window";
            EXPECT_TRUE(IsWindowEnabled(owned));
            EXPECT_TRUE(frame->IsWindowEnabled());
            EXPECT_EQ(GetActiveWindow(), owned) << "the activation did not go back to the owner";
            // The next key, once the keys of the closing are through.
            tk::RunUntil([] { return GetKeyState(VK_MENU) >= 0; });
            g_ownedKeys = 0;
            tk::PressKey('K');
            EXPECT_EQ(g_ownedKeys, 1) << "the next key did not reach the owner";
            frame->DestroyWindow();
        }
}

// A page: a child dialog in a window, routing its commands to the owner.
class CPage : public CDialog {
public:
    CPage() : CDialog(IDD_PAGE) {}
    int refreshes = 0;

protected:
    afx_msg void OnRefresh() { refreshes++; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPage, CDialog)
ON_BN_CLICKED(ID_LINE_REFRESH, OnRefresh)
END_MESSAGE_MAP()

class CPageHost : public CWnd {
public:
    std::vector<UINT> commands;

protected:
    afx_msg void OnHostCommand() { commands.push_back(ID_APP_ABOUT); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPageHost, CWnd)
ON_COMMAND(ID_APP_ABOUT, OnHostCommand)
END_MESSAGE_MAP()

TEST_F(DialogTest, ChildDialogsNavigateAndRouteCommandsToTheirOwner) {
    CPageHost host;
    ASSERT_TRUE(host.CreateEx(0, AFX_WND, u"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                              nullptr));
    CPage page;
    ASSERT_TRUE(page.Create(IDD_PAGE, &host));
    EXPECT_TRUE(page.GetStyle() & WS_CHILD);
    EXPECT_EQ(page.GetParent(), &host);
    page.ShowWindow(SW_SHOW);

    // A click on its button reaches the page's map.
    tk::Click(Item(page.m_hWnd, ID_LINE_REFRESH));
    EXPECT_EQ(page.refreshes, 1);
    // A command the page does not handle goes on to the window that owns it.
    page.SendMessage(WM_COMMAND, ID_APP_ABOUT);
    ASSERT_EQ(host.commands.size(), 1u);

    // Focus moves as the dialog manager moves it.
    page.GotoDlgCtrl(page.GetDlgItem(IDC_LINE_NAME));
    EXPECT_EQ(GetFocus(), Item(page.m_hWnd, IDC_LINE_NAME));
    page.NextDlgCtrl();
    EXPECT_EQ(GetFocus(), Item(page.m_hWnd, IDC_LINE_SPEED));
    page.PrevDlgCtrl();
    EXPECT_EQ(GetFocus(), Item(page.m_hWnd, IDC_LINE_NAME));

    page.SetDefID(ID_LINE_REFRESH);
    EXPECT_EQ(LOWORD(page.GetDefID()), ID_LINE_REFRESH);
    EXPECT_EQ(HIWORD(page.GetDefID()), DC_HASDEFID);

    // The template's font gives base units of 6 x 13 pixels.
    CRect r(0, 0, 4, 8);
    page.MapDialogRect(&r);
    EXPECT_EQ(r, CRect(0, 0, 6, 13));
    host.DestroyWindow();
    EXPECT_EQ(page.m_hWnd, nullptr);
}

TEST_F(DialogTest, ModelessDialogFromATemplateInMemory) {
    static const qx::DialogItem items[] = {
        qx::Control(u"", IDC_LINE_NAME, u"TestEdit", WS_TABSTOP, 4, 4, 60, 12),
        qx::Control(u"OK", IDOK, u"TestButton", WS_TABSTOP, 4, 20, 40, 14),
    };
    static const qx::DialogTemplate tmpl{.style = WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                         .x = 10,
                                         .y = 10,
                                         .cx = 80,
                                         .cy = 40,
                                         .caption = u"Memory",
                                         .items = items};
    class CMemoryDlg : public CDialog {
    public:
        CString m_text = u"from member";
        void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_LINE_NAME, m_text); }
    } dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&tmpl, nullptr));
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(tk::Text(Item(dlg.m_hWnd, IDC_LINE_NAME)), u"from member");
    SetWindowTextW(Item(dlg.m_hWnd, IDC_LINE_NAME), u"edited");
    tk::Click(Item(dlg.m_hWnd, IDOK)); // OnOK saves, EndDialog leaves a modeless dialog to its owner
    EXPECT_EQ(dlg.m_text, u"edited");
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

} // namespace
