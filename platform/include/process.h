// _beginthreadex and friends.
#pragma once

#include "windows.h"
#include "win/threads.h"
