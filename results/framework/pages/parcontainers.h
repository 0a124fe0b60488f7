// The group container pages: the view gives each occurrence of a record
// group one tab whose page shows the group's pages on a tab control of its
// own. CParConfig serves the groups 0 and 2-9; CParLineResult the line
// results (group 1), where it also numbers line pairs, adds the ADSL
// companion pages, shows bits and SNR per tone as two tables and a combined
// graph, and steps graph cursors on Ctrl+Left and Ctrl+Right.
//
// The group's entries come through m_pGroupSlot (an MpGroupPages of the
// view, in table order). Companion, table and graph page classes belong to
// the ADSL family and are found by name: until it is bound, the steps that
// need them leave the group as its entries made it.
#pragma once

#include "mdlgview.h"
#include "mpdlgarray.h"

#include <afxcmn.h>

#include <vector>

#pragma GCC visibility push(default)

// The pages on a tab control of their own (tab i shows page i); the base
// of both containers.
class CMpTabContainer : public CMDlgView {
    DECLARE_DYNAMIC(CMpTabContainer)

public:
    CMpTabContainer(UINT nTemplateId, CWnd* pParent);
    // Deletes every page, then the tab control and the window.
    ~CMpTabContainer() override;
    // Every message goes to the parent's PreTranslateMessage.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    BOOL IsOwnPage(const CMDlgView* page) const;

    CTabCtrl m_wndTabs;
    CMDlgView* m_pActivePage = nullptr;
    CArray<CMDlgView*, CMDlgView*> m_arrPages;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    const MpGroupPages* Entries() const { return static_cast<const MpGroupPages*>(m_pGroupSlot); }
    // SetContainer with this container's container, then the window.
    BOOL CreatePage(CMDlgView* page);
    void ShowSelectedTab();
    void DeletePages();
    afx_msg void OnSelChangeTabs(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

class CParConfig : public CMpTabContainer {
    DECLARE_DYNAMIC(CParConfig)

public:
    enum { IDD = 7557 };
    explicit CParConfig(CWnd* pParent = nullptr) : CMpTabContainer(IDD, pParent) {}

protected:
    BOOL OnInitDialog() override;
};

#pragma pack(push, 1)
// The bits and SNR per tone of an ADSL group, as the graph page reads it.
struct tagBitsSnrRecord {
    BYTE bBuilt;
    BYTE nLineMode;
    BYTE abBitsInfo[2];
    BYTE abBits[256];
    BYTE abSnr[1024];
};
#pragma pack(pop)
static_assert(sizeof(tagBitsSnrRecord) == 1284);

class CParLineResult : public CMpTabContainer {
    DECLARE_DYNCREATE(CParLineResult)

public:
    enum { IDD = 7558 };
    explicit CParLineResult(CWnd* pParent = nullptr);
    // Releases the protocol's slots of the line-pair key table.
    ~CParLineResult() override;

    // Ctrl+Left and Ctrl+Right step the shown graph's cursor (TRUE, even
    // when nothing steps); the rest goes to the parent.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Inserts a tab for the page at position (-1: after the last tab).
    void InsertContainerTab(CMDlgView* page, const CString& title, int position);
    // The record type of the selected tab's page; 0 without one.
    WORD GetCurrentRecordType();
    void StepCursorLeft();
    void StepCursorRight();

    // The tab title of an entry: pair titles numbered from the record or
    // from the running pair number.
    CString EntryTitle(const tagMpDlgArray& entry);

    int m_nNextPairNo = 1;
    // The line mode starts at 0 until a common ADSL result record sets it.
    tagBitsSnrRecord m_graphRecord{};

protected:
    BOOL OnInitDialog() override;

private:
    struct Remembered {
        tagMpRecord* record = nullptr;
        size_t entry = 0;
        int position = -1; // where the entry's page went (or would have gone)
    };
    void AddCompanionPages(tagMpRecord* record);
    void AddCompanion(const char* pageClass, tagMpRecord* record, UINT title);
    void FillGraphRecord();
    // The table and graph pages that replace the bits and SNR entry pages.
    static bool AdslTablesBound();
    // The entry pages of the bits and SNR records that give way to the
    // tables and the graph: none unless both records came and the ADSL
    // family is bound; a page another entry also shows stays.
    std::vector<CMDlgView*> ReplacedEntryPages(const std::vector<CMDlgView*>& entryPages) const;
    void ReplaceBitsAndSnrPages(const std::vector<CMDlgView*>& entryPages);
    void StepCursor(int direction);

    Remembered m_bits, m_snr;
    tagMpRecord* m_pCommonResult = nullptr;
};

#pragma GCC visibility pop
