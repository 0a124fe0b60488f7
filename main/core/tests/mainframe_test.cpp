// The started main frame: its bars and panes, the bar commands, the
// protocol selection, the caption, view menus and the context menu.
#include "frame_fixture.h"
#include "protocol_files.h"
#include "splittraceview.h"
#include "trace_files.h"
#include "tracemdidoc.h"
#include "tracericheditview.h"
#include "traceviewids.h"
#include "framemessages.h"
#include "resource.h"
#include "testkit/test_windows.h"
#include "win/system.h"
#include "ui/input.h"
#include "win/work_area.h"

#include <functional>
#include <map>
#include <set>

using namespace frame_test;
using startup_test::WinPath;

namespace {

using MainFrameTest = FrameFixture;

TEST_F(MainFrameTest, CreationMakesTheSixBarsWithTheirSidesAndPanes) {
    StartFrame();
    CMainFrame& f = *Frame();
    struct Bar {
        const char* name;
        CControlBar* bar;
        int id;
        UINT side;
        bool visible;
    };
    const Bar bars[] = {
        {"standard", &f.StandardBar(), AFX_IDW_TOOLBAR, AFX_IDW_DOCKBAR_TOP, true},
        {"window", &f.WindowBar(), AFX_IDW_TOOLBAR, AFX_IDW_DOCKBAR_TOP, true},
        {"decoder", &f.DecoderBar(), AFX_IDW_TOOLBAR, AFX_IDW_DOCKBAR_TOP, false},
        {"protocol", &f.ProtocolBar(), AFX_IDW_TOOLBAR, AFX_IDW_DOCKBAR_TOP, true},
        {"device", &f.DeviceBar(), IDW_DEVICE_BAR, AFX_IDW_DOCKBAR_LEFT, true},
        {"graph", &f.GraphBar(), IDW_GRAPH_BAR, AFX_IDW_DOCKBAR_BOTTOM, true},
    };
    for (const Bar& b : bars) {
        SCOPED_TRACE(b.name);
        ASSERT_NE(b.bar->m_hWnd, nullptr);
        EXPECT_EQ(b.bar->GetDlgCtrlID(), b.id);
        EXPECT_EQ(SideOf(*b.bar), b.side);
        EXPECT_EQ(b.bar->IsVisible() != FALSE, b.visible);
    }
    EXPECT_EQ(f.StatusBar().GetDlgCtrlID(), AFX_IDW_STATUS_BAR);
    // The standard bar carries the buttons the frame checks; the window bar the graph button.
    EXPECT_GE(f.StandardBar().CommandToIndex(ID_CONNECT_BUTTON), 0);
    EXPECT_GE(f.StandardBar().CommandToIndex(ID_AUTO_SCROLL), 0);
    EXPECT_GE(f.WindowBar().CommandToIndex(ID_GRAPH_BUTTON), 0);
    EXPECT_TRUE(f.WindowBar().GetToolBarCtrl().IsButtonPressed(ID_GRAPH_BUTTON)) << "the graph bar shows";
    EXPECT_EQ(f.DecoderBar().GetToolBarCtrl().GetButtonCount(), 0);

    // The protocol bar: combo box, 12-pixel gap, segmented messages.
    CProtBar& prot = f.ProtocolBar();
    ASSERT_EQ(prot.GetCount(), 3);
    UINT id = 0, style = 0;
    int width = 0;
    prot.GetButtonInfo(0, id, style, width);
    EXPECT_EQ(id, (UINT)IDC_PROTOCOL_BUTTON);
    EXPECT_EQ(width, 175);
    EXPECT_EQ(prot.GetItemID(2), (UINT)ID_SEGMENTED_MESSAGES);
    CRect button0, gap;
    prot.GetItemRect(0, &button0);
    prot.GetItemRect(1, &gap);
    EXPECT_EQ(button0.Width(), 175);
    EXPECT_EQ(gap.Width(), 12);
    ASSERT_EQ(prot.m_combo.GetDlgCtrlID(), IDC_PROTOCOL_COMBO);
    ASSERT_EQ(prot.m_combo.GetCount(), 2);
    CString text;
    prot.m_combo.GetLBText(0, text);
    EXPECT_EQ(std::u16string(text), u"canal D RNIS");
    prot.m_combo.GetLBText(1, text);
    EXPECT_EQ(std::u16string(text), u"V5.1/V5.2 Canal C");
    EXPECT_EQ(prot.m_combo.GetItemData(0), 0u);
    EXPECT_EQ(prot.m_combo.GetItemData(1), 1u);
    EXPECT_EQ(prot.m_combo.GetCurSel(), 0);

    // Status panes: the message pane and the position pane, empty.
    EXPECT_EQ(f.StatusBar().GetCount(), 2);
    EXPECT_EQ(f.StatusBar().GetItemID(1), (UINT)IDS_POSITION_PANE);
    EXPECT_EQ(std::u16string(f.StatusBar().GetPaneText(1)), u"");

    // The caption placeholder is the product name wherever it appears.
    f.SetWindowText(u"%PRODUCT% - %PRODUCT%");
    EXPECT_EQ(qx::testkit::Text(f.m_hWnd), u"Quorix - Quorix");
    f.SetWindowText(u"Plain");
    EXPECT_EQ(qx::testkit::Text(f.m_hWnd), u"Plain");
}

TEST_F(MainFrameTest, MaximisedFrameFillsTheWorkAreaToTheBottom) {
    struct Display {
        const char* what;
        SIZE screen;
        RECT work; // empty: no panel, the whole screen
    } const displays[] = {
        {"1280 x 1024, no panel", {1280, 1024}, {}},
        {"1600 x 1000, no panel", {1600, 1000}, {}},
        {"1600 x 1000, a panel of 32 at the bottom", {1600, 1000}, {0, 0, 1600, 968}},
    };
    StartFrame();
    CMainFrame& f = *Frame();
    for (const Display& d : displays) {
        SCOPED_TRACE(d.what);
        qx::SetScreenSize(d.screen.cx, d.screen.cy);
        if (d.work.right > 0) qx::SetWorkArea(d.work);
        const CRect work = d.work.right > 0 ? CRect(d.work) : CRect(0, 0, d.screen.cx, d.screen.cy);
        f.ShowWindow(SW_RESTORE);
        f.ShowWindow(SW_SHOWMAXIMIZED);
        qx::testkit::Pump();
        const CRect frame = WindowRect(f.GetSafeHwnd());
        const CRect status = WindowRect(f.StatusBar().GetSafeHwnd());
        EXPECT_EQ(frame, CRect(work.left - 4, work.top - 4, work.right + 4, work.bottom + 4));
        EXPECT_TRUE(f.StatusBar().IsWindowVisible());
        EXPECT_EQ(status.bottom, work.bottom) << "the status bar lies on the work area's bottom edge";
        EXPECT_EQ(status.left, work.left);
        EXPECT_EQ(status.right, work.right);
    }
    qx::SetScreenSize(1920, 1080);
}

TEST_F(MainFrameTest, BarCommandsToggleAndCheck) {
    StartFrame();
    CMainFrame& f = *Frame();
    HWND frame = f.m_hWnd;
    struct Toggle {
        UINT command;
        CControlBar* bar;
    };
    const Toggle toggles[] = {
        {ID_BAR_STANDARD, &f.StandardBar()}, {ID_BAR_WINDOW, &f.WindowBar()},
        {ID_BAR_PROTOCOL, &f.ProtocolBar()}, {ID_BAR_DEVICE, &f.DeviceBar()},
        {ID_BAR_GRAPH, &f.GraphBar()},
    };
    HMENU view = ::GetSubMenu(::GetMenu(frame), 1);
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.command);
        const bool before = t.bar->IsVisible();
        ASSERT_TRUE(qx::testkit::ChooseMenu(frame, t.command));
        EXPECT_NE(t.bar->IsVisible() != FALSE, before);
        // The check mark follows, as the menu shows it when opened.
        f.SendMessage(WM_INITMENUPOPUP, (WPARAM)view, 1);
        EXPECT_EQ((::GetMenuState(view, t.command, MF_BYCOMMAND) & MF_CHECKED) != 0, !before);
        ASSERT_TRUE(qx::testkit::ChooseMenu(frame, t.command));
        EXPECT_EQ(t.bar->IsVisible() != FALSE, before);
    }
    // The graph button follows the graph bar, and works it.
    ASSERT_TRUE(qx::testkit::ChooseMenu(frame, ID_BAR_GRAPH));
    EXPECT_FALSE(f.WindowBar().GetToolBarCtrl().IsButtonPressed(ID_GRAPH_BUTTON));
    f.SendMessage(WM_COMMAND, ID_GRAPH_BUTTON);
    EXPECT_TRUE(f.GraphBar().IsVisible());
    EXPECT_TRUE(f.WindowBar().GetToolBarCtrl().IsButtonPressed(ID_GRAPH_BUTTON));

    // All tool bars go with the standard bar and come back with it; the
    // empty decoder bar stays hidden.
    f.SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    for (CControlBar* bar : {(CControlBar*)&f.StandardBar(), (CControlBar*)&f.WindowBar(),
                             (CControlBar*)&f.ProtocolBar(), (CControlBar*)&f.DecoderBar()})
        EXPECT_FALSE(bar->IsVisible());
    f.SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_TRUE(f.StandardBar().IsVisible());
    EXPECT_TRUE(f.WindowBar().IsVisible());
    EXPECT_TRUE(f.ProtocolBar().IsVisible());
    EXPECT_FALSE(f.DecoderBar().IsVisible());
}

TEST_F(MainFrameTest, ProtocolFollowsTheActiveTrace) {
    StartFrame();
    CMainFrame& f = *Frame();
    // Without a trace nothing changes.
    f.SendMessage(WM_COMMAND, ID_PROTOCOL_V5);
    EXPECT_EQ(f.GetDecodeProtocol(), 0);

    CChildFrame* first = NewTrace();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_byProtocol, 0);
    ASSERT_TRUE(qx::testkit::ChooseMenu(f.m_hWnd, ID_PROTOCOL_V5));
    EXPECT_EQ(first->m_byProtocol, 1);
    EXPECT_EQ(f.GetDecodeProtocol(), 1);
    HMENU view = ::GetSubMenu(::GetMenu(f.m_hWnd), 2);
    f.SendMessage(WM_INITMENUPOPUP, (WPARAM)view, 2);
    EXPECT_TRUE(::GetMenuState(view, ID_PROTOCOL_V5, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(::GetMenuState(view, ID_PROTOCOL_ISDN, MF_BYCOMMAND) & MF_CHECKED);

    // A new trace takes the bar's protocol; activating the first shows its own again.
    CChildFrame* second = NewTrace();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_byProtocol, 1);
    // The combo box works on the active trace.
    f.ProtocolBar().m_combo.SetCurSel(0);
    f.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PROTOCOL_COMBO, CBN_SELCHANGE),
                  (LPARAM)f.ProtocolBar().m_combo.m_hWnd);
    EXPECT_EQ(second->m_byProtocol, 0);
    f.MDIActivate(first);
    qx::testkit::Pump();
    EXPECT_EQ(f.GetDecodeProtocol(), 1);
    f.MDIActivate(second);
    qx::testkit::Pump();
    EXPECT_EQ(f.GetDecodeProtocol(), 0);
}

// ---- view menus ---------------------------------------------------------------------------

// A menu with one popup, as a view gives it.
HMENU ViewMenu(const char16_t* caption, UINT command) {
    HMENU bar = ::CreateMenu();
    HMENU popup = ::CreatePopupMenu();
    ::AppendMenuW(popup, MF_STRING, command, u"Item");
    ::AppendMenuW(bar, MF_POPUP | MF_STRING, (UINT_PTR)popup, caption);
    return bar;
}

std::vector<std::u16string> Captions(HMENU menu) {
    std::vector<std::u16string> out;
    for (int i = 0, n = ::GetMenuItemCount(menu); i < n; ++i) {
        WCHAR text[256] = {};
        ::GetMenuStringW(menu, (UINT)i, text, 256, MF_BYPOSITION);
        out.push_back(text);
    }
    return out;
}

TEST_F(MainFrameTest, ViewMenusMergeBeforeTheWindowPopup) {
    StartFrame();
    CMainFrame& f = *Frame();
    HMENU results = ViewMenu(u"&Résultat", 41000);
    HMENU graphs = ViewMenu(u"&Graphique", 41001);

    // The frame's own menu has no Window popup: nothing is merged.
    EXPECT_EQ(f.OwnPopupPosition(), 0);
    const auto plain = Captions(::GetMenu(f.m_hWnd));
    f.SendMessage(WM_VIEW_MENU, (WPARAM)results);
    EXPECT_EQ(Captions(::GetMenu(f.m_hWnd)), plain);

    ASSERT_NE(NewTrace(), nullptr);
    HMENU menu = ::GetMenu(f.m_hWnd);
    // The trace table's own menu is merged before the Window popup.
    const std::vector<std::u16string> trace{u"&Fichier",       u"&Edition", u"&Affichage", u"&Options",
                                            u"Fenêtre &Trace", u"Fe&nêtre",   u"&?"};
    ASSERT_EQ(Captions(menu), trace);
    EXPECT_EQ(f.OwnPopupPosition(), 4);

    f.SendMessage(WM_VIEW_MENU, (WPARAM)results);
    f.SendMessage(WM_VIEW_MENU, (WPARAM)results);
    EXPECT_EQ(Captions(menu), (std::vector<std::u16string>{u"&Fichier", u"&Edition", u"&Affichage", u"&Options",
                                                           u"&Résultat", u"Fe&nêtre", u"&?"}))
        << "merged once";
    EXPECT_EQ(::GetSubMenu(menu, 4), ::GetSubMenu(results, 0));

    f.SendMessage(WM_VIEW_MENU, (WPARAM)graphs);
    EXPECT_EQ(Captions(menu), (std::vector<std::u16string>{u"&Fichier", u"&Edition", u"&Affichage", u"&Options",
                                                           u"&Graphique", u"Fe&nêtre", u"&?"}))
        << "another view's popup replaces it";
    EXPECT_EQ(f.m_strOwnPopupCaption, CString(u"&Options"));

    // A caption longer than 200 characters is read as its first 200.
    std::u16string longCaption(260, u'x');
    HMENU wide = ViewMenu(longCaption.c_str(), 41002);
    f.SendMessage(WM_VIEW_MENU, (WPARAM)wide);
    EXPECT_EQ(Captions(menu)[4], longCaption.substr(0, 200));
    f.SendMessage(WM_VIEW_MENU, (WPARAM)wide);
    EXPECT_EQ(::GetMenuItemCount(menu), 7) << "still merged once";

    // The menus' popups now belong to the frame's menu; only the bars go.
    ::RemoveMenu(menu, 4, MF_BYPOSITION);
    for (HMENU m : {results, graphs, wide}) {
        ::DestroyMenu(::GetSubMenu(m, 0));
        ::RemoveMenu(m, 0, MF_BYPOSITION);
        ::DestroyMenu(m);
    }
}

TEST_F(MainFrameTest, ContextMenuShowsThePopupBeforeWindow) {
    StartFrame();
    CMainFrame& f = *Frame();
    ASSERT_NE(NewTrace(), nullptr);
    // Position 3 is the trace table's own popup, whose "&Connexion" starts
    // and stops the recording (this trace has no device to start with, so
    // it is stopped).
    auto* doc = dynamic_cast<CTraceMDIDoc*>(f.MDIGetActive()->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    doc->SetConnect(TRUE);
    const BOOL before = doc->IsRecording();
    bool chosen = false;
    qx::testkit::OnNextModal([&](HWND) { chosen = qx::testkit::ChoosePopupItem(ID_CONNECT); });
    f.SendMessage(WM_CONTEXTMENU, (WPARAM)f.m_hWnd, MAKELPARAM(200, 150));
    qx::testkit::Pump();
    EXPECT_TRUE(chosen);
    EXPECT_NE(doc->IsRecording(), before);
    doc->SetConnect(FALSE);
}

// The active view answers the tool bar question with this id.
UINT g_viewToolbar = 0;
WNDPROC g_previousViewProc = nullptr;
LRESULT CALLBACK ToolbarViewProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_MP_GET_TOOLBAR) return g_viewToolbar;
    return ::CallWindowProcW(g_previousViewProc, h, m, w, l);
}

TEST_F(MainFrameTest, DecoderBarTakesTheActiveViewsToolBar) {
    StartFrame();
    CMainFrame& f = *Frame();
    CChildFrame* child = NewTrace();
    ASSERT_NE(child, nullptr);
    CView* view = child->GetActiveView();
    ASSERT_NE(view, nullptr);
    g_previousViewProc = (WNDPROC)::SetWindowLongPtrW(view->m_hWnd, GWLP_WNDPROC, (LONG_PTR)ToolbarViewProc);

    g_viewToolbar = IDR_WINDOW_TOOLBAR;
    f.UpdateDecoderToolbar(TRUE);
    EXPECT_TRUE(f.DecoderBar().IsVisible());
    EXPECT_GE(f.DecoderBar().CommandToIndex(ID_GRAPH_BUTTON), 0) << "loaded from the program's resources";
    f.StatusBar().SetPositionText(1, 2);

    g_viewToolbar = 0;
    f.UpdateDecoderToolbar(TRUE);
    EXPECT_FALSE(f.DecoderBar().IsVisible());
    EXPECT_EQ(f.DecoderBar().GetToolBarCtrl().GetButtonCount(), 0);
    EXPECT_EQ(std::u16string(f.StatusBar().GetPaneText(1)), u"");

    // Hidden by the user, a loaded bar stays hidden.
    g_viewToolbar = IDR_WINDOW_TOOLBAR;
    f.SendMessage(WM_COMMAND, ID_BAR_DECODER); // shows it: nothing to show, flag set
    f.SendMessage(WM_COMMAND, ID_BAR_DECODER); // hides it: flag cleared
    f.UpdateDecoderToolbar(TRUE);
    EXPECT_FALSE(f.DecoderBar().IsVisible());
    EXPECT_GT(f.DecoderBar().GetToolBarCtrl().GetButtonCount(), 0);
    ::SetWindowLongPtrW(view->m_hWnd, GWLP_WNDPROC, (LONG_PTR)g_previousViewProc);

    // The last trace closed: the frame's menu and no decoder bar.
    f.SendMessage(WM_COMMAND, ID_BAR_DECODER);
    child->SendMessage(WM_CLOSE);
    qx::testkit::Pump();
    EXPECT_EQ(f.MDIGetActive(), nullptr);
    EXPECT_FALSE(f.DecoderBar().IsVisible());
}

// The tip a tool bar's tooltip control shows for a button, asked as the
// control asks when the mouse rests on the button.
std::u16string TipOf(CToolBar& bar, UINT id) {
    HWND tips = (HWND)bar.GetToolBarCtrl().SendMessage(TB_GETTOOLTIPS);
    if (!tips) return u"<no tooltip control>";
    WCHAR text[80] = {};
    TOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = bar.m_hWnd;
    ti.uId = id;
    ti.lpszText = text;
    ::SendMessageW(tips, TTM_GETTEXTW, 80, (LPARAM)&ti);
    return text;
}

// Every button of every tool bar explains itself: with no document, with a
// trace whose table or decode pane is active, and with a measurement
// protocol, whose viewer's page buttons fill the decoder bar.
TEST_F(MainFrameTest, EveryToolBarButtonShowsATip) {
    StartFrame();
    CMainFrame& f = *Frame();
    constexpr UINT kNextPage = 7001, kPreviousPage = 7002; // the protocol viewer's buttons
    const std::map<UINT, std::u16string> expected = {
        {ID_FILE_NEW, u"Nouvelle trace"},
        {ID_FILE_OPEN, u"Ouvrir"},
        {ID_FILE_SAVE, u"Save"},
        {ID_FILE_PRINT, u"Print"},
        {ID_CONNECT_BUTTON, u"Connexion"},
        {ID_DISCONNECT_BUTTON, u"Connexion"},
        {ID_AUTO_SCROLL, u"Défilement automatique"},
        {ID_CONFIG_MANAGEMENT2, u"Gestion configuration Zodov"},
        {ID_WINDOW_CASCADE, u"Cascade Windows"},
        {ID_WINDOW_TILE_HORZ, u"Tile Windows"},
        {ID_FILTER_SETTINGS, u"Réglages du filtre"},
        {ID_FILTER_ON_OFF, u"Filtre actif/inactif"},
        {ID_GRAPH_BUTTON, u"Fenêtre graphique"},
        {ID_SEGMENTED_MESSAGES, u"Messages segmentés"},
        {ID_ALL_ROWS_DEFAULT, u"Hauteur de ligne standard"},
        {ID_ROWS_FIT_TEXT, u"Hauteur de ligne selon le texte"},
        {ID_DECODE_TITLE, u"Titre"},
        {ID_DECODE_HEX, u"Vue Hex."},
        {ID_DECODE_L2_LEVEL1, u"Niveau 1"},
        {ID_DECODE_L2_LEVEL2, u"Niveau 2"},
        {ID_DECODE_L3_LEVEL1, u"Niveau 1"},
        {ID_DECODE_L3_LEVEL2, u"Niveau 2"},
        {ID_DECODE_L3_LEVEL3, u"Niveau 3"},
        {ID_DECODE_L3_LEVEL4, u"Niveau 4"},
        {kNextPage, u"Next Page"},
        {kPreviousPage, u"Previous Page"},
    };
    std::set<UINT> seen;
    auto checkBars = [&](const char* moment) {
        for (CToolBar* bar : {&f.StandardBar(), &f.WindowBar(), static_cast<CToolBar*>(&f.ProtocolBar()),
                              &f.DecoderBar()}) {
            CToolBarCtrl& ctrl = bar->GetToolBarCtrl();
            for (int i = 0; i < ctrl.GetButtonCount(); ++i) {
                TBBUTTON b{};
                ctrl.GetButton(i, &b);
                if (b.fsStyle & TBSTYLE_SEP) continue;
                const UINT id = (UINT)b.idCommand;
                SCOPED_TRACE(testing::Message() << moment << ", button " << id);
                auto it = expected.find(id);
                ASSERT_NE(it, expected.end());
                EXPECT_EQ(TipOf(*bar, id), it->second);
                seen.insert(id);
            }
        }
    };
    checkBars("no document");
    CChildFrame* child = NewTrace();
    ASSERT_NE(child, nullptr);
    checkBars("trace table active");
    child->SendMessage(WM_COMMAND, ID_SWITCH_PANE);
    qx::testkit::Pump();
    ASSERT_EQ(child->GetActiveView(), (CView*)child->SplitView().DecodeView());
    checkBars("decode pane active");
    // A trace file, which does not record, shows the other trace window bar.
    const auto trace = root_ / "tips.qtf";
    ASSERT_TRUE(trace_files::Write(trace, {{0x50, {1, 2}}}));
    ASSERT_NE(app_->OpenDocumentFile(WinPath(trace).c_str()), nullptr);
    qx::testkit::Pump();
    checkBars("saved trace");
    const auto protocol = root_ / "tips.hmp";
    protocol_files::WriteFile(protocol, protocol_files::Protocol(6, "Tips"));
    ASSERT_NE(app_->OpenDocumentFile(WinPath(protocol).c_str()), nullptr);
    qx::testkit::Pump();
    checkBars("measurement protocol");
    // Every expected button was met on some bar.
    for (const auto& [id, tip] : expected)
        EXPECT_TRUE(seen.count(id)) << id;
}

// The frame's caption names the active trace whatever the user does to its
// window: splitting the table, maximising it, opening another trace while
// it is maximised.
TEST_F(MainFrameTest, CaptionNamesTheActiveDocument) {
    StartFrame();
    CMainFrame& f = *Frame();
    ASSERT_NE(NewTrace(), nullptr);
    struct Step {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"new trace", [] {}},
        {"table split", [&] { f.MDIGetActive()->SendMessage(WM_COMMAND, ID_SPLIT_TABLE); }},
        {"lower table clicked",
         [&] {
             auto* child = dynamic_cast<CChildFrame*>(f.MDIGetActive());
             CWnd* lower = child ? child->SplitView().TableSplitter().GetPane(1, 0) : nullptr;
             if (lower) qx::testkit::ClickAt(lower->m_hWnd, 30, 40);
         }},
        {"split joined", [&] { f.MDIGetActive()->SendMessage(WM_COMMAND, ID_SPLIT_TABLE); }},
        {"decode pane clicked",
         [&] {
             auto* child = dynamic_cast<CChildFrame*>(f.MDIGetActive());
             if (child && child->SplitView().DecodeView())
                 qx::testkit::ClickAt(child->SplitView().DecodeView()->m_hWnd, 10, 10);
         }},
        {"maximised", [&] { f.MDIMaximize(f.MDIGetActive()); }},
        {"opened while maximised", [&] { NewTrace(); }},
        {"split while maximised", [&] { f.MDIGetActive()->SendMessage(WM_COMMAND, ID_SPLIT_TABLE); }},
        {"restored", [&] { f.MDIRestore(f.MDIGetActive()); }},
    };
    for (const Step& step : steps) {
        step.act();
        qx::testkit::Pump();
        CMDIChildWnd* active = f.MDIGetActive();
        ASSERT_NE(active, nullptr) << step.what;
        CDocument* doc = active->GetActiveDocument();
        ASSERT_NE(doc, nullptr) << step.what;
        EXPECT_EQ(qx::testkit::Text(f.m_hWnd), u"Quorix - " + std::u16string(doc->GetTitle())) << step.what;
    }
}

// Four traces tiled, then the second one maximised with its caption's
// button: it becomes the active window, in front of the others and drawn
// alone over the whole MDI client (its heading included), and the caption
// names its document.
TEST_F(MainFrameTest, AWindowMaximisedAfterTilingIsTheOneShown) {
    StartFrame();
    CMainFrame& f = *Frame();
    std::vector<CChildFrame*> kids;
    for (int i = 0; i < 4; ++i) {
        kids.push_back(NewTrace());
        ASSERT_NE(kids.back(), nullptr);
    }
    ASSERT_TRUE(qx::testkit::ChooseMenu(f.m_hWnd, ID_WINDOW_TILE_HORZ));
    qx::testkit::Pump();
    CChildFrame* second = kids[1];
    ASSERT_NE(f.MDIGetActive(), second) << "the last one opened is active";
    // The maximise button, found along the caption.
    const CRect frame = WindowRect(second->m_hWnd);
    POINT button{-1, -1};
    for (int x = frame.right - 1; x > frame.left && button.x < 0; --x)
        for (int y = frame.top; y < frame.top + 24 && button.x < 0; ++y)
            if (second->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTMAXBUTTON) button = POINT{x, y};
    ASSERT_GE(button.x, 0) << "no maximise button";
    second->ScreenToClient(&button);
    ASSERT_TRUE(qx::testkit::ClickAt(second->m_hWnd, button.x, button.y));
    qx::testkit::Pump();

    EXPECT_EQ(f.MDIGetActive(), second);
    EXPECT_TRUE(second->IsZoomed());
    EXPECT_EQ(::GetWindow(f.m_hWndMDIClient, GW_CHILD), second->m_hWnd) << "in front of the others";
    EXPECT_EQ(qx::testkit::Text(f.m_hWnd), u"Quorix - " + std::u16string(second->GetActiveDocument()->GetTitle()));
    // What the screen shows over the MDI client is the maximised window's
    // own rendering, at the places of every tile and along its heading.
    CRect client;
    ::GetClientRect(f.m_hWndMDIClient, &client);
    CRect secondClient;
    second->GetClientRect(&secondClient);
    second->ClientToScreen(&secondClient);
    const CRect frameNow = WindowRect(second->m_hWnd);
    int differing = 0, probed = 0;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 5; ++col) {
            // Rows of probes from the top of the child's client area (its
            // heading) down to the client's bottom.
            const POINT screen{secondClient.left + 4 + col * (secondClient.Width() - 8) / 4,
                               secondClient.top + 3 + row * (secondClient.Height() - 6) / 7};
            POINT shownAt = screen;
            ::ScreenToClient(f.m_hWndMDIClient, &shownAt);
            if (!client.PtInRect(shownAt)) continue;
            ++probed;
            if (qx::testkit::ShownPixelAt(f.m_hWndMDIClient, shownAt.x, shownAt.y) !=
                qx::testkit::PixelAt(second->m_hWnd, screen.x - frameNow.left, screen.y - frameNow.top))
                ++differing;
        }
    EXPECT_GT(probed, 20);
    EXPECT_EQ(differing, 0) << "another window or an undrawn part shows through";
}

TEST_F(MainFrameTest, SearchTargetAnswers) {
    StartFrame();
    CMainFrame& f = *Frame();
    EXPECT_EQ(f.SendMessage(WM_SEARCH_TARGET, 0, 0), 0) << "only lParam 1 is handled";
    EXPECT_EQ(f.SendMessage(WM_SEARCH_TARGET, 0, 1), TRUE) << "hiding the search is done";
}

} // namespace

// The message line shows a button's prompt while the pointer rests on the
// button and its idle text again once the pointer has left the bar.
TEST_F(MainFrameTest, ButtonPromptGoesWhenThePointerLeavesTheBar) {
    StartFrame();
    CMainFrame& f = *Frame();
    qx::testkit::Pump();
    const CString idle = f.StatusBar().GetPaneText(0);
    // Messages go through the program's pre-translation, as in its own loop.
    qx::testkit::SetPreTranslate([](MSG& msg) { return AfxGetApp()->PreTranslateMessage(&msg) != FALSE; });
    struct Restore {
        ~Restore() { qx::testkit::SetPreTranslate(nullptr); }
    } restore;
    auto pointAt = [](POINT screen) {
        qx::ui::InjectMouse(screen, qx::ui::MouseButton::None, qx::ui::MouseAction::Move);
        qx::testkit::Pump();
    };
    CToolBarCtrl& bar = f.StandardBar().GetToolBarCtrl();
    CRect save;
    ASSERT_TRUE(bar.GetRect(ID_FILE_SAVE, &save));
    POINT onSave = save.CenterPoint();
    ::ClientToScreen(bar.m_hWnd, &onSave);
    pointAt(onSave);
    ASSERT_EQ(std::u16string(f.StatusBar().GetPaneText(0)), u"Save the active document");
    CRect client;
    ::GetWindowRect(f.m_hWndMDIClient, &client);
    pointAt(client.CenterPoint());
    EXPECT_TRUE(qx::testkit::SoonTrue([&] { return f.StatusBar().GetPaneText(0) == idle; }))
        << "still " << CStringA(f.StatusBar().GetPaneText(0)).GetString();
}
