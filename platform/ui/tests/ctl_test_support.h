// Shared pieces of the control tests: a parent window that records what
// its controls tell it, input at client points, and reading rendered pixels.
#pragma once

#include "ui_test_support.h"

#include "ui/render.h"

#include <cairo.h>
#include <string>

namespace ctltest {

using namespace uitest;
using qx::ui::InjectChar;
using qx::ui::InjectKey;
using qx::ui::InjectMouse;
using qx::ui::MouseAction;
using qx::ui::MouseButton;

// A visible top-level window that logs every message it gets.
inline HWND MakeParent(RECT r = {100, 100, 500, 400}) {
    HWND top = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, r);
    Pump();
    return top;
}

inline HWND MakeControl(HWND parent, const char16_t* cls, DWORD style, RECT r, int id = 100,
                        const char16_t* text = u"", DWORD ex = 0) {
    return CreateWindowExW(ex, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent, (HMENU)(INT_PTR)id, nullptr, nullptr);
}

// The notification codes a control sent its parent through WM_COMMAND.
inline std::vector<int> Commands(HWND ctl) {
    std::vector<int> out;
    for (auto& e : Entries(WM_COMMAND))
        if ((HWND)e.lp == ctl) out.push_back((int)(short)HIWORD(e.wp));
    return out;
}

// The WM_HSCROLL / WM_VSCROLL codes (and positions) a control sent its parent.
struct ScrollSeen {
    int code;
    int pos;
    bool operator==(const ScrollSeen& o) const { return code == o.code && pos == o.pos; }
};
inline std::vector<ScrollSeen> Scrolls(HWND ctl, UINT msg) {
    std::vector<ScrollSeen> out;
    for (auto& e : Entries(msg))
        if ((HWND)e.lp == ctl) out.push_back({(int)LOWORD(e.wp), (int)(short)HIWORD(e.wp)});
    return out;
}
inline std::vector<int> ScrollCodes(HWND ctl, UINT msg) {
    std::vector<int> out;
    for (auto& s : Scrolls(ctl, msg))
        out.push_back(s.code);
    return out;
}

// WM_NOTIFY codes as the parent received them (the structure lives only
// during the call, so the hook copies what a test reads).
struct NotifySeen {
    HWND from;
    UINT code;
};
inline std::vector<NotifySeen>& NotifyLog() {
    static std::vector<NotifySeen> log;
    return log;
}
// Installs the parent hook that fills NotifyLog; extra runs for every
// WM_NOTIFY and may answer it.
inline void RecordNotify(std::function<std::optional<LRESULT>(const NMHDR*)> extra = nullptr) {
    NotifyLog().clear();
    Hook() = [extra](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m != WM_NOTIFY) return std::nullopt;
        auto* hdr = (const NMHDR*)l;
        NotifyLog().push_back({hdr->hwndFrom, hdr->code});
        if (extra) return extra(hdr);
        return std::nullopt;
    };
}
inline std::vector<UINT> NotifyCodes(HWND from) {
    std::vector<UINT> out;
    for (auto& n : NotifyLog())
        if (n.from == from) out.push_back(n.code);
    return out;
}

inline void MouseAt(HWND h, int x, int y, MouseAction a, MouseButton b = MouseButton::Left, DWORD keys = 0) {
    InjectMouse(ClientPointOnScreen(h, x, y), b, a, keys);
}

inline void ClickAt(HWND h, int x, int y, DWORD keys = 0) {
    MouseAt(h, x, y, MouseAction::Down, MouseButton::Left, keys);
    MouseAt(h, x, y, MouseAction::Up, MouseButton::Left, keys);
    Pump();
}

inline void DoubleClickAt(HWND h, int x, int y) {
    ClickAt(h, x, y);
    ClickAt(h, x, y);
}

inline void Tap(UINT vk, WCHAR ch = 0) {
    InjectKey(vk, true, ch);
    InjectKey(vk, false);
    Pump();
}

inline void TapWith(UINT modifier, UINT vk) {
    InjectKey(modifier, true);
    InjectKey(vk, true);
    InjectKey(vk, false);
    InjectKey(modifier, false);
    Pump();
}

inline void Type(std::u16string_view s) {
    for (char16_t c : s)
        InjectChar(c);
    Pump();
}

inline std::u16string WindowText(HWND h) {
    WCHAR buf[1024] = {};
    GetWindowTextW(h, buf, 1024);
    return buf;
}

// Pixels of a window's rendering (window coordinates), as 0x00BBGGRR.
class Rendered {
public:
    explicit Rendered(HWND h) : s_(qx::ui::RenderWindowToSurface(h)) {}
    ~Rendered() {
        if (s_) cairo_surface_destroy(s_);
    }
    Rendered(const Rendered&) = delete;
    Rendered& operator=(const Rendered&) = delete;
    bool ok() const { return s_ != nullptr; }
    COLORREF At(int x, int y) const {
        cairo_surface_flush(s_);
        const unsigned char* data = cairo_image_surface_get_data(s_);
        int stride = cairo_image_surface_get_stride(s_);
        uint32_t p = *(const uint32_t*)(data + y * stride + x * 4);
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // How many pixels of the rectangle have this colour.
    int Count(RECT r, COLORREF c) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (At(x, y) == c) ++n;
        return n;
    }
    // How many pixels of the rectangle are dark (text, lines).
    int CountDark(RECT r) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                COLORREF c = At(x, y);
                if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 200) ++n;
            }
        return n;
    }
    int Width() const { return cairo_image_surface_get_width(s_); }
    int Height() const { return cairo_image_surface_get_height(s_); }

private:
    cairo_surface_t* s_;
};

// The colour of a control's client point as its whole top-level window
// shows it (parents and siblings drawn too).
inline COLORREF ShownPixel(HWND ctl, int x, int y) {
    HWND root = GetAncestor(ctl, GA_ROOT);
    POINT p{x, y};
    ClientToScreen(ctl, &p);
    RECT wr{};
    GetWindowRect(root, &wr);
    Rendered img(root);
    return img.At(p.x - wr.left, p.y - wr.top);
}

} // namespace ctltest
