// ATL strings.
#pragma once

#include "mfc/cstring.h"
