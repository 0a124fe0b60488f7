// Dialog templates and controls of the optical and PON result pages.
#pragma once

// Templates. 7509 (a configuration grid above a result grid) is the one
// template the ping page of the IP tests also shows; it is registered once,
// with the IP test templates.
#define IDD_PON_TWO_GRID 7509

// Controls.
#define IDC_PON_CONFIG_GRID 7367
#define IDC_PON_RESULT_GRID 7377

// The physical-layer pages: six grids (GPON from its fifth layout on, and
// XPON), three grids (GPON's first layouts).
#define IDD_PON_PHYSICAL 8065
#define IDD_GPON_PHYSICAL_FIRST 8037

#define IDC_PON_PL_CONFIG_GRID 7376
#define IDC_PON_PL_RESULT_GRID 7404
#define IDC_PON_PL_VLAN_GRID 7405
#define IDC_PON_PL_OLT_GRID 7695
#define IDC_PON_PL_ONT_GRID 7696
#define IDC_PON_PL_CABLE_GRID 7697
#define IDC_PON_PL_RESULT_LABEL 7468

// The PLOAM trace page: one grid.
#define IDD_PLOAM_TRACE 8044
#define IDC_PLOAM_GRID 7665

// Three grids one above the other: the xDSL configuration page's template
// (IDD_XDSL_CONFIG, registered with that page), of which the fault finder
// fills the first grid.
#define IDD_THREE_GRID 7563
#define IDC_THREE_GRID_FIRST 7376
#define IDC_THREE_GRID_SECOND 7377
#define IDC_THREE_GRID_THIRD 7378

// The optical power by wavelength page: configuration, result and light
// source grids.
#define IDD_OPM_FREQ 8088
#define IDC_OPM_CONFIG_GRID 7367
#define IDC_OPM_RESULT_GRID 7377
#define IDC_OPM_SOURCE_GRID 7378

// The SFP module pages: 8031 (module, link length, diagnostics and power
// grids) and 8066 (an optics grid besides).
#define IDD_SFF8472 8031
#define IDD_SFF8472_02 8066
#define IDC_SFF_MODULE_GRID 7661
#define IDC_SFF_LINK_GRID 7664
#define IDC_SFF_DIAG_GRID 7662
#define IDC_SFF_POWER_GRID 7663
#define IDC_SFF02_MODULE_GRID 7696
#define IDC_SFF02_OPTICS_GRID 7663
#define IDC_SFF02_POWER_GRID 7665
#define IDC_SFF_DIAG_LABEL 7468

// The LTE pages.
#define IDD_LTE 8038
#define IDC_LTE_CONFIG_GRID 7376
#define IDC_LTE_RESULT_GRID 7404
#define IDC_LTE_CARRIER_GRID 7405
#define IDD_LTE_SCAN 8039
#define IDC_LTE_SCAN_GRID 7677
