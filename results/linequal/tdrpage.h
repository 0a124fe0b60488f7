// The TDR page (record types 164, 176, 186, 198, 413, 216, 194, 199, 414):
// the Cur and Ref traces on the two-graph frame (line form) with their check
// boxes and legend, the settings readouts and the x readout of the cursor.
#pragma once

#include "mptypes.h"
#include "tdr_data.h"
#include "tracegraphpage.h"

#pragma GCC visibility push(default)

class CTDRGraph : public CTraceGraphPage {
    DECLARE_DYNCREATE(CTDRGraph)

public:
    explicit CTDRGraph(CWnd* parent = nullptr);

    void ShowToneValues(UINT n) override;
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    const TdrRecord& GetRecord() const { return m_tdr; }

    CString m_strX, m_strVop, m_strPulseWidth, m_strPulseValue, m_strGain, m_strVopLabel, m_strAverage;

protected:
    ToneGraphData Decode(const CMpRecordReader& record, WORD storedType) override;
    void ExchangeReadouts(CDataExchange* pDX) override;
    void LayOut(const RECT& rect) override;
    BOOL OnInitDialog() override;

private:
    TdrRecord m_tdr;
};

#pragma GCC visibility pop
