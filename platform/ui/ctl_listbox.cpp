// The "ListBox" class (and "ComboLBox", the drop-down list of a combo box):
// items with text and data, sorted or not, single, multiple and extended
// selection by mouse and keyboard, owner-drawn items of fixed or variable
// height, tab stops, horizontal extent, folder listings and the LB_*
// messages.
#include "ui/ctl_listbox.h"

#include "win/system.h"
#include "win/time.h"

#include <algorithm>
#include <cstring>

namespace qx::ui::ctl {

// Keeps a list of items with a current item, a caret, an anchor and a scroll position, and turns
// window messages into changes to them. ListBoxProc receives the messages; keys go through
// KeyChoose and clicks through MouseChoose, which change the selection and notify the target only
// if something changed. Programmatic selection messages do not notify. Inserting and deleting must
// shift the current, caret and anchor indices with the items, then repaint and update the bars. A
// combo box's pop-up list has its own mouse path and reports the result through a registered
// message instead of LBN_SELCHANGE.
UINT ComboListDoneMessage() {
    static const UINT msg = RegisterWindowMessageW(u"QxComboListDone");
    return msg;
}

namespace {

// CharUpperW converts a single character when it is passed in place of the pointer with the high
// bits zero, and returns it the same way.
WCHAR Fold(WCHAR c) {
    return (WCHAR)(uintptr_t)CharUpperW((LPWSTR)(uintptr_t)c);
}

// Compares only the first n characters without regard to case, so it is a prefix test and n = 0
// matches any text. Callers wanting a whole match must compare lengths too.
bool FoldEqual(const std::u16string& a, const WCHAR* b, size_t n) {
    if (a.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

size_t Length(const WCHAR* s) {
    size_t n = 0;
    if (s)
        while (s[n])
            ++n;
    return n;
}

} // namespace

void ListBox::Notify(int code) const {
    HWND target = Target();
    if (target) SendMessageW(target, WM_COMMAND, MAKEWPARAM((WORD)GetDlgCtrlID(h), (WORD)code), (LPARAM)h);
}

int ListBox::Compare(const LbItem& a, LPARAM value, const std::u16string& text) const {
    if (HasStrings()) return lstrcmpiW(a.text.c_str(), text.c_str());
    COMPAREITEMSTRUCT cis{};
    cis.CtlType = ODT_LISTBOX;
    cis.CtlID = (UINT)GetDlgCtrlID(h);
    cis.hwndItem = h;
    // The index comes from the address, so a must be an element of items and not a copy.
    cis.itemID1 = (UINT)(&a - items.data());
    cis.itemData1 = a.data;
    // The new value is not in the list yet, so it goes to the owner with index -1.
    cis.itemID2 = (UINT)-1;
    cis.itemData2 = (ULONG_PTR)value;
    cis.dwLocaleId = GetUserDefaultLCID();
    HWND target = Target();
    return target ? (int)SendMessageW(target, WM_COMPAREITEM, cis.CtlID, (LPARAM)&cis) : 0;
}

// Asks the owner for a height, offering the font's height as the default. An index of -1 measures
// for the whole list and sets the shared itemHeight; in a variable-height list, a valid index sets
// that item's own height.
void ListBox::MeasureItem(int i) {
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_LISTBOX;
    mis.CtlID = (UINT)GetDlgCtrlID(h);
    mis.itemID = (UINT)std::max(i, 0);
    mis.itemWidth = (UINT)ClientRectOf(h).right;
    mis.itemHeight = (UINT)MeasureFont(font).height;
    if (Valid(i)) mis.itemData = items[(size_t)i].data;
    if (HWND target = Target()) SendMessageW(target, WM_MEASUREITEM, mis.CtlID, (LPARAM)&mis);
    int ht = std::clamp((int)mis.itemHeight, 1, 255);
    if (Valid(i) && Variable())
        items[(size_t)i].height = ht;
    else
        itemHeight = ht;
}

void ListBox::SendDeleteItem(int i) {
    const LbItem& it = items[(size_t)i];
    // The owner hears about items of an owner-drawn list or items carrying data; plain strings go
    // silently.
    if (!OwnerDrawn() && !it.data) return;
    DELETEITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = (UINT)GetDlgCtrlID(h);
    dis.itemID = (UINT)i;
    dis.hwndItem = h;
    dis.itemData = it.data;
    if (HWND target = Target()) SendMessageW(target, WM_DELETEITEM, dis.CtlID, (LPARAM)&dis);
}

// An index of -1 appends, and an index beyond Count() is refused. In a list with strings, value
// points to the text, with null taken as empty; otherwise value is the item's data.
int ListBox::Insert(int index, LPARAM value, bool sorted) {
    if (index < -1 || index > Count()) return LB_ERR;
    LbItem it;
    if (HasStrings())
        it.text = value ? std::u16string((LPCWSTR)value) : std::u16string();
    else
        it.data = (ULONG_PTR)value;
    int pos = index == -1 ? Count() : index;
    if (sorted) {
        pos = Count();
        // Goes before the first greater item, so equal items keep the order in which they were
        // added: "Fig" added to "apple" and "pear" lands at 1. A sorted insert ignores index.
        for (int i = 0; i < Count(); ++i)
            if (Compare(items[(size_t)i], value, it.text) > 0) {
                pos = i;
                break;
            }
    }
    items.insert(items.begin() + pos, std::move(it));
    // Indices at or after the new item move up to stay on the same items. A cur of -1 is never
    // moved.
    if (cur >= pos) ++cur;
    // The first item of an empty list must leave the caret and anchor at 0, not push them to 1.
    if (caretIdx >= pos && Count() > 1) ++caretIdx;
    if (anchorIdx >= pos && Count() > 1) ++anchorIdx;
    // Must follow the insertion, because the height is stored in the item itself.
    if (Variable()) MeasureItem(pos);
    Redraw();
    UpdateScrollBars();
    return pos;
}

// Searches from the item after start, wraps round and tests start last: with 5 items and start 3
// the order is 4, 0, 1, 2, 3. A start outside the list begins at 0.
int ListBox::Find(int start, LPARAM value, bool exact) const {
    int n = Count();
    if (!n) return LB_ERR;
    const WCHAR* s = HasStrings() ? (const WCHAR*)value : nullptr;
    size_t len = Length(s);
    int from = (start < 0 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        int i = (from + k) % n;
        const LbItem& it = items[(size_t)i];
        bool hit;
        if (!HasStrings())
            hit = it.data == (ULONG_PTR)value;
        else if (exact)
            hit = it.text.size() == len && FoldEqual(it.text, s, len);
        else
            hit = FoldEqual(it.text, s, len);
        if (hit) return i;
    }
    return LB_ERR;
}

void ListBox::SetFont(HFONT f) {
    font = f;
    // Owner-drawn lists keep the height their owner gave when measured.
    if (!OwnerDrawn()) itemHeight = MeasureFont(f).height;
}

// An invalid index clears the selection but leaves the caret and anchor where they were. Choosing
// the current item again still scrolls it into view but sends no notification.
void ListBox::SetCur(int i, bool notify) {
    if (!Valid(i)) i = -1;
    bool changed = i != cur;
    cur = i;
    if (i >= 0) {
        caretIdx = anchorIdx = i;
        EnsureVisible(i);
    }
    if (changed) {
        Redraw();
        if (notify && Notifies()) Notify(LBN_SELCHANGE);
    }
}

// Passing -1 matches no item and so clears the whole selection. The result tells callers whether
// to notify.
bool ListBox::SelectOnly(int i) {
    bool changed = false;
    for (int k = 0; k < Count(); ++k) {
        bool v = k == i;
        if (items[(size_t)k].selected != v) {
            items[(size_t)k].selected = v;
            changed = true;
        }
    }
    return changed;
}

// Accepts the ends in either order and clips them to the list, so an empty list is handled too.
bool ListBox::SelectRange(int a, int b, bool on) {
    if (a > b) std::swap(a, b);
    bool changed = false;
    for (int k = std::max(a, 0); k <= b && k < Count(); ++k)
        if (items[(size_t)k].selected != on) {
            items[(size_t)k].selected = on;
            changed = true;
        }
    return changed;
}

namespace {

void SelChanged(ListBox& lb, bool changed) {
    if (!changed) return;
    lb.Redraw();
    if (lb.Notifies()) lb.Notify(LBN_SELCHANGE);
}

// A click or drag position chooses item i.
void MouseChoose(ListBox& lb, int i, DWORD keys, bool first) {
    if (!lb.Valid(i) || lb.NoSel()) return;
    if (!lb.MultiSel()) {
        lb.SetCur(i, true);
        return;
    }
    bool changed = false;
    if (!lb.Extended()) {
        // In plain multiple selection, only the press toggles an item; dragging just moves the
        // caret.
        if (first) {
            lb.items[(size_t)i].selected = !lb.items[(size_t)i].selected;
            changed = true;
        }
        lb.caretIdx = i;
    } else if (first && (keys & MK_CONTROL) && !(keys & MK_SHIFT)) {
        lb.items[(size_t)i].selected = !lb.items[(size_t)i].selected;
        // Remembers which way the toggle went, so that dragging on from a deselected item
        // deselects the range as well.
        lb.trackDeselect = !lb.items[(size_t)i].selected;
        lb.anchorIdx = lb.caretIdx = i;
        changed = true;
    } else if (keys & MK_SHIFT || !first) {
        // The range is rebuilt from the anchor each time, so it can shrink again as the pointer
        // comes back. With Ctrl held, items outside it keep their state.
        if (!(keys & MK_CONTROL)) changed = lb.SelectOnly(-1);
        changed |= lb.SelectRange(lb.anchorIdx, i, !lb.trackDeselect);
        lb.caretIdx = i;
    } else {
        changed = lb.SelectOnly(i);
        lb.anchorIdx = lb.caretIdx = i;
        lb.trackDeselect = false;
    }
    lb.EnsureVisible(i);
    // The caret may have moved without a change of selection, and SelChanged repaints only on a
    // change.
    lb.Redraw();
    SelChanged(lb, changed);
}

// The keyboard moves the caret to item i.
void KeyChoose(ListBox& lb, int i, bool shift, bool ctrl) {
    if (!lb.Count()) return;
    // Clamping here lets the key handlers pass positions beyond either end, such as caret - page.
    i = std::clamp(i, 0, lb.Count() - 1);
    if (!lb.MultiSel()) {
        if (!lb.NoSel()) lb.SetCur(i, true);
        lb.caretIdx = i;
        lb.EnsureVisible(i);
        lb.Redraw();
        return;
    }
    bool changed = false;
    // With Ctrl, or in plain multiple selection, only the caret moves. Otherwise Shift selects
    // from the fixed anchor: with anchor 2, moving from 5 to 4 leaves 2 to 4 selected.
    if (lb.Extended() && !ctrl) {
        if (shift) {
            changed = lb.SelectOnly(-1);
            changed |= lb.SelectRange(lb.anchorIdx, i, true);
        } else {
            changed = lb.SelectOnly(i);
            lb.anchorIdx = i;
        }
    }
    lb.caretIdx = i;
    lb.EnsureVisible(i);
    lb.Redraw();
    SelChanged(lb, changed);
}

void KeyDown(ListBox& lb, WPARAM vk) {
    // A single-selection list uses the selected item as its caret, falling back to caretIdx when
    // nothing is selected.
    int caret = lb.MultiSel() ? lb.caretIdx : (lb.cur >= 0 ? lb.cur : lb.caretIdx);
    if (lb.Style() & LBS_WANTKEYBOARDINPUT) {
        HWND target = lb.Target();
        LRESULT r = target
                        ? SendMessageW(target, WM_VKEYTOITEM, MAKEWPARAM((WORD)vk, (WORD)caret), (LPARAM)lb.h)
                        : -1;
        // The owner answers -2 when it has handled the key itself, an index to choose that item,
        // or -1 for the normal action.
        if (r == -2) return;
        if (r >= 0) {
            KeyChoose(lb, (int)r, false, false);
            return;
        }
    }
    bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    // One item less than a full view, so a page move keeps an item in common with the previous
    // page.
    int page = std::max(1, lb.VisibleCount() - 1);
    switch (vk) {
    case VK_UP:
    case VK_LEFT:
        KeyChoose(lb, caret - 1, shift, ctrl);
        break;
    case VK_DOWN:
    case VK_RIGHT:
        // With nothing selected in a single-selection list, Down chooses the first item instead of
        // stepping past it.
        KeyChoose(lb, lb.cur < 0 && !lb.MultiSel() ? 0 : caret + 1, shift, ctrl);
        break;
    case VK_PRIOR:
        KeyChoose(lb, caret - page, shift, ctrl);
        break;
    case VK_NEXT:
        KeyChoose(lb, caret + page, shift, ctrl);
        break;
    case VK_HOME:
        KeyChoose(lb, 0, shift, ctrl);
        break;
    case VK_END:
        KeyChoose(lb, lb.Count() - 1, shift, ctrl);
        break;
    case VK_SPACE:
        // In extended selection, Space toggles only with Ctrl, matching the way Ctrl moves the
        // caret without selecting.
        if (lb.MultiSel() && lb.Valid(caret) && (!lb.Extended() || ctrl)) {
            lb.items[(size_t)caret].selected = !lb.items[(size_t)caret].selected;
            lb.anchorIdx = caret;
            SelChanged(lb, true);
        }
        break;
    default:
        break;
    }
}

void CharSearch(ListBox& lb, WCHAR ch) {
    if (ch < 0x20) return;
    // Without stored strings there is nothing to search, so the owner is asked to map the
    // character to an item.
    if ((lb.Style() & LBS_WANTKEYBOARDINPUT) && !lb.HasStrings()) {
        HWND target = lb.Target();
        LRESULT r = target
                        ? SendMessageW(target, WM_CHARTOITEM, MAKEWPARAM(ch, (WORD)lb.caretIdx), (LPARAM)lb.h)
                        : -1;
        if (r >= 0) KeyChoose(lb, (int)r, false, false);
        return;
    }
    if (!lb.HasStrings()) return;
    DWORD now = GetTickCount();
    // More than a second between characters starts a new prefix. The unsigned subtraction stays
    // correct when the tick count wraps round to zero.
    if (now - lb.typedTime > 1000) lb.typed.clear();
    lb.typedTime = now;
    lb.typed.push_back(ch);
    int caret = lb.MultiSel() ? lb.caretIdx : lb.cur;
    // One character (or the same one again) steps to the next item starting
    // with it; different ones typed quickly extend the prefix.
    bool same = std::all_of(lb.typed.begin(), lb.typed.end(), [&](WCHAR c) { return c == ch; });
    std::u16string prefix = same ? std::u16string(1, ch) : lb.typed;
    // Find begins after its start, so caret - 1 makes it test the current item first: after "b"
    // chose "bat", a quick "a" makes "ba" and stays there. Repeating "b" starts from the caret and
    // moves on.
    int start = same ? caret : caret - 1;
    int i = lb.Find(start, (LPARAM)prefix.c_str(), false);
    if (i >= 0) KeyChoose(lb, i, false, false);
}

// With a null buffer it returns only the length, which is how LB_GETTEXTLEN uses it. The caller's
// buffer must hold the text and its terminating zero. Without strings, the result is the raw data
// value and its size.
LRESULT GetText(const ListBox& lb, int i, WCHAR* buf) {
    if (!lb.Valid(i)) return LB_ERR;
    const LbItem& it = lb.items[(size_t)i];
    if (!lb.HasStrings()) {
        if (buf) std::memcpy(buf, &it.data, sizeof(it.data));
        return sizeof(it.data);
    }
    if (buf) {
        std::memcpy(buf, it.text.data(), it.text.size() * sizeof(WCHAR));
        buf[it.text.size()] = 0;
    }
    return (LRESULT)it.text.size();
}

LRESULT DeleteItem(ListBox& lb, int i) {
    if (!lb.Valid(i)) return LB_ERR;
    // The owner must be told before the erase, while the item's data can still be read.
    lb.SendDeleteItem(i);
    lb.items.erase(lb.items.begin() + i);
    // Deleting the selected item leaves nothing selected; a later selection moves down with its
    // item.
    if (lb.cur == i)
        lb.cur = -1;
    else if (lb.cur > i)
        --lb.cur;
    // Moves down when an earlier item went or when the list now ends before it, and stops at 0:
    // with 5 items and the caret on 4, deleting either item 2 or item 4 gives 3.
    if (lb.caretIdx > i || lb.caretIdx >= lb.Count()) lb.caretIdx = std::max(0, lb.caretIdx - 1);
    if (lb.anchorIdx > i || lb.anchorIdx >= lb.Count()) lb.anchorIdx = std::max(0, lb.anchorIdx - 1);
    lb.top = std::clamp(lb.top, 0, lb.MaxTop());
    lb.Redraw();
    lb.UpdateScrollBars();
    return lb.Count();
}

void ResetContent(ListBox& lb) {
    // Each item is reported while the list is still whole, so the indices sent to the owner match
    // the items.
    for (int i = 0; i < lb.Count(); ++i)
        lb.SendDeleteItem(i);
    lb.items.clear();
    lb.cur = -1;
    lb.caretIdx = lb.anchorIdx = 0;
    lb.top = 0;
    lb.xOffset = 0;
    lb.Redraw();
    lb.UpdateScrollBars();
}

void Scroll(ListBox& lb, UINT msg, WORD code) {
    if (msg == WM_VSCROLL) {
        int page = std::max(1, lb.VisibleCount() - 1);
        switch (code) {
        case SB_LINEUP:
            lb.SetTop(lb.top - 1);
            break;
        case SB_LINEDOWN:
            lb.SetTop(lb.top + 1);
            break;
        case SB_PAGEUP:
            lb.SetTop(lb.top - page);
            break;
        case SB_PAGEDOWN:
            lb.SetTop(lb.top + page);
            break;
        case SB_TOP:
            lb.SetTop(0);
            break;
        case SB_BOTTOM:
            lb.SetTop(lb.Count());
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            // The thumb position is read from the bar because the scroll message itself carries
            // only 16 bits of it.
            SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
            if (GetScrollInfo(lb.h, SB_VERT, &si)) lb.SetTop(si.nTrackPos);
            break;
        }
        default:
            break;
        }
        return;
    }
    int width = ClientRectOf(lb.h).right;
    int nx = lb.xOffset;
    switch (code) {
    case SB_LINELEFT:
        nx -= 8;
        break;
    case SB_LINERIGHT:
        nx += 8;
        break;
    case SB_PAGELEFT:
        nx -= width;
        break;
    case SB_PAGERIGHT:
        nx += width;
        break;
    case SB_LEFT:
        nx = 0;
        break;
    case SB_RIGHT:
        nx = lb.hExtent;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        if (GetScrollInfo(lb.h, SB_HORZ, &si)) nx = si.nTrackPos;
        break;
    }
    default:
        return;
    }
    // Limits every case at once: with an extent of 300 and a width of 120 the offset stays within
    // 0 to 180, so SB_RIGHT ends at 180.
    nx = std::clamp(nx, 0, std::max(0, lb.hExtent - width));
    if (nx != lb.xOffset) {
        lb.xOffset = nx;
        lb.Redraw();
        lb.UpdateScrollBars();
    }
}

void ComboDone(ListBox& lb, bool chosen) {
    // wParam tells the combo box whether an item was chosen (1) or the list was dismissed (0).
    if (HWND combo = lb.Target()) SendMessageW(combo, ComboListDoneMessage(), chosen, 0);
}

LRESULT Mouse(ListBox& lb, UINT msg, WPARAM wp, LPARAM lp) {
    bool outside = false;
    int i = lb.ItemAt(PointOf(lp), &outside);
    if (lb.comboPopup) {
        switch (msg) {
        case WM_MOUSEMOVE:
            // In the pop-up, the selection follows the pointer without notifying; the choice is
            // reported only when the button is released.
            if (!outside && i != lb.cur) lb.SetCur(i, false);
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (outside || !PointIn(ClientRectOf(lb.h), lp))
                ComboDone(lb, false);
            else
                lb.SetCur(i, false);
            break;
        case WM_LBUTTONUP:
            // Releasing outside neither chooses nor closes, so the button press that opened the
            // list can end elsewhere.
            if (!outside && PointIn(ClientRectOf(lb.h), lp)) {
                lb.SetCur(i, false);
                ComboDone(lb, true);
            }
            break;
        default:
            break;
        }
        return 0;
    }
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A combo box's list passes the focus to its parent instead of taking it.
        if (lb.Style() & LBS_COMBOBOX)
            SetFocus(GetParent(lb.h));
        else if (GetFocus() != lb.h)
            SetFocus(lb.h);
        if (!lb.Count()) return 0;
        // Capture keeps the moves coming while a drag is outside the window, which the scrolling
        // below depends on.
        SetCapture(lb.h);
        lb.tracking = true;
        if (!outside) MouseChoose(lb, i, (DWORD)wp, true);
        if (msg == WM_LBUTTONDBLCLK && !outside && lb.Notifies()) lb.Notify(LBN_DBLCLK);
        break;
    case WM_MOUSEMOVE:
        if (lb.tracking && GetCapture() == lb.h) {
            POINT p = PointOf(lp);
            RECT c = ClientRectOf(lb.h);
            if (p.y < 0 && lb.top > 0) {
                lb.SetTop(lb.top - 1);
                // After scrolling up, the drag goes on with the item that has just come into view.
                i = lb.top;
            } else if (p.y >= c.bottom && lb.top < lb.MaxTop()) {
                lb.SetTop(lb.top + 1);
            }
            if (lb.MultiSel() && !lb.Extended()) break; // multiple selection toggles on clicks only
            MouseChoose(lb, i, (DWORD)wp, false);
        }
        break;
    case WM_LBUTTONUP:
        if (lb.tracking) {
            // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED back to this window.
            lb.tracking = false;
            if (GetCapture() == lb.h) ReleaseCapture();
        }
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CALLBACK ListBoxProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    ListBox* lb = StateMadeAtCreate<ListBox>(h, msg, h);
    if (!lb) return DefWindowProcW(h, msg, wp, lp);
    switch (msg) {
    case WM_NCDESTROY:
        // WM_NCDESTROY is the last message a window gets, so the state can be freed here and must
        // not be used afterwards.
        return FreeState(h, lb);
    case WM_CREATE: {
        DWORD st = lb->Style();
        lb->wantVScroll = (st & WS_VSCROLL) != 0;
        lb->wantHScroll = (st & WS_HSCROLL) != 0;
        // A combo box list that is not a child window is the drop-down kind, with its own mouse
        // handling and no activation.
        lb->comboPopup = (st & LBS_COMBOBOX) && !(st & WS_CHILD);
        if (st & LBS_COMBOBOX) {
            // The combo box may be passed as the creation parameter; without one, the parent is
            // taken.
            auto* cs = (CREATESTRUCTW*)lp;
            lb->combo = cs && cs->lpCreateParams ? (HWND)cs->lpCreateParams : GetParent(h);
        }
        // Comes before the height and scroll bar calls, so that the item height is already set
        // from a font.
        lb->SetFont(nullptr);
        // Fixed owner-drawn lists are measured once for all items, while variable ones are
        // measured as each item is inserted.
        if (st & LBS_OWNERDRAWFIXED) lb->MeasureItem(-1);
        lb->FitIntegralHeight();
        lb->UpdateScrollBars();
        return 0;
    }
    case WM_DESTROY:
        // The items go now, while the state still exists and the owner can still be told about
        // each one.
        ResetContent(*lb);
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased, so no separate erase shows before WM_PAINT.
        return 1;
    case WM_PAINT:
        return PaintWith(h, [&](HDC dc) { lb->Paint(dc); });
    case WM_SIZE:
        lb->FitIntegralHeight();
        lb->top = std::clamp(lb->top, 0, lb->MaxTop());
        lb->UpdateScrollBars();
        lb->Redraw();
        return 0;
    case WM_SETFONT:
        lb->SetFont((HFONT)wp);
        lb->UpdateScrollBars();
        if (LOWORD(lp)) lb->Redraw();
        return 0;
    case WM_GETFONT:
        return (LRESULT)lb->font;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Losing the focus in the middle of a drag ends it, so later moves do not go on selecting.
        if (msg == WM_KILLFOCUS && lb->tracking) {
            lb->tracking = false;
            if (GetCapture() == h) ReleaseCapture();
        }
        lb->Redraw();
        if (lb->Notifies()) lb->Notify(msg == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        lb->Redraw();
        return 0;
    case WM_MOUSEACTIVATE:
        // Clicking the drop-down must not take activation from the window the combo box is in.
        if (lb->comboPopup) return MA_NOACTIVATE;
        return DefWindowProcW(h, msg, wp, lp);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        return Mouse(*lb, msg, wp, lp);
    case WM_CAPTURECHANGED:
        lb->tracking = false;
        return 0;
    case WM_MOUSEWHEEL: {
        int notches = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
        // One notch away from the user scrolls up three items.
        lb->SetTop(lb->top - 3 * notches);
        return 0;
    }
    case WM_KEYDOWN:
        KeyDown(*lb, wp);
        return 0;
    case WM_CHAR:
        CharSearch(*lb, (WCHAR)wp);
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        Scroll(*lb, msg, LOWORD(wp));
        return 0;
    // ---- items ----
    case LB_ADDSTRING:
        return lb->Insert(-1, lp, (lb->Style() & LBS_SORT) != 0);
    case LB_INSERTSTRING:
        // An explicit position is kept even in a list with LBS_SORT.
        return lb->Insert((int)wp, lp, false);
    case LB_DELETESTRING:
        return DeleteItem(*lb, (int)wp);
    case LB_RESETCONTENT:
        ResetContent(*lb);
        return LB_OKAY;
    case LB_GETCOUNT:
        return lb->Count();
    case LB_GETTEXT:
        return GetText(*lb, (int)wp, (WCHAR*)lp);
    case LB_GETTEXTLEN:
        return GetText(*lb, (int)wp, nullptr);
    case LB_GETITEMDATA:
        return lb->Valid((int)wp) ? (LRESULT)lb->items[wp].data : LB_ERR;
    case LB_SETITEMDATA:
        if (!lb->Valid((int)wp)) return LB_ERR;
        lb->items[wp].data = (ULONG_PTR)lp;
        return TRUE;
    case LB_FINDSTRING:
        return lb->Find((int)wp, lp, false);
    case LB_FINDSTRINGEXACT:
        return lb->Find((int)wp, lp, true);
    case LB_SELECTSTRING: {
        if (lb->MultiSel()) return LB_ERR;
        int i = lb->Find((int)wp, lp, false);
        if (i >= 0) lb->SetCur(i, false);
        return i;
    }
    case LB_DIR:
        return lb->Dir((UINT)wp, (const WCHAR*)lp);
    case LB_ADDFILE:
        return lb->Insert(-1, lp, (lb->Style() & LBS_SORT) != 0);
    case LB_INITSTORAGE:
        lb->items.reserve(lb->items.size() + wp);
        return (LRESULT)lb->items.capacity();
    // ---- selection ----
    case LB_GETCURSEL:
        return lb->MultiSel() ? lb->caretIdx : lb->cur;
    case LB_SETCURSEL:
        if (lb->MultiSel()) return LB_ERR;
        lb->SetCur((int)wp, false);
        // An index of -1 clears the selection and still returns LB_ERR, as for any index outside
        // the list.
        return lb->Valid((int)wp) ? (LRESULT)wp : LB_ERR;
    case LB_GETSEL:
        if (!lb->Valid((int)wp)) return LB_ERR;
        return lb->IsSelected((int)wp) ? 1 : 0;
    case LB_SETSEL: {
        if (!lb->MultiSel()) return LB_ERR;
        int i = (int)lp;
        // An index of -1 applies the new state to every item.
        if (i == -1) {
            lb->SelectRange(0, lb->Count() - 1, wp != 0);
        } else {
            if (!lb->Valid(i)) return LB_ERR;
            lb->items[(size_t)i].selected = wp != 0;
            lb->caretIdx = i;
            lb->EnsureVisible(i);
        }
        lb->Redraw();
        return LB_OKAY;
    }
    case LB_GETSELCOUNT: {
        if (!lb->MultiSel()) return LB_ERR;
        return std::count_if(lb->items.begin(), lb->items.end(),
                             [](const LbItem& it) { return it.selected; });
    }
    case LB_GETSELITEMS: {
        if (!lb->MultiSel()) return LB_ERR;
        int* out = (int*)lp;
        int n = 0;
        // Stops at the caller's capacity in wp, so out is not overrun when more items are
        // selected.
        for (int i = 0; i < lb->Count() && n < (int)wp; ++i)
            if (lb->items[(size_t)i].selected) {
                if (out) out[n] = i;
                ++n;
            }
        return n;
    }
    case LB_SELITEMRANGE:
        if (!lb->MultiSel()) return LB_ERR;
        lb->SelectRange((int)LOWORD(lp), (int)HIWORD(lp), wp != 0);
        lb->Redraw();
        return LB_OKAY;
    case LB_SELITEMRANGEEX:
        if (!lb->MultiSel()) return LB_ERR;
        // The order of the ends chooses the action: 2 then 5 selects items 2 to 5, while 5 then 2
        // deselects them.
        if ((int)wp <= (int)lp)
            lb->SelectRange((int)wp, (int)lp, true);
        else
            lb->SelectRange((int)lp, (int)wp, false);
        lb->Redraw();
        return LB_OKAY;
    case LB_SETANCHORINDEX:
        if (!lb->Valid((int)wp)) return LB_ERR;
        lb->anchorIdx = (int)wp;
        return LB_OKAY;
    case LB_GETANCHORINDEX:
        return lb->anchorIdx;
    case LB_SETCARETINDEX:
        if (!lb->Valid((int)wp)) return LB_ERR;
        lb->caretIdx = (int)wp;
        // A zero lParam scrolls the item into view; any other value leaves the scroll position
        // alone.
        if (!lp) lb->EnsureVisible((int)wp);
        lb->Redraw();
        return LB_OKAY;
    case LB_GETCARETINDEX:
        return lb->MultiSel() ? lb->caretIdx : (lb->cur >= 0 ? lb->cur : lb->caretIdx);
    // ---- geometry ----
    case LB_GETTOPINDEX:
        return lb->top;
    case LB_SETTOPINDEX:
        // Index 0 is accepted even in an empty list.
        if (wp != 0 && !lb->Valid((int)wp)) return LB_ERR;
        lb->SetTop((int)wp);
        return LB_OKAY;
    case LB_GETITEMRECT:
        if (!lb->Valid((int)wp) || !lp) return LB_ERR;
        *(RECT*)lp = lb->ItemRect((int)wp);
        OffsetRect((RECT*)lp, -lb->xOffset, 0);
        return 1;
    case LB_ITEMFROMPOINT: {
        // An empty list has no nearest item, so the answer is index 0 marked as outside.
        if (!lb->Count()) return MAKELRESULT(0, 1);
        bool outside = false;
        int i = lb->ItemAt(PointOf(lp), &outside);
        return MAKELRESULT((WORD)i, outside ? 1 : 0);
    }
    case LB_SETITEMHEIGHT: {
        int ht = (int)LOWORD(lp);
        if (ht <= 0 || ht > 255) return LB_ERR;
        if (lb->Variable()) {
            if (!lb->Valid((int)wp)) return LB_ERR;
            lb->items[wp].height = ht;
        } else {
            lb->itemHeight = ht;
        }
        // Taller items lower the last valid top index, so the current one is brought back into
        // range.
        lb->top = std::clamp(lb->top, 0, lb->MaxTop());
        lb->UpdateScrollBars();
        lb->Redraw();
        return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
        if (lb->Variable()) return lb->Valid((int)wp) ? lb->HeightOf((int)wp) : LB_ERR;
        return lb->itemHeight;
    case LB_SETHORIZONTALEXTENT:
        lb->hExtent = (int)wp;
        lb->xOffset = std::clamp(lb->xOffset, 0, std::max(0, lb->hExtent - (int)ClientRectOf(h).right));
        lb->UpdateScrollBars();
        lb->Redraw();
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return lb->hExtent;
    case LB_SETTABSTOPS: {
        lb->tabStops.clear();
        int unit = std::max(1, MeasureFont(lb->font).aveWidth);
        const int* stops = (const int*)lp;
        // Stops arrive in quarters of the average character width: with a width of 6, a stop of 32
        // becomes 48 pixels.
        for (int i = 0; stops && i < (int)wp; ++i)
            lb->tabStops.push_back(stops[i] * unit / 4);
        lb->Redraw();
        return TRUE;
    }
    case LB_SETCOLUMNWIDTH:
    case LB_SETCOUNT:
        return LB_OKAY;
    case LB_SETLOCALE:
    case LB_GETLOCALE:
        return (LRESULT)GetUserDefaultLCID();
    default:
        // A registered message gets its number at run time, so it cannot be a case label above.
        if (msg == ComboListDoneMessage()) return 0;
        return DefWindowProcW(h, msg, wp, lp);
    }
}

// Initialising this constant registers both classes before the program creates its windows; the
// comma expression runs the two calls and then yields true. They share one procedure, which tells
// the drop-down from an ordinary list by its style bits.
[[maybe_unused]] const bool listBoxClassRegistered =
    (RegisterControlClass(WC_LISTBOX, ListBoxProc),
     RegisterControlClass(u"ComboLBox", ListBoxProc, CS_DBLCLKS | CS_SAVEBITS), true);

} // namespace

} // namespace qx::ui::ctl
