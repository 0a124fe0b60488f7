/*
 * Shows the speed test records in grids and connects each page to its CSV writer. The base page
 * receives a source with a two-list decoder; Truepace Direct and Ookla need nothing more. iPerf
 * and Truepace Formal also have values per direction, which arrive as a DirectionTable and go into
 * a grid through FillDirectionTable after the base has initialised. That function sets the grid's
 * size outright, so rows that belong below the table must be added after it.
 */
#include "speedtestpages.h"

#include "ipserviceresource.h"
#include "speedtests_data.h"

#include <algorithm>

namespace {

// The iPerf page fills its result grid itself: only the settings come from
// the two-list decoder.
void DecodeIperfSettingsOnly(IpBytes body, WORD wholeType, IpItems& settings, IpItems&) {
    // The unnamed result list stays empty; CIPerf::OnInitDialog writes the direction table and the
    // rows after it.
    DecodeIperfSettings(body, wholeType, settings);
}
// Joins the two separate decoders into the one signature that IpTwoGridSource takes. The
// directions are not part of it, as CTruepace has a grid of its own for them.
void DecodeTruepaceFormal(IpBytes body, WORD wholeType, IpItems& settings, IpItems& result) {
    DecodeTruepaceFormalSettings(body, wholeType, settings);
    DecodeTruepaceFormalResult(body, wholeType, result);
}

constexpr IpTwoGridSource kIperfSource{kIpNoOldType, IpRecordBody, DecodeIperfSettingsOnly};
constexpr IpTwoGridSource kFormalSource{kIpNoOldType, IpRecordBody, DecodeTruepaceFormal};
constexpr IpTwoGridSource kDirectSource{kIpNoOldType, IpRecordBody, DecodeTruepaceDirect};
constexpr IpTwoGridSource kOoklaSource{kIpNoOldType, IpRecordBody, DecodeOokla};

} // namespace

void FillDirectionTable(CSpreadSheet& grid, const DirectionTable& table) {
    // One column is for the labels, and there are at least two: a single heading gives 2 columns,
    // Send and Receive give 3. Row cells past the last column are dropped by the loop below.
    const int columns = std::max<int>(2, int(table.headings.size()) + 1);
    grid.SetColumnCount(columns);
    grid.SetRowCount(int(table.rows.size()) + 1);
    for (size_t c = 0; c < table.headings.size(); ++c)
        grid.SetItemText(0, int(c) + 1, table.headings[c]);
    for (size_t r = 0; r < table.rows.size(); ++r)
        for (size_t c = 0; c < table.rows[r].size() && int(c) < columns; ++c)
            grid.SetItemText(int(r) + 1, int(c), table.rows[r][c]);
}

CIPerf::CIPerf(CWnd* pParent)
    : CIpTwoGridPage(IDD_IPERF, pParent, IDC_IPS_SETTINGS_GRID, IDC_IPS_TEST_RESULT_GRID, 150, 397, kIperfSource) {}

// Runs the base first, then rebuilds the result grid in order: direction table, then error,
// version and lookup rows. Swapping the two would cut the grid back to the table's size and
// overwrite rows from the top.
BOOL CIPerf::OnInitDialog() {
    CIpTwoGridPage::OnInitDialog();
    // The result grid's heading row stays empty until directions are shown.
    m_gridResult.SetItemText(0, 0, CString());
    m_gridResult.SetItemText(0, 1, CString());
    // Type 0 stands for a missing container. No iPerf layout has it, so the record is left unread.
    const WORD type = m_pContainer ? IpWholeType(m_pRecord) : 0;
    if (IsIperfType(type)) {
        const IpBytes body = IpRecordBody(m_pRecord, m_pContainer->GetVersion());
        const DirectionTable table = DecodeIperfResults(body, type, IpOut::Grid);
        // An empty table is skipped, which keeps the grid's size and its blank heading row.
        if (!table.Empty()) FillDirectionTable(m_gridResult, table);
        IpItems after(IpOut::Grid);
        DecodeIperfAfterResults(body, type, after);
        FillIpGrid(&m_gridResult, after);
    }
    m_gridResult.SetRowHeights(18);
    const bool twoDirections = m_gridResult.GetColumnCount() > 2;
    // Two value columns share the width of one: 198 + 198 = 396 against 397. The column count
    // tells whether a second direction was shown.
    m_gridResult.SetColWidth(1, twoDirections ? 198 : 397);
    if (twoDirections) m_gridResult.SetColWidth(2, 198);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CIPerf::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteIperfCsv>>(target, record, container, toneCount);
}

CTruepace::CTruepace(CWnd* pParent)
    : CIpTwoGridPage(IDD_TRUEPACE_FORMAL, pParent, IDC_IPS_SETTINGS_GRID, IDC_IPS_TEST_RESULT_GRID, 150, 397,
                     kFormalSource) {}

void CTruepace::DoDataExchange(CDataExchange* pDX) {
    CIpTwoGridPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_IPS_DIRECTION_GRID, m_gridDirections);
}

BOOL CTruepace::OnInitDialog() {
    CIpTwoGridPage::OnInitDialog();
    // Set up before the type is tested, so the page has its Send and Receive headings even without
    // a result.
    SetupIpGrid(m_gridDirections, {CString(), CString(u"Send"), CString(u"Receive")});
    const WORD type = m_pContainer ? IpWholeType(m_pRecord) : 0;
    if (IsTruepaceFormalType(type)) {
        const DirectionTable table =
            DecodeTruepaceFormalDirections(IpRecordBody(m_pRecord, m_pContainer->GetVersion()), type);
        // The decoder gives both headings with a table that is not empty, so the grid keeps the
        // three columns whose widths are set below.
        if (!table.Empty()) FillDirectionTable(m_gridDirections, table);
    }
    m_gridDirections.SetRowHeights(18);
    m_gridDirections.SetColWidth(0, 150);
    m_gridDirections.SetColWidth(1, 198);
    m_gridDirections.SetColWidth(2, 198);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CTruepace::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteTruepaceFormalCsv>>(target, record, container, toneCount);
}

CZodovTruepaceTest::CZodovTruepaceTest(CWnd* pParent)
    : CIpTwoGridPage(IDD_SPEEDTEST, pParent, IDC_IPS_SETTINGS_GRID, IDC_IPS_TEST_RESULT_GRID, 150, 397,
                     kDirectSource) {}

BOOL CZodovTruepaceTest::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container,
                                   int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteTruepaceDirectCsv>>(target, record, container, toneCount);
}

COoklaSpeedtest::COoklaSpeedtest(CWnd* pParent)
    : CIpTwoGridPage(IDD_SPEEDTEST, pParent, IDC_IPS_SETTINGS_GRID, IDC_IPS_TEST_RESULT_GRID, 150, 397,
                     kOoklaSource) {}

BOOL COoklaSpeedtest::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container,
                                int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteOoklaCsv>>(target, record, container, toneCount);
}

// The records are stored little-endian: nothing to convert.
MP_PAGE_CLASS(CIPerf, MpCreatePage<CIPerf>, MpPlainFilter, CIPerf::ExportCsv);
MP_PAGE_CLASS(CTruepace, MpCreatePage<CTruepace>, MpPlainFilter, CTruepace::ExportCsv);
MP_PAGE_CLASS(CZodovTruepaceTest, MpCreatePage<CZodovTruepaceTest>, MpPlainFilter, CZodovTruepaceTest::ExportCsv);
MP_PAGE_CLASS(COoklaSpeedtest, MpCreatePage<COoklaSpeedtest>, MpPlainFilter, COoklaSpeedtest::ExportCsv);
