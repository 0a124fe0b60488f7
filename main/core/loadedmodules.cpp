/*
 * Walks the modules of the current process through PSAPI, bound at run time, and hands their file
 * names to a callback. The public function checks the callback and the platform first; the helper
 * then loads the library and frees it on both ways out.
 */
#include "loadedmodules.h"

#include <algorithm>

namespace {

constexpr DWORD kMaxModules = 100;

typedef BOOL(WINAPI* PFN_EnumProcessModules)(HANDLE, HMODULE*, DWORD, LPDWORD);
typedef DWORD(WINAPI* PFN_GetModuleFileNameExW)(HANDLE, HMODULE, LPWSTR, DWORD);

// The NT way: the process-status library, bound at run time.
BOOL EnumWithProcessStatus(PFN_ModuleCallback pfnCallback, void* pContext) {
    HMODULE psapi = ::LoadLibraryW(u"PSAPI.DLL");
    if (!psapi) return FALSE;
    auto pfnEnum = reinterpret_cast<PFN_EnumProcessModules>(::GetProcAddress(psapi, "EnumProcessModules"));
    auto pfnName =
        reinterpret_cast<PFN_GetModuleFileNameExW>(::GetProcAddress(psapi, "GetModuleFileNameExW"));
    HMODULE modules[kMaxModules] = {};
    DWORD needed = 0;
    HANDLE process = ::GetCurrentProcess();
    if (!pfnEnum || !pfnName || !pfnEnum(process, modules, sizeof(modules), &needed)) {
        ::FreeLibrary(psapi);
        return FALSE;
    }
    // needed is the byte count for all modules and can exceed the array: with 8-byte handles, 130
    // modules give 1040 bytes, 1040 / 8 = 130, cut to 100.
    const DWORD count = std::min<DWORD>(needed / sizeof(HMODULE), kMaxModules);
    for (DWORD i = 0; i < count; ++i) {
        WCHAR name[MAX_PATH] = {};
        if (!pfnName(process, modules[i], name, MAX_PATH)) name[0] = 0;
        if (!pfnCallback(name, pContext)) break;
    }
    ::FreeLibrary(psapi);
    // TRUE also when the callback ended the walk early.
    return TRUE;
}

} // namespace

BOOL EnumLoadedModules(PFN_ModuleCallback pfnCallback, void* pContext) {
    if (!pfnCallback) return FALSE;
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    if (!::GetVersionExW(&version)) return FALSE;
    // The tool-help walk of the 9x systems has no counterpart here: those
    // systems are not run on.
    if (version.dwPlatformId != VER_PLATFORM_WIN32_NT) return FALSE;
    return EnumWithProcessStatus(pfnCallback, pContext);
}
