// Resource, command and message ids of the trace window's panes: the trace
// table view, the decode pane and the split view.
#pragma once

#include "resource.h"

// Resources
#define IDR_TRACE_VIEW_MENU 1014
#define IDR_DECODE_MENU 1015
#define IDR_TRACE_TOOLBAR_LIVE 1012
#define IDR_TRACE_TOOLBAR_FILE 1013
#define IDR_DECODE_TOOLBAR 1016

// Messages of the trace views
#define WM_REPAINT_TABLE 1029    // the table reads back its new records
#define WM_REBUILD_TABLE 1056    // the table is built again without rows
#define WM_NEW_RESULT_DOC 1125   // measurement-protocol container to print
#define WM_RECONNECT_DEVICE 1126 // device id

// Commands of the trace table view
#define ID_TERMINAL_LOG 32886
#define ID_DECODE_WINDOW 32884
#define ID_ALL_ROWS_DEFAULT 1068
#define ID_ROWS_FIT_TEXT 1069
#define ID_DISCONNECT_BUTTON 1066

// Commands of the decode pane
#define ID_DECODE_L2_LEVEL1 1075
#define ID_DECODE_L2_LEVEL2 1076
#define ID_DECODE_TITLE 1078
#define ID_DECODE_HEX 1079
#define ID_DECODE_WORD_WRAP 1080
#define ID_DECODE_L3_LEVEL1 1081
#define ID_DECODE_L3_LEVEL2 1082
#define ID_DECODE_L3_LEVEL3 1083
#define ID_DECODE_L3_LEVEL4 1084
#define ID_DECODE_MANUAL_INPUT 1089
