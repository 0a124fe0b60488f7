/*
 * Expands the class list again, this time with HCFG_RUBRIC_PAGE for each entry.
 */
#include "accessgridpages.h"

#include "rubricpagecreator.h"

#define ACCESS_GRID_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "accessgridpages.inc"
#undef ACCESS_GRID_PAGE
