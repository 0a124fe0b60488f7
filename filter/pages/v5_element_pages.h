// The V5 information-element pages: one per V5 protocol, each editing the
// element part of its protocol block (codeset 0 only). A frame passes when
// one of its elements has a set flag; the extra codes are folded into the
// flags.
#pragma once

#include "../filter_page.h"

class CFiltV5ElementPage : public CFilterActivePage {
public:
    CFiltV5ElementPage(UINT templateId, int efClass) : CFilterActivePage(templateId), m_efClass(efClass) {}

    DECLARE_FILTER_PAGE()

protected:
    afx_msg void OnActive();
    afx_msg void OnExtra();
    afx_msg void OnSingleAll() { SetAllChecks(m_single, 1); }
    afx_msg void OnSingleNone() { SetAllChecks(m_single, 0); }
    afx_msg void OnSingleInvers() { InvertChecks(m_single); }
    afx_msg void OnVariableAll() { SetAllChecks(m_variable, 1); }
    afx_msg void OnVariableNone() { SetAllChecks(m_variable, 0); }
    afx_msg void OnVariableInvers() { InvertChecks(m_variable); }
    DECLARE_MESSAGE_MAP()

private:
    void Enable(BOOL active);
    BYTE* Block(FILTER_SETTINGS* settings) const;

    const int m_efClass;
    BOOL m_bGate = FALSE;
    int m_extraOn[2] = {};    // single-octet, variable-length
    UINT m_extraCode[2] = {}; // above 127 kept without a flag
    CCheckListBox m_single;   // 1093
    CCheckListBox m_variable; // 1103
};

class CFilt_V5_PSTN_IE : public CFiltV5ElementPage {
public:
    CFilt_V5_PSTN_IE();
};
class CFilt_V5_Cont_IE : public CFiltV5ElementPage {
public:
    CFilt_V5_Cont_IE();
};
class CFilt_V5_BCC_IE : public CFiltV5ElementPage {
public:
    CFilt_V5_BCC_IE();
};
class CFilt_V5_Prot_IE : public CFiltV5ElementPage {
public:
    CFilt_V5_Prot_IE();
};
class CFilt_V5_Link_IE : public CFiltV5ElementPage {
public:
    CFilt_V5_Link_IE();
};
