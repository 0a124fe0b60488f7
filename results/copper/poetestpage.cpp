/*
 * Fills the PoE page once, when its dialog starts. OnInitDialog decodes the page's record into a
 * PoeView, then passes the grid to m_wndGrid and the texts, wire states and error to m_wndGraph.
 * Both controls must already be attached through DoDataExchange by then. The macro at the end ties
 * the page to its creator, filter and CSV exporter.
 */
#include "poetestpage.h"

#include "../isdn/isdnpage.h"
#include "copperpage.h"
#include "copperresource.h"
#include "mptypes.h"
#include "poetest_data.h"

IMPLEMENT_DYNCREATE(CPoeTest, CMDlgGraphView)

CPoeTest::CPoeTest(CWnd* pParent) : CMDlgGraphView(IDD_POE_TEST, pParent) {}

CPoeTest::~CPoeTest() = default;

void CPoeTest::DoDataExchange(CDataExchange* pDX) {
    CMDlgGraphView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COPPER_GRAPHIC, m_wndGraph);
    DDX_Control(pDX, IDC_POE_GRID, m_wndGrid);
}

BOOL CPoeTest::OnInitDialog() {
    CMDlgGraphView::OnInitDialog();
    const PoeView view = DecodePoeTest(CopperPageRecord(*this));
    FillIsdnGrid(m_wndGrid, view.grid);
    // The drawing is laid out in its control whatever the record holds, so
    // an empty one shows its labels and wires inside it.
    const RECT area = CopperControlArea(m_wndGraph);
    m_wndGraph.SetArea(&area, kPoeWires);
    // wireStates has no default initialiser in PoeView, so it is read only for a filled view.
    if (view.filled) {
        const auto set = [](CString& label, const CString& text) {
            if (!text.IsEmpty()) label = text;
        };
        set(m_wndGraph.m_strClass, view.classText);
        set(m_wndGraph.m_strMode, view.modeText);
        set(m_wndGraph.m_strVoltage, view.voltageText);
        set(m_wndGraph.m_strPower, view.powerText);
        // The view counts wires from 0 and the drawing from 1: wireStates[0] goes to wire 1.
        for (UINT n = 0; n < kPoeWires; ++n)
            if (view.wireStates[n] >= 0) m_wndGraph.SetWireState(n + 1, BYTE(view.wireStates[n]));
        if (view.hasError) m_wndGraph.SetErrorText(view.errorText);
    }
    SizeLabelValueGrid(m_wndGrid, 397);
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CPoeTest, MpCreatePage<CPoeTest>, MpPlainFilter, IsdnCsvExport<ExportPoeTestCsv>);
