// The pictures of QXCardWDM.
#pragma once

#include "win/types.h"

// A new bitmap of the resource id (the caller owns it); NULL for an id the
// library does not have.
HBITMAP LoadCardBitmap(UINT nId);
