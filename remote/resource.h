// Resource ids of Zodov_on_PC.
#pragma once

#define IDD_SELCOMPORT 288
#define IDC_PORT_BOX 1433

#define IDS_NO_SERIAL_LIBRARY 1100
#define IDS_MESSAGE_CAPTION 1101
