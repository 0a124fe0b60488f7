// The GPON PON level check page (record types 550, 575, 586, 602).
#pragma once
#include "pontwogridpage.h"

#pragma GCC visibility push(default)

class CGponPonFmtSingle : public CPonTwoGridPage {
public:
    explicit CGponPonFmtSingle(CWnd* pParent) : CPonTwoGridPage(pParent) {}

protected:
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
