// MFC synchronisation objects.
#pragma once

#if __has_include("afx.h")
#include "afx.h"
#endif
#if __has_include("mfc/sync.h")
#include "mfc/sync.h"
#endif
