// The texts of a graph: every label kept inside the widget on screen, or
// inside the printed rectangle (a label that would stand past an edge is
// moved in), and the labels of an x axis thinned to every second, fifth,
// tenth... when neighbours would overlap.
#pragma once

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
    // Label `index` of an x axis row (index 0 at the axis start), drawn by
    // DrawAxis with the DC's text alignment now in effect.
    void AddAxis(int row, int index, int x, int y, const CString& text);
    // Draws the axis labels: every k-th index of every row, k the first of
    // 1, 2, 5, 10, 20, 50... with which no two labels of a row overlap.
    void DrawAxis();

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
    bool Separate(int every) const;

    CDC* dc_;
    CRect client_;
    std::vector<CRect> placed_; // the boxes At and In drew
    std::vector<AxisLabel> axis_;
};

// The tone x axis of tones [first, last]: "0/" over "0" where the range
// starts at tone 0, then up to 16 ticks a step of a sixteenth of the range
// (at least one tone) apart, each with its kHz over its tone, all through
// `labels`. Text offsets are given for screen or print.
struct ToneAxisStyle {
    int left = 0, y = 0; // plot left, x axis
    float step = 0.0f;   // pixels (units) per tone
    int tickTop = 0, tickBottom = 0;
    int khzDx = 0, khzDy = 0, toneDx = 0, toneDy = 0;
    ScreenLabels* labels = nullptr;
};
void DrawToneAxis(CDC* dc, UINT first, UINT last, float kHzPerTone, const ToneAxisStyle& s);
