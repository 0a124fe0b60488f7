// The edit control's input: keys, typed characters, the mouse, the
// clipboard and undo.
#include "ui/ctl_edit.h"

#include "ui/backend.h"
#include "win/system.h"

#include <algorithm>

namespace qx::ui::ctl {

namespace {

// Turns keys, typed characters, mouse points and clipboard text into changes to one Edit. Caret
// moves work out an index from the text or the line table, then go through SetSel and ScrollCaret.
// Edits select the range to be removed and call Replace on it; undo instead swaps whole saved
// states. Cut, copy, paste and undo keys are sent to the control as messages instead of being
// handled here. The handlers share typingGroup: a typed character sets it, while caret moves,
// deletions, pastes and undo clear it, so that the next typed character starts a new undo step.
bool IsWordChar(char16_t c) {
    return IsCharAlphaNumericW(c) || c == u'_';
}

void Beep() {
    MessageBeep(0xFFFFFFFF);
}

// Treats "\r\n" as one step, so the caret never lands between the two: in "a\r\nb", index 3 goes
// to 1.
int PrevIndex(const Edit& e, int i) {
    if (i <= 0) return 0;
    if (i >= 2 && e.text[(size_t)i - 1] == u'\n' && e.text[(size_t)i - 2] == u'\r') return i - 2;
    return i - 1;
}

// The mirror of PrevIndex: in "a\r\nb", index 1 goes to 3. At the end of the text it stays there.
int NextIndex(const Edit& e, int i) {
    if (i >= e.Len()) return e.Len();
    if (e.text[(size_t)i] == u'\r' && i + 1 < e.Len() && e.text[(size_t)i + 1] == u'\n') return i + 2;
    return i + 1;
}

// Skips separators first, then the word before them, so it stops at a word's start: in "one  two",
// index 5 goes to 0. Line breaks count as separators, so it can cross lines.
int WordLeft(const Edit& e, int i) {
    while (i > 0 && !IsWordChar(e.text[(size_t)i - 1]))
        --i;
    while (i > 0 && IsWordChar(e.text[(size_t)i - 1]))
        --i;
    return i;
}

int WordRight(const Edit& e, int i) {
    int n = e.Len();
    while (i < n && IsWordChar(e.text[(size_t)i]))
        ++i;
    while (i < n && !IsWordChar(e.text[(size_t)i]) && e.text[(size_t)i] != u'\r' &&
           e.text[(size_t)i] != u'\n')
        ++i;
    // The loops stop at a line break. It is crossed only when the caret already stood there, so in
    // "one\r\ntwo" the first call from 0 gives 3 and the next gives 5.
    if (i < n && (e.text[(size_t)i] == u'\r' || e.text[(size_t)i] == u'\n') && i == e.caret)
        i = NextIndex(e, i);
    return i;
}

// Moves the caret (extending the selection with Shift).
void MoveTo(Edit& e, int index, bool extend) {
    e.typingGroup = false;
    // Snapping comes first because without Shift the same index becomes both ends of the
    // selection.
    index = e.SnapIndex(index);
    e.SetSel(extend ? e.anchor : index, index);
    e.ScrollCaret();
}

// The index on another line at the caret's x.
int VerticalMove(const Edit& e, int lines) {
    POINT p = e.PosOf(e.caret);
    int li = std::clamp(e.LineOf(e.caret) + lines, 0, (int)e.lines.size() - 1);
    const EditLine& l = e.lines[(size_t)li];
    // Alignment can give each line its own origin, so the caret's client x is made relative to the
    // target line before its boundaries are compared.
    int x = p.x - e.LineOrigin(li);
    int col = 0;
    // Picks the nearest boundary by midpoints: with boundaries 0, 10 and 20, x = 14 gives column
    // 1.
    while (col < l.len && x > (l.x[(size_t)col] + l.x[(size_t)col + 1]) / 2)
        ++col;
    return l.start + col;
}

} // namespace

void CopySelection(Edit& e) {
    // A single-line password field shows substitutes, so its real text must not reach the
    // clipboard.
    if (e.passwordChar && !e.Multi()) return;
    if (e.SelStart() == e.SelEnd()) return;
    CurrentBackend().SetClipboardText(e.Selected());
}

void ClearSelection(Edit& e) {
    if (e.ReadOnly() || e.SelStart() == e.SelEnd()) return;
    e.typingGroup = false;
    e.Replace(u"", true, false);
}

void PasteClipboard(Edit& e) {
    if (e.ReadOnly()) return;
    std::u16string t;
    if (!CurrentBackend().GetClipboardText(t)) return;
    e.typingGroup = false;
    e.Replace(t, true, true);
    e.typingGroup = false;
}

void UndoLastEdit(Edit& e) {
    if (!e.undo.valid) return;
    // Undo swaps the current and saved states, so a second undo brings the edit back.
    EditUndo redo{true, e.text, e.anchor, e.caret};
    e.text = e.undo.text;
    e.anchor = e.undo.anchor;
    e.caret = e.undo.caret;
    e.undo = redo;
    e.typingGroup = false;
    e.Changed();
}

bool EditForwardToCombo(Edit& e, UINT msg, WPARAM wp, LPARAM lp) {
    if (!e.inCombo) return false;
    bool dropped = SendMessageW(GetParent(e.h), CB_GETDROPPEDSTATE, 0, 0) != 0;
    switch (wp) {
    case VK_UP:
    case VK_DOWN:
    case VK_F4:
    case VK_PRIOR:
    case VK_NEXT:
        break;
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_HOME:
    case VK_END:
        // With the list closed, Enter, Escape, Home and End stay with the edit, so Home and End
        // still move its caret.
        if (!dropped) return false;
        break;
    default:
        return false;
    }
    SendMessageW(GetParent(e.h), msg, wp, lp);
    return true;
}

void EditKeyDown(Edit& e, WPARAM vk, LPARAM lp, UINT msg) {
    if (EditForwardToCombo(e, msg, vk, lp)) return;
    bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    switch (vk) {
    case VK_LEFT:
        MoveTo(e, ctrl ? WordLeft(e, e.caret) : PrevIndex(e, e.caret), shift);
        break;
    case VK_RIGHT:
        MoveTo(e, ctrl ? WordRight(e, e.caret) : NextIndex(e, e.caret), shift);
        break;
    case VK_UP:
        if (!e.Multi())
            MoveTo(e, PrevIndex(e, e.caret), shift);
        else
            MoveTo(e, VerticalMove(e, -1), shift);
        break;
    case VK_DOWN:
        if (!e.Multi())
            MoveTo(e, NextIndex(e, e.caret), shift);
        else
            MoveTo(e, VerticalMove(e, 1), shift);
        break;
    case VK_PRIOR:
        if (e.Multi()) {
            // The view scrolls by a page before the caret moves by the same number of lines, which
            // keeps the caret on its row unless the scroll reaches a limit.
            e.ScrollLines(-e.VisibleLines());
            MoveTo(e, VerticalMove(e, -e.VisibleLines()), shift);
        }
        break;
    case VK_NEXT:
        if (e.Multi()) {
            e.ScrollLines(e.VisibleLines());
            MoveTo(e, VerticalMove(e, e.VisibleLines()), shift);
        }
        break;
    case VK_HOME:
        MoveTo(e, ctrl ? 0 : e.lines[(size_t)e.LineOf(e.caret)].start, shift);
        break;
    case VK_END: {
        const EditLine& l = e.lines[(size_t)e.LineOf(e.caret)];
        MoveTo(e, ctrl ? e.Len() : l.start + l.len, shift);
        break;
    }
    case VK_DELETE:
        if (e.ReadOnly()) break;
        if (shift) {
            SendMessageW(e.h, WM_CUT, 0, 0);
        } else {
            e.typingGroup = false;
            // With nothing selected, the next character is selected first so that Replace has
            // something to remove; a "\r\n" goes as a whole.
            if (e.SelStart() == e.SelEnd()) e.SetSel(e.caret, NextIndex(e, e.caret));
            e.Replace(u"", true, false);
        }
        break;
    case VK_INSERT:
        if (ctrl)
            SendMessageW(e.h, WM_COPY, 0, 0);
        else if (shift)
            SendMessageW(e.h, WM_PASTE, 0, 0);
        break;
    default:
        break;
    }
}

void EditChar(Edit& e, WCHAR ch) {
    switch (ch) {
    case 0x01: // Ctrl+A
        e.typingGroup = false;
        e.SetSel(0, e.Len());
        return;
    case 0x03: // Ctrl+C
        SendMessageW(e.h, WM_COPY, 0, 0);
        return;
    case 0x16: // Ctrl+V
        SendMessageW(e.h, WM_PASTE, 0, 0);
        return;
    case 0x18: // Ctrl+X
        SendMessageW(e.h, WM_CUT, 0, 0);
        return;
    case 0x1A: // Ctrl+Z
        SendMessageW(e.h, WM_UNDO, 0, 0);
        return;
    case 0x08: // Backspace
        if (e.ReadOnly()) {
            Beep();
            return;
        }
        if (e.SelStart() == e.SelEnd()) {
            if (e.caret == 0) return;
            e.SetSel(e.caret, PrevIndex(e, e.caret));
        }
        e.typingGroup = false;
        e.Replace(u"", true, false);
        return;
    default:
        break;
    }
    if (e.ReadOnly()) {
        Beep();
        return;
    }
    std::u16string s;
    if (ch == u'\r' || ch == u'\n') {
        if (!e.Multi()) return;
        s = u"\r\n";
    } else if (ch == u'\t') {
        if (!e.Multi()) return;
        s = u"\t";
    } else if (ch < 0x20 || ch == 0x7F) {
        return;
    } else {
        if ((e.Style() & ES_NUMBER) && (ch < u'0' || ch > u'9')) {
            Beep();
            return;
        }
        s.assign(1, ch);
    }
    bool grouped = e.typingGroup;
    // Typing can join the previous step only while there is a saved state to go back to.
    e.typingGroup = grouped && e.undo.valid;
    if (!e.Replace(s, true, true)) Beep();
    e.typingGroup = true;
}

void EditMouseSelect(Edit& e, LPARAM lp, bool extend) {
    int i = e.IndexFromPoint(PointOf(lp), false);
    e.typingGroup = false;
    e.SetSel(extend ? e.anchor : i, i);
    e.ScrollCaret();
}

void EditTrackTo(Edit& e, LPARAM lp) {
    POINT p = PointOf(lp);
    if (e.Multi()) {
        // Dragging beyond the top or bottom scrolls one line per mouse message; clampToView below
        // then keeps the index on a visible row.
        if (p.y < e.format.top) e.ScrollLines(-1);
        if (p.y >= e.format.bottom) e.ScrollLines(1);
    }
    int i = e.IndexFromPoint(p, true);
    e.SetSel(e.anchor, i);
    e.ScrollCaret();
}

// Grows from the clicked character in both directions over word characters: in "ab, cd", index 1
// selects 0 to 2. A separator is selected alone, and a line break or the end of the text gives an
// empty selection.
void EditSelectWord(Edit& e, LPARAM lp) {
    int i = e.IndexFromPoint(PointOf(lp), false);
    int a = i, b = i;
    int n = e.Len();
    if (i < n && IsWordChar(e.text[(size_t)i])) {
        while (a > 0 && IsWordChar(e.text[(size_t)a - 1]))
            --a;
        while (b < n && IsWordChar(e.text[(size_t)b]))
            ++b;
    } else if (i < n && e.text[(size_t)i] != u'\r' && e.text[(size_t)i] != u'\n') {
        b = i + 1;
    }
    e.typingGroup = false;
    e.SetSel(a, b);
    e.ScrollCaret();
}

} // namespace qx::ui::ctl
