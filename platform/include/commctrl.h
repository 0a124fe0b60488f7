// The common controls.
#pragma once

#include "windows.h"
