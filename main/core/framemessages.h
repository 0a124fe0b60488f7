// Window messages between the main frame, its child frames, the views, the
// device libraries, the result viewer and the configuration dialogs.
#pragma once

#include <windows.h>

// WM_MP_GET_TOOLBAR (1050) and WM_VIEW_MENU (1051) come with the result
// viewer's declarations.
#include "setdocument.h"

#define WM_TRACE_SIGNAL 1029      // device id, record
#define WM_MEASPROT_SIGNAL 1030   // device id, record
#define WM_TRAY_NOTIFY 1031       // icon id, mouse message
#define WM_ADD_DEVCTRL_PAGE 1033  // 0, page record
#define WM_SEARCH_TARGET 1034     // view or 0, 1
#define WM_PROCESS_DEVDATA 1041   // device id
#define WM_CLOSE_DEVICE 1042      // device id, -2 or -1
#define WM_SAVE_CHILD_LAYOUT 1046 // window set
#define WM_LOAD_CHILD_LAYOUT 1047 // window set (panes: registry storage, set)
#define WM_STATUS_PROGRESS 1052   // two values for the status bar's position pane
#define WM_LINKSET_CLOSED 1124    // the offline configuration dialog went
