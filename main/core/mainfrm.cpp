#include "mainfrm.h"

#include "zodovmdi.h"

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

CMainFrame::CMainFrame() : m_strProductName(u"Quorix") {}

CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // Settings failures give defaults; the frame works without the store.
    m_reg.Open(FALSE);
    return 0;
}

void CMainFrame::LoadFrameLayout(int) {
    CWinApp* app = AfxGetApp();
    ShowWindow(app ? app->m_nCmdShow : SW_SHOW);
    UpdateWindow();
}

void CMainFrame::CreateSearchDialog() {}

void CMainFrame::LoadDeviceDLLs() {}
