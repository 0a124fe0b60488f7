/*
 * Draws the bits or the SNR of each tone as maximum, current and minimum curves, with a cursor
 * that shows the values of one tone, and adds the same data to the CSV tone columns. OnInitDialog
 * decodes the record into m_contents and measures the controls; the cursor, mouse and paint
 * handlers then work from that state. Clicks and cursor steps both end in MoveCursor. The two
 * derived pages share all of this and differ in the m_bSnr flag and in the record types they
 * export.
 */
#include "curvepage.h"

#include "adslresource.h"
#include "bandgraph.h"
#include "hmp5.h"
#include "mptonetable.h"
#include "pages/mpcolourkeys.h"
#include "pages/mpcursorsteps.h"
#include "tonegrid_data.h"

#include <algorithm>
#include <initializer_list>

// The base page has run-time type information but cannot be created by class; the two derived
// pages can.
IMPLEMENT_DYNAMIC(CAdslCurvePage, CMDlgView)
IMPLEMENT_DYNCREATE(CAdslBits, CAdslCurvePage)
IMPLEMENT_DYNCREATE(CAdslSnr, CAdslCurvePage)

BEGIN_MESSAGE_MAP(CAdslCurvePage, CMDlgView)
ON_WM_LBUTTONDOWN()
ON_WM_PAINT()
ON_BN_CLICKED(IDC_ADSL_CURVES_SHOW_CUR, OnShowCurrent)
ON_BN_CLICKED(IDC_ADSL_CURVES_SHOW_MAX, OnShowMaximum)
ON_BN_CLICKED(IDC_ADSL_CURVES_SHOW_MIN, OnShowMinimum)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kMaximumColour = RGB(226, 0, 116);
constexpr COLORREF kMinimumColour = RGB(150, 150, 255);

// Without a container the body is read as for version 5.
IsdnBytes BodyOf(tagMpRecord* record, CHmp5* container) {
    return IsdnRecordBody(record, container ? container->GetVersion() : 5);
}

// A negative direction steps left, any other steps right. Pages of another class are ignored.
void StepCurves(CMDlgView* page, int direction) {
    if (auto* curves = dynamic_cast<CAdslCurvePage*>(page))
        direction < 0 ? curves->StepCursorLeft() : curves->StepCursorRight();
}

} // namespace

CAdslCurvePage::CAdslCurvePage(bool snr, CWnd* pParent) : CMDlgView(IDD_ADSL_CURVES, pParent), m_bSnr(snr) {}

// The strings reach their controls through UpdateData(FALSE), so a changed string stays invisible
// until that call.
void CAdslCurvePage::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ADSL_BAND_OPTIONAL, m_wndOptLegend);
    DDX_Control(pDX, IDC_ADSL_BAND_TRANSMISSION, m_wndTxLegend);
    DDX_Control(pDX, IDC_ADSL_BAND_RECEIVE, m_wndRxLegend);
    DDX_Control(pDX, IDC_ADSL_BAND_HANDSHAKE, m_wndHandshake);
    DDX_Control(pDX, IDC_ADSL_CURVES_GRAPH, m_Graph);
    DDX_Control(pDX, IDC_ADSL_CURVES_SHOW_CUR, m_wndShowCur);
    DDX_Control(pDX, IDC_ADSL_CURVES_SHOW_MAX, m_wndShowMax);
    DDX_Control(pDX, IDC_ADSL_CURVES_SHOW_MIN, m_wndShowMin);
    DDX_Text(pDX, IDC_ADSL_BAND_OPTIONAL, m_strOptLegend);
    DDX_Text(pDX, IDC_ADSL_BAND_TRANSMISSION, m_strTxLegend);
    DDX_Text(pDX, IDC_ADSL_BAND_RECEIVE, m_strRxLegend);
    DDX_Text(pDX, IDC_ADSL_TONE, m_strTone);
    DDX_Text(pDX, IDC_ADSL_TONE_KHZ, m_strKHz);
    DDX_Text(pDX, IDC_ADSL_CURVES_MAX, m_strMax);
    DDX_Text(pDX, IDC_ADSL_CURVES_CUR, m_strCur);
    DDX_Text(pDX, IDC_ADSL_CURVES_MIN, m_strMin);
    DDX_Text(pDX, IDC_ADSL_CURVES_MAX_LABEL, m_strMaxLabel);
    DDX_Text(pDX, IDC_ADSL_CURVES_CUR_LABEL, m_strCurLabel);
    DDX_Text(pDX, IDC_ADSL_CURVES_MIN_LABEL, m_strMinLabel);
}

// GetWindowRect gives screen coordinates, while mouse points and painting use client coordinates,
// hence the conversion.
CRect CAdslCurvePage::ClientRectOf(int id) const {
    CRect rect;
    if (CWnd* control = GetDlgItem(id)) {
        control->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    return rect;
}

BOOL CAdslCurvePage::OnInitDialog() {
    CMDlgView::OnInitDialog();
    m_strMaxLabel = m_bSnr ? u"Max SNR:" : u"Max Bits:";
    m_strCurLabel = m_bSnr ? u"Cur. SNR:" : u"Cur. Bits:";
    m_strMinLabel = m_bSnr ? u"Min SNR:" : u"Min Bits:";
    if (CWnd* head = GetDlgItem(IDC_ADSL_CURVES_HEAD)) head->ShowWindow(SW_HIDE);
    // On the SNR page the receive legend is the one that stays visible.
    if (m_bSnr)
        for (CStatic* label : {&m_wndOptLegend, &m_wndTxLegend, &m_wndHandshake})
            label->ShowWindow(SW_HIDE);
    // Checked whatever the record holds; the other two boxes are checked below if their curve is
    // present.
    m_wndShowCur.SetCheck(BST_CHECKED);

    // A page without a container works with an empty body, unlike the export, which falls back to
    // version 5.
    const IsdnBytes body = m_pContainer ? BodyOf(m_pRecord, m_pContainer) : IsdnBytes{};
    const WORD type = IsdnWholeType(m_pRecord);
    m_contents = m_bSnr ? BuildAdslSnrCurves(body, type) : BuildAdslBitsCurves(body, type);
    m_bTone512 = m_contents.loaded && m_contents.tones == 512;
    m_Graph.m_strCaption = m_bSnr ? u"SNR/Tone" : u"Bits/Tone";
    if (m_contents.loaded) {
        if (m_contents.banded) SetAdslGraphBands(m_Graph, m_contents.plan);
        const CRect rect = ClientRectOf(IDC_ADSL_CURVES_GRAPH);
        // The value axis ends at 95 for SNR and at 15 for bits; 4.3125 is the tone spacing in kHz.
        m_Graph.SetScale(0, m_bSnr ? 95 : 15, UINT(ToneCount()), &rect, this, m_bSnr ? 1 : 0,
                         m_contents.seriesCount, 4.3125f);
        m_Graph.m_bBars[2] = FALSE;
        for (int series : {kAdslCurveMax, kAdslCurveCur, kAdslCurveMin}) {
            const AdslCurve& curve = m_contents.curves[series];
            if (!curve.present) continue;
            for (const AdslTonePoint& point : curve.points)
                m_Graph.AddValue(point.value, point.attribute, BYTE(series));
        }
        if (m_contents.curves[kAdslCurveMax].present) m_wndShowMax.SetCheck(BST_CHECKED);
        if (m_contents.curves[kAdslCurveMin].present) m_wndShowMin.SetCheck(BST_CHECKED);
        m_strOptLegend = m_contents.optLegend;
        m_strTxLegend = m_contents.txLegend;
        m_strRxLegend = m_contents.rxLegend;
    }
    if (m_bSnr) {
        // The SNR page names the record's own mode code (0 and 4 as such).
        const CString name = AdslBandModeName(m_contents.mode);
        // These texts replace the legends taken from the contents above, and are set even if
        // nothing was loaded.
        m_strOptLegend = u"Optional transmission range";
        m_strTxLegend = CString(u"Transmission range as ") + name;
        m_strRxLegend = CString(u"Receive range as ") + name;
    }

    // Measured once here; the click test and the colour keys use the stored rectangles later.
    m_rcGraph = ClientRectOf(IDC_ADSL_CURVES_GRAPH);
    SetAdslGraphLegends(*this, m_Graph);
    m_rcCheck[0] = ClientRectOf(IDC_ADSL_CURVES_SHOW_CUR);
    m_rcCheck[1] = ClientRectOf(IDC_ADSL_CURVES_SHOW_MAX);
    m_rcCheck[2] = ClientRectOf(IDC_ADSL_CURVES_SHOW_MIN);
    UpdateData(FALSE);
    return TRUE;
}

// Tones count from 1 but the values from 0, so tone 1 reads index 0. A tone out of range leaves
// the old texts standing.
void CAdslCurvePage::ShowToneValues(UINT tone) {
    if (tone < 1 || tone > UINT(ToneCount())) return;
    const size_t i = tone - 1;
    m_strTone.Format(u"%d", int(tone));
    // Tone 100 gives 431.2500.
    m_strKHz.Format(u"%.4f", tone * 4.3125);
    auto text = [&](int series) {
        const AdslCurve& curve = m_contents.curves[series];
        // A curve that is absent or ends before this tone shows dashes, so the other curves can
        // still be read.
        if (!curve.present || i >= curve.values.size()) return CString(u"---");
        CString out;
        if (m_bSnr)
            out.Format(u"%.1f dB", double(curve.values[i]));
        else
            out.Format(u"%d", int(curve.values[i]));
        return out;
    };
    m_strMax = text(kAdslCurveMax);
    m_strCur = text(kAdslCurveCur);
    m_strMin = text(kAdslCurveMin);
}

// Does not check the tone for the graph or for m_nCursor, so callers must pass 1 to ToneCount().
// The final UpdateData brings the new texts to the screen.
void CAdslCurvePage::MoveCursor(UINT tone) {
    ShowToneValues(tone);
    m_Graph.SetCursorTone(tone);
    m_nCursor = tone;
    UpdateData(FALSE);
}

void CAdslCurvePage::StepCursorLeft() {
    // Starting at 2 keeps the result at 1 or above.
    if (m_nCursor >= 2 && m_nCursor <= UINT(ToneCount())) MoveCursor(m_nCursor - 1);
}

void CAdslCurvePage::StepCursorRight() {
    // A cursor at 0 moves to tone 1; at the last tone nothing happens.
    if (m_nCursor < UINT(ToneCount())) MoveCursor(m_nCursor + 1);
}

void CAdslCurvePage::OnLButtonDown(UINT nFlags, CPoint point) {
    // The edges of the graph count as inside.
    if (point.x < m_rcGraph.left || point.x > m_rcGraph.right || point.y < m_rcGraph.top ||
        point.y > m_rcGraph.bottom)
        return;
    const int tone = AdslToneUnderClick(*this, m_Graph, point.x, ToneCount());
    // A click within the rectangle can still miss the tones, for instance beside the plotted
    // range.
    if (tone < 1 || tone > ToneCount()) return;
    MoveCursor(UINT(tone));
    CMDlgView::OnLButtonDown(nFlags, point);
}

// The flag is stored even if the graph has no window yet; redrawing is asked for only when it has
// one.
void CAdslCurvePage::ShowSeries(CButton& box, int series) {
    m_Graph.m_bShow[series] = box.GetCheck() == BST_CHECKED;
    if (!m_Graph.GetSafeHwnd()) return;
    m_Graph.UpdateWindow();
    m_Graph.InvalidateRect(nullptr, TRUE);
}

void CAdslCurvePage::OnShowCurrent() {
    ShowSeries(m_wndShowCur, kAdslCurveCur);
}
void CAdslCurvePage::OnShowMaximum() {
    ShowSeries(m_wndShowMax, kAdslCurveMax);
}
void CAdslCurvePage::OnShowMinimum() {
    ShowSeries(m_wndShowMin, kAdslCurveMin);
}

// Each key pairs a line in client coordinates with the id of the control that names it.
std::vector<MpColourKey> CAdslCurvePage::GetColourKeys() const {
    // A square of 9 pixels left of a check box's label, as a line as thick
    // as it is long; the minimum curve's key is a thin line.
    auto square = [](int left, int bottom, COLORREF colour, int nameId) {
        // With left at 108 and bottom at 50 the line runs from 106 to 115 at height 42 and is 9
        // thick.
        return MpColourKey{{left - 2, bottom - 8}, {left + 7, bottom - 8}, colour, 9, nameId};
    };
    const CRect& cur = m_rcCheck[0];
    const CRect& max = m_rcCheck[1];
    const CRect& min = m_rcCheck[2];
    std::vector<MpColourKey> keys;
    if (m_bSnr) {
        // The receive range's box beside its name.
        const CRect rx = ClientRectOf(IDC_ADSL_BAND_RECEIVE);
        const LONG middle = (rx.top + rx.bottom) / 2;
        // Length and thickness both equal the height of the label, which makes a square: a label
        // 12 high with its left edge at 60 gets one from 40 to 52.
        keys.push_back({{rx.left - 20, middle}, {rx.left - 20 + rx.Height(), middle}, kAdslReceiveBlue,
                        int(rx.Height()), IDC_ADSL_BAND_RECEIVE});
        keys.push_back(square(cur.right + 14, cur.bottom, kAdslReceiveBlue, IDC_ADSL_CURVES_CUR_LABEL));
    } else {
        // Current bits have two colours, one per direction. The squares start 12 pixels apart and
        // are 9 wide, which leaves 3 between them.
        keys.push_back(square(cur.right + 8, cur.bottom, kAdslTransmissionGreen, IDC_ADSL_CURVES_CUR_LABEL));
        keys.push_back(square(cur.right + 20, cur.bottom, kAdslReceiveBlue, IDC_ADSL_CURVES_CUR_LABEL));
    }
    keys.push_back(square(max.right + 14, max.bottom, kMaximumColour, IDC_ADSL_CURVES_MAX_LABEL));
    const int y = min.bottom - (m_bSnr ? 8 : 7);
    keys.push_back({{min.right + 5, y}, {min.right + 28, y}, kMinimumColour, 2, IDC_ADSL_CURVES_MIN_LABEL});
    return keys;
}

void CAdslCurvePage::OnPaint() {
    // The paint DC must be created even if nothing were drawn, as it validates the window;
    // otherwise WM_PAINT would keep coming.
    CPaintDC dc(this);
    MpPaintColourKeys(dc, GetColourKeys());
    PaintAdslBandKeys(*this, dc, m_Graph);
}

namespace {

// The curve columns of a record of one of the types, or in the count pass
// the tone count raised to its lines.
BOOL ExportCurveColumns(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount,
                        std::initializer_list<WORD> types) {
    const WORD type = IsdnWholeType(record);
    // A record of another type is no failure: it adds nothing and returns TRUE.
    if (std::find(types.begin(), types.end(), type) == types.end()) return TRUE;
    const IsdnBytes body = BodyOf(record, container);
    // No tone table means the count pass. Both passes use the same body and type, so the lines
    // counted belong to the columns appended later.
    if (!target.tones) {
        MpRaiseToneCount(target, toneCount, AdslCurveColumnLines(body, type));
        return TRUE;
    }
    return AppendAdslCurveColumns(*target.tones, body, type);
}

} // namespace

// Type 517 is the one type whose bits are exported here.
BOOL CAdslBits::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return ExportCurveColumns(target, record, container, toneCount, {517});
}

// Two record types supply SNR columns.
BOOL CAdslSnr::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return ExportCurveColumns(target, record, container, toneCount, {485, 518});
}

MP_PAGE_CLASS(CAdslBits, MpCreatePage<CAdslBits>, MpPlainFilter, CAdslBits::ExportCsv);
MP_PAGE_CLASS(CAdslSnr, MpCreatePage<CAdslSnr>, MpPlainFilter, CAdslSnr::ExportCsv);
// Both pages share one step function, which finds the page class by its cast.
MP_PAGE_CURSOR_STEP(CAdslBits, StepCurves);
MP_PAGE_CURSOR_STEP(CAdslSnr, StepCurves);
