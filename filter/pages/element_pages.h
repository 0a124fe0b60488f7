// The ISDN information-element pages: one page per layer-3 call-control
// protocol, editing its FILTER_INFO_ELEMENTS region. The page holds the
// region's "active" box and a tab per codeset; the tab shown holds the one
// live codeset page, which edits that codeset's FILTER_CODESET block. Both
// families differ only in their table rows.
#pragma once

#include "message_pages.h"

#include "../filter_page_table.h"

#include <afxcmn.h>

#include <memory>

// One codeset of one protocol: the single-octet and variable-length element
// lists of the codeset, each row's code kept as its item data.
class CFiltCodesetPage : public CFilterChDlg {
public:
    CFiltCodesetPage(UINT templateId, const IsdnProtocol& protocol, int codeset)
        : CFilterChDlg(templateId), m_protocol(protocol), m_codeset(codeset) {}

    DECLARE_FILTER_PAGE()

public:
    BOOL IsActive() override { return 2; }
    // Enables the controls by the protocol gate and the region's active
    // word of the record, the extra edits also by their boxes.
    void AfterLoad(FILTER_SETTINGS* settings) override;
    int Codeset() const { return m_codeset; }

protected:
    afx_msg void OnSingleAll() { SetAllChecks(m_single, 1); }
    afx_msg void OnSingleNone() { SetAllChecks(m_single, 0); }
    afx_msg void OnSingleInvers() { InvertChecks(m_single); }
    afx_msg void OnVariableAll() { SetAllChecks(m_variable, 1); }
    afx_msg void OnVariableNone() { SetAllChecks(m_variable, 0); }
    afx_msg void OnVariableInvers() { InvertChecks(m_variable); }
    afx_msg void OnSingleExtra() { EnableByCheck(1063, 1092); }
    afx_msg void OnVariableExtra() { EnableByCheck(1064, 1049); }
    DECLARE_MESSAGE_MAP()

private:
    FILTER_CODESET* Block(FILTER_SETTINGS* settings) const;

    const IsdnProtocol& m_protocol;
    const int m_codeset;
    int m_extraOn[2] = {};    // single-octet, variable-length
    UINT m_extraCode[2] = {}; // stored and restored only
    CCheckListBox m_single;   // 1093
    CCheckListBox m_variable; // 1103
};

// The codeset page table: eight pages per protocol in codeset order, the
// protocols in the order 1TR6 N0, 1TR6 N1, Q.931, CorNet. The titles are
// not shown; the tabs read "CS 0" to "CS 7".
constexpr int kCodesetPageCount = 32;
extern const FilterPageEntry kCodesetPages[kCodesetPageCount];

class CFiltElementPage : public CFilterActivePage {
public:
    static constexpr int kCodesets = 8;

    // firstEntry: the protocol's first row of the codeset page table.
    CFiltElementPage(UINT templateId, const IsdnProtocol& protocol, int firstEntry)
        : CFilterActivePage(templateId), m_protocol(protocol), m_firstEntry(firstEntry) {}
    ~CFiltElementPage() override;

    DECLARE_FILTER_PAGE()

public:
    // Stores the live codeset page into the kept record and replaces it by
    // the page of codeset n (0 to 7); FALSE when that page cannot be made,
    // and then no codeset page is live.
    BOOL ShowCodesetPage(int codeset);
    CFilterChDlg* CodesetPage() const { return m_pCodeset.get(); }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnActive();
    afx_msg void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    FILTER_INFO_ELEMENTS* Region(FILTER_SETTINGS* settings) const;
    void DropCodesetPage();

    const IsdnProtocol& m_protocol;
    const int m_firstEntry;
    CTabCtrl m_tabs; // 1112
    std::unique_ptr<CFilterChDlg> m_pCodeset;
    CRect m_codesetRect{10, 55, 338, 372};
    FILTER_SETTINGS* m_pSettings = nullptr; // the record of the last load
    const void* const* m_pInfo = nullptr;
};

class CFilt_Q931_IE : public CFiltElementPage {
public:
    CFilt_Q931_IE();
};
class CFilt_1TR6_N0_IE : public CFiltElementPage {
public:
    CFilt_1TR6_N0_IE();
};
class CFilt_1TR6_N1_IE : public CFiltElementPage {
public:
    CFilt_1TR6_N1_IE();
};
class CFilt_Cornet_IE : public CFiltElementPage {
public:
    CFilt_Cornet_IE();
};

// The 32 codeset pages, named by protocol and codeset.
#define QX_CODESET_PAGE_CLASS(name)                                                                          \
    class name : public CFiltCodesetPage {                                                                   \
    public:                                                                                                  \
        name();                                                                                              \
    };
#define QX_CODESET_PAGE_CLASSES(prefix)                                                                      \
    QX_CODESET_PAGE_CLASS(prefix##_C0)                                                                       \
    QX_CODESET_PAGE_CLASS(prefix##_C1)                                                                       \
    QX_CODESET_PAGE_CLASS(prefix##_C2)                                                                       \
    QX_CODESET_PAGE_CLASS(prefix##_C3)                                                                       \
    QX_CODESET_PAGE_CLASS(prefix##_C4)                                                                       \
    QX_CODESET_PAGE_CLASS(prefix##_C5)                                                                       \
    QX_CODESET_PAGE_CLASS(prefix##_C6)                                                                       \
    QX_CODESET_PAGE_CLASS(prefix##_C7)
QX_CODESET_PAGE_CLASSES(CFilt_1TR6_N0)
QX_CODESET_PAGE_CLASSES(CFilt_1TR6_N1)
QX_CODESET_PAGE_CLASSES(CFilt_Q931)
QX_CODESET_PAGE_CLASSES(CFilt_Cornet)
#undef QX_CODESET_PAGE_CLASSES
#undef QX_CODESET_PAGE_CLASS
