// Resource ids of the result viewer's document template, view and commands.
#pragma once

#define IDR_MEASPROTTYPE 7000 // template string, menu
#define ID_MP_NEXT_PAGE 7001
#define ID_MP_PREV_PAGE 7002
#define ID_MP_EXPORT_CSV 32774
#define IDR_MP_TOOLBAR 7247 // toolbar and its bitmap
#define IDD_MEASPROT_FORM 7204

// Controls of the form.
#define IDC_MP_DEVICE 7003
#define IDC_MP_CUSTOMER1 7004
#define IDC_MP_CUSTOMER2 7005
#define IDC_MP_CUSTOMER3 7006
#define IDC_MP_CUSTOMER4 7007
#define IDC_MP_INSTALLER1 7008
#define IDC_MP_INSTALLER2 7009
#define IDC_MP_INSTALLER3 7010
#define IDC_MP_INSTALLER4 7011
#define IDC_MP_FIRMWARE 7012
#define IDC_MP_SERIAL 7013
#define IDC_MP_DATE 7016
#define IDC_MP_TIME 7017
#define IDC_MP_TABS 7020
#define IDC_MP_CREATED 7354
#define IDC_MP_NO_DATA 7402
#define IDC_MP_LOGO 7445
#define IDC_MP_SELECT_CUSTOMER 7495

// Strings.
#define IDS_MP_DEVICE_FORMAT 59144 // "Zodov %1"
#define IDS_MP_VERSION_PATH 59342  // the host's version sub-block path
