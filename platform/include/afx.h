// The MFC subset without windows: objects, strings, collections, files, time.
#pragma once

#if __has_include("windows.h")
#include "windows.h"
#endif
#if __has_include("mfc/cstring.h")
#include "mfc/cstring.h"
#endif
#if __has_include("mfc/object.h")
#include "mfc/object.h"
#endif
#if __has_include("mfc/exceptions.h")
#include "mfc/exceptions.h"
#endif
#if __has_include("mfc/collections.h")
#include "mfc/collections.h"
#endif
#if __has_include("mfc/file.h")
#include "mfc/file.h"
#endif
#if __has_include("mfc/archive.h")
#include "mfc/archive.h"
#endif
#if __has_include("mfc/ctime.h")
#include "mfc/ctime.h"
#endif
#if __has_include("mfc/module_state.h")
#include "mfc/module_state.h"
#endif
#if __has_include("mfc/thread.h")
#include "mfc/thread.h"
#endif
