// Resource ids of the demo program.
#pragma once

#define IDR_MAINFRAME 128
#define IDD_FORM 200
#define IDD_SETTINGS 201

#define IDC_NAME 1001
#define IDC_GREET 1002
#define IDC_STATUS 1003
#define IDC_FAST 1010
#define IDC_SLOW 1011
#define IDC_LOG 1012

#define ID_SETTINGS 32771
#define ID_EXIT 32772
#define ID_ABOUT 32773
