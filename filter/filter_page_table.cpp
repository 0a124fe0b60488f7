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

namespace {

template <class Page> CFilterChDlg* Make() {
    return new Page;
}

} // namespace

const FilterPageEntry kFilterPages[kFilterPageCount] = {
    {IDS_TITLE_FRAMENO, Make<CFilt_FrameNo>},
    {IDS_TITLE_DEVICE, Make<CFilt_Equi>},
    {IDS_TITLE_TIME, Make<CFilt_Time>},
    {IDS_TITLE_RANGE, Make<CFilt_Range>},
    {IDS_TITLE_DATA, Make<CFilt_Data>},
    {IDS_TITLE_TEXT, Make<CFilt_Text>},
    {IDS_TITLE_PROTOCOL, Make<CFilt_Proto>},
    {IDS_TITLE_FRAME, Make<CFilt_Frame>},
    {IDS_TITLE_LAYER1, Make<CFilt_L1>},
    {IDS_TITLE_LAYER2, Make<CFilt_L2>},
    {IDS_TITLE_L2_EF, Make<CFilt_L2_EF>},
    {IDS_TITLE_SAPI, Make<CFilt_SAPI>},
    {IDS_TITLE_SAPI_ISDN, Make<CFilt_SAPI>},
    {IDS_TITLE_TYPE, Make<CFilt_Type>},
    {IDS_TITLE_TEI, Make<CFilt_TEI>},
    {IDS_TITLE_TEI_ISDN, Make<CFilt_TEI>},
    {IDS_TITLE_LAYER3, Make<CFilt_L3>},
    {IDS_TITLE_BASIC, Make<CFilt_Basic>},
    {IDS_TITLE_CR, Make<CFilt_CR>},
    {IDS_TITLE_PD, Make<CFilt_PD>},
    {IDS_TITLE_MESSAGES, Make<CFilt_Mes>},
    {IDS_TITLE_Q931_MES + 0, Make<CFilt_Q931_Mes>},
    {IDS_TITLE_Q931_MES + 1, Make<CFilt_1TR6_N0_Mes>},
    {IDS_TITLE_Q931_MES + 2, Make<CFilt_1TR6_N1_Mes>},
    {IDS_TITLE_Q931_MES + 3, Make<CFilt_Cornet_Mes>},
    {IDS_TITLE_IE, Make<CFilt_IE>},
    {IDS_TITLE_Q931_IE + 0, Make<CFilt_Q931_IE>},
    {IDS_TITLE_Q931_IE + 1, Make<CFilt_1TR6_N0_IE>},
    {IDS_TITLE_Q931_IE + 2, Make<CFilt_1TR6_N1_IE>},
    {IDS_TITLE_Q931_IE + 3, Make<CFilt_Cornet_IE>},
    {IDS_TITLE_ISDN, Make<CFilt_ISDN>},
    {IDS_TITLE_V5, Make<CFilt_V5>},
    {IDS_TITLE_V5_FIRST + 0, Make<CFilt_V5_PSTN>},
    {IDS_TITLE_V5_FIRST + 1, Make<CFilt_V5_PSTN_Add>},
    {IDS_TITLE_V5_FIRST + 2, Make<CFilt_V5_PSTN_Mes>},
    {IDS_TITLE_V5_FIRST + 3, Make<CFilt_V5_PSTN_IE>},
    {IDS_TITLE_V5_FIRST + 4, Make<CFilt_V5_Cont>},
    {IDS_TITLE_V5_FIRST + 5, Make<CFilt_V5_Cont_Add>},
    {IDS_TITLE_V5_FIRST + 6, Make<CFilt_V5_Cont_Mes>},
    {IDS_TITLE_V5_FIRST + 7, Make<CFilt_V5_Cont_IE>},
    {IDS_TITLE_V5_FIRST + 8, Make<CFilt_V5_BCC>},
    {IDS_TITLE_V5_FIRST + 9, Make<CFilt_V5_BCC_Add>},
    {IDS_TITLE_V5_FIRST + 10, Make<CFilt_V5_BCC_MES>},
    {IDS_TITLE_V5_FIRST + 11, Make<CFilt_V5_BCC_IE>},
    {IDS_TITLE_V5_FIRST + 12, Make<CFilt_V5_Prot>},
    {IDS_TITLE_V5_FIRST + 13, Make<CFilt_V5_Prot_Add>},
    {IDS_TITLE_V5_FIRST + 14, Make<CFilt_V5_Prot_Mes>},
    {IDS_TITLE_V5_FIRST + 15, Make<CFilt_V5_Prot_IE>},
    {IDS_TITLE_V5_FIRST + 16, Make<CFilt_V5_Link>},
    {IDS_TITLE_V5_FIRST + 17, Make<CFilt_V5_Link_Add>},
    {IDS_TITLE_V5_FIRST + 18, Make<CFilt_V5_Link_Mes>},
    {IDS_TITLE_V5_FIRST + 19, Make<CFilt_V5_Link_IE>},
    {IDS_TITLE_OTHER, Make<CFilt_Other>},
};

const FilterPageEntry* FindFilterPage(const CString& title) {
    for (const FilterPageEntry& entry : kFilterPages) {
        CString text;
        text.LoadString(entry.titleId);
        if (text == title) return &entry;
    }
    return nullptr;
}
