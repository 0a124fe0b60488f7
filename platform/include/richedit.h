// The rich edit control.
#pragma once

#include "windows.h"
