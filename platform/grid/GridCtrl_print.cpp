// CGridCtrl: drawing ranges of cells into any DC, and printing.
#include "grid/GridCtrl.h"
#include "ui/commdlg.h"

#include "mfc/view_print.h"

#include <algorithm>

// Lays cells out in a device context and splits the grid into printed pages. BeginPrint measures
// the page in units of the default font and records the first row of each page; PrintPage reads
// those rows, the line height and the two rectangles, so it depends on a BeginPrint with the same
// DC settings. PrintToDC runs a whole job on that pair, while the view handlers leave the job to
// the framework. The cells of a page go through DrawRange, which scales them to the body's width
// as BeginPrint did when it chose the breaks.
void CGridCtrl::DrawRange(CDC* pDC, const CCellRange& range, CRect rect, BOOL bWithFixedRows, BOOL bFitWidth) {
    if (!pDC || !IsValid(range)) return;
    std::vector<int> rows;
    // Fixed rows above the range come first, as headings. With 2 fixed rows and a range from row
    // 1, just row 0 is added here, so row 1 is not drawn twice.
    if (bWithFixedRows)
        for (int r = 0; r < m_nFixedRows; ++r)
            if (r < range.GetMinRow()) rows.push_back(r);
    for (int r = range.GetMinRow(); r <= range.GetMaxRow(); ++r) rows.push_back(r);
    long width = 0;
    for (int c = range.GetMinCol(); c <= range.GetMaxCol(); ++c) width += m_arColWidths[c];
    // Rows use the column scale too, which keeps the proportions: columns of 600 in a rect of 3000
    // give 5.0, and a row of 20 becomes 100.
    double scale = (bFitWidth && width > 0) ? (double)rect.Width() / (double)width : 1.0;
    int saved = pDC->SaveDC();
    pDC->IntersectClipRect(&rect);
    CPen pen(PS_SOLID, 0, m_crGridLineColour);
    CPen* oldPen = pDC->SelectObject(&pen);
    int y = rect.top;
    for (int r : rows) {
        int h = (int)(m_arRowHeights[r] * scale + 0.5);
        if (m_arRowHeights[r] == 0) continue;
        if (y >= rect.bottom) break;
        // Kept as a double so that lost fractions do not add up: widths of 33.4 end at 33, 66 and
        // 100, and each cell starts where the last one ended.
        double x = rect.left;
        for (int c = range.GetMinCol(); c <= range.GetMaxCol(); ++c) {
            double w = m_arColWidths[c] * scale;
            if (m_arColWidths[c] == 0) continue;
            CRect cell((int)x, y, (int)(x + w), y + h);
            DrawCellAt(pDC, r, c, cell, TRUE);
            if (m_nGridLines != GVL_NONE) {
                pDC->MoveTo(cell.left, cell.bottom);
                pDC->LineTo(cell.right, cell.bottom);
                pDC->LineTo(cell.right, cell.top);
            }
            x += w;
        }
        y += h;
    }
    // The pen must leave the DC before its destructor runs, as GDI does not delete a selected
    // object properly.
    pDC->SelectObject(oldPen);
    pDC->RestoreDC(saved);
}

void CGridCtrl::SetPrintMarginInfo(int nHeaderHeight, int nFooterHeight, int nLeftMargin, int nRightMargin,
                                   int nTopMargin, int nBottomMargin, int nGap) {
    m_nHeaderHeight = nHeaderHeight;
    m_nFooterHeight = nFooterHeight;
    m_nLeftMargin = nLeftMargin;
    m_nRightMargin = nRightMargin;
    m_nTopMargin = nTopMargin;
    m_nBottomMargin = nBottomMargin;
    m_nGap = nGap;
}

int CGridCtrl::BeginPrint(CDC* pDC) {
    m_arPageFirstRow.clear();
    if (!pDC || m_nCols == 0) return 0;
    const int pageW = pDC->GetDeviceCaps(HORZRES), pageH = pDC->GetDeviceCaps(VERTRES);
    // Margins and header/footer heights count in lines of the default font.
    CFont* oldFont = pDC->SelectObject(GetDefaultCell(FALSE, FALSE)->GetFontObject());
    TEXTMETRICW tm{};
    pDC->GetTextMetrics(&tm);
    pDC->SelectObject(oldFont);
    m_nPrintLine = std::max<int>(1, tm.tmHeight);
    const int line = m_nPrintLine;
    // Left and right margins count in average character widths, top and bottom ones in lines.
    m_rectPrintPage = CRect(m_nLeftMargin * tm.tmAveCharWidth, m_nTopMargin * line,
                            pageW - m_nRightMargin * tm.tmAveCharWidth, pageH - m_nBottomMargin * line);
    m_rectPrintBody = CRect(m_rectPrintPage.left, m_rectPrintPage.top + (m_nHeaderHeight + m_nGap) * line,
                            m_rectPrintPage.right, m_rectPrintPage.bottom - (m_nFooterHeight + m_nGap) * line);
    // Columns fitted to the page width; rows scaled alike and broken between pages.
    long width = GetVirtualWidth();
    double scale = width > 0 ? (double)m_rectPrintBody.Width() / (double)width : 1.0;
    int fixedH = (int)(GetFixedRowHeight() * scale + 0.5);
    int r = m_nFixedRows;
    // Runs at least once, so a grid with nothing but fixed rows still gets a page.
    do {
        m_arPageFirstRow.push_back(r);
        int used = fixedH;
        int first = r;
        while (r < m_nRows) {
            int h = (int)(m_arRowHeights[r] * scale + 0.5);
            // A page takes its first row even when that is too tall; otherwise r would not advance
            // and the loop would not end. With a body of 1000, fixed rows of 100 and rows of 300,
            // three rows fit exactly.
            if (used + h > m_rectPrintBody.Height() && r > first) break;
            used += h;
            ++r;
        }
    } while (r < m_nRows);
    return (int)m_arPageFirstRow.size();
}

void CGridCtrl::PrintPage(CDC* pDC, int nPage, const CString& title) {
    const int pages = (int)m_arPageFirstRow.size();
    if (!pDC || nPage < 0 || nPage >= pages) return;
    const CRect& page = m_rectPrintPage;
    const int line = m_nPrintLine;
    CFont* oldFont = pDC->SelectObject(GetDefaultCell(FALSE, FALSE)->GetFontObject());
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 0, 0));
    // Header: the title on the left, a rule below.
    CRect head(page.left, page.top, page.right, page.top + m_nHeaderHeight * line);
    pDC->DrawText(title, &head, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    pDC->MoveTo(page.left, head.bottom);
    pDC->LineTo(page.right, head.bottom);
    // The page's rows under the fixed rows.
    int first = m_arPageFirstRow[nPage];
    // A page ends just before the next one's first row: with first rows 1, 41 and 81, page index 1
    // covers rows 41 to 80.
    int last = nPage + 1 < pages ? m_arPageFirstRow[nPage + 1] - 1 : m_nRows - 1;
    if (last >= first) DrawRange(pDC, CCellRange(first, 0, last, m_nCols - 1), m_rectPrintBody, TRUE, TRUE);
    else if (m_nFixedRows > 0)
        DrawRange(pDC, CCellRange(0, 0, m_nFixedRows - 1, m_nCols - 1), m_rectPrintBody, FALSE, TRUE);
    // Footer: the page number.
    CRect foot(page.left, page.bottom - m_nFooterHeight * line, page.right, page.bottom);
    CString number;
    number.Format(u"Page %d of %d", nPage + 1, pages);
    pDC->DrawText(number, &foot, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    pDC->SelectObject(oldFont);
}

int CGridCtrl::PrintToDC(CDC* pDC, LPCTSTR lpszTitle) {
    const int pages = BeginPrint(pDC);
    if (pages == 0) return 0;
    // A null title falls back to the stored one. An empty title leaves the header blank, and the
    // print job is then named "Grid".
    CString title = lpszTitle ? CString(lpszTitle) : m_strPrintTitle;
    if (pDC->StartDoc(title.IsEmpty() ? u"Grid" : title.GetString()) <= 0) return 0;
    for (int p = 0; p < pages; ++p) {
        pDC->StartPage();
        PrintPage(pDC, p, title);
        pDC->EndPage();
    }
    pDC->EndDoc();
    return pages;
}

// Printing through a view: the framework runs the document and the pages.
void CGridCtrl::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
    int pages = BeginPrint(pDC);
    if (pInfo) pInfo->SetMaxPage((UINT)std::max(1, pages));
}

void CGridCtrl::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    // The framework counts pages from 1, PrintPage from 0.
    if (pInfo) PrintPage(pDC, (int)pInfo->m_nCurPage - 1, m_strPrintTitle);
}

void CGridCtrl::OnEndPrinting(CDC*, CPrintInfo*) {
    m_arPageFirstRow.clear();
}

BOOL CGridCtrl::Print() {
    EndEditing();
    PRINTDLGW pd{};
    pd.lStructSize = sizeof(pd);
    pd.hwndOwner = GetSafeHwnd();
    pd.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS;
    pd.nCopies = 1;
    // Reached on cancel as well as on failure; the two global handles belong to the caller in
    // either case.
    if (!PrintDlgW(&pd) || !pd.hDC) {
        if (pd.hDevMode) GlobalFree(pd.hDevMode);
        if (pd.hDevNames) GlobalFree(pd.hDevNames);
        return FALSE;
    }
    CDC dc;
    // From here dc owns the printer's handle, and DeleteDC below releases it.
    dc.Attach(pd.hDC);
    dc.m_bPrinting = TRUE;
    int pages = PrintToDC(&dc);
    dc.DeleteDC();
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    return pages > 0;
}
