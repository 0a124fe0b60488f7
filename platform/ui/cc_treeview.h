// The tree view's state, shared by its message handling (cc_treeview.cpp)
// and its painting (cc_treeview_paint.cpp). Internal to platform/ui.
#pragma once

#include "ui/cc_util.h"

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace qx::ui::tree {

struct Item {
    std::u16string text;
    bool callbackText = false;
    int image = 0, selImage = 0;
    UINT state = 0;
    LPARAM param = 0;
    int children = -1; // cChildren as set; -1: from the real children
    Item* parent = nullptr;
    std::vector<Item*> kids;
    HTREEITEM Handle() const { return reinterpret_cast<HTREEITEM>(const_cast<Item*>(this)); }
};

// Where the parts of an item's row are, client coordinates.
struct Geometry {
    RECT row{}, button{}, stateIcon{}, icon{}, label{};
};

struct Tree {
    Item root; // holds the top-level items
    std::unordered_set<Item*> live;
    Item* selected = nullptr;
    Item* dropHilite = nullptr;
    Item* hotItem = nullptr;
    HIMAGELIST normal = nullptr, stateList = nullptr;
    int indent = 19;
    int itemHeight = 0; // 0: from the font and images
    int fontHeight = 13;
    int top = 0; // index of the first visible row
    HFONT font = nullptr;
    HWND hwnd = nullptr;

    std::vector<Item*> Rows() const; // the rows shown when scrolled to 0: expanded branches
    int ItemHeight() const;
    Item* Lookup(HTREEITEM h) const;
    Geometry Geom(HWND h, const Item* it, int row) const;
    std::u16string TextOf(HWND h, Item* it) const;
    void MeasureFont(HWND h);
    int textWidth(const Item* it) const;
};

void Paint(HWND h, Tree& t, HDC dc);

} // namespace qx::ui::tree
