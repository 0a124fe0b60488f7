// Raw resource access (FindResource, LoadResource, LockResource,
// SizeofResource) over the module registry, accelerator tables and toolbar
// resources.
#include "ui/dlg_internal.h"

#include <deque>
#include <map>
#include <mutex>

namespace {

// An HRSRC handed to callers is the address of one of these records, so a record must keep its
// address for as long as the handle may be used.
struct FoundResource {
    HMODULE module;
    // Numeric types are kept; for a type named by a string this is null, so no pointer into a
    // caller's string is held after the call.
    LPCWSTR type;
    const void* data;
    size_t size;
};

// The lock guards all three containers. byData points into records, so records may only be added
// at the end: erasing one would break both the map and the HRSRCs already given out.
struct FoundTable {
    std::mutex lock;
    std::deque<FoundResource> records;            // stable addresses: an HRSRC points to one
    std::map<const void*, FoundResource*> byData; // one record per resource object
    std::map<std::pair<HMODULE, const void*>, HACCEL> accelerators;
};

// Built on first use and never deleted, so it can still be used while static destructors run.
FoundTable& FoundResources() {
    static auto* t = new FoundTable;
    return *t;
}

// The size of a resource whose registration gave none: its table object.
size_t KnownSize(LPCWSTR type) {
    // A type given as a string has no number to switch on, so its size stays 0, meaning unknown.
    if (!IS_INTRESOURCE(type)) return 0;
    switch ((WORD)(ULONG_PTR)type) {
    case 2:  // RT_BITMAP
    case 12: // RT_GROUP_CURSOR
    case 14: // RT_GROUP_ICON
        // sizeof covers the table object itself, not data it may point to.
        return sizeof(qx::ImageResource);
    case 4:
        return sizeof(qx::MenuResource);
    case 5:
        return sizeof(qx::DialogTemplate);
    case 9:
        return sizeof(qx::AcceleratorResource);
    case 241:
        return sizeof(qx::ToolbarResource);
    default:
        return 0;
    }
}

// Compares addresses and does not read through h, so a foreign handle yields null instead of a bad
// read. The caller holds the table lock.
FoundResource* Lookup(HRSRC h) {
    auto& t = FoundResources();
    for (auto& r : t.records)
        if (&r == (FoundResource*)h) return &r;
    return nullptr;
}

} // namespace

namespace qx {

const ToolbarResource* FindToolbarResource(HINSTANCE module, LPCWSTR name) {
    // The cast relies on RT_TOOLBAR data being registered as a ToolbarResource object.
    return static_cast<const ToolbarResource*>(
        FindResourceData(qx::ui::ModuleOrProgram(module), RT_TOOLBAR, name));
}

} // namespace qx

extern "C" {

HRSRC WINAPI FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
    if (!lpName || !lpType) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HMODULE module = qx::ui::ModuleOrProgram(hModule);
    size_t size = 0;
    const void* data = qx::FindResourceData(module, lpType, lpName, &size);
    if (!data) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    auto& t = FoundResources();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.byData.find(data);
    // When the latest record for this data came from the same module, its HRSRC is handed out
    // again and no new record is made.
    if (it != t.byData.end() && it->second->module == module) return (HRSRC)it->second;
    if (!size) size = KnownSize(lpType);
    t.records.push_back(FoundResource{module, IS_INTRESOURCE(lpType) ? lpType : nullptr, data, size});
    t.byData[data] = &t.records.back();
    return (HRSRC)&t.records.back();
}

// The language is ignored. Type and name come in the opposite order to FindResourceW, hence the
// swap in the call.
HRSRC WINAPI FindResourceExW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage) {
    return FindResourceW(hModule, lpName, lpType);
}

HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo) {
    auto& t = FoundResources();
    std::lock_guard<std::mutex> g(t.lock);
    FoundResource* f = Lookup(hResInfo);
    if (!f) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The resource is the module's table object; the data handle is its address.
    return (HGLOBAL)f->data;
}

// LoadResource already returned the data's address, so there is no lock count to keep.
LPVOID WINAPI LockResource(HGLOBAL hResData) {
    return hResData;
}

DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo) {
    auto& t = FoundResources();
    std::lock_guard<std::mutex> g(t.lock);
    FoundResource* f = Lookup(hResInfo);
    if (!f) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // A type that KnownSize does not list, registered without a size, gives 0 here with no error
    // set.
    return (DWORD)f->size;
}

BOOL WINAPI FreeResource(HGLOBAL hResData) {
    // FALSE is the success value of this call on Windows; the data belongs to the module's table
    // and is not released.
    return FALSE;
}

HACCEL WINAPI LoadAcceleratorsW(HINSTANCE hInstance, LPCWSTR lpTableName) {
    HMODULE module = qx::ui::ModuleOrProgram(hInstance);
    auto* res = static_cast<const qx::AcceleratorResource*>(
        qx::FindResourceData(module, RT_ACCELERATOR, lpTableName));
    if (!res) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    auto& t = FoundResources();
    std::lock_guard<std::mutex> g(t.lock);
    // A table loaded again is the same table, as with Windows' resources.
    auto key = std::make_pair(module, (const void*)res);
    auto it = t.accelerators.find(key);
    if (it != t.accelerators.end()) {
        // Copying one entry tests whether the cached handle still names a table. A result of 0, as
        // after the table was destroyed, drops the handle and a new one is built below.
        ACCEL probe;
        if (CopyAcceleratorTableW(it->second, &probe, 1) > 0) return it->second;
        t.accelerators.erase(it);
    }
    std::vector<ACCEL> copy(res->entries.begin(), res->entries.end());
    HACCEL h = CreateAcceleratorTableW(copy.data(), (int)copy.size());
    // A failed creation is not cached, so the next call tries again.
    if (h) t.accelerators[key] = h;
    return h;
}

} // extern "C"
