// Shell path helpers.
#pragma once

#if __has_include("windows.h")
#include "windows.h"
#endif
#if __has_include("win/paths.h")
#include "win/paths.h"
#endif
