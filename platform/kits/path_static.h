// CPathStatic: a static that holds a full path as its window text and
// shows it shortened with "..." in the middle to fit its width: the start
// of the path and as many of its last components as fit.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/ctrl_static.h"

class CDC;

class CPathStatic : public CStatic {
public:
    CPathStatic();
    ~CPathStatic() override;

    void SetPath(LPCTSTR lpszPath);
    CString GetPath() const;
    // What the control shows at its present width and font.
    CString GetShownText();

    // path shortened to fit width pixels in dc's font: the path itself when
    // it fits, else "<root part>...\<last components>", else
    // "...\<last component>", else the end of the path after "...".
    static CString ShortenPath(CDC* pDC, const CString& path, int width);

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

#pragma GCC visibility pop
