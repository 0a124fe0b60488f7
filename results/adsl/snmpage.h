// The SNR margin per-tone page (types 91 and 121): the margins as bars over
// the tones and the tone grid.
#pragma once

#include "adslgraphic.h"
#include "tonepage.h"

#pragma GCC visibility push(default)

class CAdslSNMGraph : public CAdslTonePage {
public:
    explicit CAdslSNMGraph(CWnd* pParent);

    CADSLGraphic m_Graph;

protected:
    CADSLGraphic& Graph() override { return m_Graph; }
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
