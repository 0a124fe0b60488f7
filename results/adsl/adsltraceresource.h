// Dialog and control ids of the ADSL state trace page.
#pragma once

#define IDD_ADSL_TRACE 7503
#define IDC_ADSL_TRACE_GRID 7336
#define IDC_ADSL_TRACE_ATTENTION 7339
