// ATL strings.
#pragma once

#if __has_include("mfc/cstring.h")
#include "mfc/cstring.h"
#endif
