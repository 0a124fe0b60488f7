// CMainFrame: the MDI main window of the program. It keeps a settings store
// on the version key for its lifetime; the bars, the device links and the
// window-set layout come with the frame's own work.
#pragma once

#include "regstorage.h"

#include <afxwin.h>

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

public:
    CMainFrame();
    ~CMainFrame() override;

    // The window-set layout of set n; until the layout is stored, the frame
    // is shown as the start-up asks.
    void LoadFrameLayout(int nSet);
    void CreateSearchDialog();
    void LoadDeviceDLLs();
    // TRUE once a device link library was loaded at start-up.
    BOOL HasDeviceDLLs() const { return FALSE; }

    CRegStorage m_reg;
    CString m_strProductName;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};
