// A regular library with its own application object, started when the
// library loads and ended before it unloads. What the application saw goes
// to environment variables, which outlive the library.
#include "afxwin.h"
#include "win/module_exports.h"
#include "win/system.h"

#include <string>

namespace {
enum { IDS_APP_PROBE = 8200 };
const qx::StringTableEntry kStrings[] = {
    {AFX_IDS_APP_TITLE, u"App Test Library"},
    {IDS_APP_PROBE, u"library still loaded"},
};
} // namespace
QX_STRING_TABLE(kStrings);

class CAppTestLibApp : public CWinApp {
public:
    int m_nInitCount = 0;

    BOOL InitInstance() override {
        ++m_nInitCount;
        return CWinApp::InitInstance();
    }
    int ExitInstance() override {
        // Own state, own application, own resources still there.
        CString probe;
        probe.LoadString(IDS_APP_PROBE);
        std::u16string seen = AfxGetApp() == this ? u"own app; " : u"other app; ";
        seen += AfxGetModuleState()->m_bDLL ? u"library state; " : u"program state; ";
        seen += probe.GetString();
        SetEnvironmentVariableW(u"QX_APPLIB_EXIT", seen.c_str());
        return CWinApp::ExitInstance();
    }
};

CAppTestLibApp theApp;
QX_DLL_WINAPP(theApp);

extern "C" {
QX_EXPORT int AppTestInitCount() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxGetApp() == &theApp ? theApp.m_nInitCount : -1;
}
QX_EXPORT const WCHAR* AppTestAppName() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxGetAppName();
}
}
