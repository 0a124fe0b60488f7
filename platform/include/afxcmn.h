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
#if __has_include("mfc/ctrl_imagelist.h")
#include "mfc/ctrl_imagelist.h"
#endif
#if __has_include("mfc/ctrl_tree.h")
#include "mfc/ctrl_tree.h"
#endif
#if __has_include("mfc/ctrl_bars.h")
#include "mfc/ctrl_bars.h"
#endif
#if __has_include("mfc/ctrl_tooltip.h")
#include "mfc/ctrl_tooltip.h"
#endif
