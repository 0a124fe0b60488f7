/*
 * Defines the IPTV pages as settings of one grid page class: a dialog, a decoder that turns a
 * record into grids, and a list of grid controls with their column widths. The page logic itself
 * lies in CMediaGridPage. The closing entries tie each class to its creation function, filter and
 * CSV exporter.
 */
#include "iptvpages.h"

#include "../../isdn/isdnpage.h"
#include "../mediaresource.h"
#include "iptvinfo_data.h"
#include "iptvmpeg_data.h"
#include "iptvpid_data.h"
#include "iptvstats_data.h"
#include "iptvtest_data.h"
#include "mptypes.h"

namespace {

// One width for the label and four for the value columns, matching the five columns of
// IptvStatGrid.
const std::vector<int> kStats{150, 100, 100, 100, 100};

} // namespace

CIPTVBasic1::CIPTVBasic1(CWnd* pParent)
    : CMediaGridPage(IDD_IPTV_TEST, pParent, [](const CMpRecordReader& r) { return DecodeIptvTest(r); },
                     {{IDC_IPTV_TEST_CONFIG, kMediaLabelValueWidths},
                      {IDC_IPTV_TEST_RESULT, kMediaLabelValueWidths},
                      {IDC_IPTV_TEST_STREAM, {175, 94, 94, 94, 94}},
                      {IDC_IPTV_TEST_PACKETS, {175, 94, 94, 94, 94}}}) {}

// The controls are listed in the order of the decoder's grids: configuration, result, channel. A
// change of order in one place needs the same change in the other. The lambda leaves csv at its
// default, so units share the cell of their value.
CIPTV_Info::CIPTV_Info(CWnd* pParent)
    : CMediaGridPage(IDD_IPTV_INFO, pParent, [](const CMpRecordReader& r) { return DecodeIptvInfo(r); },
                     {{IDC_IPTV_INFO_CONFIG, {150, 402}},
                      {IDC_IPTV_INFO_RESULT, {150, 402}},
                      {IDC_IPTV_INFO_CHANNEL, {150, 402}}}) {}

CIPTV_MPEG::CIPTV_MPEG(CWnd* pParent)
    : CMediaGridPage(IDD_IPTV_MPEG, pParent, [](const CMpRecordReader& r) { return DecodeIptvMpeg(r); },
                     {{IDC_IPTV_GRID, kStats}, {IDC_IPTV_MPEG_RATE, kStats}}) {}

// This page and the packet page use the same dialog and control and differ only in their decoder,
// whose single grid is wrapped into a MediaGrids.
CIPTV_Overall::CIPTV_Overall(CWnd* pParent)
    : CMediaGridPage(IDD_IPTV_STATS, pParent,
                     [](const CMpRecordReader& r) { return MediaGrids{{DecodeIptvOverall(r)}}; },
                     {{IDC_IPTV_GRID, kStats}}) {}

CIPTV_Packet::CIPTV_Packet(CWnd* pParent)
    : CMediaGridPage(IDD_IPTV_STATS, pParent,
                     [](const CMpRecordReader& r) { return MediaGrids{{DecodeIptvPackets(r)}}; },
                     {{IDC_IPTV_GRID, kStats}}) {}

// The PID columns as wide as their texts, the label column 175.
CIPTV_PID::CIPTV_PID(CWnd* pParent)
    : CMediaGridPage(IDD_IPTV_WIDE_GRID, pParent,
                     [](const CMpRecordReader& r) { return MediaGrids{{DecodeIptvPid(r)}}; },
                     {{IDC_IPTV_GRID, {175}, true}}) {}

// Each entry must name the exporter of the same record as the page's decoder, or screen and CSV
// would show different data.
MP_PAGE_CLASS(CIPTVBasic1, MpCreatePage<CIPTVBasic1>, MpPlainFilter, IsdnCsvExport<ExportIptvTestCsv>);
MP_PAGE_CLASS(CIPTV_Info, MpCreatePage<CIPTV_Info>, MpPlainFilter, IsdnCsvExport<ExportIptvInfoCsv>);
MP_PAGE_CLASS(CIPTV_MPEG, MpCreatePage<CIPTV_MPEG>, MpPlainFilter, IsdnCsvExport<ExportIptvMpegCsv>);
MP_PAGE_CLASS(CIPTV_Overall, MpCreatePage<CIPTV_Overall>, MpPlainFilter, IsdnCsvExport<ExportIptvOverallCsv>);
MP_PAGE_CLASS(CIPTV_Packet, MpCreatePage<CIPTV_Packet>, MpPlainFilter, IsdnCsvExport<ExportIptvPacketsCsv>);
MP_PAGE_CLASS(CIPTV_PID, MpCreatePage<CIPTV_PID>, MpPlainFilter, IsdnCsvExport<ExportIptvPidCsv>);
