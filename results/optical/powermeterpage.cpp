#include "powermeterpage.h"

#include "../isdn/isdnpage.h"
#include "mptypes.h"
#include "powermeter_data.h"
#include "resultblocks.h"

BOOL COptPowerMeter::OnInitDialog() {
    CMDlgView::OnInitDialog();
    const OptPowerMeterView view = DecodeOptPowerMeter(PageRecord());
    return ShowRows(view.config, view.result, {180, 372});
}

// The test-error rows follow the results whenever the record is of the
// page's types.
void COptPowerMeter::AppendResultRows(int* row) {
    const CMpRecordReader record = PageRecord();
    if (DecodeOptPowerMeter(record).known) FillGridTestError(record, 0, &m_gridResult, row, 0);
}

MP_PAGE_CLASS(COptPowerMeter, MpCreatePage<COptPowerMeter>, MpPlainFilter,
              IsdnCsvExport<ExportOptPowerMeterCsv>);
