// Dialog and control ids of the VoIP, IPTV and WLAN result pages.
#pragma once

#define IDD_VOIP_OVERVIEW 8035
#define IDC_VOIP_OVERVIEW_CAPTION 7664
#define IDC_VOIP_OVERVIEW_GRID 7665
#define IDC_VOIP_OVERVIEW_RESULT 7666
