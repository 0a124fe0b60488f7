/*
 * Shows the transmit and receive counters of network interfaces in four grids and exports them as
 * CSV. The dialog initialisation first gives the grids their headers, then takes the statistic
 * slots from the shared older protocol or, without one, from the page's container, and sends the
 * label to its control last. Big-endian type-62 bodies are swapped by a separately registered
 * function, so the page code reads counters without a byte-order check.
 */
#include "../ethernet/ethpage.h"
#include "hmp5.h"
#include "measprot.h"
#include "mpfilters.h"
#include "statistics_data.h"
#include "statisticsbytes.h"
#include "vdslresource.h"

CStatistics::CStatistics(CWnd* pParent) : CMDlgView(IDD_VDSL_STATISTICS, pParent) {}

BOOL CStatistics::HasData(CMeasureProtocol* pProtocol) {
    return pProtocol && pProtocol->m_apStatistic[0] ? TRUE : FALSE;
}

void CStatistics::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VDSL_STAT_WAN, m_gridWan);
    DDX_Control(pDX, IDC_VDSL_STAT_LAN, m_gridLan);
    DDX_Control(pDX, IDC_VDSL_STAT_PPP, m_gridPpp);
    DDX_Control(pDX, IDC_VDSL_STAT_ATM, m_gridAtm);
    DDX_Text(pDX, IDC_VDSL_STAT_WAN_LABEL, m_strWanLabel);
}

void CStatistics::FillBlocks(const StatSlots& slots, BYTE type) {
    m_strWanLabel = u"WAN ethernet:";
    // rows.grid indexes this array, so its order has to follow the STAT_ values; STAT_NONE is
    // sorted out before the access.
    CSpreadSheet* grids[] = {&m_gridAtm, &m_gridWan, &m_gridLan, &m_gridPpp};
    for (const IsdnBytes& block : type == 51 ? slots.blocks51 : slots.blocks62) {
        const StatBlockRows rows = StatisticsRows(block, type);
        if (rows.grid == STAT_NONE) continue;
        // One WAN IP block is enough: nothing in the loop sets the label back.
        if (rows.wanIp) m_strWanLabel = u"WAN IP:";
        // A later block for the same grid replaces an earlier one.
        CSpreadSheet& grid = *grids[rows.grid];
        // Row 0 is the header, so n data rows need n + 1 rows and start at row 1.
        grid.SetRowCount(int(rows.rows.size()) + 1);
        for (size_t i = 0; i < rows.rows.size(); ++i) {
            const int row = int(i) + 1;
            grid.SetItemText(row, 0, rows.rows[i].label);
            grid.SetItemText(row, 1, rows.rows[i].tx);
            grid.SetItemText(row, 2, rows.rows[i].rx);
        }
    }
}

BOOL CStatistics::OnInitDialog() {
    CMDlgView::OnInitDialog();
    for (CSpreadSheet* grid : {&m_gridWan, &m_gridLan, &m_gridPpp, &m_gridAtm})
        SetUpEthGrid(*grid, {u"Parameter", u"Tx", u"Rx"});
    if (s_pMeasureProtocol) {
        const StatSlots slots = StatSlotsOf(*s_pMeasureProtocol);
        // Type 62 is shown only when the first type-51 slot is empty.
        if (s_pMeasureProtocol->m_apStatistic[0])
            FillBlocks(slots, 51);
        else if (s_pMeasureProtocol->m_apStatistic02[0])
            FillBlocks(slots, 62);
    } else if (m_pContainer && m_pRecord) {
        const WORD type = IsdnWholeType(m_pRecord);
        if (type == 51 || type == 62) FillBlocks(StatSlotsOf(*m_pContainer), BYTE(type));
    }
    for (CSpreadSheet* grid : {&m_gridWan, &m_gridLan, &m_gridPpp, &m_gridAtm}) {
        grid->SetRowHeights(18);
        grid->SetColWidth(0, 100);
        grid->SetColWidth(1, 82);
        grid->SetColWidth(2, 82);
    }
    UpdateData(FALSE);
    return TRUE;
}

BOOL CStatistics::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int*) {
    return WriteStatisticsCsv(target.file, record, container);
}

namespace {

// Type-62 blocks come big-endian: the counters by the block's kind, inside
// the body.
void SwapRecord62(CMpByteSwapper& body) {
    // The kind sits in byte 1, so a shorter body is left as it is.
    if (body.GetSize() < 2) return;
    const BYTE kind = body.GetBody()[1];
    if (kind == 0) {
        // 2 + 8 * 4 = 34 and 34 + 4 * 2 = 42: the three runs adjoin and end at byte 54, as the 13
        // dwords of kinds 1 to 4 do.
        body.Dwords(2, 8);
        body.Words(34, 4);
        body.Dwords(42, 3);
    } else if (kind <= 4) {
        body.Dwords(2, 13);
    }
}

} // namespace

MP_PAGE_CLASS(CStatistics, MpCreatePage<CStatistics>, FilterStatistics, CStatistics::ExportCsv);
MP_BYTE_ORDER(62, SwapRecord62);
