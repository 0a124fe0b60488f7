/*
 * Builds the wire map page by decoding the page's record once, during dialog setup, and copying
 * the result into the graph control. The data flows one way, from record to CableMap to
 * m_wndGraph; a map that is not filled leaves the graph with only its area and pin rows.
 */
#include "cabletestpage.h"

#include "../isdn/isdnpage.h"
#include "cabletest_data.h"
#include "copperresource.h"
#include "mptypes.h"

IMPLEMENT_DYNCREATE(CCableTest, CMDlgGraphView)

CCableTest::CCableTest(CWnd* pParent) : CMDlgGraphView(IDD_CABLE_TEST, pParent) {}

CCableTest::~CCableTest() = default;

void CCableTest::DoDataExchange(CDataExchange* pDX) {
    CMDlgGraphView::DoDataExchange(pDX);
    // Attaches m_wndGraph to its window. The base OnInitDialog runs this exchange, so the graph
    // may be measured and filled only after that call.
    DDX_Control(pDX, IDC_COPPER_GRAPHIC, m_wndGraph);
}

BOOL CCableTest::OnInitDialog() {
    CMDlgGraphView::OnInitDialog();
    // The map is laid out in its control whatever the record holds, so an
    // empty map shows its labels and pin rows inside it.
    const RECT area = CopperControlArea(m_wndGraph);
    m_wndGraph.SetArea(&area, kCablePins);
    const CableMap map = DecodeCableTest(CopperPageRecord(*this));
    if (map.filled) {
        if (map.hasFarLabel) m_wndGraph.m_strFarLabel = map.farLabel;
        for (const CableWire& w : map.wires)
            m_wndGraph.AddWire(w.nearPin, w.farPin);
        for (const CableMarker& m : map.markers)
            m_wndGraph.AddFault(m.group, m.pinA, m.pinB, m.nearSide);
        if (map.hasError) m_wndGraph.SetErrorText(map.errorText);
        if (map.hasCaption) m_wndGraph.m_strDate = map.caption;
    }
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CCableTest, MpCreatePage<CCableTest>, MpPlainFilter, nullptr);
