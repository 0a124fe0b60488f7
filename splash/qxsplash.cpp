// QXSplash: the library's application object, its entry and its exports.
#include "splashdlg.h"

#include <windows.h>

#define QX_SUITE_VERSION 0x3002Cu

class CQXSplashApp : public CWinApp {
public:
    BOOL InitInstance() override { return CWinApp::InitInstance(); }
    int ExitInstance() override { return CWinApp::ExitInstance(); }
};

CQXSplashApp theApp;
// The application starts when the library loads and ends before it unloads.
QX_DLL_WINAPP(theApp);

extern "C" QX_EXPORT DWORD WINAPI Version() {
    return QX_SUITE_VERSION;
}
#undef QX_SUITE_VERSION

extern "C" QX_EXPORT BOOL WINAPI ShowStartUp(HWND hParent, DWORD dwTime, LPCWSTR pszText, int) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CSplashDlg dlg(hParent ? CWnd::FromHandle(hParent) : nullptr);
    if (dwTime >= 100) {
        dlg.Prepare(dwTime, pszText);
        dlg.DoModal();
    }
    return TRUE;
}

QX_VERSION_INFO({
    .fileVersion = {3, 44, 0, 1},
    .productVersion = {3, 44, 0, 1},
    .FileVersion = u"3.44.0.1",
    .ProductVersion = u"3.44.0.1",
    .ProductName = u"Quorix",
    .CompanyName = u"Tarvo GmbH Vornel",
    .FileDescription = u"Quorix splash screen",
    .OriginalFilename = u"QXSplash.dll",
    .InternalName = u"QXSplash",
});
