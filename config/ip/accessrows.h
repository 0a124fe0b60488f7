// Rows shared by the access-profile pages: VLAN handling, ID and priority
// from block offset `at` on, and the tester's MAC address, shown only.
#pragma once

#include "rowtable.h"

// The four bytes adjoin: with `at` = 7, handling is byte 7, the ID bytes 8 and 9, and the priority
// byte 10. The macro expands to three initializers without a closing comma, which the table using
// it must add. The choices here are No and Yes, unlike the Transparent and Tagging of the bridge's
// VLAN page.
#define HCFG_ACCESS_VLAN_ROWS(at)                                                                            \
    {.kind = HcfgRowKind::Choice,                                                                            \
     .pszLabel = u"L2 - VLAN handling:",                                                                     \
     .nOffset = (at),                                                                                        \
     .options = kHcfgNoYes},                                                                                 \
        {.kind = HcfgRowKind::Number, .pszLabel = u"L2 - VLAN ID:", .nOffset = (at) + 1, .nWidth = 2}, {     \
        .kind = HcfgRowKind::Number, .pszLabel = u"L2 - VLAN priority:", .nOffset = (at) + 3                 \
    }
// This is a single initializer, again without a closing comma. The label itself tells the user
// that the address is not stored.
#define HCFG_ACCESS_MAC_ROW(at)                                                                              \
    {                                                                                                        \
        .kind = HcfgRowKind::Mac, .pszLabel = u"Mac address (is not saved):", .nOffset = (at),               \
        .bShowOnly = true                                                                                    \
    }
