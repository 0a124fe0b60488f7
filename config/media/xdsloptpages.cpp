// The block-type tables' creators of the ADSL, ATM, VDSL and SHDSL option pages.
#include "rubricpagecreator.h"
#include "xdsloptpages.h"

#define XDSL_OPTION_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "xdsloptpagelist.inc"
#undef XDSL_OPTION_PAGE
