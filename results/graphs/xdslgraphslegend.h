// CXdslGraphsLegend: the colours of an xDSL time graph explained, a heading
// and one box and text per entry, continued in further columns; drawn on
// screen and by its print twin.
#pragma once
#pragma GCC visibility push(default)

#include <afxwin.h>

struct tagLegendEntry {
    UINT colour; // colour index of the time graph
    CString text;
};

class CXdslGraphsLegend : public CWnd {
    DECLARE_DYNCREATE(CXdslGraphsLegend)

public:
    CXdslGraphsLegend();
    ~CXdslGraphsLegend() override;

    void SetArea(const RECT* area, CWnd* page);
    void AddEntry(UINT colour, CString text);

    // Draws into a printer device context; returns the area's bottom, or
    // with measure only bottom / scale.
    int Print(CDC* pDC, const RECT* area, double scale, BOOL measureOnly);

    CArray<tagLegendEntry, const tagLegendEntry&> m_aEntries;
    CString m_strTitle;
    int m_nLeft;
    int m_nRight;
    int m_nHeight;
    int m_nTop;
    CWnd* m_pPage;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

#pragma GCC visibility pop
