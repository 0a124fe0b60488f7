// CGridDropTarget: makes a grid accept cells dragged from a grid of this
// program. A dragged selection travels as text (tab-separated columns, a
// line per row) and is pasted at the cell under the drop point.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/cstring.h"
#include "mfc/geometry.h"
#include "mfc/object.h"

class CGridCtrl;
class CWnd;

class CGridDropTarget : public CObject {
    DECLARE_DYNAMIC(CGridDropTarget)

public:
    CGridDropTarget();
    ~CGridDropTarget() override;

    BOOL Register(CGridCtrl* pGridCtrl);
    void Revoke();
    BOOL IsRegistered() const { return m_bRegistered; }
    CGridCtrl* GetGrid() const { return m_pGridCtrl; }

    // Handles a drop of text at point (the grid's client coordinates).
    virtual BOOL OnDrop(CWnd* pWnd, const CString& text, CPoint point);

    // The registered target of a window, or null.
    static CGridDropTarget* FromWindow(HWND hWnd);

protected:
    CGridCtrl* m_pGridCtrl = nullptr;
    BOOL m_bRegistered = FALSE;
};

#pragma GCC visibility pop
