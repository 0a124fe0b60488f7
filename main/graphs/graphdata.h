// The data objects a graph control draws: a point (CGraphDataSet), a series
// of value points drawn as bars (CGraphSeries) and a series of state points
// drawn as a state row (CGraphSignal). A family fills them from trace
// records and hands them to its control, which owns and deletes them.
//
// Points are held by value in one contiguous array, or viewed in a family's
// point store, so an index reaches its point at once and a paint over a
// million points walks memory in order.
#pragma once

#include "graphpointstore.h"

#include <afxwin.h>

#include <cstdint>
#include <memory>
#include <vector>

class CGraphDataSet {
public:
    void SetTime(DWORD low, DWORD high) { m_Time = (__time64_t)(((uint64_t)high << 32) | low); }
    void GetTime(CTime& time) const { time = CTime(m_Time); }
    __time64_t GetTime() const { return m_Time; }
    void SetValue(DWORD low, DWORD high) { m_nValue = (int64_t)(((uint64_t)high << 32) | low); }
    int64_t GetValue() const { return m_nValue; }
    void SetX(int x) { m_nX = x; }
    int GetX() const { return m_nX; }
    // x becomes 0 when it lies below d (both read as unsigned), else x - d.
    void ShiftX(unsigned d) { m_nX = (unsigned)m_nX < d ? 0 : (int)((unsigned)m_nX - d); }
    void SetRecord(int record) { m_nRecord = record; }
    int GetRecord() const { return m_nRecord; }

    __time64_t m_Time = 0;
    int64_t m_nValue = 0;
    int m_nX = -1;
    int m_nRecord = 0;
};
static_assert(sizeof(CGraphDataSet) <= 32);

// Points in the order they were added; the oldest can be dropped in O(1)
// amortised time (a sliding window keeps an offset into the array). A list
// may instead view a column of a family's point store (Share): it then
// holds no copies, follows the store's rows as they come (TakeSharedRow)
// and makes its own copy only when it is changed otherwise.
class CGraphPointList {
public:
    CGraphPointList() = default;
    // A copy is a lineage of its own (one viewing a store shares the
    // column's, whose points only grow).
    CGraphPointList(const CGraphPointList& other)
        : points_(other.points_), head_(other.head_), store_(other.store_), column_(other.column_),
          shared_(other.shared_) {}
    CGraphPointList& operator=(const CGraphPointList& other) {
        if (this != &other) {
            points_ = other.points_;
            head_ = other.head_;
            store_ = other.store_;
            column_ = other.column_;
            shared_ = other.shared_;
            Edit();
        }
        return *this;
    }

    int GetCount() const { return store_ ? shared_ : (int)(points_.size() - head_); }
    CGraphDataSet operator[](int n) const {
        if (!store_) return points_[head_ + (size_t)n];
        CGraphDataSet p;
        p.m_Time = store_->Time((size_t)n);
        p.m_nValue = store_->Value(column_, (size_t)n);
        p.m_nX = store_->X((size_t)n);
        p.m_nRecord = store_->Record((size_t)n);
        return p;
    }
    // The first point in [from, end) whose value is not 0, or end.
    int NextNonZero(int from, int end) const;
    // Asks the memory for point n ahead of its use.
    void Prefetch(int n) const {
        if (!store_)
            __builtin_prefetch(&points_[head_ + (size_t)n]);
        else
            store_->Prefetch(column_, (size_t)n);
    }
    // Point n, to be changed in place.
    CGraphDataSet& PointToChange(int n) {
        Own();
        Edit();
        return points_[head_ + (size_t)n];
    }
    void Append(const CGraphDataSet& point) {
        Own();
        Touch();
        points_.push_back(point);
    }
    // Room for n points in all, so that appending them moves none.
    void Reserve(int n) {
        if (n > 0 && !store_) points_.reserve(head_ + (size_t)n);
    }
    void RemoveHead();
    void ShiftAll(unsigned d);
    void RemoveAll() {
        store_.reset();
        shared_ = 0;
        Edit();
        points_.clear();
        head_ = 0;
    }
    // Views the first count values of a store's column (as many as it
    // holds at most) in place of the points held.
    void Share(std::shared_ptr<const CGraphPointStore> store, int column, size_t count);
    // Takes the store's next value of the column: false when the list views
    // no store or the store holds no more.
    bool TakeSharedRow();
    bool IsShared() const { return store_ != nullptr; }
    // Changes with every change of the points (and every writable access),
    // never the same for two lists' states: pictures built from the points
    // are kept while it stays.
    uint64_t Revision() const {
        if (revision_ == 0) revision_ = NextStamp();
        return revision_;
    }
    // Changes with every change but appending points, dropping the oldest
    // and shifting times that keeps their order; never the same for two
    // lists that could come to differ. Whatever was derived from the points
    // of one lineage stays true of those that remain.
    uint64_t Lineage() const { return store_ ? store_->Lineage(column_) : lineage_; }
    // The oldest points dropped in this lineage: point n is its point
    // Dropped() + n.
    int64_t Dropped() const { return store_ ? 0 : dropped_; }

private:
    static uint64_t NextStamp() { return NextGraphStamp(); }
    // A new revision is drawn when it is next asked for.
    void Touch() { revision_ = 0; }
    void Edit() {
        Touch();
        lineage_ = NextStamp();
        dropped_ = 0;
    }
    // Copies the viewed points into the list's own array, on a lineage of
    // its own from then on.
    void Own() {
        if (store_) Materialise();
    }
    void Materialise();

    std::vector<CGraphDataSet> points_;
    size_t head_ = 0;
    std::shared_ptr<const CGraphPointStore> store_;
    int column_ = 0;
    int shared_ = 0;
    mutable uint64_t revision_ = 0;
    uint64_t lineage_ = NextStamp();
    int64_t dropped_ = 0;
};

// A sliding window over n points: appends a point at time t, drops the
// oldest when t - w reaches it (3 points or more), and shifts every x by the
// new first point's x. Returns x0 - shift.
int AddPointRollingTo(CGraphPointList& list, const CGraphDataSet& point, unsigned w, int x0);

class CGraphSeries : public CStatic {
public:
    CGraphSeries() = default;
    ~CGraphSeries() override = default;

    void AddPoint(DWORD timeLow, DWORD timeHigh, DWORD valueLow, DWORD valueHigh, int x, int record);
    int AddPointRolling(DWORD timeLow, DWORD timeHigh, DWORD valueLow, DWORD valueHigh, unsigned w, int x0,
                        int record);
    void SetScale(int minimum, int maximum, int divisions);
    int SetLabelScale(int offset, int divisor);
    void ReservePoints(int n) { m_points.Reserve(n); }
    int GetCount() const { return m_points.GetCount(); }
    // Members of point n; on an empty list GetRecord, GetTime and GetValue
    // give 0. n must lie below GetCount otherwise.
    int GetX(int n) const { return m_points[n].GetX(); }
    int GetRecord(int n) const { return GetCount() == 0 ? 0 : m_points[n].GetRecord(); }
    CTime GetTime(int n) const { return GetCount() == 0 ? CTime(0) : CTime(m_points[n].GetTime()); }
    int64_t GetValue(int n) const { return GetCount() == 0 ? 0 : m_points[n].GetValue(); }
    int64_t FindValue(DWORD timeLow, DWORD timeHigh) const;
    const CGraphPointList& Points() const { return m_points; }

    // Screen geometry, written by the control's layout.
    int m_nAreaHeight = 0, m_nAreaWidth = 0, m_nBottom = 0, m_nLeft = 0, m_nPlotHeight = 0;
    int m_nMax = 0;
    int m_nMin = 0;
    int m_nStep = 0;
    int m_nTicks = 0;
    int m_nPoints = 0;
    int m_nLabelOffset = 0;
    int m_nLabelDivisor = 1;
    // Print geometry in twips, written by the control's page layout.
    int m_nPrintAreaHeight = 0, m_nPrintAreaWidth = 0, m_nPrintBottom = 0, m_nPrintLeft = 0,
        m_nPrintPlotHeight = 0, m_nPrintPlotWidth = 0;
    int m_nThreshold = 0;
    int m_nBarKind = 0;
    CString m_strTitle;
    CString m_strYTitle;
    CGraphPointList m_points;
    COLORREF m_crColor = 0;
    int m_nId = 0;
};

class CGraphSignal : public CStatic {
public:
    CGraphSignal() = default;
    ~CGraphSignal() override = default;

    void AddPoint(DWORD timeLow, DWORD timeHigh, int state, int x);
    int AddPointRolling(DWORD timeLow, DWORD timeHigh, int state, unsigned w, int x0);
    void ReservePoints(int n) { m_points.Reserve(n); }
    void SetName(const CString& name) { m_strName = name; }
    CString GetName() const { return m_strName; }
    int GetCount() const { return m_points.GetCount(); }
    int GetX(int n) const { return m_points[n].GetX(); }
    CTime GetTime(int n) const { return CTime(m_points[n].GetTime()); }
    int64_t GetValue(int n) const { return m_points[n].GetValue(); }
    const CGraphPointList& Points() const { return m_points; }

    int m_nAreaHeight = 0, m_nAreaWidth = 0, m_nBottom = 0, m_nLeft = 0, m_nPlotHeight = 0;
    int m_nPoints = 0;
    int m_nPrintAreaHeight = 0, m_nPrintAreaWidth = 0, m_nPrintBottom = 0, m_nPrintLeft = 0,
        m_nPrintPlotHeight = 0, m_nPrintPlotWidth = 0;
    // Left unset at construction as the families that use the base drawing
    // set it; 0 here so that reading it is defined.
    int m_nBarKind = 0;
    CString m_strName;
    CGraphPointList m_points;
    COLORREF m_crColor = 0;
    int m_nId = 0;
};

// The y maximum for a series whose largest value is v: v rounded up to the
// next multiple of a step (10, 100, 1000 or 10000 by its size), except when
// it lies less than a tenth of a step above a multiple.
unsigned RoundAxisMax(unsigned v);
