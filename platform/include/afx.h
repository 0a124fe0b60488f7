// The MFC subset without windows: objects, strings, collections, files, time.
#pragma once

#include "windows.h"
#include "mfc/cstring.h"
#include "mfc/object.h"
#include "mfc/exceptions.h"
#include "mfc/collections.h"
#include "mfc/file.h"
#include "mfc/archive.h"
#include "mfc/ctime.h"
#include "mfc/module_state.h"
#include "mfc/thread.h"
