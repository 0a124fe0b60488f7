// The editor's page table, searched in this order by node title.
#include "filter_page_table.h"

#include "pages/device_page.h"
#include "pages/element_pages.h"
#include "pages/layer2_pages.h"
#include "pages/layer3_pages.h"
#include "pages/message_pages.h"
#include "pages/option_pages.h"
#include "pages/range_pages.h"
#include "pages/switch_pages.h"
#include "pages/v5_address_list_pages.h"
#include "pages/v5_address_pages.h"
#include "pages/v5_element_pages.h"
#include "pages/v5_message_pages.h"
#include "resource.h"

// Pairs each title's string id with the function that builds its page; FindFilterPage scans the
// pairs from the top and returns the first whose loaded title matches, and its caller runs the
// creator. Order matters only if two titles load as the same text: the earlier one wins. Ids
// written as a base plus an offset rely on consecutive string ids. The V5 run has four per
// protocol (page, addresses, messages, information elements), so offset 9 = 2 * 4 + 1 is BCC's
// address page. The SAPI and TEI pages are each listed under two titles.
const FilterPageEntry kFilterPages[kFilterPageCount] = {
    {IDS_TITLE_FRAMENO, MakeFilterPage<CFilt_FrameNo>},
    {IDS_TITLE_DEVICE, MakeFilterPage<CFilt_Equi>},
    {IDS_TITLE_TIME, MakeFilterPage<CFilt_Time>},
    {IDS_TITLE_RANGE, MakeFilterPage<CFilt_Range>},
    {IDS_TITLE_DATA, MakeFilterPage<CFilt_Data>},
    {IDS_TITLE_TEXT, MakeFilterPage<CFilt_Text>},
    {IDS_TITLE_PROTOCOL, MakeFilterPage<CFilt_Proto>},
    {IDS_TITLE_FRAME, MakeFilterPage<CFilt_Frame>},
    {IDS_TITLE_LAYER1, MakeFilterPage<CFilt_L1>},
    {IDS_TITLE_LAYER2, MakeFilterPage<CFilt_L2>},
    {IDS_TITLE_L2_EF, MakeFilterPage<CFilt_L2_EF>},
    {IDS_TITLE_SAPI, MakeFilterPage<CFilt_SAPI>},
    {IDS_TITLE_SAPI_ISDN, MakeFilterPage<CFilt_SAPI>},
    {IDS_TITLE_TYPE, MakeFilterPage<CFilt_Type>},
    {IDS_TITLE_TEI, MakeFilterPage<CFilt_TEI>},
    {IDS_TITLE_TEI_ISDN, MakeFilterPage<CFilt_TEI>},
    {IDS_TITLE_LAYER3, MakeFilterPage<CFilt_L3>},
    {IDS_TITLE_BASIC, MakeFilterPage<CFilt_Basic>},
    {IDS_TITLE_CR, MakeFilterPage<CFilt_CR>},
    {IDS_TITLE_PD, MakeFilterPage<CFilt_PD>},
    {IDS_TITLE_MESSAGES, MakeFilterPage<CFilt_Mes>},
    {IDS_TITLE_Q931_MES + 0, MakeFilterPage<CFilt_Q931_Mes>},
    {IDS_TITLE_Q931_MES + 1, MakeFilterPage<CFilt_1TR6_N0_Mes>},
    {IDS_TITLE_Q931_MES + 2, MakeFilterPage<CFilt_1TR6_N1_Mes>},
    {IDS_TITLE_Q931_MES + 3, MakeFilterPage<CFilt_Cornet_Mes>},
    {IDS_TITLE_IE, MakeFilterPage<CFilt_IE>},
    {IDS_TITLE_Q931_IE + 0, MakeFilterPage<CFilt_Q931_IE>},
    {IDS_TITLE_Q931_IE + 1, MakeFilterPage<CFilt_1TR6_N0_IE>},
    {IDS_TITLE_Q931_IE + 2, MakeFilterPage<CFilt_1TR6_N1_IE>},
    {IDS_TITLE_Q931_IE + 3, MakeFilterPage<CFilt_Cornet_IE>},
    {IDS_TITLE_ISDN, MakeFilterPage<CFilt_ISDN>},
    {IDS_TITLE_V5, MakeFilterPage<CFilt_V5>},
    {IDS_TITLE_V5_FIRST + 0, MakeFilterPage<CFilt_V5_PSTN>},
    {IDS_TITLE_V5_FIRST + 1, MakeFilterPage<CFilt_V5_PSTN_Add>},
    {IDS_TITLE_V5_FIRST + 2, MakeFilterPage<CFilt_V5_PSTN_Mes>},
    {IDS_TITLE_V5_FIRST + 3, MakeFilterPage<CFilt_V5_PSTN_IE>},
    {IDS_TITLE_V5_FIRST + 4, MakeFilterPage<CFilt_V5_Cont>},
    {IDS_TITLE_V5_FIRST + 5, MakeFilterPage<CFilt_V5_Cont_Add>},
    {IDS_TITLE_V5_FIRST + 6, MakeFilterPage<CFilt_V5_Cont_Mes>},
    {IDS_TITLE_V5_FIRST + 7, MakeFilterPage<CFilt_V5_Cont_IE>},
    {IDS_TITLE_V5_FIRST + 8, MakeFilterPage<CFilt_V5_BCC>},
    {IDS_TITLE_V5_FIRST + 9, MakeFilterPage<CFilt_V5_BCC_Add>},
    {IDS_TITLE_V5_FIRST + 10, MakeFilterPage<CFilt_V5_BCC_MES>},
    {IDS_TITLE_V5_FIRST + 11, MakeFilterPage<CFilt_V5_BCC_IE>},
    {IDS_TITLE_V5_FIRST + 12, MakeFilterPage<CFilt_V5_Prot>},
    {IDS_TITLE_V5_FIRST + 13, MakeFilterPage<CFilt_V5_Prot_Add>},
    {IDS_TITLE_V5_FIRST + 14, MakeFilterPage<CFilt_V5_Prot_Mes>},
    {IDS_TITLE_V5_FIRST + 15, MakeFilterPage<CFilt_V5_Prot_IE>},
    {IDS_TITLE_V5_FIRST + 16, MakeFilterPage<CFilt_V5_Link>},
    {IDS_TITLE_V5_FIRST + 17, MakeFilterPage<CFilt_V5_Link_Add>},
    {IDS_TITLE_V5_FIRST + 18, MakeFilterPage<CFilt_V5_Link_Mes>},
    {IDS_TITLE_V5_FIRST + 19, MakeFilterPage<CFilt_V5_Link_IE>},
    {IDS_TITLE_OTHER, MakeFilterPage<CFilt_Other>},
};

// Loads titles afresh on each call, up to the matching entry, so the comparison uses the string
// resources as they are at that moment. The match is exact: case and blanks count, and a shortened
// title finds nothing.
const FilterPageEntry* FindFilterPage(const CString& title) {
    for (const FilterPageEntry& entry : kFilterPages) {
        // A new string for each entry, so a title that fails to load cannot leave the previous
        // entry's text to be compared.
        CString text;
        text.LoadString(entry.titleId);
        // The result points into the constant table, so it stays valid while the library is loaded
        // and the caller must not delete it.
        if (text == title) return &entry;
    }
    // No title matched; callers have to test for this before they use the creator.
    return nullptr;
}
