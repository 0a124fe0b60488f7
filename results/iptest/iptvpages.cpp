/*
 * Shows the IPTV records on dialog pages and hands their CSV exporters to the page registration. A
 * page reads its record while its dialog is set up: the record type is checked first, then the
 * bytes are taken from the record, decoded into cell texts and written into the grids. The
 * one-grid pages leave this to their base class and pass it just a grid id and a decoder. The
 * exporters are static and get the record as an argument, so they need no page object. The last
 * lines attach byte order converters to some of the types.
 */
#include "iptvpages.h"

#include "iptestresource.h"
#include "iptv_data.h"
#include "iptvscan_data.h"

namespace {

// The base class works with two grids, so its decoder signature has no place for the totals, and
// null asks for none. CIpTv::OnInitDialog decodes the record once more to get them.
void DecodeIpTvGrids(IpBytes data, WORD wholeType, IpItems& config, IpItems& result) {
    DecodeIpTvTest(data, wholeType, config, result, nullptr);
}

// The reader here is IpTvRecordData and not IpRecordBody as on the other pages, because some of
// these types do not start at the container's body offset.
constexpr IpTwoGridSource kIpTvSource{kIpNoOldType, IpTvRecordData, DecodeIpTvGrids};

// Cuts the grid down to a heading row with one column a heading. A second call replaces the first
// set together with its column count. It must run before the data row is added, since it puts the
// row count back to 1.
void SetTotalsHeadings(CSpreadSheet& grid, const std::vector<CString>& headings) {
    grid.SetListMode(TRUE);
    grid.SetColumnCount(int(headings.size()));
    grid.SetRowCount(1);
    grid.SetFixedRowCount(1);
    for (size_t c = 0; c < headings.size(); ++c)
        grid.SetItemText(0, int(c), headings[c]);
}

} // namespace

CIpTv::CIpTv(CWnd* pParent)
    : CIpTwoGridPage(IDD_IP_IPTV_TEST, pParent, IDC_IPTV_CONFIG_GRID, IDC_IPTV_RESULT_GRID, 150, 402, kIpTvSource) {}

// The base class does not know the totals grid, so it is bound here. MFC runs this exchange from
// the dialog's OnInitDialog, so m_gridTotals has no window before the base call there.
void CIpTv::DoDataExchange(CDataExchange* pDX) {
    CIpTwoGridPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_IPTV_TOTALS_GRID, m_gridTotals);
}

BOOL CIpTv::OnInitDialog() {
    CIpTwoGridPage::OnInitDialog();
    SetTotalsHeadings(m_gridTotals, {CString(), u"Packets:", u"Bytes:", u"Bitrate avg.:", u"Bitrate min.:",
                                     u"Bitrate max.:", u"Cont. error:"});
    // Without a container the record is not touched; type 0 then skips the decoding and the
    // headings stand alone.
    const WORD type = m_pContainer ? IpWholeType(m_pRecord) : 0;
    if (IsIpTvTestType(type)) {
        // The decoder needs these two lists, but their rows are the base class's business; only
        // the totals are used from this pass.
        IpItems config(IpOut::Grid), result(IpOut::Grid);
        IpTvTotals totals;
        DecodeIpTvTest(IpTvRecordData(m_pRecord, m_pContainer->GetVersion()), type, config, result, &totals);
        if (!totals.headings.empty()) SetTotalsHeadings(m_gridTotals, totals.headings);
        // Row 0 holds the headings, so one data row needs a row count of 2.
        if (!totals.row.empty()) {
            m_gridTotals.SetRowCount(2);
            // Stops at the shorter of the row and the headings. With the seven headings set up
            // above, a row of six cells leaves the last column blank, and an eighth cell would be
            // dropped.
            for (size_t c = 0; c < totals.row.size() && int(c) < m_gridTotals.GetColumnCount(); ++c)
                m_gridTotals.SetItemText(1, int(c), totals.row[c]);
        }
    }
    // Heights and widths are set last, when the row count and the texts are final.
    m_gridTotals.SetRowHeights(18);
    m_gridTotals.AutoSizeColumns(TRUE);
    UpdateData(FALSE);
    return TRUE;
}

// Takes the same reader as the page, so the export and the grids work on the same bytes.
BOOL CIpTv::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpTvRecordData, WriteIpTvTestCsv>>(target, record, container, toneCount);
}

CIpTvStream::CIpTvStream(CWnd* pParent) : CMDlgView(IDD_IP_IPTV_STREAM, pParent) {}

void CIpTvStream::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_IPTV_STREAM_PID_GRID, m_gridPids);
    DDX_Control(pDX, IDC_IPTV_STREAM_ERROR_GRID, m_gridErrors);
}

// Fills two grids from one record body: the streams, one row each, and below them the errors as
// parameter and value.
BOOL CIpTvStream::OnInitDialog() {
    CMDlgView::OnInitDialog();
    std::vector<CString> headings{CString(), u"PID", u"Codec", u"Packets", u"Bytes", u"Avg. bitrate",
                                  u"Min. bitrate", u"Max. bitrate"};
    SetupIpGrid(m_gridPids, headings);
    SetupIpGrid(m_gridErrors, {IpText(IDS_IP_PARAMETER), IpText(IDS_IP_VALUE)});
    const WORD type = m_pContainer ? IpWholeType(m_pRecord) : 0;
    if (IsIpTvStreamType(type)) {
        const IpBytes body = IpRecordBody(m_pRecord, m_pContainer->GetVersion());
        const IpTvStreams streams = DecodeIpTvStreams(body, type);
        // The headings above make eight columns, 0 to 7. The ninth must exist before the cells are
        // written, because the loop below stops at the column count and would otherwise drop the
        // continuity errors.
        if (streams.continuityColumn) {
            m_gridPids.SetColumnCount(9);
            m_gridPids.SetItemText(0, 8, CString(u"Cont. Error"));
        }
        // One row more than there are streams, for the headings: three streams give four rows,
        // written from row 1 on.
        m_gridPids.SetRowCount(int(streams.rows.size()) + 1);
        for (size_t r = 0; r < streams.rows.size(); ++r)
            for (size_t c = 0; c < streams.rows[r].size() && int(c) < m_gridPids.GetColumnCount(); ++c)
                m_gridPids.SetItemText(int(r) + 1, int(c), streams.rows[r][c]);
        IpItems errors(IpOut::Grid);
        DecodeIpTvStreamErrors(body, type, errors);
        FillIpGrid(&m_gridErrors, errors);
    }
    m_gridPids.SetRowHeights(18);
    m_gridPids.AutoSizeColumns(TRUE);
    FinishIpGrid(m_gridErrors, 150, 402);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CIpTvStream::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteIpTvStreamCsv>>(target, record, container, toneCount);
}

// This page has no OnInitDialog of its own. The decoder passed here has the signature the base
// class expects, so a change to DecodeIpTvInfo's parameters must fit the other one-grid pages too.
CIpTvInfo::CIpTvInfo(CWnd* pParent)
    : CIpOneGridPage(IDD_IP_IPTV_INFO, pParent, IDC_IPTV_INFO_GRID, 402, DecodeIpTvInfo) {}

BOOL CIpTvInfo::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteIpTvInfoCsv>>(target, record, container, toneCount);
}

CIpTvPackets::CIpTvPackets(CWnd* pParent)
    : CIpOneGridPage(IDD_IP_IPTV_PACKETS, pParent, IDC_IPTV_PACKETS_GRID, 402, DecodeIpTvPackets) {}

BOOL CIpTvPackets::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteIpTvPacketsCsv>>(target, record, container, toneCount);
}

CIpTvScan::CIpTvScan(CWnd* pParent) : CMDlgView(IDD_IP_IPTV_SCAN, pParent) {}

void CIpTvScan::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_IPTV_SCAN_PARAMETER_GRID, m_gridParameters);
    DDX_Control(pDX, IDC_IPTV_SCAN_CHANNEL_GRID, m_gridChannels);
    DDX_Control(pDX, IDC_IPTV_SCAN_RESULT_GRID, m_gridResults);
    DDX_Control(pDX, IDC_IPTV_SCAN_ZAPPING_GRID, m_gridZapping);
}

// Sets up all four grids with headings first, so that a record of another type, or one too short
// to decode, still gives a complete page.
BOOL CIpTvScan::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetupIpGrid(m_gridParameters, {IpText(IDS_IP_PARAMETER), IpText(IDS_IP_VALUE)});
    SetupIpGrid(m_gridChannels, {u"Channel", u"Multicast address", u"Port", u"Name"});
    SetupIpGrid(m_gridResults, {u"Channel", u"Test", u"Time"});
    m_gridResults.SetColWidth(0, 150);
    m_gridResults.SetColWidth(1, 150);
    m_gridResults.SetColWidth(2, 252);
    SetupIpGrid(m_gridZapping, {u"Zapping time (min.)", u"Zapping time (max.)", u"Zapping time (avg.)"});
    // Type 0 has no scan layout, so a page without a container stops at the headings.
    const WORD type = m_pContainer ? IpWholeType(m_pRecord) : 0;
    if (IsIpTvScanType(type)) {
        const IpBytes body = IpRecordBody(m_pRecord, m_pContainer->GetVersion());
        const IpTvScan scan = DecodeIpTvScan(body, type);
        FillIpGrid(&m_gridParameters, scan.parameters);
        m_gridChannels.SetRowCount(int(scan.channels.size()) + 1);
        for (size_t r = 0; r < scan.channels.size(); ++r)
            for (int c = 0; c < 4; ++c)
                m_gridChannels.SetItemText(int(r) + 1, c, scan.channels[r][size_t(c)]);
        // The decoder returns a failed scan without results. The test error takes their place in
        // the results grid, and the zapping grid keeps its heading row alone.
        if (scan.failed) {
            IpItems error(IpOut::Grid);
            error.AddTestError(body, 0, 0);
            FillIpGrid(&m_gridResults, error);
        } else if (!scan.results.empty() || !scan.summary[0].IsEmpty()) {
            // A scan with zero channels also gets here if its results block is complete, since its
            // summary cells are then filled. Without the time column, the Test column takes over
            // its width: 150 + 252 = 402.
            if (!scan.timeColumn) {
                m_gridResults.SetColumnCount(2);
                m_gridResults.SetColWidth(1, 402);
            }
            m_gridResults.SetRowCount(int(scan.results.size()) + 1);
            // The column count decides how many of the three cells are taken; with two columns the
            // time, cell 2, is left out.
            for (size_t r = 0; r < scan.results.size(); ++r)
                for (int c = 0; c < m_gridResults.GetColumnCount(); ++c)
                    m_gridResults.SetItemText(int(r) + 1, c, scan.results[r][size_t(c)]);
            if (!scan.summaryShown) {
                m_gridZapping.ShowWindow(SW_HIDE);
            } else {
                m_gridZapping.SetRowCount(2);
                for (int c = 0; c < 3; ++c)
                    m_gridZapping.SetItemText(1, c, scan.summary[size_t(c)]);
            }
        }
    }
    // Done after the filling, so that rows added above get the height as well.
    for (CSpreadSheet* grid : {&m_gridParameters, &m_gridChannels, &m_gridResults, &m_gridZapping})
        grid->SetRowHeights(18);
    m_gridParameters.SetColWidth(0, 150);
    m_gridParameters.SetColWidth(1, 402);
    m_gridChannels.AutoSizeColumns(TRUE);
    m_gridZapping.AutoSizeColumns(TRUE);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CIpTvScan::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteIpTvScanCsv>>(target, record, container, toneCount);
}

CIpTvBasic::CIpTvBasic(CWnd* pParent)
    : CIpOneGridPage(IDD_IP_IPTV_BASIC, pParent, IDC_IPTV_BASIC_GRID, 402, DecodeIpTvBasic) {}

BOOL CIpTvBasic::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteIpTvBasicCsv>>(target, record, container, toneCount);
}

// Each line ties a page class to the function that creates it and to its static exporter.
MP_PAGE_CLASS(CIpTv, MpCreatePage<CIpTv>, MpPlainFilter, CIpTv::ExportCsv);
MP_PAGE_CLASS(CIpTvStream, MpCreatePage<CIpTvStream>, MpPlainFilter, CIpTvStream::ExportCsv);
MP_PAGE_CLASS(CIpTvInfo, MpCreatePage<CIpTvInfo>, MpPlainFilter, CIpTvInfo::ExportCsv);
MP_PAGE_CLASS(CIpTvPackets, MpCreatePage<CIpTvPackets>, MpPlainFilter, CIpTvPackets::ExportCsv);
MP_PAGE_CLASS(CIpTvScan, MpCreatePage<CIpTvScan>, MpPlainFilter, CIpTvScan::ExportCsv);
MP_PAGE_CLASS(CIpTvBasic, MpCreatePage<CIpTvBasic>, MpPlainFilter, CIpTvBasic::ExportCsv);
// 68 and 82 come big-endian from the tester; their data starts at record
// byte 4 in either container version.
MP_BYTE_ORDER_FROM_BYTE4(MP_IPTV_TEST_TYPE, SwapIpTvRecord68);
MP_BYTE_ORDER_FROM_BYTE4(MP_IPTV_TEST_02_TYPE, SwapIpTvRecord82);
// The stream, information, packets and scan records are read at the container's
// body offset, and converted there.
MP_BYTE_ORDER(69, SwapIpTvStreamRecord69);
MP_BYTE_ORDER(81, SwapIpTvStreamRecord81);
MP_BYTE_ORDER(70, SwapIpTvInfoRecord70);
MP_BYTE_ORDER(71, SwapIpTvPacketsRecord71);
// Of the four scan types only 95 gets a converter here. Its offsets are fixed for that layout and
// would hit the wrong bytes in the others.
MP_BYTE_ORDER(95, SwapIpTvScanRecord95);
