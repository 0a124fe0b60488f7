// The layer 2 pages: SAPI, TEI and frame type. SAPI and TEI have a show and
// a hide mode and always store the set of codes that pass.
#pragma once

#include "../filter_page.h"

class CFilt_SAPI : public CFilterActivePage {
public:
    static constexpr int kExtras = 4;

    CFilt_SAPI();

    DECLARE_FILTER_PAGE()

protected:
    afx_msg void OnActive();
    afx_msg void OnExtra();
    afx_msg void OnInvers();
    DECLARE_MESSAGE_MAP()

private:
    void Enable(BOOL active);

    int m_nMode = 0;
    int m_extraOn[kExtras] = {};
    int m_extraValue[kExtras] = {};
    CCheckListBox m_list;
};

class CFilt_TEI : public CFilterActivePage {
public:
    static constexpr int kRows = 10;

    CFilt_TEI();

    DECLARE_FILTER_PAGE()

protected:
    afx_msg void OnActive();
    afx_msg void OnRowRange(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    void Enable(BOOL active);

    int m_nMode = 0;
    int m_bBroadcast = 0;
    int m_rowOn[kRows] = {};
    int m_rowValue[kRows] = {};
};

class CFilt_Type : public CFilterActivePage {
public:
    CFilt_Type();

    DECLARE_FILTER_PAGE()

protected:
    afx_msg void OnActive();
    afx_msg void OnInvers();
    DECLARE_MESSAGE_MAP()

private:
    void Enable(BOOL active);

    CCheckListBox m_iList, m_sList, m_uList;
};
