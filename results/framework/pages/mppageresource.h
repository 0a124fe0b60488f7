// Resource ids of the framework's own pages and dialogs.
#pragma once

// Overview diagram page.
#define IDD_MP_DIAGRAM 8002
#define IDC_MP_DIAGRAM 7618

// "Warning" page.
#define IDD_MP_DIAGNOSTIC 7500
#define IDC_MP_DIAG_DUMP 7325
#define IDC_MP_DIAG_LINK 7326

// "Notes" page.
#define IDD_MP_INFO 7250
#define IDC_MP_NOTES 7251
#define IDC_MP_NOTES_HINT 7608
#define IDC_MP_NOTES_LIMIT 7485

// Printing's attachment heading and signature block.
#define IDD_MP_ATTACHMENT 7571
#define IDD_MP_SIGN 7169
#define IDC_MP_SIGN_FOOTER 7449

// Customer selection.
#define IDD_MP_CUSTOMER_SELECTION 8000
#define IDC_MP_CUST_HEADING 7613
#define IDC_MP_CUST_LINE1 7609
#define IDC_MP_CUST_LINE2 7610
#define IDC_MP_CUST_LINE3 7611
#define IDC_MP_CUST_LINE4 7612
#define IDC_MP_CUST_FIRST 7497
#define IDC_MP_CUST_PREV 7495
#define IDC_MP_CUST_NEXT 7496
#define IDC_MP_CUST_LAST 7498
#define IDC_MP_CUST_FROM_MP 4
#define IDC_MP_CUST_SAVE 3
#define IDS_MP_CUSTOMER_ADDRESS 938 // "Customer address %d:"

// Group containers.
#define IDD_MP_PAR_CONFIG 7557
#define IDD_MP_PAR_LINE_RESULT 7558
#define IDC_MP_PAR_TABS 7464

// Titles of the line-result container's companion and graph pages.
#define IDS_MP_ADSL_RESULTS 59369
#define IDS_MP_ADSL_BITS_TONE 59149
#define IDS_MP_VODOVO_RESULTS 60197
#define IDS_MP_COMMON_RESULT 542
#define IDS_MP_BITS_TONE 515
#define IDS_MP_SNR_TONE 61678
#define IDS_MP_GRAPHS 514
#define IDS_MP_GRAPHIC_PAIR 6111
