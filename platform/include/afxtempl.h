// MFC collection templates.
#pragma once

#include "afx.h"
#include "mfc/collections.h"
