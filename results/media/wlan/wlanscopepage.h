// The 2.4 GHz scope information page (type 471): one grid of parameters.
#pragma once

#include "../mediagridpage.h"

#pragma GCC visibility push(default)

class CWlanPlSpectra : public CMediaGridPage {
public:
    explicit CWlanPlSpectra(CWnd* pParent);
};

#pragma GCC visibility pop
