// Resource ids of the editor frame's pages and helpers.
#pragma once

enum : unsigned {
    IDS_HCFG_VLAN_NONE = 737,
    IDS_HCFG_VLAN_1 = 738,
    IDS_HCFG_VLAN_1_2 = 739,
    IDS_HCFG_VLAN_ID = 740,
    IDS_HCFG_VLAN_PRIORITY = 741,
    IDS_HCFG_VLAN_TPID = 742,
    IDS_HCFG_VLAN_MODE = 743,
    IDS_HCFG_TPID_8100 = 744,
    IDS_HCFG_TPID_88A8 = 745,
    IDS_HCFG_TOO_SHORT = 819,
    IDS_HCFG_GRID_NAME = 32792,
    IDS_HCFG_GRID_VALUE = 32793,
    IDS_HCFG_ONLY_FIRST = 58284,
};
