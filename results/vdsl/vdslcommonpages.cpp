/*
 * Turns the decoded items of a VDSL record into grid rows for the common sub-pages. Each page sets
 * up its headers, looks up the layout of its record's stored type, appends rows through the fill
 * functions and sets the sizes last. The fill functions append at the current row count, so the
 * order of the calls is the order on the screen. Without a record, a container or a matching
 * layout, a page shows its headers alone.
 */
#include "vdslcommonpages.h"

#include "../ethernet/ethpage.h"
#include "../iptest/ethlinkpage.h"
#include "carriersets.h"
#include "hmp5.h"
#include "mptypes.h"
#include "vdslresource.h"

namespace {

// Both rows are headers: a direction title stands over each pair of rated value and result.
// FillVdslRefRows relies on this order when it puts cells[0] to cells[3] into columns 1 to 4.
void SetUpRefGrid(CSpreadSheet& rated) {
    rated.SetListMode(TRUE);
    rated.SetColumnCount(5);
    rated.SetRowCount(2);
    rated.SetFixedRowCount(2);
    rated.SetFixedColumnCount(1);
    rated.SetItemText(0, 1, u"Down / Near end:");
    rated.SetItemText(0, 3, u"Up / Far end:");
    for (int c : {1, 3}) {
        rated.SetItemText(1, c, u"Rated / Threshold value");
        rated.SetItemText(1, c + 1, u"Result");
    }
}

} // namespace

void SetUpVdslCommonGrids(CSpreadSheet& params, CSpreadSheet& rated, CSpreadSheet* carrierSets) {
    SetUpEthGrid(params, {u"Parameter", u"Value"});
    SetUpRefGrid(rated);
    if (carrierSets) {
        carrierSets->SetListMode(TRUE);
        carrierSets->SetRowCount(1);
        carrierSets->SetFixedRowCount(1);
    }
}

void AddVdslParamRow(CSpreadSheet& params, const CString& label, const CString& value) {
    const int row = params.GetRowCount();
    params.SetRowCount(row + 1);
    params.SetItemText(row, 0, label);
    params.SetItemText(row, 1, value);
}

// Keeps the order of the head's items. Carrier sets go to their own grid, so they take no
// parameter row between their neighbours.
void FillVdslConfigItems(CSpreadSheet& params, CSpreadSheet& carrierSets, const CMpRecordReader& r, size_t at,
                         VdslHead head) {
    for (const VdslConfigItem& item : VdslConfigItems(r, at, head)) {
        switch (item.kind) {
        case VdslConfigItem::Kind::Row:
            AddVdslParamRow(params, item.label, item.value);
            break;
        case VdslConfigItem::Kind::Mac:
            FillVdslMacRows(params, r, item.at);
            break;
        case VdslConfigItem::Kind::CarrierSets:
            AddCarrierSetColumns(&carrierSets, r.GetBytes(item.at, kCarrierSetListSize), kCarrierSetEntries);
            break;
        }
    }
}

void FillVdslConfig338(CSpreadSheet& params, CSpreadSheet& carrierSets, const CMpRecordReader& r, size_t at) {
    FillVdslConfigItems(params, carrierSets, r, at, VdslHead::Vtu00);
}

// The block is copied into a local struct, since record bytes may lie at an address that does not
// suit the struct's alignment. When GetBytes gives null, no row is added.
void FillVdslMacRows(CSpreadSheet& params, const CMpRecordReader& r, size_t at) {
    const BYTE* block = r.GetBytes(at, sizeof(tagMacAddressBlock));
    if (!block) return;
    tagMacAddressBlock mac;
    memcpy(&mac, block, sizeof mac);
    int row = params.GetRowCount();
    CEthernetPL::AddMacAddressRows(&params, &mac, &row);
}

void FillVdslRefRows(CSpreadSheet& rated, const std::vector<VdslRefRow>& rows) {
    for (const VdslRefRow& r : rows) {
        const int row = rated.GetRowCount();
        rated.SetRowCount(row + 1);
        rated.SetItemText(row, 0, r.label);
        for (int c = 0; c < 4; ++c) {
            const IsdnCell& cell = r.cells[c];
            rated.SetItemText(row, c + 1, cell.text);
            // CLR_DEFAULT marks a cell without a verdict colour; it keeps the grid's own colours.
            if (cell.bkColor == CLR_DEFAULT) continue;
            // The colours belong to this one cell: the grid's current cell.
            rated.m_nRow = row;
            rated.m_nCol = c + 1;
            rated.SetCellBkColor(cell.bkColor);
            rated.SetCellTextColor(cell.textColor);
        }
    }
    // With -1 no cell stays current; otherwise the last coloured cell would remain the target of
    // later colour calls.
    rated.m_nRow = -1;
    rated.m_nCol = -1;
}

void FillVdslVerdictRows(CSpreadSheet& rated, const CMpRecordReader& r, size_t ratedAt, size_t verdictAt) {
    FillVdslRefRows(rated, VdslVerdictRows(r, ratedAt, verdictAt));
}

// Called after the rows are filled in. The rated columns add up to 548 (116 + 134 + 82 + 134 + 82)
// and the parameter columns to 547 (150 + 397), so both grids end at nearly the same edge.
void SizeVdslCommonGrids(CSpreadSheet& params, CSpreadSheet& rated, CSpreadSheet* carrierSets) {
    params.SetRowHeights(18);
    rated.SetRowHeights(18);
    params.SetColWidth(0, 150);
    params.SetColWidth(1, 397);
    int column = 0;
    for (int width : {116, 134, 82, 134, 82})
        rated.SetColWidth(column++, width);
    if (!carrierSets) return;
    carrierSets->SetRowHeights(18);
    // The set-up gives this grid no columns; they come with the carrier sets, so a head without
    // them may leave nothing to size.
    if (carrierSets->GetColumnCount() > 0) carrierSets->AutoSizeColumns(FALSE);
}

// ---- CVdslCommon ----------------------------------------------------------------------------

CVdslCommon::CVdslCommon(CWnd* pParent) : CMDlgView(IDD_VDSL_COMMON, pParent) {}

void CVdslCommon::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VDSL_COMMON_PARAMS, m_gridParams);
    DDX_Control(pDX, IDC_VDSL_COMMON_RATED, m_gridRefValues);
}

// The base call comes first, because the data exchange it runs binds the grids to their controls.
// Only early layouts are filled in here; the later types belong to CVdslCommon09.
BOOL CVdslCommon::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetUpVdslCommonGrids(m_gridParams, m_gridRefValues, nullptr);
    const VdslLayout* layout = m_pRecord ? FindVdslLayout(m_pRecord->wType) : nullptr;
    if (m_pContainer && layout && layout->early) {
        const CMpRecordReader r(reinterpret_cast<const BYTE*>(m_pRecord), m_pContainer->GetVersion());
        for (const VdslParamRow& row : VdslLineStateRows(r, *layout))
            AddVdslParamRow(m_gridParams, row.label, row.value);
        FillVdslRefRows(m_gridRefValues, VdslNetRateRows(r, *layout));
        // Type 131 has no rated values.
        if (layout->rating == VdslRating::None) m_gridRefValues.ShowWindow(SW_HIDE);
    }
    // Sizes of its own in place of SizeVdslCommonGrids: the four value columns are equal, 150 + 4
    // * 99 = 546.
    m_gridParams.SetRowHeights(18);
    m_gridRefValues.SetRowHeights(18);
    m_gridParams.SetColWidth(0, 150);
    m_gridParams.SetColWidth(1, 397);
    m_gridRefValues.SetColWidth(0, 150);
    for (int c = 1; c < 5; ++c)
        m_gridRefValues.SetColWidth(c, 99);
    return TRUE;
}

// ---- CVdslCommon09 --------------------------------------------------------------------------

CVdslCommon09::CVdslCommon09(CWnd* pParent) : CMDlgView(IDD_VDSL_COMMON09, pParent) {}

void CVdslCommon09::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VDSL_CARRIER_SETS, m_gridCarrierSets);
    DDX_Control(pDX, IDC_VDSL_COMMON_PARAMS, m_gridParams);
    DDX_Control(pDX, IDC_VDSL_COMMON_RATED, m_gridRefValues);
}

BOOL CVdslCommon09::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetUpVdslCommonGrids(m_gridParams, m_gridRefValues, &m_gridCarrierSets);
    const VdslLayout* layout = m_pRecord ? FindVdslLayout(m_pRecord->wType) : nullptr;
    if (m_pContainer && layout && !layout->early) {
        const CMpRecordReader r(reinterpret_cast<const BYTE*>(m_pRecord), m_pContainer->GetVersion());
        FillVdslConfigItems(m_gridParams, m_gridCarrierSets, r, 0, layout->head);
        for (const VdslParamRow& row : VdslLineStateRows(r, *layout))
            AddVdslParamRow(m_gridParams, row.label, row.value);
        // The verdict bytes lie inside the line-result part, apart from the rated values: for type
        // 318 they start at 31 + 308 = 339, the rated values at 361.
        if (layout->rating == VdslRating::Verdicts)
            FillVdslVerdictRows(m_gridRefValues, r, layout->rated,
                                layout->part + VdslResultOffsetsOf(layout->result).verdicts);
        else
            FillVdslRefRows(m_gridRefValues, VdslNetRateRows(r, *layout));
    }
    SizeVdslCommonGrids(m_gridParams, m_gridRefValues, &m_gridCarrierSets);
    return TRUE;
}

MP_NAMED_CREATOR("CVdslCommon", MpCreatePage<CVdslCommon>);
MP_NAMED_CREATOR("CVdslCommon09", MpCreatePage<CVdslCommon09>);
