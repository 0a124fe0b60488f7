// State rows whose states 2 and 3 also tell that an alarm came within the
// reporting interval: an active alarm (1, 3) is a solid block up to the
// point that ends it, an alarm within an interval a hatched block over the
// interval before its point.
#pragma once

#include "graphdata.h"

#include <algorithm>

// An alarm active at the point (1, 3); an alarm that came within the
// interval before it (2, 3).
inline bool IsAlarmState(int state) {
    return state == 1 || state == 3;
}
inline bool IsEventState(int state) {
    return state == 2 || state == 3;
}

// Blocks between rows y0 and y1 at p units a second from x = left; a block
// that would have no width gets `widen` units.
void DrawAlarmBlocks(CDC* pDC, const CGraphSignal& g, int left, double p, int y0, int y1, int widen);

// Solid blocks of a state row drawn one after the other: a block of the
// same brush that touches or overlaps the one before joins it, and the run
// goes out as one rectangle when something else comes (the same pixels,
// pen and brush being of one colour), so that an alarm held over many
// points costs one call. `select(key)` selects the pen and brush of a key.
template <class Select> class SolidBlockRun {
public:
    SolidBlockRun(CDC* dc, int y0, int y1, Select select) : dc_(dc), y0_(y0), y1_(y1), select_(select) {}
    ~SolidBlockRun() { Flush(); }
    SolidBlockRun(const SolidBlockRun&) = delete;
    SolidBlockRun& operator=(const SolidBlockRun&) = delete;

    void Add(int key, int from, int to) {
        const int l = std::min(from, to), r = std::max(from, to);
        if (key == key_ && l <= right_ && r >= left_) {
            left_ = std::min(left_, l);
            right_ = std::max(right_, r);
            return;
        }
        Flush();
        key_ = key;
        left_ = l;
        right_ = r;
    }
    // Draws the run; call before anything else is drawn over the row.
    void Flush() {
        if (key_ < 0) return;
        select_(key_);
        dc_->Rectangle(left_, y0_, right_, y1_);
        key_ = -1;
    }

private:
    CDC* dc_;
    int y0_, y1_;
    Select select_;
    int key_ = -1, left_ = 0, right_ = 0;
};
