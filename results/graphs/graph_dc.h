// Drawing helpers shared by the graph widgets: each drawing creates its own
// objects, and a DcObjectsRestorer declared after them selects the device
// context's own font, pen and brush back before the objects are deleted.
#pragma once

#include <afxwin.h>

class DcObjectsRestorer {
public:
    explicit DcObjectsRestorer(CDC* dc);
    ~DcObjectsRestorer();
    DcObjectsRestorer(const DcObjectsRestorer&) = delete;
    DcObjectsRestorer& operator=(const DcObjectsRestorer&) = delete;

private:
    HDC dc_;
    HGDIOBJ font_, pen_, brush_;
};

// Arial at a size in tenths of a point for the device context drawn on.
void MakeGraphFont(CFont& font, int tenthsOfPoint, CDC* dc);
void MakeSolidPen(CPen& pen, COLORREF colour, int width);
// A series pen: solid; one wider than 2 ends square at the line's end
// points, so that a bar ends at its value and on the axis.
void MakeSeriesPen(CPen& pen, COLORREF colour, int width);

// Keeps what is drawn while it lives inside a rectangle (and inside the
// clipping the device context had), then gives the context its state back.
class PlotClip {
public:
    PlotClip(CDC* dc, int left, int top, int right, int bottom);
    ~PlotClip();
    PlotClip(const PlotClip&) = delete;
    PlotClip& operator=(const PlotClip&) = delete;

private:
    CDC* dc_;
    int saved_;
};

void DrawLine(CDC* dc, int x1, int y1, int x2, int y2);
// A full-height line at x that leaves the pen position where it was.
void DrawLineKeepPosition(CDC* dc, int x, int bottom, int top);
// A bar at x from the baseline up to row top, that row included, with the
// selected pen, penWidth wide: a pen of one pixel leaves a line's end point
// undrawn, so its line is drawn a row further.
void DrawBar(CDC* dc, int x, int bottom, int top, int penWidth);
// A bar of the pen now selected (penWidth wide) drawn a column wider to the
// right, its first column kept: it covers the column left blank before the
// next bar. Drawn as DrawBar where the selected pen is not penWidth wide.
void DrawWiderBar(CDC* dc, int x, int bottom, int top, int penWidth);
// Text with its reference point (top left unless the alignment says else).
void DrawTextAt(CDC* dc, int x, int y, const CString& text);
// Text right-aligned (or with other DT_ flags) in a rectangle.
void DrawTextIn(CDC* dc, int left, int top, int right, int bottom, const CString& text,
                UINT format = DT_RIGHT);
void FillBox(CDC* dc, int left, int top, int right, int bottom, CBrush& brush);

// Height of "Wg" in the device context's current font.
int MeasureWgHeight(CDC* dc);

CString FormatInt(const char16_t* format, long long value);
// A value label: value / divisor as a whole number when it divides evenly,
// else with one decimal when the remainder is a multiple of divisor / 10,
// else with two; more where two would show labels `step` apart alike (as
// many as the step needs, fewer where the value needs fewer). A divisor of
// 0 counts as 1. Any 64-bit value.
CString FormatAxisValue(long long value, WORD divisor, long long step = 0);
// Where a screen plot laid out with its axis at laidLeft puts the axis so
// that whole value labels `values` apart from `first` (count + 1 of them,
// FormatAxisValue with divisor 1), right-aligned 5 pixels left of it in the
// DC's font, start inside the widget: laidLeft, or further right.
int AxisLeftForValueLabels(CDC* dc, int laidLeft, long long first, long long step, long long count);
// The width of the widest of those labels in the DC's font.
int WidestValueLabel(CDC* dc, long long first, long long step, long long count);

// The text top of a printout: top + trunc(trunc("Wg" height / scale + 0.5) / 2).
int PrintTextTop(CDC* dc, int top, double scale);
// What a measure-only print returns: trunc(bottom / scale), 0 for scale 0.
int MeasuredBottom(int bottom, double scale);

// The start of a screen paint: selects the font and the button-face brush
// and sets the text background to the button face.
void BeginScreenText(CDC* dc, CFont& font, CBrush& background);
