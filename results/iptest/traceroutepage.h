// CTraceRoute: the trace route page (types 44 with its hop records 45, and
// 258), also an older protocol's page of its trace route block.
#pragma once

#include "iptestpage.h"

#pragma GCC visibility push(default)

struct TraceRouteRows;

// The hop grid of a trace route page: its headings "No.", "IP-Address",
// "Name" with one fixed column, the hop rows when the record has them, then
// the rows below the hops from column afterColumn on; rows 18 high, columns
// sized to their texts.
void SetupTraceRouteHopGrid(CSpreadSheet& grid);
void FillTraceRouteHopGrid(CSpreadSheet& grid, const TraceRouteRows& rows, int afterColumn);

class CTraceRoute : public CMDlgView {
public:
    explicit CTraceRoute(CWnd* pParent = nullptr);
    BOOL HasData(CMeasureProtocol* pProtocol) override;
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CSpreadSheet m_gridConfig;
    CSpreadSheet m_gridHops;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
