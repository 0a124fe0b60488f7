// MFC's extensions (frames, bars and views join here).
#pragma once

#include "afxwin.h"
#if __has_include("mfc/splitter.h")
#include "mfc/splitter.h"
#endif
#if __has_include("mfc/bars_control.h")
#include "mfc/bars_control.h"
#endif
#if __has_include("mfc/view_richedit.h")
#include "mfc/view_richedit.h"
#endif
#if __has_include("mfc/view_print.h")
#include "mfc/view_print.h"
#endif
