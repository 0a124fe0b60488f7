// Common dialogs: file open and save, folder selection, print.
#pragma once

#include "windows.h"
#include "ui/commdlg.h"
