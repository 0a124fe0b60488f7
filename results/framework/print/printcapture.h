// Page capture: the visible controls of a live result page turned into the
// print objects of one print list. Every dialog template of the viewer is
// an extended one, so a page is always captured from its live child
// windows: a measuring pass for the page's extent, then an emitting pass
// with each control's rectangle relative to the page.
#pragma once

#include "printobject.h"

#pragma GCC visibility push(default)

// What a child window is to the capture.
enum MpCaptureKind {
    MP_KIND_REFUSED = -1, // screen-only, hidden, zoom graphs, or left out by the mode
    MP_KIND_OTHER = 0,
    MP_KIND_TEXT = 8,   // Edit, Static, Button
    MP_KIND_GRID = 9,   // "MFCGridCtrl"
    MP_KIND_GRAPH = 10, // the graph widgets printed by class
    MP_KIND_LOGO = 11,  // the header's logo place
    MP_KIND_LINEGRAPH = 13,
    MP_KIND_DIAGRAM = 15,
};

// Capture modes: 0 everything but the per-tone tables, 1 only those.
enum { MP_CAPTURE_PAGE = 0, MP_CAPTURE_TONE_TABLES = 1, MP_CAPTURE_ALL = 2 };

// The kind of one child window of a page, the mode applied.
int MpClassifyPrintChild(CWnd* child, int mode);

struct MpCaptureResult {
    bool bCaptured = false;  // the page had a window to walk
    bool bGrid = false;      // a grid was captured
    bool bKeepAlive = false; // a graph or the diagram was captured
};

// Appends the objects of page's visible controls to list, sets its extent
// and, when the list has a title id, adds the title over the page.
MpCaptureResult MpCapturePage(CWnd* page, int mode, CPrintList& list);

// Child-window enumeration callback that hides the window it is given.
BOOL CALLBACK HideChildWindowProc(HWND hWnd, LPARAM lParam);

#pragma GCC visibility pop
