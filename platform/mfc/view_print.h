// Printing from views: CPrintInfo (one print job) and the print preview
// window.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/view_view.h"
#include "mfc/commdlg_print.h"

struct CPrintInfo {
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT nMinPage) { m_pPD->m_pd.nMinPage = (WORD)nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_pPD->m_pd.nMaxPage = (WORD)nMaxPage; }
    UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
    // The range chosen in the dialog, else the document's.
    UINT GetFromPage() const { return m_pPD->PrintRange() ? m_pPD->m_pd.nFromPage : GetMinPage(); }
    UINT GetToPage() const { return m_pPD->PrintRange() ? m_pPD->m_pd.nToPage : GetMaxPage(); }
    UINT GetOffsetPage() const { return m_nOffsetPage; }

    CPrintDialog* m_pPD;
    BOOL m_bDirect;  // no print dialog (ID_FILE_PRINT_DIRECT)
    BOOL m_bPreview; // drawing into the preview window
    BOOL m_bContinuePrinting;
    UINT m_nCurPage;
    UINT m_nNumPreviewPages;
    CString m_strPageDesc;
    LPVOID m_lpUserData;
    CRect m_rectDraw; // the page's printable area, logical units
    UINT m_nOffsetPage;
    BOOL m_bDocObject;
    UINT m_nJobNumber;
};

// The print preview: replaces the frame's views with one page of the view's
// printout at a time, drawn through the view's own printing code, with
// buttons for the next and previous page, zoom, print and close.
class CPreviewView : public CWnd {
    DECLARE_DYNAMIC(CPreviewView)

public:
    CPreviewView(CView* pPrintView, CPrintInfo* pInfo);
    ~CPreviewView() override;

    BOOL Create(CFrameWnd* pFrame);
    // The pages of the printout, counted by running the view's page loop
    // (without drawing) when the maximum page is not known.
    UINT GetPageCount() const { return m_nPages; }
    UINT GetCurrentPage() const { return m_pInfo->m_nCurPage; }
    void SetCurrentPage(UINT nPage);
    int GetZoom() const { return m_nZoom; } // 0: whole page, 1: zoomed in
    void SetZoom(int nZoom);
    // Renders page nPage as the printer would (into a bitmap DC); for tests
    // and the window's painting alike.
    void DrawPage(CDC* pDC, const CRect& rcPage, UINT nPage);
    void Close(); // back to the views
    void PrintFromPreview();

    CView* m_pPrintView;
    CPrintInfo* m_pInfo;
    CFrameWnd* m_pFrame;
    HDC m_hPrinterDC;
    CSize m_sizePaper; // printer pixels
    UINT m_nPages;
    int m_nZoom;
    HWND m_hWndButtons[6];

protected:
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnNextPage();
    afx_msg void OnPrevPage();
    afx_msg void OnZoom();
    afx_msg void OnPrint();
    afx_msg void OnClosePreview();
    afx_msg void OnUpdateNextPage(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePrevPage(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    void CountPages();
    void PlaceButtons();
    HWND m_hWndHiddenView;
};

// Command ids of the preview's buttons.
#define AFX_ID_PREVIEW_CLOSE 0xE300
#define AFX_ID_PREVIEW_NUMPAGE 0xE301
#define AFX_ID_PREVIEW_NEXT 0xE302
#define AFX_ID_PREVIEW_PREV 0xE303
#define AFX_ID_PREVIEW_PRINT 0xE304
#define AFX_ID_PREVIEW_ZOOMIN 0xE305
#define AFX_ID_PREVIEW_ZOOMOUT 0xE306

#pragma GCC visibility pop
