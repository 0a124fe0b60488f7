// The edit control's state, shared by its layout and painting
// (ctl_edit_view.cpp) and its message handling (ctl_edit.cpp).
#pragma once
#pragma GCC visibility push(default)

#include "ui/ctl_common.h"

#include <string>
#include <vector>

namespace qx::ui::ctl {

struct EditLine {
    int start = 0;      // index of the first character
    int len = 0;        // characters shown, without the line break
    int brk = 0;        // characters of the hard break after it (0 for a wrapped line)
    std::vector<int> x; // x of each character boundary, 0 .. len (len + 1 values)
    int Width() const { return x.empty() ? 0 : x.back(); }
};

struct EditUndo {
    bool valid = false;
    std::u16string text;
    int anchor = 0, caret = 0;
};

class Edit {
public:
    explicit Edit(HWND hwnd) : h(hwnd) {}

    HWND h;
    std::u16string text;
    int anchor = 0; // the fixed end of the selection
    int caret = 0;  // the moving end, where the caret is
    UINT limit = 0x7FFF; // until EM_LIMITTEXT: 32767 characters
    WCHAR passwordChar = 0;
    bool modified = false;
    bool inCombo = false;
    bool tracking = false;

    EditUndo undo;
    bool typingGroup = false; // consecutive typing undoes as one step

    HFONT font = nullptr;
    FontInfo metrics;
    int leftMargin = 1, rightMargin = 1;
    bool customRect = false;
    RECT format{};             // formatting rectangle (client coordinates)
    std::vector<int> tabStops; // pixels; empty = every 32 dialog units
    std::vector<EditLine> lines;
    int firstLine = 0; // first visible line (multi-line)
    int xOffset = 0;   // pixels scrolled horizontally
    bool updatingBars = false;

    // ---- facts ----
    DWORD Style() const { return StyleOf(h); }
    bool Multi() const { return (Style() & ES_MULTILINE) != 0; }
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
    bool Wraps() const { return Multi() && !(Style() & (ES_AUTOHSCROLL | WS_HSCROLL)); }
    int SelStart() const { return anchor < caret ? anchor : caret; }
    int SelEnd() const { return anchor < caret ? caret : anchor; }
    int Len() const { return (int)text.size(); }
    int LineHeight() const { return metrics.height > 0 ? metrics.height : 1; }
    int VisibleLines() const;
    std::u16string Shown() const; // the text as shown (password characters)

    // ---- layout (ctl_edit_view.cpp) ----
    void SetFont(HFONT f);
    void UpdateFormatRect();
    void Layout();
    int LineOf(int index) const;
    int LineOrigin(int line) const; // client x of the line's first character
    POINT PosOf(int index) const;   // client position of a character boundary
    int IndexFromPoint(POINT p, bool clampToView) const;
    int TabWidthAt(int x) const;
    void ScrollCaret();
    bool ScrollLines(int dy);
    void ScrollPixels(int dx);
    void UpdateScrollBars();
    void Paint(HDC dc);
    int MaxLineWidth() const;

    // ---- editing (ctl_edit.cpp) ----
    void SetSel(int a, int c);
    bool Replace(std::u16string s, bool undoable, bool user);
    void SetText(const std::u16string& s);
    void Notify(int code);
    void Changed();
    void SyncWindowText();
    std::u16string Selected() const {
        return text.substr((size_t)SelStart(), (size_t)(SelEnd() - SelStart()));
    }
    int SnapIndex(int i) const; // keeps an index off the middle of "\r\n"
};

Edit* EditOf(HWND h);

// ---- input (ctl_edit_input.cpp) ----
void CopySelection(Edit& e);
void ClearSelection(Edit& e);
void PasteClipboard(Edit& e);
void UndoLastEdit(Edit& e);
// Keys a combo box's edit passes to its combo box; true when passed.
bool EditForwardToCombo(Edit& e, UINT msg, WPARAM wp, LPARAM lp);
void EditKeyDown(Edit& e, WPARAM vk, LPARAM lp, UINT msg);
void EditChar(Edit& e, WCHAR ch);
void EditMouseSelect(Edit& e, LPARAM lp, bool extend);
void EditTrackTo(Edit& e, LPARAM lp);
void EditSelectWord(Edit& e, LPARAM lp);

} // namespace qx::ui::ctl

#pragma GCC visibility pop
