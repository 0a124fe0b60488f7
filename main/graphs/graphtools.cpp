// Shared pieces of the graph drawing.
#include "graphtools.h"

#include <cmath>

namespace graphtools {

// Wraps the drawing objects and the label arithmetic that graph routines share. The scoped classes
// create a GDI object, select it into the DC and put the former one back when they go, so they
// must end before the DC does and in reverse order of creation. The interval functions choose how
// many time labels fit a plot, and the formatting functions produce the texts.
ScopedFont::ScopedFont(CDC* dc, const char16_t* face, int height, int weight, int escapement) : dc_(dc) {
    font_.CreateFont(height, 0, escapement, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
    old_ = dc_->SelectObject(&font_);
    dc_->GetTextMetrics(&tm_);
}

ScopedFont::~ScopedFont() {
    // Runs before the member font_ is destroyed, so the font is no longer selected when it is
    // deleted.
    if (old_) dc_->SelectObject(old_);
}

ScopedPen::ScopedPen(CDC* dc, COLORREF colour, int width) : dc_(dc) {
    pen_.CreatePen(PS_SOLID, width, colour);
    old_ = dc_->SelectObject(&pen_);
}

ScopedPen::~ScopedPen() {
    if (old_) dc_->SelectObject(old_);
}

BarObjects::BarObjects(CDC* dc, COLORREF own, int penWidth) : dc_(dc) {
    brushes_[Red].CreateSolidBrush(kRed);
    brushes_[Green].CreateSolidBrush(kGreen);
    brushes_[Hatch].CreateHatchBrush(HS_BDIAGONAL, kGrey);
    brushes_[Own].CreateSolidBrush(own);
    solidGrey_.CreateSolidBrush(kGrey);
    fills_[Red] = &brushes_[Red];
    fills_[Green] = &brushes_[Green];
    fills_[Hatch] = &solidGrey_;
    fills_[Own] = &brushes_[Own];
    const COLORREF penColours[KindCount] = {kRed, kGreen, kGrey, own};
    for (int k = 0; k < KindCount; ++k)
        pens_[k].CreatePen(PS_SOLID, penWidth, penColours[k]);
    // The signal's own colour is selected from the start, and the DC's former brush and pen are
    // kept for the destructor.
    oldBrush_ = dc_->SelectObject(&brushes_[Own]);
    oldPen_ = dc_->SelectObject(&pens_[Own]);
    selected_ = Own;
}

BarObjects::~BarObjects() {
    if (oldBrush_) dc_->SelectObject(oldBrush_);
    if (oldPen_) dc_->SelectObject(oldPen_);
}

void BarObjects::Select(Kind kind) {
    // Bars of the same kind often follow each other; this saves two GDI calls for each repeat.
    if (selected_ == kind) return;
    dc_->SelectObject(&brushes_[kind]);
    dc_->SelectObject(&pens_[kind]);
    selected_ = kind;
}

int FitTitleHeight(int length, int startHeight, int room) {
    int height = startHeight;
    // Takes height / 2 as the width of a character. Length 40, start 20 and room 300 give 400,
    // 360, 320 and then 280, so the result is 14. The 64-bit product keeps long titles from
    // overflowing.
    while (height > 2 && (int64_t)length * (height / 2) > room)
        height -= 2;
    return height;
}

CString FormatTimeLabel(__time64_t t, unsigned span, bool allowDate) {
    struct tm fields {};
    const bool known = CTime(t).GetLocalTm(&fields) != nullptr;
    const int hour = known ? fields.tm_hour : -1, minute = known ? fields.tm_min : -1,
              second = known ? fields.tm_sec : -1;
    CString text;
    if (span < 720)
        text.Format(u"%.2d:%.2d:%.2d", hour, minute, second);
    else if (span <= 86400 || !allowDate)
        text.Format(u"%.2d:%.2d", hour, minute);
    else
        text.Format(u"%.2d.%.2d.%.2d %.2d:%.2d", known ? fields.tm_mday : 0, known ? fields.tm_mon + 1 : 0,
                    known ? fields.tm_year + 1900 : 0, hour, minute);
    return text;
}

int TimeIntervals(unsigned span, int plotWidth, int charWidth, int intervals) {
    const int64_t cw = charWidth < 1 ? 1 : charWidth;
    int64_t n = intervals;
    // A width of 400, characters of 8 and a span of 600 s: ten labels need 9 * 10 * 8 = 720, so n
    // becomes 400 / 72 = 5.
    if (span < 720 && plotWidth < 9 * intervals * cw)
        n = plotWidth / (9 * cw);
    else if (span >= 720 && plotWidth < 6 * intervals * cw)
        n = plotWidth / (6 * cw);
    return n < 1 ? 1 : (int)n;
}

TimeTicks MakeTimeTicks(unsigned span, int plotWidth, int charWidth, int intervals) {
    TimeTicks t{TimeIntervals(span, plotWidth, charWidth, intervals), 0.0};
    t.q = (double)span / t.n;
    // Labels show whole seconds, so closer ticks would repeat. A span of 4 s over 10 intervals
    // gives q = 0.4, which becomes 4 intervals of 1 s.
    if (t.q < 1) {
        t.q = 1;
        t.n = span == 0 ? 1 : (int)span;
    }
    return t;
}

CString FormatValueLabel(int64_t value, int divisor) {
    CString text;
    // Also catches a divisor of 0, so the division below never sees it.
    if (divisor <= 1)
        text.Format(u"%d", (int)value);
    else
        text.Format(u"%.2f", (double)((float)value / (float)divisor));
    return text;
}

void Line(CDC* dc, int x1, int y1, int x2, int y2) {
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

} // namespace graphtools
