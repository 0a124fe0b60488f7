// CPoeTestGraph: the wires of a PoE test as coloured bars with a sign dot per
// powered wire, the power class and mode, and the measured voltage and power
// in large digits; drawn on screen and by its print twin.
#pragma once
#pragma GCC visibility push(default)

#include <afxwin.h>

struct tagPoeWire {
    UINT nIndex;
    BYTE nState; // 0 plus, 1 minus, 2 minus (grey), 3 unused
};

class CPoeTestGraph : public CWnd {
    DECLARE_DYNCREATE(CPoeTestGraph)

public:
    CPoeTestGraph();
    ~CPoeTestGraph() override;

    // Wire counts outside 1..8 are taken as the nearest of them.
    void SetArea(const RECT* area, UINT wires);
    // Wire numbers are 1-based; 0 or one past the list changes nothing.
    void SetWireState(UINT wire, BYTE state);
    void SetErrorText(CString text);

    // Draws into a printer device context; returns the area's bottom, or
    // with measure only bottom / scale.
    int Print(CDC* pDC, const RECT* area, double scale, BOOL measureOnly);

    CArray<tagPoeWire, const tagPoeWire&> m_aWires;
    RECT m_rcArea;
    UINT m_nWires;
    BOOL m_bError;
    CString m_strNearLabel;
    CString m_strClass;
    CString m_strMode;
    CString m_strVoltage;
    CString m_strPower;
    CString m_strError;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

#pragma GCC visibility pop
