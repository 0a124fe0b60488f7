// MFC's common controls (their wrappers join here).
#pragma once

#include "afxwin.h"
#if __has_include("mfc/ctrl_range.h")
#include "mfc/ctrl_range.h"
#endif
#if __has_include("mfc/ctrl_datetime.h")
#include "mfc/ctrl_datetime.h"
#endif
#if __has_include("mfc/ctrl_tab.h")
#include "mfc/ctrl_tab.h"
#endif
