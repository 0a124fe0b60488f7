// The block-type tables' creators of the tester device pages.
#include "devicepages.h"
#include "rubricpagecreator.h"

#define DEVICE_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "devicepagelist.inc"
#undef DEVICE_PAGE
