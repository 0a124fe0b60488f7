// _beginthreadex and friends.
#pragma once

#if __has_include("windows.h")
#include "windows.h"
#endif
#if __has_include("win/threads.h")
#include "win/threads.h"
#endif
