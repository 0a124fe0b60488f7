// MFC's extensions (frames, bars and views join here).
#pragma once

#include "afxwin.h"
#include "mfc/splitter.h"
#include "mfc/bars_control.h"
#include "mfc/view_richedit.h"
#include "mfc/view_print.h"
