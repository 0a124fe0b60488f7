// The cable test page (record types 419 and 455): the wire map.
#pragma once

#include "cabletestgraph.h"
#include "copperpage.h"

#pragma GCC visibility push(default)

class CCableTest : public CMDlgGraphView {
    DECLARE_DYNCREATE(CCableTest)

public:
    explicit CCableTest(CWnd* pParent = nullptr);
    ~CCableTest() override;

    CCableTestGraph m_wndGraph;

protected:
    CWnd& Graph() override { return m_wndGraph; }
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
