// The Bits/Tone page: the bits loaded on each tone as bars with the band
// plan of the line's mode, its range legends, and the tone grid. Serves
// type 115 and the per-tone block of the classic line result records.
#pragma once

#include "adslgraphic.h"
#include "tonepage.h"

#pragma GCC visibility push(default)

class CADSLTab : public CAdslTonePage {
public:
    explicit CADSLTab(CWnd* pParent);
    // TRUE when an older protocol holds a synchronised ADSL line record.
    BOOL HasData(CMeasureProtocol* pProtocol) override;

    CADSLGraphic m_Graph;
    CString m_strRxLegend, m_strTxLegend, m_strOptLegend;

protected:
    CADSLGraphic& Graph() override { return m_Graph; }
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
