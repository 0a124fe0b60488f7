// CWnd on real windows: creation and destruction through the map, the
// handle maps, subclassing, commands and notifications with reflection,
// command UI of dialog controls, and input through the window manager.
#include "mfccore_test_support.h"

#include "ui/wm.h"
#include "win/work_area.h"

#include <algorithm>

using namespace mfctest;

namespace {

enum { IDC_BUTTON = 1001, IDC_CHILD = 1002, IDC_OTHER = 1003, ID_MENU_CMD = 32500 };
// Notification codes are unsigned, so the negative code needs the cast.
constexpr UINT NM_TEST = (UINT)-2;

// A window that writes each handled message to log as text, so tests can compare both what arrived
// and in which order. The flags change how creation, destruction and the menu command turn out,
// and must be set before the step they affect.
class CTrackWnd : public CWnd {
public:
    std::vector<std::string> log;
    // Static, because the object is gone by the time the test wants to know whether it was
    // deleted.
    static int deleted;
    bool failCreate = false;
    bool throwOnCreate = false;
    bool autoDelete = false;
    bool menuEnabled = true;

protected:
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT cs) {
        // m_hWnd is already set only if the object was attached to the window before this message
        // was dispatched.
        log.push_back(m_hWnd ? "nccreate-attached" : "nccreate-detached");
        return CWnd::OnNcCreate(cs);
    }
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        // Throws before anything is logged, so a creation that fails this way leaves no create
        // entry.
        if (throwOnCreate) AfxThrowResourceException();
        log.push_back("create " + Narrow(cs->lpszName));
        // Returning -1 from WM_CREATE makes the system destroy the window and the creation call
        // fail.
        return failCreate ? -1 : CWnd::OnCreate(cs);
    }
    afx_msg void OnSize(UINT nType, int cx, int cy) {
        log.push_back("size " + std::to_string(nType) + " " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    afx_msg void OnDestroy() {
        // Logged before the base class runs, so the entry keeps its place ahead of whatever the
        // base handler causes.
        log.push_back("destroy");
        CWnd::OnDestroy();
    }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) {
        log.push_back("ldown " + std::to_string(point.x) + "," + std::to_string(point.y) +
                      ((nFlags & MK_LBUTTON) ? " L" : ""));
    }
    afx_msg BOOL OnMouseWheel(UINT, short zDelta, CPoint) {
        log.push_back("wheel " + std::to_string(zDelta));
        return TRUE;
    }
    afx_msg void OnTimer(UINT_PTR nIDEvent) {
        log.push_back("timer " + std::to_string(nIDEvent));
        // Stops the timer at its first tick; otherwise it would go on adding entries.
        KillTimer(nIDEvent);
    }
    afx_msg void OnButton() { log.push_back("button"); }
    afx_msg void OnMenuCmd() { log.push_back("menu"); }
    afx_msg void OnUpdateMenuCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(menuEnabled); }
    // The result 1 differs from the reflecting child's 42, so the sender can tell which handler
    // answered.
    afx_msg void OnChildNotify(NMHDR*, LRESULT* pResult) {
        log.push_back("parent-notify");
        *pResult = 1;
    }
    // The sum depends on both parameters, so a right answer shows that the message came through
    // the map with both intact.
    afx_msg LRESULT OnUser(WPARAM w, LPARAM l) { return (LRESULT)(w + l); }
    afx_msg LRESULT OnSetText(WPARAM, LPARAM l) {
        log.push_back("settext " + Narrow((LPCWSTR)l));
        return Default(); // the window keeps its text
    }
    // The last call a window object gets, after its handle has been detached. Nothing may touch
    // the members after the delete, so the log entry and the count come first. With autoDelete set
    // the object must come from new.
    void PostNcDestroy() override {
        log.push_back("postncdestroy");
        if (autoDelete) {
            ++deleted;
            delete this;
        }
    }
    DECLARE_MESSAGE_MAP()
};
int CTrackWnd::deleted = 0;

// Both button ids lead to the same handler, so the reflection test can use the button entry to see
// whether the child's click was passed on.
BEGIN_MESSAGE_MAP(CTrackWnd, CWnd)
ON_WM_NCCREATE()
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEWHEEL()
ON_WM_TIMER()
ON_BN_CLICKED(IDC_BUTTON, OnButton)
ON_BN_CLICKED(IDC_CHILD, OnButton)
ON_COMMAND(ID_MENU_CMD, OnMenuCmd)
ON_UPDATE_COMMAND_UI(ID_MENU_CMD, OnUpdateMenuCmd)
ON_NOTIFY(NM_TEST, IDC_CHILD, OnChildNotify)
ON_MESSAGE(WM_USER + 5, OnUser)
ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

// A child control class that handles its own notifications.
class CReflectingChild : public CWnd {
public:
    // The answer given to the framework: TRUE keeps the click here, FALSE lets it go on to the
    // parent's map.
    BOOL handleClick = TRUE;
    int clicks = 0, notifies = 0;

protected:
    afx_msg BOOL OnReflectedClick() {
        ++clicks;
        return handleClick;
    }
    // This form of reflection has no way to pass the message on, so the parent does not see it.
    afx_msg void OnReflectedNotify(NMHDR*, LRESULT* pResult) {
        ++notifies;
        *pResult = 42;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingChild, CWnd)
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnReflectedClick)
ON_NOTIFY_REFLECT(NM_TEST, OnReflectedNotify)
END_MESSAGE_MAP()

CTrackWnd* MakeTop(CTrackWnd* w = nullptr, const char16_t* title = u"top") {
    if (!w) w = new CTrackWnd;
    // The function returns a value, so the check is an EXPECT: an ASSERT can only be used where
    // the function returns void.
    EXPECT_TRUE(w->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                            100, 400, 300, nullptr, nullptr));
    return w;
}

TEST(Wnd, CreationRunsThroughTheMapAndDestructionDetaches) {
    CTrackWnd w;
    MakeTop(&w, u"first");
    ASSERT_NE(w.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(w.m_hWnd), &w);
    // The class's window procedure was replaced by the framework's shared one, which finds the
    // object by its handle and runs its map.
    EXPECT_EQ((WNDPROC)GetWindowLongPtrW(w.m_hWnd, GWLP_WNDPROC), AfxGetAfxWndProc());
    ASSERT_GE(w.log.size(), 2u);
    EXPECT_EQ(w.log[0], "nccreate-attached"); // attached before its first message
    EXPECT_NE(std::find(w.log.begin(), w.log.end(), "create first"), w.log.end());

    CRect client;
    w.GetClientRect(&client);
    // Drops the entries from creation, so that a size entry found below can only come from the
    // move.
    w.log.clear();
    w.MoveWindow(100, 100, 500, 400);
    CRect after;
    w.GetClientRect(&after);
    // WM_SIZE carries the client size and not the 500 by 400 of the whole window, so the expected
    // text is built from the client rectangle read after the move.
    std::string size = "size 0 " + std::to_string(after.Width()) + "x" + std::to_string(after.Height());
    EXPECT_NE(std::find(w.log.begin(), w.log.end(), size), w.log.end());

    // Kept because the object's own handle is null after destruction, and the map is then asked
    // for the old value.
    HWND h = w.m_hWnd;
    w.log.clear();
    EXPECT_TRUE(w.DestroyWindow());
    EXPECT_EQ(w.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    std::vector<std::string> want{"destroy", "postncdestroy"};
    EXPECT_EQ(w.log, want);
}

TEST(Wnd, FailedCreationAndSelfDeletingWindows) {
    CTrackWnd failing;
    failing.failCreate = true;
    EXPECT_FALSE(failing.CreateEx(0, AFX_WND, u"x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(failing.m_hWnd, nullptr);
    // Even a window that fails in creation goes through the full end, so cleanup placed in
    // PostNcDestroy also runs then.
    EXPECT_EQ(failing.log.back(), "postncdestroy");

    // A handler's exception is reported, and the creation fails.
    RecordBoxes boxes;
    CTrackWnd throwing;
    throwing.throwOnCreate = true;
    EXPECT_FALSE(throwing.CreateEx(0, AFX_WND, u"x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // The exception does not leave CreateEx: the user is told in one box and the caller sees only
    // FALSE.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, u"A required resource was unavailable.");

    CTrackWnd::deleted = 0;
    auto* self = new CTrackWnd;
    self->autoDelete = true;
    MakeTop(self);
    // Copied now because self is deleted by the call below and must not be read afterwards.
    HWND h = self->m_hWnd;
    ::DestroyWindow(h); // destroyed from outside: the object still goes
    EXPECT_EQ(CTrackWnd::deleted, 1);
    EXPECT_FALSE(IsWindow(h));
}

TEST(Wnd, FromHandleGivesTemporariesUntilTheTempMapIsDeleted) {
    CTrackWnd w;
    MakeTop(&w);
    // Made with the plain system call, so no permanent object belongs to this window.
    HWND plain = CreateWindowExW(0, AFX_WND, u"plain", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, w.m_hWnd,
                                 (HMENU)IDC_OTHER, nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    CWnd* t1 = CWnd::FromHandle(plain);
    CWnd* t2 = w.GetDlgItem(IDC_OTHER);
    EXPECT_EQ(t1, t2); // one temporary per window
    EXPECT_EQ(t1->m_hWnd, plain);
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    EXPECT_EQ(CWnd::FromHandle(w.m_hWnd), &w); // the permanent object wins
    EXPECT_EQ(t1->GetParent(), &w);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);

    // From here on t1 and t2 point to deleted objects; only the handle may still be used.
    CWnd::DeleteTempMap();
    EXPECT_TRUE(IsWindow(plain)); // deleting a temporary leaves its window
    CWnd* t3 = CWnd::FromHandle(plain);
    EXPECT_EQ(t3->m_hWnd, plain);

    // The free getter takes a pointer that may be null (a member call
    // through null would be undefined).
    std::vector<CWnd*> maybe{nullptr, &w};
    EXPECT_EQ(qx::SafeHwnd(maybe[0]), nullptr);
    EXPECT_EQ(qx::SafeHwnd(maybe[1]), w.m_hWnd);
    w.DestroyWindow();
}

TEST(Wnd, SubclassingPutsTheMapBeforeTheOriginalProcedure) {
    CTrackWnd parent;
    MakeTop(&parent);
    HWND edit = MakeControl(&parent, u"TestEdit", IDC_OTHER);
    CTrackWnd sub;
    // Finds the control by its id in the parent, attaches the object and puts the framework's
    // procedure in front of the control's own.
    ASSERT_TRUE(sub.SubclassDlgItem(IDC_OTHER, &parent));
    EXPECT_EQ(sub.m_hWnd, edit);
    EXPECT_EQ(sub.SendMessage(WM_USER + 5, 2, 3), 5);
    // Setting the text sends WM_SETTEXT, so the map sees it first and logs it; Default then passes
    // the same message to the control's own procedure, which stores the text.
    sub.SetWindowText(u"hello");
    EXPECT_EQ(sub.log.back(), "settext hello");
    EXPECT_EQ(TextOf(edit), u"hello");
    // The original procedure still answers its own messages.
    sub.SendMessage(BM_SETCHECK, 1);
    EXPECT_EQ(sub.SendMessage(BM_GETCHECK), 1);

    CTrackWnd second;
    // The handle already belongs to sub, and a second object would break the one-to-one map
    // between handles and objects.
    EXPECT_FALSE(second.SubclassWindow(edit)); // one object per window

    EXPECT_EQ(sub.UnsubclassWindow(), edit);
    EXPECT_NE((WNDPROC)GetWindowLongPtrW(edit, GWLP_WNDPROC), AfxGetAfxWndProc());
    // The same message gave 5 while the map was in front; the control's own procedure does not
    // know it and answers 0.
    EXPECT_EQ(SendMessageW(edit, WM_USER + 5, 2, 3), 0);
    parent.DestroyWindow();
}

namespace wnd_test {
namespace {

// A page window that keeps an object on one of its controls.
struct CPageWithControl : CWnd {
    // A member is destroyed before its CWnd base, so this object ends while the page's window
    // still exists.
    CWnd m_Control;
};

// Deletes its page (and so the page's control object) when it is destroyed,
// as a frame deletes the pages it made.
class CPageHolder : public CWnd {
public:
    CPageWithControl* m_pPage = nullptr;

protected:
    afx_msg void OnDestroy() {
        // WM_DESTROY reaches a parent while its children still exist, so the page and its control
        // are still live windows when their objects are deleted here.
        delete m_pPage;
        m_pPage = nullptr;
        CWnd::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPageHolder, CWnd)
ON_WM_DESTROY()
END_MESSAGE_MAP()

} // namespace
} // namespace wnd_test

TEST(Wnd, ObjectsDeletedWhileTheirParentIsDestroyedEndTheirControls) {
    using wnd_test::CPageHolder;
    // The count is compared with its value at the start, so controls left by other tests do not
    // matter.
    const int before = ControlState::live;
    CPageHolder holder;
    ASSERT_TRUE(holder.CreateEx(0, AfxRegisterWndClass(0), u"holder", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200,
                                nullptr, nullptr));
    holder.m_pPage = new wnd_test::CPageWithControl;
    CWnd& page = *holder.m_pPage;
    ASSERT_TRUE(page.CreateEx(0, AfxRegisterWndClass(0), u"page", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200,
                              holder.m_hWnd, (HMENU)1));
    HWND control = MakeControl(&page, u"TestEdit", IDC_OTHER);
    // The object now stands in front of the control's procedure. When the object is deleted, that
    // procedure must still get the last message, or the state counted by live would remain.
    ASSERT_TRUE(holder.m_pPage->m_Control.SubclassWindow(control));
    EXPECT_EQ(ControlState::live, before + 1);

    ASSERT_TRUE(holder.DestroyWindow());
    EXPECT_EQ(holder.m_pPage, nullptr);
    EXPECT_FALSE(IsWindow(control));
    // The control's own procedure saw its WM_NCDESTROY and freed its state.
    EXPECT_EQ(ControlState::live, before);
}

TEST(Wnd, ControlNotificationsAreReflectedToTheirControl) {
    CTrackWnd parent;
    MakeTop(&parent);
    CReflectingChild child;
    ASSERT_TRUE(child.Create(AFX_WND, u"child", WS_VISIBLE, CRect(0, 0, 50, 20), &parent, IDC_CHILD));
    HWND button = MakeControl(&parent, u"TestButton", IDC_BUTTON);

    // A plain control's click reaches the parent's map.
    SendMessageW(parent.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_BUTTON, BN_CLICKED), (LPARAM)button);
    EXPECT_EQ(parent.log.back(), "button");

    // The reflecting child takes its own click...
    parent.log.clear();
    SendMessageW(parent.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_CHILD, BN_CLICKED), (LPARAM)child.m_hWnd);
    EXPECT_EQ(child.clicks, 1);
    // The parent has an entry for this id as well, so an empty log shows that the child was asked
    // first and kept the click.
    EXPECT_TRUE(parent.log.empty());
    // ...unless its handler passes it on.
    child.handleClick = FALSE;
    SendMessageW(parent.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_CHILD, BN_CLICKED), (LPARAM)child.m_hWnd);
    EXPECT_EQ(child.clicks, 2);
    // Now both ran: the child counted its second click and the parent logged its first.
    ASSERT_EQ(parent.log.size(), 1u);
    EXPECT_EQ(parent.log.back(), "button");

    // WM_NOTIFY: the child's reflected handler answers; the parent's does not run.
    NMHDR hdr{child.m_hWnd, IDC_CHILD, NM_TEST};
    EXPECT_EQ(SendMessageW(parent.m_hWnd, WM_NOTIFY, IDC_CHILD, (LPARAM)&hdr), 42);
    EXPECT_EQ(child.notifies, 1);
    // The one entry is the click from before; the notification added nothing.
    EXPECT_EQ(parent.log.size(), 1u);

    // From a window without an object the parent's ON_NOTIFY answers.
    NMHDR other{button, IDC_CHILD, NM_TEST};
    // The parent's ON_NOTIFY entry is bound to IDC_CHILD, so the button takes on that id to match.
    // Its handle has no reflecting map, so the parent answers with 1.
    SetWindowLongW(button, GWL_ID, IDC_CHILD);
    EXPECT_EQ(SendMessageW(parent.m_hWnd, WM_NOTIFY, IDC_CHILD, (LPARAM)&other), 1);
    EXPECT_EQ(parent.log.back(), "parent-notify");
    parent.DestroyWindow();
}

TEST(Wnd, MenuCommandsDisabledByTheirUpdateHandlerDoNotRun) {
    CTrackWnd w;
    MakeTop(&w);
    w.SendMessage(WM_COMMAND, ID_MENU_CMD);
    EXPECT_EQ(w.log.back(), "menu");
    w.log.clear();
    w.menuEnabled = false;
    // The update handler is asked before the command runs. The command handler is the same as
    // before, so only the disabled state can have stopped it.
    w.SendMessage(WM_COMMAND, ID_MENU_CMD);
    EXPECT_TRUE(w.log.empty());
    w.DestroyWindow();
}

TEST(Wnd, UpdateDialogControlsEnablesByHandlers) {
    CTrackWnd w;
    MakeTop(&w);
    HWND withHandler = MakeControl(&w, u"TestButton", IDC_BUTTON);
    HWND without = MakeControl(&w, u"TestButton", IDC_OTHER);
    HWND autoCheck = MakeControl(&w, u"TestButton", 1004, BS_AUTOCHECKBOX);
    HWND edit = MakeControl(&w, u"TestEdit", 1005);
    // Starts disabled, so finding it enabled below shows that the update turned it on because the
    // parent has a click handler for its id.
    EnableWindow(withHandler, FALSE);
    w.UpdateDialogControls(&w, TRUE);
    EXPECT_TRUE(IsWindowEnabled(withHandler));
    EXPECT_FALSE(IsWindowEnabled(without));
    EXPECT_TRUE(IsWindowEnabled(autoCheck)); // check boxes stay
    EXPECT_TRUE(IsWindowEnabled(edit));      // only buttons are disabled for lack of a handler
    w.DestroyWindow();
}

TEST(Wnd, InjectedInputReachesHandlersInClientCoordinates) {
    CTrackWnd w;
    MakeTop(&w);
    w.SetFocus();
    Pump();
    CPoint pt(30, 40);
    // Injected input is given in screen coordinates; the handler must get back the 30,40 that went
    // in here.
    w.ClientToScreen(&pt);
    w.log.clear();
    qx::ui::InjectMouse(pt, qx::ui::MouseButton::Left, qx::ui::MouseAction::Down);
    qx::ui::InjectMouse(pt, qx::ui::MouseButton::Left, qx::ui::MouseAction::Up);
    qx::ui::InjectMouse(pt, qx::ui::MouseButton::None, qx::ui::MouseAction::Wheel, 0, -WHEEL_DELTA);
    Pump();
    // The button release has no map entry and leaves no line. The wheel step is the negated
    // WHEEL_DELTA, hence -120.
    std::vector<std::string> want{"ldown 30,40 L", "wheel -120"};
    EXPECT_EQ(w.log, want);

    w.log.clear();
    w.SetTimer(77, 10, nullptr);
    DWORD start = GetTickCount();
    // Messages are dispatched until the timer's handler writes to the log, or until five seconds
    // have passed.
    while (w.log.empty() && GetTickCount() - start < 5000) {
        MSG m;
        if (GetMessageW(&m, nullptr, 0, 0)) DispatchMessageW(&m);
    }
    ASSERT_FALSE(w.log.empty());
    EXPECT_EQ(w.log[0], "timer 77");
    w.DestroyWindow();
}

TEST(Wnd, DialogItemHelpers) {
    CTrackWnd w;
    MakeTop(&w);
    MakeControl(&w, u"TestEdit", IDC_OTHER);
    // A text that cannot be converted gives 0 with ok FALSE, so a caller needs ok to tell it from
    // a real zero. Spaces around the number are allowed, trailing letters are not. 2147483648 is
    // one more than a signed int holds, while 4294967295 is the largest unsigned value and still
    // passes.
    struct Case {
        const char16_t* text;
        BOOL isSigned;
        UINT value;
        BOOL ok;
    } cases[] = {
        {u"42", TRUE, 42, TRUE},         {u"  -17 ", TRUE, (UINT)-17, TRUE},
        {u"-17", FALSE, 0, FALSE},       {u"12abc", TRUE, 0, FALSE},
        {u"", TRUE, 0, FALSE},           {u"4294967295", FALSE, 4294967295u, TRUE},
        {u"2147483648", TRUE, 0, FALSE},
    };
    for (const Case& c : cases) {
        w.SetDlgItemText(IDC_OTHER, c.text);
        // Neither TRUE nor FALSE, so the check below fails if the call leaves it unwritten.
        BOOL ok = -1;
        EXPECT_EQ(w.GetDlgItemInt(IDC_OTHER, &ok, c.isSigned), c.value) << Narrow(c.text);
        EXPECT_EQ(ok, c.ok) << Narrow(c.text);
    }
    w.SetDlgItemInt(IDC_OTHER, (UINT)-5, TRUE);
    CString text;
    // The result is the length of the text: with the signed flag the value is written as two
    // characters and not as 4294967291.
    EXPECT_EQ(w.GetDlgItemText(IDC_OTHER, text), 2);
    EXPECT_EQ(text, u"-5");

    MakeControl(&w, u"TestRadio", 2001);
    MakeControl(&w, u"TestRadio", 2002);
    MakeControl(&w, u"TestRadio", 2003);
    // The first two ids give the range to clear and the third the button to check.
    w.CheckRadioButton(2001, 2003, 2002);
    EXPECT_EQ(w.GetCheckedRadioButton(2001, 2003), 2002);
    EXPECT_EQ(w.IsDlgButtonChecked(2001), 0u);
    w.DestroyWindow();
}

TEST(Wnd, CenterWindowCentresAChildInItsParent) {
    CTrackWnd w;
    MakeTop(&w);
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, u"c", WS_VISIBLE, CRect(0, 0, 100, 50), &w, IDC_OTHER));
    child.CenterWindow();
    CRect client, r;
    w.GetClientRect(&client);
    child.GetWindowRect(&r);
    // The child's rectangle was read in screen coordinates; the expected position is counted from
    // the parent's client corner. In a client area 390 wide, for example, the left edge would be
    // at 145.
    w.ScreenToClient(&r);
    EXPECT_EQ(r.left, (client.Width() - 100) / 2);
    EXPECT_EQ(r.top, (client.Height() - 50) / 2);
    w.DestroyWindow();
    EXPECT_EQ(child.m_hWnd, nullptr); // destroyed with its parent, detached
}

TEST(Wnd, CenterWindowCentresAPopupOnItsOwnerOrOnTheGivenWindow) {
    CTrackWnd owner;
    MakeTop(&owner);
    CWnd other;
    ASSERT_TRUE(
        other.CreateEx(0, AFX_WND, u"other", WS_POPUP | WS_VISIBLE, 600, 400, 200, 100, nullptr, nullptr));
    CWnd popup;
    ASSERT_TRUE(
        popup.CreateEx(0, AFX_WND, u"p", WS_POPUP | WS_VISIBLE, 0, 0, 100, 50, owner.m_hWnd, nullptr));
    // With no window given the popup goes to its owner; with one given, that window wins over the
    // owner.
    const struct {
        CWnd* alternate;
        CWnd* expectedCentre;
    } cases[] = {{nullptr, &owner}, {&other, &other}};
    for (const auto& c : cases) {
        popup.CenterWindow(c.alternate);
        // The middle of the client area (below the owner's caption).
        CRect centre, r;
        c.expectedCentre->GetClientRect(&centre);
        c.expectedCentre->ClientToScreen(&centre);
        popup.GetWindowRect(&r);
        EXPECT_EQ(r.CenterPoint(), centre.CenterPoint()) << (c.alternate ? "given window" : "owner");
    }
    // Over an owner below the desktop's panel it stays within the work area.
    const RECT work = qx::WorkArea();
    qx::SetWorkArea(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) - 40});
    // The owner's middle lies at least 10 above the screen's bottom when its caption is left out
    // of account, so a centred popup 50 high would reach about 15 below the screen. It has to move
    // up to the work area's edge, 40 above the bottom.
    owner.SetWindowPos(nullptr, 100, GetSystemMetrics(SM_CYSCREEN) - 60, 200, 100, SWP_NOZORDER);
    popup.CenterWindow();
    CRect r;
    popup.GetWindowRect(&r);
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN) - 40);
    // The work area is shared by the whole program, so the saved one is put back for the tests
    // that follow.
    qx::SetWorkArea(work);
    popup.DestroyWindow();
    other.DestroyWindow();
    owner.DestroyWindow();
}

// A parent whose PreTranslateMessage eats key messages of its children.
class CEatKeys : public CWnd {
public:
    int eaten = 0;
    // TRUE means the message is used up and must not be dispatched; FALSE lets it go on. Only key
    // presses are eaten, so other messages show the second case.
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_KEYDOWN) {
            ++eaten;
            return TRUE;
        }
        return FALSE;
    }
};

TEST(Wnd, PreTranslateWalksFromTheTargetToItsParents) {
    CEatKeys top;
    ASSERT_TRUE(top.CreateEx(0, AFX_WND, u"t", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, u"c", WS_VISIBLE, CRect(0, 0, 10, 10), &top, 1));
    // Built by hand and addressed to the child, so the walk starts there. The plain child does not
    // take the key, and the walk goes on to the parent, which does.
    MSG m{child.m_hWnd, WM_KEYDOWN, VK_F5, 0, 0, {0, 0}};
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(top.m_hWnd, &m));
    EXPECT_EQ(top.eaten, 1);
    // The same walk with a message that neither window takes must report FALSE, so that normal
    // dispatch would follow.
    m.message = WM_CHAR;
    EXPECT_FALSE(CWnd::WalkPreTranslateTree(top.m_hWnd, &m));
    top.DestroyWindow();
}

} // namespace
