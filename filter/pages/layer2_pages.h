// The layer 2 pages: SAPI, TEI and frame type. SAPI and TEI have a show and
// a hide mode and always store the set of codes that pass.
#pragma once

#include "../filter_page.h"

class CFilt_SAPI : public CFilterChDlg {
public:
    static constexpr int kExtras = 4;

    CFilt_SAPI();

    BOOL StoreToSettings(FILTER_SETTINGS* settings) override;
    BOOL LoadFromSettings(FILTER_SETTINGS* settings, DWORD records, const void* const* info) override;
    BOOL IsActive() override { return m_bActive; }
    void AfterLoad(FILTER_SETTINGS*) override {}

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnActive();
    afx_msg void OnExtra();
    afx_msg void OnInvers();
    DECLARE_MESSAGE_MAP()

private:
    void Enable(BOOL active);

    int m_bActive = 0;
    int m_nMode = 0;
    int m_extraOn[kExtras] = {};
    int m_extraValue[kExtras] = {};
    CCheckListBox m_list;
};

class CFilt_TEI : public CFilterChDlg {
public:
    static constexpr int kRows = 10;

    CFilt_TEI();

    BOOL StoreToSettings(FILTER_SETTINGS* settings) override;
    BOOL LoadFromSettings(FILTER_SETTINGS* settings, DWORD records, const void* const* info) override;
    BOOL IsActive() override { return m_bActive; }
    void AfterLoad(FILTER_SETTINGS*) override {}

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnActive();
    afx_msg void OnRowRange(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    void Enable(BOOL active);

    int m_bActive = 0;
    int m_nMode = 0;
    int m_bBroadcast = 0;
    int m_rowOn[kRows] = {};
    int m_rowValue[kRows] = {};
};

class CFilt_Type : public CFilterChDlg {
public:
    CFilt_Type();

    BOOL StoreToSettings(FILTER_SETTINGS* settings) override;
    BOOL LoadFromSettings(FILTER_SETTINGS* settings, DWORD records, const void* const* info) override;
    BOOL IsActive() override { return m_bActive; }
    void AfterLoad(FILTER_SETTINGS*) override {}

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnActive();
    afx_msg void OnInvers();
    DECLARE_MESSAGE_MAP()

private:
    void Enable(BOOL active);

    int m_bActive = 0;
    CCheckListBox m_iList, m_sList, m_uList;
};
