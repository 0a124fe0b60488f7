// Where a page of the classic ADSL records finds its data: the older
// protocol's first ADSL record (types 23 to 63, in that order), else the
// page's own record, read at record byte 4 for the types that keep their
// data there (23 to 87) and through the container version for the others.
#pragma once

#include "../isdn/isdnbytes.h"

#pragma GCC visibility push(default)

class CMDlgView;

struct AdslClassicSource {
    IsdnBytes data;
    WORD type = 0; // the whole type word; 0 for none
};

AdslClassicSource AdslClassicPageSource(const CMDlgView& page);

#pragma GCC visibility pop
