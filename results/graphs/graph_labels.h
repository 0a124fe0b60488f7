// The texts of a graph: every label kept inside the widget on screen, or
// inside the printed rectangle (a label that would stand past an edge is
// moved in), and the labels of an x axis thinned to every second, fifth,
// tenth... when neighbours would overlap.
#pragma once

#include "graph_types.h"

#include <afxwin.h>

#include <vector>

class ScreenLabels {
public:
    ScreenLabels(CDC* dc, CWnd* widget);
    ScreenLabels(CDC* dc, const RECT& bounds);
    ScreenLabels(const ScreenLabels&) = delete;
    ScreenLabels& operator=(const ScreenLabels&) = delete;

    // Text with its reference point at (x, y) as the DC's text alignment
    // says, moved inside the widget (and, where that brings it onto a label
    // drawn before, to the right of that label).
    void At(int x, int y, const CString& text);
    // Text placed in the rectangle as DrawText places it (DT_RIGHT: at the
    // right end, at the top), moved inside the widget.
    void In(int left, int top, int right, int bottom, const CString& text, UINT format = DT_RIGHT);
    // A unit or caption placed as At and In place it, then moved up until
    // it ends above row `plotTop` (the plot's first drawn row, where curves
    // and bars may reach) and overlaps no label drawn before; where the
    // widget's top stops it, moved beside the labels it would stand over.
    void ClearAt(int x, int y, const CString& text, int plotTop);
    void ClearIn(int left, int top, int right, const CString& text, int plotTop, UINT format = DT_RIGHT);
    // Where a mark (an icon, a marker with its text) of the box's size
    // stands clear of every label drawn before: the box moved down below
    // each label it meets while the widget has room, else up above them.
    // The place is kept, so that later labels keep clear of it too.
    CRect Reserve(CRect box);
    // Label `index` of an x axis row (index 0 at the axis start), drawn by
    // DrawAxis with the DC's text alignment now in effect.
    void AddAxis(int row, int index, int x, int y, const CString& text);
    // Draws the axis labels: every k-th index of every row, k the first of
    // 1, 2, 5, 10, 20, 50... with which no two labels of a row overlap.
    // With clearOfEarlier (an axis that may stand mid-plot, beside the value
    // labels) a label that meets one drawn before moves right of it first.
    void DrawAxis(bool clearOfEarlier = false);
    // Draws the texts of At and DrawAxis again, each on its own background:
    // for an x axis that stands mid-plot, after the curves that cross it.
    void DrawAgain();

private:
    struct AxisLabel {
        int row, index;
        int x, y; // the reference point, moved with the box
        UINT align;
        CRect box;
        CString text;
    };
    CRect Box(int x, int y, const CString& text, UINT align) const;
    CRect Inside(CRect box) const;
    CRect Clear(CRect box, int plotTop) const;
    void DrawClear(const CRect& box, int plotTop, const CString& text);
    bool Separate(int every) const;

    CDC* dc_;
    CRect client_;
    std::vector<CRect> placed_; // the boxes At and In drew
    std::vector<AxisLabel> axis_;
    std::vector<size_t> order_; // axis_ by row, then by left edge
    struct Drawn {
        int x, y;
        UINT align;
        CString text;
    };
    std::vector<Drawn> drawn_; // by At and DrawAxis
};

// The tone x axis of the points [first, last]: position p (the x of
// left + trunc(p x step)) is where point first + p - 1 stands; position 0
// is the axis origin. The ticks, a sixteenth of the range (at least one
// position) apart, carry the kHz of their point's tone over its number,
// each centred on its position, all through `labels`. Point index i is
// numbered as `numbering` says: tone i + 1 (the origin then carries the
// range's first number), tone i, or the index i itself; the numbers of the
// last two start under the first point. Text rows are given for screen or
// print.
struct ToneAxisStyle {
    int left = 0, y = 0; // plot left (position 0), x axis
    float step = 0.0f;   // pixels (units) per tone
    int tickTop = 0, tickBottom = 0;
    int khzDy = 0, toneDy = 0; // tops of the two label rows below the axis
    ScreenLabels* labels = nullptr;
    GraphToneNumbering numbering = kToneFromOne;
};
void DrawToneAxis(CDC* dc, UINT first, UINT last, float kHzPerTone, const ToneAxisStyle& s);
