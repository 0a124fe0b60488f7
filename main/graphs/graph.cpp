// The graph base: lists, settings, ownership.
#include "graph.h"

// Owns the series and signals in its two lists, from the constructor that creates the lists to the
// destructor that frees them.
BEGIN_MESSAGE_MAP(CGraph, CStatic)
END_MESSAGE_MAP()

CGraph::CGraph(int nGraphType)
    : m_nGraphType(nGraphType), m_pSeriesList(new CGraphSeriesList(10)),
      m_pSignalList(new CGraphSignalList(10)) {}

CGraph::~CGraph() {
    // The lists hold plain pointers and RemoveAll frees only the nodes, so the elements are
    // deleted first.
    for (POSITION pos = m_pSeriesList->GetHeadPosition(); pos;)
        delete m_pSeriesList->GetNext(pos);
    m_pSeriesList->RemoveAll();
    delete m_pSeriesList;
    for (POSITION pos = m_pSignalList->GetHeadPosition(); pos;)
        delete m_pSignalList->GetNext(pos);
    m_pSignalList->RemoveAll();
    delete m_pSignalList;
}

void CGraph::AddSeries(CGraphSeries* pSeries) {
    if (!pSeries) return;
    // Counted once, here: fill the series before adding it.
    pSeries->m_nPoints = pSeries->GetCount();
    m_pSeriesList->AddTail(pSeries);
}

void CGraph::SetPrintArea(int top, int bottom, int left, int right) {
    m_rcPrint.SetRect(left, top, right, bottom);
}
