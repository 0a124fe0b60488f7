// The HLOG per-tone page (type 147): the graph of the channel attenuation
// over the tones, the tone grid and the upstream and downstream averages.
#pragma once

#include "graphicline.h"
#include "mptypes.h"
#include "tonepage.h"

#pragma GCC visibility push(default)

class CAdslHlogGraph : public CAdslTonePage {
public:
    explicit CAdslHlogGraph(CWnd* pParent);

    // The record's column of the CSV tone table.
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CGraphicLine m_Graph;
    CString m_strAvgDs1, m_strAvgDs2, m_strAvgUs, m_strDsLabel;

protected:
    CADSLGraphic& Graph() override { return m_Graph; }
    void MoveGraphCursor(UINT tone) override { m_Graph.SetCursorTone(tone); }
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
