// The library's application object. It puts the window prompts of the
// filter files in place when the library loads (so that LoadFilt asks too)
// and takes them away before it unloads.
#include <afxwin.h>

namespace qx::filter {
void InstallWindowPrompts();
void RemoveWindowPrompts();
} // namespace qx::filter

class CFilterApp : public CWinApp {
public:
    BOOL InitInstance() override {
        qx::filter::InstallWindowPrompts();
        return CWinApp::InitInstance();
    }
    int ExitInstance() override {
        qx::filter::RemoveWindowPrompts();
        return CWinApp::ExitInstance();
    }
};

CFilterApp theApp;
QX_DLL_WINAPP(theApp);
