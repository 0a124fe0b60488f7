// CUpDownGraph: the download and upload page of the records with a rate
// graph: configuration and result grids, the transfer rate over time below.
#pragma once

#include "../graphs/graphicline.h"
#include "../iptest/iptestpage.h"

#pragma GCC visibility push(default)

struct RateGraph;

class CUpDownGraph : public CIpTwoGridPage {
public:
    explicit CUpDownGraph(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CGraphicLine m_graph;
    RECT m_rcGraph{};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    void ShowRateGraph(const RateGraph& graph);
};

#pragma GCC visibility pop
