// The window manager's Win32 calls (included by windows.h).
#pragma once

#include "ui/messages.h"
#include "ui/window.h"
#include "ui/keyboard.h"
#include "ui/paint.h"
