// The block-type tables' creators of the IPTV, video-on-demand and
// service-selection pages.
#include "iptvpages.h"
#include "rubricpagecreator.h"

#define IPTV_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "iptvpagelist.inc"
#undef IPTV_PAGE
