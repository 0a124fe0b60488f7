// The block-type tables' creators of the VoIP, SIP and PESQ pages.
#include "mediapages.h"
#include "rubricpagecreator.h"

#define MEDIA_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "mediapagelist.inc"
#undef MEDIA_PAGE
