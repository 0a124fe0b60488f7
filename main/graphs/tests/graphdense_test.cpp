// Dense series: bars summed up per pixel column give exactly the pixels of
// drawing every bar in order, whatever the order of the samples in a column.
#include "graph_test_host.h"

#include <functional>
#include <random>

namespace graphtest {
namespace {

const __time64_t kDenseT0 = CTime(2026, 10, 25, 0, 0, 0).GetTime();

// Series of every kind, with missing values, values below the minimum and a
// threshold, over random times that are mostly dense, sometimes sparse.
void FillRandom(CGraphCtrl& ctrl, std::mt19937& rng, int samples, unsigned span) {
    const int kinds[] = {0, 1, 2};
    int id = 0;
    for (int kind : kinds) {
        auto* s = new CGraphSeries;
        s->m_nId = id++;
        s->m_nBarKind = kind;
        s->SetScale(kind == 2 ? 0 : 10, 1000, 5);
        s->m_nThreshold = 500;
        std::uniform_int_distribution<int> value(-1200, 1200), gap(0, 20), pick(0, 30);
        int x = 0;
        for (int i = 0; i < samples; ++i) {
            x += pick(rng) == 0 ? gap(rng) * 10 : (gap(rng) < 15 ? 0 : 1);
            int64_t v = value(rng);
            const int special = pick(rng);
            if (special == 1) v = 0xFFFFFFFBLL + pick(rng) % 5;
            if (special == 2) v = -32768 + pick(rng) % 5;
            if (special == 3) v = -2147483648LL;
            const __time64_t t = kDenseT0 + x;
            s->AddPoint((DWORD)t, (DWORD)((uint64_t)t >> 32), (DWORD)v, (DWORD)((uint64_t)v >> 32), x, i);
        }
        ctrl.AddSeries(s);
    }
    ctrl.m_nGraphCount = 3;
    ctrl.m_nTimeSpan = span;
}

TEST_F(GraphTest, ColumnSummariesDrawTheLiteralPicture) {
    Host(900, 600);
    std::mt19937 rng(20261025);
    for (unsigned span : {200u, 3000u, 40000u}) {
        for (int kind = 0; kind < 3; ++kind)
            ctrl.RemoveSeries(kind, nullptr, nullptr);
        FillRandom(ctrl, rng, 20000, span);
        std::vector<uint32_t> summed;
        const size_t differing = DifferingFromLiteral(ctrl, host.m_hWnd, [this] { Repaint(); }, &summed);
        EXPECT_EQ(differing, 0u) << "span " << span;
        // The picture is not empty: bars of both colours and hatches.
        EXPECT_GT(std::count(summed.begin(), summed.end(), RGB(255, 0, 0)), 1000) << span;
        EXPECT_GT(std::count(summed.begin(), summed.end(), RGB(0, 255, 0)), 1000) << span;
    }
}

// Live bursts on dense series in time order: each record adds a sample to
// every series and widens the time axis by a second. The bars come from
// the kept column indexes, extended and read at each new scale, and give
// the literal picture.
TEST_F(GraphTest, LiveBurstsDrawTheLiteralPicture) {
    Host(900, 600);
    std::mt19937 rng(1214);
    FillRandom(ctrl, rng, 30000, 60000);
    std::uniform_int_distribution<int> value(-1200, 1200), pick(0, 30);
    for (int burst = 0; burst < 4; ++burst) {
        for (int r = 0; r < 60; ++r) {
            for (POSITION pos = ctrl.m_pSeriesList->GetHeadPosition(); pos;) {
                CGraphSeries& s = *ctrl.m_pSeriesList->GetNext(pos);
                const int x = s.GetX(s.GetCount() - 1) + (pick(rng) < 10 ? 1 : 0);
                int64_t v = value(rng);
                if (pick(rng) == 1) v = s.m_nBarKind == 2 ? -32768 : 0xFFFFFFFFLL;
                const __time64_t t = kDenseT0 + x;
                s.AddPoint((DWORD)t, (DWORD)((uint64_t)t >> 32), (DWORD)v, (DWORD)((uint64_t)v >> 32), x,
                           s.GetCount());
                s.m_nPoints = s.GetCount();
            }
            ++ctrl.m_nTimeSpan;
        }
        std::vector<uint32_t> summed;
        const size_t differing = DifferingFromLiteral(ctrl, host.m_hWnd, [this] { Repaint(); }, &summed);
        EXPECT_EQ(differing, 0u) << "burst " << burst;
        EXPECT_GT(std::count(summed.begin(), summed.end(), RGB(255, 0, 0)), 1000) << burst;
    }
}

// Dense state rows: entries many to a pixel, in runs and with gaps wider
// than a column, states 0, set and missing, both kinds; the summed rows
// draw the literal ones' pixels.
TEST_F(GraphTest, DenseStateRowsDrawTheLiteralPicture) {
    Host(900, 600);
    std::mt19937 rng(1215);
    std::uniform_int_distribution<int> pick(0, 99);
    for (int k = 0; k < 4; ++k) {
        auto* g = new CGraphSignal;
        g->m_nId = k;
        g->m_nBarKind = k % 2;
        g->m_crColor = RGB(200, 0, 200);
        g->SetName(u"LOS");
        int x = 0, state = 1;
        for (int i = 0; i < 40000; ++i) {
            const int step = pick(rng);
            x += step < 2 ? 40 + pick(rng) * 3 : (step < 70 ? 0 : 1);
            if (pick(rng) < 20) state = pick(rng) < 40 ? 0 : (pick(rng) < 15 ? 0xFB + pick(rng) % 5 : 1);
            const __time64_t t = kDenseT0 + x;
            g->AddPoint((DWORD)t, (DWORD)((uint64_t)t >> 32), state, x);
        }
        ctrl.AddSignal(g);
    }
    ctrl.m_nSignalCount = 4;
    for (unsigned span : {300u, 5000u, 60000u}) {
        ctrl.m_nTimeSpan = span;
        std::vector<uint32_t> summed;
        const size_t differing = DifferingFromLiteral(ctrl, host.m_hWnd, [this] { Repaint(); }, &summed);
        EXPECT_EQ(differing, 0u) << "span " << span;
        EXPECT_GT(std::count(summed.begin(), summed.end(), RGB(200, 0, 200)), 500) << span;
        EXPECT_GT(std::count(summed.begin(), summed.end(), RGB(192, 192, 192)), 100) << span;
    }
}

// The bars are kept between paints only while points and layout stay: a
// value changed in place, the same count of points, redraws its bar.
TEST_F(GraphTest, KeptBarsFollowPointsChangedInPlace) {
    Host(900, 600);
    CGraphSeries* s = MakeSeries(0, 0, 100, 0, {{0, 20}, {1800, 90}, {3600, 50}}, kDenseT0);
    ctrl.AddSeries(s);
    ctrl.m_nGraphCount = 1;
    ctrl.m_nTimeSpan = 3600;
    auto green = [&] {
        Repaint();
        Pixels px(host.m_hWnd);
        return px.Count(0, 0, px.Width(), px.Height(), RGB(0, 255, 0));
    };
    const int tall = green();
    EXPECT_EQ(green(), tall) << "an unchanged repaint";
    s->m_points.PointToChange(1).SetValue(10, 0);
    const int low = green();
    EXPECT_LT(low, tall / 2) << "the changed bar is lower";
    s->m_points.PointToChange(1).SetValue(90, 0);
    EXPECT_EQ(green(), tall);
}

} // namespace
} // namespace graphtest
