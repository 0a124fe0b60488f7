/*
 * Shows the bits and the SNR of each tone as two graphs with a common cursor and a text readout.
 * OnInitDialog decodes the group's combined block once, feeds the graphs and keeps the values in
 * m_abBits and m_afSnr. Clicks and cursor steps later read those arrays, not the record. Both
 * kinds of movement end in MoveCursor, which keeps the readout, the two graph cursors and
 * m_nCursorTone in step.
 */
#include "graphspage.h"

#include "adslresource.h"
#include "bandgraph.h"
#include "hmp5.h"
#include "bits_data.h"
#include "pages/mpcursorsteps.h"
#include "mptypes.h"
#include "pertone_data.h"
#include "tonegrid_data.h"

IMPLEMENT_DYNAMIC(CGraphs, CMDlgView)

BEGIN_MESSAGE_MAP(CGraphs, CMDlgView)
ON_WM_LBUTTONDOWN()
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// The combined block: built flag, configured mode, detected mode, first
// downstream tone, 256 bytes of bits, 512 SNR values.
constexpr size_t kBlockLength = 1284, kSnrValues = 260;

// Whether the record is one of the container's own records (and not the
// group's combined block, which lives outside the container).
bool IsContainerRecord(CHmp5* container, const tagMpRecord* record) {
    // Compares addresses, not contents, while walking the container from its first record. A null
    // container or record counts as not contained.
    if (!container || !record) return false;
    for (BYTE* p = container->NextRecord(nullptr); p; p = container->NextRecord(p))
        if (reinterpret_cast<const tagMpRecord*>(p) == record) return true;
    return false;
}

// Does nothing for a page of another class. A direction of 0 steps right, like a positive one.
void StepGraphs(CMDlgView* page, int direction) {
    if (auto* graphs = dynamic_cast<CGraphs*>(page))
        direction < 0 ? graphs->StepCursorLeft() : graphs->StepCursorRight();
}

} // namespace

CGraphs::CGraphs(CWnd* pParent) : CMDlgView(IDD_ADSL_GRAPHS, pParent) {}

void CGraphs::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ADSL_GRAPHS_BITS, m_BitsGraph);
    DDX_Control(pDX, IDC_ADSL_GRAPHS_SNR, m_SnrGraph);
    DDX_Text(pDX, IDC_ADSL_BAND_RECEIVE, m_strRxLegend);
    DDX_Text(pDX, IDC_ADSL_BAND_TRANSMISSION, m_strTxLegend);
    DDX_Text(pDX, IDC_ADSL_BAND_OPTIONAL, m_strOptLegend);
    DDX_Text(pDX, IDC_ADSL_TONE_KHZ, m_strKHz);
    DDX_Text(pDX, IDC_ADSL_TONE, m_strTone);
    DDX_Text(pDX, IDC_ADSL_GRAPHS_BITS_VALUE, m_strBits);
    DDX_Text(pDX, IDC_ADSL_GRAPHS_SNR_VALUE, m_strSnr);
}

BOOL CGraphs::OnInitDialog() {
    CMDlgView::OnInitDialog();
    // The page reads the group's 1284-byte block; a container record handed
    // in its place is shorter and is not read as one.
    BYTE* block = IsContainerRecord(m_pContainer, m_pRecord) ? nullptr : reinterpret_cast<BYTE*>(m_pRecord);
    // Without a block the view is empty, and the graphs below get their scale but no values.
    const IsdnBytes g = block ? IsdnBytes{block, kBlockLength} : IsdnBytes{};
    // The block's detected mode is replaced in place by the derived one.
    const int mode = DeriveAdslBandMode(g.Byte(1), g.Byte(2), AdslModeDerivation::FromConfiguredGraphs);
    // This writes into the caller's block, so later readers see the derived mode. A negative
    // result means none was derived and leaves the byte alone.
    if (block && mode >= 0) block[2] = BYTE(mode);
    const AdslBitsContents bits =
        AdslBitsWithPlan(g.Sub(4, 256), g.Byte(1), mode, g.Byte(3), AdslModeDerivation::FromConfiguredGraphs);
    // ToneCount depends on this flag, and with it every range check of the cursor.
    m_bTone512 = bits.tones == 512;
    CRect rect;
    if (CWnd* placeholder = GetDlgItem(IDC_ADSL_GRAPHS_BITS)) {
        placeholder->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    m_BitsGraph.SetScale(0, 15, UINT(bits.tones), &rect, this, 0, 1, 4.3125f);
    m_BitsGraph.m_strCaption = u"Bits/Tone";
    m_SnrGraph.SetScale(0, 95, UINT(bits.tones), &rect, this, 5, 1, 4.3125f);
    m_SnrGraph.m_strCaption = u"SNR/Tone";
    if (block) {
        SetAdslGraphBands(m_BitsGraph, bits.plan);
        for (int i = 0; i < bits.tones; ++i) {
            const AdslTonePoint& point = bits.points[size_t(i)];
            m_BitsGraph.AddValue(point.value, point.attribute, 0);
            m_abBits[i] = BYTE(point.value);
            // SNR values are two bytes each behind the bits: tone index 511 is at 260 + 1022 =
            // 1282, the last word of the 1284-byte block.
            const WORD raw = g.Word(kSnrValues + 2 * size_t(i));
            const AdslToneValue v = DecodeAdslTone(AdslToneEncoding::Snr16, raw);
            // A missing SNR is kept as 0.0 and told apart only by attribute 4 in the graph. The
            // graph drops the fraction, while the readout keeps it: 23.5 would be plotted as 23.
            m_afSnr[i] = v.present ? float(v.value) : 0.0f;
            m_SnrGraph.AddValue(UINT(m_afSnr[i]), v.present ? 1 : 4, 0);
        }
        m_strOptLegend = bits.optLegend;
        m_strTxLegend = bits.txLegend;
        m_strRxLegend = bits.rxLegend;
    }
    // The click rectangle spans both graphs and the 40 pixels between them.
    if (m_BitsGraph.GetSafeHwnd()) m_BitsGraph.GetClientRect(&m_rcHit);
    if (m_SnrGraph.GetSafeHwnd()) m_SnrGraph.GetClientRect(&m_rcGraph2);
    // Client rectangles start at 0, so the bottoms are heights: two graphs of 150 pixels give 150
    // + 150 + 40 = 340.
    m_rcHit.bottom += m_rcGraph2.bottom + 40;
    SetAdslGraphLegends(*this, m_BitsGraph);
    UpdateData(FALSE);
    return TRUE;
}

// Tones count from 1, the arrays from 0. Tone 100 reads index 99 and shows 431.2500 kHz. Only the
// strings change here; the caller has to run UpdateData.
void CGraphs::ShowToneValues(int tone) {
    if (tone < 1 || tone > ToneCount()) return;
    m_strTone.Format(u"%d", tone);
    m_strKHz.Format(u"%.4f", tone * 4.3125);
    m_strBits.Format(u"%d", int(m_abBits[tone - 1]));
    m_strSnr.Format(u"%.1f dB", double(m_afSnr[tone - 1]));
}

// Expects a tone from 1 to ToneCount(), which its callers check: ShowToneValues ignores others,
// but the cursors would still be set.
void CGraphs::MoveCursor(UINT tone) {
    ShowToneValues(int(tone));
    m_BitsGraph.SetCursorTone(tone);
    m_SnrGraph.SetCursorTone(tone);
    m_nCursorTone = tone;
    UpdateData(FALSE);
}

// The cursor tone is 0 until the first move, so a step left then does nothing, while a step right
// goes to tone 1.
void CGraphs::StepCursorLeft() {
    if (m_nCursorTone >= 2 && m_nCursorTone <= UINT(ToneCount())) MoveCursor(m_nCursorTone - 1);
}

void CGraphs::StepCursorRight() {
    if (m_nCursorTone < UINT(ToneCount())) MoveCursor(m_nCursorTone + 1);
}

void CGraphs::OnLButtonDown(UINT nFlags, CPoint point) {
    if (point.x < m_rcHit.left || point.x > m_rcHit.right || point.y < m_rcHit.top ||
        point.y > m_rcHit.bottom)
        return;
    // Both graphs share the bits graph's columns.
    const int tone = AdslToneUnderClick(*this, m_BitsGraph, point.x, ToneCount());
    if (tone < 1 || tone > ToneCount()) return;
    MoveCursor(UINT(tone));
    CMDlgView::OnLButtonDown(nFlags, point);
}

void CGraphs::OnPaint() {
    CMDlgView::OnPaint();
    {
        // The inner scope releases the DC before the graphs are redrawn. They come last and at
        // once (RDW_UPDATENOW), after the page's own painting.
        CClientDC dc(this);
        PaintAdslBandKeys(*this, dc, m_BitsGraph);
    }
    for (CADSLGraphic* graph : {&m_BitsGraph, &m_SnrGraph})
        if (graph->GetSafeHwnd())
            graph->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

MP_NAMED_CREATOR("CGraphs", MpCreatePage<CGraphs>);
MP_PAGE_CURSOR_STEP(CGraphs, StepGraphs);
