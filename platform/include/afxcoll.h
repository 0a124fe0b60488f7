// MFC collections.
#pragma once

#if __has_include("afx.h")
#include "afx.h"
#endif
#if __has_include("mfc/collections.h")
#include "mfc/collections.h"
#endif
