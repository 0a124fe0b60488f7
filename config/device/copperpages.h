// The copper test unit's line test pages. Each is a table of rows
// (CHcfgRowTablePage).
#pragma once

#include "rowtable.h"

#define HCFG_COPPER_TABLE_PAGE(cls)                                                                          \
    class cls : public CHcfgRowTablePage {                                                                   \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };

HCFG_COPPER_TABLE_PAGE(CEthLedBlinking)
HCFG_COPPER_TABLE_PAGE(CPoeTestClass)

#undef HCFG_COPPER_TABLE_PAGE
