/*
 * Keeps one state per module in a map behind a lock, and for each thread a pointer to the state it
 * currently works in. The Afx getters read that pointer and fall back to the program's state while
 * it is null; AFX_MAINTAIN_STATE2 sets it for a scope. Resource lookups without a module take
 * their candidates from SearchOrder, which starts at the current state, so one number can give
 * different text after a switch.
 */
#include "mfc/module_state.h"

#include "mfc/dll_modules.h"
#include "win/resources.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace {

// Guards the map only; the fields of a state are read and written without it.
std::mutex g_stateLock;

std::map<HMODULE, std::unique_ptr<AFX_MODULE_STATE>>& ModuleStates() {
    // Allocated once and never deleted, so the map still exists for calls made during static
    // destruction.
    static auto* states = new std::map<HMODULE, std::unique_ptr<AFX_MODULE_STATE>>;
    return *states;
}

void DropState(HMODULE module) {
    // Declared before the lock, so it is destroyed after the lock is released: the state's
    // destructor runs outside the lock.
    std::unique_ptr<AFX_MODULE_STATE> dropped;
    std::lock_guard<std::mutex> lock(g_stateLock);
    auto it = ModuleStates().find(module);
    if (it != ModuleStates().end()) {
        dropped = std::move(it->second);
        ModuleStates().erase(it);
    }
}

// Null means the thread works in the program's state.
thread_local AFX_MODULE_STATE* t_current = nullptr;

// Candidates for a resource lookup without a module, in search order.
std::vector<HMODULE> SearchOrder() {
    AFX_MODULE_STATE* state = AfxGetModuleState();
    std::vector<HMODULE> order{state->m_hCurrentResourceHandle, state->m_hCurrentInstanceHandle};
    // Keeps the first position of a module: adding one that is already listed does not move it
    // back.
    auto add = [&order](HMODULE m) {
        if (std::find(order.begin(), order.end(), m) == order.end()) order.push_back(m);
    };
    // The framework's own strings stand in every module, as they are linked
    // into each: a library's string of the same number never stands in for
    // them. Extension libraries linked into this state come before the rest.
    add(qx::ModuleFromAddress(reinterpret_cast<const void*>(&SearchOrder)));
    for (HMODULE m : qx::LinkedLibraries(state->m_hCurrentInstanceHandle))
        add(m);
    for (HMODULE m : qx::ResourceModules())
        add(m);
    return order;
}

} // namespace

AFX_MODULE_STATE::AFX_MODULE_STATE(HMODULE module)
    : m_hCurrentInstanceHandle(module), m_hCurrentResourceHandle(module), m_lpszCurrentAppName(nullptr),
      m_bDLL(module != GetModuleHandleW(nullptr)) {}

void SetModuleAppNameImpl(AFX_MODULE_STATE* state, LPCWSTR name) {
    if (name) {
        state->appName_ = name;
        // Points into the state's own copy, so a pointer read earlier from AfxGetAppName may
        // dangle once the name is set again.
        state->m_lpszCurrentAppName = state->appName_.c_str();
    } else {
        state->appName_.clear();
        state->m_lpszCurrentAppName = nullptr;
    }
}

AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state) : previous_(AfxSetModuleState(state)) {}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2() {
    // Puts back the raw pointer, null included, so a thread that had not switched follows the
    // program's state again.
    t_current = previous_;
}

namespace qx {

AFX_MODULE_STATE* ModuleStateOf(HMODULE module) {
    // Resolved before the map is used, so null and the program's own handle share one entry.
    if (!module) module = GetModuleHandleW(nullptr);
    // The static initialiser registers the listener once, before the first state is created and
    // outside the lock.
    static const bool listening = [] {
        AddModuleUnloadListener(DropState);
        return true;
    }();
    (void)listening;
    std::lock_guard<std::mutex> lock(g_stateLock);
    // A new key starts with an empty pointer, which is filled under the same lock, so two threads
    // cannot create two states for one module.
    auto& slot = ModuleStates()[module];
    if (!slot) slot = std::make_unique<AFX_MODULE_STATE>(module);
    return slot.get();
}

AFX_MODULE_STATE* ModuleStateFromAddress(const void* address) {
    return ModuleStateOf(ModuleFromAddress(address));
}

void SetModuleAppName(AFX_MODULE_STATE* state, LPCWSTR name) {
    if (state) SetModuleAppNameImpl(state, name);
}

const WCHAR* FindStringResource(HINSTANCE module, UINT id, int* length) {
    if (length) *length = 0;
    if (module) return FindModuleString(module, id, length);
    for (HMODULE m : SearchOrder())
        if (const WCHAR* text = FindModuleString(m, id, length)) return text;
    return nullptr;
}

} // namespace qx

AFX_MODULE_STATE* AFXAPI AfxGetModuleState() {
    return t_current ? t_current : qx::ModuleStateOf(nullptr);
}

AFX_MODULE_STATE* AFXAPI AfxSetModuleState(AFX_MODULE_STATE* state) {
    AFX_MODULE_STATE* previous = t_current;
    // Accepts null, which returns the thread to the program's state.
    t_current = state;
    return previous;
}

HINSTANCE AFXAPI AfxGetResourceHandle() {
    return AfxGetModuleState()->m_hCurrentResourceHandle;
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource) {
    // Changes the state itself, so other threads working in the same state see the new resource
    // module too.
    AfxGetModuleState()->m_hCurrentResourceHandle = hInstResource;
}

HINSTANCE AFXAPI AfxGetInstanceHandle() {
    return AfxGetModuleState()->m_hCurrentInstanceHandle;
}

HINSTANCE AFXAPI AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType) {
    for (HMODULE m : SearchOrder())
        if (qx::FindResourceData(m, lpszType, lpszName)) return m;
    return AfxGetResourceHandle();
}

LPCTSTR AFXAPI AfxGetAppName() {
    return AfxGetModuleState()->m_lpszCurrentAppName;
}

void AFXAPI AfxFormatStrings(CString& rString, LPCTSTR lpszFormat, LPCTSTR const* rglpsz, int nString) {
    CString result;
    for (const WCHAR* p = lpszFormat ? lpszFormat : u""; *p; ++p) {
        WCHAR next = p[1];
        // Maps the placeholder to an array index: %1 gives 0, %9 gives 8, %A gives 9 and %B gives
        // 10. At the last character, next is the terminator and the index is -1, so a trailing '%'
        // is copied.
        int index = next >= u'1' && next <= u'9'   ? next - u'1'
                    : next >= u'A' && next <= u'Z' ? 9 + (next - u'A')
                                                   : -1;
        if (*p != u'%' || index < 0) {
            result.AppendChar(*p);
            continue;
        }
        if (index >= nString || !rglpsz)
            result.AppendChar(u'?');
        else if (rglpsz[index])
            result += rglpsz[index];
        // Skips the digit or letter; the loop's own step skips the '%'. With the single string
        // "a", "%1 of %2" becomes "a of ?".
        ++p;
    }
    // Assigned only at the end, so rString may also be the source of the format or of one of the
    // strings.
    rString = result;
}

void AFXAPI AfxFormatStrings(CString& rString, UINT nIDS, LPCTSTR const* rglpsz, int nString) {
    // As CString::LoadString finds it (called directly: this file defines
    // the lookup that CString tests for).
    int length = 0;
    const WCHAR* text = qx::FindStringResource(nullptr, nIDS, &length);
    if (!text) return;
    CString format(text, length);
    AfxFormatStrings(rString, format.GetString(), rglpsz, nString);
}

void AFXAPI AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1) {
    // The parameter's address serves as an array of one, so a %2 in the loaded string comes out as
    // "?".
    AfxFormatStrings(rString, nIDS, &lpsz1, 1);
}

void AFXAPI AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2) {
    LPCTSTR strings[2] = {lpsz1, lpsz2};
    AfxFormatStrings(rString, nIDS, strings, 2);
}
