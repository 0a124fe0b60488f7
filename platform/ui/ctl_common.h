// What the control classes share: their per-window state, notifications to
// the parent, fonts and colours, text measuring and small drawing helpers.
// For code inside platform/ui only.
#pragma once
#pragma GCC visibility push(default)

#include "gdi/gdi.h"
#include "ui/cc_util.h"
#include "ui/commctrl_basic.h"
#include "ui/controls.h"
#include "ui/ui.h"
#include "win/rect.h"
#include "win/tstring.h"

#include <string>
#include <utility>

namespace qx::ui::ctl {

// ---- per-window state ------------------------------------------------------------------------
// Every control class reserves one pointer of window extra bytes for a C++
// object holding its state, made at WM_NCCREATE and freed at WM_NCDESTROY.
constexpr int kStateExtra = sizeof(void*);

template <class T> T* StateOf(HWND h) {
    return reinterpret_cast<T*>(GetWindowLongPtrW(h, 0));
}
inline void SetStateOf(HWND h, void* p) {
    SetWindowLongPtrW(h, 0, (LONG_PTR)p);
}
// The state for the window procedure: null until WM_NCCREATE has made it
// (new T(args...)) and after WM_NCDESTROY; the message then goes to
// DefWindowProcW.
template <class T, class... Args> T* StateMadeAtCreate(HWND h, UINT msg, Args&&... args) {
    T* state = StateOf<T>(h);
    if (!state && msg == WM_NCCREATE) SetStateOf(h, new T(std::forward<Args>(args)...));
    return state;
}
// WM_NCDESTROY: frees the state; the answer, 0.
template <class T> LRESULT FreeState(HWND h, T* state) {
    delete state;
    SetStateOf(h, nullptr);
    return 0;
}

// Registers a built-in class with a state pointer of extra bytes.
void RegisterControlClass(const char16_t* name, WNDPROC proc, UINT style = CS_DBLCLKS,
                          LPCWSTR cursor = IDC_ARROW);
// The timer a control repeats a held press with (an arrow, a page).
inline constexpr UINT_PTR kRepeatTimer = 1;

// ---- window facts ------------------------------------------------------------------------------
DWORD StyleOf(HWND h);
DWORD ExStyleOf(HWND h);
// Sets or clears style bits without WM_STYLECHANGING (the control's own bookkeeping).
void ChangeStyle(HWND h, DWORD set, DWORD clear);
RECT ClientRectOf(HWND h);
std::u16string TextOf(HWND h);
// Who gets the notifications: the parent of a child, the owner of a popup.
HWND NotifyTarget(HWND h);
bool HasFocus(HWND h);

// ---- notifications -----------------------------------------------------------------------------
// WM_COMMAND (id, code) with the control as lParam.
void NotifyCommand(HWND h, int code);
// WM_NOTIFY with hdr filled in (hwndFrom, idFrom, code); returns the answer.
LRESULT NotifyParent(HWND h, NMHDR* hdr, UINT code);
LRESULT NotifySimple(HWND h, UINT code);

// ---- fonts, colours, text --------------------------------------------------------------------------
// The control's font (WM_GETFONT), or the default GUI font.
HFONT FontOf(HWND h);
// Asks the parent for the colours (WM_CTLCOLOR*) and returns its brush,
// falling back to the default brush of that message. target replaces the
// parent as the window asked.
HBRUSH ControlColor(HWND h, HDC dc, UINT msg, HWND target = nullptr);

// Text metrics of a font without a window: cell height and average width.
struct FontInfo {
    int height = 13;
    int ascent = 11;
    int aveWidth = 6;
};
FontInfo MeasureFont(HFONT font);

// The thread's measuring memory DC with a font selected for the scope,
// for measuring text.
class MeasureDC {
public:
    explicit MeasureDC(HFONT font);
    ~MeasureDC();
    MeasureDC(const MeasureDC&) = delete;
    MeasureDC& operator=(const MeasureDC&) = delete;
    HDC dc() const { return dc_; }
    int Width(const char16_t* s, int n) const;
    int Width(const std::u16string& s) const { return Width(s.data(), (int)s.size()); }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// Selects a font into a DC for a scope.
class FontScope {
public:
    FontScope(HDC dc, HFONT font) : dc_(dc), old_(SelectObject(dc, font)) {}
    ~FontScope() { SelectObject(dc_, old_); }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// Text drawn the classic disabled way: raised white copy, then shadow.
void DrawDisabledText(HDC dc, const std::u16string& text, RECT rc, UINT format);

// A button press is inside the rectangle (client point from lParam).
bool PointIn(const RECT& r, LPARAM lp);
POINT PointOf(LPARAM lp);

// Size of a bitmap (IMAGE_BITMAP) or icon (IMAGE_ICON); 0 x 0 when none.
SIZE ImageSize(HANDLE image, UINT type);
// Draws an image of the given size into dest (stretched when they differ).
void DrawImage(HDC dc, HANDLE image, UINT type, const RECT& dest, SIZE size);

// A registered message the edit of a combo box sends the combo box when it
// gains (lParam 1) or loses (lParam 0) the focus; wParam is the window
// the focus comes from or goes to.
UINT ComboChildFocusMessage();

// Text of a number with thousands separators (1,234,567).
std::u16string NumberText(long long v, bool thousands, int base);

} // namespace qx::ui::ctl

#pragma GCC visibility pop
