/*
 * Holds the state that OnPaint and Print draw from: geometry, point series, bands, cursor and zoom
 * window. SetScale comes first, because it turns the rectangle, value range and tone count into
 * pixel steps and sets the maximum to which AddValue clamps. AddValue and SetBand only store,
 * while cursor and zoom changes go through RepaintNow. OnPaint may still shift the axis through
 * PlaceAxis, so the horizontal geometry can change with a paint.
 */
#include "adslgraphic.h"

#include "graph_resources.h"
#include "graph_scaling.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CADSLGraphic, CWnd)

BEGIN_MESSAGE_MAP(CADSLGraphic, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CADSLGraphic::CADSLGraphic()
    : m_rcLegend{}, m_aBands{}, m_nUnitMode(0), m_nYMin(0), m_nYMax(15), m_nLabelMin(0), m_nLabelMax(15),
      m_nTones(256), m_fXStep(0.0f), m_nPlotLeft(0), m_nRight(0), m_dYScale(0.0), m_nPlotBottom(0),
      m_nPlotTop(0), m_nPrevCursor(257), m_nCursor(257), m_aSavedAttr{}, m_fKHzPerTone(0.0f),
      m_nTonesPerPixel(1), m_bZoomMark(FALSE), m_nZoomFirst(0), m_nZoomLast(255),
      m_nSeriesCount(1), m_bShow{TRUE, TRUE, TRUE, TRUE}, m_bBars{1, 1, 1, 1}, m_pOwner(nullptr),
      m_nToneNumbering(kToneFromOne), m_nBarWidth(1) {}

CADSLGraphic::~CADSLGraphic() = default;

void CADSLGraphic::SetScale(UINT yMin, UINT yMax, UINT tones, const RECT* rect, CWnd* owner, int unitMode,
                            int seriesCount, float kHzPerTone) {
    m_nYMin = yMin;
    m_nTones = tones;
    m_nYMax = yMax;
    RECT rc = rect ? *rect : RECT{};
    m_nPlotLeft = m_nLaidLeft = rc.left + 15;
    m_nRight = rc.right;
    // Needs m_nTones, m_nPlotLeft and m_nRight already set, as it derives the tone step from them.
    SpreadTones();
    m_nPlotBottom = rc.bottom - rc.top - 28;
    UINT span = yMax - yMin;
    m_dYScale = SafeRatio((double)std::max(0, m_nPlotBottom - kPlotUnitRoom), (double)span);
    m_nPlotTop = PlotTopOf(m_nPlotBottom, m_dYScale, span);
    m_fKHzPerTone = kHzPerTone;
    // One past the largest index SetCursorTone accepts as an old cursor, so its next call restores
    // no saved attribute.
    m_nPrevCursor = m_nCursor = tones + 1;
    m_pOwner = owner;
    m_nUnitMode = unitMode;
    m_nSeriesCount = seriesCount;
    m_strUnit = GraphUnitModeText(unitMode);
}

void CADSLGraphic::SpreadTones() {
    // A rectangle narrower or lower than the margins leaves an empty plot.
    m_fXStep = SafeRatioF((float)std::max(0, m_nRight - m_nPlotLeft - 50), (float)m_nTones);
    m_nBarWidth = SeriesPenWidth(m_fXStep, true, 1.0);
    // One drawn group per pixel when the tones outnumber the pixels; a plot
    // of one pixel or less keeps every point.
    const int pixels = m_nRight - m_nPlotLeft - 51;
    // With 4096 tones on 534 pixels the step is about 0.13 and 4096 / 534 truncates to 7 tones per
    // pixel.
    if (m_fXStep < 1.0f && pixels > 0)
        m_nTonesPerPixel = std::max(1, TruncCoord((float)m_nTones / (float)pixels));
    else
        m_nTonesPerPixel = 1;
}

void CADSLGraphic::PlaceAxis(int left) {
    // Measured from the laid-out position, not the current one, so the axis can move back left
    // once the labels get narrower.
    left = std::max(m_nLaidLeft, left);
    if (left == m_nPlotLeft) return;
    m_nPlotLeft = left;
    SpreadTones();
}

void CADSLGraphic::AddValue(UINT value, UINT attribute, BYTE series) {
    if (series >= 4) return;
    m_aSeries[series].Add(ClampedPoint(value, attribute, m_nYMax));
}

void CADSLGraphic::SetBand(UINT index, UINT first, UINT last, UINT spacing, UINT width, UINT boundaryLines,
                           UINT direction, COLORREF colour) {
    if (index >= 16) return;
    // Equal first and last leave the slot undrawn: DrawBands and AdslGraphShowsBands both skip it,
    // as they do the zeroed initial slots.
    m_aBands[index] = tagGraphBand{first, last, spacing, width, boundaryLines, direction, colour};
}

BOOL CADSLGraphic::SetCursorTone(UINT tone) {
    GraphSeries* series = BarCursorSeries(m_aSeries);
    // Tone 0 and tones past the cursor series name no point.
    if (!series || !NamesPoint(*series, tone)) return FALSE;
    m_nPrevCursor = m_nCursor;
    // The old point gets its attribute back before the new one is saved. Otherwise choosing the
    // same tone twice would save the cursor attribute itself and lose the original.
    if (m_nCursor <= m_nTones && m_nCursor < (UINT)series->GetSize())
        (*series)[m_nCursor].nAttribute = m_aSavedAttr[0];
    UINT k = tone - 1;
    m_aSavedAttr[0] = (*series)[k].nAttribute;
    (*series)[k].nAttribute = kGraphAttrCursor;
    m_nCursor = k;
    RepaintNow();
    return TRUE;
}

void CADSLGraphic::RepaintNow() {
    // State may be set before the window exists; it then shows at the first paint.
    if (!::IsWindow(GetSafeHwnd())) return;
    Invalidate(TRUE);
    UpdateWindow();
}

BOOL CADSLGraphic::MoveZoomWindow(UINT first, UINT last) {
    // Stored as given, so callers keep the range valid. OnPaint shades it only while m_bZoomMark
    // is set.
    m_nZoomFirst = first;
    m_nZoomLast = last;
    RepaintNow();
    return TRUE;
}

BOOL CADSLGraphic::SetZoomRange(UINT first, UINT last) {
    return MoveZoomWindow(first, last);
}

BOOL CADSLGraphic::ZoomToStart(UINT width) {
    return MoveZoomWindow(0, width - 1);
}

BOOL CADSLGraphic::ZoomToEnd(UINT width) {
    // The end window holds width + 1 tones, as the zoom graph's; with no more
    // tones than that the first index would wrap, and the window stays.
    if (width >= m_nTones) return FALSE;
    return MoveZoomWindow(m_nTones - width - 1, m_nTones - 1);
}

BOOL CADSLGraphic::ScrollLeft(UINT step) {
    // Both ends move by the same amount, so the width holds: from first = 3, a step of 10 moves
    // the window by 3.
    UINT d = std::min(step, m_nZoomFirst);
    if (d == 0) return FALSE;
    return MoveZoomWindow(m_nZoomFirst - d, m_nZoomLast - d);
}

BOOL CADSLGraphic::ScrollRight(UINT step) {
    // A window that already reaches the last tone, or lies past it, stays.
    if (m_nZoomLast >= m_nTones - 1 || m_nTones == 0) return FALSE;
    UINT d = step;
    // The sum is taken in 64 bits so a large step cannot wrap. With 256 tones, last = 250 and step
    // 10, d becomes 5 and the window ends at 255.
    if (m_nZoomLast + (unsigned long long)step >= m_nTones) d = m_nTones - m_nZoomLast - 1;
    if (d == 0) return FALSE;
    return MoveZoomWindow(m_nZoomFirst + d, m_nZoomLast + d);
}

BOOL CADSLGraphic::HasData() const {
    // Hidden series count too, since m_bShow is not consulted.
    for (const auto& s : m_aSeries)
        if (s.GetSize() > 0) return TRUE;
    return FALSE;
}
