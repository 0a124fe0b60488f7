// Where the window manager meets GDI: device contexts on its surfaces
// (qx::gdi::CreateSurfaceDC) and the drawing calls of the default painting.
#pragma once

#include "gdi/gdi.h"
#include "gdi/surface_dc.h"
