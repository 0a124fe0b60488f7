// The block-type tables' creators of the copper test unit's pages.
#include "copperpages.h"
#include "rubricpagecreator.h"

#define COPPER_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "copperpagelist.inc"
#undef COPPER_PAGE
