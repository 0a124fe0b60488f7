// Generic-text routines (the suite's text is UTF-16).
#pragma once

#include "windows.h"
#include "win/tstring.h"
