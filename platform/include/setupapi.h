// SetupAPI device enumeration of serial ports.
#pragma once

#include "windows.h"
#include "win/setupapi.h"
