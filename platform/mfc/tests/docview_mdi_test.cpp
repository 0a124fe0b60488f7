// The sample MDI application: documents made and closed through the
// frames, menu merging and the Window list, save and open through the file
// prompt, the recent-file list, the save prompt on close, command routing
// and menu item states.
#include "docview_sample.h"
#include "testkit/small_disk.h"
#include "testkit/testkit.h"
#include "ui/commdlg.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <fstream>

using namespace mfctest;

namespace docview {

const qx::StringTableEntry kStrings[] = {
    {IDR_MAINFRAME, u"Sample"},
    {IDR_TRACETYPE, u"\nTrace\nTrace\nTrace Files (*.trc)\n.trc\nSample.Trace\nTrace File"},
    {ID_EDIT_MARK, u"Marks the trace\nMark"},
};
QX_STRING_TABLE(kStrings);

const qx::MenuEntry kMainMenu[] = {
    qx::Popup(u"&File"),
    qx::Item(u"&New", ID_FILE_NEW),
    qx::Item(u"&Open...", ID_FILE_OPEN),
    qx::Item(u"E&xit", ID_APP_EXIT),
    qx::EndPopup(),
};
QX_MENU(IDR_MAINFRAME, kMainMenu);

const qx::MenuEntry kTraceMenu[] = {
    qx::Popup(u"&File"),
    qx::Item(u"&New", ID_FILE_NEW),
    qx::Item(u"&Open...", ID_FILE_OPEN),
    qx::Item(u"&Save", ID_FILE_SAVE),
    qx::Item(u"Save &As...", ID_FILE_SAVE_AS),
    qx::Item(u"&Close", ID_FILE_CLOSE),
    qx::Item(u"Recent File", ID_FILE_MRU_FILE1, MF_GRAYED),
    qx::EndPopup(),
    qx::Popup(u"&Edit"),
    qx::Item(u"&Mark", ID_EDIT_MARK),
    qx::Item(u"&Nobody", ID_NOBODY),
    qx::EndPopup(),
    qx::Popup(u"&Window"),
    qx::Item(u"&New Window", ID_WINDOW_NEW),
    qx::Item(u"&Cascade", ID_WINDOW_CASCADE),
    qx::Item(u"&Tile", ID_WINDOW_TILE_HORZ),
    qx::EndPopup(),
};
QX_MENU(IDR_TRACETYPE, kTraceMenu);

const ACCEL kTraceAccel[] = {{FVIRTKEY | FCONTROL, 'M', ID_EDIT_MARK}};
QX_ACCELERATORS(IDR_TRACETYPE, kTraceAccel);

IMPLEMENT_DYNCREATE(CTraceDoc, CDocument)
BEGIN_MESSAGE_MAP(CTraceDoc, CDocument)
ON_COMMAND(ID_EDIT_MARK, OnMark)
ON_UPDATE_COMMAND_UI(ID_EDIT_MARK, OnUpdateMark)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CTraceView, CView)
IMPLEMENT_DYNCREATE(CTraceChild, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CSampleApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 15, CWinApp::OnOpenRecentFile)
END_MESSAGE_MAP()

std::vector<Prompt>& Prompts() {
    static std::vector<Prompt> p;
    return p;
}

void AnswerFileDialog(const CString& name) {
    qx::testkit::OnNextModal([name](HWND dlg) {
        Prompt p;
        p.caption = TextOf(dlg);
        p.suggested = TextOf(::GetDlgItem(dlg, edt1));
        HWND types = ::GetDlgItem(dlg, cmb1);
        for (int i = 0, n = (int)::SendMessageW(types, CB_GETCOUNT, 0, 0); i < n; ++i) {
            WCHAR buf[128] = {};
            ::SendMessageW(types, CB_GETLBTEXT, (WPARAM)i, (LPARAM)buf);
            p.filters.push_back(buf);
        }
        Prompts().push_back(p);
        if (name.IsEmpty()) {
            qx::testkit::Click(::GetDlgItem(dlg, IDCANCEL));
            return;
        }
        ::SetDlgItemTextW(dlg, edt1, name);
        qx::testkit::Click(::GetDlgItem(dlg, IDOK));
    });
}

void SampleFixture::SetUp() {
    Prompts().clear();
    qx::testkit::Reset();
    app = std::make_unique<CSampleApp>();
    app->InitApplication();
    app->LoadStdProfileSettings(4);
    tmpl = new CMultiDocTemplate(IDR_TRACETYPE, RUNTIME_CLASS(CTraceDoc), RUNTIME_CLASS(CTraceChild),
                                 RUNTIME_CLASS(CTraceView));
    app->AddDocTemplate(tmpl);
    auto* frame = new CMainFrame;
    main = frame;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME));
    app->m_pMainWnd = main;
    main->ShowWindow(SW_SHOW);
}

void SampleFixture::TearDown() {
    EXPECT_EQ(qx::testkit::PendingAnswers(), 0u);
    for (auto& problem : qx::testkit::TakeProblems())
        ADD_FAILURE() << problem;
    if (app && app->m_pMainWnd) {
        // Nothing left to ask about.
        for (POSITION t = app->GetFirstDocTemplatePosition(); t;) {
            CDocTemplate* pTemplate = app->GetNextDocTemplate(t);
            for (POSITION d = pTemplate->GetFirstDocPosition(); d;)
                pTemplate->GetNextDoc(d)->SetModifiedFlag(FALSE);
        }
        app->m_pMainWnd->SendMessage(WM_CLOSE);
    }
    Pump();
    app.reset();
}

std::vector<CMDIChildWnd*> SampleFixture::Children() const {
    std::vector<CMDIChildWnd*> out;
    for (HWND h = ::GetWindow(main->m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (auto* p = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(h))) out.push_back(p);
    return out;
}

namespace {

std::string FileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

CString MenuText(HMENU m, int pos) {
    WCHAR buf[128] = {};
    ::GetMenuStringW(m, (UINT)pos, buf, 128, MF_BYPOSITION);
    return buf;
}

TEST_F(SampleFixture, NewDocumentsMergeTheirMenuAndListThemselvesInTheWindowMenu) {
    HMENU hDefault = ::GetMenu(main->m_hWnd);
    ASSERT_NE(hDefault, nullptr);
    EXPECT_EQ(Title(main), u"Sample");

    Command(ID_FILE_NEW);
    Command(ID_FILE_NEW);
    auto kids = Children();
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(Title(kids[0]), u"Trace2"); // the newest is in front and active
    EXPECT_EQ(Title(kids[1]), u"Trace1");
    EXPECT_EQ(main->MDIGetActive(), kids[0]);
    EXPECT_EQ(Title(main), u"Sample - Trace2");
    EXPECT_EQ(::GetMenu(main->m_hWnd), tmpl->m_hMenuShared);

    // The view of the new child is active and was initialised.
    auto* view = dynamic_cast<CTraceView*>(kids[0]->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->m_initialUpdate);
    EXPECT_EQ(main->GetActiveFrame(), kids[0]);

    HMENU hWindow = main->GetWindowMenuPopup(tmpl->m_hMenuShared);
    ASSERT_NE(hWindow, nullptr);
    main->SendMessage(WM_INITMENUPOPUP, (WPARAM)hWindow, 2);
    int n = ::GetMenuItemCount(hWindow);
    ASSERT_EQ(n, 6); // three commands, a separator, two children
    EXPECT_EQ(MenuText(hWindow, 4), u"&1 Trace1");
    EXPECT_EQ(MenuText(hWindow, 5), u"&2 Trace2");
    EXPECT_FALSE(::GetMenuState(hWindow, 4, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_TRUE(::GetMenuState(hWindow, 5, MF_BYPOSITION) & MF_CHECKED);

    // Choosing the first entry brings Trace1 forward.
    Command(::GetMenuItemID(hWindow, 4));
    EXPECT_EQ(main->MDIGetActive(), kids[1]);
    EXPECT_EQ(Title(main), u"Sample - Trace1");
    EXPECT_TRUE(::GetMenuState(hWindow, 4, MF_BYPOSITION) & MF_CHECKED);

    // Closing both children gives the frame its own menu back.
    kids[1]->SendMessage(WM_CLOSE);
    ASSERT_EQ(Children().size(), 1u);
    EXPECT_EQ(main->MDIGetActive(), kids[0]);
    EXPECT_EQ(::GetMenuItemCount(hWindow), 5);
    kids[0]->SendMessage(WM_CLOSE);
    EXPECT_TRUE(Children().empty());
    EXPECT_EQ(::GetMenu(main->m_hWnd), hDefault);
    EXPECT_EQ(Title(main), u"Sample");
    EXPECT_EQ(app->GetOpenDocumentCount(), 0);
}

TEST_F(SampleFixture, TheFrameArrangesItsChildren) {
    for (int i = 0; i < 3; ++i)
        Command(ID_FILE_NEW);
    auto kids = Children();
    ASSERT_EQ(kids.size(), 3u);
    CRect client;
    ::GetClientRect(main->m_hWndMDIClient, &client);
    auto rectOf = [&](CWnd* w) {
        CRect rc;
        w->GetWindowRect(&rc);
        ::ScreenToClient(main->m_hWndMDIClient, (LPPOINT)&rc);
        ::ScreenToClient(main->m_hWndMDIClient, ((LPPOINT)&rc) + 1);
        return rc;
    };

    // Tiled side by side: three columns filling the client area.
    Command(ID_WINDOW_TILE_VERT);
    int width = 0;
    for (auto* k : kids) {
        CRect rc = rectOf(k);
        EXPECT_EQ(rc.top, 0);
        EXPECT_EQ(rc.Height(), client.Height());
        width += rc.Width();
    }
    EXPECT_EQ(width, client.Width());
    // Cascaded: each one step right and down of the one behind it.
    Command(ID_WINDOW_CASCADE);
    EXPECT_LT(rectOf(kids[2]).left, rectOf(kids[1]).left);
    EXPECT_LT(rectOf(kids[1]).top, rectOf(kids[0]).top);

    // Maximised, the active child fills the client; the next one takes the
    // maximised state over; the frame's title names the active document, as
    // the maximised child shows no caption of its own.
    main->MDIMaximize(kids[0]);
    BOOL maximized = FALSE;
    EXPECT_EQ(main->MDIGetActive(&maximized), kids[0]);
    EXPECT_TRUE(maximized);
    CString frameTitle;
    main->GetWindowText(frameTitle);
    ASSERT_NE(kids[0]->GetActiveDocument(), nullptr);
    EXPECT_GE(frameTitle.Find(kids[0]->GetActiveDocument()->GetTitle()), 0) << qx::ToUtf8(frameTitle.GetString());
    CRect maxRect = rectOf(kids[0]); // its borders lie outside the client area
    EXPECT_LE(maxRect.left, 0);
    EXPECT_GE(maxRect.right, client.right);
    main->MDINext();
    CMDIChildWnd* next = main->MDIGetActive(&maximized);
    EXPECT_NE(next, kids[0]);
    EXPECT_TRUE(maximized);
    EXPECT_FALSE(kids[0]->IsZoomed());
    main->MDIRestore(next);
    EXPECT_FALSE(next->IsZoomed());

    // Next and previous visit every child.
    std::set<CWnd*> seen;
    for (int i = 0; i < 3; ++i) {
        seen.insert(main->MDIGetActive());
        main->MDINext();
    }
    EXPECT_EQ(seen.size(), 3u);
    CMDIChildWnd* before = main->MDIGetActive();
    main->MDINext();
    main->MDIPrev();
    EXPECT_EQ(main->MDIGetActive(), before);
}

// The keys of a multiple-document window, typed in the active child's view:
// next and previous visit every child as the Window menu's entries do, and
// Ctrl+F4 closes the active child.
// The main window given the keys (started, or active again) hands them to
// the active document's view; with no document they stay in the frame.
TEST_F(SampleFixture, TheMainWindowGivesTheKeysToTheActiveView) {
    main->SetFocus();
    Pump();
    EXPECT_TRUE(::GetFocus() == main->m_hWnd || ::IsChild(main->m_hWnd, ::GetFocus()));
    Command(ID_FILE_NEW);
    Command(ID_FILE_NEW);
    ASSERT_EQ(Children().size(), 2u);
    CMDIChildWnd* active = main->MDIGetActive();
    ASSERT_TRUE(active && active->GetActiveView());
    for (HWND given : {main->m_hWnd, main->m_hWndMDIClient}) {
        ::SetFocus(nullptr);
        ::SetFocus(given);
        Pump();
        EXPECT_EQ(::GetFocus(), active->GetActiveView()->m_hWnd);
    }
}

TEST_F(SampleFixture, TheWindowKeysActivateTheNextOrPreviousChildAndCloseTheActiveOne) {
    namespace tk = qx::testkit;
    for (int i = 0; i < 3; ++i)
        Command(ID_FILE_NEW);
    ASSERT_EQ(Children().size(), 3u);
    tk::SetPreTranslate([this](MSG& m) { return app->PreTranslateMessage(&m) != FALSE; });
    auto press = [this](UINT vk, UINT modifiers) {
        CMDIChildWnd* active = main->MDIGetActive();
        if (active && active->GetActiveView()) active->GetActiveView()->SetFocus();
        tk::PressKey(vk, modifiers);
        Pump();
    };
    const struct {
        const char* name;
        UINT vk, modifiers, back; // back: the modifiers of the opposite way
    } cases[] = {
        {"Ctrl+F6", VK_F6, tk::kCtrl, tk::kCtrl | tk::kShift},
        {"Ctrl+Tab", VK_TAB, tk::kCtrl, tk::kCtrl | tk::kShift},
        {"Ctrl+Shift+F6", VK_F6, tk::kCtrl | tk::kShift, tk::kCtrl},
        {"Ctrl+Shift+Tab", VK_TAB, tk::kCtrl | tk::kShift, tk::kCtrl},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Three presses visit the three children and come back.
        CMDIChildWnd* first = main->MDIGetActive();
        std::set<CMDIChildWnd*> seen{first};
        for (int i = 0; i < 3; ++i) {
            CMDIChildWnd* before = main->MDIGetActive();
            press(c.vk, c.modifiers);
            CMDIChildWnd* now = main->MDIGetActive();
            EXPECT_NE(now, before);
            seen.insert(now);
            HWND focus = ::GetFocus();
            EXPECT_TRUE(now && (focus == now->m_hWnd || ::IsChild(now->m_hWnd, focus)))
                << "the keys go to it";
        }
        EXPECT_EQ(seen.size(), 3u);
        EXPECT_EQ(main->MDIGetActive(), first);
        // The other way goes back to where the key came from.
        press(c.vk, c.modifiers);
        CMDIChildWnd* moved = main->MDIGetActive();
        press(c.vk, c.back);
        EXPECT_NE(moved, first);
        EXPECT_EQ(main->MDIGetActive(), first);
    }
    // Ctrl+F4 closes the active child; the next one takes over.
    for (size_t left = 2; left > 0; --left) {
        CMDIChildWnd* closing = main->MDIGetActive();
        press(VK_F4, tk::kCtrl);
        auto kids = Children();
        EXPECT_EQ(kids.size(), left);
        EXPECT_EQ(std::count(kids.begin(), kids.end(), closing), 0);
        EXPECT_NE(main->MDIGetActive(), nullptr);
    }
    press(VK_F4, tk::kCtrl);
    EXPECT_TRUE(Children().empty());
    EXPECT_TRUE(Boxes().empty()) << "unchanged documents close without a question";
    tk::SetPreTranslate(nullptr);
}

TEST_F(SampleFixture, CommandsReachTheActiveDocumentAndItsViews) {
    Command(ID_FILE_NEW);
    auto* child = main->MDIGetActive();
    ASSERT_NE(child, nullptr);
    auto* doc = dynamic_cast<CTraceDoc*>(child->GetActiveDocument());
    auto* view = dynamic_cast<CTraceView*>(child->GetActiveView());
    ASSERT_TRUE(doc && view);
    int before = view->m_updates;

    Command(ID_EDIT_MARK);
    EXPECT_EQ(doc->m_text, u"x");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(view->m_updates, before + 1);
    EXPECT_EQ(view->m_lastHint, 1);

    // Menu items ask the same route: the document's handler checks Mark,
    // an item nobody handles is greyed, Save is enabled by the document.
    HMENU hEdit = ::GetSubMenu(tmpl->m_hMenuShared, 1);
    HMENU hFile = ::GetSubMenu(tmpl->m_hMenuShared, 0);
    main->SendMessage(WM_INITMENUPOPUP, (WPARAM)hEdit, 1);
    main->SendMessage(WM_INITMENUPOPUP, (WPARAM)hFile, 0);
    EXPECT_TRUE(::GetMenuState(hEdit, ID_EDIT_MARK, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(::GetMenuState(hEdit, ID_NOBODY, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(::GetMenuState(hFile, ID_FILE_SAVE, MF_BYCOMMAND) & MF_GRAYED);

    // A second window on the same document numbers the titles.
    Command(ID_WINDOW_NEW);
    auto kids = Children();
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(Title(kids[0]), u"Trace1:2");
    EXPECT_EQ(Title(kids[1]), u"Trace1:1");
    EXPECT_EQ(kids[0]->GetActiveDocument(), doc);
    kids[0]->SendMessage(WM_CLOSE); // not the last frame: no question
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Title(kids[1]), u"Trace1");
}

TEST_F(SampleFixture, SaveOpenAndTheRecentFileList) {
    Command(ID_FILE_NEW);
    Command(ID_EDIT_MARK);
    Command(ID_EDIT_MARK);
    auto* doc = dynamic_cast<CTraceDoc*>(main->MDIGetActive()->GetActiveDocument());
    ASSERT_NE(doc, nullptr);

    // Save asks for a name; the template's extension is added.
    AnswerFileDialog(TempPath("first"));
    Command(ID_FILE_SAVE);
    ASSERT_EQ(Prompts().size(), 1u);
    const Prompt& p = Prompts()[0];
    EXPECT_EQ(p.caption, u"Save As");
    EXPECT_EQ(p.suggested, u"Trace1.trc");
    ASSERT_EQ(p.filters.size(), 2u);
    EXPECT_EQ(p.filters[0], u"Trace Files (*.trc)");
    EXPECT_EQ(p.filters[1], u"All Files (*.*)");
    CString path = TempPath("first.trc");
    path.Replace(u'/', u'\\'); // the dialog gives the Windows form
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_EQ(doc->GetTitle(), u"first.trc");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(Title(main), u"Sample - first.trc");
    ASSERT_NE(app->m_pRecentFileList, nullptr);
    EXPECT_EQ((*app->m_pRecentFileList)[0], path);
    // Only the document's file is there (the temporary one was renamed).
    std::vector<std::string> files;
    for (auto& e : std::filesystem::directory_iterator(TempDir()))
        if (e.path().extension() != ".reg" && e.is_regular_file())
            files.push_back(e.path().filename().string());
    EXPECT_NE(std::find(files.begin(), files.end(), "first.trc"), files.end());
    for (auto& f : files)
        EXPECT_EQ(f.find("~qx"), std::string::npos) << f;

    // A saved, unchanged document saves again without asking.
    Command(ID_FILE_SAVE);
    EXPECT_EQ(Prompts().size(), 1u);

    Command(ID_FILE_CLOSE);
    EXPECT_EQ(app->GetOpenDocumentCount(), 0);

    // Open through the prompt reads it back.
    AnswerFileDialog(path);
    Command(ID_FILE_OPEN);
    ASSERT_EQ(Prompts().size(), 2u);
    EXPECT_EQ(Prompts()[1].caption, u"Open");
    auto* reopened = dynamic_cast<CTraceDoc*>(main->MDIGetActive()->GetActiveDocument());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->m_text, u"xx");
    EXPECT_FALSE(reopened->IsModified());
    EXPECT_EQ(Title(main->MDIGetActive()), u"first.trc");

    // Opened again (by the recent-file command): the same document.
    Command(ID_FILE_MRU_FILE1);
    EXPECT_EQ(app->GetOpenDocumentCount(), 1);
    EXPECT_EQ(app->OpenDocumentFile(path), reopened);
    EXPECT_EQ(Children().size(), 1u);

    // A missing file is reported and opens nothing.
    EXPECT_EQ(app->OpenDocumentFile(TempPath("missing.trc")), nullptr);
    EXPECT_EQ(app->GetOpenDocumentCount(), 1);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_GE(Boxes().back().text.Find(u"missing.trc"), 0);
}

TEST_F(SampleFixture, ClosingAModifiedDocumentAsksFirst) {
    Command(ID_FILE_NEW);
    Command(ID_EDIT_MARK);
    CMDIChildWnd* child = main->MDIGetActive();
    ASSERT_NE(child, nullptr);

    struct Case {
        int answer;
        bool closed;
        size_t prompts;
    };
    // Cancel keeps it; Yes with the save prompt cancelled keeps it too;
    // No closes it unsaved.
    for (Case c : {Case{IDCANCEL, false, 0}, Case{IDYES, false, 1}, Case{IDNO, true, 1}}) {
        Boxes().clear();
        BoxAnswer() = c.answer;
        if (c.answer == IDYES) AnswerFileDialog(CString()); // the save dialog cancelled
        child->SendMessage(WM_CLOSE);
        ASSERT_EQ(Boxes().size(), 1u) << c.answer;
        EXPECT_EQ(Boxes()[0].text, u"Save changes to Trace1?");
        EXPECT_EQ(Children().size(), c.closed ? 0u : 1u) << c.answer;
        EXPECT_EQ(Prompts().size(), c.prompts) << c.answer;
    }
    EXPECT_EQ(app->GetOpenDocumentCount(), 0);
}

// A save onto a file that cannot take it (read-only, on a full disk, in a
// folder that went away) leaves the document modified and its file as it
// was; closing the document and closing the program ask again.
TEST_F(SampleFixture, ASaveThatFailsLeavesTheDocumentModifiedAndClosingAsks) {
    qx::testkit::SmallDisk disk(64 * 1024);
    const std::filesystem::path base = TempDir();
    const struct {
        const char* what;
        std::filesystem::path file;
        std::function<bool()> spoil;
        const char16_t* told; // the box, or null where Save asks for another name
    } cases[] = {
        {"read-only file", base / "ro" / "kept.trc",
         [&] {
             std::filesystem::permissions(base / "ro" / "kept.trc", std::filesystem::perms::owner_read,
                                          std::filesystem::perm_options::replace);
             return true;
         },
         nullptr},
        {"full disk", std::filesystem::path(disk.Path()) / "kept.trc", [&] { return disk.Fill(); },
         u"Disk full"},
        {"folder gone", base / "gone" / "kept.trc",
         [&] { return std::filesystem::remove_all(base / "gone") > 0; }, u"kept.trc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.file.parent_path() == disk.Path() && !disk.Mounted()) {
            ADD_FAILURE() << "no full disk: " << disk.Why();
            continue;
        }
        std::filesystem::create_directories(c.file.parent_path());
        const CString path(c.file.u16string().c_str());
        Command(ID_FILE_NEW);
        Command(ID_EDIT_MARK);
        CMDIChildWnd* child = main->MDIGetActive();
        auto* doc = dynamic_cast<CTraceDoc*>(child->GetActiveDocument());
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(doc->DoSave(path));
        const std::string saved = FileBytes(c.file);
        Command(ID_EDIT_MARK);
        ASSERT_TRUE(c.spoil());
        Boxes().clear();
        Prompts().clear();
        if (!c.told) AnswerFileDialog(CString()); // Save As offered, cancelled
        Command(ID_FILE_SAVE);
        if (c.told) {
            ASSERT_EQ(Boxes().size(), 1u);
            EXPECT_GE(Boxes()[0].text.Find(c.told), 0) << qx::ToUtf8(Boxes()[0].text.GetString());
        } else {
            EXPECT_EQ(Prompts().size(), 1u);
        }
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(doc->m_text, u"xx");
        if (std::filesystem::exists(c.file.parent_path())) {
            EXPECT_EQ(FileBytes(c.file), saved);
            for (auto& e : std::filesystem::directory_iterator(c.file.parent_path()))
                EXPECT_TRUE(e.path().filename() == "kept.trc" || e.path().filename() == "filler") << e.path();
        }
        // Closing the document asks; so does closing the program.
        for (CWnd* closed : {static_cast<CWnd*>(child), static_cast<CWnd*>(main)}) {
            Boxes().clear();
            BoxAnswer() = IDCANCEL;
            closed->SendMessage(WM_CLOSE);
            ASSERT_EQ(Boxes().size(), 1u);
            EXPECT_EQ(Boxes()[0].text, u"Save changes to kept.trc?");
            EXPECT_EQ(Children().size(), 1u);
        }
        BoxAnswer() = IDNO;
        child->SendMessage(WM_CLOSE);
        EXPECT_EQ(app->GetOpenDocumentCount(), 0);
        BoxAnswer() = IDOK;
        if (disk.Mounted()) disk.Unfill();
    }
}

TEST_F(SampleFixture, ClosingTheMainWindowClosesEveryDocument) {
    Command(ID_FILE_NEW);
    Command(ID_FILE_NEW);
    Command(ID_EDIT_MARK);
    BoxAnswer() = IDCANCEL;
    main->SendMessage(WM_CLOSE);
    EXPECT_EQ(Boxes().size(), 1u);
    ASSERT_NE(app->m_pMainWnd, nullptr); // cancelled
    EXPECT_EQ(app->GetOpenDocumentCount(), 2);
    BoxAnswer() = IDNO;
    main->SendMessage(WM_CLOSE);
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    EXPECT_EQ(app->GetOpenDocumentCount(), 0);
    MSG m;
    EXPECT_TRUE(::PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

} // namespace
} // namespace docview
