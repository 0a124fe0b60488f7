// The dialog class and DefDlgProc: the dialog procedure's results, focus
// kept across activation, the default push button, background and close.
#include "gdi/gdi.h"
#include "ui/dlg_internal.h"
#include "ui/wm.h"
#include "win/rect.h"
#include "win/system.h"
#include "win/work_area.h"

#include <algorithm>
#include <mutex>
#include <string_view>
#include <utility>

namespace qx::ui {

namespace {

// Messages whose answer is the dialog procedure's return value itself
// rather than DWLP_MSGRESULT.
bool DirectResult(UINT m) {
    switch (m) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
        return true;
    default:
        return false;
    }
}

bool HasDlgSlots(HWND h) {
    return GetClassLongW(h, GCL_CBWNDEXTRA) >= (DWORD)DLGWINDOWEXTRA;
}

DLGPROC ProcOf(HWND h, const std::shared_ptr<DialogState>& s) {
    if (HasDlgSlots(h)) return (DLGPROC)GetWindowLongPtrW(h, DWLP_DLGPROC);
    return s ? s->proc : nullptr;
}

void SaveFocus(HWND dlg) {
    auto s = DialogStateOf(dlg);
    HWND f = GetFocus();
    if (s && f && IsChild(dlg, f)) s->savedFocus = f;
}

void RestoreFocus(HWND dlg) {
    auto s = DialogStateOf(dlg);
    HWND f = s ? s->savedFocus : nullptr;
    if (!f || !IsWindow(f) || !IsChild(dlg, f) || !ControlUsable(f))
        f = GetNextDlgTabItem(dlg, nullptr, FALSE);
    if (f && IsChild(dlg, f)) DlgSetFocus(dlg, f);
}

void SetButtonDefault(HWND button, bool isDefault) {
    UINT code = DlgCode(button);
    if (isDefault && (code & DLGC_UNDEFPUSHBUTTON))
        SendMessageW(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    else if (!isDefault && (code & DLGC_DEFPUSHBUTTON))
        SendMessageW(button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
}

// Gives the default look to one push button (null: the dialog's default)
// and takes it from the others.
void ShowDefaultButton(HWND dlg, HWND button) {
    if (!button) {
        UINT id = DefaultId(dlg);
        button = id ? GetDlgItem(dlg, (int)id) : nullptr;
    }
    for (HWND c : DialogControls(dlg))
        if (c != button) SetButtonDefault(c, false);
    if (button) SetButtonDefault(button, true);
}

LRESULT EraseDialogBackground(HWND dlg, HDC dc) {
    HBRUSH brush = (HBRUSH)SendMessageW(dlg, WM_CTLCOLORDLG, (WPARAM)dc, (LPARAM)dlg);
    if (!brush) brush = GetSysColorBrush(COLOR_3DFACE);
    RECT rc;
    GetClientRect(dlg, &rc);
    FillRect(dc, &rc, brush);
    return 1;
}

LRESULT SetDefId(HWND dlg, UINT id) {
    auto s = DialogStateOf(dlg);
    if (!s) return FALSE;
    UINT old = DefaultId(dlg);
    s->defId = id;
    s->hasDefId = true;
    s->defIdKnown = true;
    HWND focus = GetFocus();
    bool focusOnButton =
        focus && IsChild(dlg, focus) && (DlgCode(focus) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
    // While a push button has the focus it keeps the default look.
    if (!focusOnButton) {
        if (old && old != id)
            if (HWND b = GetDlgItem(dlg, (int)old)) SetButtonDefault(b, false);
        if (HWND b = GetDlgItem(dlg, (int)id)) SetButtonDefault(b, true);
    }
    return TRUE;
}

LRESULT DefaultHandling(HWND dlg, UINT msg, WPARAM wp, LPARAM lp, bool hasProc) {
    switch (msg) {
    case WM_ERASEBKGND:
        return EraseDialogBackground(dlg, (HDC)wp);
    case WM_SHOWWINDOW:
        if (!wp) SaveFocus(dlg);
        return DefWindowProcW(dlg, msg, wp, lp);
    case WM_ACTIVATE:
        if (LOWORD(wp) == WA_INACTIVE)
            SaveFocus(dlg);
        else
            RestoreFocus(dlg);
        return 0;
    case WM_SETFOCUS:
        RestoreFocus(dlg);
        return 0;
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(dlg, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel))
            MessageBeep(0);
        else
            PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)cancel);
        return 0;
    }
    case DM_SETDEFID:
        return SetDefId(dlg, (UINT)wp);
    case DM_GETDEFID: {
        UINT id = DefaultId(dlg);
        return id ? MAKELONG(id, DC_HASDEFID) : 0;
    }
    case DM_REPOSITION: {
        RECT r;
        if (!GetWindowRect(dlg, &r) || (GetWindowLongW(dlg, GWL_STYLE) & WS_CHILD)) return 0;
        const POINT at = qx::KeptInWorkArea(r.left, r.top, r.right - r.left, r.bottom - r.top);
        SetWindowPos(dlg, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_NEXTDLGCTL: {
        HWND ctl = LOWORD(lp) ? (HWND)wp : GetNextDlgTabItem(dlg, GetFocus(), wp != 0);
        if (ctl && IsChild(dlg, ctl)) DlgSetFocus(dlg, ctl);
        return 0;
    }
    case WM_INITDIALOG:
        return hasProc ? 0 : TRUE;
    default:
        return DefWindowProcW(dlg, msg, wp, lp);
    }
}

std::once_flag classOnce;

} // namespace

void EnsureDialogClass() {
    std::call_once(classOnce, [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS | CS_SAVEBITS;
        wc.lpfnWndProc = DefDlgProcW;
        wc.cbWndExtra = DLGWINDOWEXTRA;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = u"#32770";
        RegisterSystemClass(wc);
    });
}

namespace {

DWORD WindowStyle(HWND w) {
    return (DWORD)GetWindowLongW(w, GWL_STYLE);
}

bool ControlParent(HWND w) {
    return (GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0;
}

// Whether nothing of a control lies inside the client areas of the windows
// around it (a dialog shrunk over its lower part): the user cannot see it.
// A window that scrolls does not clip: the user scrolls to what it hides.
bool ClippedOut(HWND ctl) {
    RECT r;
    if (!GetWindowRect(ctl, &r)) return true;
    for (HWND w = ctl; WindowStyle(w) & WS_CHILD;) {
        HWND parent = GetParent(w);
        if (!parent) break;
        if (!(WindowStyle(parent) & (WS_HSCROLL | WS_VSCROLL))) {
            RECT client;
            GetClientRect(parent, &client);
            MapWindowPoints(parent, nullptr, (POINT*)&client, 2);
            if (!IntersectRect(&r, &r, &client)) return true;
        }
        w = parent;
    }
    return false;
}

// The tab strip a page lies over: a sibling tab control that its window
// overlaps, or null.
HWND StripUnder(HWND page, const std::vector<HWND>& siblings) {
    RECT pr, tr, common;
    if (!GetWindowRect(page, &pr)) return nullptr;
    for (HWND s : siblings)
        if (s != page && IsTabStrip(s) && ControlUsable(s) && GetWindowRect(s, &tr) &&
            IntersectRect(&common, &pr, &tr))
            return s;
    return nullptr;
}

void AddControls(HWND parent, std::vector<HWND>& out) {
    std::vector<HWND> children;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        children.push_back(c);
    // A page laid over a tab strip comes right after the strip, whatever
    // its place in the z-order: the strip, its page, then the rest.
    std::vector<std::pair<HWND, HWND>> pages; // (page, its strip)
    for (HWND c : children)
        if (ControlParent(c) && ControlUsable(c))
            if (HWND strip = StripUnder(c, children)) pages.emplace_back(c, strip);
    auto isPage = [&](HWND c) {
        return std::any_of(pages.begin(), pages.end(), [c](const auto& p) { return p.first == c; });
    };
    auto add = [&](HWND c) {
        if (ControlParent(c) && ControlUsable(c))
            AddControls(c, out);
        else
            out.push_back(c);
    };
    for (HWND c : children) {
        if (isPage(c)) continue;
        add(c);
        for (const auto& [page, strip] : pages)
            if (strip == c) add(page);
    }
}

} // namespace

bool IsTabStrip(HWND w) {
    WCHAR name[32] = {};
    GetClassNameW(w, name, 32);
    const std::u16string_view n = name;
    const std::u16string_view tab = u"SysTabControl32";
    return n.size() == tab.size() && std::equal(n.begin(), n.end(), tab.begin(), [](char16_t a, char16_t b) {
               return (a >= u'A' && a <= u'Z' ? a + 32 : a) == (b >= u'A' && b <= u'Z' ? b + 32 : b);
           });
}

bool ControlUsable(HWND ctl) {
    DWORD style = WindowStyle(ctl);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED) && !ClippedOut(ctl);
}

UINT DlgCode(HWND ctl, WPARAM vk, const MSG* msg) {
    return ctl ? (UINT)SendMessageW(ctl, WM_GETDLGCODE, vk, (LPARAM)msg) : 0;
}

std::vector<HWND> DialogControls(HWND dlg) {
    std::vector<HWND> out;
    AddControls(dlg, out);
    return out;
}

HWND NavigationRoot(HWND dlg) {
    HWND w = dlg;
    // A child dialog (DS_CONTROL) inside another dialog is part of it: the
    // outermost dialog of the chain handles the keys.
    for (int depth = 0; depth < 64 && (WindowStyle(w) & WS_CHILD) && ControlParent(w); ++depth) {
        HWND parent = GetParent(w);
        if (!parent || !(ControlParent(parent) || DialogStateOf(parent))) break;
        w = parent;
    }
    return w;
}

UINT DefaultId(HWND dlg) {
    auto s = DialogStateOf(dlg);
    if (!s) return 0;
    if (!s->defIdKnown) {
        // The dialog starts with the template's default push button.
        s->defIdKnown = true;
        for (HWND c : DialogControls(dlg))
            if (DlgCode(c) & DLGC_DEFPUSHBUTTON) {
                s->defId = (UINT)GetDlgCtrlID(c);
                s->hasDefId = true;
                break;
            }
    }
    return s->hasDefId ? s->defId : 0;
}

void DlgSetFocus(HWND dlg, HWND ctl) {
    if (!ctl) return;
    UINT code = DlgCode(ctl);
    DefaultId(dlg); // fixes the dialog's default before the looks change
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
        ShowDefaultButton(dlg, ctl);
    else
        ShowDefaultButton(dlg, nullptr);
    SetFocus(ctl);
    if (code & DLGC_HASSETSEL) SendMessageW(ctl, EM_SETSEL, 0, -1);
    if (auto s = DialogStateOf(dlg)) s->savedFocus = ctl;
}

} // namespace qx::ui

namespace qx::ui {
namespace {
// The dialog class exists from the start, so that CreateWindowEx(WC_DIALOG)
// works without a dialog made first.
[[maybe_unused]] const bool registered = (EnsureDialogClass(), true);
} // namespace
} // namespace qx::ui

extern "C" LRESULT WINAPI DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
    using namespace qx::ui;
    auto s = DialogStateOf(hDlg);
    DLGPROC proc = ProcOf(hDlg, s);
    if (Msg == WM_NCDESTROY) {
        if (proc) proc(hDlg, Msg, wParam, lParam);
        bool modal = s && s->modal && !s->ended;
        DetachDialogState(hDlg);
        LRESULT r = DefWindowProcW(hDlg, Msg, wParam, lParam);
        if (modal) PostMessageW(nullptr, WM_NULL, 0, 0); // lets a modal loop see the dialog gone
        return r;
    }
    if (proc) {
        if (HasDlgSlots(hDlg)) SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 0);
        INT_PTR r = proc(hDlg, Msg, wParam, lParam);
        if (!IsWindow(hDlg)) return r;
        if (r) {
            if (DirectResult(Msg)) return r;
            return HasDlgSlots(hDlg) ? GetWindowLongPtrW(hDlg, DWLP_MSGRESULT) : r;
        }
        if (Msg == WM_INITDIALOG) return 0;
    }
    return DefaultHandling(hDlg, Msg, wParam, lParam, proc != nullptr);
}
