// The optical power meter page (record types 219, 221, 226, 235) on
// template 7509: wavelength (and fibre mode and interface) above, the
// levels and the test-error rows below.
#pragma once
#include "pontwogridpage.h"

#pragma GCC visibility push(default)

class COptPowerMeter : public CPonTwoGridPage {
public:
    explicit COptPowerMeter(CWnd* pParent) : CPonTwoGridPage(pParent) {}

protected:
    BOOL OnInitDialog() override;
    void AppendResultRows(int* row) override;
};

#pragma GCC visibility pop
