// Resource ids of the splash library.
#pragma once

#define IDD_SPLASH 9000
#define IDB_PRODUCT 9006
#define IDC_SPLASH_TEXT 9007
#define IDB_START 9008
