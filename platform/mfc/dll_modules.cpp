// Extension libraries' chain of CDynLinkLibrary objects, and regular
// libraries' application objects.
#include "mfc/dll_modules.h"

#include "mfc/module_state.h"
#include "mfc/winapp.h"

#include <algorithm>
#include <map>
#include <mutex>

IMPLEMENT_DYNAMIC(CDynLinkLibrary, CCmdTarget)

namespace {

// The chains, by the module whose state holds them. Keyed by module rather
// than by state, as a state is dropped when its module unloads.
struct Chains {
    std::mutex lock;
    std::map<HMODULE, std::vector<CDynLinkLibrary*>> byState;
};

Chains& TheChains() {
    static auto* chains = new Chains;
    return *chains;
}

void Unlink(CDynLinkLibrary* library) {
    Chains& c = TheChains();
    std::lock_guard<std::mutex> lock(c.lock);
    for (auto& [module, list] : c.byState)
        list.erase(std::remove(list.begin(), list.end(), library), list.end());
}

// Every library object of one module (or of all), once each; the caller
// holds the lock.
std::vector<CDynLinkLibrary*> LibrariesOf(const Chains& c, HMODULE module, bool all) {
    std::vector<CDynLinkLibrary*> found;
    for (const auto& [state, list] : c.byState)
        for (CDynLinkLibrary* l : list)
            if ((all || l->m_hModule == module) && std::find(found.begin(), found.end(), l) == found.end())
                found.push_back(l);
    return found;
}

// Deletes the library objects of one module (or of all), unlinked first so
// that no lookup meets them half destroyed. A module that unloads also drops
// the chain its state held.
void DeleteLibraries(HMODULE module, bool all, bool dropChain) {
    std::vector<CDynLinkLibrary*> doomed;
    {
        Chains& c = TheChains();
        std::lock_guard<std::mutex> lock(c.lock);
        if (dropChain) c.byState.erase(module);
        doomed = LibrariesOf(c, module, all);
        for (auto& [state, list] : c.byState)
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](CDynLinkLibrary* l) {
                                          return std::find(doomed.begin(), doomed.end(), l) != doomed.end();
                                      }),
                       list.end());
    }
    for (CDynLinkLibrary* l : doomed)
        delete l;
}

// A library that unloads without AfxTermExtensionModule leaves the chains
// too.
void DropUnloaded(HMODULE module) {
    DeleteLibraries(module, false, true);
}

} // namespace

BOOL AFXAPI AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
    if (!hModule) return FALSE;
    if (state.bInitialized) return TRUE;
    state.hModule = hModule;
    state.hResource = hModule;
    state.pFirstSharedClass = nullptr;
    state.pFirstSharedFactory = nullptr;
    state.bInitialized = TRUE;
    return TRUE;
}

void AFXAPI AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll) {
    DeleteLibraries(state.hModule, bAll != FALSE, false);
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem) {
    Link();
}

CDynLinkLibrary::CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource)
    : m_hModule(hModule), m_hResource(hResource), m_bSystem(FALSE) {
    Link();
}

CDynLinkLibrary::~CDynLinkLibrary() {
    Unlink(this);
}

void CDynLinkLibrary::Link() {
    static const bool listening = [] {
        qx::AddModuleUnloadListener(DropUnloaded);
        return true;
    }();
    (void)listening;
    HMODULE stateModule = AfxGetModuleState()->m_hCurrentInstanceHandle;
    Chains& c = TheChains();
    std::lock_guard<std::mutex> lock(c.lock);
    c.byState[stateModule].push_back(this);
}

namespace qx {

std::vector<HMODULE> LinkedLibraries(HMODULE stateModule) {
    if (!stateModule) stateModule = GetModuleHandleW(nullptr);
    std::vector<HMODULE> modules;
    Chains& c = TheChains();
    std::lock_guard<std::mutex> lock(c.lock);
    auto it = c.byState.find(stateModule);
    if (it == c.byState.end()) return modules;
    for (CDynLinkLibrary* l : it->second)
        if (l->m_hResource && std::find(modules.begin(), modules.end(), l->m_hResource) == modules.end())
            modules.push_back(l->m_hResource);
    return modules;
}

DllWinAppRunner::DllWinAppRunner(CWinApp& app) : app_(app) {
    AFX_MANAGE_STATE(ModuleStateFromAddress(&app));
    if (!app_.InitApplication() || !app_.InitInstance())
        OutputDebugStringW(u"The library's application did not start; it ends when the library unloads\n");
}

DllWinAppRunner::~DllWinAppRunner() {
    AFX_MANAGE_STATE(ModuleStateFromAddress(&app_));
    app_.ExitInstance();
}

} // namespace qx
