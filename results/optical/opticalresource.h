// Dialog templates and controls of the optical and PON result pages.
#pragma once

// Templates. 7509 (a configuration grid above a result grid) is the one
// template the ping page of the IP tests also shows; it is registered once,
// with the IP test templates.
#define IDD_PON_TWO_GRID 7509

// Controls.
#define IDC_PON_CONFIG_GRID 7367
#define IDC_PON_RESULT_GRID 7377
