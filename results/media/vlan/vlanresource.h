// Dialog and control ids of the single-grid pages of the virtual-line group
// (the BRAS and assigned IPv6 pages of the IP service family among them) and
// of the other single-grid pages of this folder, which share them.
#pragma once

#define IDD_VL_ASSIGNED 7516 // also the connection result page
#define IDD_VL_CONFIG 8009
#define IDD_VL_BRAS 8021
#define IDC_MEDIA_SINGLE_GRID 7376
