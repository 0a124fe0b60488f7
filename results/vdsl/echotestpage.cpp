#include "echotestpage.h"

#include "../graphs/graph_palette.h"
#include "../linequal/linequalresource.h"
#include "mpstrings.h"
#include "mptypes.h"
#include "vdslresource.h"

#include "mfc/file_failure.h"

#include <afxdlgs.h>

namespace {

// template, overview, zoom, (no single value readout), no x unit label, the
// page's own decoder, no legend squares in the zoom graph; the readouts name
// the point index at the frequency of tone index + 1.
const ToneGraphFrame kEchoFrame{
    IDD_XDSL_ECHO_TEST, IDC_ECHO_OVERVIEW, IDC_ECHO_ZOOM, 0, false, nullptr, false, kPointIndex};

const int kValueIds[kEchoCurves] = {IDC_ECHO_REVERB, IDC_ECHO_MIDDLE, IDC_ECHO_QUIET};
const int kStatusIds[kEchoCurves] = {IDC_ECHO_STATUS_REVERB, IDC_ECHO_STATUS_MIDDLE, IDC_ECHO_STATUS_QUIET};
const int kCauseIds[kEchoCurves] = {IDC_ECHO_CAUSE_REVERB, IDC_ECHO_CAUSE_MIDDLE, IDC_ECHO_CAUSE_QUIET};

} // namespace

IMPLEMENT_DYNCREATE(CXdslEchoTest, CTraceGraphPage)

BEGIN_MESSAGE_MAP(CXdslEchoTest, CTraceGraphPage)
ON_CONTROL_RANGE(BN_CLICKED, IDC_ECHO_SHOW_REVERB, IDC_ECHO_SHOW_QUIET, OnCheckTrace)
ON_BN_CLICKED(IDC_ECHO_CSV, OnButtonCsv)
END_MESSAGE_MAP()

// The legend lines run from 40 to 10 pixels left of the value readouts:
// in the gap between the curves' names and their values, clear of both.
CXdslEchoTest::CXdslEchoTest(CWnd* parent)
    : CTraceGraphPage(kEchoFrame,
                      {{IDC_ECHO_REVERB, IDC_ECHO_SHOW_REVERB, 0, graph_palette::kGreen, 40, 10},
                       {IDC_ECHO_MIDDLE, IDC_ECHO_SHOW_MIDDLE, 1, graph_palette::kBlue, 40, 10},
                       {IDC_ECHO_QUIET, IDC_ECHO_SHOW_QUIET, 2, graph_palette::kRed, 40, 10}},
                      parent),
      m_strMiddleLabel(u"Medley") {}

BOOL CXdslEchoTest::OnInitDialog() {
    CTraceGraphPage::OnInitDialog();
    // Without curves both graphs still span the test's points, the overview
    // across its placeholder's width (not a bare axis) and the zoom graph in
    // windows that move with the overview's. No tone counts for clicks and
    // readouts then.
    if (!m_echo.loaded) {
        const ToneGraphData& d = GetData();
        m_wndOverview.SetXAxis(kEchoPoints, d.overviewKind, d.kHzPerTone);
        m_wndZoom.SetXAxis(kEchoPoints, kToneWindow, UINT(d.zoomKind), d.kHzPerTone);
    }
    for (size_t k = 0; k < kEchoCurves; ++k)
        TraceBox(k).SetCheck(BST_CHECKED);
    return TRUE;
}

ToneGraphData CXdslEchoTest::Decode(const CMpRecordReader& record, WORD storedType) {
    m_echo = DecodeEchoRecord(record, storedType);
    if (m_echo.loaded) {
        if (m_echo.collision) m_strMiddleLabel = MpLoadString(7366);
        for (size_t k = 0; k < kEchoCurves; ++k) {
            m_strStatus[k].Format(u"%d", int(m_echo.curves[k].status));
            m_strCause[k] = EchoCauseText(m_echo.curves[k].cause);
        }
    }
    return EchoGraph(m_echo);
}

void CXdslEchoTest::ExchangeReadouts(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_TONE_KHZ, m_strFrequency);
    DDX_Text(pDX, IDC_TONE_TONE, m_strTone);
    for (size_t k = 0; k < kEchoCurves; ++k) {
        DDX_Text(pDX, kValueIds[k], m_strCurves[k]);
        DDX_Text(pDX, kStatusIds[k], m_strStatus[k]);
        DDX_Text(pDX, kCauseIds[k], m_strCause[k]);
    }
    DDX_Text(pDX, IDC_ECHO_LABEL_MIDDLE, m_strMiddleLabel);
}

void CXdslEchoTest::ShowToneValues(UINT n) {
    if (!m_echo.loaded || n >= kEchoPoints) return;
    m_strTone.Format(u"%d", int(n));
    m_strFrequency = EchoFrequencyText(n);
    for (size_t k = 0; k < kEchoCurves; ++k)
        m_strCurves[k] = EchoSampleText(m_echo.curves[k].samples[n]);
}

void CXdslEchoTest::OnButtonCsv() {
    WriteCsvFile();
}

bool CXdslEchoTest::WriteCsvFile() {
    CFileDialog dialog(FALSE, u"csv", nullptr, OFN_OVERWRITEPROMPT,
                       u"Csv Files (*.csv)|*.csv|All Files (*.*)|*.*||", this);
    if (dialog.DoModal() != IDOK) return false;
    const CString path = dialog.GetPathName();
    if (!WriteEchoCsvFile(path.GetString(), m_echo)) {
        // Which file and why, in front of the window the export was asked in;
        // a file that was there keeps its contents.
        ShowFileFailure(this, LONG(::GetLastError()), path);
        return false;
    }
    return true;
}

// Its own tab (the factory's rows of 196 and 218); no CSV in the protocol's
// export.
MP_PAGE_CLASS(CXdslEchoTest, MpCreatePage<CXdslEchoTest>, MpPlainFilter, nullptr);
