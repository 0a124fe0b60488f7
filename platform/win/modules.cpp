#include "win/modules.h"

#include "win/handles.h"
#include "win/module_exports.h"
#include "win/modules_internal.h"

#include <dirent.h>
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace qx::modpath {

std::string ProgramPath() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return {};
    return std::string(buf, size_t(n));
}

std::string ProgramDirectory() {
    std::string p = qx::modpath::ProgramPath();
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? std::string(".") : p.substr(0, slash == 0 ? 1 : slash);
}

namespace {

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool EqualsNoCaseAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x + 32);
        if (y >= 'A' && y <= 'Z') y = char(y + 32);
        if (x != y) return false;
    }
    return true;
}

// The file in dir whose name matches case-insensitively; empty when none.
std::string FindInDirectory(const std::string& dir, const std::string& file) {
    std::string exact = dir + "/" + file;
    if (IsRegularFile(exact)) return exact;
    DIR* d = opendir(dir.c_str());
    if (!d) return {};
    std::string found;
    while (dirent* e = readdir(d)) {
        if (EqualsNoCaseAscii(e->d_name, file)) {
            std::string candidate = dir + "/" + e->d_name;
            if (IsRegularFile(candidate)) {
                found = candidate;
                break;
            }
        }
    }
    closedir(d);
    return found;
}

} // namespace

// Splits a Windows library name into its folder (empty when none) and the
// Linux file name it stands for.
static void MapLibraryName(std::u16string_view name, std::string& dir, std::string& file) {
    std::string n = qx::ToUtf8(name);
    std::replace(n.begin(), n.end(), '\\', '/');
    size_t slash = n.rfind('/');
    dir = slash == std::string::npos ? std::string() : n.substr(0, slash == 0 ? 1 : slash);
    file = slash == std::string::npos ? n : n.substr(slash + 1);
    auto endsWith = [&](const char* ext) {
        size_t len = strlen(ext);
        return file.size() > len && EqualsNoCaseAscii(std::string_view(file).substr(file.size() - len), ext);
    };
    if (endsWith(".dll"))
        file = file.substr(0, file.size() - 4) + ".so";
    else if (endsWith(".exe"))
        file = file.substr(0, file.size() - 4);
    else if (!file.empty() && file.back() == '.')
        file.pop_back(); // "name." means: no extension
    else if (file.find('.') == std::string::npos)
        file += ".so";
}

std::string ResolveLibraryFile(std::u16string_view name) {
    std::string dir, file;
    MapLibraryName(name, dir, file);
    if (file.empty()) return {};
    if (!dir.empty()) return FindInDirectory(dir, file);
    std::vector<std::string> dirs{ProgramDirectory()};
    if (const char* extra = getenv("QX_DLL_PATH")) {
        std::string_view rest(extra);
        while (!rest.empty()) {
            size_t colon = rest.find(':');
            std::string_view part = rest.substr(0, colon);
            if (!part.empty()) dirs.emplace_back(part);
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    for (const std::string& d : dirs) {
        std::string found = FindInDirectory(d, file);
        if (!found.empty()) return found;
    }
    return {};
}

} // namespace qx::modpath

namespace {

// One ELF object mapped in the process.
struct MappedObject {
    HMODULE base;
    std::string path;
    bool isProgram;
};

int CollectObject(dl_phdr_info* info, size_t, void* data) {
    auto* out = static_cast<std::vector<MappedObject>*>(data);
    bool first = out->empty();
    const char* name = info->dlpi_name ? info->dlpi_name : "";
    // The kernel's vDSO has no file; the program itself comes first, unnamed.
    if (!first && strchr(name, '/') == nullptr) return 0;
    uintptr_t lowest = UINTPTR_MAX;
    for (int i = 0; i < info->dlpi_phnum; ++i)
        if (info->dlpi_phdr[i].p_type == PT_LOAD)
            lowest = std::min<uintptr_t>(lowest, info->dlpi_phdr[i].p_vaddr);
    if (lowest == UINTPTR_MAX) return 0;
    uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    uintptr_t start = (info->dlpi_addr + lowest) & ~(page - 1);
    out->push_back({reinterpret_cast<HMODULE>(start), first ? std::string() : std::string(name), first});
    return 0;
}

// Every object mapped now, the program first (its path filled in).
std::vector<MappedObject> MappedObjects() {
    std::vector<MappedObject> objects;
    dl_iterate_phdr(CollectObject, &objects);
    if (!objects.empty() && objects[0].isProgram) objects[0].path = qx::modpath::ProgramPath();
    return objects;
}

// The program's own handle. The program is mapped once and never moves, so
// the first lookup is kept: resource loading without a module asks for it
// on every string, and walking the mapped objects each time is costly.
// Initialised once under the compiler's thread-safe static guard.
HMODULE ProgramModule() {
    static const HMODULE program = [] {
        std::vector<MappedObject> objects;
        dl_iterate_phdr(CollectObject, &objects);
        return objects.empty() ? HMODULE(nullptr) : objects[0].base;
    }();
    return program;
}

std::optional<MappedObject> FindMapped(HMODULE h) {
    for (auto& o : MappedObjects())
        if (o.base == h) return o;
    return std::nullopt;
}

std::string RealPath(const std::string& path) {
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? std::string(buf) : path;
}

std::string BaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What LoadLibrary holds: one dlopen handle per module and how many
// LoadLibrary calls it answered (each also counted by the dynamic loader);
// detaching while its detach routine runs.
struct LoadedLibrary {
    void* dl = nullptr;
    int count = 0;
    bool detaching = false;
};

// Serialises LoadLibrary, FreeLibrary and GetProcAddress (each of which
// may open or close a module) with the table and the listeners, so that an
// unload and its notification cannot interleave with a new load of the same
// module. Recursive: a module's static initialisers and DllMain run inside
// dlopen and dlclose and may load or free libraries themselves.
std::recursive_mutex& LoaderLock() {
    static auto* m = new std::recursive_mutex;
    return *m;
}

std::map<HMODULE, LoadedLibrary>& LoadedLibraries() {
    static auto* table = new std::map<HMODULE, LoadedLibrary>;
    return *table;
}

// Told when a detach routine has finished.
std::condition_variable_any& DetachDone() {
    static auto* done = new std::condition_variable_any;
    return *done;
}

using LoaderGuard = std::unique_lock<std::recursive_mutex>;

// The module's entry of the table once no detach routine of it runs (end()
// when it has none).
std::map<HMODULE, LoadedLibrary>::iterator SettledEntry(LoaderGuard& lock, HMODULE module) {
    auto it = LoadedLibraries().find(module);
    while (it != LoadedLibraries().end() && it->second.detaching) {
        DetachDone().wait(lock);
        it = LoadedLibraries().find(module);
    }
    return it;
}

std::vector<qx::ModuleUnloadListener>& Listeners() {
    static auto* listeners = new std::vector<qx::ModuleUnloadListener>;
    return *listeners;
}

// Windows system libraries that stand for the platform library.
bool IsSystemLibraryName(std::u16string_view name) {
    static constexpr std::u16string_view kNames[] = {
        u"kernel32", u"ntdll", u"user32",  u"gdi32", u"advapi32", u"shell32",  u"shlwapi", u"comctl32",
        u"comdlg32", u"psapi", u"version", u"ole32", u"oleaut32", u"setupapi", u"winmm",   u"imm32",
    };
    if (qx::modtext::EndsWithNoCase(name, u".dll")) name.remove_suffix(4);
    for (auto n : kNames)
        if (qx::modtext::EqualsNoCase(name, n)) return true;
    return false;
}

HMODULE ModuleOfHandle(void* dl) {
    link_map* lm = nullptr;
    if (dlinfo(dl, RTLD_DI_LINKMAP, &lm) != 0 || !lm) return nullptr;
    return qx::ModuleFromAddress(lm->l_ld);
}

// A dlsym handle for a mapped module, to be given back with dlclose.
void* OpenForLookup(const MappedObject& o) {
    if (o.isProgram) return dlopen(nullptr, RTLD_LAZY);
    return dlopen(o.path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
}

// The address of a symbol that the module itself defines.
void* OwnSymbol(void* dl, HMODULE module, const char* name) {
    void* p = dlsym(dl, name);
    return p && qx::ModuleFromAddress(p) == module ? p : nullptr;
}

// The detach routine a module declares (QX_MODULE_DETACH), or null.
qx::ModuleDetachRoutine DetachRoutineOf(void* dl, HMODULE module) {
    auto* slot = static_cast<const qx::ModuleDetachRoutine*>(OwnSymbol(dl, module, "QX_DETACH_ROUTINE"));
    return slot ? *slot : nullptr;
}

// Copies a file name with the truncation rule of GetModuleFileName.
template <class Ch> DWORD CopyName(const std::basic_string<Ch>& name, Ch* buf, DWORD size) {
    if (size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (name.size() >= size) {
        std::copy_n(name.data(), size - 1, buf);
        buf[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::copy(name.begin(), name.end(), buf);
    buf[name.size()] = 0;
    return DWORD(name.size());
}

// The real path of a module's file; empty with ERROR_MOD_NOT_FOUND when the
// handle names no module.
std::string ModulePath(HMODULE h) {
    if (!h) return qx::modpath::ProgramPath();
    auto o = FindMapped(h);
    if (!o) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return {};
    }
    return RealPath(o->path);
}

} // namespace

namespace qx {

HMODULE ModuleFromAddress(const void* address) {
    Dl_info info;
    if (!address || dladdr(address, &info) == 0) return nullptr;
    return static_cast<HMODULE>(info.dli_fbase);
}

HMODULE PlatformModule() {
    return ModuleFromAddress(reinterpret_cast<const void*>(&PlatformModule));
}

void AddModuleUnloadListener(ModuleUnloadListener listener) {
    std::lock_guard<std::recursive_mutex> lock(LoaderLock());
    Listeners().push_back(listener);
}

DllMainCaller::DllMainCaller(Entry entry) : entry_(entry), module_(ModuleFromAddress(this)) {
    if (!module_) module_ = ModuleFromAddress(reinterpret_cast<const void*>(entry));
    if (entry_ && !entry_(module_, DLL_PROCESS_ATTACH, nullptr))
        qx::modtext::DebugOutputUtf8("DllMain refused DLL_PROCESS_ATTACH; the module stays loaded\n");
}

DllMainCaller::~DllMainCaller() {
    if (entry_) entry_(module_, DLL_PROCESS_DETACH, nullptr);
}

} // namespace qx

extern "C" {

HMODULE WINAPI LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD) {
    if (!lpLibFileName || !*lpLibFileName || hFile) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::u16string_view name(lpLibFileName);
    if (IsSystemLibraryName(name)) return qx::PlatformModule();
    std::string path = qx::modpath::ResolveLibraryFile(name);
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    LoaderGuard lock(LoaderLock());
    void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!dl) {
        const char* why = dlerror();
        std::string text = "LoadLibrary: " + path + ": " + (why ? why : "cannot be loaded") + "\n";
        qx::modtext::DebugOutputUtf8(text);
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    HMODULE module = ModuleOfHandle(dl);
    if (!module) {
        dlclose(dl);
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    // A module whose detach routine runs is counted once it has finished;
    // the reference just taken keeps it mapped.
    auto it = SettledEntry(lock, module);
    if (it == LoadedLibraries().end()) it = LoadedLibraries().emplace(module, LoadedLibrary{}).first;
    it->second.dl = dl;
    ++it->second.count;
    return module;
}

HMODULE WINAPI LoadLibraryW(LPCWSTR lpLibFileName) {
    return LoadLibraryExW(lpLibFileName, nullptr, 0);
}

HMODULE WINAPI LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
    if (!lpLibFileName) return LoadLibraryExW(nullptr, hFile, dwFlags);
    std::u16string wide = qx::FromAnsi(lpLibFileName);
    return LoadLibraryExW(wide.c_str(), hFile, dwFlags);
}

HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName) {
    return LoadLibraryExA(lpLibFileName, nullptr, 0);
}

BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
    LoaderGuard lock(LoaderLock());
    auto it = SettledEntry(lock, hLibModule);
    if (it != LoadedLibraries().end() && it->second.count == 1) {
        if (qx::ModuleDetachRoutine routine = DetachRoutineOf(it->second.dl, hLibModule)) {
            // The entry stays, marked, while the routine runs without the
            // lock: no other thread removes or counts it meanwhile.
            it->second.detaching = true;
            lock.unlock();
            try {
                routine();
            } catch (...) {
                qx::modtext::DebugOutputUtf8("FreeLibrary: the module's detach routine failed\n");
            }
            lock.lock();
            it = LoadedLibraries().find(hLibModule);
            it->second.detaching = false;
            DetachDone().notify_all();
        }
    }
    if (it == LoadedLibraries().end()) {
        // Modules that LoadLibrary did not load (the program, its linked
        // libraries, the platform) stay; freeing them succeeds as on Windows.
        if (hLibModule && FindMapped(hLibModule)) return TRUE;
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    void* dl = it->second.dl;
    bool last = --it->second.count == 0;
    if (last) LoadedLibraries().erase(it);
    dlclose(dl);
    if (last && !FindMapped(hLibModule)) {
        for (auto listener : std::vector<qx::ModuleUnloadListener>(Listeners()))
            listener(hLibModule);
    }
    return TRUE;
}

FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
    if (!lpProcName) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(LoaderLock());
    std::optional<MappedObject> object;
    if (!hModule) {
        auto all = MappedObjects();
        if (!all.empty()) object = all[0];
    } else {
        object = FindMapped(hModule);
    }
    if (!object) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void* dl = OpenForLookup(*object);
    if (!dl) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void* found = nullptr;
    if (IS_INTRESOURCE(lpProcName)) {
        WORD ordinal = WORD(reinterpret_cast<ULONG_PTR>(lpProcName));
        auto* table = static_cast<const qx::OrdinalEntry*>(OwnSymbol(dl, object->base, "QX_ORDINALS"));
        // The table ends with {0, nullptr}; the bound guards against one that
        // does not.
        for (int i = 0; table && ordinal != 0 && i <= 0xFFFF && table[i].name; ++i) {
            if (table[i].ordinal == ordinal) {
                found = OwnSymbol(dl, object->base, table[i].name);
                break;
            }
        }
    } else {
        found = OwnSymbol(dl, object->base, lpProcName);
    }
    dlclose(dl);
    if (!found) SetLastError(ERROR_PROC_NOT_FOUND);
    return reinterpret_cast<FARPROC>(found);
}

HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName) {
    if (!lpModuleName) return ProgramModule();
    auto objects = MappedObjects();
    std::u16string_view name(lpModuleName);
    if (IsSystemLibraryName(name)) return qx::PlatformModule();
    std::string dir, file;
    qx::modpath::MapLibraryName(name, dir, file);
    std::string wanted = dir.empty() ? std::string() : RealPath(qx::modpath::ResolveLibraryFile(name));
    for (const auto& o : objects) {
        bool match = dir.empty() ? qx::modpath::EqualsNoCaseAscii(BaseName(o.path), file)
                                 : !wanted.empty() && RealPath(o.path) == wanted;
        if (match) return o.base;
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
    if (!lpModuleName) return GetModuleHandleW(nullptr);
    std::u16string wide = qx::FromAnsi(lpModuleName);
    return GetModuleHandleW(wide.c_str());
}

DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
    if (!lpFilename && nSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string path = ModulePath(hModule);
    if (path.empty()) return 0;
    return CopyName(qx::FromUtf8(path), lpFilename, nSize);
}

DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
    if (!lpFilename && nSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string path = ModulePath(hModule);
    if (path.empty()) return 0;
    return CopyName(qx::ToAnsi(qx::FromUtf8(path)), lpFilename, nSize);
}

BOOL WINAPI DisableThreadLibraryCalls(HMODULE hLibModule) {
    if (!hLibModule || !FindMapped(hLibModule)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE; // no thread notifications are sent anyway
}

BOOL WINAPI EnumProcessModules(HANDLE hProcess, HMODULE* lphModule, DWORD cb, LPDWORD lpcbNeeded) {
    if (hProcess != QX_CURRENT_PROCESS_HANDLE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!lpcbNeeded || (!lphModule && cb)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto objects = MappedObjects();
    *lpcbNeeded = DWORD(objects.size() * sizeof(HMODULE));
    size_t room = cb / sizeof(HMODULE);
    for (size_t i = 0; i < objects.size() && i < room; ++i)
        lphModule[i] = objects[i].base;
    return TRUE;
}

DWORD WINAPI GetModuleFileNameExW(HANDLE hProcess, HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
    if (hProcess != QX_CURRENT_PROCESS_HANDLE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!lpFilename || nSize == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string path = ModulePath(hModule);
    if (path.empty()) return 0;
    std::u16string wide = qx::FromUtf8(path);
    DWORD copied = DWORD(std::min<size_t>(wide.size(), nSize - 1));
    std::copy_n(wide.data(), copied, lpFilename);
    lpFilename[copied] = 0;
    return copied;
}

} // extern "C"
