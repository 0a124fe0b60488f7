// Libraries of the suite as MFC builds them.
//
// An extension library shares the host's classes and joins its resource
// search: its DllMain fills an AFX_EXTENSION_MODULE and makes a
// CDynLinkLibrary, which links the library into the current module state's
// chain (the program's, while the host loads it):
//
//   static AFX_EXTENSION_MODULE extensionDLL;
//   BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID) {
//       if (reason == DLL_PROCESS_ATTACH) {
//           if (!AfxInitExtensionModule(extensionDLL, hInstance)) return FALSE;
//           new CDynLinkLibrary(extensionDLL);
//       } else if (reason == DLL_PROCESS_DETACH) {
//           AfxTermExtensionModule(extensionDLL);
//       }
//       return TRUE;
//   }
//   QX_DLL_MAIN(DllMain);
//
// Resource lookups without a module (CString::LoadString, AfxFindResourceHandle,
// so dialog templates, menus, bitmaps and toolbars) then search the current
// resource module, the state's own module, the chain's libraries in the order
// they joined, and last every other module with resources.
//
// A regular library has an application object of its own; QX_DLL_WINAPP
// starts it when the library loads (InitApplication and InitInstance in the
// library's module state) and runs its ExitInstance before the library
// unloads:
//
//   CSplashApp theApp;
//   QX_DLL_WINAPP(theApp);
#pragma once
#pragma GCC visibility push(default)

#include "mfc/cmdtarget.h"
#include "win/module_exports.h"

#include <vector>

class CWinApp;

struct AFX_EXTENSION_MODULE {
    BOOL bInitialized;
    HMODULE hModule;
    HMODULE hResource;
    CRuntimeClass* pFirstSharedClass; // classes are found in every loaded module; kept null
    void* pFirstSharedFactory;
};

// Fills state for the library hModule; FALSE for a null module.
BOOL AFXAPI AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
// Deletes the CDynLinkLibrary objects of state's library (bAll: of every
// library), so that their resources leave the search.
void AFXAPI AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

class CDynLinkLibrary : public CCmdTarget {
    DECLARE_DYNAMIC(CDynLinkLibrary)

public:
    // Joins the chain of the current module state.
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
    CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource);
    ~CDynLinkLibrary() override;
    CDynLinkLibrary(const CDynLinkLibrary&) = delete;
    CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;

    HMODULE m_hModule;
    HMODULE m_hResource;
    BOOL m_bSystem;

private:
    void Link();
};

namespace qx {

// Resource modules of the chain of the module state of `module` (the
// program's for null), in the order they joined.
std::vector<HMODULE> LinkedLibraries(HMODULE stateModule);

// Starts a library's application object and ends it before the library
// unloads. Declared by QX_DLL_WINAPP.
class DllWinAppRunner {
public:
    explicit DllWinAppRunner(CWinApp& app);
    ~DllWinAppRunner();
    DllWinAppRunner(const DllWinAppRunner&) = delete;
    DllWinAppRunner& operator=(const DllWinAppRunner&) = delete;

private:
    CWinApp& app_;
};

} // namespace qx

// Used once, at namespace scope after the library's application object in
// the same file (so that the object is made first and destroyed last).
#define QX_DLL_WINAPP(app)                                                                                   \
    static qx::DllWinAppRunner qx_dllWinAppRunner_ {                                                         \
        app                                                                                                  \
    }

#pragma GCC visibility pop
