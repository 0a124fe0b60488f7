// The exports of the card device link QXCardWDM: the device link export set
// of devlink.h with its two additions, SetDevProperty and GetDevCfgInfo. A
// host binds them by name (or ordinal) with GetProcAddress; the types below
// are the signatures to cast to.
#pragma once

#include "devlink.h"

// The property SetDevProperty accepts: the size of the host's option block,
// the offset of the property's length word in it, and of its value.
#define QXCARD_PROPERTY_BLOCK 1012u
#define QXCARD_PROPERTY_LENGTH_AT 540u
#define QXCARD_PROPERTY_VALUE_AT 544u

typedef BOOL(WINAPI* PFN_SetDevProperty)(const void* block, DWORD property);
typedef BOOL(WINAPI* PFN_GetDevCfgInfo)(DWORD devId, void* buf, DWORD len);
