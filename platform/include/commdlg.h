// Common dialogs: file open and save, folder selection, print.
#pragma once

#if __has_include("windows.h")
#include "windows.h"
#endif
#if __has_include("ui/commdlg.h")
#include "ui/commdlg.h"
#endif
