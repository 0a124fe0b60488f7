/*
 * Shows a decoded PPP trace in a grid and offers the same records as CSV. OnInitDialog decodes the
 * record once, sizes the grid to the result and fills it; the export goes through WritePppTraceCsv
 * and needs no open page.
 */
#include "ppptracepage.h"

#include "iptestresource.h"
#include "ppptrace_data.h"

CPPPTrace::CPPPTrace(CWnd* pParent) : CMDlgView(IDD_IP_PPP_TRACE, pParent) {}

void CPPPTrace::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    // The notice is bound twice: as a control to show or hide it, and as a string for its text.
    DDX_Control(pDX, IDC_PPPTRACE_NOTICE, m_wndNotice);
    DDX_Control(pDX, IDC_PPPTRACE_GRID, m_grid);
    DDX_Text(pDX, IDC_PPPTRACE_NOTICE, m_strNotice);
}

BOOL CPPPTrace::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetupIpGrid(m_grid, {CString(u"Time:"), CString(u"Direction:"), CString(u"Info:")});
    // The container supplies the version needed to find the body; without one the grid keeps just
    // its headings.
    if (m_pContainer) {
        const PppTrace trace =
            DecodePppTrace(IpRecordBody(m_pRecord, m_pContainer->GetVersion()), IpWholeType(m_pRecord));
        if (trace.filled) {
            m_wndNotice.ShowWindow(trace.notice ? SW_SHOW : SW_HIDE);
            if (trace.notice) m_strNotice = u"Attention: Only the last 80 entries are displayed!";
            // The two rate columns appear only if some row has rates, and must exist before the
            // rows below write to columns 3 and 4.
            if (trace.rateColumns) {
                m_grid.SetColumnCount(5);
                m_grid.SetItemText(0, 3, CString(u"Data rate up:"));
                m_grid.SetItemText(0, 4, CString(u"Data rate down:"));
            }
            // Row 0 holds the headings, so event i goes to row i + 1.
            m_grid.SetRowCount(int(trace.rows.size()) + 1);
            for (size_t i = 0; i < trace.rows.size(); ++i) {
                const PppTraceRow& row = trace.rows[i];
                const int r = int(i) + 1;
                m_grid.SetItemText(r, 0, row.time);
                m_grid.SetItemText(r, 1, row.direction);
                m_grid.SetItemText(r, 2, row.info);
                for (int c = 0; c < 3; ++c)
                    m_grid.SetItemFgColour(r, c, row.tx ? RGB(0, 0, 255) : RGB(255, 0, 0));
                if (row.rates) {
                    m_grid.SetItemText(r, 3, row.rateUp);
                    m_grid.SetItemText(r, 4, row.rateDown);
                }
            }
        }
    }
    m_grid.SetColWidth(0, 140);
    m_grid.SetColWidth(1, 60);
    m_grid.SetColWidth(2, 250);
    // Copies m_strNotice into its control, so it has to follow the assignment above.
    UpdateData(FALSE);
    return TRUE;
}

BOOL CPPPTrace::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WritePppTraceCsv>>(target, record, container, toneCount);
}

MP_PAGE_CLASS(CPPPTrace, MpCreatePage<CPPPTrace>, MpPlainFilter, CPPPTrace::ExportCsv);
