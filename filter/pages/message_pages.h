// The ISDN message pages: one page per layer-3 call-control protocol, each
// editing the FILTER_MESSAGES block of its protocol. The four pages differ
// only in their row of the protocol table.
#pragma once

#include "../filter_page.h"

// What tells one ISDN protocol's pages apart.
struct IsdnProtocol {
    int index;              // FILTER_PROT_*: the block of the record
    int infoElement;        // tFilterInfo element of its ProtTables
    BYTE discriminators[2]; // its protocol discriminators (the second may repeat the first)

    // SAPI 0, I frames and every discriminator of the protocol pass.
    BOOL GateOpen(const FILTER_SETTINGS* settings) const;
    // Every discriminator of the protocol passes: 1, else 0.
    DWORD DiscriminatorsPass(const FILTER_SETTINGS* settings) const;
    // The decoder's tables of the protocol, or null.
    const qx::filter::ProtTables* Tables(const void* const* info) const;
};

extern const IsdnProtocol kIsdnQ931, kIsdn1tr6N0, kIsdn1tr6N1, kIsdnCornet;

class CFiltMessagePage : public CFilterActivePage {
public:
    CFiltMessagePage(UINT templateId, const IsdnProtocol& protocol)
        : CFilterActivePage(templateId), m_protocol(protocol) {}

    DECLARE_FILTER_PAGE()

protected:
    afx_msg void OnActive();
    afx_msg void OnExtra();
    afx_msg void OnStandardAll() { SetAllChecks(m_standard, 1); }
    afx_msg void OnStandardNone() { SetAllChecks(m_standard, 0); }
    afx_msg void OnStandardInvers() { InvertChecks(m_standard); }
    afx_msg void OnNationalAll() { SetAllChecks(m_national, 1); }
    afx_msg void OnNationalNone() { SetAllChecks(m_national, 0); }
    afx_msg void OnNationalInvers() { InvertChecks(m_national); }
    DECLARE_MESSAGE_MAP()

private:
    void Enable(BOOL active);
    FILTER_MESSAGES* Block(FILTER_SETTINGS* settings) const;

    const IsdnProtocol& m_protocol;
    BOOL m_bGate = FALSE;
    int m_nMode = 0;
    int m_extraOn[2] = {};    // standard, national
    UINT m_extraType[2] = {}; // standard, national; above 255 kept without a flag
    CCheckListBox m_standard; // 1093
    CCheckListBox m_national; // 1103
};

class CFilt_Q931_Mes : public CFiltMessagePage {
public:
    CFilt_Q931_Mes();
};
class CFilt_1TR6_N0_Mes : public CFiltMessagePage {
public:
    CFilt_1TR6_N0_Mes();
};
class CFilt_1TR6_N1_Mes : public CFiltMessagePage {
public:
    CFilt_1TR6_N1_Mes();
};
class CFilt_Cornet_Mes : public CFiltMessagePage {
public:
    CFilt_Cornet_Mes();
};
