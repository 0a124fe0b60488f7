// Alarm blocks of state rows.
#include "graphalarmmarks.h"

#include "graphtools.h"

#include <algorithm>

// Draws one state row's alarms as solid blocks and its events as hatched ones, between y0 and y1.
// A solid block is drawn only when the point after the alarm is reached, since that point gives
// its right edge; an alarm at the last point therefore starts none. An event is hatched over the
// one X unit before its point.
void DrawAlarmBlocks(CDC* pDC, const CGraphSignal& g, int left, double p, int y0, int y1, int widen) {
    const CGraphPointList& pts = g.Points();
    const int count = std::min(g.m_nPoints, pts.GetCount());
    if (count <= 0) return;
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, g.m_crColor);
    CBrush solid, hatch;
    solid.CreateSolidBrush(g.m_crColor);
    hatch.CreateHatchBrush(HS_DIAGCROSS, g.m_crColor);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&solid);
    {
        // Both blocks share the pen; only the brush changes.
        SolidBlockRun run(pDC, y0, y1, [&](int) { pDC->SelectObject(&solid); });
        // Solid blocks may still be pending in run, so they are flushed before the brush changes.
        auto hatched = [&](int from, int to) {
            run.Flush();
            pDC->SelectObject(&hatch);
            pDC->Rectangle(from, y0, to, y1);
        };
        const int w = graphtools::Coord(p);
        int prevState = 0, prevX = left;
        for (int e = 0; e < count; ++e) {
            const int x = left + graphtools::Coord((double)pts[e].GetX() * p);
            const int state = (int)pts[e].GetValue();
            int nextPrevX = x;
            if (IsAlarmState(prevState) && !IsEventState(state)) {
                if (prevX >= left) {
                    // Two points on one pixel would give an empty block, hence widen: with both at
                    // 140 and widen 3 it spans 140 to 143, and the next starts at 143.
                    const int to = x == prevX ? x + widen : x;
                    run.Add(0, prevX, to);
                    nextPrevX = to;
                }
            } else if (IsAlarmState(prevState)) {
                // With left 100 and p 2, an alarm at X 10 and an event at X 20 give solid 120 to
                // 138, then hatched 138 to 140.
                if (x - w >= left) {
                    if (x - w > prevX) run.Add(0, prevX, x - w);
                    const int to = x == prevX ? x + widen : x;
                    hatched(x - w, to);
                    nextPrevX = to;
                }
            } else if (IsEventState(state) && x - w >= left) {
                hatched(w == 0 ? x - widen : x - w, x);
            }
            prevState = state;
            prevX = nextPrevX;
            // Points of state 0 after one draw nothing, and the point after
            // them uses no left edge.
            if (state == 0) e = pts.NextNonZero(e + 1, count) - 1;
        }
    }
    // The pen and brushes must be out of the DC before their destructors delete them.
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}
