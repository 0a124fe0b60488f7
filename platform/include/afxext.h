// MFC's extensions (frames, bars and views join here).
#pragma once

#include "afxwin.h"
