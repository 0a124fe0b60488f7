// ATL pieces the suite uses: the registry key wrapper and string conversion.
#pragma once

#include "windows.h"
#include "mfc/regkey.h"
#include "mfc/cstring.h"
