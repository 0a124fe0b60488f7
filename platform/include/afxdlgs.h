// MFC's dialog classes: CDialog and data exchange (through afxwin.h), and the common dialogs.
#pragma once

#if __has_include("afxwin.h")
#include "afxwin.h"
#endif
#if __has_include("mfc/commdlg_file.h")
#include "mfc/commdlg_file.h"
#endif
#if __has_include("mfc/commdlg_print.h")
#include "mfc/commdlg_print.h"
#endif
