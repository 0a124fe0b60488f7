// Dynamic libraries: LoadLibrary, GetProcAddress, FreeLibrary, module handles
// and file names.
//
// An HMODULE (= HINSTANCE) is the address at which a module's file is mapped:
// the start of its first loaded segment, as dladdr reports it (dli_fbase),
// which is what a Windows image base is. So every ELF object of the process
// has a handle without being registered anywhere: the program
// (GetModuleHandle(NULL)), the libraries it links (the platform, a deliverable
// linked as a dependency) and those loaded by LoadLibrary. Code inside a
// module finds its own handle with qx::ModuleFromAddress(&something_of_its_own);
// the resource registry and the module states are keyed by the same value.
//
// Binding by name: LoadLibraryW(u"QXDecode.dll") looks for the file whose
// name matches case-insensitively with ".dll" replaced by ".so" (".exe" by
// nothing; a name without extension gets ".so"), first in the directory of
// the running program, then in the directories of QX_DLL_PATH (colon-
// separated). A name with a folder (either separator) looks only there. The
// file is opened with dlopen(RTLD_NOW | RTLD_LOCAL). Each LoadLibrary counts
// one reference and each FreeLibrary releases one; the module is unloaded at
// the last one (unless something else, e.g. a program linking it, keeps it),
// after its detach routine (QX_MODULE_DETACH) has run.
//
// The names of the Windows system libraries ("kernel32.dll", "ntdll.dll",
// "user32.dll", "psapi.dll", ...) name the platform library itself, so
// run-time binding such as GetProcAddress(LoadLibrary(u"ntdll.dll"),
// "RtlGetVersion") finds the layer's implementation.
//
// GetProcAddress resolves extern "C" functions with default visibility that
// the module itself defines (not those of its dependencies); an ordinal
// (MAKEINTRESOURCEA(n)) goes through the module's QX_ORDINALS table (see
// win/module_exports.h).
#pragma once
#pragma GCC visibility push(default)

#include "win/errors.h"

#define DONT_RESOLVE_DLL_REFERENCES 0x00000001
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008
#define LOAD_IGNORE_CODE_AUTHZ_LEVEL 0x00000010
#define LOAD_LIBRARY_AS_IMAGE_RESOURCE 0x00000020
#define LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE 0x00000040
#define LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR 0x00000100
#define LOAD_LIBRARY_SEARCH_APPLICATION_DIR 0x00000200
#define LOAD_LIBRARY_SEARCH_USER_DIRS 0x00000400
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#define LOAD_LIBRARY_SEARCH_DEFAULT_DIRS 0x00001000

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

extern "C" {
HMODULE WINAPI LoadLibraryW(LPCWSTR lpLibFileName);
HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName);
// The flags are accepted and have no effect; hFile must be null.
HMODULE WINAPI LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
HMODULE WINAPI LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
BOOL WINAPI FreeLibrary(HMODULE hLibModule);
FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName);
HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName);
// The real path of the module's file (of the program for NULL). When nSize is
// too small: truncated and NUL-terminated, returns nSize and sets
// ERROR_INSUFFICIENT_BUFFER.
DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);
DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
BOOL WINAPI DisableThreadLibraryCalls(HMODULE hLibModule);

// The process-status calls for the current process (the pseudo handle of
// GetCurrentProcess, QX_CURRENT_PROCESS_HANDLE in win/handle_api.h)
// only: every module mapped in the process, the program first.
BOOL WINAPI EnumProcessModules(HANDLE hProcess, HMODULE* lphModule, DWORD cb, LPDWORD lpcbNeeded);
// As GetModuleFileNameW, except that a truncated name returns nSize - 1 and
// sets no error.
DWORD WINAPI GetModuleFileNameExW(HANDLE hProcess, HMODULE hModule, LPWSTR lpFilename, DWORD nSize);
}

#define LoadLibrary LoadLibraryW
#define LoadLibraryEx LoadLibraryExW
#define GetModuleHandle GetModuleHandleW
#define GetModuleFileName GetModuleFileNameW
#define GetModuleFileNameEx GetModuleFileNameExW

namespace qx {

// The module whose mapping holds the address (code or static data), or null
// for an address outside every module (heap, stack).
HMODULE ModuleFromAddress(const void* address);

// The platform library's own module handle.
HMODULE PlatformModule();

// Work a library does when FreeLibrary gives back the last reference that
// LoadLibrary counted, before the module goes to the dynamic loader to be
// unmapped: ending its threads and closing what they hold, as a DllMain does
// for DLL_PROCESS_DETACH on Windows before the image goes. Static
// destructors run inside dlclose, where the loader's own lock is held and a
// thread that ends may wait for it; the routine runs before that, outside
// the layer's lock too, so it may wait for threads that call back into the
// host. While it runs, a LoadLibrary or FreeLibrary of the same module by
// another thread waits for it. The routine must not free its own module.
// Declared by QX_MODULE_DETACH (win/module_exports.h).
using ModuleDetachRoutine = void (*)();

// Called after FreeLibrary has unloaded a module (its file no longer mapped),
// so that tables keyed by its handle can drop it. Listeners cannot be removed.
using ModuleUnloadListener = void (*)(HMODULE module);
void AddModuleUnloadListener(ModuleUnloadListener listener);

// Runs a module's DllMain: with DLL_PROCESS_ATTACH when the module is loaded
// (during its static initialisation) and DLL_PROCESS_DETACH when it is
// unloaded. Declared by QX_DLL_MAIN (win/module_exports.h).
class DllMainCaller {
public:
    using Entry = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);
    explicit DllMainCaller(Entry entry);
    ~DllMainCaller();
    DllMainCaller(const DllMainCaller&) = delete;
    DllMainCaller& operator=(const DllMainCaller&) = delete;

private:
    Entry entry_;
    HMODULE module_;
};

} // namespace qx

#pragma GCC visibility pop

// The resource registry and the declaration macros come with this header, so
// that <windows.h> brings them.
#include "win/module_exports.h"
#include "win/resources.h"
