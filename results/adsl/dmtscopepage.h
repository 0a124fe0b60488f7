// The "DMT analyse" page: a spectrum capture of up to 4096 points as three
// level curves (average, peak, bottom) on the two-graph line frame, a check
// box and a legend stroke per curve, and the point and level readouts.
#pragma once

#include "../linequal/tracegraphpage.h"
#include "dmtscope_data.h"
#include "mptypes.h"

#pragma GCC visibility push(default)

class CDmtScope : public CTraceGraphPage {
    DECLARE_DYNCREATE(CDmtScope)

public:
    explicit CDmtScope(CWnd* parent = nullptr);

    // The readouts of point index i (from 0).
    void ShowToneValues(UINT i) override;
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    const DmtScopeData& GetScope() const { return m_scope; }

    CString m_strPeak, m_strAverage, m_strBottom;

protected:
    ToneGraphData Decode(const CMpRecordReader& record, WORD storedType) override;
    void ExchangeReadouts(CDataExchange* pDX) override;
    void LayOut(const RECT& rect) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

private:
    DmtScopeData m_scope;
};

#pragma GCC visibility pop
