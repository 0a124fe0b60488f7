// The line-qualification receive page (record type 166): attenuation and
// SNR margin over 512 tones on the two-graph frame (line form), with the x
// value, both values and the attainable rate as readouts.
#pragma once

#include "lqreceive_data.h"
#include "mptypes.h"
#include "tonegraphpage.h"

#pragma GCC visibility push(default)

class CLQReceive : public CToneLinePage {
    DECLARE_DYNCREATE(CLQReceive)

public:
    explicit CLQReceive(CWnd* parent = nullptr);

    void ShowToneValues(UINT n) override;
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CString m_strX;
    CString m_strAttenuation;
    CString m_strSnrMargin;
    CString m_strRate;

protected:
    ToneGraphData Decode(const CMpRecordReader& record, WORD storedType) override;
    void ExchangeReadouts(CDataExchange* pDX) override;

private:
    LqReceive m_receive;
};

#pragma GCC visibility pop
