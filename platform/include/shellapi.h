// Shell calls: tray icon, ShellExecute, dropped files, change notifications.
#pragma once

#include "windows.h"
#include "ui/shell_api.h"
