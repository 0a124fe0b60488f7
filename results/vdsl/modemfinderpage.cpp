/*
 * Builds the modem finder dialog from a template in code and fills one grid per tone set from the
 * decoded record. OnInitDialog prepares the three grids hidden, shows those whose set was found,
 * and sets the status text to match. The CSV export bypasses the dialog and goes straight to the
 * data module.
 */
#include "modemfinderpage.h"

#include "../adsl/dsldialogstyles.h"
#include "hmp5.h"
#include "modemfinder_data.h"
#include "vdslresource.h"

#include <windows.h>

namespace {

constexpr LPCWSTR kNotFound = u"No xDSL Modem found!";

const qx::DialogItem kModemFinderItems[] = {
    qx::CText(kNotFound, IDC_MODEM_FINDER_STATUS, 5, 10, 382, 10),
    qx::Control(u"", IDC_MODEM_FINDER_A43, u"MFCGridCtrl", kDslGridStyle, 3, 24, 384, 58),
    qx::Control(u"", IDC_MODEM_FINDER_B43, u"MFCGridCtrl", kDslGridStyle, 3, 91, 384, 58),
    qx::Control(u"", IDC_MODEM_FINDER_V43, u"MFCGridCtrl", kDslGridStyle, 3, 158, 384, 58),
};
const qx::DialogTemplate kModemFinder{
    .style = DS_SETFONT | WS_CHILD, .cx = 393, .cy = 267, .items = kModemFinderItems};
QX_DIALOG(IDD_XDSL_MODEM_FINDER, kModemFinder);

} // namespace

// The status starts as not found, so a missing record or one without a received set needs no
// further handling.
CXdslModemFinder::CXdslModemFinder(CWnd* pParent)
    : CMDlgView(IDD_XDSL_MODEM_FINDER, pParent), m_strStatus(kNotFound) {}

void CXdslModemFinder::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MODEM_FINDER_A43, m_gridA43);
    DDX_Control(pDX, IDC_MODEM_FINDER_B43, m_gridB43);
    DDX_Control(pDX, IDC_MODEM_FINDER_V43, m_gridV43);
    DDX_Text(pDX, IDC_MODEM_FINDER_STATUS, m_strStatus);
}

BOOL CXdslModemFinder::OnInitDialog() {
    CMDlgView::OnInitDialog();
    // Same order as the sets of DecodeModemFinder, because the index k below selects both.
    CSpreadSheet* grids[kModemFinderSets] = {&m_gridA43, &m_gridB43, &m_gridV43};
    for (CSpreadSheet* grid : grids) {
        grid->SetListMode(TRUE);
        grid->SetColumnCount(4);
        // Row 0 is for the set's title and row 1 for the headings; tone rows are added below once
        // a set is found.
        grid->SetRowCount(2);
        grid->SetFixedRowCount(2);
        for (int c = 0; c < 4; ++c)
            grid->SetItemText(1, c, CString(kModemFinderHeadings[c]));
        grid->ShowWindow(SW_HIDE);
    }
    if (m_pContainer && m_pRecord) {
        const auto sets =
            DecodeModemFinder(IpRecordBody(m_pRecord, m_pContainer->GetVersion()), IpWholeType(m_pRecord));
        for (int k = 0; k < kModemFinderSets; ++k) {
            const ModemFinderSet& set = sets[size_t(k)];
            if (!set.found) continue;
            CSpreadSheet* grid = grids[k];
            m_strStatus = u"Modem found!";
            // Grows the grid from 2 to 5 rows before the cells are written, as the tones go to
            // rows 2 to 4.
            grid->SetRowCount(grid->GetRowCount() + kModemFinderTones);
            grid->SetItemText(0, 0, set.title);
            for (int t = 0; t < kModemFinderTones; ++t)
                for (int c = 0; c < 4; ++c)
                    grid->SetItemText(2 + t, c, set.cells[t][c]);
            grid->ShowWindow(SW_SHOW);
        }
    }
    // Sizing comes after filling, so that the columns are measured on their final texts.
    for (CSpreadSheet* grid : grids) {
        grid->SetRowHeights(18);
        grid->AutoSizeColumns(TRUE);
    }
    // Carries m_strStatus into its control; without it the change made above would not show.
    UpdateData(FALSE);
    return TRUE;
}

BOOL CXdslModemFinder::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int*) {
    return WriteModemFinderCsv(target.file, record, container ? container->GetVersion() : 6);
}

MP_PAGE_CLASS(CXdslModemFinder, MpCreatePage<CXdslModemFinder>, MpPlainFilter, CXdslModemFinder::ExportCsv);
