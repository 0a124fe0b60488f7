// The graph data objects: point lists, rolling windows, scales.
#include "graphdata.h"

#include <algorithm>
#include <climits>

// Frees the list's own points and views the store instead. The count is cut to what the column
// holds, so asking for 500 of 300 filled values views 300, and to INT_MAX because GetCount returns
// an int. A null store leaves an empty list.
void CGraphPointList::Share(std::shared_ptr<const CGraphPointStore> store, int column, size_t count) {
    points_.clear();
    points_.shrink_to_fit();
    head_ = 0;
    dropped_ = 0;
    store_ = std::move(store);
    column_ = column;
    shared_ = store_ ? (int)std::min<size_t>({count, store_->Filled(column), (size_t)INT_MAX}) : 0;
    Touch();
}

// Advances by one row per call, so a caller that is several rows behind must call again until it
// gets false.
bool CGraphPointList::TakeSharedRow() {
    if (!store_ || (size_t)shared_ >= store_->Filled(column_) || shared_ == INT_MAX) return false;
    ++shared_;
    Touch();
    return true;
}

int CGraphPointList::NextNonZero(int from, int end) const {
    // The end is cut to the count first, so the result can lie below from: 10 points, from 12 and
    // end 20 give 10.
    end = std::min(end, GetCount());
    if (from >= end) return end;
    if (store_) return (int)store_->NextNonZero(column_, (size_t)from, (size_t)end);
    for (int n = from; n < end; ++n)
        if (points_[head_ + (size_t)n].GetValue() != 0) return n;
    return end;
}

void CGraphPointList::Materialise() {
    std::vector<CGraphDataSet> own;
    // One place more than needed now, so that an Append that caused the copy does not reallocate
    // at once.
    own.reserve((size_t)shared_ + 1);
    const CGraphPointList& self = *this;
    // Indexing still reads through the store here, so the store may be released only after this
    // loop.
    for (int n = 0; n < shared_; ++n)
        own.push_back(self[n]);
    points_.swap(own);
    head_ = 0;
    store_.reset();
    shared_ = 0;
    // The copy can now change apart from the column, so nothing derived under the column's lineage
    // may be applied to it.
    lineage_ = NextStamp();
    dropped_ = 0;
}

// Dropping only advances an offset; the points stay where they are until the compaction below. The
// list must hold at least one point.
void CGraphPointList::RemoveHead() {
    Own();
    Touch();
    ++head_;
    ++dropped_;
    // Compact once the dropped head outweighs the live points, so that a
    // rolling window keeps its memory bounded.
    if (head_ >= 1024 && head_ * 2 >= points_.size()) {
        // With 2000 stored and 1024 dropped, 976 points move to the front. No more points move
        // than were dropped, which keeps the average cost constant. dropped_ stays, as it counts
        // the lineage's drops and not array slots.
        points_.erase(points_.begin(), points_.begin() + (std::ptrdiff_t)head_);
        head_ = 0;
    }
}

void CGraphPointList::ShiftAll(unsigned d) {
    Own();
    Touch();
    // The shift keeps the order of times from 0 up; a negative one may wrap.
    bool negative = false;
    for (size_t i = head_; i < points_.size(); ++i) {
        negative |= points_[i].GetX() < 0;
        points_[i].ShiftX(d);
    }
    // Times from 0 up keep their order: 3, 8 and 20 shifted by 8 become 0, 0 and 12. Otherwise the
    // order may be lost, so a new lineage begins.
    if (negative && d != 0) Edit();
}

int AddPointRollingTo(CGraphPointList& list, const CGraphDataSet& point, unsigned w, int x0) {
    // A reference to the same list, so after RemoveHead its index 0 is the new oldest point.
    const CGraphPointList& points = list;
    unsigned shift = 0;
    if (points.GetCount() >= 3 && point.m_Time - (__time64_t)w >= points[0].m_Time) {
        list.RemoveHead();
        shift = (unsigned)points[0].GetX();
        list.ShiftAll(shift);
    }
    CGraphDataSet added = point;
    // With times 100, 110, 120 at x 0, 10, 20, a point at 130, w = 30 and x0 = 0 drops the first
    // and shifts by 10. The new x is 0 - 10 + 30 = 20, and -10 is returned. Unsigned arithmetic
    // lets the sums wrap without undefined behaviour.
    added.SetX((int)((unsigned)x0 - shift + w));
    list.Append(added);
    return (int)((unsigned)x0 - shift);
}

namespace {

CGraphDataSet MakePoint(DWORD timeLow, DWORD timeHigh, DWORD valueLow, DWORD valueHigh) {
    CGraphDataSet p;
    p.SetTime(timeLow, timeHigh);
    p.SetValue(valueLow, valueHigh);
    return p;
}

} // namespace

// Leaves m_nPoints alone, unlike AddPointRolling. Drawing code that goes by m_nPoints sees the
// point only after the caller updates it.
void CGraphSeries::AddPoint(DWORD timeLow, DWORD timeHigh, DWORD valueLow, DWORD valueHigh, int x,
                            int record) {
    CGraphDataSet p = MakePoint(timeLow, timeHigh, valueLow, valueHigh);
    p.SetX(x);
    p.SetRecord(record);
    m_points.Append(p);
}

int CGraphSeries::AddPointRolling(DWORD timeLow, DWORD timeHigh, DWORD valueLow, DWORD valueHigh, unsigned w,
                                  int x0, int record) {
    CGraphDataSet p = MakePoint(timeLow, timeHigh, valueLow, valueHigh);
    p.SetRecord(record);
    const int next = AddPointRollingTo(m_points, p, w, x0);
    m_nPoints = GetCount();
    return next;
}

void CGraphSeries::SetScale(int minimum, int maximum, int divisions) {
    const int64_t n = divisions <= 0 ? 5 : divisions;
    int64_t step = ((int64_t)maximum - minimum) / n;
    if (step == 0) step = 1;
    m_nMin = minimum;
    // The maximum is rebuilt from whole steps and can differ from the one asked for: 0 to 103 in 5
    // divisions gives step 20 and maximum 100, while 0 to 3 gives step 1 and maximum 5.
    m_nMax = (int)(minimum + n * step);
    m_nTicks = (int)n;
    m_nStep = (int)step;
    if (n > 6) {
        m_nTicks = (int)(n / 2 + 1);
        m_nStep = (int)(step + 1);
    }
}

int CGraphSeries::SetLabelScale(int offset, int divisor) {
    m_nLabelOffset = offset;
    // A divisor of 0 is stored as 1, so later code can divide by it.
    m_nLabelDivisor = divisor == 0 ? 1 : divisor;
    return offset;
}

// Searches from the oldest point, so the first of several equal times wins. A result of 0 means
// either no such time or a stored 0.
int64_t CGraphSeries::FindValue(DWORD timeLow, DWORD timeHigh) const {
    const __time64_t t = (__time64_t)(((uint64_t)timeHigh << 32) | timeLow);
    for (int i = 0; i < GetCount(); ++i)
        if (m_points[i].GetTime() == t) return m_points[i].GetValue();
    return 0;
}

// The state fills the low half of the value and the high half is 0, so a negative state reads back
// as a large positive number: -1 as 4294967295.
void CGraphSignal::AddPoint(DWORD timeLow, DWORD timeHigh, int state, int x) {
    CGraphDataSet p = MakePoint(timeLow, timeHigh, (DWORD)state, 0);
    p.SetX(x);
    m_points.Append(p);
}

int CGraphSignal::AddPointRolling(DWORD timeLow, DWORD timeHigh, int state, unsigned w, int x0) {
    const int next = AddPointRollingTo(m_points, MakePoint(timeLow, timeHigh, (DWORD)state, 0), w, x0);
    m_nPoints = GetCount();
    return next;
}

// For example 11 gives 20, 101 gives 100, 110 gives 200 and 1005 gives 1000. In the smallest range
// the step is 10 and any excess rounds up; 0 stays 0.
unsigned RoundAxisMax(unsigned v) {
    if (v > 10000) return (v + 9000) / 10000 * 10000;
    if (v > 1000) return (v + 900) / 1000 * 1000;
    if (v > 100) return (v + 90) / 100 * 100;
    return (v + 9) / 10 * 10;
}
