// The list box's state, shared by its geometry and painting
// (ctl_listbox_view.cpp) and its message handling (ctl_listbox.cpp).
#pragma once
#pragma GCC visibility push(default)

#include "ui/ctl_common.h"

#include <string>
#include <vector>

namespace qx::ui::ctl {

struct LbItem {
    std::u16string text;
    ULONG_PTR data = 0;
    bool selected = false; // multiple and extended selection
    int height = 0;        // owner-drawn variable height
};

class ListBox {
public:
    explicit ListBox(HWND hwnd) : h(hwnd) {}

    HWND h;
    std::vector<LbItem> items;
    int cur = -1;     // the selection of a single-selection list
    int caretIdx = 0; // the item with the focus rectangle
    int anchorIdx = 0;
    int top = 0;
    int itemHeight = 13;
    int hExtent = 0;
    int xOffset = 0;
    std::vector<int> tabStops; // pixels
    bool tracking = false;
    bool trackDeselect = false; // an extended drag that started on a Ctrl-click of a selected item
    bool sizing = false;
    bool comboPopup = false;                       // the drop-down list of a combo box
    HWND combo = nullptr;                          // the combo box a list belongs to
    bool wantVScroll = false, wantHScroll = false; // scroll bars asked for at creation
    HFONT font = nullptr;
    std::u16string typed; // characters typed for the incremental search
    DWORD typedTime = 0;

    // ---- facts ----
    DWORD Style() const { return StyleOf(h); }
    bool OwnerDrawn() const { return (Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    bool Variable() const { return (Style() & LBS_OWNERDRAWVARIABLE) != 0; }
    bool HasStrings() const { return !OwnerDrawn() || (Style() & LBS_HASSTRINGS); }
    bool MultiSel() const { return (Style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
    bool Extended() const { return (Style() & LBS_EXTENDEDSEL) != 0; }
    bool NoSel() const { return (Style() & LBS_NOSEL) != 0; }
    bool Notifies() const { return (Style() & LBS_NOTIFY) != 0; }
    int Count() const { return (int)items.size(); }
    bool Valid(int i) const { return i >= 0 && i < Count(); }
    // Who gets notifications and owner-draw requests: the combo box a
    // list belongs to, else the parent (or owner).
    HWND Target() const { return combo ? combo : NotifyTarget(h); }
    void Notify(int code) const;
    bool IsSelected(int i) const { return MultiSel() ? Valid(i) && items[(size_t)i].selected : i == cur; }

    // ---- geometry (ctl_listbox_view.cpp) ----
    int HeightOf(int i) const;
    // The same, told whether the list has heights per item (the style read
    // once for a walk over many items).
    int HeightOf(int i, bool variable) const;
    RECT ItemRect(int i) const; // client coordinates, relative to the top item
    int ItemAt(POINT p, bool* outside) const;
    int VisibleCount() const; // items that fit whole from the top item
    int MaxTop() const;
    void SetTop(int t);
    void EnsureVisible(int i);
    void UpdateScrollBars();
    void FitIntegralHeight();
    void Paint(HDC dc);
    void DrawItem(HDC dc, int i, HBRUSH back);
    void Redraw() const;
    LRESULT Dir(UINT attrs, const WCHAR* fileSpec);

    // ---- model (ctl_listbox.cpp) ----
    int Insert(int index, LPARAM value, bool sorted);
    int Compare(const LbItem& a, LPARAM value, const std::u16string& text) const;
    void SendDeleteItem(int i);
    void MeasureItem(int i);
    int Find(int start, LPARAM value, bool exact) const;
    void SetFont(HFONT f);
    void SetCur(int i, bool notify);
    bool SelectOnly(int i);
    bool SelectRange(int a, int b, bool on);
};

ListBox* ListBoxOf(HWND h);

// A registered message the drop-down list of a combo box sends its combo
// box when the user ends the drop: wParam TRUE when an item was chosen.
UINT ComboListDoneMessage();

} // namespace qx::ui::ctl

#pragma GCC visibility pop
