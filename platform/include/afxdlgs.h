// MFC's dialog classes: CDialog and data exchange (through afxwin.h), and the common dialogs.
#pragma once

#include "afxwin.h"
#include "mfc/commdlg_file.h"
#include "mfc/commdlg_print.h"
