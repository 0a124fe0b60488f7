// The xDSL echo test page (types 196, 218): three curves over 4096 points on
// the two-graph frame (line form) with a check box and a legend line each,
// the three values, status and cause texts as readouts, and a "CSV" button
// that saves the curves to a file of their own.
#pragma once

#include "../linequal/tracegraphpage.h"
#include "echotest_data.h"

#pragma GCC visibility push(default)

class CXdslEchoTest : public CTraceGraphPage {
    DECLARE_DYNCREATE(CXdslEchoTest)

public:
    explicit CXdslEchoTest(CWnd* parent = nullptr);

    void ShowToneValues(UINT n) override;
    // Asks for a file name and writes the curves; false when cancelled or
    // when the file could not be written (after the "Error" box).
    bool WriteCsvFile();

    CString m_strMiddleLabel;
    CString m_strCurves[kEchoCurves];
    CString m_strStatus[kEchoCurves];
    CString m_strCause[kEchoCurves];

protected:
    BOOL OnInitDialog() override;
    ToneGraphData Decode(const CMpRecordReader& record, WORD storedType) override;
    void ExchangeReadouts(CDataExchange* pDX) override;
    afx_msg void OnButtonCsv();
    DECLARE_MESSAGE_MAP()

private:
    EchoRecord m_echo;
};

#pragma GCC visibility pop
