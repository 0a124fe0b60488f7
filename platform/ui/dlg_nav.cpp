// Keyboard navigation in dialogs: IsDialogMessage (Tab, arrows in groups,
// Enter, Esc, mnemonics, Ctrl+Tab and Ctrl+Page Up/Down over tab strips)
// and the tab and group order. A dialog with child dialogs inside it (its
// pages) is one: the keys of a page are handled by the outermost dialog.
#include "ui/dlg_internal.h"
#include "win/rect.h"
#include "win/system.h"

#include <algorithm>

namespace qx::ui {

namespace {

bool Usable(HWND c) {
    return ControlUsable(c);
}
DWORD StyleOf(HWND c) {
    return (DWORD)GetWindowLongW(c, GWL_STYLE);
}

WCHAR Upper(WCHAR c) {
    if (c >= u'a' && c <= u'z') return (WCHAR)(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return (WCHAR)(c - 32);
    return c;
}

// The character after the first single '&' of a text, 0 when none.
WCHAR MnemonicOf(const std::u16string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return Upper(text[i + 1]);
    }
    return 0;
}

constexpr DWORD kSsNoPrefix = 0x80;

HWND FindMnemonic(HWND dlg, HWND focus, WCHAR ch) {
    ch = Upper(ch);
    auto list = DialogControls(dlg);
    if (list.empty()) return nullptr;
    size_t start = 0;
    auto it = std::find(list.begin(), list.end(), focus);
    if (it != list.end()) start = (size_t)(it - list.begin()) + 1;
    for (size_t k = 0; k < list.size(); ++k) {
        HWND c = list[(start + k) % list.size()];
        if (!Usable(c)) continue;
        UINT code = DlgCode(c);
        if ((code & DLGC_STATIC) && (StyleOf(c) & kSsNoPrefix)) continue;
        if (MnemonicOf(ControlText(c)) == ch) return c;
    }
    return nullptr;
}

void ActivateMnemonic(HWND dlg, HWND ctl) {
    UINT code = DlgCode(ctl);
    if (code & DLGC_STATIC) {
        // A label hands the focus to the control after it.
        auto list = DialogControls(dlg);
        auto it = std::find(list.begin(), list.end(), ctl);
        for (++it; it < list.end(); ++it)
            if (Usable(*it) && !(DlgCode(*it) & DLGC_STATIC)) {
                DlgSetFocus(dlg, *it);
                return;
            }
        return;
    }
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        SendMessageW(ctl, BM_CLICK, 0, 0);
        return;
    }
    DlgSetFocus(dlg, ctl);
    if (code & (DLGC_BUTTON | DLGC_RADIOBUTTON)) SendMessageW(ctl, BM_CLICK, 0, 0);
}

// Enter or Esc: the command of a button, sent to the dialog that holds it.
void SendButtonCommand(HWND dlg, int id, HWND button) {
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    HWND target = button ? GetParent(button) : dlg;
    if (!target) target = dlg;
    SendMessageW(target, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button);
}

bool Inside(HWND dlg, HWND w) {
    return w && (w == dlg || IsChild(dlg, w));
}

// The tab strip whose pages Ctrl+Tab turns: the nearest one the focus lies
// on or in a page of, else the dialog's first.
HWND StripFor(HWND dlg, HWND focus) {
    for (HWND w = focus; Inside(dlg, w); w = GetParent(w)) {
        if (IsTabStrip(w) && Usable(w)) return w;
        if (w == dlg) break;
        HWND parent = GetParent(w);
        RECT wr, sr, common;
        GetWindowRect(w, &wr);
        for (HWND s = GetWindow(parent, GW_CHILD); s; s = GetWindow(s, GW_HWNDNEXT))
            if (s != w && IsTabStrip(s) && Usable(s) && GetWindowRect(s, &sr) &&
                IntersectRect(&common, &wr, &sr))
                return s;
    }
    for (HWND c : DialogControls(dlg))
        if (IsTabStrip(c) && Usable(c)) return c;
    return nullptr;
}

// Ctrl+Tab, Ctrl+Page Down (next) and Ctrl+Shift+Tab, Ctrl+Page Up
// (previous): the strip turns its page as at a click; when the page that
// held the focus has gone, the strip takes it. False without a strip.
bool TurnPage(HWND dlg, HWND focus, bool next) {
    HWND strip = StripFor(dlg, focus);
    if (!strip) return false;
    SendMessageW(strip, WM_KEYDOWN, next ? VK_NEXT : VK_PRIOR, 0);
    if (!IsWindow(dlg)) return true;
    HWND now = GetFocus();
    if (IsWindow(strip) && (!Inside(dlg, now) || !Usable(now))) DlgSetFocus(dlg, strip);
    return true;
}

bool HandleKey(HWND dlg, const MSG* m) {
    HWND focus = m->hwnd;
    UINT vk = (UINT)m->wParam;
    UINT code = DlgCode(focus, vk, m);
    if (code & DLGC_WANTALLKEYS) return false;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    switch (vk) {
    case VK_PRIOR:
    case VK_NEXT:
        return ctrl && !IsTabStrip(focus) && TurnPage(dlg, focus, vk == VK_NEXT);
    case VK_TAB: {
        if (ctrl && TurnPage(dlg, focus, !shift)) return true;
        if (code & DLGC_WANTTAB) return false;
        HWND next = GetNextDlgTabItem(dlg, focus, shift);
        if (next) DlgSetFocus(dlg, next);
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (code & DLGC_WANTARROWS) return false;
        HWND next = GetNextDlgGroupItem(dlg, focus, vk == VK_LEFT || vk == VK_UP);
        if (next && next != focus) {
            DlgSetFocus(dlg, next);
            if (DlgCode(next) & DLGC_RADIOBUTTON) SendMessageW(next, BM_CLICK, 0, 0);
        }
        return true;
    }
    case VK_RETURN:
    case VK_EXECUTE: {
        if (focus != dlg && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
            SendButtonCommand(dlg, GetDlgCtrlID(focus), focus);
        } else {
            UINT id = DefaultId(dlg);
            if (!id) id = IDOK;
            HWND button = GetDlgItem(dlg, (int)id);
            SendButtonCommand(dlg, (int)id, button);
        }
        return true;
    }
    case VK_ESCAPE: {
        HWND cancel = GetDlgItem(dlg, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return true;
        }
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)cancel);
        return true;
    }
    default:
        return false;
    }
}

bool HandleChar(HWND dlg, const MSG* m, bool sys) {
    HWND focus = m->hwnd;
    WCHAR ch = (WCHAR)m->wParam;
    UINT code = DlgCode(focus, m->wParam, m);
    if (!sys && (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS))) return false;
    if (ch <= u' ') return false;
    HWND hit = FindMnemonic(dlg, focus, ch);
    if (!hit) return false;
    ActivateMnemonic(dlg, hit);
    return true;
}

} // namespace

} // namespace qx::ui

extern "C" {

HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    using namespace qx::ui;
    if (!IsWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    auto list = DialogControls(hDlg);
    auto stop = [](HWND c) { return Usable(c) && (StyleOf(c) & WS_TABSTOP); };
    if (std::none_of(list.begin(), list.end(), stop)) return hCtl;
    // A control's own child (a combo box's edit part) stands for the control.
    auto it =
        hCtl ? std::find_if(list.begin(), list.end(), [&](HWND c) { return c == hCtl || IsChild(c, hCtl); })
             : list.end();
    if (it == list.end()) {
        if (bPrevious) return *std::find_if(list.rbegin(), list.rend(), stop);
        return *std::find_if(list.begin(), list.end(), stop);
    }
    size_t n = list.size(), i = (size_t)(it - list.begin());
    for (size_t k = 1; k <= n; ++k) {
        HWND c = list[bPrevious ? (i + n - k) % n : (i + k) % n];
        if (stop(c)) return c;
    }
    return hCtl;
}

HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    using namespace qx::ui;
    if (!IsWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    auto list = DialogControls(hDlg);
    auto it = hCtl ? std::find(list.begin(), list.end(), hCtl) : list.end();
    if (it == list.end()) {
        auto first = std::find_if(list.begin(), list.end(), Usable);
        return first == list.end() ? nullptr : *first;
    }
    size_t i = (size_t)(it - list.begin());
    // The group runs from a WS_GROUP control up to the next one.
    size_t begin = i;
    while (begin > 0 && !(StyleOf(list[begin]) & WS_GROUP))
        --begin;
    size_t end = i + 1;
    while (end < list.size() && !(StyleOf(list[end]) & WS_GROUP))
        ++end;
    size_t n = end - begin;
    for (size_t k = 1; k <= n; ++k) {
        size_t j = bPrevious ? begin + (i - begin + n - k) % n : begin + (i - begin + k) % n;
        if (Usable(list[j])) return list[j];
    }
    return hCtl;
}

BOOL WINAPI IsDialogMessageW(HWND hDlg, LPMSG lpMsg) {
    using namespace qx::ui;
    if (!lpMsg || !hDlg || !IsWindow(hDlg)) return FALSE;
    if (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)) return FALSE;
    hDlg = NavigationRoot(hDlg);
    bool handled = false;
    switch (lpMsg->message) {
    case WM_KEYDOWN:
        handled = HandleKey(hDlg, lpMsg);
        break;
    case WM_CHAR:
        handled = HandleChar(hDlg, lpMsg, false);
        break;
    case WM_SYSCHAR:
        handled = HandleChar(hDlg, lpMsg, true);
        break;
    default:
        break;
    }
    if (!handled) {
        TranslateMessage(lpMsg);
        DispatchMessageW(lpMsg);
    }
    return TRUE;
}

} // extern "C"
