#include "poetestgraph.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CPoeTestGraph, CWnd)

BEGIN_MESSAGE_MAP(CPoeTestGraph, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
constexpr UINT kPoeGraphWires = 8;
}

CPoeTestGraph::CPoeTestGraph()
    : m_rcArea{}, m_nWires(kPoeGraphWires), m_bError(FALSE), m_strNearLabel(_T("ZODOV")),
      m_strClass(_T("---")), m_strMode(_T("---")), m_strVoltage(_T("---")), m_strPower(_T("---")) {
    for (UINT i = 0; i < kPoeGraphWires; ++i)
        m_aWires.Add(tagPoeWire{i, 3});
}

CPoeTestGraph::~CPoeTestGraph() = default;

void CPoeTestGraph::SetArea(const RECT* area, UINT wires) {
    m_rcArea = area ? *area : RECT{};
    // The pitch divides by the count, and the list holds eight wires.
    m_nWires = std::clamp<UINT>(wires, 1, (UINT)m_aWires.GetSize());
}

void CPoeTestGraph::SetWireState(UINT wire, BYTE state) {
    // Checked here: the list's own out-of-range exception must not reach
    // the message loop from a page's initialisation.
    if (wire == 0 || wire > (UINT)m_aWires.GetSize()) return;
    m_aWires[wire - 1].nState = state;
}

void CPoeTestGraph::SetErrorText(CString text) {
    m_bError = TRUE;
    m_strError = text;
}
