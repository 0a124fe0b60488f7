// The drawing layer: device contexts, objects, text and printing on Cairo.
#pragma once
#pragma GCC visibility push(default)

#include "gdi/gdi_defs.h"
#include "gdi/gdi_api.h"
#include "gdi/gdi_qx.h"
#include "gdi/surface_dc.h"

#pragma GCC visibility pop
