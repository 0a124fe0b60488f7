// CTraceMDIView: the trace table view (its table comes with the view's own
// work).
#pragma once

#include <afxwin.h>

class CTraceMDIView : public CView {
    DECLARE_DYNCREATE(CTraceMDIView)

public:
    CTraceMDIView() = default;
    void OnDraw(CDC* pDC) override;
};
