// The "ComboBox" class: simple, drop-down and drop-down list combo boxes.
// The items live in a list box ("ComboLBox": a child of a simple combo box,
// a popup for the others, dropped below the field); the text of the simple
// and drop-down kinds in an edit child. CB_* messages reach the combo box's
// own procedure first, so a subclass sees them, and are passed on to the
// list as LB_* messages.
#include "ui/ctl_listbox.h"

#include "ui/wm.h"
#include "win/system.h"
#include "win/time.h"

#include <algorithm>
#include <cstring>

namespace qx::ui::ctl {

namespace {

constexpr int kEditId = 1001;
constexpr int kListId = 1000;
// Width of the sunken edge around the field; the arrow button and the edit are placed inside it.
constexpr int kBorder = 2;

// The state behind one combo box window, allocated at WM_NCCREATE. The list owns items and
// selection, so nothing is mirrored here except selBeforeDrop. edit stays null for the drop-down
// list kind, and much of the code tests that instead of the kind.
struct Combo {
    HWND h = nullptr;
    HWND edit = nullptr;
    HWND list = nullptr;
    bool dropped = false;
    // Counts the field too: Drop subtracts fieldHeight to get the room for the list.
    int dropHeight = 100;
    int fieldHeight = 21;
    // A minimum for the open list, set by CB_SETDROPPEDWIDTH. With 0 the list is as wide as the
    // field.
    int droppedWidth = 0;
    // The selection that a cancelled Close restores, and against which an accepted one decides
    // whether CBN_SELCHANGE is due.
    int selBeforeDrop = -1;
    bool extendedUI = false;
    DWORD listScroll = 0; // WS_VSCROLL / WS_HSCROLL the combo box was made with
    // Set around changes the program makes to the edit's text, so that ChildCommand does not
    // report them to the parent as typing.
    bool settingText = false;
    // Set while SetFieldHeight resizes the window, so that WM_WINDOWPOSCHANGING does not take the
    // field's height for a new drop height.
    bool resizing = false;
    // Keeps the arrow drawn as pushed from the mouse press until the release, or until Close if
    // the list is open.
    bool buttonDown = false;
    HFONT font = nullptr;
    std::u16string typed;
    DWORD typedTime = 0;

    DWORD Style() const { return StyleOf(h); }
    // The low two bits hold a number from CBS_SIMPLE (1) to CBS_DROPDOWNLIST (3), so they are
    // compared and not tested bit by bit.
    UINT Kind() const { return Style() & 3; }
    bool Simple() const { return Kind() == CBS_SIMPLE; }
    bool DropList() const { return Kind() == CBS_DROPDOWNLIST; }
    // The list is missing before WM_CREATE and after WM_DESTROY. CB_ERR and LB_ERR are both -1, so
    // callers treat a missing list like a failed request and list results can be returned as CB_
    // results.
    LRESULT ToList(UINT msg, WPARAM wp, LPARAM lp) const {
        return list ? SendMessageW(list, msg, wp, lp) : CB_ERR;
    }
    int Cur() const { return (int)ToList(LB_GETCURSEL, 0, 0); }
    int Count() const { return (int)ToList(LB_GETCOUNT, 0, 0); }
    // IsChild finds the edit and a simple combo box's list. The popup list is a window of its own
    // and needs the separate comparison.
    bool Inside(HWND w) const { return w && (w == h || w == list || IsChild(h, w)); }
};

Combo* C(HWND h) {
    return StateOf<Combo>(h);
}

void Notify(Combo& c, int code) {
    NotifyCommand(c.h, code);
}

std::u16string ItemText(const Combo& c, int i) {
    // Negative when i is not a valid index. LB_GETTEXT also writes a terminating zero, hence the
    // extra character that is cut off again below.
    int n = (int)c.ToList(LB_GETTEXTLEN, (WPARAM)i, 0);
    if (n < 0) return {};
    std::u16string s((size_t)n + 1, u'\0');
    c.ToList(LB_GETTEXT, (WPARAM)i, (LPARAM)s.data());
    s.resize((size_t)n);
    return s;
}

// The text the combo box shows: the edit's, or the selected item's.
std::u16string Text(const Combo& c) {
    if (c.edit) return TextOf(c.edit);
    int i = c.Cur();
    return i >= 0 ? ItemText(c, i) : std::u16string();
}

void SyncWindowText(Combo& c) {
    std::u16string t = Text(c);
    // Stores the text as the window's own by calling the default procedure directly. Going through
    // WM_SETTEXT would reach ComboProc, which would set the edit or search the list again.
    DefWindowProcW(c.h, WM_SETTEXT, 0, (LPARAM)t.c_str());
}

// Shows the selected item in the field (the edit's text, selected).
void ShowSelection(Combo& c) {
    if (c.edit) {
        // With no selection the edit is emptied.
        int i = c.Cur();
        std::u16string t = i >= 0 ? ItemText(c, i) : std::u16string();
        c.settingText = true;
        SetWindowTextW(c.edit, t.c_str());
        // Selects the whole text, so that typing replaces it.
        SendMessageW(c.edit, EM_SETSEL, 0, -1);
        c.settingText = false;
    }
    SyncWindowText(c);
    InvalidateRect(c.h, nullptr, TRUE);
}

RECT ButtonRect(const Combo& c) {
    RECT r = ClientRectOf(c.h);
    // Measured from fieldHeight: a field 21 high has its button from y = 2 to 19.
    return RECT{r.right - kBorder - kScrollBar, kBorder, r.right - kBorder, c.fieldHeight - kBorder};
}

void LayoutChildren(Combo& c) {
    RECT r = ClientRectOf(c.h);
    // A simple combo box shows its edit above and gives the list the rest. The popup list of the
    // other kinds is not placed here, since Drop positions it at each opening.
    if (c.Simple()) {
        if (c.edit) MoveWindow(c.edit, 0, 0, r.right, c.fieldHeight, TRUE);
        if (c.list)
            MoveWindow(c.list, 0, c.fieldHeight, r.right, std::max(0, (int)r.bottom - c.fieldHeight), TRUE);
        return;
    }
    if (c.edit)
        MoveWindow(c.edit, kBorder + 1, kBorder + 1, std::max(0, (int)r.right - 2 * kBorder - kScrollBar - 1),
                   std::max(0, c.fieldHeight - 2 * kBorder - 2), TRUE);
}

void SetFieldHeight(Combo& c, int height) {
    c.fieldHeight = std::max(height, 8);
    // A simple combo box keeps its window height; only the division between edit and list moves.
    if (!c.Simple()) {
        RECT w{};
        GetWindowRect(c.h, &w);
        c.resizing = true;
        SetWindowPos(c.h, nullptr, 0, 0, w.right - w.left, c.fieldHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        c.resizing = false;
    }
    // Called directly because a simple combo box was not resized above, and an unchanged size
    // brings no WM_SIZE.
    LayoutChildren(c);
}

// ---- the drop-down list -------------------------------------------------------------------------------

void Close(Combo& c, bool accept);

void Drop(Combo& c) {
    if (c.dropped || c.Simple() || !c.list) return;
    // Sent before the list is measured, so a parent that fills the list in its handler gets the
    // right height.
    Notify(c, CBN_DROPDOWN);
    if (!IsWindow(c.h)) return;
    if (c.edit) {
        // The list opens on the item the edit shows.
        std::u16string t = TextOf(c.edit);
        // An exact match wins, then the first item beginning with the text. If neither exists, -1
        // clears the selection.
        int i = t.empty() ? -1 : (int)c.ToList(LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)t.c_str());
        if (i < 0 && !t.empty()) i = (int)c.ToList(LB_FINDSTRING, (WPARAM)-1, (LPARAM)t.c_str());
        c.ToList(LB_SETCURSEL, (WPARAM)i, 0);
    }
    // Taken after the list has followed the edit, so that adjustment alone does not count as a
    // change of selection.
    c.selBeforeDrop = c.Cur();
    RECT w{};
    GetWindowRect(c.h, &w);
    int ih = std::max(1, (int)c.ToList(LB_GETITEMHEIGHT, 0, 0));
    // At least one item and the 2 border pixels fit, however small dropHeight is.
    int room = std::max(c.dropHeight - c.fieldHeight, ih + 2);
    // An empty list still opens one item high.
    int want = std::max(1, c.Count()) * ih + 2;
    int height = std::min(room, want);
    // Cuts the height to whole items. With dropHeight 100, a field of 21 and ten items of 16, room
    // is 79 and want 162, so height is 79; 77 / 16 leaves four items, and 64 + 2 gives 66.
    if (!(c.Style() & CBS_NOINTEGRALHEIGHT)) height = std::max(ih, (height - 2) / ih * ih) + 2;
    int width = std::max((int)(w.right - w.left), c.droppedWidth);
    int y = w.bottom;
    int screenH = GetSystemMetrics(SM_CYSCREEN);
    // Opens above the field if the list would run off the bottom of the screen and fits above;
    // otherwise it stays below.
    if (y + height > screenH && w.top - height >= 0) y = w.top - height;
    c.dropped = true;
    // SWP_NOACTIVATE leaves the focus in the field, so the keyboard keeps working there while the
    // list is open.
    SetWindowPos(c.list, HWND_TOPMOST, w.left, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    int cur = c.Cur();
    // Starts from the top, then scrolls just as far as the current item needs to be in view.
    c.ToList(LB_SETTOPINDEX, 0, 0);
    if (cur >= 0) c.ToList(LB_SETCARETINDEX, (WPARAM)cur, FALSE);
    // Sends mouse input to the list wherever the pointer is, including clicks outside it. Close
    // gives the capture back.
    SetCapture(c.list);
    InvalidateRect(c.h, nullptr, TRUE);
}

void Close(Combo& c, bool accept) {
    if (!c.dropped) return;
    // Cleared before anything else, so that a Close reached again through the capture change or a
    // notification returns at once.
    c.dropped = false;
    c.buttonDown = false;
    if (GetCapture() == c.list) ReleaseCapture();
    ShowWindow(c.list, SW_HIDE);
    // Undoes what was selected while the list was open, before the parent is told.
    if (!accept) c.ToList(LB_SETCURSEL, (WPARAM)c.selBeforeDrop, 0);
    Notify(c, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    Notify(c, CBN_CLOSEUP);
    // A changed selection is reported before the field follows it, so a handler finds the new
    // selection but still the old text in the edit.
    if (accept && c.Cur() != c.selBeforeDrop) {
        Notify(c, CBN_SELCHANGE);
        if (IsWindow(c.h)) ShowSelection(c);
    } else if (accept && c.edit && c.Cur() >= 0) {
        ShowSelection(c);
    }
    if (IsWindow(c.h)) InvalidateRect(c.h, nullptr, TRUE);
}

void Toggle(Combo& c) {
    // Closing this way accepts the selection, unlike losing the focus or CB_SHOWDROPDOWN with
    // FALSE.
    if (c.dropped)
        Close(c, true);
    else
        Drop(c);
}

// The keyboard picks item i while the list is open or closed.
void KeySelect(Combo& c, int i) {
    int n = c.Count();
    if (!n) return;
    // Steps beyond either end stop at the first or last item. If that is the current one, nothing
    // is sent.
    i = std::clamp(i, 0, n - 1);
    if (i == c.Cur()) return;
    c.ToList(LB_SETCURSEL, (WPARAM)i, 0);
    // Moves the reference along, because this change is reported right here. A later accepting
    // Close does not report it again, and Escape does not take it back.
    c.selBeforeDrop = i;
    ShowSelection(c);
    Notify(c, CBN_SELCHANGE);
}

// Returns true when the key has been used up; on false ComboProc passes it to the default
// procedure.
bool Key(Combo& c, UINT msg, WPARAM vk) {
    if (msg == WM_SYSKEYDOWN) {
        // With Alt held, the arrow keys open and close the list instead of moving the selection.
        if (vk == VK_DOWN || vk == VK_UP) {
            Toggle(c);
            return true;
        }
        return false;
    }
    int cur = c.Cur();
    // Page Up and Page Down move by what the open list shows at once.
    int page = 8;
    if (c.dropped) {
        RECT lr{};
        GetClientRect(c.list, &lr);
        const int ih = std::max(1, (int)c.ToList(LB_GETITEMHEIGHT, 0, 0));
        // One item less than fits, so that a line stays in sight between pages: 64 pixels of 16
        // pixel items give a step of 3.
        page = std::max(1, (int)(lr.bottom - lr.top) / ih - 1);
    }
    switch (vk) {
    case VK_F4:
        // With the extended interface F4 does nothing here, but it still counts as handled.
        if (!c.extendedUI) Toggle(c);
        return true;
    case VK_DOWN:
        // In the extended interface Down opens a closed list; once it is open, Down moves the
        // selection.
        if (c.extendedUI && !c.dropped && !c.Simple()) {
            Drop(c);
            return true;
        }
        // Without a selection both Down and Up go to the first item.
        KeySelect(c, cur < 0 ? 0 : cur + 1);
        return true;
    case VK_UP:
        KeySelect(c, cur < 0 ? 0 : cur - 1);
        return true;
    case VK_PRIOR:
        KeySelect(c, cur - page);
        return true;
    case VK_NEXT:
        KeySelect(c, cur + page);
        return true;
    // In the field of a combo box with an edit, Home and End move the
    // caret; in the open list they go to its first and last item.
    case VK_HOME:
        if (c.edit && !c.dropped) return false;
        KeySelect(c, 0);
        return true;
    case VK_END:
        if (c.edit && !c.dropped) return false;
        KeySelect(c, c.Count() - 1);
        return true;
    case VK_RETURN:
        // While the list is closed, Enter and Escape are not the combo box's keys.
        if (!c.dropped) return false;
        Close(c, true);
        return true;
    case VK_ESCAPE:
        if (!c.dropped) return false;
        Close(c, false);
        return true;
    default:
        return false;
    }
}

void CharSearch(Combo& c, WCHAR ch) {
    if (ch < 0x20) return;
    DWORD now = GetTickCount();
    // The unsigned difference stays right when the tick count wraps round. A pause of more than a
    // second starts a new word.
    if (now - c.typedTime > 1000) c.typed.clear();
    c.typedTime = now;
    c.typed.push_back(ch);
    // Repeating one letter steps through the items that begin with it, instead of looking for
    // "bbb".
    bool same = std::all_of(c.typed.begin(), c.typed.end(), [&](WCHAR x) { return x == ch; });
    std::u16string prefix = same ? std::u16string(1, ch) : c.typed;
    int cur = c.Cur();
    // The search begins after the given index, so cur moves on to the next match while cur - 1
    // lets the current item match again. With "Bar", "Baz", "Box" and Bar selected, "b" goes to
    // Baz; adding "o" tests Baz again and then finds Box.
    int i = (int)c.ToList(LB_FINDSTRING, (WPARAM)(same ? cur : cur - 1), (LPARAM)prefix.c_str());
    if (i >= 0) KeySelect(c, i);
}

// ---- painting -------------------------------------------------------------------------------------------

void PaintField(Combo& c, HDC dc) {
    RECT r = ClientRectOf(c.h);
    bool enabled = IsWindowEnabled(c.h) != FALSE;
    HBRUSH back = ControlColor(c.h, dc, enabled ? WM_CTLCOLORLISTBOX : WM_CTLCOLORSTATIC);
    if (c.Simple()) {
        // What the list leaves free below whole items shows the parent.
        FillRect(dc, &r, ControlColor(c.h, dc, WM_CTLCOLORSTATIC));
        return;
    }
    // Uses the field's height, not the client area's. BF_ADJUST then shrinks inner to what lies
    // within the edge.
    RECT field{0, 0, r.right, c.fieldHeight};
    RECT inner = field;
    DrawEdge(dc, &inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(dc, &inner, enabled ? back : GetSysColorBrush(COLOR_3DFACE));
    RECT b = ButtonRect(c);
    UINT st = DFCS_SCROLLCOMBOBOX | (c.dropped || c.buttonDown ? DFCS_PUSHED | DFCS_FLAT : 0) |
              (enabled ? 0 : DFCS_INACTIVE);
    DrawFrameControl(dc, &b, DFC_SCROLL, st);
    // The edit child draws its own text; from here on it is the drop-down list kind.
    if (!c.DropList()) return;
    RECT item{inner.left + 1, inner.top + 1, b.left - 1, inner.bottom - 1};
    // While the list is open it shows the selection, so the field drops its highlight.
    bool focused = HasFocus(c.h) && !c.dropped;
    int cur = c.Cur();
    DWORD style = c.Style();
    if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_COMBOBOX;
        dis.CtlID = (UINT)GetDlgCtrlID(c.h);
        // Without a selection this is (UINT)-1. The parent is still asked to draw, and itemData is
        // then 0.
        dis.itemID = (UINT)cur;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState =
            ODS_COMBOBOXEDIT | (focused ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
        dis.hwndItem = c.h;
        dis.hDC = dc;
        dis.rcItem = item;
        dis.itemData = cur >= 0 ? (ULONG_PTR)c.ToList(LB_GETITEMDATA, (WPARAM)cur, 0) : 0;
        if (HWND target = NotifyTarget(c.h)) SendMessageW(target, WM_DRAWITEM, dis.CtlID, (LPARAM)&dis);
        return;
    }
    if (focused) {
        FillRect(dc, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else if (!enabled) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    if (cur >= 0) {
        FontScope fs(dc, FontOf(c.h));
        std::u16string t = ItemText(c, cur);
        RECT tr = item;
        tr.left += 1;
        int mode = SetBkMode(dc, TRANSPARENT);
        // DT_NOPREFIX shows an "&" in an item as it is rather than as an underline.
        DrawTextW(dc, t.c_str(), (int)t.size(), &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        SetBkMode(dc, mode);
    }
    if (focused) DrawFocusRect(dc, &item);
}

// Owner-draw requests of the list go to the combo box's parent as the combo box's.
LRESULT Relay(Combo& c, UINT msg, LPARAM lp) {
    HWND target = NotifyTarget(c.h);
    if (!target) return 0;
    UINT id = (UINT)GetDlgCtrlID(c.h);
    switch (msg) {
    case WM_DRAWITEM: {
        auto* d = (DRAWITEMSTRUCT*)lp;
        // The list's own structure is rewritten in place: the sender's identity changes, while
        // item, DC and rectangle stay.
        d->CtlType = ODT_COMBOBOX;
        d->CtlID = id;
        d->hwndItem = c.h;
        break;
    }
    case WM_MEASUREITEM: {
        // Passing the same structure on matters here, as the parent writes the item size into it
        // and the list reads it from there.
        auto* m = (MEASUREITEMSTRUCT*)lp;
        m->CtlType = ODT_COMBOBOX;
        m->CtlID = id;
        break;
    }
    case WM_DELETEITEM: {
        auto* d = (DELETEITEMSTRUCT*)lp;
        d->CtlType = ODT_COMBOBOX;
        d->CtlID = id;
        d->hwndItem = c.h;
        break;
    }
    case WM_COMPAREITEM: {
        auto* d = (COMPAREITEMSTRUCT*)lp;
        d->CtlType = ODT_COMBOBOX;
        d->CtlID = id;
        d->hwndItem = c.h;
        break;
    }
    default:
        return 0;
    }
    return SendMessageW(target, msg, id, lp);
}

// ---- creation -------------------------------------------------------------------------------------------

void Create(Combo& c, const CREATESTRUCTW* cs) {
    DWORD style = c.Style();
    // The creation height is the height with the list open. SetFieldHeight at the end shrinks a
    // drop-down kind to its field.
    c.dropHeight = cs ? cs->cy : 100;
    FontInfo fi = MeasureFont(nullptr);
    c.fieldHeight = fi.height + 8;
    DWORD lbStyle = LBS_COMBOBOX | LBS_NOTIFY | c.listScroll;
    if (style & CBS_OWNERDRAWFIXED) lbStyle |= LBS_OWNERDRAWFIXED;
    if (style & CBS_OWNERDRAWVARIABLE) lbStyle |= LBS_OWNERDRAWVARIABLE;
    if (style & CBS_HASSTRINGS) lbStyle |= LBS_HASSTRINGS;
    if (style & CBS_SORT) lbStyle |= LBS_SORT;
    if (style & CBS_NOINTEGRALHEIGHT) lbStyle |= LBS_NOINTEGRALHEIGHT;
    if (style & CBS_DISABLENOSCROLL) lbStyle |= LBS_DISABLENOSCROLL;
    HINSTANCE inst = (HINSTANCE)GetWindowLongPtrW(c.h, GWLP_HINSTANCE);
    if (c.Simple()) {
        // The last argument hands the combo box's window to the list as its creation parameter.
        c.list = CreateWindowExW(WS_EX_CLIENTEDGE, u"ComboLBox", u"", WS_CHILD | WS_VISIBLE | lbStyle, 0, 0,
                                 10, 10, c.h, (HMENU)(INT_PTR)kListId, inst, (LPVOID)c.h);
    } else {
        c.list =
            CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, u"ComboLBox", u"",
                            WS_POPUP | WS_BORDER | lbStyle, 0, 0, 10, 10, c.h, nullptr, inst, (LPVOID)c.h);
    }
    if (!c.DropList()) {
        DWORD es = WS_CHILD | WS_VISIBLE | (style & CBS_AUTOHSCROLL ? ES_AUTOHSCROLL : 0) |
                   (style & CBS_UPPERCASE ? ES_UPPERCASE : 0) | (style & CBS_LOWERCASE ? ES_LOWERCASE : 0) |
                   (style & CBS_OEMCONVERT ? ES_OEMCONVERT : 0);
        // Only the edit of a simple combo box needs an edge of its own, since PaintField draws the
        // one around the other fields.
        c.edit = CreateWindowExW(c.Simple() ? WS_EX_CLIENTEDGE : 0, WC_EDIT, u"", es, 0, 0, 10, 10, c.h,
                                 (HMENU)(INT_PTR)kEditId, inst, nullptr);
    }
    // Comes last because it also lays out the children made above.
    SetFieldHeight(c, c.fieldHeight);
}

void SetFont(Combo& c, HFONT f, bool redraw) {
    // Kept for WM_GETFONT and not destroyed here; the font remains the caller's.
    c.font = f;
    if (c.edit) SendMessageW(c.edit, WM_SETFONT, (WPARAM)f, redraw);
    if (c.list) SendMessageW(c.list, WM_SETFONT, (WPARAM)f, redraw);
    // Replaces any field height set earlier through CB_SETITEMHEIGHT.
    SetFieldHeight(c, MeasureFont(f).height + 8);
    if (redraw) InvalidateRect(c.h, nullptr, TRUE);
}

LRESULT ChildCommand(Combo& c, WPARAM wp, LPARAM lp) {
    HWND from = (HWND)lp;
    int code = (short)HIWORD(wp);
    if (from == c.edit) {
        if (c.settingText) return 0;
        if (code == EN_CHANGE) {
            if (c.dropped) {
                // The open list follows the typing: the first item beginning with the text is
                // selected and scrolled to the top. Without a match the selection is cleared.
                std::u16string t = TextOf(c.edit);
                int i = (int)c.ToList(LB_FINDSTRING, (WPARAM)-1, (LPARAM)t.c_str());
                c.ToList(LB_SETCURSEL, (WPARAM)i, 0);
                if (i >= 0) c.ToList(LB_SETTOPINDEX, (WPARAM)i, 0);
            }
            SyncWindowText(c);
            Notify(c, CBN_EDITCHANGE);
        } else if (code == EN_UPDATE) {
            Notify(c, CBN_EDITUPDATE);
        } else if (code == EN_MAXTEXT) {
            // not passed on
        }
        return 0;
    }
    // A popup list's choices are handled through ComboListDoneMessage and Close instead, which
    // send the closing notifications too.
    if (from == c.list && c.Simple()) {
        if (code == LBN_SELCHANGE) {
            ShowSelection(c);
            Notify(c, CBN_SELCHANGE);
        } else if (code == LBN_DBLCLK) {
            Notify(c, CBN_DBLCLK);
        }
    }
    return 0;
}

LRESULT CALLBACK ComboProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Combo* c = C(h);
    // Covers messages before WM_NCCREATE has attached the state; below this block c is valid.
    if (!c) {
        if (msg == WM_NCCREATE) {
            auto* n = new Combo;
            n->h = h;
            SetStateOf(h, n);
            // Scroll bar styles belong to the list, not to the field.
            n->listScroll = StyleOf(h) & (WS_VSCROLL | WS_HSCROLL);
            // Left in place, these styles would give the field window scroll bars of its own.
            ChangeStyle(h, 0, WS_VSCROLL | WS_HSCROLL);
        }
        return DefWindowProcW(h, msg, wp, lp);
    }
    // The two message numbers come from function calls, so they are compared here and not as case
    // labels. wp tells whether the choice is accepted.
    if (msg == ComboListDoneMessage()) {
        Close(*c, wp != 0);
        return 0;
    }
    if (msg == ComboChildFocusMessage()) {
        HWND other = (HWND)wp;
        // A nonzero lp means a child gained the focus, zero that it lost it; wp is the other
        // window. Moves between the combo box's own parts are not reported.
        if (lp) {
            if (!c->Inside(other)) Notify(*c, CBN_SETFOCUS);
        } else if (!c->Inside(other)) {
            Close(*c, false);
            Notify(*c, CBN_KILLFOCUS);
        }
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    }
    switch (msg) {
    case WM_CREATE:
        Create(*c, (const CREATESTRUCTW*)lp);
        return 0;
    case WM_DESTROY:
        // The popup is not a child, so it is destroyed explicitly. The state lives on until
        // WM_NCDESTROY, and with list null ToList answers CB_ERR.
        if (c->list && IsWindow(c->list)) DestroyWindow(c->list);
        c->list = nullptr;
        return 0;
    case WM_NCDESTROY:
        return FreeState(h, c);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return PaintWith(h, [&](HDC dc) { PaintField(*c, dc); });
    case WM_WINDOWPOSCHANGING: {
        auto* wpos = (WINDOWPOS*)lp;
        if (!c->resizing && !c->Simple() && wpos && !(wpos->flags & SWP_NOSIZE)) {
            // The height given to a drop-down combo box is the height it drops to.
            c->dropHeight = wpos->cy;
            // A program asking for a height of 200 sets the drop height to 200, while the window
            // itself stays as high as the field.
            wpos->cy = c->fieldHeight;
        }
        return DefWindowProcW(h, msg, wp, lp);
    }
    case WM_SIZE:
        LayoutChildren(*c);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        SetFont(*c, (HFONT)wp, LOWORD(lp) != 0);
        return 0;
    case WM_GETFONT:
        return (LRESULT)c->font;
    case WM_ENABLE:
        if (c->edit) EnableWindow(c->edit, (BOOL)wp);
        if (c->list && c->Simple()) EnableWindow(c->list, (BOOL)wp);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
        if (c->edit) {
            // The edit takes the focus next. The WM_KILLFOCUS this causes is ignored below, since
            // ComboChildFocusMessage reports the focus when there is an edit.
            if (!c->Inside((HWND)wp)) Notify(*c, CBN_SETFOCUS);
            SetFocus(c->edit);
            SendMessageW(c->edit, EM_SETSEL, 0, -1);
        } else {
            Notify(*c, CBN_SETFOCUS);
            InvalidateRect(h, nullptr, TRUE);
        }
        return 0;
    case WM_KILLFOCUS:
        if (!c->edit && !c->Inside((HWND)wp)) {
            Close(*c, false);
            Notify(*c, CBN_KILLFOCUS);
        }
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
        const MSG* m = (const MSG*)lp;
        // Claims Enter and Escape from the dialog while the list is open; otherwise they would
        // work the dialog's default or cancel button.
        if (c->dropped && m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != h && !c->Inside(GetFocus())) SetFocus(h);
        if (c->Simple()) return 0;
        RECT b = ButtonRect(*c);
        // Without an edit the whole field opens the list, otherwise only the arrow does.
        if (c->DropList() || PointIn(b, lp)) {
            // Set before Toggle, because a Close in there clears it again.
            c->buttonDown = true;
            Toggle(*c);
        }
        return 0;
    }
    case WM_LBUTTONUP:
        // While the list is open the arrow stays pushed, and Close resets it.
        if (c->buttonDown && !c->dropped) {
            c->buttonDown = false;
            InvalidateRect(h, nullptr, TRUE);
        }
        return 0;
    case WM_MOUSEWHEEL:
        if (!c->dropped) {
            int notches = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
            // Turning the wheel away from the user moves up: a delta of 240 is two notches and
            // goes from item 5 to item 3.
            if (notches) KeySelect(*c, c->Cur() - notches);
            return 0;
        }
        return c->ToList(msg, wp, lp);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (Key(*c, msg, wp)) return 0;
        return DefWindowProcW(h, msg, wp, lp);
    case WM_CHAR:
        if (c->DropList()) {
            CharSearch(*c, (WCHAR)wp);
            return 0;
        }
        if (c->edit) return SendMessageW(c->edit, msg, wp, lp);
        return 0;
    case WM_COMMAND:
        return ChildCommand(*c, wp, lp);
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
        return Relay(*c, msg, lp);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC: {
        HWND target = NotifyTarget(h);
        LRESULT r = target ? SendMessageW(target, msg, wp, lp) : 0;
        // The parent chooses the children's colours first; a result of 0 means it did not.
        return r ? r : DefWindowProcW(h, msg, wp, lp);
    }
    case WM_SETTEXT: {
        const WCHAR* s = lp ? (const WCHAR*)lp : u"";
        if (c->edit) {
            c->settingText = true;
            SetWindowTextW(c->edit, s);
            c->settingText = false;
            SyncWindowText(*c);
            return TRUE;
        }
        // Without an edit the text can only be that of an item: an exact match is selected,
        // anything else fails and changes nothing.
        int i = (int)c->ToList(LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)s);
        if (i < 0) return CB_ERR;
        c->ToList(LB_SETCURSEL, (WPARAM)i, 0);
        ShowSelection(*c);
        return TRUE;
    }
    case WM_GETTEXT: {
        if (!wp || !lp) return 0;
        std::u16string t = Text(*c);
        // wp counts the terminating zero. With wp = 5 and the text "Button", "Butt" is copied and
        // 4 returned.
        size_t n = std::min(t.size(), (size_t)wp - 1);
        std::memcpy((void*)lp, t.data(), n * sizeof(WCHAR));
        ((WCHAR*)lp)[n] = 0;
        return (LRESULT)n;
    }
    case WM_GETTEXTLENGTH:
        return (LRESULT)Text(*c).size();
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
        return c->edit ? SendMessageW(c->edit, msg, wp, lp) : 0;
    // ---- CB_* ----
    case CB_ADDSTRING:
        return c->ToList(LB_ADDSTRING, wp, lp);
    case CB_INSERTSTRING:
        return c->ToList(LB_INSERTSTRING, wp, lp);
    case CB_DELETESTRING: {
        LRESULT r = c->ToList(LB_DELETESTRING, wp, lp);
        // The deleted item may be the one on show. An edit, by contrast, keeps its text.
        if (c->DropList()) InvalidateRect(h, nullptr, TRUE);
        return r;
    }
    case CB_RESETCONTENT:
        c->ToList(LB_RESETCONTENT, 0, 0);
        if (c->edit) {
            // Empties the edit without the parent seeing CBN_EDITCHANGE.
            c->settingText = true;
            SetWindowTextW(c->edit, u"");
            c->settingText = false;
        }
        SyncWindowText(*c);
        InvalidateRect(h, nullptr, TRUE);
        return CB_OKAY;
    case CB_GETCOUNT:
        return c->ToList(LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL:
        return c->ToList(LB_GETCURSEL, 0, 0);
    case CB_SETCURSEL: {
        LRESULT r = c->ToList(LB_SETCURSEL, wp, 0);
        // Also clears the field when wp is -1. A change made by the program sends no
        // CBN_SELCHANGE.
        ShowSelection(*c);
        return r;
    }
    case CB_SELECTSTRING: {
        int i = (int)c->ToList(LB_FINDSTRING, wp, lp);
        if (i < 0) return CB_ERR;
        c->ToList(LB_SETCURSEL, (WPARAM)i, 0);
        ShowSelection(*c);
        return i;
    }
    case CB_GETLBTEXT:
        return c->ToList(LB_GETTEXT, wp, lp);
    case CB_GETLBTEXTLEN:
        return c->ToList(LB_GETTEXTLEN, wp, lp);
    case CB_FINDSTRING:
        return c->ToList(LB_FINDSTRING, wp, lp);
    case CB_FINDSTRINGEXACT:
        return c->ToList(LB_FINDSTRINGEXACT, wp, lp);
    case CB_GETITEMDATA:
        return c->ToList(LB_GETITEMDATA, wp, lp);
    case CB_SETITEMDATA:
        return c->ToList(LB_SETITEMDATA, wp, lp);
    case CB_GETTOPINDEX:
        return c->ToList(LB_GETTOPINDEX, 0, 0);
    case CB_SETTOPINDEX:
        // Any result but an error is turned into 0.
        return c->ToList(LB_SETTOPINDEX, wp, 0) == LB_ERR ? CB_ERR : 0;
    case CB_GETHORIZONTALEXTENT:
        return c->ToList(LB_GETHORIZONTALEXTENT, 0, 0);
    case CB_SETHORIZONTALEXTENT:
        return c->ToList(LB_SETHORIZONTALEXTENT, wp, 0);
    case CB_DIR:
        return c->ToList(LB_DIR, wp, lp);
    case CB_INITSTORAGE:
        return c->ToList(LB_INITSTORAGE, wp, lp);
    case CB_SETLOCALE:
    case CB_GETLOCALE:
        return c->ToList(msg == CB_SETLOCALE ? LB_SETLOCALE : LB_GETLOCALE, wp, 0);
    case CB_GETEDITSEL: {
        if (!c->edit) return CB_ERR;
        return SendMessageW(c->edit, EM_GETSEL, wp, lp);
    }
    case CB_SETEDITSEL:
        if (!c->edit) return CB_ERR;
        // The halves are sign-extended, so an end of 0xFFFF becomes -1 and a start of 0 with it
        // selects the whole text.
        SendMessageW(c->edit, EM_SETSEL, (WPARAM)(int)(short)LOWORD(lp), (LPARAM)(int)(short)HIWORD(lp));
        return TRUE;
    case CB_LIMITTEXT:
        if (!c->edit) return CB_ERR;
        SendMessageW(c->edit, EM_LIMITTEXT, wp, 0);
        return TRUE;
    case CB_SHOWDROPDOWN:
        // Hiding the list this way cancels: the selection from before the drop returns.
        if (wp)
            Drop(*c);
        else
            Close(*c, false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return c->dropped;
    case CB_GETDROPPEDCONTROLRECT: {
        if (!lp) return CB_ERR;
        RECT w{};
        GetWindowRect(h, &w);
        // Adds the space the list may take, because the window rectangle covers just the field.
        if (!c->Simple()) w.bottom = w.top + std::max(c->dropHeight, c->fieldHeight);
        *(RECT*)lp = w;
        return TRUE;
    }
    case CB_SETDROPPEDWIDTH: {
        RECT w{};
        GetWindowRect(h, &w);
        // Takes effect the next time the list opens; an open one is not resized.
        c->droppedWidth = (int)wp;
        return std::max((int)wp, (int)(w.right - w.left));
    }
    case CB_GETDROPPEDWIDTH: {
        RECT w{};
        GetWindowRect(h, &w);
        return std::max(c->droppedWidth, (int)(w.right - w.left));
    }
    case CB_SETITEMHEIGHT:
        // Index -1 means the field, whose height must be from 1 to 255. Other indexes concern the
        // list's items.
        if ((int)wp == -1) {
            if ((int)lp <= 0 || lp > 255) return CB_ERR;
            SetFieldHeight(*c, (int)lp);
            return CB_OKAY;
        }
        return c->ToList(LB_SETITEMHEIGHT, wp, lp);
    case CB_GETITEMHEIGHT:
        if ((int)wp == -1) return c->fieldHeight;
        return c->ToList(LB_GETITEMHEIGHT, wp, 0);
    case CB_SETEXTENDEDUI:
        c->extendedUI = wp != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return c->extendedUI;
    default:
        return DefWindowProcW(h, msg, wp, lp);
    }
}

// Registered during static initialization, as for the button class; the constant exists to run the
// call.
[[maybe_unused]] const bool comboBoxClassRegistered = (RegisterControlClass(WC_COMBOBOX, ComboProc), true);

} // namespace

} // namespace qx::ui::ctl
