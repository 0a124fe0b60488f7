// Shell calls: tray icon, ShellExecute, dropped files, change notifications.
#pragma once

#if __has_include("windows.h")
#include "windows.h"
#endif
#if __has_include("ui/shell_api.h")
#include "ui/shell_api.h"
#endif
