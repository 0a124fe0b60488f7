// Dialog templates and controls of the Ethernet result pages.
#pragma once

// Templates.
#define IDD_RFC_SUMMARY 8032
#define IDD_RFC_SETUP 8033
#define IDD_ETH_TRAFFIC_GEN 8043
#define IDD_ETH_LACP 8053
#define IDD_ETH_LLDP 8054
#define IDD_RFC_DATA_RATES 8064

// RFC 2544 set-up, summary and data rates.
#define IDC_RFC_RESULT_LABEL 7663
#define IDC_RFC_HEADLINE 7664
#define IDC_RFC_GRID 7665
#define IDC_RFC_RESULT_GRID 7666 // set-up page
#define IDC_RFC_VERDICT 7666     // summary page
#define IDC_RFC_RUNTIME 7667

// Traffic generator.
#define IDC_TG_CONFIG_GRID 7634
#define IDC_TG_COMMON_GRID 7684
#define IDC_TG_STATISTICS_GRID 7685
#define IDC_TG_CONNECTION_GRID 7686

// LACP and LLDP.
#define IDC_ETH_RESULT_GRID 7404
#define IDC_LLDP_CAPABILITY_GRID 7690

// RFC 2544 throughput and latency (one template).
#define IDD_RFC_BAR_GRAPH 8026
#define IDC_RFC_GRAPHIC 7466
#define IDC_RFC_TABLE_GRID 7648
#define IDC_RFC_SETUP_GRID 7649

// RFC 2544 frame loss.
#define IDD_RFC_FRAME_LOSS 8027
#define IDC_RFC_FRAME_BUTTON_FIRST 7651 // 7651-7658: frame sizes 0-7
#define IDC_RFC_FRAME_BUTTON_LAST 7658
#define IDC_RFC_LOSS_GRAPHIC 7659
#define IDC_RFC_SUMMARY_BUTTON 7660
