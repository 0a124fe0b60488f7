/*
 * Shows one configuration record as a two-column grid and writes the same record as CSV.
 * OnInitDialog decodes the record body into sections, then adds each section's heading and rows in
 * the order they come. The CSV path needs no window: ExportCsv is static and hands the record
 * straight to the writer.
 */
#include "xdslphyspage.h"

#include "hmp5.h"
#include "pairresult_data.h"
#include "vdslresource.h"
#include "xdslphys_data.h"

#include <windows.h>

namespace {

const qx::DialogItem kPhysConfigItems[] = {
    qx::Control(u"", IDC_XDSL_PHYS_GRID, u"MFCGridCtrl", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 3, 9, 384, 251),
};
const qx::DialogTemplate kPhysConfig{
    .style = DS_SETFONT | WS_CHILD, .cx = 393, .cy = 267, .items = kPhysConfigItems};
QX_DIALOG(IDD_XDSL_PHYS_CONFIG, kPhysConfig);

// A heading row: label only, the whole row grey.
void AddHeading(CSpreadSheet& grid, const CString& heading) {
    const int row = grid.GetRowCount();
    grid.SetRowCount(row + 1);
    grid.SetItemText(row, 0, heading);
    // The colour call below works on the current cell, so row and column are set first; column -1
    // stands for the whole row.
    grid.m_nRow = row;
    grid.m_nCol = -1;
    grid.SetCellBkColor(kXdslHeadingShade);
}

} // namespace

CXdslPhysConfig::CXdslPhysConfig(CWnd* pParent) : CMDlgView(IDD_XDSL_PHYS_CONFIG, pParent) {}

void CXdslPhysConfig::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_XDSL_PHYS_GRID, m_grid);
}

BOOL CXdslPhysConfig::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetupIpGrid(m_grid, {IpText(IDS_IP_PARAMETER), IpText(IDS_IP_VALUE)});
    // Without a container or a record the grid keeps its column titles and gets no rows.
    if (m_pContainer && m_pRecord) {
        for (const XdslPhysSection& section : DecodeXdslPhysConfig(
                 IpRecordBody(m_pRecord, m_pContainer->GetVersion()), IpWholeType(m_pRecord), IpOut::Grid)) {
            if (!section.heading.IsEmpty()) AddHeading(m_grid, section.heading);
            FillIpGrid(&m_grid, section.items);
        }
    }
    FinishIpGrid(m_grid, 150, 402);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CXdslPhysConfig::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int*) {
    // With no container to ask, the record is read as version 6.
    return WriteXdslPhysConfigCsv(target.file, record, container ? container->GetVersion() : 6);
}

MP_PAGE_CLASS(CXdslPhysConfig, MpCreatePage<CXdslPhysConfig>, MpPlainFilter, CXdslPhysConfig::ExportCsv);
