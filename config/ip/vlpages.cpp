// The block-type tables' creators of the virtual-line pages.
#include "profilenames.h"
#include "rubricpagecreator.h"
#include "vlbgp01.h"
#include "vlpages.h"

#define VIRTUAL_LINE_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "vlpagelist.inc"
#undef VIRTUAL_LINE_PAGE
