// Shell path helpers.
#pragma once

#include "windows.h"
#include "win/paths.h"
