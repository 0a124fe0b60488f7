// Resource ids of the filter library.
#pragma once

// The loader's questions.
#define IDS_FILTER_OLD_LAYOUT 61576     // OK, Cancel; information icon
#define IDS_FILTER_OTHER_PROTOCOL 61577 // OK, Cancel; question icon
#define IDS_FILTER_OTHER_DEVICES 61483  // OK, Cancel; question icon
#define IDS_FILTER_NOT_A_FILTER 61591   // OK; exclamation icon; the file's path
// A save that could not write its file: the path, then the system's reason.
#define IDS_FILTER_SAVE_FAILED 61600 // OK; error icon

// The call reference page's range warning.
#define IDS_FILTER_CR_VALUE 61550

// Titles of the tree nodes, by which the editor finds a node's page. The
// trailing blanks of some titles keep equal-looking ones apart.
#define IDS_TITLE_DEVICE 61485
#define IDS_TITLE_RANGE 61486
#define IDS_TITLE_TIME 61487
#define IDS_TITLE_FRAMENO 61488
#define IDS_TITLE_DATA 61489
#define IDS_TITLE_OTHER 61490
#define IDS_TITLE_TEXT 61491
#define IDS_TITLE_PROTOCOL 61492
#define IDS_TITLE_FILTER 61493
#define IDS_TITLE_FRAME 61494
#define IDS_TITLE_LAYER1 61495
#define IDS_TITLE_LAYER2 61496
#define IDS_TITLE_SAPI 61497
#define IDS_TITLE_TYPE 61498
#define IDS_TITLE_TEI 61499
#define IDS_TITLE_LAYER3 61500
#define IDS_TITLE_BASIC 61501
#define IDS_TITLE_CR 61502
#define IDS_TITLE_PD 61503
#define IDS_TITLE_MESSAGES 61504
#define IDS_TITLE_IE 61505
#define IDS_TITLE_Q931_MES 61509 // 61509..61512 the ISDN message pages
#define IDS_TITLE_Q931_IE 61513  // 61513..61516 the ISDN element pages
#define IDS_TITLE_SAPI_ISDN 61551
#define IDS_TITLE_TEI_ISDN 61552
#define IDS_TITLE_L2_EF 61553
#define IDS_TITLE_ISDN 61554
#define IDS_TITLE_V5 61555
#define IDS_TITLE_V5_FIRST 61556 // 61556..61575: four nodes per V5 protocol
// Titles of the codeset page table (not shown), eight per protocol.
#define IDS_CODESET_1TR6_N0 61518
#define IDS_CODESET_1TR6_N1 61526
#define IDS_CODESET_CORNET 61534
#define IDS_CODESET_Q931 61542

// The editor.
#define IDD_FILTER 174
#define IDB_FILTER_MARKS 1018 // three 15 x 15 images: 1 marked, 2 unmarked
#define IDC_FILTER_LOAD 1051
#define IDC_FILTER_SAVE 1052
#define IDC_FILTER_DEFAULT 1053
#define IDC_FILTER_TREE 1081

// Page templates.
#define IDD_PAGE_DEVICE 177
#define IDD_PAGE_TIME 1205
#define IDD_PAGE_FRAMENO 1206
#define IDD_PAGE_TEXT 1208
#define IDD_PAGE_PROTOCOL 1209
#define IDD_PAGE_LAYER1 1210
#define IDD_PAGE_SAPI 1211
#define IDD_PAGE_TYPE 1212
#define IDD_PAGE_TEI 1213
#define IDD_PAGE_LAYER3 1214
#define IDD_PAGE_OTHER 1215
#define IDD_PAGE_CR 1216
#define IDD_PAGE_PD 1217
#define IDD_PAGE_LAYER2 1221
#define IDD_PAGE_BASIC 1222
#define IDD_PAGE_FRAME 1264
#define IDD_PAGE_IE 1265
#define IDD_PAGE_MESSAGES 1266
#define IDD_PAGE_RANGE 1267
#define IDD_PAGE_DATA 1268
#define IDD_PAGE_1TR6_N0_MES 1224
#define IDD_PAGE_1TR6_N1_MES 1226
#define IDD_PAGE_CORNET_MES 1228
#define IDD_PAGE_Q931_MES 1230
#define IDD_PAGE_V5 1269
#define IDD_PAGE_V5_PSTN 1270
#define IDD_PAGE_V5_CONTROL 1271
#define IDD_PAGE_V5_BCC 1272
#define IDD_PAGE_V5_PROTECTION 1273
#define IDD_PAGE_V5_LINK 1274
#define IDD_PAGE_ISDN 1291
#define IDD_PAGE_V5_PSTN_MES 1276
#define IDD_PAGE_V5_CONTROL_MES 1277
#define IDD_PAGE_V5_BCC_MES 1279
#define IDD_PAGE_V5_PROTECTION_MES 1281
#define IDD_PAGE_V5_LINK_MES 1283
#define IDD_PAGE_V5_PSTN_IE 1285
#define IDD_PAGE_V5_CONTROL_IE 1278
#define IDD_PAGE_V5_BCC_IE 1280
#define IDD_PAGE_V5_PROTECTION_IE 1282
#define IDD_PAGE_V5_LINK_IE 1284
#define IDD_PAGE_V5_PSTN_ADDR 1286
#define IDD_PAGE_V5_BCC_ADDR 1288
#define IDD_PAGE_V5_PROTECTION_ADDR 1289
#define IDD_PAGE_V5_LINK_ADDR 1290
#define IDD_PAGE_L2_EF 1275
#define IDD_PAGE_V5_CONTROL_ADDR 1287
#define IDD_PAGE_Q931_IE 1231
#define IDD_PAGE_1TR6_N0_IE 1225
#define IDD_PAGE_1TR6_N1_IE 1227
#define IDD_PAGE_CORNET_IE 1229
// The codeset pages: eight identical templates per protocol, codeset order.
#define IDD_CODESET_Q931 1232
#define IDD_CODESET_CORNET 1240
#define IDD_CODESET_1TR6_N0 1248
#define IDD_CODESET_1TR6_N1 1256

// Controls of the pages. Most pages reuse the same small set of ids.
#define IDC_PAGE_ACTIVE 1039   // "filter active" on every page but the device page
#define IDC_DEVICE_ACTIVE 1054 // "Device filter active:"
#define IDC_PAGE_HEADING 1090
#define IDC_P1040 1040
#define IDC_P1041 1041
#define IDC_P1042 1042
#define IDC_P1043 1043
#define IDC_P1044 1044
#define IDC_P1045 1045
#define IDC_P1047 1047
#define IDC_P1048 1048
#define IDC_P1049 1049
#define IDC_P1050 1050
#define IDC_P1051 1051
#define IDC_P1052 1052
#define IDC_P1053 1053
#define IDC_P1062 1062
#define IDC_P1063 1063
#define IDC_P1064 1064
#define IDC_P1065 1065
#define IDC_P1066 1066
#define IDC_P1067 1067
#define IDC_P1082 1082
#define IDC_P1085 1085
#define IDC_P1086 1086
#define IDC_P1087 1087
#define IDC_P1088 1088
#define IDC_P1090 1090
#define IDC_P1092 1092
#define IDC_P1093 1093
#define IDC_P1094 1094
#define IDC_P1095 1095
#define IDC_P1096 1096
#define IDC_P1097 1097
#define IDC_P1103 1103
#define IDC_P1105 1105
#define IDC_P1106 1106
#define IDC_P1107 1107
#define IDC_P1108 1108
#define IDC_P1109 1109
#define IDC_P1121 1121
#define IDC_P1122 1122
#define IDC_P1123 1123
#define IDC_P1124 1124
#define IDC_P1110 1110
#define IDC_P1112 1112
