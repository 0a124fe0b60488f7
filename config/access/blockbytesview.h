// The unknown-block page's hexadecimal view of a block (the bytes behind its
// four head bytes, 4 address digits, address and character columns, 8 bytes
// a row), for the pages of this family that show their block in one.
//
// A seam: the unknown-block page (CRubUnkDialog) is being built in the
// frame; once it is there, this fill is its ShowBlockBytes and this file
// goes.
#pragma once

#include "kits/hex_edit.h"

struct tagSTF_RUBRIC;

void ShowBlockBytesReadOnly(CHexEditBase& view, const tagSTF_RUBRIC* pBlock);
