// CMeasProtView: the view of a result document. A header with the
// addresses, date, time and device of the protocol above a tab control
// with one tab per result page; the page of the selected tab is the only
// page that exists.
#pragma once

#include "mpdlgarray.h"
#include "print/mpprintparts.h"
#include "print/printrender.h"

#include <afxcmn.h>
#include <afxext.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#pragma GCC visibility push(default)

class CHmp5;
class CMDlgView;
class CMeasProtDoc;
class CMeasureProtocol;

// Moves a page's cursor one step (direction -1 left, +1 right).
typedef void (*MpCursorStepFn)(CMDlgView* page, int direction);
// Pages with a cursor register their step for the tab that shows them: by
// group (group tabs) or by title (own tabs).
void MpRegisterGroupCursorStep(BYTE group, MpCursorStepFn step);
void MpRegisterTitleCursorStep(UINT title, MpCursorStepFn step);

struct tagAdslPrintCache {
    BYTE bBitsPresent = 0;
    BYTE nMode = 0;
    BYTE abBitsInfo[2] = {};
    BYTE abBits[256] = {};
    BYTE abSnr[1024] = {};
};

class CMeasProtView : public CFormView {
    DECLARE_DYNCREATE(CMeasProtView)

public:
    CMeasProtView();
    ~CMeasProtView() override;

    CMeasProtDoc* GetDocument() const;

    // The CSV export of the protocol (mode 0 asks for the file).
    void ExportMPinCSV(int mode, CString path);
    // Fills the header and prints; FALSE when the document has no protocol.
    BOOL PrintProtocol();

    // Handed to every page: rebuilds all tabs but the first (the overview)
    // once the calling page has returned, then shows the first tab again.
    static void RebuildCallback(CWnd* view);

    // Helpers of pages that show sub-pages on a tab control of their own.
    static void AddContainerTab(CTabCtrl& tabs, CWnd* page, const CString& title);
    static void OnContainerTabSelChange(CTabCtrl& tabs, CWnd* container, CWnd*& activePage, NMHDR* notify,
                                        LRESULT* result);

    // The tab list.
    BOOL RebuildFromContainer(CHmp5* container, LPARAM hint);
    BOOL RebuildFromProtocol(CMeasureProtocol* protocol);
    int AddTab(UINT title, tagMpRecord* record, int position);
    BOOL FindLineInOverview(WORD line, int* row, int* column) const;
    // Whether the overview hides the line (its cell's state is 1).
    bool IsLineHidden(WORD line) const;
    BOOL GetLineTitle(CString& title, WORD line) const;
    // The title of a print part (part -1: the whole record).
    void GetPartTitle(CString& title, UINT id, int* counter, tagMpRecord* record, BYTE group, int part);

    BOOL ShowPage(int tab);
    // A new page of the older layout's page table for a tab title, or null.
    static CMDlgView* CreateOlderPage(UINT title);
    BOOL SetCurrentPage(CMDlgView* page);
    // Places a page in the tab control's page area. A page larger than the
    // area lengthens the tab control to hold it, and the form scrolls over
    // the larger size as a form does whose template is larger than the view.
    void FitPage(CWnd* page);
    void NextPage();
    void PreviousPage();

    // Header texts, in the form's order.
    CString m_strDevice, m_strFirmware, m_strDate, m_strTime, m_strSerial;
    CString m_astrCustomer[4], m_astrInstaller[4];
    CString m_strIdent;

    CMenu m_menu;
    CTabCtrl m_wndTabs;
    CStatic m_wndNoData, m_wndCreated, m_wndLogo;
    BOOL m_bShowKelRSymRating = FALSE;
    int m_nTabCount = 0;
    CMDlgView* m_pPage = nullptr;
    std::vector<tagMpRecord*> m_vecWork;
    std::vector<tagMpDlgArray> m_aTabs;
    // Group slots keyed by (group, index within the group).
    std::map<std::pair<BYTE, BYTE>, MpGroupPages> m_aGroupPages;
    CString m_astrCustomers[60];
    CString m_astrCustomersStored[60]; // as read, so that only changes are written
    const BYTE* m_pOverview = nullptr;
    WORD m_nOverviewLength = 0; // bytes of the overview body
    tagAdslPrintCache m_adslPrint;
    CBitmap m_bmpLogo, m_bmpLogoMask;

    // Printing: the parts of the protocol, the captured pages in printing
    // order, and the pages kept alive for their grids, graphs or diagram.
    void BuildPrintParts();
    // Captures a page (null: the header form) into a new print list.
    BOOL ScanPageForPrint(CMDlgView* page, int mode, UINT titleId, const CString& title);
    std::vector<tagPrintPart> m_vecPrintParts;
    BOOL m_bPrintAttachment = FALSE;
    CListOfPrintList m_printLists;
    std::vector<std::unique_ptr<CMDlgView>> m_printPages;
    CMpPrinter m_printer;

protected:
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Draws the logo transparently at the place of its hidden static.
    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // A command runs with the document told (CMeasProtDoc::BeginCommand):
    // a close of it waits until the command, and any dialog it shows, ends.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    virtual void OnSelchangeTab(NMHDR* pNMHDR, LRESULT* pResult);

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnPaint();
    afx_msg void OnNextPage();
    afx_msg void OnPrevPage();
    afx_msg void OnExportCsv();
    afx_msg void OnCustomerChanged(UINT id);
    // Runs the customer selection over the address book; an assumed address
    // becomes the header's customer lines.
    afx_msg void OnSelectCustomer();
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg LRESULT OnDeferredRebuild(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void CapturePrintJob(BOOL selection);
    void CapturePart(const tagPrintPart& part, int mode);
    void CaptureOlderProtocol(BOOL selection);
    // The header fields into the view, the customer lines into the protocol.
    void CommitHeader();
    void HeaderFromContainer(CHmp5* container);
    void HeaderFromProtocol(CMeasureProtocol* protocol);
    void DeviceFromBody(const BYTE* body, int length);
    void DateTime(int day, int month, int year, int hour, int minute, bool fourDigitYear);
    void Identification(const BYTE* body, int length);
    void TitleFromBytes(const BYTE* bytes, int count);
    void LoadLogo();
    void ReadSettings();
    void WriteSettings();
    void TakeAdslPrintData(const tagMpRecord* record, const BYTE* body, int bodyLength);
    void GroupTab(const tagMpTypeEntry& row, tagMpRecord* record, CHmp5* container);
    CString TabText(UINT title, const tagMpRecord* record) const;
    // Body byte 0 of a two-port RFC 2544 record, or -1.
    int RfcDirection(const tagMpRecord* record) const;
    // The group tabs built so far: the first tab of each line and of each
    // port direction, and the largest index, per group.
    struct GroupTabIndex {
        std::map<WORD, BYTE> byLine;
        std::map<int, BYTE> byDirection;
        int largest = -1;
    };
    GroupTabIndex m_aGroupTabIndex[MP_GROUP_COUNT];
    bool m_bRebuildPosted = false;
    // The tab control's place (at scroll position 0) and the form's size as
    // the template gives them, taken when the first page is placed.
    CRect m_rcTabsHome;
    CSize m_sizeFormHome;
    bool m_bPageHomeTaken = false;
};

#pragma GCC visibility pop
