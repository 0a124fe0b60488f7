// ATL pieces the suite uses: the registry key wrapper and string conversion.
#pragma once

#if __has_include("windows.h")
#include "windows.h"
#endif
#if __has_include("mfc/regkey.h")
#include "mfc/regkey.h"
#endif
#if __has_include("mfc/cstring.h")
#include "mfc/cstring.h"
#endif
