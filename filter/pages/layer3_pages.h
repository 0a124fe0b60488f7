// The protocol discriminator and call reference pages. Both can be switched
// on only while layer 2 lets I frames and SAPI 0 through.
#pragma once

#include "../filter_page.h"

class CFilt_PD : public CFilterActivePage {
public:
    CFilt_PD();

    DECLARE_FILTER_PAGE()

protected:
    afx_msg void OnActive();
    afx_msg void OnExtra();
    afx_msg void OnInvers();
    DECLARE_MESSAGE_MAP()

private:
    void Enable(BOOL active);

    BOOL m_bGate = FALSE;
    int m_nMode = 0;
    int m_extraOn = 0;
    int m_extraValue = 0;
    CCheckListBox m_list;
};

class CFilt_CR : public CFilterActivePage {
public:
    static constexpr int kEntries = 4;

    CFilt_CR();

    DECLARE_FILTER_PAGE()

protected:
    afx_msg void OnActive();
    afx_msg void OnRow();
    afx_msg void OnValueKillFocus(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    void Enable(BOOL active);

    BOOL m_bGate = FALSE;
    int m_nMode = -1; // a new page has neither button set
    int m_bDummy = 0;
    int m_bGlobal = 0;
    int m_on[kEntries] = {};
    int m_length[kEntries] = {1, 1, 1, 1};
    int m_value[kEntries] = {1, 1, 1, 1};
    CString m_warned[kEntries]; // the value text last warned about, per row
};
