// The PON installation page (record types 541, 545, 549, 568, 593, 603,
// 605) on template 7509: the job's configuration above, the measured
// fibers below.
#pragma once
#include "pontwogridpage.h"

#pragma GCC visibility push(default)

class CGponPonFmt : public CPonTwoGridPage {
public:
    explicit CGponPonFmt(CWnd* pParent) : CPonTwoGridPage(pParent) {}

protected:
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
