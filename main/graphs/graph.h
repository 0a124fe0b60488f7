// The base of the graph controls: the graph's content (value series and
// state rows, owned) and the settings the drawing reads. It draws nothing
// itself and is never created as a window.
#pragma once

#include "graphdata.h"

#include <afxtempl.h>

using CGraphSeriesList = CTypedPtrList<CPtrList, CGraphSeries*>;
using CGraphSignalList = CTypedPtrList<CPtrList, CGraphSignal*>;

class CGraph : public CStatic {
public:
    explicit CGraph(int nGraphType);
    ~CGraph() override;
    CGraph(const CGraph&) = delete;
    CGraph& operator=(const CGraph&) = delete;

    // Takes the series over; its drawn count becomes its point count.
    void AddSeries(CGraphSeries* pSeries);
    void SetGridLines(BOOL bGridLines) { m_bGridLines = bGridLines; }
    void SetTickLabelAngle(int nDegrees) { m_nTickLabelAngle = nDegrees; }
    void SetXAxisTitle(const CString& title) { m_strXAxisTitle = title; }
    void SetYAxisTitle(const CString& title) { m_strYAxisTitle = title; }
    // Note the order: top, bottom, left, right.
    void SetPrintArea(int top, int bottom, int left, int right);

    int m_nGraphType;
    CGraphSeriesList* m_pSeriesList;
    CGraphSignalList* m_pSignalList;
    CString m_strYAxisTitle;
    CString m_strXAxisTitle;
    int m_nPlotWidth = 0;
    int m_nValueFontSize = 12;
    int m_nTimeFontSize = 12;
    int m_nTickLabelAngle = 0;
    BOOL m_bGridLines = FALSE;
    int m_nLastTickX = 0;
    BOOL m_bNoValueTicks = FALSE;
    int m_nGraphCount = 0;
    int m_nSignalCount = 0;
    unsigned m_nTimeSpan = 0;
    CRect m_rcPrint;

protected:
    DECLARE_MESSAGE_MAP()
};
