// The tooltip control ("tooltips_class32"): tools by window or by a
// rectangle of a window, fed with mouse messages through TTM_RELAYEVENT;
// after the initial delay it shows the tool's text (stored, a string
// resource, or asked for with TTN_NEEDTEXT) near the cursor and hides it
// after the auto-pop delay, on a button press or when the mouse leaves.
// It never fades or animates.
#include "ui/cc_util.h"

#include <vector>

namespace qx::ui {

namespace {

// Ids of the three timers on the tooltip window: the first delays a tip, the second ends its
// display time, the third repeats while it is shown to check the cursor.
constexpr UINT_PTR kShowTimer = 1, kPopTimer = 2, kLeaveTimer = 3;
// How often a shown tip looks whether the cursor is still over its tool: a
// cursor that jumps into another window sends its tool's window no move.
constexpr UINT kLeaveCheckMs = 100;
// A TOOLINFOW that ends before lParam is still accepted; lParam is read or written only when
// cbSize covers the whole structure.
constexpr UINT kMinInfoSize = offsetof(TOOLINFOW, lParam);

// A tool is known by hwnd and id together. With TTF_IDISHWND in flags, id is itself a window
// handle and hit tests use that window's rectangle instead of rect.
struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    HINSTANCE hinst = nullptr;
    // While set, text stays empty and the text is asked of hwnd when it is needed.
    bool callback = false;
    UINT resId = 0; // text is string resource resId of hinst
    std::u16string text;
    LPARAM lParam = 0;
};

// State of one tooltip window, created in WM_NCCREATE and deleted in WM_NCDESTROY.
struct Tip {
    std::vector<Tool> tools;
    bool active = true;
    int initial = 500, autopop = 5000, reshow = 100;
    // Indexes into tools, -1 for none: the tool whose tip is up and the one waiting for
    // kShowTimer. Code that erases from tools has to correct both.
    int shown = -1, pending = -1;
    // Zero or less means one line without wrapping; a positive value is the width in pixels at
    // which the text wraps.
    int maxWidth = -1;
    // The text Show fetched last. WM_PAINT draws this copy, so a repaint sends no notification to
    // the tool's window.
    std::u16string text;
    HFONT font = nullptr;
};

int FindTool(const Tip& t, HWND hwnd, UINT_PTR id) {
    for (size_t i = 0; i < t.tools.size(); ++i)
        if (t.tools[i].hwnd == hwnd && t.tools[i].id == id) return (int)i;
    return -1;
}

// Sorts the text argument into one of three forms and clears the other two, so that TextOf and
// FillInfo can tell them apart: the callback marker, a resource id (MAKEINTRESOURCEW(200) gives
// resId 200) or a string that is copied.
void SetText(Tool& tool, HINSTANCE hinst, LPWSTR text) {
    tool.callback = text == LPSTR_TEXTCALLBACKW;
    tool.resId = 0;
    tool.text.clear();
    if (tool.callback) return;
    // Null also passes IS_INTRESOURCE, so it is excluded first and takes the string branch.
    if (text && IS_INTRESOURCE(text)) {
        tool.hinst = hinst;
        tool.resId = (UINT)(UINT_PTR)text;
    } else {
        tool.text = cc::Str(text);
    }
}

std::u16string LoadRes(HINSTANCE hinst, UINT id) {
    WCHAR buf[1024];
    // LoadStringW cuts the text at 1023 characters plus the terminator and returns 0 for a missing
    // resource, which gives an empty string here.
    int n = LoadStringW(hinst, id, buf, 1024);
    return std::u16string(buf, (size_t)(n > 0 ? n : 0));
}

// Text from an ANSI string (Windows-1252).
std::u16string FromAnsi(const char* text) {
    // With length -1 the count includes the terminating zero: "abc" gives 4, the buffer gets 4
    // characters and is cut back to 3 at the end. A count of 1 is an empty string, 0 a failure.
    int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 1) return {};
    std::u16string out((size_t)n, u'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), n);
    out.resize((size_t)n - 1);
    return out;
}

std::u16string FromWide(const WCHAR* text) {
    return text;
}

// Asks the tool's window for its text with TTN_NEEDTEXTA (DispInfo
// NMTTDISPINFOA, for a window that told WM_NOTIFYFORMAT it takes ANSI
// notifications) or TTN_NEEDTEXTW.
template <class DispInfo, class Char>
std::u16string Ask(HWND h, Tool& tool, UINT code, std::u16string (*convert)(const Char*), UINT& flags) {
    DispInfo di{};
    // The tool's own instance goes in first, so a handler that answers with a resource id alone
    // has it loaded from there.
    di.hinst = tool.hinst;
    di.uFlags = tool.flags;
    di.lParam = tool.lParam;
    di.hdr.hwndFrom = h;
    di.hdr.idFrom = tool.id;
    di.hdr.code = code;
    SendMessageW(tool.hwnd, WM_NOTIFY, tool.id, (LPARAM)&di);
    flags = di.uFlags;
    const void* text = di.lpszText;
    // The handler can answer with a resource id, with a pointer to its own string, or by writing
    // into szText. The result is copied before return, as the buffers belong to the handler or to
    // this call.
    if (text && IS_INTRESOURCE(text)) return LoadRes(di.hinst, (UINT)(UINT_PTR)text);
    if (text && text != (const void*)LPSTR_TEXTCALLBACKW) return convert(di.lpszText);
    // szText holds 80 characters and a handler may have filled them all, so the last one is forced
    // to zero before it is read as a string.
    di.szText[79] = 0;
    return convert(di.szText);
}

// Gives the tool's current text in the order resource, stored string, notification. The call can
// run code of the tool's window and can change the tool, see TTF_DI_SETITEM below.
std::u16string TextOf(HWND h, Tool& tool) {
    if (tool.resId) return LoadRes(tool.hinst, tool.resId);
    if (!tool.callback || !tool.hwnd) return tool.text;
    // The tool's window says which form of the notification it takes.
    bool ansi = SendMessageW(tool.hwnd, WM_NOTIFYFORMAT, (WPARAM)h, NF_QUERY) == NFR_ANSI;
    UINT flags = 0;
    std::u16string text = ansi ? Ask<NMTTDISPINFOA>(h, tool, TTN_GETDISPINFOA, FromAnsi, flags)
                               : Ask<NMTTDISPINFOW>(h, tool, TTN_GETDISPINFOW, FromWide, flags);
    // The handler asks for its answer to be kept: the tool becomes one with stored text and later
    // calls return it without asking.
    if (flags & TTF_DI_SETITEM) {
        tool.callback = false;
        tool.text = text;
    }
    return text;
}

// The tool under a point of window `on` (client coordinates). A window
// tool is also hit through its parent's messages: a static control lets
// the mouse through to the dialog, which relays what it gets. Tools of a
// window that is hidden, itself or through an ancestor, are never hit.
int HitTool(const Tip& t, HWND on, POINT p) {
    if (!IsWindowVisible(on)) return -1;
    POINT screen = p;
    ClientToScreen(on, &screen);
    // The first match in list order wins, so of two overlapping rectangles the tool added earlier
    // is hit.
    for (size_t i = 0; i < t.tools.size(); ++i) {
        const Tool& tool = t.tools[i];
        if (tool.flags & TTF_IDISHWND) {
            HWND w = (HWND)tool.id;
            if (w == on) return (int)i;
            RECT wr;
            if (GetParent(w) == on && IsWindowVisible(w) && GetWindowRect(w, &wr) && PtInRect(&wr, screen))
                return (int)i;
        } else if (tool.hwnd == on && PtInRect(&tool.rect, p)) {
            return (int)i;
        }
    }
    return -1;
}

// Whether the cursor (screen coordinates) lies on the tool.
bool CursorOnTool(const Tool& tool, POINT cursor) {
    // HitTool works from a relayed message; this works from the real cursor position, so the
    // timers can check a tool without one. PtInRect leaves out the right and bottom edges.
    RECT r{};
    if (tool.flags & TTF_IDISHWND) {
        HWND w = (HWND)tool.id;
        return IsWindowVisible(w) && GetWindowRect(w, &r) && PtInRect(&r, cursor);
    }
    if (!IsWindowVisible(tool.hwnd)) return false;
    POINT p = cursor;
    return ScreenToClient(tool.hwnd, &p) && PtInRect(&tool.rect, p);
}

// Takes the tip down and stops the two timers that belong to a shown tip. It leaves kShowTimer and
// pending alone, so callers that also want to cancel a waiting tip do that themselves. Calling it
// with no tip up is harmless.
void Hide(HWND h, Tip& t) {
    KillTimer(h, kPopTimer);
    KillTimer(h, kLeaveTimer);
    if (t.shown >= 0) ShowWindow(h, SW_HIDE);
    t.shown = -1;
}

// Window size for t.text: the text plus 4 pixels left and right and 2 above and below, so 100 x 16
// of text gives 108 x 20. The margins and the wrap flags must match those in WM_PAINT, or the text
// is clipped or breaks differently.
SIZE Measure(HWND h, Tip& t) {
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, cc::ControlFont(t.font));
    RECT r{0, 0, t.maxWidth > 0 ? t.maxWidth : 10000, 0};
    UINT fmt = DT_CALCRECT | DT_NOPREFIX | (t.maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
    DrawTextW(dc, t.text.c_str(), (int)t.text.size(), &r, fmt);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    return SIZE{r.right - r.left + 8, r.bottom - r.top + 4};
}

// Shows tool i at the cursor, or refreshes it if it is up already. Whatever was waiting is dropped
// first, so the timer cannot fire for an older tool.
void Show(HWND h, Tip& t, int i) {
    KillTimer(h, kShowTimer);
    t.pending = -1;
    if (i < 0 || i >= (int)t.tools.size()) return;
    t.text = TextOf(h, t.tools[(size_t)i]);
    // No text means no tip, and the tip of a previous tool goes too. The tool is then neither
    // shown nor pending, so the next move over it starts the delay again.
    if (t.text.empty()) {
        Hide(h, t);
        return;
    }
    t.shown = i;
    // The tip goes when its tool's window moves, hides, scrolls or loses
    // activation.
    const Tool& tool = t.tools[(size_t)i];
    SetPopupAnchor(h, (tool.flags & TTF_IDISHWND) ? (HWND)tool.id : tool.hwnd);
    SIZE s = Measure(h, t);
    POINT p;
    GetCursorPos(&p);
    // The tip opens 20 pixels below the cursor position and does not take the activation from the
    // window being used.
    SetWindowPos(h, HWND_TOPMOST, p.x, p.y + 20, s.cx, s.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(h, nullptr, TRUE);
    // Setting a timer that already runs restarts it, so a refreshed tip gets its full time again.
    // With autopop 0 no such timer is set.
    if (t.autopop > 0) SetTimer(h, kPopTimer, (UINT)t.autopop, nullptr);
    SetTimer(h, kLeaveTimer, kLeaveCheckMs, nullptr);
}

// Drives the tip from the messages the application relays: off the tools it cancels and hides, on
// a new tool it waits or switches, and on the tool already shown or pending it does nothing.
void Relay(HWND h, Tip& t, const MSG& m) {
    if (!t.active) return;
    switch (m.message) {
    case WM_MOUSEMOVE: {
        POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
        int i = HitTool(t, m.hwnd, p);
        if (i < 0) {
            KillTimer(h, kShowTimer);
            t.pending = -1;
            Hide(h, t);
        } else if (t.shown >= 0 && i != t.shown) {
            Show(h, t, i); // moving between tools shows the next one at once
        } else if (t.shown < 0 && i != t.pending) {
            // Remembering the pending tool keeps further moves over it from restarting the timer:
            // with a delay of 500 the tip comes 500 ms after the cursor entered, even if it kept
            // moving.
            t.pending = i;
            SetTimer(h, kShowTimer, (UINT)std::max(t.initial, 1), nullptr);
        }
        break;
    }
    // A button event or a move over the non-client area ends both a shown and a waiting tip. The
    // next move over a tool starts the full delay again.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_NCMOUSEMOVE:
        KillTimer(h, kShowTimer);
        t.pending = -1;
        Hide(h, t);
        break;
    }
}

// lpszText works both ways: callback and resource tools overwrite the pointer with their marker,
// while stored text is copied into the caller's buffer, taken as 80 characters, if there is one.
void FillInfo(const Tool& tool, TOOLINFOW* ti) {
    ti->uFlags = tool.flags;
    ti->hwnd = tool.hwnd;
    ti->uId = tool.id;
    ti->rect = tool.rect;
    ti->hinst = tool.hinst;
    if (tool.callback)
        ti->lpszText = LPSTR_TEXTCALLBACKW;
    else if (tool.resId)
        ti->lpszText = MAKEINTRESOURCEW(tool.resId);
    else if (ti->lpszText && !IS_INTRESOURCE(ti->lpszText))
        cc::CopyOut(tool.text, ti->lpszText, 80);
    if (ti->cbSize >= sizeof(TOOLINFOW)) ti->lParam = tool.lParam;
}

void SetDelay(Tip& t, WPARAM which, int ms) {
    switch (which) {
    // One value sets all three delays in the ratio 1 : 10 : 1/5. 300 gives 300, 3000 and 60; a
    // negative value gives the defaults 500, 5000 and 100.
    case TTDT_AUTOMATIC:
        if (ms < 0) ms = 500;
        t.initial = ms;
        t.autopop = ms * 10;
        t.reshow = ms / 5;
        break;
    case TTDT_INITIAL:
        t.initial = ms < 0 ? 500 : ms;
        break;
    case TTDT_AUTOPOP:
        t.autopop = ms < 0 ? 5000 : ms;
        break;
    case TTDT_RESHOW:
        t.reshow = ms < 0 ? 100 : ms;
        break;
    }
}

// Guards the messages that carry a TOOLINFOW: null or a structure too short for the fields read
// here is refused.
bool ValidInfo(LPARAM lp) {
    auto* ti = (const TOOLINFOW*)lp;
    return ti && ti->cbSize >= kMinInfoSize;
}

LRESULT CALLBACK TooltipProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Tip* t = cc::StateOf<Tip>(h);
    // These two messages come before the null check because the state does not exist before the
    // first and is gone after the second. Zeroing the slot sends later messages to DefWindowProcW.
    switch (msg) {
    case WM_NCCREATE:
        SetWindowLongPtrW(h, 0, (LONG_PTR) new Tip);
        return DefWindowProcW(h, msg, wp, lp);
    case WM_NCDESTROY:
        delete t;
        SetWindowLongPtrW(h, 0, 0);
        return DefWindowProcW(h, msg, wp, lp);
    }
    if (!t) return DefWindowProcW(h, msg, wp, lp);
    switch (msg) {
    case WM_NCHITTEST:
        // Lets the mouse through to the window below in the same thread, so a tip under the cursor
        // does not cut off that window's moves.
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_SETFONT:
        t->font = (HFONT)wp;
        return 0;
    case WM_GETFONT:
        return (LRESULT)t->font;
    case WM_ERASEBKGND:
        // WM_PAINT fills the whole client area itself; erasing first would only flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT r;
        GetClientRect(h, &r);
        FillRect(dc, &r, GetSysColorBrush(COLOR_INFOBK));
        FrameRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
        HGDIOBJ old = SelectObject(dc, cc::ControlFont(t->font));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        RECT tr{r.left + 4, r.top + 2, r.right - 4, r.bottom - 2};
        DrawTextW(dc, t->text.c_str(), (int)t->text.size(), &tr,
                  DT_NOPREFIX | (t->maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
        SelectObject(dc, old);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_TIMER:
        if (wp == kShowTimer) {
            int i = t->pending;
            // Windows timers repeat, so the show timer is stopped at its first tick.
            KillTimer(h, kShowTimer);
            POINT p;
            // The cursor may have left since the last relayed move, so its real position is
            // checked before the tip opens.
            if (i >= 0 && i < (int)t->tools.size() && GetCursorPos(&p) && CursorOnTool(t->tools[(size_t)i], p))
                Show(h, *t, i);
            else
                t->pending = -1;
        } else if (wp == kPopTimer) {
            Hide(h, *t);
        } else if (wp == kLeaveTimer) {
            POINT p;
            if (t->shown < 0 || t->shown >= (int)t->tools.size() || !GetCursorPos(&p) ||
                !CursorOnTool(t->tools[(size_t)t->shown], p))
                Hide(h, *t);
        }
        return 0;

    case TTM_ACTIVATE:
        t->active = wp != 0;
        if (!t->active) {
            KillTimer(h, kShowTimer);
            t->pending = -1;
            Hide(h, *t);
        }
        return 0;
    case TTM_RELAYEVENT:
        if (lp) Relay(h, *t, *(const MSG*)lp);
        return 0;
    case TTM_SETDELAYTIME:
        // The time is the signed low word: 0xFFFF arrives as -1 and selects the default.
        SetDelay(*t, wp, (SHORT)LOWORD(lp));
        return 0;
    case TTM_GETDELAYTIME:
        return wp == TTDT_AUTOPOP ? t->autopop : wp == TTDT_RESHOW ? t->reshow : t->initial;
    case TTM_ADDTOOLW: {
        if (!ValidInfo(lp)) return FALSE;
        auto* ti = (const TOOLINFOW*)lp;
        Tool tool;
        tool.flags = ti->uFlags;
        tool.hwnd = ti->hwnd;
        tool.id = ti->uId;
        tool.rect = ti->rect;
        tool.hinst = ti->hinst;
        if (ti->cbSize >= sizeof(TOOLINFOW)) tool.lParam = ti->lParam;
        SetText(tool, ti->hinst, ti->lpszText);
        // Adding a tool with a known hwnd and id replaces it in place, so there are no duplicates
        // and shown and pending keep their meaning.
        int i = FindTool(*t, tool.hwnd, tool.id);
        if (i >= 0)
            t->tools[(size_t)i] = tool;
        else
            t->tools.push_back(tool);
        return TRUE;
    }
    case TTM_DELTOOLW: {
        if (!ValidInfo(lp)) return 0;
        auto* ti = (const TOOLINFOW*)lp;
        int i = FindTool(*t, ti->hwnd, ti->uId);
        if (i < 0) return 0;
        // Shown and pending are compared before the erase, while the indexes still match.
        // Afterwards an index behind the gap moves down: with tool 3 shown, deleting tool 1 leaves
        // shown at 2.
        if (i == t->shown) Hide(h, *t);
        if (i == t->pending) {
            KillTimer(h, kShowTimer);
            t->pending = -1;
        }
        t->tools.erase(t->tools.begin() + i);
        if (t->shown > i) --t->shown;
        if (t->pending > i) --t->pending;
        return 0;
    }
    case TTM_NEWTOOLRECTW: {
        if (!ValidInfo(lp)) return 0;
        auto* ti = (const TOOLINFOW*)lp;
        int i = FindTool(*t, ti->hwnd, ti->uId);
        if (i >= 0) t->tools[(size_t)i].rect = ti->rect;
        return 0;
    }
    case TTM_UPDATETIPTEXTW: {
        if (!ValidInfo(lp)) return 0;
        auto* ti = (const TOOLINFOW*)lp;
        int i = FindTool(*t, ti->hwnd, ti->uId);
        if (i < 0) return 0;
        SetText(t->tools[(size_t)i], ti->hinst, ti->lpszText);
        // A tip that is up gets the new text at once, which also moves it to the cursor and
        // restarts its timers.
        if (i == t->shown) Show(h, *t, i);
        return 0;
    }
    case TTM_GETTOOLINFOW:
    case TTM_SETTOOLINFOW: {
        if (!ValidInfo(lp)) return FALSE;
        auto* ti = (TOOLINFOW*)lp;
        int i = FindTool(*t, ti->hwnd, ti->uId);
        if (i < 0) return FALSE;
        Tool& tool = t->tools[(size_t)i];
        if (msg == TTM_GETTOOLINFOW) {
            FillInfo(tool, ti);
        } else {
            // hwnd and id found the tool and stay as they are; only the other fields are replaced.
            tool.flags = ti->uFlags;
            tool.rect = ti->rect;
            SetText(tool, ti->hinst, ti->lpszText);
            if (ti->cbSize >= sizeof(TOOLINFOW)) tool.lParam = ti->lParam;
        }
        return TRUE;
    }
    case TTM_GETTEXTW: {
        if (!ValidInfo(lp)) return 0;
        auto* ti = (TOOLINFOW*)lp;
        int i = FindTool(*t, ti->hwnd, ti->uId);
        std::u16string s = i >= 0 ? TextOf(h, t->tools[(size_t)i]) : std::u16string();
        // wParam is the buffer size in characters; 0 stands for 80.
        return cc::CopyOut(s, ti->lpszText, wp ? (int)wp : 80);
    }
    case TTM_GETTOOLCOUNT:
        return (LRESULT)t->tools.size();
    case TTM_ENUMTOOLSW:
        if (!ValidInfo(lp) || wp >= t->tools.size()) return FALSE;
        FillInfo(t->tools[wp], (TOOLINFOW*)lp);
        return TRUE;
    case TTM_GETCURRENTTOOLW:
        if (t->shown < 0) return FALSE;
        // A null lParam just asks whether a tip is up.
        if (ValidInfo(lp)) FillInfo(t->tools[(size_t)t->shown], (TOOLINFOW*)lp);
        return TRUE;
    case TTM_HITTESTW: {
        auto* hi = (TTHITTESTINFOW*)lp;
        if (!hi) return FALSE;
        int i = HitTool(*t, hi->hwnd, hi->pt);
        if (i < 0) return FALSE;
        // Set here so that FillInfo also writes lParam.
        hi->ti.cbSize = sizeof(TOOLINFOW);
        FillInfo(t->tools[(size_t)i], &hi->ti);
        return TRUE;
    }
    case TTM_WINDOWFROMPOINT:
        return lp ? (LRESULT)WindowFromPoint(*(const POINT*)lp) : 0;
    case TTM_SETMAXTIPWIDTH: {
        int old = t->maxWidth;
        t->maxWidth = (int)lp;
        return old;
    }
    case TTM_GETMAXTIPWIDTH:
        return t->maxWidth;
    case TTM_POP:
    case WM_CANCELMODE: // the owner lost activation
        KillTimer(h, kShowTimer);
        t->pending = -1;
        Hide(h, *t);
        return 0;
    case TTM_UPDATE:
        if (t->shown >= 0) Show(h, *t, t->shown);
        return 0;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

struct TooltipRegistrar {
    // Runs during static initialisation, so the class is registered without an explicit call.
    TooltipRegistrar() { cc::RegisterControlClass(TOOLTIPS_CLASSW, TooltipProc, CS_SAVEBITS); }
} tooltipRegistrar;

} // namespace

} // namespace qx::ui
