// The PoE test page (record type 421): the requested power class in a grid
// and the result in the PoE drawing.
#pragma once

#include "copperpage.h"
#include "poetestgraph.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CPoeTest : public CMDlgGraphView {
    DECLARE_DYNCREATE(CPoeTest)

public:
    explicit CPoeTest(CWnd* pParent = nullptr);
    ~CPoeTest() override;

    CPoeTestGraph m_wndGraph;
    CSpreadSheet m_wndGrid;

protected:
    CWnd& Graph() override { return m_wndGraph; }
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
