// MFC's dialog classes (CDialog and data exchange; the common dialogs join here).
#pragma once

#include "afxwin.h"
