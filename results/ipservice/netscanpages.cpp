/*
 * Shows network scan records on dialog pages and provides their CSV export. When a page opens, it
 * fetches the record body, passes it to the decoders and puts their rows into its grids; a missing
 * container or a record of another type leaves the grids without data. The clients and services
 * pages share a base class that runs this sequence and leaves the table itself to FillTable. The
 * export functions get record and container as arguments and use nothing of an open page.
 */
#include "netscanpages.h"

#include "ipserviceresource.h"
#include "netscan_data.h"

namespace {

void SetUpNetscanGrid(CSpreadSheet& grid) {
    // Two columns, for the label and its value.
    grid.SetListMode(TRUE);
    grid.SetColumnCount(2);
}

IpBytes NetscanBodyOf(const CMDlgView& page, WORD type) {
    // The container is tested first because its version is needed to find the body. The empty
    // result has no data pointer, which is what the pages test before they decode.
    if (!page.m_pContainer || IpWholeType(page.m_pRecord) != type) return {};
    return IpRecordBody(page.m_pRecord, page.m_pContainer->GetVersion());
}

} // namespace

CNetscanInfo::CNetscanInfo(CWnd* pParent) : CMDlgView(IDD_NETSCAN_INFO, pParent) {}

void CNetscanInfo::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_IPS_SETTINGS_GRID, m_gridConfig);
    DDX_Control(pDX, IDC_IPS_TEST_RESULT_GRID, m_gridResult);
}

BOOL CNetscanInfo::OnInitDialog() {
    // The base class has to run first: the grids are attached to their windows through
    // DoDataExchange, and the set-up calls below need them attached.
    CMDlgView::OnInitDialog();
    SetUpNetscanGrid(m_gridConfig);
    SetUpNetscanGrid(m_gridResult);
    const IpBytes body = NetscanBodyOf(*this, MP_NETSCAN_INFO_TYPE);
    if (body.data) {
        IpItems config(IpOut::Grid), errors(IpOut::Grid);
        DecodeNetscanSettings(body, config);
        FillIpGrid(&m_gridConfig, config);
        const NetscanProgress progress = DecodeNetscanProgress(body);
        // These rows are written cell by cell instead of through IpItems, because each state cell
        // gets its own colours: black on green for Ok, white on red for Not Ok.
        if (progress.shown) {
            for (int s = 0; s < 3; ++s) {
                // The count before growing is the index of the new row, as rows count from 0: with
                // three rows present, the new one is row 3.
                const int row = m_gridResult.GetRowCount();
                m_gridResult.SetRowCount(row + 1);
                m_gridResult.SetItemText(row, 0, CString(kNetscanSteps[s]));
                m_gridResult.SetItemText(row, 1, NetscanStepText(progress.ok[s]));
                m_gridResult.SetItemBkColour(row, 1, progress.ok[s] ? RGB(0, 255, 0) : RGB(255, 0, 0));
                m_gridResult.SetItemFgColour(row, 1, progress.ok[s] ? RGB(0, 0, 0) : RGB(255, 255, 255));
            }
            const int row = m_gridResult.GetRowCount();
            m_gridResult.SetRowCount(row + 1);
            m_gridResult.SetItemText(row, 0, CString(u"Time:"));
            m_gridResult.SetItemText(row, 1, progress.time);
        }
        // The error rows are gathered in their own list and filled in after the steps and the
        // time. This happens even when the progress block is not shown.
        AddNetscanTestError(body, errors);
        FillIpGrid(&m_gridResult, errors);
    }
    FinishIpGrid(m_gridConfig, 150, 397);
    FinishIpGrid(m_gridResult, 150, 397);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CNetscanInfo::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container,
                             int* toneCount) {
    // The writer is a template argument, so the shared export code calls WriteNetscanInfoCsv with
    // the body that IpRecordBody finds.
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteNetscanInfoCsv>>(target, record, container, toneCount);
}

CNetscanDhcp::CNetscanDhcp(CWnd* pParent)
    : CIpOneGridPage(IDD_NETSCAN_DHCP, pParent, IDC_IPS_TEST_RESULT_GRID, 397, DecodeNetscanDhcp) {}

BOOL CNetscanDhcp::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container,
                             int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteNetscanDhcpCsv>>(target, record, container, toneCount);
}

CNetscanTablePage::CNetscanTablePage(UINT nTemplateId, CWnd* pParent, WORD type)
    : CMDlgView(nTemplateId, pParent), m_wType(type) {}

void CNetscanTablePage::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_IPS_TEST_RESULT_GRID, m_grid);
}

BOOL CNetscanTablePage::OnInitDialog() {
    CMDlgView::OnInitDialog();
    // Without a record of the page's type: one empty heading row.
    SetupIpGrid(m_grid, {CString(), CString()});
    const IpBytes body = NetscanBodyOf(*this, m_wType);
    // FillTable is reached only with a body of the page's type, so the derived classes do not
    // check it again. The row heights are set afterwards, when the final number of rows exists.
    if (body.data) FillTable(body);
    m_grid.SetRowHeights(18);
    UpdateData(FALSE);
    return TRUE;
}

void CNetscanTablePage::SetTable(const std::vector<CString>& headings,
                                 const std::vector<std::vector<CString>>& rows,
                                 std::initializer_list<int> widths) {
    m_grid.SetColumnCount(int(headings.size()));
    // Row 0 holds the headings, so the data moves down by one: three data rows need four grid
    // rows, and data row 0 goes into grid row 1. Both counts are set before any cell is written. A
    // row must not have more cells than there are headings, nor may the list of widths be longer.
    m_grid.SetRowCount(int(rows.size()) + 1);
    for (size_t c = 0; c < headings.size(); ++c)
        m_grid.SetItemText(0, int(c), headings[c]);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            m_grid.SetItemText(int(r) + 1, int(c), rows[r][c]);
    int column = 0;
    for (int width : widths)
        m_grid.SetColWidth(column++, width);
}

CNetscanClients::CNetscanClients(CWnd* pParent)
    : CNetscanTablePage(IDD_NETSCAN_CLIENTS, pParent, MP_NETSCAN_CLIENTS_TYPE) {}

void CNetscanClients::DoDataExchange(CDataExchange* pDX) {
    CNetscanTablePage::DoDataExchange(pDX);
    // Attaches the notice as well, which FillTable needs in order to show it; the base class call
    // attaches the grid.
    DDX_Control(pDX, IDC_NETSCAN_MORE_DEVICES, m_wndMoreDevices);
}

void CNetscanClients::FillTable(IpBytes body) {
    // The notice starts hidden in the template and is not hidden again here, which is enough
    // because the table is filled once, when the page opens.
    if (NetscanMoreDevices(body)) m_wndMoreDevices.ShowWindow(SW_SHOW);
    std::vector<std::vector<CString>> rows;
    for (const NetscanClient& c : DecodeNetscanClients(body))
        rows.push_back({c[0], c[1], c[2], c[3]});
    // The widths add up to 95 + 110 + 110 + 232 = 547, the same total as on the services page (90
    // + 45 + 412). To widen one column, take the amount from another.
    SetTable({u"IP address", u"Name", u"NetBios name", u"Ports"}, rows, {95, 110, 110, 232});
}

BOOL CNetscanClients::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container,
                                int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteNetscanClientsCsv>>(target, record, container,
                                                                          toneCount);
}

CNetscanServices::CNetscanServices(CWnd* pParent)
    : CNetscanTablePage(IDD_NETSCAN_SERVICES, pParent, MP_NETSCAN_SERVICES_TYPE) {}

void CNetscanServices::FillTable(IpBytes body) {
    std::vector<std::vector<CString>> rows;
    // Continuation rows keep their empty type and count cells in the grid, whereas the CSV export
    // repeats both values on each line.
    for (const NetscanServiceRow& r : DecodeNetscanServices(body))
        rows.push_back({r[0], r[1], r[2]});
    SetTable({u"Server type", u"Count", u"IP addresses"}, rows, {90, 45, 412});
}

BOOL CNetscanServices::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container,
                                 int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteNetscanServicesCsv>>(target, record, container,
                                                                           toneCount);
}

// The records are stored little-endian: nothing to convert.
MP_PAGE_CLASS(CNetscanInfo, MpCreatePage<CNetscanInfo>, MpPlainFilter, CNetscanInfo::ExportCsv);
// ExportCsv is handed over as a plain function, so it has to stay a static member.
MP_PAGE_CLASS(CNetscanDhcp, MpCreatePage<CNetscanDhcp>, MpPlainFilter, CNetscanDhcp::ExportCsv);
// CNetscanTablePage has no entry of its own, being just the common base of this page and the next.
MP_PAGE_CLASS(CNetscanClients, MpCreatePage<CNetscanClients>, MpPlainFilter, CNetscanClients::ExportCsv);
MP_PAGE_CLASS(CNetscanServices, MpCreatePage<CNetscanServices>, MpPlainFilter, CNetscanServices::ExportCsv);
