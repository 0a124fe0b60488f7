// The grid pages of the access, interface and ISDN blocks. Each class is its
// block type's page in the tables; all show their block read-only.
#pragma once

#include "accessgridpage.h"

#define ACCESS_GRID_PAGE(cls)                                                                                \
    class cls : public CAccessGridPage {                                                                     \
    public:                                                                                                  \
        explicit cls(CWnd* pParent) : CAccessGridPage(pParent) {}                                            \
    };
#include "accessgridpages.inc"
#undef ACCESS_GRID_PAGE
