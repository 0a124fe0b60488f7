/*
 * Shows a trace route in two grids, one for the configuration and one for the hops, and exports it
 * as CSV. OnInitDialog takes the data from the older protocol if there is one, otherwise from the
 * container record, and brings both into the same body, type and hop list for DecodeTraceRoute.
 * ExportCsv works from the record alone and needs no open page. The macros at the end register the
 * page and the byte order converters.
 */
#include "traceroutepage.h"

#include "iptestresource.h"
#include "measprot.h"
#include "mpfilters.h"
#include "traceroute_data.h"

void SetupTraceRouteHopGrid(CSpreadSheet& grid) {
    SetupIpGrid(grid, {u"No.", u"IP-Address", u"Name"});
    grid.SetFixedColumnCount(1);
}

void FillTraceRouteHopGrid(CSpreadSheet& grid, const TraceRouteRows& rows, int afterColumn) {
    if (!rows.hopHeader.empty()) {
        // The columns have to exist before their texts are set; three probes, for example, make 3
        // + 3 = 6 columns.
        grid.SetColumnCount(int(rows.hopHeader.size()));
        for (size_t c = 0; c < rows.hopHeader.size(); ++c)
            grid.SetItemText(0, int(c), rows.hopHeader[c]);
        // Row 0 holds the headings, so hop r goes to row r + 1.
        grid.SetRowCount(int(rows.hops.size()) + 1);
        for (size_t r = 0; r < rows.hops.size(); ++r)
            for (size_t c = 0; c < rows.hops[r].size(); ++c)
                grid.SetItemText(int(r) + 1, int(c), rows.hops[r][c]);
    }
    FillIpGrid(&grid, rows.after, afterColumn);
    grid.SetRowHeights(18);
    // Sizing comes last because it depends on the texts filled in above.
    grid.AutoSizeColumns(TRUE);
}

CTraceRoute::CTraceRoute(CWnd* pParent) : CMDlgView(IDD_IP_TRACEROUTE, pParent) {}

BOOL CTraceRoute::HasData(CMeasureProtocol* pProtocol) {
    return pProtocol && pProtocol->GetBlock(MP_TRACE_ROUTE_DATA_TYPE) != nullptr;
}

void CTraceRoute::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TRACEROUTE_CONFIG_GRID, m_gridConfig);
    DDX_Control(pDX, IDC_TRACEROUTE_HOP_GRID, m_gridHops);
}

BOOL CTraceRoute::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetupIpGrid(m_gridConfig, {IpText(IDS_IP_PARAMETER), IpText(IDS_IP_VALUE)});
    SetupTraceRouteHopGrid(m_gridHops);
    // Type 0 matches no layout, so without a protocol block or a container the grids keep just
    // their headings.
    WORD type = 0;
    IpBytes body;
    std::vector<IpBytes> hops;
    if (s_pMeasureProtocol) {
        body = IpOldBlock(s_pMeasureProtocol, MP_TRACE_ROUTE_DATA_TYPE);
        if (body.data) type = MP_TRACE_ROUTE_DATA_TYPE;
        hops = TraceRouteOldHops(s_pMeasureProtocol);
    } else if (m_pContainer) {
        type = IpWholeType(m_pRecord);
        body = IpRecordBody(m_pRecord, m_pContainer->GetVersion());
        // Only type 44 has its hops in the records behind it; for the other types the list stays
        // empty.
        if (type == MP_TRACE_ROUTE_DATA_TYPE) hops = TraceRouteHopsBehind(*m_pContainer, m_pRecord);
    }
    const TraceRouteRows rows = DecodeTraceRoute(body, type, hops, IpOut::Grid);
    FillIpGrid(&m_gridConfig, rows.config);
    // The older layout's exit lines stand in the address and name columns.
    FillTraceRouteHopGrid(m_gridHops, rows, type == MP_TRACE_ROUTE_DATA_TYPE ? 1 : 0);
    FinishIpGrid(m_gridConfig, 150, 397);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CTraceRoute::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int*) {
    // Without a container there is no version to ask for, so 5 is assumed, and a type 44 record is
    // written without hop rows.
    const BYTE version = container ? container->GetVersion() : 5;
    const WORD type = IpWholeType(record);
    std::vector<IpBytes> hops;
    if (container && type == MP_TRACE_ROUTE_DATA_TYPE) hops = TraceRouteHopsBehind(*container, record);
    return WriteTraceRouteCsv(target.file, IpRecordBody(record, version), type, hops);
}

MP_PAGE_CLASS(CTraceRoute, MpCreatePage<CTraceRoute>, FilterTraceRoute, CTraceRoute::ExportCsv);
MP_BYTE_ORDER(MP_TRACE_ROUTE_DATA_TYPE, SwapTraceRouteRecord44);
MP_BYTE_ORDER_FROM_BYTE4(MP_TR_HOPS_DATA_TYPE, SwapTraceRouteHop);
