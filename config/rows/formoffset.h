// Pages that serve a main-table block and the access-profile sub-block of
// the same layout: the record's word at +2 tells the form. A sub-block
// (container 0xa5) has its first field at +7, a main-table block at +4.
#pragma once

#include "gridrows.h"

constexpr WORD kHcfgAccessProfileContainer = 0xa5;

// 7 for an access-profile sub-block, otherwise 4.
int HcfgFormOffset(HcfgBytes block);
