// Dialog and control ids of the single-grid pages of the virtual line (and
// of the other single-grid pages of the folder, which share them).
#pragma once

#define IDD_VL_ASSIGNED 7516 // also the connection result page
#define IDD_VL_CONFIG 8009
#define IDC_MEDIA_SINGLE_GRID 7376
