/*
 * Shows an older SHDSL result in three grids: configuration, global results and the per-unit
 * table. OnInitDialog takes the data either from the static measure protocol, where the first type
 * of kOlderProtocolTypes with data wins, or from the page's own record, then decodes it and copies
 * the cells into the grids. HasData walks the same type list, so a type added there reaches both
 * the test and the display.
 */
#include "shdslolderpage.h"

#include "hmp5.h"
#include "measprot.h"
#include "mptypes.h"
#include "shdslgrid.h"
#include "shdslolder_data.h"
#include "shdslresource.h"

namespace {

// The older protocol's first SHDSL block, in this order (72 is not looked at).
const WORD kOlderProtocolTypes[] = {39, 48, 57, 58};

void SetUpHalves(CSpreadSheet& grid) {
    grid.SetListMode(TRUE);
    grid.SetFixedRowCount(1);
    grid.SetColumnCount(4);
    const int widths[] = {119, 160, 119, 160};
    for (int c = 0; c < 4; ++c)
        grid.SetColWidth(c, widths[c]);
}

// Row 0 is the fixed header and gets no text here, so data row r goes to grid row r + 1.
void FillHalves(CSpreadSheet& grid, const std::vector<std::array<CString, 4>>& rows) {
    grid.SetRowCount(int(rows.size()) + 1);
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 4; ++c)
            grid.SetItemText(int(r) + 1, c, rows[r][size_t(c)]);
}

} // namespace

CSHDSL::CSHDSL(CWnd* pParent) : CMDlgView(IDD_SHDSL_OLDER, pParent) {}

BOOL CSHDSL::HasData(CMeasureProtocol* pProtocol) {
    if (!pProtocol) return FALSE;
    for (WORD type : kOlderProtocolTypes)
        if (pProtocol->GetBlock(type)) return TRUE;
    return FALSE;
}

// DDX_Control binds the grid members to their dialog controls, which must have happened before the
// grids are set up.
void CSHDSL::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SHDSL_OLDER_CONFIG, m_gridConfig);
    DDX_Control(pDX, IDC_SHDSL_OLDER_GLOBAL, m_gridGlobal);
    DDX_Control(pDX, IDC_SHDSL_OLDER_UNITS, m_gridUnits);
}

BOOL CSHDSL::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetUpHalves(m_gridConfig);
    SetUpHalves(m_gridGlobal);
    m_gridUnits.SetListMode(TRUE);
    WORD type = 0;
    IsdnBytes data;
    // With a protocol set, the record is not looked at, even when the protocol holds none of the
    // types.
    if (s_pMeasureProtocol) {
        for (WORD t : kOlderProtocolTypes) {
            data = IsdnOldTypeData(s_pMeasureProtocol, t);
            if (data.data) {
                type = t;
                break;
            }
        }
    } else if (m_pContainer && m_pRecord) {
        type = IsdnWholeType(m_pRecord);
        // 39 to 72 start at record byte 4 in every version; 118 by the version.
        data = IsdnRecordBody(m_pRecord, type == 118 ? m_pContainer->GetVersion() : BYTE(5));
    }
    if (type && IsShdslOlderType(type) && data.data) {
        const ShdslOlderPage page = DecodeShdslOlder(type, data);
        FillHalves(m_gridConfig, page.config);
        FillHalves(m_gridGlobal, page.global);
        // Connection state 0 gives no unit table, and then there is no row 0 to take the column
        // count from.
        if (!page.units.empty()) {
            const int columns = int(page.units[0].size());
            m_gridUnits.SetRowCount(int(page.units.size()));
            m_gridUnits.SetFixedRowCount(2);
            m_gridUnits.SetColumnCount(columns);
            for (size_t r = 0; r < page.units.size(); ++r)
                for (int c = 0; c < columns; ++c)
                    m_gridUnits.SetItemText(int(r), c, page.units[r][size_t(c)]);
            SizeShdslUnitColumns(m_gridUnits, columns, 15);
        }
    }
    m_gridConfig.SetRowHeights(18);
    m_gridGlobal.SetRowHeights(18);
    m_gridUnits.SetRowHeights(18);
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CSHDSL, MpCreatePage<CSHDSL>, MpPlainFilter, nullptr);
