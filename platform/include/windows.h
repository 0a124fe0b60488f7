// The Win32 subset of the layer.
#pragma once

#if __has_include("win/types.h")
#include "win/types.h"
#endif
#if __has_include("win/errors.h")
#include "win/errors.h"
#endif
#if __has_include("win/handle_api.h")
#include "win/handle_api.h"
#endif
#if __has_include("win/rect.h")
#include "win/rect.h"
#endif
#if __has_include("win/codepage.h")
#include "win/codepage.h"
#endif
#if __has_include("win/tstring.h")
#include "win/tstring.h"
#endif
#if __has_include("win/files.h")
#include "win/files.h"
#endif
#if __has_include("win/paths.h")
#include "win/paths.h"
#endif
#if __has_include("win/registry.h")
#include "win/registry.h"
#endif
#if __has_include("win/threads.h")
#include "win/threads.h"
#endif
#if __has_include("win/sync.h")
#include "win/sync.h"
#endif
#if __has_include("win/time.h")
#include "win/time.h"
#endif
#if __has_include("win/comm.h")
#include "win/comm.h"
#endif
#if __has_include("win/modules.h")
#include "win/modules.h"
#endif
#if __has_include("win/version.h")
#include "win/version.h"
#endif
#if __has_include("win/system.h")
#include "win/system.h"
#endif
#if __has_include("gdi/gdi.h")
#include "gdi/gdi.h"
#endif
#if __has_include("ui/ui.h")
#include "ui/ui.h"
#endif
#if __has_include("ui/dialogs.h")
#include "ui/dialogs.h"
#endif
#if __has_include("ui/controls.h")
#include "ui/controls.h"
#endif
#if __has_include("ui/commctrl_basic.h")
#include "ui/commctrl_basic.h"
#endif
#if __has_include("ui/commctrl_views.h")
#include "ui/commctrl_views.h"
#endif
