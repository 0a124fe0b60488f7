// Shared pieces of the class layer's tests: a private registry store, the
// framework's message boxes recorded instead of shown, a message pump, and
// small control classes that answer the messages data exchange sends.
#pragma once

#include "afxwin.h"
#include "mfc/ddx.h"
#include "mfc/gdiobj.h"
#include "mfc/winapp.h"
#include "mfc/wnd.h"
#include "testkit/test_windows.h"
#include "ui/input.h"
#include "ui/wm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mfctest {

inline constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0),
                          kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

// Turns the UTF-16 text into UTF-8, so tests can compare it with ordinary std::string values.
inline std::string Narrow(const CString& s) {
    return qx::ToUtf8(s.GetString());
}

// A registry store of its own for the test.
class TempRegistry {
public:
    TempRegistry() {
        char tmpl[] = "/tmp/qx-mfccore-XXXXXX";
        // mkdtemp replaces the X characters in the array itself, which is why the template is a
        // writable local and not a literal.
        dir_ = mkdtemp(tmpl);
        setenv("QX_REGISTRY_DIR", dir_.c_str(), 1);
    }
    ~TempRegistry() {
        std::error_code ec;
        // The overload with an error code reports a failed removal there instead of throwing from
        // a destructor.
        std::filesystem::remove_all(dir_, ec);
    }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

// An application that records the documents the shell's requests open.
class CRecordingApp : public CWinApp {
public:
    explicit CRecordingApp(LPCTSTR name) : CWinApp(name) {}
    std::vector<std::string> opened;
    CDocument* OpenDocumentFile(LPCTSTR name) override {
        opened.push_back(Narrow(name));
        // The result is merely a non-null pointer that signals success. It is the application's
        // own address, so a caller must not use it as a document.
        return reinterpret_cast<CDocument*>(this);
    }
};

struct BoxRecord {
    CString text, caption;
    UINT type;
    HWND owner;
};
// The list lives in an inline function, so each source file that includes this header shares the
// same one.
inline std::vector<BoxRecord>& Boxes() {
    static std::vector<BoxRecord> boxes;
    return boxes;
}
// What the next recorded box returns. RecordBoxes resets it to IDOK, so a test sets another answer
// after creating the recorder.
inline int& BoxAnswer() {
    static int answer = IDOK;
    return answer;
}
// Records the framework's message boxes while it exists.
class RecordBoxes {
public:
    RecordBoxes() {
        Boxes().clear();
        BoxAnswer() = IDOK;
        // The handler captures nothing and reaches its data through Boxes and BoxAnswer. The texts
        // are stored as CString, so the records stay readable after the caller's buffers are gone.
        previous_ = qx::SetMessageBoxHandler([](HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
            Boxes().push_back({text, caption, type, owner});
            return BoxAnswer();
        });
    }
    // Puts back the handler found at construction, so nested recorders must end in reverse order.
    ~RecordBoxes() { qx::SetMessageBoxHandler(previous_); }

private:
    qx::MessageBoxHandler previous_;
};

// Handles everything queued for this thread.
inline void Pump() {
    MSG m;
    // PeekMessageW does not block, and the loop also picks up messages that handlers post while it
    // runs. It ends once the queue is empty.
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

// ---- test controls: each keeps its state and answers as the real one ----

inline CString TextOf(HWND h) {
    // Holds at most 255 characters and the terminator; longer window text is cut.
    WCHAR buf[256] = {};
    GetWindowTextW(h, buf, 256);
    return buf;
}

// Per-window data of a test control, created by StateOf and freed on WM_NCDESTROY. Copying is
// disabled so that live counts windows and nothing else.
struct ControlState {
    // How many test controls are alive: a control whose WM_NCDESTROY never
    // reached its own procedure stays counted.
    static inline int live = 0;
    ControlState() { ++live; }
    ~ControlState() { --live; }
    ControlState(const ControlState&) = delete;
    ControlState& operator=(const ControlState&) = delete;

    int check = 0;
    std::vector<CString> items;
    // -1 means no selection, as in the list box and combo box messages.
    int cursel = -1;
    int pos = 0;
    SYSTEMTIME time{};
    DWORD timeFlag = GDT_NONE;
    int limit = -1;
    // -2 means that EM_SETSEL never arrived; -1 would not do, since it is a valid argument of that
    // message.
    int selStart = -2, selEnd = -2;
};

// Finds the state through a window property and creates it on first use, so it works as early as
// the first message. Do not call it once WM_NCDESTROY has been handled: the new state would have
// no later message to free it.
inline ControlState& StateOf(HWND h) {
    auto* s = (ControlState*)GetPropW(h, u"TestState");
    if (!s) {
        s = new ControlState;
        SetPropW(h, u"TestState", (HANDLE)s);
    }
    return *s;
}

// Returns the first match or -1, ignoring case in both modes. With the item "Alpha", the key "al"
// gives index 0 as a prefix but -1 when exact is set. An empty key matches the first item in
// prefix mode.
inline int FindItem(const std::vector<CString>& items, LPCWSTR text, bool exact) {
    CString key(text);
    for (size_t i = 0; i < items.size(); ++i) {
        const CString& item = items[i];
        if (exact ? item.CompareNoCase(key) == 0 : item.Left(key.GetLength()).CompareNoCase(key) == 0)
            return (int)i;
    }
    return -1;
}

// Serves all the test classes and tells them apart by window class name. Messages that end in
// break, or have no case, go on to DefWindowProcW.
inline LRESULT CALLBACK TestControlProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    WCHAR cls[32] = {};
    GetClassNameW(h, cls, 32);
    CString kind(cls);
    ControlState& s = StateOf(h);
    // Copies an item with its terminating zero, so the buffer needs room for length plus one
    // characters. An index outside the list gives -1 and leaves the buffer alone.
    auto copyItem = [&](int i, LPWSTR out) -> LRESULT {
        if (i < 0 || i >= (int)s.items.size()) return -1;
        const CString& t = s.items[(size_t)i];
        for (int k = 0; k <= t.GetLength(); ++k)
            out[k] = k < t.GetLength() ? t[k] : 0;
        return t.GetLength();
    };
    switch (m) {
    case WM_NCDESTROY:
        // After this the reference s is dead. Only default handling may follow, and the property
        // goes too so that no stale pointer stays on the window.
        delete &s;
        RemovePropW(h, u"TestState");
        break;
    case WM_GETDLGCODE:
        if (kind == u"TestRadio") return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (kind == u"TestButton")
            return DLGC_BUTTON |
                   ((GetWindowLongW(h, GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON
                                                                             : DLGC_UNDEFPUSHBUTTON);
        if (kind == u"TestCheck") return DLGC_BUTTON;
        if (kind == u"TestEdit") return DLGC_WANTCHARS | DLGC_HASSETSEL;
        return 0;
    case BM_SETSTYLE:
        // Replaces the low 16 bits, which hold the button style, and keeps the window style above
        // them. For example, 0x50000000 with w = 1 becomes 0x50000001, still a visible child.
        SetWindowLongW(h, GWL_STYLE, (LONG)(((DWORD)GetWindowLongW(h, GWL_STYLE) & ~0xFFFFu) | (w & 0xFFFF)));
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(h);
        return 0;
    case WM_LBUTTONUP:
    case BM_CLICK:
        // Buttons and check boxes tell their parent; a check box toggles.
        if (kind == u"TestCheck") s.check = !s.check;
        if (kind == u"TestButton" || kind == u"TestCheck" || kind == u"TestRadio")
            SendMessageW(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), BN_CLICKED), (LPARAM)h);
        return 0;
    case WM_CHAR:
        // An edit control appends what is typed.
        if (kind == u"TestEdit" && w >= 0x20) {
            CString text = TextOf(h) + (WCHAR)w;
            // Goes through WM_SETTEXT rather than storing the text directly, so typing also
            // produces EN_CHANGE.
            SendMessageW(h, WM_SETTEXT, 0, (LPARAM)text.GetString());
            return 0;
        }
        break;
    case BM_GETCHECK:
        return s.check;
    case BM_SETCHECK:
        s.check = (int)w;
        return 0;
    case EM_SETSEL:
        s.selStart = (int)w;
        s.selEnd = (int)l;
        return 0;
    case EM_LIMITTEXT:
        if (kind == u"TestEdit") s.limit = (int)w;
        return 0;
    case LB_GETCURSEL:
    case CB_GETCURSEL:
        return s.cursel;
    case LB_SETCURSEL:
    case CB_SETCURSEL:
        // An index outside the list clears the selection: with three items, 5 leaves cursel at -1
        // and the answer is -1.
        s.cursel = ((int)w >= 0 && (int)w < (int)s.items.size()) ? (int)w : -1;
        // A combo box also shows the chosen item as its window text; a list box does not.
        if (m == CB_SETCURSEL && s.cursel >= 0)
            DefWindowProcW(h, WM_SETTEXT, 0, (LPARAM)s.items[(size_t)s.cursel].GetString());
        return s.cursel < 0 && (int)w != -1 ? -1 : s.cursel;
    case LB_GETTEXTLEN:
    case CB_GETLBTEXTLEN:
        return ((int)w >= 0 && (int)w < (int)s.items.size()) ? s.items[w].GetLength() : -1;
    case LB_GETTEXT:
    case CB_GETLBTEXT:
        return copyItem((int)w, (LPWSTR)l);
    case LB_SELECTSTRING:
    case CB_SELECTSTRING: {
        // Matches by prefix, and a miss leaves the current selection unchanged.
        int i = FindItem(s.items, (LPCWSTR)l, false);
        if (i < 0) return -1;
        s.cursel = i;
        if (m == CB_SELECTSTRING) DefWindowProcW(h, WM_SETTEXT, 0, (LPARAM)s.items[(size_t)i].GetString());
        return i;
    }
    case LB_FINDSTRINGEXACT:
    case CB_FINDSTRINGEXACT:
        return FindItem(s.items, (LPCWSTR)l, true);
    case CB_LIMITTEXT:
        // Recorded for the combo class alone, so limit stays -1 if the message reaches another
        // kind of control.
        if (kind == u"TestCombo") s.limit = (int)w;
        return 1;
    case TBM_GETPOS:
        return s.pos;
    case TBM_SETPOS:
        s.pos = (int)l;
        return 0;
    case DTM_GETSYSTEMTIME:
        // Without a valid date the caller's structure is not written, so the returned flag has to
        // be checked first.
        if (s.timeFlag == GDT_VALID) *(SYSTEMTIME*)l = s.time;
        return (LRESULT)s.timeFlag;
    case DTM_SETSYSTEMTIME:
        s.timeFlag = (DWORD)w;
        // Setting GDT_NONE changes only the flag and keeps the earlier time.
        if (w == GDT_VALID) s.time = *(const SYSTEMTIME*)l;
        return 1;
    case WM_SETTEXT:
        if (kind == u"TestEdit") {
            // The text is stored before the parent hears of it, so an EN_CHANGE handler reads the
            // new text.
            LRESULT r = DefWindowProcW(h, m, w, l);
            // An edit control tells its parent that the text changed.
            SendMessageW(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), EN_CHANGE), (LPARAM)h);
            return r;
        }
        break;
    }
    return DefWindowProcW(h, m, w, l);
}

inline void RegisterTestControls() {
    // The initialiser of the static runs once, so calling this for every control registers the
    // classes a single time.
    static bool done = [] {
        for (const char16_t* name : {u"TestEdit", u"TestButton", u"TestCheck", u"TestRadio", u"TestList",
                                     u"TestCombo", u"TestSlider", u"TestDate"}) {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof(wc);
            wc.lpfnWndProc = TestControlProc;
            wc.lpszClassName = name;
            // Usable from every module, as the built-in controls are (the
            // dialog manager creates controls with the template's module).
            qx::ui::RegisterSystemClass(wc);
        }
        return true;
    }();
    (void)done;
}

inline HWND MakeControl(CWnd* parent, const char16_t* cls, int id, DWORD style = 0,
                        const char16_t* text = u"") {
    RegisterTestControls();
    static int y = 0;
    // Steps each control 22 down, so neighbours 20 high do not overlap. After 396 the next
    // position is 418 % 400 = 18.
    y = (y + 22) % 400;
    return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 10, y, 120, 20, parent->m_hWnd,
                           (HMENU)(INT_PTR)id, nullptr, nullptr);
}

// Replaces the items but leaves cursel as it was.
inline void SetItems(HWND h, std::initializer_list<const char16_t*> items) {
    ControlState& s = StateOf(h);
    s.items.clear();
    for (auto* t : items)
        s.items.emplace_back(t);
}

// A memory DC with a w x h bitmap filled with one colour selected.
struct MemoryCanvas {
    CDC dc;
    CBitmap bmp;
    CBitmap* old = nullptr;
    int w, h;
    MemoryCanvas(int w_, int h_, COLORREF fill = RGB(255, 255, 255)) : w(w_), h(h_) {
        CClientDC screen(nullptr);
        EXPECT_TRUE(dc.CreateCompatibleDC(&screen));
        // Uses the screen DC on purpose. A new memory DC holds a monochrome bitmap, and a bitmap
        // compatible with it would lose the colours.
        EXPECT_TRUE(bmp.CreateCompatibleBitmap(&screen, w, h));
        old = dc.SelectObject(&bmp);
        dc.FillSolidRect(0, 0, w, h, fill);
    }
    // Selects the old bitmap back first, because bmp is destroyed before dc and a bitmap must not
    // be deleted while a DC holds it.
    ~MemoryCanvas() { dc.SelectObject(old); }
    // The pixels whose colour meets pred, or is c.
    using Points = std::set<std::pair<int, int>>;
    // Tests each pixel and returns the coordinates as a set, so a drawn shape can be compared
    // exactly with an expected one.
    template <class Pred> Points Where(Pred pred) {
        Points out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (pred(dc.GetPixel(x, y))) out.insert({x, y});
        return out;
    }
    Points Of(COLORREF c) {
        return Where([c](COLORREF p) { return p == c; });
    }
};

} // namespace mfctest
