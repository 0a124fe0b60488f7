// The library's application object: COM is set up for the thread that
// loads the library and taken down before it unloads.
#include <afxwin.h>

#include "mfc/winapp.h"

class CHxctrl_dllApp : public CWinApp {
public:
    BOOL InitInstance() override {
        CoInitialize(nullptr);
        return CWinApp::InitInstance();
    }
    int ExitInstance() override {
        CoUninitialize();
        return CWinApp::ExitInstance();
    }
};

CHxctrl_dllApp theApp;
QX_DLL_WINAPP(theApp);
