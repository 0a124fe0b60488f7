// The access, interface and ISDN pages with dialogs of their own. Each class
// is its block types' page in the tables; all show their block read-only.
#pragma once

#include "accessviewpage.h"

#define ACCESS_VIEW_PAGE(cls, templateId)                                                                    \
    class cls : public CAccessViewPage {                                                                     \
    public:                                                                                                  \
        enum { IDD = templateId };                                                                           \
        explicit cls(CWnd* pParent) : CAccessViewPage(IDD, pParent) {}                                       \
    };
#include "accessviewpages.inc"
#undef ACCESS_VIEW_PAGE
