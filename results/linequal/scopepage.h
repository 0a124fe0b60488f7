// The line scope page (record types 154, 175, 185, 205, 394, 411, 215, 320,
// 395, 412): up to four traces (Cur, Max, Min, Ref) on the two-graph frame
// with their check boxes and legend, the x and trace readouts, the symmetry
// and total power texts.
#pragma once

#include "mptypes.h"
#include "scope_data.h"
#include "tracegraphpage.h"

#pragma GCC visibility push(default)

class CLineScope : public CTraceGraphPage {
    DECLARE_DYNCREATE(CLineScope)

public:
    explicit CLineScope(CWnd* parent = nullptr);

    void ShowToneValues(UINT n) override;
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    const ScopeRecord& GetRecord() const { return m_scope; }

    CString m_strX, m_strCur, m_strMax, m_strMin, m_strRef, m_strSymmetry, m_strTotalPower;

protected:
    ToneGraphData Decode(const CMpRecordReader& record, WORD storedType) override;
    void ExchangeReadouts(CDataExchange* pDX) override;
    void LayOut(const RECT& rect) override;
    BOOL OnInitDialog() override;

private:
    ScopeRecord m_scope;
};

#pragma GCC visibility pop
