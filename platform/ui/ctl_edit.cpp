// The "Edit" class: single- and multi-line text with caret and selection
// (mouse and keyboard), clipboard, one-step undo that redoes when repeated,
// limits, password and number styles, scroll bars and the EM_* messages.
// Typed text arrives as WM_CHAR, so a subclass can filter it.
#include "ui/ctl_edit.h"

#include "win/system.h"

#include <algorithm>
#include <cstring>

namespace qx::ui::ctl {

// Runs the edit control: EditProc attaches an Edit object to the window at WM_NCCREATE, routes
// messages to it and frees it at WM_NCDESTROY. Edit::Replace swaps the selection for new text,
// keeps a copy for undo and finishes in Changed, which lays out, scrolls, redraws and notifies.
// SetText instead starts afresh with no undo. The anchor and caret are indexes into the text with
// the selection between them, and the line table must be rebuilt by Layout after the text or the
// format rectangle changes.
Edit* EditOf(HWND h) {
    return StateOf<Edit>(h);
}

namespace {

// The limits EM_LIMITTEXT sets when it is given 0. The multi-line one does not fit a signed int,
// so arithmetic on the limit needs a wider type.
constexpr UINT kSingleMax = 0x7FFFFFFE;
constexpr UINT kMultiMax = 0xFFFFFFFF;

// Maps in place, so the length stays the same. With both styles set, lower case wins because it
// runs last.
std::u16string CaseMapped(DWORD style, std::u16string s) {
    if (style & ES_UPPERCASE) CharUpperBuffW(s.data(), (DWORD)s.size());
    if (style & ES_LOWERCASE) CharLowerBuffW(s.data(), (DWORD)s.size());
    return s;
}

} // namespace

int Edit::SnapIndex(int i) const {
    i = std::clamp(i, 0, Len());
    // An index between the two halves of a line break moves in front of it, so a selection cannot
    // split the pair. In "a\r\nb", index 2 becomes 1.
    if (i > 0 && i < Len() && text[(size_t)i - 1] == u'\r' && text[(size_t)i] == u'\n') --i;
    return i;
}

void Edit::Notify(int code) {
    NotifyCommand(h, code);
}

void Edit::SyncWindowText() {
    // Goes straight to the default procedure. Sending WM_SETTEXT to the window would come back
    // through EditProc into SetText, which calls this again and would clear the undo and the
    // caret.
    DefWindowProcW(h, WM_SETTEXT, 0, (LPARAM)text.c_str());
}

void Edit::SetSel(int a, int c) {
    a = SnapIndex(a);
    c = SnapIndex(c);
    // Compared after snapping, so a request that ends at the same place causes no repaint or
    // scrolling.
    if (a == anchor && c == caret) return;
    anchor = a;
    caret = c;
    InvalidateRect(h, nullptr, TRUE);
    // The caret is the field's focus mark: while it shows, it is in view.
    if (GetFocus() == h) ScrollCaret();
}

void Edit::Changed() {
    modified = true;
    // The order matters: the caret can be scrolled to only once the lines are rebuilt, and the
    // window text is brought up to date before the parent is notified, so a handler that reads it
    // sees the new text.
    Layout();
    ScrollCaret();
    UpdateScrollBars();
    SyncWindowText();
    Notify(EN_UPDATE);
    InvalidateRect(h, nullptr, TRUE);
    Notify(EN_CHANGE);
}

// Replaces the selection. User insertions (typing, paste, EM_REPLACESEL)
// obey the limit and, without the auto-scroll styles, the control's room.
bool Edit::Replace(std::u16string s, bool undoable, bool user) {
    DWORD st = Style();
    if (!Multi()) {
        // A single-line edit keeps just the part before the first line break: "one\r\ntwo" inserts
        // "one".
        size_t nl = s.find_first_of(u"\r\n");
        if (nl != std::u16string::npos) s.resize(nl);
    }
    s = CaseMapped(st, s);
    int a = SelStart(), b = SelEnd();
    bool truncated = false;
    if (user) {
        // The selected text is about to go, so its length counts as free room. With limit 5,
        // "abcd" and two characters selected, room is 3. The result can be negative, since SetText
        // does not apply the limit; it is then taken as 0.
        long long room = (long long)limit - (Len() - (b - a));
        if (room < 0) room = 0;
        if ((long long)s.size() > room) {
            s.resize((size_t)room);
            truncated = true;
        }
    }
    // Nothing to insert and nothing to remove: undo and the modified flag stay as they are. An
    // empty string with a selection goes on and deletes it.
    if (s.empty() && a == b) {
        if (truncated) Notify(EN_MAXTEXT);
        return false;
    }
    std::u16string before = text;
    int beforeAnchor = anchor, beforeCaret = caret;
    // Starts from the saved text each time, so it can be run again with a shorter insertion
    // without the earlier try leaving traces.
    auto apply = [&](const std::u16string& ins) {
        text = before;
        text.replace((size_t)a, (size_t)(b - a), ins);
        anchor = caret = a + (int)ins.size();
        Layout();
    };
    apply(s);
    if (user) {
        // Without automatic scrolling the text must fit the control.
        auto fits = [&]() {
            if (!Multi()) {
                if (st & ES_AUTOHSCROLL) return true;
                return lines.empty() || lines[0].Width() <= format.right - format.left;
            }
            if (st & ES_AUTOVSCROLL) return true;
            return (int)lines.size() <= VisibleLines();
        };
        if (!fits()) {
            truncated = true;
            // Drops one character from the end at a time and lays out again until the rest fits,
            // since the room taken depends on the layout and not on a count.
            while (!s.empty() && !fits()) {
                s.pop_back();
                apply(s);
            }
            // Puts text and selection back if even the shortest try does not fit, or if nothing is
            // left to insert and nothing was selected. If a selection was there and its removal
            // fits, the deletion stands.
            if (!fits() || (s.empty() && a == b)) {
                text = before;
                anchor = beforeAnchor;
                caret = beforeCaret;
                Layout();
                Notify(EN_MAXTEXT);
                return false;
            }
        }
    }
    if (undoable) {
        // Within a typing group the first saved state is kept, so one undo takes back the whole
        // run of typing and not just its last character.
        if (!typingGroup || !undo.valid) {
            undo.valid = true;
            undo.text = before;
            undo.anchor = beforeAnchor;
            undo.caret = beforeCaret;
        }
    } else {
        // The saved text no longer leads to the current one, so undoing to it would also throw
        // away this change.
        undo = EditUndo{};
    }
    Changed();
    if (truncated) Notify(EN_MAXTEXT);
    return true;
}

// Sends no notifications and applies neither the limit nor the single-line cut; callers that want
// EN_CHANGE send it themselves. The scroll position and selection are reset first because they may
// lie outside the new text.
void Edit::SetText(const std::u16string& s) {
    text = CaseMapped(Style(), s);
    anchor = caret = 0;
    firstLine = 0;
    xOffset = 0;
    undo = EditUndo{};
    typingGroup = false;
    modified = false;
    Layout();
    UpdateScrollBars();
    SyncWindowText();
    InvalidateRect(h, nullptr, TRUE);
}

namespace {
LRESULT GetDlgCode(Edit& e, LPARAM lp) {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // The message the dialog is asking about; it is null for a general query, so it is tested
    // before each use.
    const MSG* m = (const MSG*)lp;
    if (e.Multi()) {
        code |= DLGC_WANTALLKEYS;
        if (m && m->message == WM_KEYDOWN &&
            // Enter goes to the dialog unless the edit wants it; Ctrl+Enter
            // always makes a line break, as on Windows.
            ((m->wParam == VK_RETURN && !(e.Style() & ES_WANTRETURN) && GetKeyState(VK_CONTROL) >= 0) ||
             m->wParam == VK_TAB || m->wParam == VK_ESCAPE))
            code &= ~DLGC_WANTALLKEYS;
    }
    // While the combo box's list is down, Enter and Escape are claimed here, so the dialog does
    // not take them for its default or cancel button.
    if (e.inCombo && m && (m->message == WM_KEYDOWN || m->message == WM_CHAR) &&
        (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE) &&
        SendMessageW(GetParent(e.h), CB_GETDROPPEDSTATE, 0, 0))
        code |= DLGC_WANTMESSAGE;
    return code;
}

LRESULT GetLine(const Edit& e, int line, WCHAR* buf) {
    if (!buf) return 0;
    WORD size = 0;
    // The caller passes the buffer's size in its own first word, so it must be read before the
    // text overwrites it.
    std::memcpy(&size, buf, sizeof(WORD));
    int li = e.Multi() ? line : 0;
    if (li < 0 || li >= (int)e.lines.size()) return 0;
    const EditLine& l = e.lines[(size_t)li];
    int n = std::min<int>(l.len, size);
    std::memcpy(buf, e.text.data() + l.start, (size_t)n * sizeof(WCHAR));
    // The text is ended with a null only if there is room: a line of 5 characters in a buffer of 5
    // gets none, and the caller must use the returned count.
    if (n < size) buf[n] = 0;
    return n;
}

LRESULT LineLength(const Edit& e, int index) {
    if (!e.Multi()) return e.Len();
    // Index -1 asks for the unselected characters on the lines the selection touches. In
    // "hello\r\nworld" with 2 to 9 selected, that is 2 before it and 12 - 9 = 3 after it, so 5.
    // The std::min keeps the second part from going negative when the selection ends beyond the
    // line's text.
    if (index == -1) {
        int la = e.LineOf(e.SelStart()), lb = e.LineOf(e.SelEnd());
        const EditLine& A = e.lines[(size_t)la];
        const EditLine& B = e.lines[(size_t)lb];
        return (e.SelStart() - A.start) + (B.start + B.len - std::min(e.SelEnd(), B.start + B.len));
    }
    if (index < 0 || index > e.Len()) return 0;
    return e.lines[(size_t)e.LineOf(index)].len;
}

void SetMargins(Edit& e, WPARAM flags, LPARAM lp) {
    // The left margin is in the low word and the right one in the high word, each taken only if
    // its flag is set. EC_USEFONTINFO is tested before the cast to short, which would turn it into
    // a negative margin.
    if (flags & EC_LEFTMARGIN) e.leftMargin = LOWORD(lp) == EC_USEFONTINFO ? 1 : (int)(short)LOWORD(lp);
    if (flags & EC_RIGHTMARGIN) e.rightMargin = HIWORD(lp) == EC_USEFONTINFO ? 1 : (int)(short)HIWORD(lp);
    e.UpdateFormatRect();
    e.Layout();
    InvalidateRect(e.h, nullptr, TRUE);
}

void SetTabStops(Edit& e, int count, const int* stops) {
    e.tabStops.clear();
    // Tab stops come in dialog units, quarters of the average character width: a stop of 32 with a
    // width of 6 is 32 * 6 / 4 = 48 pixels. The lower bound of 1 keeps stops from all becoming 0
    // without a font width.
    int unit = std::max(1, e.metrics.aveWidth);
    if (count == 1 && stops) e.tabStops.push_back(stops[0] * unit / 4);
    if (count > 1 && stops)
        for (int i = 0; i < count; ++i)
            e.tabStops.push_back(stops[i] * unit / 4);
    e.Layout();
    InvalidateRect(e.h, nullptr, TRUE);
}

void ScrollMessage(Edit& e, UINT msg, WORD code, int thumb) {
    if (msg == WM_VSCROLL) {
        int vis = e.VisibleLines();
        switch (code) {
        case SB_LINEUP:
            e.ScrollLines(-1);
            break;
        case SB_LINEDOWN:
            e.ScrollLines(1);
            break;
        case SB_PAGEUP:
            e.ScrollLines(-vis);
            break;
        case SB_PAGEDOWN:
            e.ScrollLines(vis);
            break;
        case SB_TOP:
            e.ScrollLines(-e.firstLine);
            break;
        case SB_BOTTOM:
            e.ScrollLines((int)e.lines.size());
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // The thumb gives an absolute position but ScrollLines takes a distance: thumb 40 with
            // firstLine 25 scrolls by 15.
            e.ScrollLines(thumb - e.firstLine);
            break;
        default:
            // Other codes, such as SB_ENDSCROLL, move nothing and so skip the notification below.
            return;
        }
        e.Notify(EN_VSCROLL);
    } else {
        int width = std::max(1, (int)(e.format.right - e.format.left));
        int line = std::max(1, e.metrics.aveWidth);
        switch (code) {
        case SB_LINELEFT:
            e.ScrollPixels(-line);
            break;
        case SB_LINERIGHT:
            e.ScrollPixels(line);
            break;
        case SB_PAGELEFT:
            e.ScrollPixels(-width);
            break;
        case SB_PAGERIGHT:
            e.ScrollPixels(width);
            break;
        case SB_LEFT:
            e.ScrollPixels(-e.xOffset);
            break;
        case SB_RIGHT:
            e.ScrollPixels(e.MaxLineWidth());
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            e.ScrollPixels(thumb - e.xOffset);
            break;
        default:
            return;
        }
        e.Notify(EN_HSCROLL);
    }
}

bool IsComboParent(HWND h) {
    HWND p = GetParent(h);
    if (!p) return false;
    WCHAR name[16] = {};
    GetClassNameW(p, name, 16);
    // Compared without regard to case, as window class names are. The buffer starts out zeroed, so
    // a failed call compares as an empty name and gives false.
    return lstrcmpiW(name, WC_COMBOBOX) == 0;
}

LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Edit* e = EditOf(h);
    // Some messages arrive before WM_NCCREATE, when there is no state yet; they get the default
    // handling.
    if (!e) {
        if (msg == WM_NCCREATE) {
            SetStateOf(h, new Edit(h));
            return DefWindowProcW(h, msg, wp, lp);
        }
        return DefWindowProcW(h, msg, wp, lp);
    }
    switch (msg) {
    case WM_NCDESTROY:
        return FreeState(h, e);
    case WM_CREATE: {
        auto* cs = (CREATESTRUCTW*)lp;
        // Set up before SetText, which lays the text out and needs the font and format rectangle
        // in place. The window name may be a resource number instead of a pointer, hence the
        // IS_INTRESOURCE test.
        e->inCombo = IsComboParent(h);
        if (e->Style() & ES_PASSWORD) e->passwordChar = u'*';
        e->SetFont(nullptr);
        e->UpdateFormatRect();
        e->SetText(cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName) ? cs->lpszName : u"");
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims the background is erased, which avoids flicker; Paint therefore has to cover it.
        return 1;
    case WM_PAINT:
        return PaintWith(h, [&](HDC dc) { e->Paint(dc); });
    case WM_SIZE:
        e->UpdateFormatRect();
        e->Layout();
        // A taller window shows more lines, so the top line may have to move back: with 10 lines
        // and 4 visible it is at most 6.
        e->firstLine = std::min(e->firstLine, std::max(0, (int)e->lines.size() - e->VisibleLines()));
        e->UpdateScrollBars();
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_STYLECHANGED:
        e->UpdateFormatRect();
        e->Layout();
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        e->SetFont((HFONT)wp);
        // A new font resets both margins, so margins set earlier have to be set again after
        // WM_SETFONT.
        e->leftMargin = e->rightMargin = 1;
        e->UpdateFormatRect();
        e->Layout();
        e->UpdateScrollBars();
        if (LOWORD(lp)) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return (LRESULT)e->font;
    case WM_SETTEXT:
        e->SetText(lp ? (LPCWSTR)lp : u"");
        // SetText does not notify, and a multi-line edit stays silent when its text is set this
        // way.
        if (!e->Multi()) {
            e->Notify(EN_UPDATE);
            e->Notify(EN_CHANGE);
        }
        return TRUE;
    case WM_GETTEXT: {
        if (!lp || !wp) return 0;
        // wp counts the ending null, so a buffer of 4 gets at most 3 characters. Zero was turned
        // away above and cannot wrap around here.
        size_t n = std::min(e->text.size(), (size_t)wp - 1);
        std::memcpy((void*)lp, e->text.data(), n * sizeof(WCHAR));
        ((WCHAR*)lp)[n] = 0;
        return (LRESULT)n;
    }
    case WM_GETTEXTLENGTH:
        return (LRESULT)e->text.size();
    case WM_GETDLGCODE:
        return GetDlgCode(*e, lp);
    case WM_SETFOCUS:
        InvalidateRect(h, nullptr, TRUE);
        e->ScrollCaret();
        if (e->inCombo) SendMessageW(GetParent(h), ComboChildFocusMessage(), wp, 1);
        e->Notify(EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (e->tracking && GetCapture() == h) ReleaseCapture();
        e->tracking = false;
        InvalidateRect(h, nullptr, TRUE);
        if (e->inCombo) SendMessageW(GetParent(h), ComboChildFocusMessage(), wp, 0);
        e->Notify(EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
        if (GetFocus() != h) SetFocus(h);
        EditMouseSelect(*e, lp, (wp & MK_SHIFT) != 0);
        SetCapture(h);
        e->tracking = true;
        return 0;
    case WM_LBUTTONDBLCLK:
        if (GetFocus() != h) SetFocus(h);
        EditSelectWord(*e, lp);
        return 0;
    case WM_MOUSEMOVE:
        if (e->tracking && GetCapture() == h) EditTrackTo(*e, lp);
        return 0;
    case WM_LBUTTONUP:
        if (e->tracking) {
            // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED back to this procedure
            // before it returns.
            e->tracking = false;
            if (GetCapture() == h) ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        e->tracking = false;
        return 0;
    case WM_MOUSEWHEEL:
        if (e->Multi()) {
            int notches = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
            if (e->ScrollLines(-3 * notches)) e->Notify(EN_VSCROLL);
            return 0;
        }
        return DefWindowProcW(h, msg, wp, lp);
    case WM_KEYDOWN:
        EditKeyDown(*e, wp, lp, msg);
        return 0;
    case WM_SYSKEYDOWN:
        if ((wp == VK_DOWN || wp == VK_UP) && EditForwardToCombo(*e, msg, wp, lp)) return 0;
        return DefWindowProcW(h, msg, wp, lp);
    case WM_CHAR:
        // Goes with GetDlgCode: Enter and Escape claimed for the open list must not also be
        // handled as typed characters.
        if (e->inCombo && (wp == u'\r' || wp == 0x1B) && SendMessageW(GetParent(h), CB_GETDROPPEDSTATE, 0, 0))
            return 0;
        EditChar(*e, (WCHAR)wp);
        return 0;
    case WM_COPY:
        CopySelection(*e);
        return 0;
    case WM_CUT:
        // Cutting would put the hidden text of a password field on the clipboard, so it is refused
        // there as well as in a read-only edit.
        if (e->ReadOnly() || (e->passwordChar && !e->Multi())) return 0;
        CopySelection(*e);
        ClearSelection(*e);
        return 0;
    case WM_PASTE:
        PasteClipboard(*e);
        return 0;
    case WM_CLEAR:
        ClearSelection(*e);
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        if (!e->undo.valid) return FALSE;
        UndoLastEdit(*e);
        return TRUE;
    case EM_CANUNDO:
        return e->undo.valid;
    case EM_EMPTYUNDOBUFFER:
        e->undo = EditUndo{};
        e->typingGroup = false;
        return 0;
    case EM_GETSEL: {
        DWORD s = (DWORD)e->SelStart(), en = (DWORD)e->SelEnd();
        if (wp) *(DWORD*)wp = s;
        if (lp) *(DWORD*)lp = en;
        // The packed result has 16 bits for each end, so a position above 65535 gives -1; the full
        // values are still written through the pointers.
        return (s > 0xFFFF || en > 0xFFFF) ? -1 : MAKELRESULT(s, en);
    }
    case EM_SETSEL: {
        int a = (int)wp, c = (int)lp;
        e->typingGroup = false;
        // A start of -1 drops the selection at the caret. An end of -1 means the end of the text,
        // so 0 and -1 select everything. The start becomes the anchor and the end the caret, even
        // when the start is the larger.
        if (a == -1) {
            e->SetSel(e->caret, e->caret);
            return 0;
        }
        if (c == -1 || c > e->Len()) c = e->Len();
        if (a < -1 || a > e->Len()) a = e->Len();
        e->SetSel(a, c);
        return 0;
    }
    case EM_REPLACESEL:
        // Ends the typing group so that Replace saves a fresh undo state for this change.
        e->typingGroup = false;
        e->Replace(lp ? (LPCWSTR)lp : u"", wp != 0, true);
        return 0;
    case EM_LIMITTEXT:
        e->limit = wp ? (UINT)wp : (e->Multi() ? kMultiMax : kSingleMax);
        return 0;
    case EM_GETLIMITTEXT:
        return (LRESULT)e->limit;
    case EM_GETLINECOUNT:
        return e->Multi() ? (LRESULT)e->lines.size() : 1;
    case EM_LINEINDEX: {
        int li = (int)wp;
        if (li == -1) li = e->LineOf(e->caret);
        if (!e->Multi()) return li == 0 ? 0 : -1;
        if (li < 0 || li >= (int)e->lines.size()) return -1;
        return e->lines[(size_t)li].start;
    }
    case EM_LINELENGTH:
        return LineLength(*e, (int)wp);
    case EM_LINEFROMCHAR: {
        if (!e->Multi()) return 0;
        int i = (int)wp;
        // -1 asks for the line where the selection starts, or the caret's line if nothing is
        // selected.
        if (i == -1) i = e->SelStart() != e->SelEnd() ? e->SelStart() : e->caret;
        return e->LineOf(std::clamp(i, 0, e->Len()));
    }
    case EM_GETLINE:
        return GetLine(*e, (int)wp, (WCHAR*)lp);
    case EM_GETFIRSTVISIBLELINE:
        if (e->Multi()) return e->firstLine;
        // A single-line edit answers with its first visible character instead of a line.
        return e->IndexFromPoint(POINT{e->format.left, e->format.top}, true);
    case EM_LINESCROLL:
        if (!e->Multi()) return FALSE;
        if (wp) e->ScrollPixels((int)wp * std::max(1, e->metrics.aveWidth));
        if (lp) e->ScrollLines((int)lp);
        return TRUE;
    case EM_SCROLL: {
        if (!e->Multi()) return FALSE;
        // The reply holds the lines actually moved, so the top line is compared before and after
        // instead of trusting the distance asked for.
        int before = e->firstLine;
        ScrollMessage(*e, WM_VSCROLL, (WORD)wp, 0);
        return MAKELRESULT((WORD)(short)(e->firstLine - before), TRUE);
    }
    case EM_SCROLLCARET:
        e->ScrollCaret();
        return TRUE;
    case EM_GETMODIFY:
        return e->modified;
    case EM_SETMODIFY:
        e->modified = wp != 0;
        return 0;
    case EM_SETREADONLY:
        ChangeStyle(h, wp ? ES_READONLY : 0, wp ? 0 : ES_READONLY);
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    case EM_SETPASSWORDCHAR:
        if (e->Multi()) return 0;
        e->passwordChar = (WCHAR)wp;
        ChangeStyle(h, wp ? ES_PASSWORD : 0, wp ? 0 : ES_PASSWORD);
        e->Layout();
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case EM_GETPASSWORDCHAR:
        return e->passwordChar;
    case EM_SETMARGINS:
        SetMargins(*e, wp, lp);
        return 0;
    case EM_GETMARGINS:
        return MAKELRESULT(e->leftMargin, e->rightMargin);
    case EM_GETRECT:
        if (lp) *(RECT*)lp = e->format;
        return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
        if (!lp) {
            e->customRect = false;
            e->UpdateFormatRect();
        } else {
            // The caller's rectangle is taken as it is; a null pointer, handled above, goes back
            // to the computed one.
            e->customRect = true;
            e->format = *(const RECT*)lp;
        }
        e->Layout();
        if (msg == EM_SETRECT) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case EM_SETTABSTOPS:
        if (!e->Multi()) return FALSE;
        SetTabStops(*e, (int)wp, (const int*)lp);
        return TRUE;
    case EM_POSFROMCHAR: {
        int i = (int)wp;
        if (i < 0 || i > e->Len()) return -1;
        POINT p = e->PosOf(i);
        // Cast through short so that positions scrolled out to the left or top, which are
        // negative, survive in 16 bits.
        return MAKELRESULT((WORD)(short)p.x, (WORD)(short)p.y);
    }
    case EM_CHARFROMPOS: {
        POINT p = PointOf(lp);
        int i = e->IndexFromPoint(p, false);
        return MAKELRESULT((WORD)i, (WORD)e->LineOf(i));
    }
    case EM_FMTLINES:
        return wp;
    case EM_GETHANDLE:
    case EM_SETHANDLE:
    case EM_GETTHUMB:
    case EM_SETWORDBREAKPROC:
    case EM_GETWORDBREAKPROC:
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: {
        // The message carries only 16 bits of the position. While the thumb moves, the full value
        // is fetched from the scroll bar, and the short one stays if that fails.
        int thumb = HIWORD(wp);
        if (LOWORD(wp) == SB_THUMBTRACK || LOWORD(wp) == SB_THUMBPOSITION) {
            SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
            if (GetScrollInfo(h, msg == WM_VSCROLL ? SB_VERT : SB_HORZ, &si)) thumb = si.nTrackPos;
        }
        ScrollMessage(*e, msg, LOWORD(wp), thumb);
        return 0;
    }
    default:
        return DefWindowProcW(h, msg, wp, lp);
    }
}

// Initializing this constant registers the window class when the program or library loads, with no
// call needed; the comma expression just supplies a value to store.
[[maybe_unused]] const bool editClassRegistered =
    (RegisterControlClass(WC_EDIT, EditProc, CS_DBLCLKS, IDC_IBEAM), true);

} // namespace

} // namespace qx::ui::ctl
