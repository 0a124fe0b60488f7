// The V5 address pages without a list (PSTN, BCC, Protection, Link
// control): three explicit layer-3 addresses in show or hide mode. The
// addresses are compared by the evaluation, never used as indexes.
#pragma once

#include "../filter_page.h"

class CFiltV5AddressPage : public CFilterActivePage {
public:
    static constexpr int kEntries = 3;
    struct Kind {
        UINT templateId;
        int efClass;
        int checks[kEntries];
        int edits[kEntries];
    };

    explicit CFiltV5AddressPage(const Kind& kind) : CFilterActivePage(kind.templateId), m_kind(kind) {}

    DECLARE_FILTER_PAGE()

protected:
    afx_msg void OnActive();
    afx_msg void OnEntry(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    void Enable(BOOL active);
    BYTE* Block(FILTER_SETTINGS* settings) const;

    const Kind& m_kind;
    BOOL m_bGate = FALSE;
    int m_nMode = -1; // neither button set before the first load
    int m_on[kEntries] = {};
    UINT m_value[kEntries] = {};
};

class CFilt_V5_PSTN_Add : public CFiltV5AddressPage {
public:
    CFilt_V5_PSTN_Add();
};
class CFilt_V5_BCC_Add : public CFiltV5AddressPage {
public:
    CFilt_V5_BCC_Add();
};
class CFilt_V5_Prot_Add : public CFiltV5AddressPage {
public:
    CFilt_V5_Prot_Add();
};
class CFilt_V5_Link_Add : public CFiltV5AddressPage {
public:
    CFilt_V5_Link_Add();
};
