// Module states, as MFC keeps them: each module (the program and every
// library of the suite) has one AFX_MODULE_STATE holding its instance handle,
// its current resource module and its application's name and object. Each
// thread has a current module state; AFX_MANAGE_STATE switches it for a
// scope, so that code entered through a library's export finds that
// library's resources:
//
//   extern "C" QX_EXPORT BOOL WINAPI HcfgDoModal(...) {
//       AFX_MANAGE_STATE(AfxGetStaticModuleState());
//       CString caption;
//       caption.LoadString(IDS_CAPTION);   // this library's string
//       ...
//   }
//
// AfxGetStaticModuleState() is inline and hidden in every module that uses
// it, so that it gives the calling module's own state although the platform
// is one shared library: it finds the module from the address of a hidden
// per-module anchor (qx::ModuleFromAddress). A thread that never switched
// uses the program's state.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/cstring.h"
#include "win/modules.h"

#include <string>

class CWinApp;

class AFX_MODULE_STATE {
public:
    explicit AFX_MODULE_STATE(HMODULE module);
    AFX_MODULE_STATE(const AFX_MODULE_STATE&) = delete;
    AFX_MODULE_STATE& operator=(const AFX_MODULE_STATE&) = delete;

    HINSTANCE m_hCurrentInstanceHandle; // the module itself
    HINSTANCE m_hCurrentResourceHandle; // where its resources are looked up
    LPCTSTR m_lpszCurrentAppName;       // set with qx::SetModuleAppName
    CWinApp* m_pCurrentWinApp = nullptr;
    BOOL m_bDLL; // FALSE for the program's state

private:
    friend void SetModuleAppNameImpl(AFX_MODULE_STATE*, LPCWSTR);
    std::u16string appName_;
};

// Restores the thread's previous module state when it goes out of scope.
class AFX_MAINTAIN_STATE2 {
public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state);
    ~AFX_MAINTAIN_STATE2();
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

private:
    AFX_MODULE_STATE* previous_;
};
typedef AFX_MAINTAIN_STATE2 AFX_MAINTAIN_STATE;

#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _ctlState(p)

namespace qx {

// The state of a module (the program's for NULL), created on first use and
// dropped when FreeLibrary unloads the module.
AFX_MODULE_STATE* ModuleStateOf(HMODULE module);
// The state of the module holding the address.
AFX_MODULE_STATE* ModuleStateFromAddress(const void* address);
// Sets the application name AfxGetAppName reports (the state keeps a copy).
void SetModuleAppName(AFX_MODULE_STATE* state, LPCWSTR name);

// String id as CString::LoadString finds it. For a given module: only that
// module's table. For NULL: the current resource module (AfxGetResourceHandle),
// then the current module state's own module, then every other module that
// registered resources, in the order they did. Null when no table has it;
// *length (if given) receives the length in characters.
const WCHAR* FindStringResource(HINSTANCE module, UINT id, int* length);

namespace detail {
// One per module: hidden, so that each module has its own.
__attribute__((visibility("hidden"))) inline char g_moduleAnchor = 0;
} // namespace detail

} // namespace qx

// The calling module's own state.
__attribute__((visibility("hidden"))) inline AFX_MODULE_STATE* AfxGetStaticModuleState() {
    static AFX_MODULE_STATE* const state = qx::ModuleStateFromAddress(&qx::detail::g_moduleAnchor);
    return state;
}

// The thread's current module state (the program's when never switched).
AFX_MODULE_STATE* AFXAPI AfxGetModuleState();
// Makes state the thread's current one and returns the previous one.
AFX_MODULE_STATE* AFXAPI AfxSetModuleState(AFX_MODULE_STATE* state);
HINSTANCE AFXAPI AfxGetResourceHandle();
void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource);
HINSTANCE AFXAPI AfxGetInstanceHandle();
// The module that holds the resource: the current resource module, the
// current state's module, then the other modules with resources; the current
// resource module when none does.
HINSTANCE AFXAPI AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);
LPCTSTR AFXAPI AfxGetAppName();

// Loads string nIDS as CString::LoadString does and replaces each %1 with
// lpsz1 (and %2 with lpsz2). rString is left unchanged when there is no such
// string.
void AFXAPI AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1);
void AFXAPI AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2);
// %1 to %9 and then %A to %Z stand for rglpsz[0] to rglpsz[34]; one whose
// string is not among the nString given becomes "?", a null string nothing;
// any other '%' is kept.
void AFXAPI AfxFormatStrings(CString& rString, UINT nIDS, LPCTSTR const* rglpsz, int nString);
void AFXAPI AfxFormatStrings(CString& rString, LPCTSTR lpszFormat, LPCTSTR const* rglpsz, int nString);

#pragma GCC visibility pop
