/*
 * Places a graph's texts on a device context so that they stay inside client_ and out of each
 * other's way. Drawn or reserved boxes are collected in placed_, and later placements are tested
 * against it, so the order of calls decides which label gives way: the earlier one stays. Axis
 * labels take two phases: AddAxis measures and queues them, then DrawAxis thins, draws and empties
 * the queue. At and DrawAxis also note their texts in drawn_, which DrawAgain repeats.
 * DrawToneAxis feeds its two label rows through this, or draws them directly when it is given no
 * labels object.
 */
#include "graph_labels.h"

#include "graph_dc.h"
#include "graph_scaling.h"

#include <algorithm>
#include <limits>

namespace {

// Room left between two neighbouring axis labels.
constexpr int kAxisLabelGap = 4;

// Where a text of size stands between left and right, aligned by format
// (DT_RIGHT, DT_CENTER, else left).
CRect BoxIn(int left, int top, int right, CSize size, UINT format) {
    // A right-aligned text wider than its rectangle starts left of it: 50 wide between 10 and 40
    // gives textLeft -10.
    int textLeft = left;
    if (format & DT_RIGHT)
        textLeft = right - size.cx;
    else if (format & DT_CENTER)
        textLeft = (left + right - size.cx) / 2;
    return CRect(textLeft, top, textLeft + size.cx, top + size.cy);
}

} // namespace

// Without a live window client_ stays empty, which Inside takes as no bounds.
ScreenLabels::ScreenLabels(CDC* dc, CWnd* widget) : dc_(dc) {
    if (widget && widget->GetSafeHwnd()) widget->GetClientRect(&client_);
}

ScreenLabels::ScreenLabels(CDC* dc, const RECT& bounds) : dc_(dc), client_(bounds) {}

CRect ScreenLabels::Box(int x, int y, const CString& text, UINT align) const {
    const CSize size = dc_->GetTextExtent(text);
    int left = x;
    // TA_CENTER contains the TA_RIGHT bit and TA_BASELINE the TA_BOTTOM bit, so the whole-mask
    // comparisons must come before the single-bit tests.
    if ((align & TA_CENTER) == TA_CENTER)
        left = x - size.cx / 2;
    else if (align & TA_RIGHT)
        left = x - size.cx;
    int top = y;
    if ((align & TA_BASELINE) == TA_BASELINE) {
        TEXTMETRICW tm{};
        dc_->GetTextMetrics(&tm);
        top = y - tm.tmAscent;
    } else if (align & TA_BOTTOM) {
        top = y - size.cy;
    }
    return CRect(left, top, left + size.cx, top + size.cy);
}

CRect ScreenLabels::Inside(CRect box) const {
    if (client_.IsRectEmpty()) return box;
    int dx = 0, dy = 0;
    if (box.right > client_.right) dx = client_.right - box.right;
    // The left edge is tested last and wins: in a client 0 to 100, a box 90 to 130 moves to 60 to
    // 100, but a box 20 to 140, too wide to fit, ends at 0 to 120 so that its start can be read.
    // Top and bottom work alike.
    if (box.left + dx < client_.left) dx = client_.left - box.left;
    if (box.bottom > client_.bottom) dy = client_.bottom - box.bottom;
    if (box.top + dy < client_.top) dy = client_.top - box.top;
    box.OffsetRect(dx, dy);
    return box;
}

void ScreenLabels::At(int x, int y, const CString& text) {
    if (text.IsEmpty()) return;
    const CRect box = Box(x, y, text, dc_->GetTextAlign());
    CRect moved = Inside(box);
    // Only a label that Inside had to shift is compared with earlier ones; one that fits is drawn
    // exactly where it was asked for.
    if (moved != box)
        for (const CRect& other : placed_) {
            CRect both;
            if (both.IntersectRect(&moved, &other)) moved.OffsetRect(other.right + 2 - moved.left, 0);
        }
    placed_.push_back(moved);
    // The reference point moves by the same offset as the box, so the alignment selected in the DC
    // still holds.
    dc_->TextOut(x + moved.left - box.left, y + moved.top - box.top, text);
    drawn_.push_back({x + moved.left - box.left, y + moved.top - box.top, dc_->GetTextAlign(), text});
}

void ScreenLabels::In(int left, int top, int right, int bottom, const CString& text, UINT format) {
    if (text.IsEmpty()) return;
    CRect rect(left, top, right, bottom);
    const CRect box = BoxIn(left, top, right, dc_->GetTextExtent(text), format);
    const CRect moved = Inside(box);
    rect.OffsetRect(moved.left - box.left, moved.top - box.top);
    // The rectangle grows to hold the text where it was narrower.
    rect.left = std::min<LONG>(rect.left, moved.left);
    rect.right = std::max<LONG>(rect.right, moved.right);
    rect.bottom = std::max<LONG>(rect.bottom, moved.bottom);
    // Later labels keep clear of this box, but the text is not added to drawn_, so DrawAgain does
    // not repeat it.
    placed_.push_back(moved);
    dc_->DrawText(text, &rect, format);
}

// With the top at 0, plotTop 40 and a label on rows 10 to 25, a box at 30 to 50 first rises to 20
// to 40, then over the label to -10 to 10. Inside pushes it back to 0 to 20, where it meets the
// label again and has to go beside it.
CRect ScreenLabels::Clear(CRect box, int plotTop) const {
    if (box.bottom > plotTop) box.OffsetRect(0, plotTop - box.bottom);
    // Each step moves the box up, over the label it met.
    for (size_t step = 0; step <= placed_.size(); ++step) {
        const CRect* met = nullptr;
        for (const CRect& other : placed_) {
            CRect both;
            if (both.IntersectRect(&box, &other)) met = &other;
        }
        if (!met) break;
        box.OffsetRect(0, met->top - box.bottom);
    }
    const CRect inside = Inside(box);
    if (inside == box) return box;
    box = inside;
    // No room above: beside the labels it meets, left of them where the
    // widget has room, else right of them.
    for (const CRect& other : placed_) {
        CRect both;
        if (!both.IntersectRect(&box, &other)) continue;
        if (other.left - 2 - box.Width() >= client_.left || client_.IsRectEmpty())
            box.OffsetRect(other.left - 2 - box.right, 0);
        else
            box.OffsetRect(other.right + 2 - box.left, 0);
    }
    return box;
}

void ScreenLabels::DrawClear(const CRect& box, int plotTop, const CString& text) {
    const CRect clear = Clear(box, plotTop);
    placed_.push_back(clear);
    // The box is already resolved to its top left corner, so the caller's alignment must not be
    // applied a second time; it is restored afterwards.
    const UINT align = dc_->SetTextAlign(TA_LEFT | TA_TOP);
    dc_->TextOut(clear.left, clear.top, text);
    dc_->SetTextAlign(align);
}

void ScreenLabels::ClearAt(int x, int y, const CString& text, int plotTop) {
    if (text.IsEmpty()) return;
    DrawClear(Box(x, y, text, dc_->GetTextAlign()), plotTop, text);
}

void ScreenLabels::ClearIn(int left, int top, int right, const CString& text, int plotTop, UINT format) {
    if (text.IsEmpty()) return;
    DrawClear(BoxIn(left, top, right, dc_->GetTextExtent(text), format), plotTop, text);
}

CRect ScreenLabels::Reserve(CRect box) {
    auto met = [&](const CRect& b) -> const CRect* {
        for (const CRect& other : placed_) {
            CRect both;
            if (both.IntersectRect(&b, &other)) return &other;
        }
        return nullptr;
    };
    box = Inside(box);
    CRect down = box;
    // Each move puts the box wholly below the label it met, so it cannot meet that one again: one
    // pass per placed label, and one more to find it clear, are enough.
    for (size_t step = 0; step <= placed_.size(); ++step) {
        const CRect* other = met(down);
        if (!other) break;
        down.OffsetRect(0, other->bottom + 1 - down.top);
    }
    CRect place = down;
    if (!client_.IsRectEmpty() && down.bottom > client_.bottom) {
        CRect up = box;
        for (size_t step = 0; step <= placed_.size(); ++step) {
            const CRect* other = met(up);
            if (!other) break;
            up.OffsetRect(0, other->top - 1 - up.bottom);
        }
        // The upward search starts from the original box, not from the lowered one. When neither
        // direction has room, the box stays where it was asked for, even over a label.
        place = up.top >= client_.top ? up : box;
    }
    placed_.push_back(place);
    return place;
}

void ScreenLabels::AddAxis(int row, int index, int x, int y, const CString& text) {
    if (text.IsEmpty()) return;
    const UINT align = dc_->GetTextAlign();
    const CRect box = Box(x, y, text, align);
    const CRect moved = Inside(box);
    // The alignment is stored with the label because DrawAxis may run after the DC's alignment has
    // changed.
    axis_.push_back(
        AxisLabel{row, index, x + moved.left - box.left, y + moved.top - box.top, align, moved, text});
}

// Tells whether the labels whose index is a multiple of every stand apart within their rows. It
// relies on order_ being sorted by DrawAxis.
bool ScreenLabels::Separate(int every) const {
    // Row by row from the left: a label can meet one left of it only where
    // it starts before the furthest right end (and gap) of those; only then
    // are they compared.
    int row = 0;
    LONG reach = 0;
    size_t rowStart = 0;
    for (size_t n = 0; n < order_.size(); ++n) {
        const AxisLabel& label = axis_[order_[n]];
        if (n == 0 || label.row != row) {
            row = label.row;
            reach = std::numeric_limits<LONG>::min();
            rowStart = n;
        }
        if (label.index % every != 0) continue;
        if (label.box.left < reach)
            for (size_t m = rowStart; m < n; ++m) {
                const AxisLabel& other = axis_[order_[m]];
                if (other.index % every != 0) continue;
                CRect a = other.box, both;
                // The gap counts as part of the left label: one ending at 50 rejects a neighbour
                // starting at 53, but accepts one at 54, since touching boxes do not intersect.
                a.InflateRect(0, 0, kAxisLabelGap, 0);
                if (both.IntersectRect(&a, &label.box)) return false;
            }
        reach = std::max<LONG>(reach, label.box.right + kAxisLabelGap);
    }
    return true;
}

void ScreenLabels::DrawAxis(bool clearOfEarlier) {
    // A label that meets one drawn before (a value label beside an x axis
    // that stands mid-plot) moves right of it, as At moves its labels.
    if (clearOfEarlier)
        for (AxisLabel& label : axis_)
            for (size_t pass = 0; pass <= placed_.size(); ++pass) {
                const CRect* met = nullptr;
                for (const CRect& other : placed_) {
                    CRect both;
                    if (both.IntersectRect(&label.box, &other)) met = &other;
                }
                if (!met) break;
                const int dx = met->right + 2 - label.box.left;
                label.box.OffsetRect(dx, 0);
                label.x += dx;
            }
    // Sorted only after the moves above, which change the left edges that Separate relies on.
    order_.resize(axis_.size());
    for (size_t i = 0; i < order_.size(); ++i)
        order_[i] = i;
    std::sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
        return axis_[a].row != axis_[b].row ? axis_[a].row < axis_[b].row
                                            : axis_[a].box.left < axis_[b].box.left;
    });
    int every = 1;
    // Steps through 1, 2, 5, then scale becomes 10 and gives 10, 20, 50, and so on. The limit ends
    // the search where no step helps, as with two overlapping labels of the same index in a row.
    for (int scale = 1; !Separate(every) && every < 1000000;) {
        if (every == scale)
            every = 2 * scale;
        else if (every == 2 * scale)
            every = 5 * scale;
        else
            every = scale *= 10;
    }
    const UINT align = dc_->GetTextAlign();
    for (const AxisLabel& label : axis_) {
        if (label.index % every != 0) continue;
        dc_->SetTextAlign(label.align);
        dc_->TextOut(label.x, label.y, label.text);
        placed_.push_back(label.box);
        drawn_.push_back({label.x, label.y, label.align, label.text});
    }
    dc_->SetTextAlign(align);
    axis_.clear();
}

void ScreenLabels::DrawAgain() {
    const UINT align = dc_->GetTextAlign();
    // Opaque mode fills the background behind each text, which hides the curves drawn across it.
    const int mode = dc_->SetBkMode(OPAQUE);
    for (const Drawn& d : drawn_) {
        dc_->SetTextAlign(d.align);
        dc_->TextOut(d.x, d.y, d.text);
    }
    dc_->SetBkMode(mode);
    dc_->SetTextAlign(align);
}

void DrawToneAxis(CDC* dc, UINT first, UINT last, float kHzPerTone, const ToneAxisStyle& s) {
    // Unsigned subtraction would wrap for a reversed range, so that counts as no tones.
    const UINT count = last >= first ? last - first + 1 : 0;
    const UINT step = ToneLabelStep(count);
    const UINT ticks = ToneLabelCount(count, step);
    const int B = s.y;
    // Set before the loop because AddAxis reads the alignment from the DC.
    const UINT align = dc->SetTextAlign(TA_CENTER | TA_TOP);
    // Both rows pass the same k, and DrawAxis uses one step for all rows, so a kHz value and its
    // number are thinned together.
    auto label = [&](int row, UINT k, int x, int y, const CString& text) {
        if (s.labels)
            s.labels->AddAxis(row, (int)k, x, y, text);
        else
            DrawTextAt(dc, x, y, text);
    };
    // Tone numbers from 1 and from 0 start at the origin (tone 0 stands
    // there), point indices under the first point.
    const UINT shift = s.numbering == kPointIndex ? 1 : 0;
    const UINT lastPosition = s.numbering == kToneFromZero && count > 0 ? count - 1 : count;
    // For 512 tones the step is 32 and ticks is 16. Numbering from one labels positions 0 to 512;
    // a point index starts at 1 and ends at 481, because 513 would pass the last position.
    for (UINT k = 0; k <= ticks && k * step + shift <= lastPosition; ++k) {
        const UINT p = k * step + shift;
        const int x = s.left + TruncCoord((double)((float)p * s.step));
        if (p != 0) DrawLine(dc, x, B + s.tickTop, x, B + s.tickBottom);
        const UINT number = first + p - shift;
        const UINT tone = s.numbering == kToneFromZero ? number : first + p;
        // The added 0.5 makes the truncation round: at 4.3125 kHz per tone, tone 34 gives 146.625
        // and shows 147.
        const float khz = (float)(tone - first) * kHzPerTone + (float)first * kHzPerTone + 0.5f;
        label(0, k, x, B + s.khzDy, FormatInt(_T("%d/"), TruncCoord(khz)));
        label(1, k, x, B + s.toneDy, FormatInt(_T("%d"), number));
    }
    if (s.labels) s.labels->DrawAxis();
    dc->SetTextAlign(align);
}
