// Pieces shared by the drawings of the zoom graph and the zoom line graph.
#pragma once

#include "zoomgraph.h"

class ScreenLabels;

// The printout's frame in printer units.
struct ZoomPrintFrame {
    int y0 = 0; // top of the text line above the plot
    int X0 = 0, XR = 0, YB = 0, YT = 0, H = 0;
    float step = 0.0f; // printed step s'
    float xs = 0.0f;   // step used for positions: s' up to 1, else its integer part
};
ZoomPrintFrame MakeZoomPrintFrame(CDC* dc, const RECT& rect, UINT windowWidth, double scale);

// The two legend swatches, green and blue, at the anchors the page gave.
void DrawZoomSwatchesScreen(CDC* dc, const RECT (&legend)[2]);
void DrawZoomSwatchesPrint(CDC* dc, const RECT (&legend)[2], const ZoomPrintFrame& f, double scale);

// x of point i of the range starting at first: on screen left + 1 +
// trunc((i - first) x step), in print left + trunc(step) x (i - first + 1).
int ZoomPointX(bool print, int left, float step, UINT i, UINT first);

// Tone x axis of a window [first, last]: 16 ticks with "kHz/" over tone
// labels. Text offsets are given for screen or print.
struct ToneAxisStyle {
    int left = 0, y = 0; // plot left, x axis
    float step = 0.0f;   // pixels (units) per point
    int tickTop = 0, tickBottom = 0;
    int khzDx = 0, khzDy = 0, toneDx = 0, toneDy = 0;
    ScreenLabels* screen = nullptr; // on screen: labels kept inside and thinned
};
void DrawZoomToneAxis(CDC* dc, UINT first, UINT last, float kHzPerTone, const ToneAxisStyle& s);
