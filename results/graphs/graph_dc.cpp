/*
 * Helpers the graph drawings share around a device context: fonts and pens, lines and bars, text,
 * axis numbers and layout sums. The plain line and text helpers use whatever pen and font are
 * selected, so callers select first. Two guard objects undo changes at scope end:
 * DcObjectsRestorer reselects the earlier font, pen and brush, and PlotClip restores the whole
 * saved state.
 */
#include "graph_dc.h"

#include "graph_scaling.h"

#include <algorithm>
#include <cstdlib>

DcObjectsRestorer::DcObjectsRestorer(CDC* dc)
    : dc_(dc->GetSafeHdc()), font_(::GetCurrentObject(dc_, OBJ_FONT)), pen_(::GetCurrentObject(dc_, OBJ_PEN)),
      brush_(::GetCurrentObject(dc_, OBJ_BRUSH)) {}

DcObjectsRestorer::~DcObjectsRestorer() {
    if (!dc_) return;
    if (font_) ::SelectObject(dc_, font_);
    if (pen_) ::SelectObject(dc_, pen_);
    if (brush_) ::SelectObject(dc_, brush_);
}

void MakeGraphFont(CFont& font, int tenthsOfPoint, CDC* dc) {
    font.CreatePointFont(tenthsOfPoint, _T("Arial"), dc);
}

void MakeSolidPen(CPen& pen, COLORREF colour, int width) {
    pen.CreatePen(PS_SOLID, width, colour);
}

void MakeSeriesPen(CPen& pen, COLORREF colour, int width) {
    if (width <= 2) {
        MakeSolidPen(pen, colour, width);
        return;
    }
    // Flat ends stop at the end point, where the round ends of a plain wide pen would reach half
    // its width beyond it.
    const LOGBRUSH brush{BS_SOLID, colour, 0};
    pen.CreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_ROUND, width, &brush);
}

PlotClip::PlotClip(CDC* dc, int left, int top, int right, int bottom) : dc_(dc), saved_(dc->SaveDC()) {
    dc_->IntersectClipRect(left, top, right, bottom);
}

PlotClip::~PlotClip() {
    // This also drops pens, colours and the position set since the SaveDC, not just the clip;
    // SaveDC gives 0 on failure, and then there is nothing to restore.
    if (saved_) dc_->RestoreDC(saved_);
}

void DrawLine(CDC* dc, int x1, int y1, int x2, int y2) {
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

void DrawLineKeepPosition(CDC* dc, int x, int bottom, int top) {
    CPoint at = dc->GetCurrentPosition();
    DrawLine(dc, x, bottom, x, top);
    dc->MoveTo(at);
}

void DrawBar(CDC* dc, int x, int bottom, int top, int penWidth) {
    // LineTo leaves out its end pixel for a one-pixel pen, so a bar from 100 up to 90 is drawn to
    // 89 and covers row 90.
    DrawLine(dc, x, bottom, x, penWidth <= 1 && top < bottom ? top - 1 : top);
}

void DrawWiderBar(CDC* dc, int x, int bottom, int top, int penWidth) {
    CPen* selected = dc->GetCurrentPen();
    HGDIOBJ handle = selected ? selected->GetSafeHandle() : nullptr;
    // A geometric pen describes itself as an extended pen.
    alignas(EXTLOGPEN) BYTE buffer[sizeof(EXTLOGPEN) + sizeof(DWORD) * 8] = {};
    const int size = handle ? ::GetObjectW(handle, sizeof buffer, buffer) : 0;
    COLORREF colour = 0;
    int width = 0;
    // The returned size tells the two descriptions apart; the extended one is longer, so it has to
    // be tested first.
    if (size >= (int)offsetof(EXTLOGPEN, elpStyleEntry)) {
        const auto* ext = reinterpret_cast<const EXTLOGPEN*>(buffer);
        colour = ext->elpColor;
        width = (int)ext->elpWidth;
    } else if (size >= (int)sizeof(LOGPEN)) {
        const auto* pen = reinterpret_cast<const LOGPEN*>(buffer);
        colour = pen->lopnColor;
        width = pen->lopnWidth.x;
    }
    if (width != penWidth) {
        DrawBar(dc, x, bottom, top, penWidth);
        return;
    }
    CPen wider;
    MakeSeriesPen(wider, colour, penWidth + 1);
    CPen* previous = dc->SelectObject(&wider);
    // A pen one wider centred a column further right when its width is odd.
    DrawBar(dc, x + penWidth % 2, bottom, top, penWidth + 1);
    // The wider pen must leave the context before its destructor deletes it.
    dc->SelectObject(previous);
}

void DrawTextAt(CDC* dc, int x, int y, const CString& text) {
    if (text.IsEmpty()) return;
    dc->TextOut(x, y, text);
}

void DrawTextIn(CDC* dc, int left, int top, int right, int bottom, const CString& text, UINT format) {
    if (text.IsEmpty()) return;
    CRect rc(left, top, right, bottom);
    dc->DrawText(text, &rc, format);
}

void FillBox(CDC* dc, int left, int top, int right, int bottom, CBrush& brush) {
    CRect rc(left, top, right, bottom);
    dc->FillRect(&rc, &brush);
}

int MeasureWgHeight(CDC* dc) {
    return dc->GetTextExtent(_T("Wg"), 2).cy;
}

CString FormatInt(const char16_t* format, long long value) {
    CString text;
    text.Format(format, (int)value);
    return text;
}

CString FormatAxisValue(long long value, WORD divisor, long long step) {
    const long long div = divisor ? divisor : 1;
    CString text;
    if (value % div == 0) {
        text.Format(_T("%lld"), value / div);
        return text;
    }
    const long long rem = std::llabs(value % div), tenth = div / 10;
    int decimals = tenth != 0 && rem % tenth == 0 ? 1 : 2;
    // A divisor has at most five digits: five decimals show any step of 1.
    long long unit = decimals == 2 ? 100 : 10;
    // Two decimals blur steps finer than 0.01: at divisor 1000 and step 5, 1005 and 1010 would
    // both read 1.01. The loop adds a digit for 1005, giving 1.005, and leaves 1010 at 1.01.
    while (decimals >= 2 && decimals < 5 && step > 0 && step * unit < div && rem * unit % div != 0) {
        ++decimals;
        unit *= 10;
    }
    // value / div rounded half away from zero to the decimals, in integers:
    // a double holds neither the quotient of a large value exactly nor its
    // half-way digit, and "%.*f" of it would cut where it should round.
    long long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // Subtracting from unsigned 0 gives the magnitude even of the lowest long long, whose negation
    // would overflow; times a scale of up to 100000 it can need more than 64 bits.
    const unsigned __int128 magnitude =
        (unsigned __int128)(value < 0 ? 0ull - (unsigned long long)value : (unsigned long long)value);
    const unsigned __int128 scaled = magnitude * (unsigned long long)scale;
    const unsigned __int128 d = (unsigned long long)div; // at least 1
    unsigned __int128 units = scaled / d;
    if ((scaled % d) * 2 >= d) ++units;
    // A value rounded to zero gets no sign: -1 with divisor 1000 and no step prints as 0.00.
    const bool negative = value < 0 && units != 0;
    text.Format(_T("%s%llu.%0*llu"), negative ? _T("-") : _T(""), (unsigned long long)(units / scale),
                decimals, (unsigned long long)(units % scale));
    return text;
}

int WidestValueLabel(CDC* dc, long long first, long long step, long long count) {
    int widest = 0;
    for (long long i = 0; i <= count; ++i)
        widest = std::max(widest, (int)dc->GetTextExtent(FormatAxisValue(first + i * step, 1)).cx);
    return widest;
}

int AxisLeftForValueLabels(CDC* dc, int laidLeft, long long first, long long step, long long count) {
    return std::max(laidLeft, WidestValueLabel(dc, first, step, count) + 5);
}

int PrintTextTop(CDC* dc, int top, double scale) {
    // Adds half the text height divided by scale: height 90 at scale 4 gives 22.5, rounded to 23
    // and halved to 11.
    return top + TruncCoord(SafeRatio(MeasureWgHeight(dc), scale) + 0.5) / 2;
}

int MeasuredBottom(int bottom, double scale) {
    return TruncCoord(SafeRatio(bottom, scale));
}

void BeginScreenText(CDC* dc, CFont& font, CBrush& background) {
    // Font and brush stay selected on return, so they must outlive the drawing, and a
    // DcObjectsRestorer has to exist before this call to bring the old ones back.
    dc->SelectObject(&font);
    dc->SetBkColor(::GetSysColor(COLOR_BTNFACE));
    dc->SelectObject(&background);
}
