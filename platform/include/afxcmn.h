// MFC's common controls (their wrappers join here).
#pragma once

#include "afxwin.h"
