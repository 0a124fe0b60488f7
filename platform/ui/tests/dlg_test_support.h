// Small control classes for the dialog tests: a button (push, check and
// radio kinds by style), an edit that collects characters and a static
// label, each painting its client area in a colour of its own so that
// renderings show where it is.
#pragma once

#include "windows.h"
#include "testkit/testkit.h"
#include "ui/dlg_modal.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace dlgtest {

constexpr const char16_t* kButton = u"DlgTestButton";
constexpr const char16_t* kEdit = u"DlgTestEdit";
constexpr const char16_t* kStatic = u"DlgTestStatic";

// The colour a test control fills itself with.
inline COLORREF ColorOfId(int id) { return RGB((id * 37) & 0xFF, (id * 91) & 0xFF, 200); }

// The check state is kept outside the window, by handle. The first access creates an entry of 0,
// and the returned reference stays valid while other entries are added.
inline LONG_PTR& Check(HWND h) {
    static std::map<HWND, LONG_PTR> checks;
    return checks[h];
}

// BeginPaint also validates the update region; without it WM_PAINT would keep coming. The fill
// covers the whole client area, so the renderings can be checked right up to a control's corners.
inline void PaintSolid(HWND h) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    HBRUSH b = CreateSolidBrush(ColorOfId(GetDlgCtrlID(h)));
    FillRect(dc, &r, b);
    DeleteObject(b);
    EndPaint(h, &ps);
}

inline UINT ButtonKind(HWND h) { return (UINT)GetWindowLongW(h, GWL_STYLE) & 0x0F; }

// The check state changes before WM_COMMAND is sent, so the parent's handler already sees the new
// state. Kinds other than 3 and 9 only notify.
inline void ButtonClick(HWND h) {
    UINT kind = ButtonKind(h);
    if (kind == 9) { // BS_AUTORADIOBUTTON: checks itself, clears its group
        HWND dlg = GetParent(h);
        // The group walk wraps around, so it ends on coming back to h, or on null. With radio
        // buttons A, B and C in a group, a click on B clears C, then A, and then sets B.
        for (HWND c = GetNextDlgGroupItem(dlg, h, FALSE); c && c != h; c = GetNextDlgGroupItem(dlg, c, FALSE))
            if (ButtonKind(c) == 9) Check(c) = 0;
        Check(h) = 1;
    } else if (kind == 3) { // BS_AUTOCHECKBOX
        Check(h) = !Check(h);
    }
    SendMessageW(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), BN_CLICKED), (LPARAM)h);
}

inline LRESULT CALLBACK ButtonProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_GETDLGCODE: {
        UINT kind = ButtonKind(h);
        if (kind == 0) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (kind == 1) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (kind == 4 || kind == 9) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        return DLGC_BUTTON;
    }
    case BM_SETSTYLE:
        // Only the low 16 bits are replaced, so window styles such as WS_CHILD and WS_VISIBLE
        // survive: 0x50010000 with a new kind of 1 becomes 0x50010001. ButtonKind reports the new
        // kind from then on.
        SetWindowLongW(h, GWL_STYLE, (LONG)(((DWORD)GetWindowLongW(h, GWL_STYLE) & ~0xFFFFu) | (w & 0xFFFF)));
        return 0;
    case BM_GETCHECK: return Check(h);
    case BM_SETCHECK: Check(h) = (LONG_PTR)w; return 0;
    case BM_CLICK: ButtonClick(h); return 0;
    case WM_LBUTTONDOWN: SetFocus(h); return 0;
    case WM_LBUTTONUP: ButtonClick(h); return 0;
    case WM_PAINT: PaintSolid(h); return 0;
    // Resets the entry, since the system may give the same handle value to a later window, which
    // must start unchecked.
    case WM_NCDESTROY: Check(h) = 0; break;
    default: break;
    }
    return DefWindowProcW(h, m, w, l);
}

// The -2 means that no EM_SETSEL has arrived yet; -1 wouldn't do, because 0 and -1 are the usual
// way to select all.
struct EditState {
    std::u16string typed;
    int selStart = -2, selEnd = -2;
};
inline EditState& Edit(HWND h) {
    static std::map<HWND, EditState> edits;
    return edits[h];
}

inline LRESULT CALLBACK EditProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    // These flags make the dialog manager leave characters and arrow keys to the edit, and select
    // its text with EM_SETSEL when the focus is moved there by Tab.
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // Characters are only collected here, control characters included; the window text doesn't
    // change.
    case WM_CHAR: Edit(h).typed.push_back((char16_t)w); return 0;
    case EM_SETSEL:
        Edit(h).selStart = (int)w;
        Edit(h).selEnd = (int)l;
        return 0;
    case WM_LBUTTONDOWN: SetFocus(h); return 0;
    case WM_PAINT: PaintSolid(h); return 0;
    case WM_NCDESTROY: Edit(h) = EditState{}; break;
    default: break;
    }
    return DefWindowProcW(h, m, w, l);
}

inline LRESULT CALLBACK StaticProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_GETDLGCODE: return DLGC_STATIC;
    // Lets the mouse pass through the label to the window beneath it.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_PAINT: PaintSolid(h); return 0;
    default: return DefWindowProcW(h, m, w, l);
    }
}

inline void RegisterControls() {
    struct {
        const char16_t* name;
        WNDPROC proc;
    } classes[] = {{kButton, ButtonProc}, {kEdit, EditProc}, {kStatic, StaticProc}};
    for (auto& c : classes) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = c.proc;
        wc.lpszClassName = c.name;
        RegisterClassExW(&wc); // a second registration fails harmlessly
    }
}

// A dialog procedure that records what it gets and answers through
// per-test handlers.
struct Recorder {
    std::vector<UINT> messages;
    std::vector<std::pair<int, int>> commands; // id, notification
    HWND initFocus = nullptr;
    LPARAM initParam = 0;
    std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> handler;
};
// One recorder serves all dialogs that use RecordingDlgProc, so messages of several open dialogs
// end up in the same lists.
inline Recorder& Rec() {
    static Recorder r;
    return r;
}

inline INT_PTR CALLBACK RecordingDlgProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    Recorder& r = Rec();
    r.messages.push_back(m);
    if (m == WM_INITDIALOG) {
        r.initFocus = (HWND)w;
        r.initParam = l;
    }
    if (m == WM_COMMAND) r.commands.emplace_back(LOWORD(w), HIWORD(w));
    // A handler's answer is final, also for WM_INITDIALOG, and comes after recording. Without a
    // handler, TRUE to WM_INITDIALOG lets the dialog manager set the initial focus.
    if (r.handler) return r.handler(h, m, w, l);
    if (m == WM_INITDIALOG) return TRUE;
    return FALSE;
}

struct DialogTest : ::testing::Test {
    void SetUp() override {
        RegisterControls();
        Rec() = Recorder{};
        qx::testkit::Reset();
    }
    void TearDown() override {
        // Leftover answers and problems have to be read before Reset is called.
        EXPECT_EQ(qx::testkit::PendingAnswers(), 0u);
        auto problems = qx::testkit::TakeProblems();
        EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
        qx::testkit::Reset();
        // A window may already be gone, closed by the test or destroyed along with its owner,
        // hence the IsWindow check. The recorder is cleared only in the next SetUp, so a handler
        // still set is called for dialogs destroyed here and must not use locals of the finished
        // test.
        for (HWND h : owned)
            if (IsWindow(h)) DestroyWindow(h);
        qx::testkit::Pump();
    }
    HWND Own(HWND h) {
        owned.push_back(h);
        return h;
    }
    // A visible frame window to own dialogs.
    HWND MakeFrame() {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"DlgTestFrame";
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        RegisterClassExW(&wc);
        HWND f = CreateWindowExW(0, u"DlgTestFrame", u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 700, 500,
                                 nullptr, nullptr, nullptr, nullptr);
        return Own(f);
    }
    std::vector<HWND> owned;
};

} // namespace dlgtest
