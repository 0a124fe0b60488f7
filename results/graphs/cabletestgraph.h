// CCableTestGraph: the wire map of a LAN cable test, near-end pins on the
// left, far-end pins on the right, the wires between them and markers for
// further connections; drawn on screen and by its print twin.
#pragma once
#pragma GCC visibility push(default)

#include <afxwin.h>

struct tagCableWire {
    UINT nNear;
    UINT nFar;
};

// A marker joining pin rows A and B in one of four lanes beside a pin column.
struct tagCableMarker {
    UINT nLane;
    UINT nPinA;
    UINT nPinB;
};

class CCableTestGraph : public CWnd {
    DECLARE_DYNCREATE(CCableTestGraph)

public:
    CCableTestGraph();
    ~CCableTestGraph() override;

    // Pin counts outside 2..9 are taken as the nearest of them.
    void SetArea(const RECT* area, UINT pins);
    void AddWire(UINT nearPin, UINT farPin);
    // Lanes of 4 or more are dropped.
    void AddFault(UINT lane, UINT pinA, UINT pinB, BOOL nearSide);
    void SetErrorText(CString text);

    // Draws into a printer device context; returns the lower edge of the
    // drawing (area bottom - 550), or with measure only that edge / scale.
    int Print(CDC* pDC, const RECT* area, double scale, BOOL measureOnly);

    CArray<tagCableWire, const tagCableWire&> m_aWires;
    CArray<tagCableMarker, const tagCableMarker&> m_aNearMarkers;
    CArray<tagCableMarker, const tagCableMarker&> m_aFarMarkers;
    RECT m_rcArea;
    UINT m_nPins;
    CString m_strNearLabel;
    CString m_strFarLabel;
    BOOL m_bError;
    CString m_strError;
    CString m_strDate;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

#pragma GCC visibility pop
