/*
 * Shows the service tests in spreadsheet grids and hands their records to the CSV writers. Path
 * MTU, text browser and port check give their base page a source that pairs IpRecordBody with a
 * decoder, so the pages themselves hold no record offsets; the port check adds its port table once
 * the base has initialised. The IPv6 trace route builds on CMDlgView instead and sets up, fills
 * and finishes its grids in that order. The static exports decode from the record again and need
 * no open page.
 */
#include "servicetestpages.h"

#include "../iptest/traceroute_data.h"
#include "../iptest/traceroutepage.h"
#include "ipserviceresource.h"
#include "servicetests_data.h"

namespace {

constexpr IpTwoGridSource kPathMtuSource{kIpNoOldType, IpRecordBody, DecodePathMtu};
constexpr IpTwoGridSource kTextBrowserSource{kIpNoOldType, IpRecordBody, DecodeTextBrowser};
constexpr IpTwoGridSource kPortCheckSource{kIpNoOldType, IpRecordBody, DecodePortCheck};

} // namespace

CPathMtuTest::CPathMtuTest(CWnd* pParent)
    : CIpTwoGridPage(IDD_IPS_PATH_MTU, pParent, IDC_IPS_SETTINGS_GRID, IDC_IPS_TEST_RESULT_GRID, 150, 397,
                     kPathMtuSource) {}

BOOL CPathMtuTest::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WritePathMtuCsv>>(target, record, container, toneCount);
}

CWebBrowser::CWebBrowser(CWnd* pParent)
    : CIpTwoGridPage(IDD_IPS_TEXT_BROWSER, pParent, IDC_IPS_SETTINGS_GRID, IDC_IPS_TEST_RESULT_GRID, 150, 397,
                     kTextBrowserSource) {}

BOOL CWebBrowser::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteTextBrowserCsv>>(target, record, container, toneCount);
}

CPortcheck::CPortcheck(CWnd* pParent)
    : CIpTwoGridPage(IDD_IPS_PORT_CHECK, pParent, IDC_IPS_SETTINGS_GRID, IDC_IPS_TEST_RESULT_GRID, 150, 397,
                     kPortCheckSource) {}

void CPortcheck::DoDataExchange(CDataExchange* pDX) {
    CIpTwoGridPage::DoDataExchange(pDX);
    // OnInitDialog writes into m_gridPorts, so this binding has to be in place before it gets that
    // far.
    DDX_Control(pDX, IDC_IPS_PORT_GRID, m_gridPorts);
}

BOOL CPortcheck::OnInitDialog() {
    CIpTwoGridPage::OnInitDialog();
    m_gridPorts.SetListMode(TRUE);
    m_gridPorts.SetColumnCount(5);
    // Both starting rows are headings: row 0 names the protocol, row 1 the direction. Port rows
    // are appended below them, the first at row 2.
    m_gridPorts.SetRowCount(2);
    m_gridPorts.SetFixedRowCount(2);
    m_gridPorts.SetItemText(0, 0, CString(u"Port"));
    m_gridPorts.SetItemText(0, 1, CString(u"TCP"));
    m_gridPorts.SetItemText(0, 3, CString(u"UDP"));
    // Columns 1 and 3 start the TCP and the UDP pair; this order must match PortCheckPort::states,
    // since state s lands in column s + 1.
    for (int c : {1, 3}) {
        m_gridPorts.SetItemText(1, c, CString(u"Outgoing"));
        m_gridPorts.SetItemText(1, c + 1, CString(u"Incoming"));
    }
    // PortCheckPorts does not look at the record type, so the test has to stand here. Without a
    // container or with another type the table keeps only its headings.
    if (m_pContainer && IpWholeType(m_pRecord) == MP_PORT_CHECK_TYPE) {
        for (const PortCheckPort& port : PortCheckPorts(IpRecordBody(m_pRecord, m_pContainer->GetVersion()))) {
            const int row = m_gridPorts.GetRowCount();
            m_gridPorts.SetRowCount(row + 1);
            m_gridPorts.SetItemText(row, 0, IpUnsigned(port.port));
            for (int s = 0; s < 4; ++s) {
                m_gridPorts.SetItemText(row, s + 1, PortStateText(port.states[s]));
                // Left unset on purpose: PortStateColour writes it only when it returns true, and
                // only then is it read.
                COLORREF colour;
                if (PortStateColour(port.states[s], &colour)) m_gridPorts.SetItemBkColour(row, s + 1, colour);
            }
        }
    }
    m_gridPorts.SetRowHeights(18);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CPortcheck::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WritePortCheckCsv>>(target, record, container, toneCount);
}

CTraceRouteV6::CTraceRouteV6(CWnd* pParent) : CMDlgView(IDD_IPS_TRACEROUTE_V6, pParent) {}

void CTraceRouteV6::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_IPS_TRACE_CONFIG_GRID, m_gridConfig);
    DDX_Control(pDX, IDC_IPS_TRACE_DNS_GRID, m_gridDns);
    DDX_Control(pDX, IDC_IPS_TRACE_HOP_GRID, m_gridHops);
}

BOOL CTraceRouteV6::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetupIpGrid(m_gridConfig, {IpText(IDS_IP_PARAMETER), IpText(IDS_IP_VALUE)});
    SetupIpGrid(m_gridDns, {IpText(IDS_IP_PARAMETER), IpText(IDS_IP_VALUE)});
    SetupTraceRouteHopGrid(m_gridHops);
    // The record is read only when there is a container, which supplies the version IpRecordBody
    // needs; otherwise type 0 and an empty body go to the decoder.
    const WORD type = m_pContainer ? IpWholeType(m_pRecord) : 0;
    const IpBytes body = m_pContainer ? IpRecordBody(m_pRecord, m_pContainer->GetVersion()) : IpBytes{};
    // A foreign type is turned into 0 before decoding. The grids are still filled from whatever
    // rows come back, so the page follows one path with and without a usable record.
    const TraceRouteRows rows =
        DecodeTraceRoute(body, type == MP_TRACE_ROUTE_V6_TYPE ? type : 0, {}, IpOut::Grid);
    FillIpGrid(&m_gridConfig, rows.config);
    FillIpGrid(&m_gridDns, rows.dns);
    FillTraceRouteHopGrid(m_gridHops, rows, 0);
    FinishIpGrid(m_gridConfig, 150, 397);
    FinishIpGrid(m_gridDns, 150, 397);
    m_gridHops.ShowScrollBar(SB_HORZ, TRUE);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CTraceRouteV6::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int*) {
    // Without a container the body is located as for version 5. Unlike the other exports this one
    // calls its writer directly and leaves the tone count alone.
    const BYTE version = container ? container->GetVersion() : 5;
    const WORD type = IpWholeType(record);
    return WriteTraceRouteCsv(target.file, IpRecordBody(record, version), type == MP_TRACE_ROUTE_V6_TYPE ? type : 0,
                              {});
}

// The records are stored little-endian: nothing to convert.
MP_PAGE_CLASS(CPathMtuTest, MpCreatePage<CPathMtuTest>, MpPlainFilter, CPathMtuTest::ExportCsv);
MP_PAGE_CLASS(CWebBrowser, MpCreatePage<CWebBrowser>, MpPlainFilter, CWebBrowser::ExportCsv);
MP_PAGE_CLASS(CPortcheck, MpCreatePage<CPortcheck>, MpPlainFilter, CPortcheck::ExportCsv);
MP_PAGE_CLASS(CTraceRouteV6, MpCreatePage<CTraceRouteV6>, MpPlainFilter, CTraceRouteV6::ExportCsv);
