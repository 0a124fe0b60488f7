// Dialog and control ids of the IP service result pages.
#pragma once

#define IDD_VL_BGP 8052
#define IDC_IPS_CONFIG_GRID 7376
#define IDC_IPS_RESULT_CAPTION 7468
#define IDC_IPS_RESULT_GRID 7404
#define IDC_IPS_ROUTE_GRID 7689
