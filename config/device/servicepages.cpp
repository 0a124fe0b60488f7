// The block-type tables' creators of the tester's network service pages.
#include "servicepages.h"
#include "rubricpagecreator.h"

#define SERVICE_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "servicepagelist.inc"
#undef SERVICE_PAGE
