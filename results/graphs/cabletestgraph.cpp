/*
 * Collects the contents of a cable wire map: area and pin count, wires, markers for the near or
 * far side and an error text. Entries are appended in call order without merging duplicates, and
 * the drawing reads them later.
 */
#include "cabletestgraph.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CCableTestGraph, CWnd)

BEGIN_MESSAGE_MAP(CCableTestGraph, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CCableTestGraph::CCableTestGraph()
    : m_rcArea{}, m_nPins(9), m_strNearLabel(_T("ZODOV")), m_strFarLabel(_T("Remote")), m_bError(FALSE) {}

CCableTestGraph::~CCableTestGraph() = default;

void CCableTestGraph::SetArea(const RECT* area, UINT pins) {
    // A null area becomes all zeros, which leaves the drawing no height for pin rows.
    m_rcArea = area ? *area : RECT{};
    // The slant divides by pins - 1 and the style table has nine rows.
    m_nPins = std::clamp<UINT>(pins, 2, 9);
}

void CCableTestGraph::AddWire(UINT nearPin, UINT farPin) {
    m_aWires.Add(tagCableWire{nearPin, farPin});
}

void CCableTestGraph::AddFault(UINT lane, UINT pinA, UINT pinB, BOOL nearSide) {
    if (lane >= 4) return;
    (nearSide ? m_aNearMarkers : m_aFarMarkers).Add(tagCableMarker{lane, pinA, pinB});
}

void CCableTestGraph::SetErrorText(CString text) {
    m_bError = TRUE;
    m_strError = text;
}
