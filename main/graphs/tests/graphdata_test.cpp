// The graph data objects: scales, axis rounding, shifts and rolling windows.
#include "graph.h"

#include <gtest/gtest.h>

namespace {

TEST(GraphScale, SetScaleTable) {
    struct Case {
        int minimum, maximum, divisions;
        int min, max, step, ticks;
    } cases[] = {
        {0, 100, 0, 0, 100, 20, 5},                              // 0 divisions use 5
        {0, 100, -3, 0, 100, 20, 5},                             // so do negative ones
        {0, 100, 10, 0, 100, 11, 6},                             // more than 6: half the ticks, one more step
        {7, 7, 5, 7, 12, 1, 5},                                  // an empty range keeps a step of 1
        {0, 10, 6, 0, 6, 1, 6},                                  // 6 divisions stay as they are
        {-50, 50, 4, -50, 50, 25, 4},                            // negative minimum
        {INT_MIN, INT_MAX, 2, INT_MIN, INT_MAX - 1, INT_MAX, 2}, // the full int range does not overflow
    };
    for (const Case& c : cases) {
        CGraphSeries s;
        s.SetScale(c.minimum, c.maximum, c.divisions);
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " / " << c.divisions);
        EXPECT_EQ(s.m_nMin, c.min);
        EXPECT_EQ(s.m_nMax, c.max);
        EXPECT_EQ(s.m_nStep, c.step);
        EXPECT_EQ(s.m_nTicks, c.ticks);
    }
}

TEST(GraphScale, RoundAxisMaxTable) {
    const std::pair<unsigned, unsigned> cases[] = {
        {0, 0},       {1, 10},      {100, 100},    {101, 100},     {110, 200},     {1000, 1000},
        {1005, 1000}, {1100, 2000}, {9999, 10000}, {10000, 10000}, {10001, 10000}, {11000, 20000},
    };
    for (auto [v, expected] : cases)
        EXPECT_EQ(RoundAxisMax(v), expected) << v;
}

TEST(GraphScale, LabelScaleDivisorNeverBelowOne) {
    CGraphSeries s;
    EXPECT_EQ(s.SetLabelScale(-40, 0), -40);
    EXPECT_EQ(s.m_nLabelDivisor, 1);
    s.SetLabelScale(3, 10);
    EXPECT_EQ(s.m_nLabelOffset, 3);
    EXPECT_EQ(s.m_nLabelDivisor, 10);
}

TEST(GraphPoints, ShiftXTable) {
    const struct {
        int x;
        unsigned d;
        int expected;
    } cases[] = {{10, 3, 7}, {3, 3, 0}, {2, 5, 0}, {0, 0, 0}, {-1, 5, -6}, {5, 0xFFFFFFFFu, 0}};
    for (auto c : cases) {
        CGraphDataSet p;
        p.SetX(c.x);
        p.ShiftX(c.d);
        EXPECT_EQ(p.GetX(), c.expected) << c.x << " - " << c.d;
    }
}

TEST(GraphPoints, MembersAndEmptyAccess) {
    CGraphSeries s;
    EXPECT_EQ(s.GetRecord(0), 0);
    EXPECT_EQ(s.GetValue(0), 0);
    EXPECT_EQ(s.GetTime(0).GetTime(), 0);
    s.AddPoint(0x10, 1, 0xFFFFFFFB, 0, 12, 99);
    s.AddPoint(0x20, 1, 5, 0xFFFFFFFF, 13, 100);
    EXPECT_EQ(s.m_nPoints, 0) << "the caller keeps the count";
    EXPECT_EQ(s.GetCount(), 2);
    EXPECT_EQ(s.GetTime(0).GetTime(), 0x100000010LL);
    EXPECT_EQ(s.GetValue(0), 0xFFFFFFFBLL);
    EXPECT_EQ(s.GetValue(1), (int64_t)0xFFFFFFFF00000005ULL);
    EXPECT_EQ(s.GetX(1), 13);
    EXPECT_EQ(s.GetRecord(1), 100);
    EXPECT_EQ(s.FindValue(0x20, 1), s.GetValue(1));
    EXPECT_EQ(s.FindValue(0x30, 1), 0);

    CGraphSignal g;
    g.AddPoint(5, 0, 0xFB, 2);
    EXPECT_EQ(g.GetValue(0), 0xFB);
    g.SetName(u"LOS");
    EXPECT_EQ(g.GetName(), CString(u"LOS"));
}

// Rolling adds: (time, x0 passed) → (x0 returned, times kept, xs kept).
TEST(GraphPoints, RollingWindowTable) {
    CGraphSeries s;
    const unsigned w = 10;
    int x0 = 0;
    struct Step {
        int t;
        int x0After;
        std::vector<int> times, xs;
    } steps[] = {
        {100, 0, {100}, {10}},
        {105, 0, {100, 105}, {10, 10}},
        {110, 0, {100, 105, 110}, {10, 10, 10}},
        // 3 points and 111 - 10 reaches 100: the oldest goes, the new first x (10) is the shift.
        {111, -10, {105, 110, 111}, {0, 0, 0}},
        // 112 - 10 = 102 is before 105: nothing goes.
        {112, -10, {105, 110, 111, 112}, {0, 0, 0, 0}},
        // 130 - 10 passes every point, yet only the oldest goes per call.
        {130, -10, {110, 111, 112, 130}, {0, 0, 0, 0}},
    };
    for (const Step& st : steps) {
        x0 = s.AddPointRolling((DWORD)st.t, 0, 1, 0, w, x0, st.t);
        SCOPED_TRACE(st.t);
        EXPECT_EQ(x0, st.x0After);
        ASSERT_EQ(s.GetCount(), (int)st.times.size());
        EXPECT_EQ(s.m_nPoints, s.GetCount());
        for (int i = 0; i < s.GetCount(); ++i) {
            EXPECT_EQ(s.GetTime(i).GetTime(), st.times[i]);
            EXPECT_EQ(s.GetX(i), st.xs[i]);
            EXPECT_EQ(s.GetRecord(i), st.times[i]);
        }
    }
}

TEST(GraphPoints, RollingWindowOverManyPointsStaysBounded) {
    CGraphSignal g;
    int x0 = 0;
    for (int t = 0; t < 100000; ++t)
        x0 = g.AddPointRolling((DWORD)t, 0, t & 1, 60, x0);
    // Once a second apart, each add drops the point that lies exactly w back:
    // the window holds t - 59 ... t.
    EXPECT_EQ(g.GetCount(), 60);
    EXPECT_EQ(g.GetTime(0).GetTime(), 99999 - 59);
    EXPECT_EQ(g.GetValue(61), 1);
}

TEST(GraphBase, OwnsAndDeletesItsContent) {
    static int alive = 0;
    struct Counted : CGraphSeries {
        Counted() { ++alive; }
        ~Counted() override { --alive; }
    };
    {
        CGraph graph(1);
        auto* a = new Counted;
        a->AddPoint(1, 0, 1, 0, 0, 0);
        graph.AddSeries(a);
        EXPECT_EQ(a->m_nPoints, 1);
        auto* empty = new Counted;
        graph.AddSeries(empty);
        EXPECT_EQ(empty->m_nPoints, 0);
        EXPECT_EQ(alive, 2);
        graph.SetPrintArea(-720, -15120, 720, 10800);
        EXPECT_EQ(graph.m_rcPrint, CRect(720, -720, 10800, -15120));
    }
    EXPECT_EQ(alive, 0);
}

} // namespace
