// Message boxes answered by the test kit: every button set with each of its
// buttons, default buttons, Esc, modality, icons, wrapping, and the hook
// that shows exceptions' messages.
#include "dlg_test_support.h"

#include "mfc/exceptions.h"
#include "win/system.h"

#include <algorithm>

using namespace dlgtest;
namespace kit = qx::testkit;

namespace {

struct ButtonSet {
    UINT type;
    std::vector<std::pair<int, std::u16string>> buttons; // id and text, left to right
};

const ButtonSet kSets[] = {
    {MB_OK, {{IDOK, u"OK"}}},
    {MB_OKCANCEL, {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}}},
    {MB_YESNO, {{IDYES, u"&Yes"}, {IDNO, u"&No"}}},
    {MB_YESNOCANCEL, {{IDYES, u"&Yes"}, {IDNO, u"&No"}, {IDCANCEL, u"Cancel"}}},
    {MB_RETRYCANCEL, {{IDRETRY, u"&Retry"}, {IDCANCEL, u"Cancel"}}},
    {MB_ABORTRETRYIGNORE, {{IDABORT, u"&Abort"}, {IDRETRY, u"&Retry"}, {IDIGNORE, u"&Ignore"}}},
};

// The buttons of a box, left to right: id and text.
std::vector<std::pair<int, std::u16string>> ButtonsOf(HWND box) {
    std::vector<std::pair<int, RECT>> found;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!(SendMessageW(c, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)) continue;
        RECT r;
        GetWindowRect(c, &r);
        found.emplace_back(GetDlgCtrlID(c), r);
    }
    std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.second.left < b.second.left; });
    std::vector<std::pair<int, std::u16string>> out;
    for (auto& f : found) out.emplace_back(f.first, kit::Text(GetDlgItem(box, f.first)));
    return out;
}

} // namespace

TEST_F(DialogTest, MessageBoxButtonSetsAnsweredByTheKit) {
    HWND frame = MakeFrame();
    for (const ButtonSet& set : kSets) {
        for (auto& [id, text] : set.buttons) {
            SCOPED_TRACE(::testing::Message() << "type " << set.type << " button " << id);
            kit::MessageBoxSeen seen;
            std::vector<std::pair<int, std::u16string>> shown;
            bool ownerDisabled = false;
            kit::OnNextModal([&](HWND box) {
                shown = ButtonsOf(box);
                ownerDisabled = !IsWindowEnabled(frame);
                kit::Click(GetDlgItem(box, id)); // answered by a click on the button
            });
            int r = MessageBoxW(frame, u"Question?", u"Caption", set.type | MB_ICONQUESTION);
            EXPECT_EQ(r, id);
            EXPECT_EQ(shown, set.buttons);
            EXPECT_TRUE(ownerDisabled);
            EXPECT_TRUE(IsWindowEnabled(frame));
        }
    }
    // AnswerMessageBox reports what the box showed.
    kit::MessageBoxSeen seen;
    kit::AnswerMessageBox(IDNO, &seen);
    EXPECT_EQ(MessageBoxW(frame, u"Delete?", u"Files", MB_YESNO | MB_ICONWARNING), IDNO);
    EXPECT_TRUE(seen.seen);
    EXPECT_EQ(seen.caption, u"Files");
    EXPECT_EQ(seen.text, u"Delete?");
    EXPECT_EQ(seen.style, (UINT)(MB_YESNO | MB_ICONWARNING));
}

TEST_F(DialogTest, MessageBoxKeysDefaultButtonsAndEscape) {
    struct Case {
        UINT type;
        UINT key;
        int expected; // 0: the key does nothing, the box stays
    } cases[] = {
        {MB_YESNOCANCEL, VK_RETURN, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, VK_RETURN, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, VK_RETURN, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, VK_RETURN, IDIGNORE},
        {MB_OKCANCEL | MB_DEFBUTTON4, VK_RETURN, IDCANCEL}, // past the last button: the last
        {MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
        {MB_OK, VK_ESCAPE, IDOK},
        {MB_YESNO, VK_ESCAPE, 0},
        {MB_ABORTRETRYIGNORE, VK_ESCAPE, 0},
        {MB_YESNO, 'N', IDNO}, // mnemonics
        {MB_RETRYCANCEL, 'R', IDRETRY},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " key " << c.key);
        kit::OnNextModal([&](HWND) { kit::PressKey(c.key, c.key >= 'A' ? kit::kAlt : 0); });
        bool stillOpen = false;
        int first = 0;
        if (!c.expected)
            kit::OnNextModal([&](HWND box) {
                stillOpen = true;
                first = ButtonsOf(box).front().first;
                kit::Click(GetDlgItem(box, first));
            });
        int r = MessageBoxW(nullptr, u"Keys", nullptr, c.type);
        if (c.expected) {
            EXPECT_EQ(r, c.expected);
        } else {
            EXPECT_TRUE(stillOpen);
            EXPECT_EQ(r, first);
        }
    }
}

TEST_F(DialogTest, MessageBoxModality) {
    HWND a = MakeFrame(), b = MakeFrame();
    // Task modal without an owner: every window of the thread waits.
    bool aEnabled = true, bEnabled = true;
    kit::OnNextModal([&](HWND) {
        aEnabled = IsWindowEnabled(a);
        bEnabled = IsWindowEnabled(b);
        kit::PressKey(VK_RETURN);
    });
    SetActiveWindow(a);
    MessageBoxW(nullptr, u"Task", u"Modal", MB_OK | MB_TASKMODAL);
    EXPECT_FALSE(aEnabled);
    EXPECT_FALSE(bEnabled);
    EXPECT_TRUE(IsWindowEnabled(a) && IsWindowEnabled(b));
    EXPECT_EQ(GetActiveWindow(), a); // activation comes back

    // Application modal: owned by the top-level window of a child owner;
    // the other windows of the thread wait too (a box is the program's
    // front), and the keys go back to the window the user was in.
    HWND child = CreateWindowExW(0, u"DlgTestFrame", u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a, nullptr,
                                 nullptr, nullptr);
    kit::OnNextModal([&](HWND box) {
        aEnabled = IsWindowEnabled(a);
        bEnabled = IsWindowEnabled(b);
        EXPECT_EQ(GetWindow(box, GW_OWNER), a);
        EXPECT_TRUE(GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_TOPMOST);
        kit::PressKey(VK_RETURN);
    });
    SetActiveWindow(b);
    MessageBoxW(child, u"App", u"Modal", MB_OK | MB_TOPMOST);
    EXPECT_FALSE(aEnabled);
    EXPECT_FALSE(bEnabled);
    EXPECT_TRUE(IsWindowEnabled(a) && IsWindowEnabled(b));
    EXPECT_EQ(GetActiveWindow(), b);
    SetActiveWindow(a);
    kit::OnNextModal([&](HWND) { kit::PressKey(VK_RETURN); });
    MessageBoxW(child, u"App", u"Modal", MB_OK);
    EXPECT_EQ(GetActiveWindow(), a); // the owner is active after its box

    SetLastError(0);
    EXPECT_EQ(MessageBoxW((HWND)0x4321, u"x", u"y", MB_OK), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(DialogTest, MessageBoxLooks) {
    std::vector<COLORREF> seen;
    qx::TakeRecordedBeeps();
    // The 32 x 32 icon is drawn 12 pixels in from the client area's corner;
    // the points are inside the circles and the triangle, off their marks.
    struct Sample {
        UINT icon;
        POINT at;
    } samples[] = {{MB_ICONERROR, {8, 16}}, {MB_ICONWARNING, {10, 26}}, {MB_ICONINFORMATION, {8, 16}}, {0, {8, 16}}};
    for (auto& sample : samples) {
        UINT icon = sample.icon;
        kit::OnNextModal([&](HWND box) {
            POINT o{0, 0};
            ClientToScreen(box, &o);
            RECT wr;
            GetWindowRect(box, &wr);
            seen.push_back(kit::PixelAt(box, o.x - wr.left + 12 + sample.at.x, o.y - wr.top + 12 + sample.at.y));
            kit::PressKey(VK_RETURN);
        });
        MessageBoxW(nullptr, u"Look", u"Icons", MB_OK | icon);
    }
    ASSERT_EQ(seen.size(), 4u);
    auto red = [](COLORREF c) { return GetRValue(c) > 150 && GetGValue(c) < 100 && GetBValue(c) < 100; };
    auto yellow = [](COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) > 150 && GetBValue(c) < 100; };
    auto blue = [](COLORREF c) { return GetBValue(c) > 150 && GetRValue(c) < 100; };
    EXPECT_TRUE(red(seen[0])) << std::hex << seen[0];
    EXPECT_TRUE(yellow(seen[1])) << std::hex << seen[1];
    EXPECT_TRUE(blue(seen[2])) << std::hex << seen[2];
    EXPECT_EQ(seen[3], GetSysColor(COLOR_3DFACE)); // no icon
    // Each box beeps with its icon's sound.
    auto beeps = qx::TakeRecordedBeeps();
    ASSERT_EQ(beeps.size(), 4u);
    EXPECT_EQ(beeps[0].type, (UINT)MB_ICONERROR);
    EXPECT_EQ(beeps[1].type, (UINT)MB_ICONWARNING);
    EXPECT_EQ(beeps[3].type, (UINT)MB_OK);

    // A long text wraps inside a box narrower than the screen; lines keep their breaks.
    std::u16string words;
    for (int i = 0; i < 60; ++i) words += u"measurement ";
    RECT box{}, text{};
    kit::OnNextModal([&](HWND b) {
        GetWindowRect(b, &box);
        GetWindowRect(GetDlgItem(b, qx::ui::kMessageBoxTextId), &text);
        kit::PressKey(VK_RETURN);
    });
    MessageBoxW(nullptr, words.c_str(), u"Long", MB_OK);
    EXPECT_LT(box.right - box.left, GetSystemMetrics(SM_CXSCREEN) * 3 / 4);
    EXPECT_GT(text.bottom - text.top, 3 * 13);
    EXPECT_GT(box.right, text.right);
}

TEST_F(DialogTest, MessageBoxAnsiIndirectAndReportError) {
    kit::MessageBoxSeen seen;
    kit::AnswerMessageBox(IDOK, &seen);
    MessageBoxA(nullptr, "Caf\xe9", nullptr, MB_OK);
    EXPECT_EQ(seen.text, u"Café");
    EXPECT_EQ(seen.caption, u"Error"); // the default caption

    MSGBOXPARAMSW p{};
    p.cbSize = sizeof(p);
    p.lpszText = u"Indirect";
    p.lpszCaption = u"Params";
    p.dwStyle = MB_RETRYCANCEL;
    kit::AnswerMessageBox(IDRETRY, &seen);
    EXPECT_EQ(MessageBoxIndirectW(&p), IDRETRY);
    EXPECT_EQ(seen.text, u"Indirect");

    // An exception's ReportError shows its message; OK types get the exclamation icon.
    CNotSupportedException* e = new CNotSupportedException;
    kit::AnswerMessageBox(IDOK, &seen);
    EXPECT_EQ(e->ReportError(MB_OK, 0), IDOK);
    EXPECT_EQ(seen.style & MB_ICONMASK, (UINT)MB_ICONEXCLAMATION);
    EXPECT_FALSE(seen.text.empty());
    e->Delete();
}

TEST_F(DialogTest, MessageBoxesFitTheScreenAndTheirButtonsTakeClicks) {
    // A box is as wide as its text, buttons and caption need, and never
    // larger than the screen; an empty caption takes the program's name.
    const std::u16string longWord(3000, u'W'), longCaption(400, u'C');
    std::u16string manyLines;
    for (int i = 0; i < 400; ++i) manyLines += u"line\n";
    struct Case {
        const char* name;
        std::u16string text, caption;
        UINT type;
        int button;     // clicked with the mouse
        int maxWidth;   // the box's outer width at most
    } cases[] = {
        {"empty caption", u"SSID too long", u"", MB_OK | MB_ICONWARNING, IDOK, 300},
        {"empty caption, three buttons", u"Save?", u"", MB_YESNOCANCEL, IDCANCEL, 300},
        {"long caption", u"Short", longCaption, MB_OKCANCEL, IDCANCEL, 1920},
        {"one word wider than the screen", longWord, u"Word", MB_YESNO, IDNO, 1920},
        {"more lines than the screen holds", manyLines, u"Lines", MB_RETRYCANCEL | MB_ICONERROR, IDCANCEL, 1920},
    };
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT box{}, button{};
        std::u16string caption;
        bool clicked = false;
        kit::OnNextModal([&](HWND b) {
            GetWindowRect(b, &box);
            caption = kit::Text(b);
            HWND h = GetDlgItem(b, c.button);
            GetWindowRect(h, &button);
            clicked = kit::Click(h);
            if (!clicked) kit::PressKey(VK_ESCAPE);
        });
        const int r = MessageBoxW(nullptr, c.text.c_str(), c.caption.c_str(), c.type);
        EXPECT_TRUE(clicked);
        EXPECT_EQ(r, c.button);
        EXPECT_GE(box.left, 0);
        EXPECT_GE(box.top, 0);
        EXPECT_LE(box.right, screenW);
        EXPECT_LE(box.bottom, screenH);
        EXPECT_LE(box.right - box.left, c.maxWidth);
        EXPECT_GE(button.left, box.left);
        EXPECT_LE(button.right, box.right);
        EXPECT_LE(button.bottom, box.bottom);
        if (c.caption.empty())
            EXPECT_EQ(caption, u"platform_ui_tests");
        else
            EXPECT_EQ(caption, c.caption);
    }
}

// A box that names the frame while the user works in a modeless window of
// the program (a search window, a log window of its own): the modeless
// window takes no click or key while the box is up, a click on it brings
// the box back with the keys, and after the answer the keys are back in
// the modeless window. A menu open when a box comes is closed first.
TEST_F(DialogTest, MessageBoxStandsInFrontOfModelessWindows) {
    HWND frame = MakeFrame();
    for (bool owned : {true, false}) {
        SCOPED_TRACE(owned ? "owned by the frame" : "a window of its own");
        HWND modeless =
            Own(CreateWindowExW(0, u"DlgTestFrame", u"Chercher", WS_POPUP | WS_CAPTION | WS_VISIBLE, 500, 60,
                                200, 120, owned ? frame : nullptr, nullptr, nullptr, nullptr));
        SetActiveWindow(modeless);
        bool locked = false, boxCameBack = false;
        kit::OnNextModal([&](HWND box) {
            locked = !IsWindowEnabled(modeless);
            // The click lands on the modeless window beside the box.
            kit::ClickAt(modeless, 100, 80);
            kit::OnNextModal([&](HWND box) {
                boxCameBack = GetActiveWindow() == box && GetFocus() && IsChild(box, GetFocus());
                kit::PressKey(VK_ESCAPE);
            });
            PostMessageW(box, WM_NULL, 0, 0);
        });
        EXPECT_EQ(MessageBoxW(frame, u"Ce fichier n'est pas un fichier de trace.", u"ZodovMDI", MB_OKCANCEL),
                  IDCANCEL);
        EXPECT_TRUE(locked) << "the modeless window took input under the box";
        EXPECT_TRUE(boxCameBack) << "a click on the modeless window left the box without the keys";
        EXPECT_TRUE(IsWindowEnabled(modeless));
        EXPECT_EQ(GetActiveWindow(), modeless) << "the keys did not come back to the modeless window";
    }

    // A menu open when a posted box comes (a link's failure): gone from the
    // screen while the box asks, and ended without a command.
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_APP) return MessageBoxW(h, u"La connexion est interrompue.", u"ZodovMDI", MB_OK);
        return DefWindowProcW(h, m, w, l);
    };
    wc.lpszClassName = u"DlgTestBoxPoster";
    RegisterClassExW(&wc);
    HWND poster = Own(CreateWindowExW(0, u"DlgTestBoxPoster", u"Quorix", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50,
                                      50, 400, 300, nullptr, nullptr, nullptr, nullptr));
    SetActiveWindow(poster);
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 101, u"&Ouvrir");
    AppendMenuW(menu, MF_STRING, 102, u"&Quitter");
    bool menuShown = true, menuOpened = false;
    kit::OnNextModal([&](HWND) {
        for (HWND w : kit::FindAll({.className = u"#32768"}))
            if (IsWindowVisible(w)) menuOpened = true;
        kit::OnNextModal([&](HWND) {
            menuShown = false;
            for (HWND w : kit::FindAll({.className = u"#32768"}))
                if (IsWindowVisible(w)) menuShown = true;
            kit::PressKey(VK_RETURN);
        });
        PostMessageW(poster, WM_APP, 0, 0);
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, poster, nullptr), 0u);
    EXPECT_TRUE(menuOpened);
    EXPECT_FALSE(menuShown) << "the menu stayed on the screen under the box";
    EXPECT_TRUE(qx::ui::ThreadModalLoops().empty());
    DestroyMenu(menu);
}
