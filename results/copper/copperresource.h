// Dialog templates and controls of the copper and cable result pages.
#pragma once

// Templates.
#define IDD_CABLE_TEST 8045
#define IDD_KEL_RATING 8057
#define IDD_KEL_AUTOTEST 8023
#define IDD_KEL_VERSION 8024
#define IDD_POE_TEST 8046

// Controls.
#define IDC_COPPER_GRAPHIC 7466
#define IDC_RATING_HEADLINE 7664
#define IDC_RATING_GRID 7665
#define IDC_RATING_VALUE 7666
#define IDC_KEL_CONFIGURATION_GRID 7649
#define IDC_KEL_RESULT_GRID 7648
#define IDC_KEL_CALCULATION_GRID 7650
#define IDC_VERSION_GRID 7665
#define IDC_POE_GRID 7634
