/*
 * Fills a three-column grid with the lines of a modem state trace and writes the same trace as
 * CSV. OnInitDialog picks one trace body, from the older protocol or from the container's record,
 * has it decoded, and puts each decoded line one row below its index because row 0 holds the
 * headings. ExportCsv is static and works from its arguments alone, so it needs no open dialog.
 */
#include "adsltracepage.h"

#include "adsltrace_data.h"
#include "adsltraceresource.h"
#include "hmp5.h"

CADSLTrace::CADSLTrace(CWnd* pParent) : CMDlgView(IDD_ADSL_TRACE, pParent) {}

BOOL CADSLTrace::HasData(CMeasureProtocol* pProtocol) {
    return pProtocol && IsdnOldTypeData(pProtocol, kAdslTraceType36).data ? TRUE : FALSE;
}

void CADSLTrace::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ADSL_TRACE_ATTENTION, m_stcAttention);
    DDX_Text(pDX, IDC_ADSL_TRACE_ATTENTION, m_strAttention);
    DDX_Control(pDX, IDC_ADSL_TRACE_GRID, m_Grid);
}

BOOL CADSLTrace::OnInitDialog() {
    CMDlgView::OnInitDialog();
    m_Grid.SetListMode(TRUE);
    m_Grid.SetFixedRowCount(1);
    m_Grid.SetColumnCount(3);
    m_Grid.SetRowCount(1);
    m_Grid.SetItemText(0, 0, u"Time:");
    m_Grid.SetItemText(0, 1, u"Direction:");
    m_Grid.SetItemText(0, 2, u"Info:");

    // The older protocol wins over a container record, and its trace gets no date from an earlier
    // record. With neither source the body stays empty and is still passed to the decoder.
    IsdnBytes body;
    AdslTraceDate previous;
    size_t capacity = kAdslTraceCapacity80;
    if (s_pMeasureProtocol) {
        body = IsdnOldTypeData(s_pMeasureProtocol, kAdslTraceType36);
        capacity = kAdslTraceCapacity40;
    } else if (m_pContainer && m_pRecord) {
        body = IsdnRecordBody(m_pRecord, m_pContainer->GetVersion());
        previous = AdslTraceDateBefore(*m_pContainer, m_pRecord);
        switch (IsdnWholeType(m_pRecord)) {
        case kAdslTraceType36:
            capacity = kAdslTraceCapacity40;
            break;
        case kAdslTraceType74:
            break;
        // The pair byte comes first in this record, so it is cut off before decoding; the capacity
        // stays at 80.
        case kAdslTracePairType:
            body = body.Sub(1);
            break;
        default:
            body = IsdnBytes();
        }
    }
    const AdslTrace trace = DecodeAdslTrace(body, capacity, true, previous);
    m_Grid.SetRowCount(int(trace.lines.size()) + 1);
    for (size_t i = 0; i < trace.lines.size(); ++i) {
        const AdslTraceLine& line = trace.lines[i];
        const int row = int(i) + 1;
        m_Grid.SetItemText(row, 0, line.time);
        m_Grid.SetItemText(row, 1, line.direction);
        m_Grid.SetItemText(row, 2, line.info);
        if (line.colour != CLR_DEFAULT)
            for (int column = 0; column < 3; ++column)
                m_Grid.SetItemFgColour(row, column, line.colour);
    }
    // The text must be in m_strAttention before the UpdateData(FALSE) below, which copies it to
    // the control.
    if (trace.shown) {
        m_strAttention = trace.attentionText;
        m_stcAttention.ShowWindow(trace.attention ? SW_SHOW : SW_HIDE);
    }
    m_Grid.SetColWidth(0, 140);
    m_Grid.SetColWidth(1, 60);
    m_Grid.SetColWidth(2, 362);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CADSLTrace::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int*) {
    // Without a container there is neither a version nor an earlier record to ask, so version 6
    // and no previous date are used.
    if (!container) return WriteAdslTraceCsv(target.file, record, 6);
    return WriteAdslTraceCsv(target.file, record, container->GetVersion(),
                             AdslTraceDateBefore(*container, record));
}

MP_NAMED_CREATOR("CADSLTrace", MpCreatePage<CADSLTrace>);
MP_NAMED_CSV("CADSLTrace", CADSLTrace::ExportCsv);
