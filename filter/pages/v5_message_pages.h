// The V5 message pages: one per V5 protocol, each editing the message part
// of its protocol block. They can be changed only while the protocol's
// envelope class passes layer 2.
#pragma once

#include "../filter_page.h"

class CFiltV5MessagePage : public CFilterActivePage {
public:
    CFiltV5MessagePage(UINT templateId, int efClass) : CFilterActivePage(templateId), m_efClass(efClass) {}

    DECLARE_FILTER_PAGE()

protected:
    afx_msg void OnActive();
    afx_msg void OnExtra();
    afx_msg void OnAll() { SetAllChecks(m_list, 1); }
    afx_msg void OnNone() { SetAllChecks(m_list, 0); }
    afx_msg void OnInvers() { InvertChecks(m_list); }
    DECLARE_MESSAGE_MAP()

private:
    void Enable(BOOL active);
    BYTE* Block(FILTER_SETTINGS* settings) const;

    const int m_efClass;
    BOOL m_bGate = FALSE;
    int m_nMode = 0;
    int m_extraOn = 0;
    UINT m_extraType = 0; // above 255 kept without a flag
    CCheckListBox m_list; // 1093, in the decoder's order
};

class CFilt_V5_PSTN_Mes : public CFiltV5MessagePage {
public:
    CFilt_V5_PSTN_Mes();
};
class CFilt_V5_Cont_Mes : public CFiltV5MessagePage {
public:
    CFilt_V5_Cont_Mes();
};
class CFilt_V5_BCC_MES : public CFiltV5MessagePage {
public:
    CFilt_V5_BCC_MES();
};
class CFilt_V5_Prot_Mes : public CFiltV5MessagePage {
public:
    CFilt_V5_Prot_Mes();
};
class CFilt_V5_Link_Mes : public CFiltV5MessagePage {
public:
    CFilt_V5_Link_Mes();
};
