// The application object: its message loop and idle work, command routing
// from a view through its frame to the application, the profile in the
// registry store, the recent-file list, message boxes, the wait cursor and
// user-interface threads.
#include "mfccore_test_support.h"

#include "testkit/lock_holder.h"
#include "win/codepage.h"
#include "win/lock_wait.h"
#include "win/registry_failures.h"
#include "win/resources.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <unistd.h>

using namespace mfctest;

namespace {

// Each command id has an entry in one map alone: ID_VIEW_CMD in the view's, ID_FRAME_CMD in the
// frame's, ID_APP_CMD in the application's. A log entry therefore tells which object the routing
// reached.
enum { ID_APP_CMD = 32600, ID_FRAME_CMD = 32601, ID_VIEW_CMD = 32602, IDS_TEST_PROMPT = 61000 };

const qx::StringTableEntry kStrings[] = {{IDS_TEST_PROMPT, u"Delete the %1 records?"}};
QX_STRING_TABLE(kStrings);

// Stands in for a real application. It records what reaches it in log and counts the idle passes,
// while the base class does the real work. The map sends ID_APP_EXIT to the inherited OnAppExit,
// which the Run test depends on.
class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp(u"MfcCoreTestApp") {}
    std::vector<std::string> log;
    int idleCalls = 0;
    BOOL OnIdle(LONG lCount) override {
        ++idleCalls;
        return CWinApp::OnIdle(lCount);
    }
    // Only null or non-null matters to the caller here: null means the file could not be opened.
    // The non-null result is the application's own address under another type, so it must not be
    // used as a document.
    CDocument* OpenDocumentFile(LPCTSTR name) override {
        log.push_back("open " + Narrow(name));
        return CString(name).Find(u"missing") >= 0 ? nullptr : reinterpret_cast<CDocument*>(this);
    }

protected:
    afx_msg void OnAppCmd() { log.push_back("app"); }
    afx_msg void OnUpdateAppCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
ON_COMMAND(ID_APP_CMD, OnAppCmd)
ON_UPDATE_COMMAND_UI(ID_APP_CMD, OnUpdateAppCmd)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

// A view and a frame that route commands as the document/view frames do:
// the active view first, then the frame, then the application.
class CTestView : public CWnd {
public:
    // Must be set before ID_VIEW_CMD can arrive, since the handler does not check it. The routing
    // test points it at the frame's log, so that one list shows the order of view and frame.
    std::vector<std::string>* log = nullptr;

protected:
    afx_msg void OnViewCmd() { log->push_back("view"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestView, CWnd)
ON_COMMAND(ID_VIEW_CMD, OnViewCmd)
END_MESSAGE_MAP()

class CTestFrame : public CWnd {
public:
    // May stay null, and the route then starts at the frame, as in the Run test.
    CTestView* m_pView = nullptr;
    std::vector<std::string> log;
    int idleUpdates = 0;
    bool exitWhenIdle = false;
    // The first object that handles the command ends the walk with TRUE. Update requests take the
    // same path as the commands themselves, so DoUpdate on the frame also finds handlers in the
    // view and the application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
        if (m_pView && m_pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
        if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
        CWinApp* app = AfxGetApp();
        return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

protected:
    afx_msg void OnFrameCmd() { log.push_back("frame"); }
    // The first idle pass asks the application to exit.
    afx_msg void OnIdleUpdateCmdUI() {
        // The count goes up on each pass, whatever the flag, but only the first pass posts, so the
        // exit command is queued once. It is posted and not sent, so this handler returns before
        // the window starts to close.
        if (++idleUpdates == 1 && exitWhenIdle) PostMessage(WM_COMMAND, ID_APP_EXIT);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestFrame, CWnd)
ON_COMMAND(ID_FRAME_CMD, OnFrameCmd)
ON_MESSAGE_VOID(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

TEST(WinApp, CommandsRouteFromTheViewThroughTheFrameToTheApplication) {
    CTestApp app;
    // Constructing the object is enough to make it the current application; the frame's OnCmdMsg
    // finds it through AfxGetApp.
    EXPECT_EQ(AfxGetApp(), &app);
    CTestFrame frame;
    ASSERT_TRUE(frame.CreateEx(0, AFX_WND, u"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                               nullptr, nullptr));
    CTestView view;
    view.log = &frame.log;
    ASSERT_TRUE(view.Create(nullptr, u"view", WS_VISIBLE, CRect(0, 0, 100, 100), &frame, AFX_IDW_PANE_FIRST));
    frame.m_pView = &view;
    app.m_pMainWnd = &frame;
    EXPECT_EQ(AfxGetMainWnd(), &frame);

    // Menu commands arrive at the frame.
    for (UINT id : {ID_VIEW_CMD, ID_FRAME_CMD, ID_APP_CMD})
        frame.SendMessage(WM_COMMAND, id);
    // The application's command leaves no trace here, because neither the view nor the frame has
    // an entry for it.
    std::vector<std::string> frameLog{"view", "frame"};
    EXPECT_EQ(frame.log, frameLog);
    std::vector<std::string> appLog{"app"};
    EXPECT_EQ(app.log, appLog);

    // A command nobody handles is disabled when asked.
    CTestCmdUI state;
    // No map in the route has an entry for 32699, so the walk ends with FALSE and DoUpdate, asked
    // with TRUE to disable unhandled items, turns it off.
    state.m_nID = 32699;
    state.DoUpdate(&frame, TRUE);
    EXPECT_FALSE(state.m_bEnabled);
    state.m_nID = ID_VIEW_CMD;
    // The same object is used again and was just disabled, so the flag is set back by hand. The
    // view has a command handler for this id but no update handler, and that alone must leave the
    // item enabled.
    state.m_bEnabled = TRUE;
    state.DoUpdate(&frame, TRUE);
    EXPECT_TRUE(state.m_bEnabled);
    // The application lets go of the frame before the window ends, because the end of a main
    // window also ends the message loop, as the next test shows.
    app.m_pMainWnd = nullptr;
    frame.DestroyWindow();
}

TEST(WinApp, RunIdlesUpdatesTheMainWindowAndEndsWithIt) {
    CTestApp app;
    // The frame does not delete itself when its window ends, so its counters can still be read
    // after Run, and the test deletes it.
    auto* frame = new CTestFrame;
    ASSERT_TRUE(frame->CreateEx(0, AFX_WND, u"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                nullptr, nullptr));
    app.m_pMainWnd = frame;
    // ID_APP_EXIT (posted at the first idle update) closes the main window;
    // its end ends the loop.
    frame->exitWhenIdle = true;
    // The chain is: an idle pass sends the update message, the frame posts ID_APP_EXIT, the
    // command finds no entry in the frame and goes on to the application, and OnAppExit closes the
    // main window. Without that posted command Run would not return.
    int code = app.Run();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_GT(app.idleCalls, 0);
    EXPECT_GT(frame->idleUpdates, 0); // WM_IDLEUPDATECMDUI reached the main window
    EXPECT_EQ(frame->m_hWnd, nullptr);
    delete frame;
}

TEST(WinApp, ProfileRoundTripsInTheRegistryStore) {
    // Declared before the application, so it is destroyed after it and the temporary store
    // outlasts its user.
    TempRegistry reg;
    CTestApp app;
    app.SetRegistryKey(u"Quorix Test");
    EXPECT_EQ(app.GetProfileInt(u"Settings", u"Missing", 17), 17u);
    EXPECT_TRUE(app.WriteProfileInt(u"Settings", u"Count", -3));
    // The value travels as an unsigned number: -3 comes back as 4294967293, and the cast restores
    // the sign.
    EXPECT_EQ((int)app.GetProfileInt(u"Settings", u"Count", 0), -3);
    EXPECT_TRUE(app.WriteProfileString(u"Settings", u"Name", u"Line 1"));
    EXPECT_EQ(app.GetProfileString(u"Settings", u"Name"), u"Line 1");
    EXPECT_EQ(app.GetProfileString(u"Settings", u"Other", u"dflt"), u"dflt");
    // A string is not read as a number, nor a number as a string.
    EXPECT_EQ(app.GetProfileInt(u"Settings", u"Name", 5), 5u);
    // Both entries exist, so getting the default back shows that the stored type is checked and
    // not only the name.
    EXPECT_EQ(app.GetProfileString(u"Settings", u"Count", u"x"), u"x");

    // The zero in the middle and the 255 at the end show that the bytes are stored by length and
    // not cut or changed as text would be.
    BYTE data[] = {1, 2, 3, 0, 255};
    EXPECT_TRUE(app.WriteProfileBinary(u"Layout", u"Bars", data, sizeof(data)));
    LPBYTE out = nullptr;
    UINT n = 0;
    ASSERT_TRUE(app.GetProfileBinary(u"Layout", u"Bars", &out, &n));
    ASSERT_EQ(n, sizeof(data));
    EXPECT_EQ(std::vector<BYTE>(out, out + n), std::vector<BYTE>(data, data + sizeof(data)));
    // A successful GetProfileBinary hands over a new array, which the caller frees with delete[].
    delete[] out;
    EXPECT_FALSE(app.GetProfileBinary(u"Layout", u"None", &out, &n));
    // The pointer still held the freed array's address before the failed call, so null here proves
    // that failure resets it.
    EXPECT_EQ(out, nullptr);

    // Where it lives: HKCU\Software\<key>\<application>\<section>.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Quorix Test\\MfcCoreTestApp\\Settings", 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);

    // A null value deletes the entry, a null entry the section.
    EXPECT_TRUE(app.WriteProfileString(u"Settings", u"Name", nullptr));
    EXPECT_EQ(app.GetProfileString(u"Settings", u"Name", u"gone"), u"gone");
    EXPECT_TRUE(app.WriteProfileString(u"Settings", nullptr, nullptr));
    // Count was never deleted by name. It is gone because the whole section went.
    EXPECT_EQ(app.GetProfileInt(u"Settings", u"Count", 99), 99u);
}

TEST(WinApp, RecentFileListKeepsTheLastFilesFirstAndPersists) {
    TempRegistry reg;
    CString folder = u"/tmp/qx-mru";
    {
        CTestApp app;
        app.SetRegistryKey(u"Quorix Test");
        app.LoadStdProfileSettings(3);
        ASSERT_NE(app.m_pRecentFileList, nullptr);
        for (const char16_t* f : {u"/tmp/qx-mru/a.qtf", u"/tmp/qx-mru/b.qtf", u"/tmp/qx-mru/c.qtf",
                                  u"/tmp/qx-mru/b.qtf", u"/tmp/qx-mru/d.qtf"})
            app.AddToRecentFileList(f);
        // With room for three, the list grows as a; b a; c b a. Adding b again moves it to the
        // front, giving b c a, and d then pushes a out: d b c. The slashes of the given paths come
        // back as backslashes.
        CRecentFileList& mru = *app.m_pRecentFileList;
        EXPECT_EQ(mru[0], u"\\tmp\\qx-mru\\d.qtf");
        EXPECT_EQ(mru[1], u"\\tmp\\qx-mru\\b.qtf");
        EXPECT_EQ(mru[2], u"\\tmp\\qx-mru\\c.qtf");

        // A recent file that no longer opens leaves the list.
        EXPECT_TRUE(app.OnCmdMsg(ID_FILE_MRU_FILE2, CN_COMMAND, nullptr, nullptr));
        // The menu ids count from one and the list from zero, so FILE2 opens index 1.
        EXPECT_EQ(app.log.back(), "open \\tmp\\qx-mru\\b.qtf");
        // Puts a name in the first place that OpenDocumentFile refuses. After the failed open the
        // entry is removed and the rest move up: missing, b, c becomes b, c and an empty place.
        mru[0] = u"\\tmp\\missing.qtf";
        EXPECT_TRUE(app.OnCmdMsg(ID_FILE_MRU_FILE1, CN_COMMAND, nullptr, nullptr));
        EXPECT_EQ(mru[0], u"\\tmp\\qx-mru\\b.qtf");
        EXPECT_EQ(mru[2], u"");
        app.ExitInstance(); // writes the list
    }
    // The first application is gone by now, so what this one finds can only come from the store.
    CTestApp again;
    again.SetRegistryKey(u"Quorix Test");
    again.LoadStdProfileSettings(3);
    EXPECT_EQ((*again.m_pRecentFileList)[0], u"\\tmp\\qx-mru\\b.qtf");
    EXPECT_EQ((*again.m_pRecentFileList)[1], u"\\tmp\\qx-mru\\c.qtf");
    // The entry names count from one, so index 1 is stored as File2.
    EXPECT_EQ(again.GetProfileString(u"Recent File List", u"File2"), u"\\tmp\\qx-mru\\c.qtf");
}

// The end of a program while another program keeps the settings store:
// the recent-file list is among the changes tried once more and told as not
// kept, once.
TEST(WinApp, TheEndWritesTheRecentFileListWithTheHeldSettingsAndTellsOnce) {
    TempRegistry reg;
    RecordBoxes boxes;
    // Keeps the wait for the held lock to a tenth of a second, so the failing write gives up
    // quickly.
    qx::SetLockWaitBoundForTests(std::chrono::milliseconds(100));
    const std::string hive = reg.dir() + "/current-user.hive";
    CTestApp app;
    app.SetRegistryKey(u"Quorix Test");
    app.LoadStdProfileSettings(3);
    // Written while the store is still free, so this change succeeds and only the later ones meet
    // the lock.
    ASSERT_TRUE(app.WriteProfileInt(u"Settings", u"Count", 1));
    // Opening for append creates the lock file if it is absent and leaves an existing one as it
    // is; the holder then has a file to lock.
    std::ofstream(hive + ".lock", std::ios::app).close();
    auto holder =
        std::make_unique<qx::testkit::LockHolder>(hive + ".lock", qx::testkit::ForeignLock::FlockExclusive);
    ASSERT_TRUE(holder->Held());
    app.AddToRecentFileList(u"/tmp/qx-mru/kept.qtf");
    app.ExitInstance();
    ASSERT_EQ(Boxes().size(), 1u) << "told once";
    EXPECT_GE(Boxes()[0].text.Find(qx::FromUtf8(hive).c_str()), 0) << Narrow(Boxes()[0].text);
    EXPECT_GE(Boxes()[0].text.Find(u"another program keeps the file"), 0);
    app.ExitInstance();
    EXPECT_EQ(Boxes().size(), 1u) << "the end runs once";
    // The lock is released before the wait bound is set back and the store is reset, so later
    // tests start without the held file or the changes that were not kept.
    holder.reset();
    qx::SetLockWaitBoundForTests(std::chrono::milliseconds(0));
    qx::ResetRegistryStoreForTests();
}

TEST(WinApp, RecentFileDisplayNamesAreShortened) {
    CRecentFileList mru(0, u"Recent File List", u"File%d", 4, 24);
    mru.Add(u"\\work\\results\\2024\\march\\line-test.qtf");
    // The newest file goes to index 0, so the long path added before it moves to index 1.
    mru.Add(u"\\data\\x.qtf");
    CString name;
    ASSERT_TRUE(mru.GetDisplayName(name, 1, nullptr, 0));
    // The full path has 38 characters and the limit is 24. Leaving out the folders after the root
    // gives exactly 24, so the last folder and the file name still fit.
    EXPECT_EQ(Narrow(name), "\\...\\march\\line-test.qtf");
    EXPECT_LE(name.GetLength(), 24);
    ASSERT_TRUE(mru.GetDisplayName(name, 0, nullptr, 0));
    EXPECT_EQ(name, u"\\data\\x.qtf");
    // The 6 is the length of the folder text, including both backslashes.
    ASSERT_TRUE(mru.GetDisplayName(name, 0, u"\\data\\", 6));
    EXPECT_EQ(name, u"x.qtf"); // the current folder's files show their name only
    // The list has four places but only two are filled; an empty place has no display name.
    EXPECT_FALSE(mru.GetDisplayName(name, 2, nullptr, 0));
}

TEST(WinApp, MessageBoxesByTextAndIdAreOwnedAndCaptioned) {
    RecordBoxes boxes;
    CTestApp app;
    app.InitApplication();
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, AFX_WND, u"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                              nullptr));
    app.m_pMainWnd = &main;
    BoxAnswer() = IDNO;
    EXPECT_EQ(AfxMessageBox(u"Save?", MB_YESNO), IDNO);
    CString prompt;
    // Loads the text by its id from the string table above and puts 12 in place of %1.
    AfxFormatString1(prompt, IDS_TEST_PROMPT, u"12");
    AfxMessageBox(prompt, MB_OK | MB_ICONSTOP);
    AfxMessageBox(AFX_IDP_PARSE_INT);
    ASSERT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(Boxes()[0].caption, u"MfcCoreTestApp");
    EXPECT_EQ(Boxes()[0].owner, main.m_hWnd);
    EXPECT_EQ(Boxes()[0].type, (UINT)(MB_YESNO | MB_ICONQUESTION)); // an icon is added when none is given
    EXPECT_EQ(Boxes()[1].text, u"Delete the 12 records?");
    EXPECT_EQ(Boxes()[1].type, (UINT)(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(Boxes()[2].text, u"Please enter an integer.");
    // The third call gave only an id, so its text comes from the framework's strings and its type
    // from the defaults.
    EXPECT_EQ(Boxes()[2].type, (UINT)(MB_OK | MB_ICONEXCLAMATION));
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

TEST(WinApp, WaitCursorNestsAndRestores) {
    CTestApp app;
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, AFX_WND, u"w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    SetCursor(arrow);
    {
        CWaitCursor outer;
        EXPECT_EQ(qx::ui::CurrentCursor(), LoadCursorW(nullptr, IDC_WAIT));
        {
            CWaitCursor inner;
            // Plays the part of code that changes the cursor during a wait; Restore must bring the
            // wait cursor back without starting another level.
            SetCursor(arrow);
            inner.Restore();
            EXPECT_EQ(qx::ui::CurrentCursor(), LoadCursorW(nullptr, IDC_WAIT));
        }
        EXPECT_EQ(qx::ui::CurrentCursor(), LoadCursorW(nullptr, IDC_WAIT)); // still waiting
        // The windows of the program show it while the mouse moves over them.
        SetCursor(arrow);
        EXPECT_TRUE(w.SendMessage(WM_SETCURSOR, (WPARAM)w.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
        EXPECT_EQ(qx::ui::CurrentCursor(), LoadCursorW(nullptr, IDC_WAIT));
        // The inner object's end took the count from 2 to 1, so only the outer one still holds the
        // wait cursor.
        EXPECT_EQ(app.m_nWaitCursorCount, 1);
    }
    EXPECT_EQ(qx::ui::CurrentCursor(), arrow);
    w.DestroyWindow();
}

// A user-interface thread whose map takes thread messages.
class CWorkerUiThread : public CWinThread {
    // AfxBeginThread gets only the runtime class and creates the object itself, which needs the
    // dynamic-creation support.
    DECLARE_DYNCREATE(CWorkerUiThread)

public:
    // The thread writes it and the test reads it, hence atomic.
    static std::atomic<int> sum;
    // TRUE lets the thread enter its message loop; with FALSE it would end at once.
    BOOL InitInstance() override { return TRUE; }

protected:
    afx_msg void OnAdd(WPARAM w, LPARAM) {
        sum += (int)w;
        // A zero adds nothing and serves as the stop signal; the 5 becomes the thread's exit code.
        if (w == 0) PostQuitMessage(5);
    }
    DECLARE_MESSAGE_MAP()
};
std::atomic<int> CWorkerUiThread::sum{0};
IMPLEMENT_DYNCREATE(CWorkerUiThread, CWinThread)
BEGIN_MESSAGE_MAP(CWorkerUiThread, CWinThread)
ON_THREAD_MESSAGE(WM_APP + 1, OnAdd)
END_MESSAGE_MAP()

TEST(WinApp, UserInterfaceThreadsHandleThreadMessages) {
    CWinThread* t =
        AfxBeginThread(RUNTIME_CLASS(CWorkerUiThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(t, nullptr);
    // Must be set while the thread is still suspended. Otherwise the object would delete itself
    // when the thread ends, and the handle read below would belong to a deleted object.
    t->m_bAutoDelete = FALSE;
    t->ResumeThread();
    // The thread's queue exists once it waits for messages; post until taken.
    DWORD start = GetTickCount();
    // The loop stops at the first post that succeeds, so the 3 is counted once. The unsigned
    // difference of the tick counts stays right even if the counter wraps.
    while (!PostThreadMessageW(t->m_nThreadID, WM_APP + 1, 3, 0) && GetTickCount() - start < 5000)
        Sleep(5);
    PostThreadMessageW(t->m_nThreadID, WM_APP + 1, 4, 0);
    // A message outside the map goes through PreTranslateMessage to the
    // thread's loop; the thread has no main window.
    PostThreadMessageW(t->m_nThreadID, WM_APP + 2, 100, 0);
    PostThreadMessageW(t->m_nThreadID, WM_APP + 1, 0, 0);
    ASSERT_EQ(WaitForSingleObject(t->m_hThread, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(t->m_hThread, &code);
    EXPECT_EQ(code, 5u);
    // Messages are taken in the order posted, so 3 and 4 are added before the 0 stops the loop.
    // The 100 has no map entry; had it reached OnAdd, the sum would be 107.
    EXPECT_EQ(CWorkerUiThread::sum.load(), 7);
    delete t;
}

} // namespace
