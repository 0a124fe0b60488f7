// What the copper page classes share: the reader of the page's record, and
// the base of the pages that hold a drawing, whose WM_PAINT handler
// OnPaintRedrawGraph repaints the drawing at once whenever the page paints.
#pragma once

#include "mdlgview.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

class CSpreadSheet;

// The page's record by its container's version; holds nothing without a
// container (an older protocol) or a record.
CMpRecordReader CopperPageRecord(const CMDlgView& page);

// Rows of 18 pixels, the label column 150 pixels wide and the value column
// as wide as given.
void SizeLabelValueGrid(CSpreadSheet& grid, int valueWidth);

// The window rectangle of a control in its own client coordinates.
RECT CopperControlArea(CWnd& control);

class CMDlgGraphView : public CMDlgView {
    DECLARE_DYNAMIC(CMDlgGraphView)

public:
    CMDlgGraphView(UINT nTemplateId, CWnd* pParent) : CMDlgView(nTemplateId, pParent) {}

protected:
    // The drawing that repaints with the page.
    virtual CWnd& Graph() = 0;
    // The Enter key does not end the page.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaintRedrawGraph();
    DECLARE_MESSAGE_MAP()
};

#pragma GCC visibility pop
