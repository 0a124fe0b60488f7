// The signal selection dialog: two levels of tabs over pages of check
// boxes, one per selection flag, working on a copy of the caller's record.
#pragma once

#include "graphselection.h"

#include <afxcmn.h>

#include <span>
#include <utility>

#define IDD_GRAPH_SEL 250
#define IDD_GRAPH_SEL_ACCESS 251
#define IDD_GRAPH_SEL_ADSL 1372
#define IDD_GRAPH_SEL_TEST 1373
#define IDD_GRAPH_SEL_IPTV 1374
#define IDD_GRAPH_SEL_VDSL 1375
#define IDD_GRAPH_SEL_S2M 1376
#define IDD_GRAPH_SEL_SR 1377
#define IDC_GRAPH_SEL_TAB 1112
#define IDC_GRAPH_SEL_GRAPHS 1493
#define IDC_GRAPH_SEL_SIGNALS 1494
#define IDC_GRAPH_SEL_CLEAR 1517
#define IDS_GRAPH_TAB_ACCESS 1021
#define IDS_GRAPH_TAB_TEST 1022
#define IDS_GRAPH_TAB_ADSL 1023
#define IDS_GRAPH_TAB_VDSL 1024
#define IDS_GRAPH_TAB_IPTV 1025
#define IDS_GRAPH_TAB_S2M 1032
#define IDS_GRAPH_TAB_SR 1033

// A leaf page: check boxes bound to flags of the working copy.
class CGraphSelLeaf : public CDialog {
public:
    // (control id, flag index) of the page's check boxes.
    using Binding = std::pair<int, int>;
    explicit CGraphSelLeaf(std::span<const Binding> bindings) : m_bindings(bindings) {}

    // Keeps the context (the working copy) and creates the page as a
    // modeless child from the template.
    BOOL CreateChild(UINT nIDTemplate, CWnd* pParent, INT_PTR context);
    void InitChecks();
    void ToggleFlag(int* pFlag);

    INT_PTR m_context = 0;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    int* Flags() const { return reinterpret_cast<int*>(m_context); }
    std::span<const Binding> m_bindings;
};

class CGraphSelAdsl : public CGraphSelLeaf {
public:
    CGraphSelAdsl();
};
class CGraphSelVdsl : public CGraphSelLeaf {
public:
    CGraphSelVdsl();
};
class CGraphSelS2m : public CGraphSelLeaf {
public:
    CGraphSelS2m();
};
class CGraphSelIptv : public CGraphSelLeaf {
public:
    CGraphSelIptv();
};
class CGraphSelSR : public CGraphSelLeaf {
public:
    CGraphSelSR();
};

// A top page: a tab control over its leaf pages.
class CGraphSelTabPage : public CDialog {
public:
    BOOL Create(UINT nIDTemplate, CWnd* pParent, int* pSelection, int* pTabState);
    // Rebuilds the check boxes of the leaf page shown.
    void InitShownChecks();
    // Byte 1 of the tab state: the selected sub tab.
    void StoreSubTab();

    CTabCtrl m_tab;
    int* m_pSelection = nullptr;
    int* m_pTabState = nullptr;
    CGraphSelLeaf* m_pShown = nullptr;

protected:
    struct SubTab {
        UINT title, page;
        CGraphSelLeaf* leaf;
    };
    virtual std::span<const SubTab> SubTabs() = 0;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnTabChange();
};

class CGraphSelAccess : public CGraphSelTabPage {
public:
    CGraphSelAdsl m_adsl;
    CGraphSelVdsl m_vdsl;
    CGraphSelS2m m_s2m;

protected:
    std::span<const SubTab> SubTabs() override;

private:
    SubTab m_tabs[3] = {{IDS_GRAPH_TAB_ADSL, IDD_GRAPH_SEL_ADSL, &m_adsl},
                        {IDS_GRAPH_TAB_VDSL, IDD_GRAPH_SEL_VDSL, &m_vdsl},
                        {IDS_GRAPH_TAB_S2M, IDD_GRAPH_SEL_S2M, &m_s2m}};
};

class CGraphSelTest : public CGraphSelTabPage {
public:
    CGraphSelIptv m_iptv;
    CGraphSelSR m_sr;

protected:
    std::span<const SubTab> SubTabs() override;

private:
    SubTab m_tabs[2] = {{IDS_GRAPH_TAB_IPTV, IDD_GRAPH_SEL_IPTV, &m_iptv},
                        {IDS_GRAPH_TAB_SR, IDD_GRAPH_SEL_SR, &m_sr}};
};

class CGraphSelDlg : public CDialog {
public:
    CGraphSelDlg(CWnd* pParent = nullptr);

    // Edits a copy of the 246 flags; OK writes them and the tab state back.
    using CDialog::DoModal;
    virtual INT_PTR DoModal(int* pSelection, int* pTabState);
    void UpdateCounts();

    CTabCtrl m_tab;
    CString m_strGraphs, m_strSignals;
    int* m_pSelection = nullptr;
    GRAPH_SIGNAL_SELECTION m_work{};
    int* m_pTabState = nullptr;
    CGraphSelAccess m_access;
    CGraphSelTest m_test;
    CGraphSelTabPage* m_pShown = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override;
    afx_msg void OnClear();
    void OnTabChange();
    DECLARE_MESSAGE_MAP()
};

// Fits a page into a tab control's display area (3 units in from top and
// bottom) in the client coordinates of the tab's owner, and shows it above
// the tab control.
void FitPageIntoTab(CTabCtrl& tab, CWnd& page);
