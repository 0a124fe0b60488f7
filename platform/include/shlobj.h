// Shell folders.
#pragma once

#if __has_include("windows.h")
#include "windows.h"
#endif
#if __has_include("win/paths.h")
#include "win/paths.h"
#endif
#if __has_include("ui/shell_api.h")
#include "ui/shell_api.h"
#endif
#if __has_include("ui/commdlg.h")
#include "ui/commdlg.h"
#endif
