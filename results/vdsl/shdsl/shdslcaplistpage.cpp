/*
 * Fills the grids of two capability list dialogs as they open and registers both page classes. The
 * dialog for types 73 and 83 picks a byte layout by record type, cuts the two lists out of the
 * record body and shows each in a grid of its own. The other dialog takes finished rows from
 * DecodeShdslExCapList into one four-column grid, and its CSV export works from the record alone,
 * without a window.
 */
#include "shdslcaplistpage.h"

#include "hmp5.h"
#include "mptypes.h"
#include "shdslcaplist_data.h"
#include "shdslexcaplist_data.h"
#include "shdslresource.h"

namespace {

// Where the two lists lie in the body, their size and how many bytes show.
struct CapLayout {
    WORD type;
    size_t down, up, size, limit;
};
// The two lists lie back to back from byte 1: for type 73 the down list covers bytes 1 to 111 and
// the up list starts at 1 + 111 = 112. Its limit of 109 keeps the last two bytes of each list out
// of the grid.
const CapLayout kCapLayouts[] = {{73, 1, 112, 111, 109}, {83, 1, 126, 125, 125}};

void SetUpCapGrid(CSpreadSheet& grid) {
    grid.SetListMode(TRUE);
    grid.SetFixedRowCount(0);
    grid.SetColumnCount(2);
    grid.SetColWidth(0, 190);
    grid.SetColWidth(1, 68);
}

void FillCapGrid(CSpreadSheet& grid, const std::vector<ShdslCapRow>& rows) {
    grid.SetRowCount(int(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        grid.SetItemText(int(r), 0, rows[r].label);
        grid.SetItemText(int(r), 1, rows[r].value);
    }
}

} // namespace

CShdslCapList::CShdslCapList(CWnd* pParent) : CMDlgView(IDD_SHDSL_CAP_LIST, pParent) {}

void CShdslCapList::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SHDSL_CAP_DOWN, m_gridDown);
    DDX_Control(pDX, IDC_SHDSL_CAP_UP, m_gridUp);
}

BOOL CShdslCapList::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetUpCapGrid(m_gridDown);
    SetUpCapGrid(m_gridUp);
    if (m_pContainer && m_pRecord) {
        const WORD type = IsdnWholeType(m_pRecord);
        const IsdnBytes body = IsdnRecordBody(m_pRecord, m_pContainer->GetVersion());
        for (const CapLayout& l : kCapLayouts) {
            // A type outside the table leaves both grids unfilled, since only a matching layout
            // reaches the two calls below.
            if (l.type != type) continue;
            FillCapGrid(m_gridDown, ShdslCapListRows(body.Sub(l.down, l.size), l.limit));
            FillCapGrid(m_gridUp, ShdslCapListRows(body.Sub(l.up, l.size), l.limit));
        }
    }
    m_gridDown.SetRowHeights(18);
    m_gridUp.SetRowHeights(18);
    UpdateData(FALSE);
    return TRUE;
}

CShdslExCapList::CShdslExCapList(CWnd* pParent) : CMDlgView(IDD_SHDSL_EX_CAP_LIST, pParent) {}

void CShdslExCapList::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SHDSL_EX_CAP_GRID, m_grid);
}

BOOL CShdslExCapList::OnInitDialog() {
    CMDlgView::OnInitDialog();
    m_grid.SetListMode(TRUE);
    m_grid.SetFixedRowCount(1);
    m_grid.SetColumnCount(4);
    m_grid.SetItemText(0, 1, u"Own");
    m_grid.SetItemText(0, 2, u"Remote");
    m_grid.SetItemText(0, 3, u"Working");
    std::vector<ShdslExCapRow> rows;
    if (m_pContainer && DecodeShdslExCapList(m_pRecord, m_pContainer->GetVersion(), &rows)) {
        // The extra row is the heading row 0, so decoded row r lands in grid row r + 1 and its
        // value c in column c + 1, to the right of the label.
        m_grid.SetRowCount(int(rows.size()) + 1);
        for (size_t r = 0; r < rows.size(); ++r) {
            m_grid.SetItemText(int(r) + 1, 0, rows[r].label);
            for (int c = 0; c < 3; ++c)
                m_grid.SetItemText(int(r) + 1, c + 1, rows[r].values[size_t(c)]);
        }
    }
    m_grid.SetRowHeights(18);
    m_grid.AutoSizeColumns(TRUE);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CShdslExCapList::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int*) {
    // Without a container the record is decoded as version 6.
    return WriteShdslExCapListCsv(target.file, record, container ? container->GetVersion() : 6);
}

MP_PAGE_CLASS(CShdslExCapList, MpCreatePage<CShdslExCapList>, MpPlainFilter, CShdslExCapList::ExportCsv);
MP_BYTE_ORDER(89, nullptr);
MP_PAGE_CLASS(CShdslCapList, MpCreatePage<CShdslCapList>, MpPlainFilter, nullptr);
// No field is wider than a byte: a flagged record only loses its flag.
MP_BYTE_ORDER(73, nullptr);
MP_BYTE_ORDER(83, nullptr);
