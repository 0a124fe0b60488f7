#include "iptvpages.h"

#include "iptestresource.h"
#include "iptv_data.h"

namespace {

void DecodeIpTvGrids(IpBytes data, WORD wholeType, IpItems& config, IpItems& result) {
    DecodeIpTvTest(data, wholeType, config, result, nullptr);
}

constexpr IpTwoGridSource kIpTvSource{kIpNoOldType, IpTvRecordData, DecodeIpTvGrids};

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

void CIpTv::DoDataExchange(CDataExchange* pDX) {
    CIpTwoGridPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_IPTV_TOTALS_GRID, m_gridTotals);
}

BOOL CIpTv::OnInitDialog() {
    CIpTwoGridPage::OnInitDialog();
    SetTotalsHeadings(m_gridTotals, {CString(), u"Packets:", u"Bytes:", u"Bitrate avg.:", u"Bitrate min.:",
                                     u"Bitrate max.:", u"Cont. error:"});
    const WORD type = m_pContainer ? IpWholeType(m_pRecord) : 0;
    if (IsIpTvTestType(type)) {
        IpItems config(IpOut::Grid), result(IpOut::Grid);
        IpTvTotals totals;
        DecodeIpTvTest(IpTvRecordData(m_pRecord, m_pContainer->GetVersion()), type, config, result, &totals);
        if (!totals.headings.empty()) SetTotalsHeadings(m_gridTotals, totals.headings);
        if (!totals.row.empty()) {
            m_gridTotals.SetRowCount(2);
            for (size_t c = 0; c < totals.row.size() && int(c) < m_gridTotals.GetColumnCount(); ++c)
                m_gridTotals.SetItemText(1, int(c), totals.row[c]);
        }
    }
    m_gridTotals.SetRowHeights(18);
    m_gridTotals.AutoSizeColumns(TRUE);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CIpTv::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpTvRecordData, WriteIpTvTestCsv>>(target, record, container, toneCount);
}

CIpTvStream::CIpTvStream(CWnd* pParent) : CMDlgView(IDD_IP_IPTV_STREAM, pParent) {}

void CIpTvStream::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_IPTV_STREAM_PID_GRID, m_gridPids);
    DDX_Control(pDX, IDC_IPTV_STREAM_ERROR_GRID, m_gridErrors);
}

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
        if (streams.continuityColumn) {
            m_gridPids.SetColumnCount(9);
            m_gridPids.SetItemText(0, 8, CString(u"Cont. Error"));
        }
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

CIpTvBasic::CIpTvBasic(CWnd* pParent)
    : CIpOneGridPage(IDD_IP_IPTV_BASIC, pParent, IDC_IPTV_BASIC_GRID, 402, DecodeIpTvBasic) {}

BOOL CIpTvBasic::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteIpTvBasicCsv>>(target, record, container, toneCount);
}

MP_PAGE_CLASS(CIpTv, MpCreatePage<CIpTv>, MpPlainFilter, CIpTv::ExportCsv);
MP_PAGE_CLASS(CIpTvStream, MpCreatePage<CIpTvStream>, MpPlainFilter, CIpTvStream::ExportCsv);
MP_PAGE_CLASS(CIpTvInfo, MpCreatePage<CIpTvInfo>, MpPlainFilter, CIpTvInfo::ExportCsv);
MP_PAGE_CLASS(CIpTvPackets, MpCreatePage<CIpTvPackets>, MpPlainFilter, CIpTvPackets::ExportCsv);
MP_PAGE_CLASS(CIpTvBasic, MpCreatePage<CIpTvBasic>, MpPlainFilter, CIpTvBasic::ExportCsv);
// 68 and 82 come big-endian from the tester; their data starts at record
// byte 4 in either container version.
MP_BYTE_ORDER_FROM_BYTE4(MP_IPTV_TEST_TYPE, SwapIpTvRecord68);
MP_BYTE_ORDER_FROM_BYTE4(MP_IPTV_TEST_02_TYPE, SwapIpTvRecord82);
// The stream, information and packets records are read at the container's
// body offset, and converted there.
MP_BYTE_ORDER(69, SwapIpTvStreamRecord69);
MP_BYTE_ORDER(81, SwapIpTvStreamRecord81);
MP_BYTE_ORDER(70, SwapIpTvInfoRecord70);
MP_BYTE_ORDER(71, SwapIpTvPacketsRecord71);
