/*
 * Shows a spectrum sweep as a graph of up to three traces with a cursor, read-out texts and check
 * boxes. OnInitDialog loads the record, fills the graph and stores the control rectangles that
 * mouse clicks and painting use later. Mouse, keys and the registered title step all end in
 * MoveCursor, which keeps the index, the texts and the graph's cursor in step. The check boxes
 * only switch what the graph draws; the sweep stays as loaded.
 */
#include "wlanspectrumpage.h"

#include "../../isdn/isdnpage.h"
#include "../mediaresource.h"
#include "measprotview.h"
#include "mptypes.h"

#include <cmath>

IMPLEMENT_DYNCREATE(CWlanSpectrumAnalyse, CMDlgView)

BEGIN_MESSAGE_MAP(CWlanSpectrumAnalyse, CMDlgView)
ON_WM_LBUTTONDOWN()
ON_WM_PAINT()
ON_BN_CLICKED(IDC_WLAN_SPECTRUM_CUR_CHECK, OnCurrentTraceCheck)
ON_BN_CLICKED(IDC_WLAN_SPECTRUM_MAX_CHECK, OnMaxTraceCheck)
ON_BN_CLICKED(IDC_WLAN_SPECTRUM_MIN_CHECK, OnMinTraceCheck)
ON_BN_CLICKED(IDC_WLAN_SPECTRUM_CHANNEL_CHECK, OnChannelLabelsCheck)
END_MESSAGE_MAP()

namespace {

// The graph's values: 0 stands for -136.0 dBm, 1275 for -8.5 dBm.
constexpr int kGraphTop = 1275, kLabelMin = -1360, kLabelMax = -85, kYStep = 255;
constexpr int kSpectrumKind = 10;
constexpr BYTE kUnitDbm = 11;
// Series in the graph and the trace colours' attributes.
constexpr BYTE kCurrent = 0, kMaximum = 1, kMinimum = 2;
constexpr UINT kAttrCurrent = 8, kAttrMaximum = 7, kAttrMinimum = 2;
constexpr COLORREF kSpectrumCurrentColour = RGB(150, 150, 255), kSpectrumMaximumColour = RGB(10, 10, 130),
                   kSpectrumMinimumColour = RGB(201, 0, 49), kSpectrumChannelColour = RGB(255, 255, 210);
// The plot starts this many pixels right of the graph's left edge.
constexpr int kClickOffset = 11;

struct Channel {
    const char16_t* name;
    int from, to;
};
// Label ranges in MHz, two either side of the channel's centre: channel 1 at 2412 gets 2410 to
// 2414. Channel 14 lies outside the 5 MHz raster, hence the gap before it.
constexpr Channel kChannels[] = {
    {u"1", 2410, 2414},  {u"2", 2415, 2419},  {u"3", 2420, 2424},  {u"4", 2425, 2429}, {u"5", 2430, 2434},
    {u"6", 2435, 2439},  {u"7", 2440, 2444},  {u"8", 2445, 2449},  {u"9", 2450, 2454}, {u"10", 2455, 2459},
    {u"11", 2460, 2464}, {u"12", 2465, 2469}, {u"13", 2470, 2474}, {u"14", 2482, 2486}};

void StepSpectrum(CMDlgView* page, int direction) {
    // The cast leaves other kinds of page alone. A negative direction steps left, any other right.
    if (auto* spectrum = dynamic_cast<CWlanSpectrumAnalyse*>(page))
        direction < 0 ? spectrum->StepCursorLeft() : spectrum->StepCursorRight();
}

// Registers the step handler during static initialisation, under the title id that the CSV export
// also uses.
const bool kStepRegistered = (MpRegisterTitleCursorStep(7341, StepSpectrum), true);

RECT ClientRectOf(CWnd& page, CWnd& child) {
    RECT r{};
    // A control without a window gives an empty rectangle.
    if (!child.GetSafeHwnd()) return r;
    child.GetWindowRect(&r);
    page.ScreenToClient(&r);
    return r;
}

} // namespace

CWlanSpectrumAnalyse::CWlanSpectrumAnalyse(CWnd* pParent) : CMDlgView(IDD_WLAN_SPECTRUM, pParent) {
    (void)kStepRegistered;
}

CWlanSpectrumAnalyse::~CWlanSpectrumAnalyse() = default;

void CWlanSpectrumAnalyse::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WLAN_SPECTRUM_GRAPH, m_graph);
    // The four read-out strings reach the screen only through UpdateData(FALSE); setting the
    // members alone changes nothing visible.
    DDX_Text(pDX, IDC_WLAN_SPECTRUM_FREQUENCY, m_strFrequency);
    DDX_Text(pDX, IDC_WLAN_SPECTRUM_CUR, m_strCurrent);
    DDX_Text(pDX, IDC_WLAN_SPECTRUM_MAX, m_strMaximum);
    DDX_Text(pDX, IDC_WLAN_SPECTRUM_MIN, m_strMinimum);
    DDX_Control(pDX, IDC_WLAN_SPECTRUM_CUR_LABEL, m_wndCurLabel);
    DDX_Control(pDX, IDC_WLAN_SPECTRUM_MAX_LABEL, m_wndMaxLabel);
    DDX_Control(pDX, IDC_WLAN_SPECTRUM_MIN_LABEL, m_wndMinLabel);
    DDX_Control(pDX, IDC_WLAN_SPECTRUM_CHANNEL_LABEL, m_wndChannelLabel);
    DDX_Control(pDX, IDC_WLAN_SPECTRUM_CUR_CHECK, m_wndCurCheck);
    DDX_Control(pDX, IDC_WLAN_SPECTRUM_MAX_CHECK, m_wndMaxCheck);
    DDX_Control(pDX, IDC_WLAN_SPECTRUM_MIN_CHECK, m_wndMinCheck);
    DDX_Control(pDX, IDC_WLAN_SPECTRUM_CHANNEL_CHECK, m_wndChannelCheck);
}

BOOL CWlanSpectrumAnalyse::OnInitDialog() {
    CMDlgView::OnInitDialog();
    for (CButton* box : {&m_wndCurCheck, &m_wndMaxCheck, &m_wndMinCheck, &m_wndChannelCheck})
        box->SetCheck(BST_CHECKED);
    for (const Channel& c : kChannels)
        m_graph.AddRangeLabel(CString(c.name), c.from, c.to);
    m_graph.m_bRangeLabels = TRUE;
    // Without a container the reader gets a null record and version 5, so the container is not
    // touched.
    const CMpRecordReader record(reinterpret_cast<const BYTE*>(m_pContainer ? m_pRecord : nullptr),
                                 m_pContainer ? m_pContainer->GetVersion() : 5);
    m_bLoaded = LoadWlanSpectrum(record, m_sweep);
    if (m_bLoaded) FillGraph();
    // The rectangles are taken once, in the page's client coordinates. Code that moves these
    // controls later has to take them again, or clicks and colour marks will miss.
    m_rcGraph = ClientRectOf(*this, m_graph);
    m_rcCurLabel = ClientRectOf(*this, m_wndCurLabel);
    m_rcMaxLabel = ClientRectOf(*this, m_wndMaxLabel);
    m_rcMinLabel = ClientRectOf(*this, m_wndMinLabel);
    m_rcChannelLabel = ClientRectOf(*this, m_wndChannelLabel);
    UpdateData(FALSE);
    return TRUE;
}

void CWlanSpectrumAnalyse::FillGraph() {
    // Values are appended, so a second call would add the sweep twice; a filled first series ends
    // it here.
    if (m_graph.m_aLines[0].GetSize() != 0) return;
    // Measured here because m_rcGraph is set only after this call in OnInitDialog.
    RECT rect = ClientRectOf(*this, m_graph);
    // The cursor marks series 0 to the last trace present; the graph skips
    // an empty maximum series among them.
    const BYTE flags = m_sweep.flags;
    // The minimum is series 2, so its presence needs a count of 3 even when the maximum is
    // missing.
    const UINT cursorSeries = (flags & kWlanSpectrumMin) ? 3 : (flags & kWlanSpectrumMax) ? 2 : 1;
    m_graph.SetScale(0, kGraphTop, kLabelMin, kLabelMax, cursorSeries, &rect, this);
    m_nPoints = kWlanSpectrumPoints;
    m_graph.SetXAxis(kWlanSpectrumPoints, kSpectrumKind, 1.0f);
    m_graph.m_bZoomMark = FALSE;
    m_graph.m_axisX = WlanSpectrumXAxis(m_sweep);
    m_graph.m_axisY = tagScopeAxis{kLabelMin, kLabelMax, WORD(kYStep), 10, kUnitDbm};
    m_graph.m_nYLabelStep = kYStep;
    auto add = [this](BYTE series, UINT attribute) {
        for (unsigned i = 0; i < m_nPoints; ++i) {
            const DWORD v = WlanSpectrumGraphValue(m_sweep.levels[series][i]);
            m_graph.AddLineValue(v, attribute, series);
        }
    };
    add(kCurrent, kAttrCurrent);
    // Traces whose flag is clear are left out, so their series stay empty.
    if (flags & kWlanSpectrumMin) add(kMinimum, kAttrMinimum);
    if (flags & kWlanSpectrumMax) add(kMaximum, kAttrMaximum);
}

void CWlanSpectrumAnalyse::UpdateCursorTexts(unsigned index) {
    // Guards the level arrays, which have exactly kWlanSpectrumPoints places.
    if (!m_bLoaded || index >= kWlanSpectrumPoints) return;
    m_strFrequency = WlanSpectrumFrequencyText(m_sweep, index);
    // The texts come from the sweep, not from the graph values, so a level drawn at the plot's
    // edge still reads with its true number.
    m_strCurrent = WlanSpectrumLevelText(m_sweep.levels[kCurrent][index]);
    // Without the flag the string keeps its former content; no dashes are written for a missing
    // trace.
    if (m_sweep.flags & kWlanSpectrumMax)
        m_strMaximum = WlanSpectrumLevelText(m_sweep.levels[kMaximum][index]);
    if (m_sweep.flags & kWlanSpectrumMin)
        m_strMinimum = WlanSpectrumLevelText(m_sweep.levels[kMinimum][index]);
}

void CWlanSpectrumAnalyse::MoveCursor(unsigned index) {
    m_nCursor = index;
    UpdateCursorTexts(index);
    // The graph is given the position counted from 1, while m_nCursor counts from 0.
    m_graph.SetCursorTone(index + 1);
    UpdateData(FALSE);
}

void CWlanSpectrumAnalyse::StepCursorLeft() {
    // The test for at least 1 keeps the unsigned index from wrapping below 0.
    if (m_bLoaded && m_nCursor >= 1 && m_nCursor <= m_nPoints) MoveCursor(m_nCursor - 1);
}

void CWlanSpectrumAnalyse::StepCursorRight() {
    // The last index reached is m_nPoints - 1.
    if (m_bLoaded && m_nCursor + 1 < m_nPoints) MoveCursor(m_nCursor + 1);
}

void CWlanSpectrumAnalyse::OnLButtonDown(UINT nFlags, CPoint point) {
    // Clicks count only inside the graph, and only once it has a positive step, which is the
    // divisor below.
    if (m_bLoaded && point.x >= m_rcGraph.left && point.x <= m_rcGraph.right && point.y >= m_rcGraph.top &&
        point.y <= m_rcGraph.bottom && m_graph.m_fXStep > 0) {
        const long offset = long(point.x) - m_graph.m_nPlotLeft - kClickOffset;
        // Left of the first point nothing happens; without this test, truncation would turn a
        // small negative quotient into point 0.
        if (offset >= 0) {
            // With the plot's left edge at 100 and a step of 2.5, a click at x 136 has offset 25
            // and selects point 10.
            const double index = std::trunc(double(offset) / double(m_graph.m_fXStep));
            // Compares as double before the cast, so a click right of the last point is ignored.
            if (index < double(m_nPoints)) MoveCursor(unsigned(index));
        }
    }
    CMDlgView::OnLButtonDown(nFlags, point);
}

BOOL CWlanSpectrumAnalyse::OnCommand(WPARAM wParam, LPARAM lParam) {
    return OnCommandIgnoreEnter(wParam, lParam);
}

BOOL CWlanSpectrumAnalyse::PreTranslateMessage(MSG* pMsg) {
    // Ctrl+Left/Right inside the page step here and go no further, so that
    // the view's own handling of the keys does not step a second time.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_LEFT || pMsg->wParam == VK_RIGHT) &&
        (::GetKeyState(VK_CONTROL) & 0x8000)) {
        pMsg->wParam == VK_LEFT ? StepCursorLeft() : StepCursorRight();
        // The key is used up even when the cursor already stands at the end and does not move.
        return TRUE;
    }
    return CMDlgView::PreTranslateMessage(pMsg);
}

std::vector<MpColourKey> CWlanSpectrumAnalyse::GetColourKeys() const {
    auto mark = [](const RECT& label, COLORREF colour, int id) {
        return MpColourKey{{label.left - 32, label.bottom - 7}, {label.left - 8, label.bottom - 7}, colour, 2, id};
    };
    // The channel box is a line as thick as its label is high.
    const RECT& c = m_rcChannelLabel;
    // A label from 100 to 114 gives a line at 107 with a width of 14.
    const LONG middle = (c.top + c.bottom) / 2;
    return {mark(m_rcCurLabel, kSpectrumCurrentColour, IDC_WLAN_SPECTRUM_CUR_LABEL),
            mark(m_rcMaxLabel, kSpectrumMaximumColour, IDC_WLAN_SPECTRUM_MAX_LABEL),
            mark(m_rcMinLabel, kSpectrumMinimumColour, IDC_WLAN_SPECTRUM_MIN_LABEL),
            MpColourKey{{c.left - 32, middle},
                        {c.left - 8, middle},
                        kSpectrumChannelColour,
                        int(c.bottom - c.top),
                        IDC_WLAN_SPECTRUM_CHANNEL_LABEL}};
}

void CWlanSpectrumAnalyse::OnPaint() {
    CPaintDC dc(this);
    const COLORREF oldBk = dc.GetBkColor();
    const std::vector<MpColourKey> keys = GetColourKeys();
    for (const MpColourKey& key : keys) {
        // The channel key is drawn below as a filled box, since a solid pen that thick would add
        // round ends.
        if (key.nameId == IDC_WLAN_SPECTRUM_CHANNEL_LABEL) continue;
        CPen pen(PS_SOLID, key.width, key.colour);
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(key.from.x, key.from.y);
        dc.LineTo(key.to.x, key.to.y);
        // The pen must leave the device context before its destructor deletes it at the end of the
        // pass.
        dc.SelectObject(old);
    }
    const RECT box{m_rcChannelLabel.left - 32, m_rcChannelLabel.top, m_rcChannelLabel.left - 8,
                   m_rcChannelLabel.bottom};
    dc.FillSolidRect(&box, kSpectrumChannelColour);
    // FillSolidRect changes the background colour, so the saved one is put back.
    dc.SetBkColor(oldBk);
}

void CWlanSpectrumAnalyse::ShowSeries(CButton& box, BOOL& shown) {
    // shown refers to a flag inside the graph, so it takes effect with the redraw requested next.
    shown = box.GetCheck() == BST_CHECKED;
    if (m_graph.GetSafeHwnd()) m_graph.InvalidateRect(nullptr, TRUE);
}

void CWlanSpectrumAnalyse::OnCurrentTraceCheck() {
    ShowSeries(m_wndCurCheck, m_graph.m_bShowLine[kCurrent]);
}
void CWlanSpectrumAnalyse::OnMaxTraceCheck() {
    ShowSeries(m_wndMaxCheck, m_graph.m_bShowLine[kMaximum]);
}
void CWlanSpectrumAnalyse::OnMinTraceCheck() {
    ShowSeries(m_wndMinCheck, m_graph.m_bShowLine[kMinimum]);
}
void CWlanSpectrumAnalyse::OnChannelLabelsCheck() {
    ShowSeries(m_wndChannelCheck, m_graph.m_bRangeLabels);
}

MP_PAGE_CLASS(CWlanSpectrumAnalyse, MpCreatePage<CWlanSpectrumAnalyse>, MpPlainFilter,
              IsdnCsvExport<ExportWlanSpectrumCsv>);
