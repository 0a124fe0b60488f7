#include "dyndll.h"

namespace {

typedef DWORD(WINAPI* PFN_SuiteVersion)();

CString ModulePath(HMODULE hModule) {
    WCHAR path[MAX_PATH] = {};
    DWORD n = ::GetModuleFileNameW(hModule, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return CString(u"unknown");
    return CString(path);
}

} // namespace

CDynDLL::~CDynDLL() {
    Unload();
}

BOOL CDynDLL::LoadLibrary(LPCWSTR lpszFileName) {
    HMODULE h = ::LoadLibraryW(lpszFileName);
    if (!h) return FALSE;
    Unload(); // a binder holds one library at a time
    m_hModule = h;
    return TRUE;
}

BOOL CDynDLL::Unload() {
    HMODULE h = m_hModule;
    m_hModule = nullptr;
    return h && ::FreeLibrary(h);
}

void* CDynDLL::Resolve(LPCSTR lpszName) const {
    if (!m_hModule || !lpszName) return nullptr;
    return reinterpret_cast<void*>(::GetProcAddress(m_hModule, lpszName));
}

BOOL CDynDLL::CheckVersion(DWORD dwExpected) {
    // There are no structured exceptions here: a fault inside the library's
    // Version is not caught. A C++ exception escaping it gives FALSE.
    try {
        PFN_SuiteVersion pfnVersion = nullptr;
        if (!BindExport(pfnVersion, "Version")) return FALSE;
        DWORD dwModule = pfnVersion();
        if (dwModule == dwExpected) return TRUE;
        CString text;
        text.Format(u"Version conflict in module [%s]!\nApplication version: 0x%5X\nModule version: 0x%5X",
                    (LPCWSTR)ModulePath(m_hModule), dwExpected, dwModule);
        AfxMessageBox(text, MB_OK);
        return FALSE;
    } catch (...) {
        return FALSE;
    }
}

BOOL CDynDLL::IsAvailable() {
    if (m_hModule) return TRUE;
    BOOL bLoaded = Load();
    BOOL bUnloaded = Unload();
    return bLoaded && bUnloaded;
}
