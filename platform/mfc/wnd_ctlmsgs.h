// The messages and styles of the standard controls that the class layer
// itself sends (dialog-item helpers, data exchange, command UI): the
// controls' own headers define them.
#pragma once

#include "ui/messages.h"
#include "ui/controls.h"
#include "ui/commctrl_basic.h"
