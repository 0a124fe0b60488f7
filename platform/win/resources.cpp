/*
 * Keeps, per module, a table from (type, id) to a pointer the module owns, and answers the
 * string-loading calls from it. Registration objects find their module by address and call
 * RegisterResource and UnregisterResource; lookups go through FindResourceData, which
 * FindModuleString and the LoadString functions build on. One registry guarded by a reader/writer
 * lock holds it all: changes take the lock exclusively, lookups and listings share it. Each
 * module's table keeps an ordered map and a hash map of the numeric entries, and the two must
 * change together.
 */
#include "win/resources.h"
#include "win/resource_list.h"

#include "win/modules.h"
#include "win/modules_internal.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace {

// A type or id as a map key: a number, or a name folded to upper case.
struct ResourceKey {
    bool named = false;
    WORD number = 0;
    std::u16string name;

    explicit ResourceKey(LPCWSTR v) {
        if (IS_INTRESOURCE(v)) {
            number = WORD(reinterpret_cast<ULONG_PTR>(v));
        } else {
            named = true;
            // Only a to z are folded, so "Menu" and "MENU" make one key while letters outside
            // ASCII keep their case.
            for (const WCHAR* p = v; *p; ++p)
                name.push_back(*p >= u'a' && *p <= u'z' ? char16_t(*p - 32) : *p);
        }
    }
    bool operator<(const ResourceKey& o) const {
        if (named != o.named) return !named;
        return named ? name < o.name : number < o.number;
    }
};

struct ResourceEntry {
    const void* data;
    size_t size;
};

// A number for a type and an id that are both numbers, else 0.
uint32_t NumberPair(LPCWSTR type, LPCWSTR id) {
    if (!IS_INTRESOURCE(type) || !IS_INTRESOURCE(id)) return 0;
    // Type 5 with id 7563 gives 5 << 16 | 7563 = 335243. Both halves fit 16 bits, so pairs cannot
    // collide, and 0 would need a null type and id, which RegisterResource refuses.
    return uint32_t(reinterpret_cast<ULONG_PTR>(type)) << 16 | uint32_t(reinterpret_cast<ULONG_PTR>(id));
}

struct ModuleResourceTable {
    std::map<std::pair<ResourceKey, ResourceKey>, ResourceEntry> entries; // in order, for listing
    // The entries whose type and id are numbers (nearly all: every string
    // of a table is one) by NumberPair, found without comparing keys.
    std::unordered_map<uint32_t, ResourceEntry> numbered;
    // Type and id of each registration that replaced another with other
    // contents: which one a lookup finds depends on the order of the
    // module's static constructors.
    std::vector<std::pair<ResourceKey, ResourceKey>> clashes;
};

struct ResourceRegistry {
    std::shared_mutex lock;
    std::map<HMODULE, ModuleResourceTable> modules;
    // Holds the same modules as the map, by first registration; a module whose last entry goes is
    // removed and joins at the end if it registers again.
    std::vector<HMODULE> order;
};

void DropModule(HMODULE module);

ResourceRegistry& TheResourceRegistry() {
    // Never destroyed: modules unregister from static destructors that may
    // run after this file's statics are gone.
    static ResourceRegistry* r = [] {
        qx::AddModuleUnloadListener(DropModule);
        return new ResourceRegistry;
    }();
    return *r;
}

// Forgets all of a module's entries at once when it is unloaded, so no lookup hands out pointers
// into it afterwards. Registration objects destroyed after that find no table, and
// UnregisterResource just returns false.
void DropModule(HMODULE module) {
    ResourceRegistry& r = TheResourceRegistry();
    std::unique_lock lock(r.lock);
    r.modules.erase(module);
    r.order.erase(std::remove(r.order.begin(), r.order.end(), module), r.order.end());
}

// The module a registration object belongs to: the one holding the object,
// else the one holding the registered data.
HMODULE OwnerOf(const void* object, const void* data) {
    HMODULE m = qx::ModuleFromAddress(object);
    return m ? m : qx::ModuleFromAddress(data);
}

// A string's size counts its characters; any other resource's, its bytes
// (0 when not given: then only the same object is the same).
bool SameContents(const ResourceKey& type, const ResourceEntry& a, const ResourceEntry& b) {
    if (a.data == b.data) return true;
    const bool string = !type.named && type.number == WORD(reinterpret_cast<ULONG_PTR>(RT_STRING));
    const size_t bytes = a.size * (string ? sizeof(WCHAR) : 1);
    return a.size != 0 && a.size == b.size && std::memcmp(a.data, b.data, bytes) == 0;
}

std::u16string KeyText(const ResourceKey& key) {
    if (key.named) return key.name;
    const std::string digits = std::to_string(key.number);
    return std::u16string(digits.begin(), digits.end());
}

size_t Length(const WCHAR* s) {
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

} // namespace

namespace qx {

// Adds or replaces one entry in both maps under the exclusive lock. A null module, type, id or
// data is ignored without notice, so id 0 cannot be registered.
void RegisterResource(HMODULE module, ResourceId type, ResourceId id, const void* data, size_t size) {
    if (!module || !type.value || !id.value || !data) return;
    ResourceRegistry& r = TheResourceRegistry();
    std::unique_lock lock(r.lock);
    auto [it, added] = r.modules.try_emplace(module);
    if (added) r.order.push_back(module);
    std::pair<ResourceKey, ResourceKey> key{ResourceKey(type.value), ResourceKey(id.value)};
    const ResourceEntry entry{data, size};
    auto [at, fresh] = it->second.entries.try_emplace(key, entry);
    if (!fresh) {
        // Compares with the entry being replaced, not the first one: registering differing
        // contents A, B, A under one key records two clashes and leaves A.
        if (!SameContents(key.first, at->second, entry)) it->second.clashes.push_back(key);
        at->second = entry;
    }
    if (uint32_t n = NumberPair(type.value, id.value))
        it->second.numbered.insert_or_assign(n, ResourceEntry{data, size});
}

bool UnregisterResource(HMODULE module, ResourceId type, ResourceId id, const void* data) {
    if (!type.value || !id.value) return false;
    ResourceRegistry& r = TheResourceRegistry();
    std::unique_lock lock(r.lock);
    auto mod = r.modules.find(module);
    if (mod == r.modules.end()) return false;
    ModuleResourceTable& table = mod->second;
    auto it = table.entries.find({ResourceKey(type.value), ResourceKey(id.value)});
    // The data test protects a replacement: if a second object took over the key, destroying the
    // first must not remove the second's entry.
    if (it == table.entries.end() || it->second.data != data) return false;
    table.entries.erase(it);
    // For a named type or id this erases key 0, which is never present.
    table.numbered.erase(NumberPair(type.value, id.value));
    // An empty table is dropped so that ResourceModules lists only modules that hold something.
    // The reference table dies with mod and is not used after this.
    if (table.entries.empty()) {
        r.modules.erase(mod);
        r.order.erase(std::remove(r.order.begin(), r.order.end(), module), r.order.end());
    }
    return true;
}

const void* FindResourceData(HMODULE module, ResourceId type, ResourceId id, size_t* size) {
    if (size) *size = 0;
    if (!module || !type.value || !id.value) return nullptr;
    ResourceRegistry& r = TheResourceRegistry();
    std::shared_lock lock(r.lock);
    auto mod = r.modules.find(module);
    if (mod == r.modules.end()) return nullptr;
    const ResourceEntry* found = nullptr;
    // Numeric pairs are looked up in the hash map alone and never fall back to entries, so an
    // update that missed numbered would hide the resource.
    if (uint32_t n = NumberPair(type.value, id.value)) {
        auto it = mod->second.numbered.find(n);
        if (it != mod->second.numbered.end()) found = &it->second;
    } else {
        auto it = mod->second.entries.find({ResourceKey(type.value), ResourceKey(id.value)});
        if (it != mod->second.entries.end()) found = &it->second;
    }
    if (!found) return nullptr;
    // found points into the map, so it is read before the shared lock is released.
    if (size) *size = found->size;
    return found->data;
}

std::vector<HMODULE> ResourceModules() {
    ResourceRegistry& r = TheResourceRegistry();
    std::shared_lock lock(r.lock);
    return r.order;
}

std::vector<ModuleResource> ModuleResources(HMODULE module, ResourceId type) {
    std::vector<ModuleResource> out;
    if (!module || !type.value) return out;
    const ResourceKey wanted(type.value);
    ResourceRegistry& r = TheResourceRegistry();
    std::shared_lock lock(r.lock);
    auto mod = r.modules.find(module);
    if (mod == r.modules.end()) return out;
    for (const auto& [key, entry] : mod->second.entries) {
        // ResourceKey has no equality operator; two keys are equal when neither sorts before the
        // other.
        if (key.first < wanted || wanted < key.first) continue;
        out.push_back(ModuleResource{key.second.number, key.second.name, entry.data, entry.size});
    }
    return out;
}

std::vector<std::u16string> ModuleResourceClashes(HMODULE module) {
    std::vector<std::u16string> out;
    ResourceRegistry& r = TheResourceRegistry();
    std::shared_lock lock(r.lock);
    auto mod = r.modules.find(module);
    if (mod == r.modules.end()) return out;
    for (const auto& [type, id] : mod->second.clashes)
        out.push_back(u"type " + KeyText(type) + u", id " + KeyText(id));
    return out;
}

const WCHAR* FindModuleString(HMODULE module, UINT id, int* length) {
    if (length) *length = 0;
    // A ResourceId keeps 16 bits of a number, so without this test id 0x10005 would find string 5.
    if (id > 0xFFFF) return nullptr;
    size_t size = 0;
    auto* text = static_cast<const WCHAR*>(FindResourceData(module, RT_STRING, id, &size));
    if (text && length) *length = int(size);
    return text;
}

ResourceRegistration::ResourceRegistration(ResourceId type, ResourceId id, const void* data, size_t size)
    : module_(OwnerOf(this, data)), type_(type.value), id_(id.value), data_(data) {
    RegisterResource(module_, type_, id_, data_, size);
}

ResourceRegistration::~ResourceRegistration() {
    UnregisterResource(module_, type_, id_, data_);
}

StringTableRegistration::StringTableRegistration(const StringTableEntry* entries, size_t count)
    : module_(OwnerOf(this, entries)), entries_(entries), count_(entries ? count : 0) {
    for (size_t i = 0; i < count_; ++i) {
        const StringTableEntry& e = entries_[i];
        // Passes over entries with no text or with an id beyond 16 bits; the destructor applies
        // the same test, so it withdraws exactly the entries offered here.
        if (e.text && e.id <= 0xFFFF) RegisterResource(module_, RT_STRING, e.id, e.text, Length(e.text));
    }
}

StringTableRegistration::~StringTableRegistration() {
    for (size_t i = 0; i < count_; ++i)
        if (entries_[i].text && entries_[i].id <= 0xFFFF)
            UnregisterResource(module_, RT_STRING, entries_[i].id, entries_[i].text);
}

} // namespace qx

extern "C" {

int WINAPI LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
    if (!lpBuffer || cchBufferMax < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    HMODULE module = hInstance ? hInstance : GetModuleHandleW(nullptr);
    int length = 0;
    const WCHAR* text = qx::FindModuleString(module, uID, &length);
    // With size 0 lpBuffer receives a pointer, null when the string is missing, and length stays
    // the full length.
    if (cchBufferMax == 0) {
        *reinterpret_cast<const WCHAR**>(lpBuffer) = text;
    } else {
        // One place is kept for the terminator: 6 characters into a buffer of 4 copies 3 and
        // returns 3; a buffer of 1 gets just the terminator.
        int n = text ? std::min(length, cchBufferMax - 1) : 0;
        std::copy_n(text ? text : u"", n, lpBuffer);
        lpBuffer[n] = 0;
        length = n;
    }
    if (!text) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return text ? length : 0;
}

int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
    if (!lpBuffer || cchBufferMax <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    HMODULE module = hInstance ? hInstance : GetModuleHandleW(nullptr);
    int length = 0;
    const WCHAR* text = qx::FindModuleString(module, uID, &length);
    if (!text) {
        lpBuffer[0] = 0;
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    std::string ansi = qx::ToAnsi(std::u16string_view(text, size_t(length)));
    // Truncation happens after conversion, so the limit counts bytes of the converted text.
    int n = int(std::min<size_t>(ansi.size(), size_t(cchBufferMax - 1)));
    std::copy_n(ansi.data(), n, lpBuffer);
    lpBuffer[n] = 0;
    return n;
}

} // extern "C"
