// The address pages with a check list of address kinds beside their
// explicit addresses: "Layer 2 EF" (envelope-function classes and three ISDN
// function addresses) and the V5 Control address page (port kinds and three
// ISDN plus three PSTN control addresses). A row may be indeterminate (2):
// only the page sets that state, when an explicit address of the row's kind
// is on; a click toggles a row between unchecked and checked, and a click on
// an indeterminate row unchecks it.
#pragma once

#include "../filter_page.h"

class CFiltAddressListPage : public CFilterActivePage {
public:
    static constexpr int kMaxEntries = 6, kMaxRows = 7;
    struct Kind;

    explicit CFiltAddressListPage(const Kind& kind);

    DECLARE_FILTER_PAGE()

protected:
    afx_msg void OnActive();
    afx_msg void OnEntry(UINT nID);
    afx_msg void OnInvers();
    DECLARE_MESSAGE_MAP()

private:
    void Enable(BOOL active);
    void FillRows(const void* const* info);

    const Kind& m_kind;
    BOOL m_bGate = FALSE;
    int m_nMode = -1; // neither button set before the first load
    int m_on[kMaxEntries] = {};
    UINT m_value[kMaxEntries] = {};
    CCheckListBox m_list; // 1093
};

class CFilt_L2_EF : public CFiltAddressListPage {
public:
    CFilt_L2_EF();
};
class CFilt_V5_Cont_Add : public CFiltAddressListPage {
public:
    CFilt_V5_Cont_Add();
};
