// The PON level check pages: GPON (record types 550, 575, 586, 602) and
// XPON (591, 607), one decoding behind both.
#pragma once
#include "pontwogridpage.h"

#pragma GCC visibility push(default)

class CPonLevelCheckPage : public CPonTwoGridPage {
public:
    explicit CPonLevelCheckPage(CWnd* pParent) : CPonTwoGridPage(pParent) {}

protected:
    BOOL OnInitDialog() override;
};

class CGponPonFmtSingle : public CPonLevelCheckPage {
public:
    explicit CGponPonFmtSingle(CWnd* pParent) : CPonLevelCheckPage(pParent) {}
};

class CXponPonFmtSingle : public CPonLevelCheckPage {
public:
    explicit CXponPonFmtSingle(CWnd* pParent) : CPonLevelCheckPage(pParent) {}
};

#pragma GCC visibility pop
