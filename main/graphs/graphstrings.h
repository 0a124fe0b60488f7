// String ids of the graph engine.
#pragma once

#define IDS_GRAPH_TOO_MANY_PRINT 1019
#define IDS_GRAPH_TOO_MANY_SCREEN 40057

// Referenced by the graph control so that the linker keeps the graph
// resources whenever the engine is linked.
void GraphResourcesLinked();
#define IDC_GRAPH_ZOOM 1337

// The graph tool bar.
#define IDD_GRAPH_TB 1371
#define IDC_GRAPH_UNUSED 1436
#define IDC_GRAPH_AREA 1437
#define IDC_GRAPH_ZOOM_OUT 1289
#define IDC_GRAPH_ZOOM_BTN 1291
#define IDC_GRAPH_SHIFT_LEFT 1432
#define IDC_GRAPH_SHIFT_RIGHT 1294
#define IDC_GRAPH_AUTO_SHIFT 1458
#define IDC_GRAPH_SELECTION 1492
#define IDI_GRAPH_ZOOM 2040
#define IDI_GRAPH_ZOOM_OUT 1123
#define IDI_GRAPH_SHIFT_LEFT 10028
#define IDI_GRAPH_SHIFT_RIGHT 10029
#define IDI_GRAPH_SELECTION 1130
#define IDS_GRAPH_TIP_ZOOM 61456
#define IDS_GRAPH_TIP_ZOOM_OUT 2000
#define IDS_GRAPH_TIP_SHIFT_LEFT 2004
#define IDS_GRAPH_TIP_SHIFT_RIGHT 2005
#define IDS_GRAPH_TIP_AUTO_SHIFT 1020
#define IDS_GRAPH_TIP_SELECTION 2032
