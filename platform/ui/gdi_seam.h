// Where the window manager meets GDI: device contexts on its surfaces and
// the drawing calls of the default painting. Compiled without GDI until the
// GDI part is present (no drawing then; DCs are placeholders).
#pragma once

#if __has_include("gdi/gdi.h")
#include "gdi/gdi.h"
#include "gdi/surface_dc.h"
#define QX_UI_HAS_GDI 1
#else
#define QX_UI_HAS_GDI 0
#endif
