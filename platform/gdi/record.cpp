// Recording of drawing calls for tests (gdi_record.h).
#include "gdi/gdi_recorder.h"

namespace qx::gdi {

namespace {

// Where this thread's calls go, or null while it isn't recording; the vector belongs to the
// caller.
thread_local std::vector<DrawCall>* tList = nullptr;
// Recorded calls open on this thread; calls made inside one are not added.
thread_local int tDepth = 0;

} // namespace

// Null stops recording. The list is only borrowed, so it must stay alive until another call
// replaces it.
void RecordDrawCalls(std::vector<DrawCall>* list) {
    tList = list;
}

const char* DrawOpName(DrawOp op) {
    // Indexed by the numeric value of DrawOp, so the order here must follow the enum.
    static const char* const kNames[] = {
        "MoveTo",     "LineTo",     "Polyline",    "PolyPolyline", "Polygon",    "PolyBezier",
        "Rectangle",  "RoundRect",  "Ellipse",     "Arc",          "SetPixel",   "FillRect",
        "FrameRect",  "InvertRect", "PatBlt",      "BitBlt",       "StretchBlt", "Text",
        "TextInRect", "SelectPen",  "SelectBrush", "SelectFont",   "Icon"};
    size_t i = size_t(op);
    return i < std::size(kNames) ? kNames[i] : "?";
}

LOGPEN DescribePen(const Pen& pen) {
    return LOGPEN{pen.style, {pen.width, 0}, pen.color};
}

LOGBRUSH DescribeBrush(const Brush& brush) {
    LOGBRUSH lb{brush.style, brush.color, 0};
    // lbHatch carries the hatch value for one style and the pattern bitmap for the other; for the
    // rest it stays 0.
    if (brush.style == BS_HATCHED) lb.lbHatch = (ULONG_PTR)brush.hatch;
    if (brush.style == BS_PATTERN) lb.lbHatch = (ULONG_PTR)brush.patternBitmap;
    return lb;
}

RecordScope::RecordScope(DrawOp op, HDC hdc, std::initializer_list<POINT> points) {
    if (tList && tDepth == 0 && hdc) {
        QX_GDI_LOCK();
        if (auto dc = GetDC_(hdc)) {
            DrawCall c{};
            c.op = op;
            c.dc = hdc;
            c.points.assign(points);
            const DcState& st = dc->st;
            c.pen = DescribePen(*st.pen);
            // A pen marked dcPen takes its colour from the DC, not from the pen object.
            if (st.pen->dcPen) c.pen.lopnColor = st.dcPen;
            c.brush = DescribeBrush(*st.brush);
            if (st.brush->dcBrush) c.brush.lbColor = st.dcBrush;
            if (st.font) c.font = st.font->lf;
            c.textColor = st.text;
            c.bkColor = st.bk;
            c.bkMode = st.bkMode;
            c.rop2 = st.rop2;
            c.mapMode = st.mapMode;
            c.textAlign = st.textAlign;
            tList->push_back(std::move(c));
            // Stays valid while the scope is open: scopes nested in it see tDepth above 0 and push
            // nothing that could move the vector's elements.
            call_ = &tList->back();
        }
    }
    // Counted even when nothing was recorded, because the destructor always takes one off.
    ++tDepth;
}

RecordScope::~RecordScope() {
    --tDepth;
}

void RecordScope::AddPoints(const POINT* pts, size_t count) {
    if (call_ && pts) call_->points.insert(call_->points.end(), pts, pts + count);
}

void RecordScope::SetText(const char16_t* text, size_t count) {
    if (call_ && text) call_->text.assign(text, count);
}

} // namespace qx::gdi
