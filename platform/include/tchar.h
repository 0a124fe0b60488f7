// Generic-text routines (the suite's text is UTF-16).
#pragma once

#if __has_include("windows.h")
#include "windows.h"
#endif
#if __has_include("win/tstring.h")
#include "win/tstring.h"
#endif
