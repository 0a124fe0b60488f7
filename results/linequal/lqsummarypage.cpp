/*
 * Shows a decoded summary in three grids and exports the same record as CSV. OnInitDialog and
 * ExportCsv each decode the record for themselves through DecodeLqSummary, taking the stored type
 * from the word at byte 2, so the export needs no open page. The page uses the page texts of the
 * result, the export the CSV texts.
 */
#include "lqsummarypage.h"

#include "../isdn/isdncommon.h"
#include "hmp5.h"
#include "linequalresource.h"
#include "lqsummary_data.h"
#include "mpstrings.h"

namespace {

IsdnGrid PointGrid(const LqSummary& s) {
    IsdnGrid grid;
    grid.columns = 4;
    auto& head = grid.AddRow();
    // The headings follow the order in which the decoder fills each point: frequency, SNR, QLN,
    // HLOG.
    const UINT headings[] = {5318, 5320, 5321, 5319};
    for (size_t c = 0; c < 4; ++c)
        head[c].text = MpLoadString(headings[c]);
    for (const auto& point : s.points) {
        auto& cells = grid.AddRow();
        for (size_t c = 0; c < 4; ++c)
            cells[c].text = point[c];
    }
    return grid;
}

} // namespace

IMPLEMENT_DYNCREATE(CLQMasterTab, CMDlgView)

CLQMasterTab::CLQMasterTab(CWnd* parent) : CMDlgView(IDD_LQ_SUMMARY, parent) {}

CLQMasterTab::~CLQMasterTab() = default;

void CLQMasterTab::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LQ_CONFIG_GRID, m_gridConfig);
    DDX_Control(pDX, IDC_LQ_RESULT_GRID, m_gridResult);
    DDX_Control(pDX, IDC_LQ_POINT_GRID, m_gridPoints);
}

BOOL CLQMasterTab::OnCommand(WPARAM wParam, LPARAM lParam) {
    return OnCommandIgnoreEnter(wParam, lParam);
}

BOOL CLQMasterTab::OnInitDialog() {
    CMDlgView::OnInitDialog();
    LqSummary summary;
    // Without a record or container the summary stays at its defaults, and the grids get only
    // their header rows.
    if (m_pContainer && m_pRecord) {
        const CMpRecordReader reader(reinterpret_cast<const BYTE*>(m_pRecord), m_pContainer->GetVersion());
        summary = DecodeLqSummary(reader, MpGetWord(reinterpret_cast<const BYTE*>(m_pRecord) + 2));
    }
    FillIsdnGrid(m_gridConfig, LqLabelValueGrid(59466, 59467, summary.config));
    FillIsdnGrid(m_gridResult, LqLabelValueGrid(59466, 59467, summary.result));
    FillIsdnGrid(m_gridPoints, PointGrid(summary));
    SizeLqLabelValueGrid(m_gridConfig);
    SizeLqLabelValueGrid(m_gridResult);
    m_gridPoints.SetRowHeights(18);
    // The columns are fitted after filling, when the cells have their texts.
    m_gridPoints.AutoSizeColumns(TRUE);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CLQMasterTab::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container,
                             int* toneCount) {
    // Having nothing to write to, or no record, counts as success.
    if (!target.file || !record) return TRUE;
    const BYTE version = container ? container->GetVersion() : 5;
    const CMpRecordReader reader(reinterpret_cast<const BYTE*>(record), version);
    const LqSummary summary = DecodeLqSummary(reader, MpGetWord(reinterpret_cast<const BYTE*>(record) + 2));
    // A count of 0, as type 178 gives, must not overwrite the caller's value. The count comes from
    // the configuration, so a failed test passes it on too.
    if (summary.toneCount != 0 && toneCount) *toneCount = summary.toneCount;
    return WriteLqSummaryCsv(target.file, summary);
}

MP_PAGE_CLASS(CLQMasterTab, MpCreatePage<CLQMasterTab>, MpPlainFilter, CLQMasterTab::ExportCsv);
