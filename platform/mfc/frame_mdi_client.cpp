// The MDI client window ("MDIClient"): holds the MDI children, activates,
// maximises, tiles and cascades them, keeps the list of children at the
// end of the frame's Window menu, and shows scroll bars that bring into view
// the parts of the children that lie outside it.
#include "mfc/frame_mdi.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace {

// One entry for each client window. The fields are read and written under StatesMutex(), and the
// lock is dropped before SendMessage, SetFocus, ShowWindow or SetWindowPos, because the windows
// those calls reach can send a message back to the client, whose procedure takes the same mutex.
struct ClientState {
    HMENU hWindowMenu = nullptr;
    UINT idFirstChild = AFX_IDM_FIRST_MDICHILD;
    HWND hActive = nullptr;
    std::vector<HWND> children; // in creation order: the Window menu's order
    POINT scrolled{0, 0};       // how far the children were scrolled so far
    bool calculating = false;   // the scroll bars are being set
    bool pending = false;       // a new calculation is posted
};

// Not recursive: a thread that holds it must not call Activate, VisibleChildren or anything else
// here that locks.
std::mutex& StatesMutex() {
    static std::mutex m;
    return m;
}
// A std::map keeps its elements in place when others are added, so a pointer from StateOf holds
// until WM_NCDESTROY erases that entry.
std::map<HWND, ClientState>& States() {
    static std::map<HWND, ClientState> states;
    return states;
}
// Call with StatesMutex() held. It looks up with find, not operator[], so asking about an unknown
// window adds no entry; the result is null before WM_CREATE and after WM_NCDESTROY.
ClientState* StateOf(HWND hClient) {
    auto it = States().find(hClient);
    return it == States().end() ? nullptr : &it->second;
}

// Walks with GetWindow yield whatever window lies in the client; this test keeps those that
// WM_MDICREATE put in the list. A null handle is no child.
bool IsChildOf(ClientState* s, HWND h) {
    return h && std::find(s->children.begin(), s->children.end(), h) != s->children.end();
}

// Takes our entries (ids from idFirstChild on, and the separator before
// them) out of a Window popup.
void RemoveWindowEntries(ClientState* s, HMENU m) {
    // The state keeps only the handle of the popup, which may have been destroyed since, hence
    // IsMenu.
    if (!m || !::IsMenu(m)) return;
    bool removed = false;
    // Backwards, because deleting an item moves the later ones down by one and a forward walk
    // would skip some.
    for (int i = ::GetMenuItemCount(m) - 1; i >= 0; --i) {
        UINT id = ::GetMenuItemID(m, i);
        // GetMenuItemID gives -1 for an item that opens a popup. Our range is 256 ids wide: with
        // idFirstChild 1000, the items 1000 to 1255 go and 1256 stays.
        if (id != (UINT)-1 && id >= s->idFirstChild && id < s->idFirstChild + 0x100) {
            ::DeleteMenu(m, (UINT)i, MF_BYPOSITION);
            removed = true;
        }
    }
    // The count is taken again after the deletions. The separator goes only if an entry went too,
    // so a popup that ends in a separator of its own keeps it.
    int n = ::GetMenuItemCount(m);
    if (removed && n > 0 && (::GetMenuState(m, (UINT)(n - 1), MF_BYPOSITION) & MF_SEPARATOR))
        ::DeleteMenu(m, (UINT)(n - 1), MF_BYPOSITION);
}

// Lists the children again at the end of the Window popup ("&1 Title"),
// the active one checked.
void RefreshWindowMenu(ClientState* s) {
    // Call with StatesMutex() held.
    HMENU m = s->hWindowMenu;
    if (!m || !::IsMenu(m)) return;
    // The old entries go first, so repeated calls do not pile up duplicates.
    RemoveWindowEntries(s, m);
    int shown = 0;
    // The id follows the place in the list, the digit follows the visible ones. With A, a hidden
    // B, and C, the menu shows "&1 A" with idFirstChild + 0 and "&2 C" with idFirstChild + 2;
    // DefFrameProcW finds C by that 2.
    for (size_t i = 0; i < s->children.size(); ++i) {
        HWND h = s->children[i];
        if (!::IsWindowVisible(h)) continue;
        // Added with the first visible child, so that no separator is left hanging when none is
        // visible.
        if (shown == 0) ::AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
        WCHAR title[256] = {};
        ::GetWindowTextW(h, title, 256);
        CString text;
        // A mnemonic is a single digit, so from the tenth visible child on the title stands alone.
        if (shown < 9)
            text.Format(u"&%d %s", shown + 1, title);
        else
            text = title;
        UINT flags = MF_STRING | (h == s->hActive ? MF_CHECKED : MF_UNCHECKED);
        ::AppendMenuW(m, flags, s->idFirstChild + (UINT)i, text);
        ++shown;
    }
}

// Moves the active state from one child to another: records it, tells the old child, then raises,
// tells and focuses the new one, and lists the menu again. A null hNew leaves no child active.
void Activate(HWND hClient, HWND hNew) {
    HWND hOld;
    {
        std::lock_guard<std::mutex> l(StatesMutex());
        ClientState* s = StateOf(hClient);
        // A handle outside the list changes nothing, so a new child must be in the list before it
        // can be activated.
        if (!s || (hNew && !IsChildOf(s, hNew))) return;
        hOld = s->hActive;
        if (hOld == hNew) return;
        // Recorded before any message goes out. The SetFocus below makes the child ask
        // WM_MDIGETACTIVE; it already finds itself there and does not start another activation.
        s->hActive = hNew;
    }
    // A maximised child hands its maximised state over.
    bool maximized = hOld && (::GetWindowLongW(hOld, GWL_STYLE) & WS_MAXIMIZE);
    // Both children get the same pair, the old one in wParam and the new one in lParam, so each
    // can tell its side by comparing with its own handle.
    if (hOld) {
        ::SendMessageW(hOld, WM_NCACTIVATE, FALSE, 0);
        ::SendMessageW(hOld, WM_MDIACTIVATE, (WPARAM)hOld, (LPARAM)hNew);
    }
    if (hNew) {
        // Here hOld is not null, since maximized is true only with an old child. It is restored
        // first, so that two children are not maximised at once.
        if (maximized) {
            ::ShowWindow(hOld, SW_RESTORE);
            ::ShowWindow(hNew, SW_MAXIMIZE);
        }
        ::SetWindowPos(hNew, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ::SendMessageW(hNew, WM_NCACTIVATE, TRUE, 0);
        ::SendMessageW(hNew, WM_MDIACTIVATE, (WPARAM)hOld, (LPARAM)hNew);
        // A control inside the child that already has the focus keeps it.
        HWND focus = ::GetFocus();
        if (focus != hNew && !::IsChild(hNew, focus)) ::SetFocus(hNew);
    }
    // The state is looked up again: the handlers that ran since the first lock may have destroyed
    // the client.
    std::lock_guard<std::mutex> l(StatesMutex());
    if (ClientState* s = StateOf(hClient)) RefreshWindowMenu(s);
}

// Asks the client to set its scroll bars again once the current message is
// done (children move and resize many times in a row).
UINT CalcChildScrollMessage() {
    // The id is fixed at run time and asked for once. Zero would mean that registering failed, and
    // zero is also WM_NULL, which is why MDIClientProc tests for it.
    static const UINT msg = ::RegisterWindowMessageW(u"QxMDICalcChildScroll");
    return msg;
}

void PostCalcChildScroll(HWND hClient) {
    {
        std::lock_guard<std::mutex> l(StatesMutex());
        ClientState* s = StateOf(hClient);
        // Ten moves in a row post one message: the first sets pending, the other nine return here
        // until CalcChildScroll clears it.
        if (!s || s->pending) return;
        s->pending = true;
    }
    ::PostMessageW(hClient, CalcChildScrollMessage(), 0, 0);
}

// Takes high as exclusive, while nMax is inclusive. With low 0, high 1000 and page 800, nMax is
// 999 and the position can go from 0 to 200; with high 800 the page covers the whole range and the
// bar disappears.
void SetBar(HWND hClient, int bar, int low, int high, int page, int pos) {
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = low;
    si.nMax = high - 1;
    // nPage is unsigned, so a negative page would turn into a huge one.
    si.nPage = (UINT)std::max(page, 0);
    si.nPos = pos;
    ::SetScrollInfo(hClient, bar, &si, TRUE);
}

// The scroll ranges cover the client area and every shown child that is not
// maximised; the positions are how far the children were scrolled, so that
// the ranges stay put while the children move.
void CalcChildScroll(HWND hClient) {
    POINT off;
    {
        std::lock_guard<std::mutex> l(StatesMutex());
        ClientState* s = StateOf(hClient);
        // Showing or hiding a bar resizes the client area, which sends WM_SIZE and leads back
        // here; the flag stops that nested call.
        if (!s || s->calculating) return;
        s->calculating = true;
        // Cleared at the start, so that a child moving during the calculation can post a new one.
        s->pending = false;
        off = s->scrolled;
    }
    // A bar that appears narrows the client area: a second pass sees that.
    for (int pass = 0; pass < 2; ++pass) {
        RECT area;
        ::GetClientRect(hClient, &area);
        RECT bounds = area;
        for (HWND h = ::GetWindow(hClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            if (!::IsWindowVisible(h)) continue;
            // With a maximised child the range is just as long as the page, so neither bar has
            // anything to scroll, whatever the other children cover.
            if (::IsZoomed(h)) {
                bounds = area;
                break;
            }
            // GetWindowRect gives screen coordinates; the rectangle is mapped to the client as two
            // points before it is joined to the bounds.
            RECT r;
            ::GetWindowRect(h, &r);
            ::MapWindowPoints(nullptr, hClient, reinterpret_cast<POINT*>(&r), 2);
            ::UnionRect(&bounds, &bounds, &r);
        }
        // Adding the offset undoes the scrolling. With an 800 wide area and children covering 0 to
        // 1000, the range is 0 to 1000. After scrolling by 200 they cover -200 to 800, and adding
        // 200 gives 0 to 1000 again, with position 200.
        SetBar(hClient, SB_HORZ, bounds.left + off.x, bounds.right + off.x, area.right, off.x);
        SetBar(hClient, SB_VERT, bounds.top + off.y, bounds.bottom + off.y, area.bottom, off.y);
    }
    std::lock_guard<std::mutex> l(StatesMutex());
    if (ClientState* s = StateOf(hClient)) s->calculating = false;
}

// WM_HSCROLL and WM_VSCROLL: every child moves by what the bar moved.
void ScrollChildren(HWND hClient, UINT msg, WPARAM wParam) {
    const bool vertical = msg == WM_VSCROLL;
    const int bar = vertical ? SB_VERT : SB_HORZ;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    if (!::GetScrollInfo(hClient, bar, &si)) return;
    // At least 1, so that a page step moves and the limit below stays inside the range.
    const int page = std::max((int)si.nPage, 1);
    const int line = std::max(::GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL), 1);
    int target = si.nPos;
    switch (LOWORD(wParam)) {
    case SB_LINEUP: target -= line; break;
    case SB_LINEDOWN: target += line; break;
    case SB_PAGEUP: target -= page; break;
    case SB_PAGEDOWN: target += page; break;
    case SB_THUMBTRACK:
    // nTrackPos has the full 32 bits, while the position in wParam has only 16.
    case SB_THUMBPOSITION: target = si.nTrackPos; break;
    case SB_TOP: target = si.nMin; break;
    case SB_BOTTOM: target = si.nMax; break;
    // The calculation put off while the thumb was dragged is made now, which also clears pending.
    case SB_ENDSCROLL: CalcChildScroll(hClient); return;
    default: return;
    }
    // The last position shows the last page: with 0 to 999 and page 800 it is 999 - 800 + 1 = 200.
    // The inner max keeps the upper limit from falling below nMin, which std::clamp does not
    // allow.
    target = std::clamp(target, si.nMin, std::max(si.nMin, si.nMax - page + 1));
    // How far the bar really moves; the children go the other way. Page down from 0 in a range of
    // 0 to 999 with page 800 asks for 800, is cut to 200, and moves the children by -200.
    const int d = target - si.nPos;
    if (d == 0) return;
    {
        // scrolled must change by the same d as the children, or the next CalcChildScroll would
        // shift the ranges.
        std::lock_guard<std::mutex> l(StatesMutex());
        ClientState* s = StateOf(hClient);
        if (!s) return;
        (vertical ? s->scrolled.y : s->scrolled.x) += d;
    }
    ::ScrollWindowEx(hClient, vertical ? 0 : -d, vertical ? -d : 0, nullptr, nullptr, nullptr, nullptr,
                     SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    // Only the position is written; range and page stay as they were.
    si.fMask = SIF_POS;
    si.nPos = target;
    ::SetScrollInfo(hClient, bar, &si, TRUE);
}

// Returns a copy, so that the caller can move and restore the windows after the lock is gone.
// Hidden and minimised children are left out, as are disabled ones on request.
std::vector<HWND> VisibleChildren(HWND hClient, bool skipDisabled) {
    std::vector<HWND> out;
    std::lock_guard<std::mutex> l(StatesMutex());
    ClientState* s = StateOf(hClient);
    if (!s) return out;
    // Z-order: the active one first.
    for (HWND h = ::GetWindow(hClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (IsChildOf(s, h) && ::IsWindowVisible(h) && !::IsIconic(h) &&
            !(skipDisabled && !::IsWindowEnabled(h)))
            out.push_back(h);
    return out;
}

void Cascade(HWND hClient, UINT how) {
    auto kids = VisibleChildren(hClient, how & MDITILE_SKIPDISABLED);
    RECT rc;
    ::GetClientRect(hClient, &rc);
    // One caption and one frame height, so that the title bar of each window stays in sight above
    // the next.
    const int step = ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYFRAME);
    int w = (rc.right - rc.left) * 3 / 4, h = (rc.bottom - rc.top) * 3 / 4;
    int i = 0;
    // The bottom of the z-order goes first, so the active one ends in front.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it, ++i) {
        // Restored before it is placed, since a maximised window would otherwise keep that state
        // at the cascaded size.
        if (::IsZoomed(*it)) ::ShowWindow(*it, SW_RESTORE);
        ::SetWindowPos(*it, nullptr, i * step, i * step, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Tile(HWND hClient, UINT how) {
    auto kids = VisibleChildren(hClient, how & MDITILE_SKIPDISABLED);
    if (kids.empty()) return;
    RECT rc;
    ::GetClientRect(hClient, &rc);
    // The edges are computed from the whole length, so rounding leaves no gap. Three rows in a
    // height of 100 have edges 0, 33, 66 and 100, and so heights 33, 33 and 34.
    int n = (int)kids.size();
    int W = rc.right - rc.left, H = rc.bottom - rc.top;
    // Columns side by side (vertical) or rows one above the other.
    for (int i = 0; i < n; ++i) {
        if (::IsZoomed(kids[i])) ::ShowWindow(kids[i], SW_RESTORE);
        // Tested by the horizontal flag, because MDITILE_VERTICAL is zero and cannot be tested as
        // a bit.
        if (how & MDITILE_HORIZONTAL)
            ::SetWindowPos(kids[i], nullptr, 0, H * i / n, W, H * (i + 1) / n - H * i / n,
                           SWP_NOZORDER | SWP_NOACTIVATE);
        else
            ::SetWindowPos(kids[i], nullptr, W * i / n, 0, W * (i + 1) / n - W * i / n, H,
                           SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

LRESULT CALLBACK MDIClientProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* ccs = static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams);
        std::lock_guard<std::mutex> l(StatesMutex());
        // The one place that adds an entry. Without a CLIENTCREATESTRUCT the defaults of
        // ClientState stay.
        ClientState& s = States()[hWnd];
        if (ccs) {
            s.hWindowMenu = (HMENU)ccs->hWindowMenu;
            s.idFirstChild = ccs->idFirstChild;
        }
        return 0;
    }
    // The children are destroyed before this message comes, so what they send while closing still
    // finds the state.
    case WM_NCDESTROY: {
        std::lock_guard<std::mutex> l(StatesMutex());
        States().erase(hWnd);
        break;
    }
    case WM_MDICREATE: {
        auto* mcs = reinterpret_cast<MDICREATESTRUCTW*>(lParam);
        if (!mcs) return 0;
        UINT id;
        {
            std::lock_guard<std::mutex> l(StatesMutex());
            ClientState* s = StateOf(hWnd);
            if (!s) return 0;
            // The next place in the list: with three children the new one gets idFirstChild + 3.
            // The lock ends here, since creating the child can send messages back to this client.
            id = s->idFirstChild + (UINT)s->children.size();
        }
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        int x = mcs->x, y = mcs->y, cx = mcs->cx, cy = mcs->cy;
        if (x == CW_USEDEFAULT) x = y = 0;
        // A default or zero width sets the height as well, whatever cy holds: 600 by 450 in an
        // area of 800 by 600.
        if (cx == CW_USEDEFAULT || cx == 0) {
            cx = (rc.right - rc.left) * 3 / 4;
            cy = (rc.bottom - rc.top) * 3 / 4;
        }
        // The maximised state is not passed on at creation but applied by ShowWindow below.
        // WS_CLIPSIBLINGS keeps overlapping children from painting over each other.
        DWORD style =
            (mcs->style & ~(DWORD)(WS_POPUP | WS_MAXIMIZE | WS_MINIMIZE)) | WS_CHILD | WS_CLIPSIBLINGS;
        // Remembered here, as the window is created hidden and shown only once it is in the list,
        // where Activate can find it.
        bool visible = (style & WS_VISIBLE) != 0;
        HWND hChild =
            ::CreateWindowExW(WS_EX_MDICHILD, mcs->szClass, mcs->szTitle, style & ~(DWORD)WS_VISIBLE, x, y,
                              cx, cy, hWnd, (HMENU)(UINT_PTR)id, (HINSTANCE)mcs->hOwner, mcs);
        if (!hChild) return 0;
        {
            std::lock_guard<std::mutex> l(StatesMutex());
            if (ClientState* s = StateOf(hWnd)) s->children.push_back(hChild);
        }
        // A child created without WS_VISIBLE stays hidden and does not become active.
        if (visible) {
            ::ShowWindow(hChild, (mcs->style & WS_MAXIMIZE) ? SW_MAXIMIZE : SW_SHOW);
            Activate(hWnd, hChild);
        }
        return (LRESULT)hChild;
    }
    case WM_MDIDESTROY: {
        HWND hChild = (HWND)wParam;
        HWND hNext = nullptr;
        {
            std::lock_guard<std::mutex> l(StatesMutex());
            ClientState* s = StateOf(hWnd);
            if (!s || !IsChildOf(s, hChild)) return 0;
        }
        // The successor is activated while the closing child still exists, so that the latter gets
        // its WM_MDIACTIVATE and the focus has somewhere to go.
        if (::SendMessageW(hWnd, WM_MDIGETACTIVE, 0, 0) == (LRESULT)hChild) {
            // The next one in z-order becomes active.
            for (HWND h = ::GetWindow(hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
                if (h != hChild && ::IsWindowVisible(h)) {
                    std::lock_guard<std::mutex> l(StatesMutex());
                    if (IsChildOf(StateOf(hWnd), h)) {
                        hNext = h;
                        break;
                    }
                }
            Activate(hWnd, hNext);
        }
        {
            std::lock_guard<std::mutex> l(StatesMutex());
            if (ClientState* s = StateOf(hWnd)) {
                auto& c = s->children;
                // Closing B out of A, B, C leaves C in place 1, so its id must drop from
                // idFirstChild + 2 to + 1.
                c.erase(std::remove(c.begin(), c.end(), hChild), c.end());
                // Ids follow the list's order.
                for (size_t i = 0; i < c.size(); ++i)
                    ::SetWindowLongPtrW(c[i], GWLP_ID, (LONG_PTR)(s->idFirstChild + i));
            }
        }
        ::DestroyWindow(hChild);
        // The closed child may have been the one that widened the scroll range.
        PostCalcChildScroll(hWnd);
        std::lock_guard<std::mutex> l(StatesMutex());
        // Needed even after Activate has listed the children: the list has changed since, and
        // closing a child that was not active does not go through Activate.
        if (ClientState* s = StateOf(hWnd)) RefreshWindowMenu(s);
        return 0;
    }
    case WM_MDIACTIVATE:
        Activate(hWnd, (HWND)wParam);
        return 0;
    case WM_SETFOCUS: {
        // The keys go on to the active child (and from its frame to its
        // view), as when the main window gets them back or starts.
        HWND active;
        {
            std::lock_guard<std::mutex> l(StatesMutex());
            ClientState* s = StateOf(hWnd);
            active = s ? s->hActive : nullptr;
        }
        // Outside the lock, because the child answers the focus with WM_MDIGETACTIVE, which locks
        // again.
        if (active && ::IsWindow(active) && !::IsIconic(active)) ::SetFocus(active);
        return 0;
    }
    case WM_MDIGETACTIVE: {
        HWND h;
        {
            std::lock_guard<std::mutex> l(StatesMutex());
            ClientState* s = StateOf(hWnd);
            h = s ? s->hActive : nullptr;
        }
        if (lParam) *reinterpret_cast<BOOL*>(lParam) = h && ::IsZoomed(h);
        return (LRESULT)h;
    }
    case WM_MDINEXT: {
        std::vector<HWND> order;
        HWND from;
        {
            std::lock_guard<std::mutex> l(StatesMutex());
            ClientState* s = StateOf(hWnd);
            if (!s) return 0;
            // Without a child in wParam the step starts from the active one.
            from = wParam ? (HWND)wParam : s->hActive;
            for (HWND h = ::GetWindow(hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
                if (IsChildOf(s, h) && ::IsWindowVisible(h)) order.push_back(h);
        }
        if (order.size() < 2 || !from) return 0;
        // Next: the one behind comes forward and the current one goes to
        // the bottom (so that cycling visits all); previous: the bottom one.
        HWND target = lParam ? order.back() : order[1];
        // With A, B, C from front to back and A active, next puts A at the bottom and raises B: B,
        // C, A. The step after gives C, A, B. Previous from A, B, C raises C and moves nothing to
        // the bottom.
        if (lParam == 0 && order.front() == from)
            ::SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Activate(hWnd, target);
        return 0;
    }
    case WM_MDIMAXIMIZE: {
        // The maximised child is the active one, in front of the others
        // (whatever an arrangement left in front before).
        HWND child = (HWND)wParam;
        bool ours;
        {
            std::lock_guard<std::mutex> l(StatesMutex());
            ClientState* s = StateOf(hWnd);
            ours = s && IsChildOf(s, child);
        }
        if (!ours) return 0;
        // Activate returns at once for a child that is already active, so the z-order is set again
        // after it.
        Activate(hWnd, child);
        ::ShowWindow(child, SW_MAXIMIZE);
        ::SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return 0;
    }
    case WM_MDIRESTORE:
        ::ShowWindow((HWND)wParam, SW_RESTORE);
        return 0;
    case WM_MDICASCADE:
        Cascade(hWnd, (UINT)wParam);
        return TRUE;
    case WM_MDITILE:
        Tile(hWnd, (UINT)wParam);
        return TRUE;
    case WM_MDIICONARRANGE: {
        int x = 0;
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        for (HWND h = ::GetWindow(hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            if (!::IsIconic(h)) continue;
            // x grows by the width of each icon: two of 160 land at 0 and 160 on the bottom edge.
            RECT wr;
            ::GetWindowRect(h, &wr);
            ::SetWindowPos(h, nullptr, x, rc.bottom - (wr.bottom - wr.top), 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            x += wr.right - wr.left;
        }
        return 0;
    }
    case WM_MDISETMENU: {
        // The frame's menu bar and (when given) the Window popup.
        HWND hFrame = ::GetParent(hWnd);
        // Read before the change, since the old menu is the result.
        HMENU old = ::GetMenu(hFrame);
        {
            std::lock_guard<std::mutex> l(StatesMutex());
            ClientState* s = StateOf(hWnd);
            if (!s) return 0;
            if (lParam) {
                // The popup being replaced must not go on listing the children. With a null lParam
                // the popup stays as it is.
                if (s->hWindowMenu != (HMENU)lParam) RemoveWindowEntries(s, s->hWindowMenu);
                s->hWindowMenu = (HMENU)lParam;
            }
        }
        // Outside the lock: a new menu bar can resize the frame, and so this window too.
        if (wParam && (HMENU)wParam != old) ::SetMenu(hFrame, (HMENU)wParam);
        std::lock_guard<std::mutex> l(StatesMutex());
        if (ClientState* s = StateOf(hWnd)) RefreshWindowMenu(s);
        return (LRESULT)old;
    }
    case WM_MDIREFRESHMENU: {
        std::lock_guard<std::mutex> l(StatesMutex());
        if (ClientState* s = StateOf(hWnd)) RefreshWindowMenu(s);
        return (LRESULT)::GetMenu(::GetParent(hWnd));
    }
    case WM_SIZE: {
        // A maximised child keeps filling the client area.
        LRESULT r = ::DefWindowProcW(hWnd, msg, wParam, lParam);
        for (HWND h = ::GetWindow(hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
            if (::IsZoomed(h))
                ::SetWindowPos(h, nullptr, 0, 0, LOWORD(lParam), HIWORD(lParam),
                               SWP_NOZORDER | SWP_NOACTIVATE);
        CalcChildScroll(hWnd);
        return r;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        ScrollChildren(hWnd, msg, wParam);
        return 0;
    }
    // Compared after the switch, because a registered id is not a constant and cannot be a case
    // label.
    if (msg == CalcChildScrollMessage() && msg != 0) {
        // Not while the user drags a thumb: the bars follow at its end.
        if (::GetCapture() != hWnd) CalcChildScroll(hWnd);
        return 0;
    }
    return ::DefWindowProcW(hWnd, msg, wParam, lParam);
}

} // namespace

namespace qx {
// Registers "MDIClient" once (process-wide).
void RegisterMDIClientClass() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = MDIClientProc;
        wc.lpszClassName = u"MDIClient";
        // A system colour stands in for a brush when 1 is added to it.
        wc.hbrBackground = (HBRUSH)(COLOR_APPWORKSPACE + 1);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        ::RegisterClassW(&wc);
    });
}
} // namespace qx

extern "C" LRESULT WINAPI DefFrameProcW(HWND hWnd, HWND hWndMDIClient, UINT uMsg, WPARAM wParam,
                                        LPARAM lParam) {
    if (hWndMDIClient) {
        switch (uMsg) {
        case WM_COMMAND: {
            // A Window-list entry activates its child.
            UINT id = LOWORD(wParam);
            HWND hChild = nullptr;
            {
                std::lock_guard<std::mutex> l(StatesMutex());
                ClientState* s = StateOf(hWndMDIClient);
                // The reverse of RefreshWindowMenu: the offset of the id is the place in the list.
                // Other commands fall through to DefWindowProcW.
                if (s && id >= s->idFirstChild && id < s->idFirstChild + s->children.size())
                    hChild = s->children[id - s->idFirstChild];
            }
            if (hChild) {
                // Activate does not restore a minimised child, so it is done here.
                if (::IsIconic(hChild)) ::ShowWindow(hChild, SW_RESTORE);
                ::SendMessageW(hWndMDIClient, WM_MDIACTIVATE, (WPARAM)hChild, 0);
                return 0;
            }
            break;
        }
        // The client hands the focus on to its active child.
        case WM_SETFOCUS:
            ::SetFocus(hWndMDIClient);
            return 0;
        case WM_SIZE: {
            RECT rc;
            ::GetClientRect(hWnd, &rc);
            ::MoveWindow(hWndMDIClient, 0, 0, rc.right, rc.bottom, TRUE);
            return 0;
        }
        }
    }
    return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

extern "C" LRESULT WINAPI DefMDIChildProcW(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    HWND hClient = ::GetParent(hWnd);
    switch (uMsg) {
    case WM_SETFOCUS:
        // Focus inside a child makes it the active one.
        if (hClient && ::SendMessageW(hClient, WM_MDIGETACTIVE, 0, 0) != (LRESULT)hWnd)
            ::SendMessageW(hClient, WM_MDIACTIVATE, (WPARAM)hWnd, 0);
        break;
    case WM_CHILDACTIVATE:
        if (hClient) ::SendMessageW(hClient, WM_MDIACTIVATE, (WPARAM)hWnd, 0);
        return 0;
    // The system uses the low four bits of wParam itself, so they are masked off before comparing.
    case WM_SYSCOMMAND:
        // Maximising goes through the client, which activates the child.
        if ((wParam & 0xFFF0) == SC_MAXIMIZE && hClient) {
            ::SendMessageW(hClient, WM_MDIMAXIMIZE, (WPARAM)hWnd, 0);
            return 0;
        }
        // The comparison becomes lParam of WM_MDINEXT: nonzero means previous.
        if (((wParam & 0xFFF0) == SC_NEXTWINDOW || (wParam & 0xFFF0) == SC_PREVWINDOW) && hClient) {
            ::SendMessageW(hClient, WM_MDINEXT, (WPARAM)hWnd, (wParam & 0xFFF0) == SC_PREVWINDOW);
            return 0;
        }
        break;
    // Closing goes through the client, so that the successor, the list, the ids and the menu are
    // dealt with around DestroyWindow.
    case WM_CLOSE:
        if (hClient) ::SendMessageW(hClient, WM_MDIDESTROY, (WPARAM)hWnd, 0);
        return 0;
    case WM_SETTEXT: {
        // The default procedure stores the new title first; the menu then reads it back.
        LRESULT r = ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
        if (hClient) ::SendMessageW(hClient, WM_MDIREFRESHMENU, 0, 0);
        return r;
    }
    case WM_WINDOWPOSCHANGED: {
        // Moved, resized, shown or hidden: the client's scroll bars follow.
        auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        // Both bits set means neither moved nor resized, so a mere change of z-order posts
        // nothing.
        const UINT still = SWP_NOMOVE | SWP_NOSIZE;
        if (hClient && pos &&
            ((pos->flags & still) != still || (pos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))))
            PostCalcChildScroll(hClient);
        break;
    }
    }
    return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

extern "C" BOOL WINAPI TranslateMDISysAccel(HWND hWndClient, LPMSG lpMsg) {
    if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN)) return FALSE;
    // A negative key state means the key is down: Ctrl must be held and Alt must not.
    if (::GetKeyState(VK_CONTROL) >= 0 || ::GetKeyState(VK_MENU) < 0) return FALSE;
    WPARAM command;
    switch (lpMsg->wParam) {
    case VK_F4:
        command = SC_CLOSE;
        break;
    case VK_F6:
    case VK_TAB:
        command = ::GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW;
        break;
    default:
        return FALSE;
    }
    HWND hActive = hWndClient ? (HWND)::SendMessageW(hWndClient, WM_MDIGETACTIVE, 0, 0) : nullptr;
    // FALSE leaves the key to the normal dispatch, as when the active child is disabled.
    if (!hActive || !::IsWindowEnabled(hActive)) return FALSE;
    ::SendMessageW(hActive, WM_SYSCOMMAND, command, (LPARAM)lpMsg->wParam);
    return TRUE;
}
