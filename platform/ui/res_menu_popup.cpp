// Popup menus: the menu window (class "#32768"), its layout and painting,
// and the modal loop that tracks the mouse and the keys while menus are
// open (TrackPopupMenu and menus opened from the menu bar).
#include "gdi/gdi.h"
#include "ui/backend.h"
#include "ui/dlg_internal.h"
#include "ui/res_menu_internal.h"
#include "win/system.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace qx::ui {

namespace {

constexpr int kFrame = 3; // raised edge and a pixel of space

struct PopupWindow {
    HMENU menu = nullptr;
    int hot = -1;
    std::vector<RECT> items; // client coordinates
};

struct PopupTable {
    std::mutex lock;
    std::unordered_map<HWND, PopupWindow> windows;
};

PopupTable& Popups() {
    static auto* t = new PopupTable;
    return *t;
}

PopupWindow PopupOf(HWND h) {
    auto& t = Popups();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.windows.find(h);
    return it == t.windows.end() ? PopupWindow{} : it->second;
}

void SetHot(HWND h, int hot) {
    {
        auto& t = Popups();
        std::lock_guard<std::mutex> g(t.lock);
        auto it = t.windows.find(h);
        if (it == t.windows.end() || it->second.hot == hot) return;
        it->second.hot = hot;
    }
    InvalidateRect(h, nullptr, TRUE);
}

SIZE TextSize(HDC dc, const std::u16string& s) {
    RECT r{0, 0, 0, 0};
    if (!s.empty()) DrawTextW(dc, s.c_str(), (int)s.size(), &r, DT_SINGLELINE | DT_CALCRECT);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// Item rectangles (client coordinates) and the window size of a popup.
SIZE LayoutPopup(HMENU menu, std::vector<RECT>& rects) {
    auto items = MenuItems(menu);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, MenuFont());
    int labelW = 0, accelW = 0;
    for (auto& it : items) {
        if (it.Separator()) continue;
        std::u16string label, accel;
        SplitMenuText(it.text, label, accel);
        labelW = std::max(labelW, (int)TextSize(dc, label).cx);
        accelW = std::max(accelW, (int)TextSize(dc, accel).cx);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    int inner = kMenuCheckColumn + labelW + (accelW ? 12 + accelW : 0) + kMenuCheckColumn;
    int y = kFrame;
    rects.clear();
    for (auto& it : items) {
        int h = it.Separator() ? kMenuSeparatorHeight : kMenuItemHeight;
        rects.push_back(RECT{kFrame, y, kFrame + inner, y + h});
        y += h;
    }
    return SIZE{inner + 2 * kFrame, std::max(y, kFrame + 2) + kFrame};
}

void DrawCheck(HDC dc, const RECT& cell, bool radio, COLORREF color) {
    int cx = (cell.left + cell.right) / 2, cy = (cell.top + cell.bottom) / 2;
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HBRUSH brush = CreateSolidBrush(color);
    HGDIOBJ op = SelectObject(dc, pen), ob = SelectObject(dc, brush);
    if (radio) {
        Ellipse(dc, cx - 3, cy - 3, cx + 3, cy + 3);
    } else {
        for (int k = 0; k < 3; ++k) {
            MoveToEx(dc, cx - 3, cy - 1 + k, nullptr);
            LineTo(dc, cx - 1, cy + 1 + k);
            LineTo(dc, cx + 4, cy - 4 + k);
        }
    }
    SelectObject(dc, op);
    SelectObject(dc, ob);
    DeleteObject(pen);
    DeleteObject(brush);
}

void DrawArrow(HDC dc, const RECT& cell, COLORREF color) {
    int cx = (cell.left + cell.right) / 2, cy = (cell.top + cell.bottom) / 2;
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ op = SelectObject(dc, pen);
    for (int k = 0; k < 4; ++k) {
        MoveToEx(dc, cx - 2 + k, cy - 3 + k, nullptr);
        LineTo(dc, cx - 2 + k, cy + 4 - k);
    }
    SelectObject(dc, op);
    DeleteObject(pen);
}

void PaintPopup(HWND hwnd, HDC dc) {
    PopupWindow pw = PopupOf(hwnd);
    auto items = MenuItems(pw.menu);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
    RECT edge = client;
    DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
    HGDIOBJ oldFont = SelectObject(dc, MenuFont());
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < items.size() && i < pw.items.size(); ++i) {
        const MenuItemData& it = items[i];
        RECT r = pw.items[i];
        if (it.Separator()) {
            RECT line{r.left + 1, (r.top + r.bottom) / 2 - 1, r.right - 1, (r.top + r.bottom) / 2 + 1};
            DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
            continue;
        }
        bool hot = (int)i == pw.hot;
        if (hot) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        std::u16string label, accel;
        SplitMenuText(it.text, label, accel);
        RECT text{r.left + kMenuCheckColumn, r.top, r.right - kMenuCheckColumn, r.bottom};
        RECT check{r.left, r.top, r.left + kMenuCheckColumn, r.bottom};
        RECT arrow{r.right - kMenuCheckColumn, r.top, r.right, r.bottom};
        auto drawAll = [&](COLORREF color, int dx, int dy) {
            SetTextColor(dc, color);
            RECT t = RectOffset(text, dx, dy);
            DrawMenuLabel(dc, label, t, DT_LEFT);
            if (!accel.empty()) DrawMenuLabel(dc, accel, t, DT_RIGHT);
            if (it.state & MF_CHECKED)
                DrawCheck(dc, RectOffset(check, dx, dy), (it.type & MFT_RADIOCHECK) != 0, color);
            if (it.sub) DrawArrow(dc, RectOffset(arrow, dx, dy), color);
        };
        if (!it.Enabled()) {
            if (!hot) drawAll(GetSysColor(COLOR_3DHILIGHT), 1, 1);
            drawAll(GetSysColor(COLOR_GRAYTEXT), 0, 0);
        } else {
            drawAll(GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT), 0, 0);
        }
    }
    SelectObject(dc, oldFont);
}

LRESULT CALLBACK PopupProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc) PaintPopup(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case MN_GETHMENU:
        return (LRESULT)PopupOf(hwnd).menu;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_NCDESTROY: {
        auto& t = Popups();
        std::lock_guard<std::mutex> g(t.lock);
        t.windows.erase(hwnd);
        break;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void EnsurePopupClass() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_SAVEBITS | CS_DBLCLKS;
        wc.lpfnWndProc = PopupProc;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = u"#32768";
        RegisterSystemClass(wc);
    });
}

// ---- the tracking loop ------------------------------------------------------------------

struct Level {
    HWND window = nullptr;
    HMENU menu = nullptr;
};

// While a menu is open, a click anywhere on the screen, into another
// program too, comes to the menu, which closes on a click outside it.
struct PointerHold {
    PointerHold() { CurrentBackend().HoldPointer(true); }
    ~PointerHold() { Release(); }
    PointerHold(const PointerHold&) = delete;
    PointerHold& operator=(const PointerHold&) = delete;
    // Lets the pointer go before the loop ends (the menu ended under a
    // window that came meanwhile).
    void Release() {
        if (!held) return;
        held = false;
        CurrentBackend().HoldPointer(false);
    }
    bool held = true;
};

struct Tracker {
    TrackRequest req;
    std::vector<Level> levels; // [0] is the first popup
    bool done = false;
    UINT command = 0;
    bool notify = true;
    // The bar's item req.barIndex is selected with no popup open (Alt alone, F10).
    bool barSelected = false;
    // Where the mouse was last seen: a move that does not move it (a window
    // appearing under a resting pointer) selects nothing.
    POINT mouse{};
    // The loop's hold on the pointer while it runs.
    PointerHold* hold = nullptr;
};

thread_local Tracker* tlsTracker = nullptr;

void Notify(Tracker& t, UINT msg, WPARAM wp, LPARAM lp) {
    if (t.notify && IsWindow(t.req.owner)) SendMessageW(t.req.owner, msg, wp, lp);
}

// Opens a popup for menu at a screen point (or beside the item rectangle
// it comes from), after the owner had its chance to update the items.
bool OpenLevel(Tracker& t, HMENU menu, POINT pt, const RECT* from, bool fromBar, int indexInParent) {
    Notify(t, WM_INITMENUPOPUP, (WPARAM)menu, MAKELPARAM(indexInParent, FALSE));
    if (!IsMenuHandle(menu) || t.done) return false;
    EnsurePopupClass();
    std::vector<RECT> rects;
    SIZE sz = LayoutPopup(menu, rects);
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    int x = pt.x, y = pt.y;
    if (from && !fromBar) {
        // A submenu opens to the right of its item, or to the left without room.
        x = from->right - kFrame;
        y = from->top - kFrame;
        if (x + sz.cx > sw) x = from->left - sz.cx + kFrame;
    } else if (from && fromBar) {
        x = from->left;
        y = from->bottom;
        if (y + sz.cy > sh) y = from->top - sz.cy;
    } else {
        UINT f = t.req.flags;
        if (f & TPM_CENTERALIGN)
            x -= sz.cx / 2;
        else if (f & TPM_RIGHTALIGN)
            x -= sz.cx;
        if (f & TPM_VCENTERALIGN)
            y -= sz.cy / 2;
        else if (f & TPM_BOTTOMALIGN)
            y -= sz.cy;
        if (x + sz.cx > sw) x = sw - sz.cx;
        if (y + sz.cy > sh) y = std::max(0, (int)pt.y - (int)sz.cy);
    }
    x = std::max(0, x);
    y = std::max(0, y);
    HWND w = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, u"#32768", u"", WS_POPUP, x,
                             y, sz.cx, sz.cy, t.req.owner, nullptr, nullptr, nullptr);
    if (!w) return false;
    {
        auto& tab = Popups();
        std::lock_guard<std::mutex> g(tab.lock);
        tab.windows[w] = PopupWindow{menu, -1, rects};
    }
    t.levels.push_back(Level{w, menu});
    ShowWindow(w, SW_SHOWNOACTIVATE);
    UpdateWindow(w);
    return true;
}

void CloseLevelsAbove(Tracker& t, size_t keep) {
    while (t.levels.size() > keep) {
        Level l = t.levels.back();
        t.levels.pop_back();
        DestroyWindow(l.window);
        Notify(t, WM_UNINITMENUPOPUP, (WPARAM)l.menu, 0);
    }
}

void Select(Tracker& t, size_t level, int index) {
    Level& l = t.levels[level];
    SetHot(l.window, index);
    if (index < 0) return;
    auto items = MenuItems(l.menu);
    if ((size_t)index >= items.size()) return;
    const MenuItemData& it = items[(size_t)index];
    UINT flags = MF_HILITE | (it.sub ? MF_POPUP : 0) | (it.state & (MF_GRAYED | MF_DISABLED | MF_CHECKED));
    Notify(t, WM_MENUSELECT, MAKEWPARAM(it.sub ? (UINT)index : it.id, flags), (LPARAM)l.menu);
}

RECT ItemScreenRect(const Level& l, int index) {
    PopupWindow pw = PopupOf(l.window);
    RECT r = index >= 0 && (size_t)index < pw.items.size() ? pw.items[(size_t)index] : RECT{};
    POINT o{0, 0};
    ClientToScreen(l.window, &o);
    return RectOffset(r, o.x, o.y);
}

// Opens the submenu of the hot item of a level.
bool OpenSub(Tracker& t, size_t level, int index, bool selectFirst) {
    auto items = MenuItems(t.levels[level].menu);
    if (index < 0 || (size_t)index >= items.size()) return false;
    const MenuItemData& it = items[(size_t)index];
    if (!it.sub || !it.Enabled()) return false;
    if (t.levels.size() > level + 1 && t.levels[level + 1].menu == it.sub) return true;
    CloseLevelsAbove(t, level + 1);
    RECT from = ItemScreenRect(t.levels[level], index);
    if (!OpenLevel(t, it.sub, POINT{from.right, from.top}, &from, false, index)) return false;
    if (selectFirst) {
        auto subItems = MenuItems(it.sub);
        for (size_t i = 0; i < subItems.size(); ++i)
            if (!subItems[i].Separator()) {
                Select(t, t.levels.size() - 1, (int)i);
                break;
            }
    }
    return true;
}

void Choose(Tracker& t, size_t level, int index) {
    auto items = MenuItems(t.levels[level].menu);
    if (index < 0 || (size_t)index >= items.size()) return;
    const MenuItemData& it = items[(size_t)index];
    if (it.Separator()) return;
    if (it.sub) {
        OpenSub(t, level, index, true);
        return;
    }
    if (!it.Enabled()) return;
    t.command = it.id;
    t.done = true;
}

// The level and item under a screen point; level -1 when outside every popup.
std::pair<int, int> HitTest(Tracker& t, POINT pt) {
    for (int lv = (int)t.levels.size() - 1; lv >= 0; --lv) {
        RECT wr;
        GetWindowRect(t.levels[(size_t)lv].window, &wr);
        if (!RectContains(wr, pt)) continue;
        PopupWindow pw = PopupOf(t.levels[(size_t)lv].window);
        POINT c = pt;
        ScreenToClient(t.levels[(size_t)lv].window, &c);
        for (size_t i = 0; i < pw.items.size(); ++i)
            if (RectContains(pw.items[i], c)) return {lv, (int)i};
        return {lv, -1};
    }
    return {-1, -1};
}

// The bar item under a screen point (menus opened from the bar), or -1.
int BarHit(Tracker& t, POINT pt) {
    if (!t.req.bar) return -1;
    auto rects = MenuBarItemRects(t.req.owner, t.req.bar);
    RECT wr;
    GetWindowRect(t.req.owner, &wr);
    for (size_t i = 0; i < rects.size(); ++i)
        if (RectContains(RectOffset(rects[i], wr.left, wr.top), pt)) return (int)i;
    return -1;
}

// Moves the open popup to another bar item (arrows, or the mouse on the
// bar), or opens the popup of the selected bar item.
void SwitchBarItem(Tracker& t, int index, bool selectFirst) {
    auto bar = MenuItems(t.req.bar);
    if (index < 0 || (size_t)index >= bar.size()) return;
    if (index == t.req.barIndex && !t.barSelected) return;
    CloseLevelsAbove(t, 0);
    t.req.barIndex = index;
    SetOpenBarItem(t.req.owner, index);
    const MenuItemData& it = bar[(size_t)index];
    if (!it.sub) return;
    auto rects = MenuBarItemRects(t.req.owner, t.req.bar);
    RECT wr;
    GetWindowRect(t.req.owner, &wr);
    RECT from = RectOffset(rects[(size_t)index], wr.left, wr.top);
    if (!OpenLevel(t, it.sub, POINT{from.left, from.bottom}, &from, true, index)) return;
    t.barSelected = false;
    if (selectFirst) {
        auto subItems = MenuItems(it.sub);
        for (size_t i = 0; i < subItems.size(); ++i)
            if (!subItems[i].Separator()) {
                Select(t, 0, (int)i);
                break;
            }
    }
}

// The next bar item (not a separator) from the selected one, step +1 or -1.
int NextBarItem(Tracker& t, int step) {
    auto bar = MenuItems(t.req.bar);
    int n = (int)bar.size();
    for (int k = 1; k <= n; ++k) {
        int i = ((t.req.barIndex + step * k) % n + n) % n;
        if (!bar[(size_t)i].Separator()) return i;
    }
    return t.req.barIndex;
}

// Alt or F10 held down: its first press opened the menu (Alt with a
// letter typed at any pace after it), so its repeats, and the press the
// layer makes up for a key still held when the focus moves to the menu,
// leave the menu open. Only a fresh press of them closes it.
bool IsHeldMenuKey(const MSG& m) {
    return (m.wParam == VK_MENU || m.wParam == VK_F10) && (m.lParam & (1 << 30));
}

// Keys while only the bar is selected: the arrows move along it, Down,
// Up and Return open the selected item, Escape, Alt and F10 leave it.
void OnBarKey(Tracker& t, UINT vk) {
    switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
        t.req.barIndex = NextBarItem(t, vk == VK_RIGHT ? 1 : -1);
        SetOpenBarItem(t.req.owner, t.req.barIndex);
        break;
    case VK_DOWN:
    case VK_UP:
    case VK_RETURN: {
        auto bar = MenuItems(t.req.bar);
        int i = t.req.barIndex;
        if (i < 0 || (size_t)i >= bar.size()) break;
        if (bar[(size_t)i].sub) {
            SwitchBarItem(t, i, true);
        } else if (vk == VK_RETURN && bar[(size_t)i].Enabled()) {
            t.command = bar[(size_t)i].id;
            t.done = true;
        }
        break;
    }
    case VK_ESCAPE:
    case VK_MENU:
    case VK_F10:
        t.done = true;
        break;
    default:
        break;
    }
}

// Opens the bar item whose mnemonic is ch; false when none has it.
bool OpenBarMnemonic(Tracker& t, WCHAR ch) {
    if (!t.req.bar) return false;
    int index = MnemonicItem(MenuItems(t.req.bar), ch);
    if (index < 0) return false;
    SwitchBarItem(t, index, true);
    return true;
}

void OnMouse(Tracker& t, const MSG& m) {
    POINT pt = m.pt;
    auto [lv, index] = HitTest(t, pt);
    bool down = m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN || m.message == WM_NCLBUTTONDOWN ||
                m.message == WM_NCRBUTTONDOWN || m.message == WM_LBUTTONDBLCLK;
    bool up = m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP ||
              ((t.req.flags & TPM_RIGHTBUTTON) && (m.message == WM_RBUTTONUP || m.message == WM_NCRBUTTONUP));
    if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
        if (pt.x == t.mouse.x && pt.y == t.mouse.y) return;
        t.mouse = pt;
    }
    if (t.barSelected) {
        // Only the bar is selected: a click on an item opens it, a click
        // elsewhere leaves the bar.
        if (!down) return;
        int bar = BarHit(t, pt);
        if (bar >= 0)
            SwitchBarItem(t, bar, false);
        else
            t.done = true;
        return;
    }
    if (lv < 0) {
        int bar = BarHit(t, pt);
        if (bar >= 0) {
            if (m.message == WM_MOUSEMOVE && bar != t.req.barIndex)
                SwitchBarItem(t, bar, false);
            else if (down && bar == t.req.barIndex)
                t.done = true; // a second click on the open item closes it
            return;
        }
        if (down) t.done = true; // a click outside ends the menu and is not passed on
        return;
    }
    if (m.message == WM_MOUSEMOVE) {
        if (index >= 0 && MenuItems(t.levels[(size_t)lv].menu)[(size_t)index].Separator()) index = -1;
        if (PopupOf(t.levels[(size_t)lv].window).hot != index) {
            Select(t, (size_t)lv, index);
            OpenSub(t, (size_t)lv, index, false);
            if (index >= 0 && !(MenuItems(t.levels[(size_t)lv].menu)[(size_t)index].sub))
                CloseLevelsAbove(t, (size_t)lv + 1);
        }
        return;
    }
    if (down && index >= 0) {
        Select(t, (size_t)lv, index);
        OpenSub(t, (size_t)lv, index, false);
        return;
    }
    if (up && index >= 0) Choose(t, (size_t)lv, index);
}

int NextSelectable(const std::vector<MenuItemData>& items, int from, int step) {
    int n = (int)items.size();
    if (n == 0) return -1;
    int i = from;
    for (int k = 0; k < n; ++k) {
        i = from < 0 && k == 0 ? (step > 0 ? 0 : n - 1) : ((i + step) % n + n) % n;
        if (!items[(size_t)i].Separator()) return i;
    }
    return -1;
}

void OnKey(Tracker& t, UINT vk) {
    if (t.barSelected) {
        OnBarKey(t, vk);
        return;
    }
    if (t.levels.empty()) return;
    size_t lv = t.levels.size() - 1;
    Level& l = t.levels[lv];
    auto items = MenuItems(l.menu);
    int hot = PopupOf(l.window).hot;
    switch (vk) {
    case VK_DOWN:
    case VK_UP:
        Select(t, lv, NextSelectable(items, hot, vk == VK_DOWN ? 1 : -1));
        break;
    case VK_HOME:
        Select(t, lv, NextSelectable(items, -1, 1));
        break;
    case VK_END:
        Select(t, lv, NextSelectable(items, -1, -1));
        break;
    case VK_RIGHT:
        if (hot >= 0 && (size_t)hot < items.size() && items[(size_t)hot].sub)
            OpenSub(t, lv, hot, true);
        else if (t.req.bar)
            SwitchBarItem(t, (t.req.barIndex + 1) % std::max(1, GetMenuItemCount(t.req.bar)), true);
        break;
    case VK_LEFT:
        if (lv > 0)
            CloseLevelsAbove(t, lv);
        else if (t.req.bar) {
            int n = std::max(1, GetMenuItemCount(t.req.bar));
            SwitchBarItem(t, (t.req.barIndex + n - 1) % n, true);
        }
        break;
    case VK_RETURN:
        if (hot >= 0) Choose(t, lv, hot);
        break;
    case VK_ESCAPE:
        if (lv > 0)
            CloseLevelsAbove(t, lv);
        else
            t.done = true;
        break;
    case VK_MENU:
    case VK_F10:
        t.done = true;
        break;
    default:
        break;
    }
}

// A typed character picks the item with that mnemonic in the innermost
// popup. With Alt held (WM_SYSCHAR) it opens another menu of the bar and
// never picks an item. A character of a key held down and repeating picks
// nothing either: a key held a little long must not run a command.
void OnChar(Tracker& t, const MSG& m) {
    WCHAR ch = (WCHAR)m.wParam;
    if (ch <= u' ' || t.done) return;
    const bool alt = m.message == WM_SYSCHAR;
    if (t.barSelected || alt) {
        if (!OpenBarMnemonic(t, ch) && !(m.lParam & (1 << 30))) MessageBeep(0);
        return;
    }
    if (t.levels.empty() || (m.lParam & (1 << 30))) return;
    size_t lv = t.levels.size() - 1;
    int i = MnemonicItem(MenuItems(t.levels[lv].menu), ch);
    if (i < 0) {
        MessageBeep(0);
        return;
    }
    Select(t, lv, i);
    Choose(t, lv, i);
}

} // namespace

HFONT MenuFont() {
    static HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                                    u"MS Sans Serif");
    return font;
}

void DrawMenuLabel(HDC dc, const std::u16string& text, RECT r, UINT format) {
    DrawTextW(dc, text.c_str(), (int)text.size(), &r, format | DT_SINGLELINE | DT_VCENTER);
}

UINT TrackMenu(const TrackRequest& request) {
    if (tlsTracker) {
        SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
        return 0;
    }
    Tracker t;
    t.req = request;
    GetCursorPos(&t.mouse);
    t.notify = !(request.flags & TPM_NONOTIFY);
    tlsTracker = &t;
    Notify(t, WM_ENTERMENULOOP, request.bar ? FALSE : TRUE, 0);
    bool opened;
    if (request.barOnly) {
        opened = request.bar && IsWindow(request.owner);
        t.barSelected = opened;
        if (opened) SetOpenBarItem(request.owner, request.barIndex);
    } else {
        RECT from = request.exclude;
        opened = OpenLevel(t, request.menu, request.pt, request.bar ? &from : nullptr, request.bar != nullptr,
                           std::max(request.barIndex, 0));
        if (opened && request.selectFirst) OnKey(t, VK_HOME);
    }
    if (opened) {
        // The mouse goes to the menu's first popup, or to the owner while
        // only the bar is selected.
        auto mouseWindow = [&] { return t.levels.empty() ? t.req.owner : t.levels[0].window; };
        ModalLoopScope scope(mouseWindow(), ModalKind::PopupMenu);
        SetCapture(mouseWindow());
        PointerHold hold;
        t.hold = &hold;
        while (!t.done && (!t.levels.empty() || t.barSelected)) {
            MSG m;
            BOOL r = GetMessageW(&m, nullptr, 0, 0);
            if (r <= 0) {
                if (r == 0) PostQuitMessage((int)m.wParam);
                break;
            }
            if (!t.done && (!t.levels.empty() || t.barSelected) && GetCapture() != mouseWindow())
                SetCapture(mouseWindow());
            if ((m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
                (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK)) {
                if (m.message != WM_MOUSEWHEEL && m.message != WM_MOUSEHWHEEL) OnMouse(t, m);
            } else if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
                if (!IsHeldMenuKey(m)) OnKey(t, (UINT)m.wParam);
                TranslateMessage(&m); // the character, for mnemonics
            } else if (m.message == WM_CHAR || m.message == WM_SYSCHAR) {
                OnChar(t, m);
            } else if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP) {
                // key releases belong to the menu
            } else {
                DispatchMessageW(&m);
            }
        }
        t.hold = nullptr;
        HWND capture = GetCapture();
        if (capture && ((request.barOnly && capture == t.req.owner) ||
                        std::any_of(t.levels.begin(), t.levels.end(),
                                    [&](const Level& l) { return l.window == capture; })))
            ReleaseCapture();
    }
    CloseLevelsAbove(t, 0);
    if (request.bar) SetOpenBarItem(request.owner, -1);
    Notify(t, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    Notify(t, WM_EXITMENULOOP, request.bar ? FALSE : TRUE, 0);
    tlsTracker = nullptr;
    return t.command;
}

bool LeaveSelectedBar() {
    if (!tlsTracker || !tlsTracker->barSelected || !tlsTracker->levels.empty()) return false;
    tlsTracker->done = true;
    PostMessageW(nullptr, WM_NULL, 0, 0);
    return true;
}

} // namespace qx::ui

extern "C" {

BOOL WINAPI TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hwnd, LPTPMPARAMS lptpm) {
    using namespace qx::ui;
    if (!IsMenu(hMenu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    TrackRequest r;
    r.menu = hMenu;
    r.flags = uFlags;
    r.pt = POINT{x, y};
    r.owner = hwnd;
    if (lptpm) r.exclude = lptpm->rcExclude;
    UINT cmd = TrackMenu(r);
    if (uFlags & TPM_RETURNCMD) return (BOOL)cmd;
    if (cmd && !(uFlags & TPM_NONOTIFY)) PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(cmd, 0), 0);
    return TRUE;
}

BOOL WINAPI TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd,
                           const RECT* prcRect) {
    return TrackPopupMenuEx(hMenu, uFlags, x, y, hWnd, nullptr);
}

BOOL WINAPI EndMenu() {
    using namespace qx::ui;
    Tracker* t = tlsTracker;
    if (!t) return FALSE;
    t->done = true;
    // The menu goes from the screen now, also when its loop is held up
    // under a window that came meanwhile (a box a posted message opened):
    // the loop takes its windows down once it runs again.
    for (const Level& l : t->levels)
        if (IsWindow(l.window)) ShowWindow(l.window, SW_HIDE);
    if (t->req.bar && IsWindow(t->req.owner)) SetOpenBarItem(t->req.owner, -1);
    HWND capture = GetCapture();
    if (capture &&
        (capture == t->req.owner || std::any_of(t->levels.begin(), t->levels.end(),
                                                [&](const Level& l) { return l.window == capture; })))
        ReleaseCapture();
    if (t->hold) t->hold->Release();
    PostMessageW(nullptr, WM_NULL, 0, 0);
    return TRUE;
}

BOOL WINAPI GetMenuItemRect(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem) {
    using namespace qx::ui;
    if (!lprcItem) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    HWND popup = nullptr;
    RECT r{};
    {
        auto& t = Popups();
        std::lock_guard<std::mutex> g(t.lock);
        for (auto& [w, pw] : t.windows)
            if (pw.menu == hMenu && uItem < pw.items.size()) {
                popup = w;
                r = pw.items[uItem];
                break;
            }
    }
    if (popup) {
        POINT o{0, 0};
        ClientToScreen(popup, &o);
        *lprcItem = RectOffset(r, o.x, o.y);
        return TRUE;
    }
    if (hWnd && GetMenu(hWnd) == hMenu) {
        auto rects = MenuBarItemRects(hWnd, hMenu);
        if (uItem < rects.size()) {
            RECT wr;
            GetWindowRect(hWnd, &wr);
            *lprcItem = RectOffset(rects[uItem], wr.left, wr.top);
            return TRUE;
        }
    }
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
}

} // extern "C"
