// Shell folders.
#pragma once

#include "windows.h"
#include "win/paths.h"
#include "ui/shell_api.h"
#include "ui/commdlg.h"
