#include "win/registry.h"

#include "win/codepage.h"
#include "win/registry_salvage.h"
#include "win/registry_store.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>

namespace qx::reg {
namespace {

// Access rights beyond the key-specific ones.
constexpr REGSAM kDelete = 0x00010000, kWriteDac = 0x00040000, kWriteOwner = 0x00080000;
constexpr REGSAM kMaximumAllowed = 0x02000000, kGenericAll = 0x10000000, kGenericExecute = 0x20000000,
                 kGenericWrite = 0x40000000, kGenericRead = 0x80000000;
constexpr REGSAM kWriteRights =
    KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | kDelete | kWriteDac | kWriteOwner;
constexpr size_t kMaxKeyNameChars = 255;
constexpr size_t kMaxValueNameChars = 16383;

// One hive's part of an open key: its path in the hive and the identity the
// key had when it was opened (0: the key was absent there, follow the path).
struct Layer {
    HiveId hive;
    std::vector<std::u16string> path;
    uint64_t id = 0;
};

// An open key. Most keys have one layer; a key under HKEY_CLASSES_ROOT has
// the user's layer first (which takes every change) and the machine's second.
struct OpenKey {
    std::vector<Layer> layers;
    REGSAM access = KEY_ALL_ACCESS;
};

struct HandleTable {
    std::unordered_map<uintptr_t, OpenKey> keys;
    uintptr_t next = 0x10000; // steps by 4, never reused, far below the predefined values
    std::optional<OpenKey> overrides[4];
};

HandleTable& OpenKeys() {
    static HandleTable* t = new HandleTable; // used until exit, also from atexit paths
    return *t;
}

std::u16string_view ViewOf(LPCWSTR s) {
    return s ? std::u16string_view(s) : std::u16string_view();
}

// 0..3 for HKEY_CLASSES_ROOT..HKEY_USERS (as 32-bit or sign-extended value), else -1.
int PredefinedIndex(HKEY h) {
    auto v = (uintptr_t)h;
    uintptr_t high = v >> 31 >> 1;
    uint32_t low = (uint32_t)v;
    if ((high == 0 || high == (UINTPTR_MAX >> 32)) && low >= 0x80000000u && low <= 0x80000003u)
        return (int)(low - 0x80000000u);
    return -1;
}

std::optional<OpenKey> DefaultPredefined(int index) {
    OpenKey k;
    switch (index) {
    case 0:
        k.layers = {Layer{HiveId::CurrentUser, {u"Software", u"Classes"}, 0},
                    Layer{HiveId::LocalMachine, {u"Software", u"Classes"}, 0}};
        return k;
    case 1:
        k.layers = {Layer{HiveId::CurrentUser, {}, 0}};
        return k;
    case 2:
        k.layers = {Layer{HiveId::LocalMachine, {}, 0}};
        return k;
    default:
        return std::nullopt;
    }
}

// The open key a handle names, or null for a closed or bogus handle. Valid
// while the store lock is held and the handle is neither closed nor
// overridden: the table's entries do not move when others are added.
const OpenKey* Lookup(HKEY h) {
    HandleTable& t = OpenKeys();
    int pre = PredefinedIndex(h);
    if (pre >= 0) {
        static const std::optional<OpenKey> defaults[4] = {DefaultPredefined(0), DefaultPredefined(1),
                                                           DefaultPredefined(2), DefaultPredefined(3)};
        const std::optional<OpenKey>& k = t.overrides[pre] ? t.overrides[pre] : defaults[pre];
        return k ? &*k : nullptr;
    }
    auto it = t.keys.find((uintptr_t)h);
    return it == t.keys.end() ? nullptr : &it->second;
}

HKEY AddHandle(OpenKey key) {
    HandleTable& t = OpenKeys();
    uintptr_t v = t.next;
    t.next += 4;
    t.keys.emplace(v, std::move(key));
    return (HKEY)v;
}

REGSAM NormalizeAccess(REGSAM sam) {
    if (sam & (kGenericRead | kGenericExecute)) sam |= KEY_READ;
    if (sam & kGenericWrite) sam |= KEY_WRITE;
    if (sam & (kGenericAll | kMaximumAllowed)) sam |= KEY_ALL_ACCESS;
    return sam & ~(kGenericRead | kGenericWrite | kGenericExecute | kGenericAll);
}

// Splits "a\b\c" into its names; empty names (doubled or trailing
// backslashes) are skipped. False for a name longer than a key name may be.
bool SplitPath(std::u16string_view s, std::vector<std::u16string>& out) {
    size_t start = 0;
    while (start <= s.size()) {
        size_t end = s.find(u'\\', start);
        if (end == std::u16string_view::npos) end = s.size();
        if (end > start) {
            if (end - start > kMaxKeyNameChars) return false;
            out.emplace_back(s.substr(start, end - start));
        }
        start = end + 1;
    }
    return true;
}

// ---- resolving keys -------------------------------------------------------------

const Key* Walk(const Key& root, const std::vector<std::u16string>& path, size_t count) {
    const Key* k = &root;
    for (size_t i = 0; i < count && k; ++i)
        k = k->FindSubkey(path[i]);
    return k;
}

// A layer's key in a tree: null when it is absent; `deleted` when the layer
// follows a key that is gone (or was made anew).
const Key* ResolveLayer(const Key& root, const Layer& l, bool& deleted) {
    const Key* k = Walk(root, l.path, l.path.size());
    deleted = l.id != 0 && (!k || k->id != l.id);
    return deleted ? nullptr : k;
}

// The keys of an open key, one per layer (null where absent).
DWORD ResolveAll(const OpenKey& ok, std::vector<const Key*>& keys) {
    bool tracked = false, alive = false;
    keys.clear();
    for (const Layer& l : ok.layers) {
        bool deleted;
        const Key* k = ResolveLayer(GetHive(l.hive).Read().root, l, deleted);
        if (l.id != 0) {
            tracked = true;
            alive = alive || k;
        }
        keys.push_back(k);
    }
    return tracked && !alive ? ERROR_KEY_DELETED : ERROR_SUCCESS;
}

// The values an open key shows: the first layer's, then those of later
// layers that no earlier layer has.
std::vector<const Value*> MergedValues(const std::vector<const Key*>& keys) {
    std::vector<const Value*> out;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!keys[i]) continue;
        for (const Value& v : keys[i]->values) {
            bool hidden = false;
            for (size_t j = 0; j < i && !hidden; ++j)
                hidden = keys[j] && keys[j]->FindValue(v.name);
            if (!hidden) out.push_back(&v);
        }
    }
    return out;
}

// The key of the one layer that has it, or null when none or several do:
// then there is nothing to merge.
const Key* OnlyLayerKey(const std::vector<const Key*>& keys) {
    const Key* only = nullptr;
    for (const Key* k : keys) {
        if (!k) continue;
        if (only) return nullptr;
        only = k;
    }
    return only;
}

// Value `index` of MergedValues(keys), or null past the last; without
// listing them all where only one layer has the key (enumerating values
// asks once per index).
const Value* MergedValueAt(const std::vector<const Key*>& keys, size_t index) {
    if (const Key* only = OnlyLayerKey(keys))
        return index < only->values.size() ? &only->values[index] : nullptr;
    auto values = MergedValues(keys);
    return index < values.size() ? values[index] : nullptr;
}

// The subkeys an open key shows, sorted by folded name, each name once.
std::vector<const Key*> MergedSubkeys(const std::vector<const Key*>& keys) {
    std::vector<const Key*> out;
    if (const Key* only = OnlyLayerKey(keys)) {
        for (const auto& [folded, sub] : only->subkeys)
            out.push_back(sub.get());
        return out;
    }
    std::map<std::u16string_view, const Key*> merged;
    for (const Key* k : keys)
        if (k)
            for (const auto& [folded, sub] : k->subkeys)
                merged.emplace(folded, sub.get());
    for (const auto& [folded, sub] : merged)
        out.push_back(sub);
    return out;
}

const Value* FindMergedValue(const std::vector<const Key*>& keys, std::u16string_view name) {
    for (const Key* k : keys)
        if (k)
            if (const Value* v = k->FindValue(name)) return v;
    return nullptr;
}

// The layers of `parent`'s subkey at `sub`; false when no layer has it.
bool ChildLayers(const OpenKey& parent, const std::vector<const Key*>& keys,
                 const std::vector<std::u16string>& sub, std::vector<Layer>& out) {
    bool found = false;
    out.clear();
    for (size_t i = 0; i < parent.layers.size(); ++i) {
        Layer l{parent.layers[i].hive, parent.layers[i].path, 0};
        const Key* k = keys[i];
        for (const auto& name : sub) {
            k = k ? k->FindSubkey(name) : nullptr;
            l.path.push_back(k ? k->name : name);
        }
        if (k) {
            l.id = k->id;
            found = true;
        }
        out.push_back(std::move(l));
    }
    return found;
}

// A layer's key in a tree that is being changed; creates the missing keys of
// an untracked layer's path when `create` is set.
Key* ResolveForChange(HiveData& d, const Layer& l, bool create, DWORD& err) {
    Key* k = &d.root;
    for (const auto& name : l.path) {
        Key* sub = k->FindSubkey(name);
        if (!sub) {
            if (l.id != 0 || !create) {
                err = l.id != 0 ? ERROR_KEY_DELETED : ERROR_FILE_NOT_FOUND;
                return nullptr;
            }
            sub = k->AddSubkey(name, d.NewId());
        }
        k = sub;
    }
    if (l.id != 0 && k->id != l.id) {
        err = ERROR_KEY_DELETED;
        return nullptr;
    }
    return k;
}

// Whether changes through an open key could be written now.
LSTATUS WriteAccessOf(const OpenKey& ok) {
    return GetHive(ok.layers[0].hive).CheckWritable();
}

// ---- deleting -------------------------------------------------------------------

enum class DeleteMode { Leaf, Tree, Contents };

// Deletes the key at `sub` below `ok` (or `ok`'s own key when `sub` is
// empty): in the first layer that has it.
LSTATUS DeleteKey(HKEY hKey, LPCWSTR lpSubKey, DeleteMode mode) {
    auto lock = LockStore();
    auto ok = Lookup(hKey);
    if (!ok) return ERROR_INVALID_HANDLE;
    std::vector<std::u16string> sub;
    if (!SplitPath(ViewOf(lpSubKey), sub)) return ERROR_INVALID_PARAMETER;
    if (sub.empty() && mode != DeleteMode::Contents && PredefinedIndex(hKey) >= 0) return ERROR_ACCESS_DENIED;
    std::vector<const Key*> keys;
    if (LSTATUS err = ResolveAll(*ok, keys)) return err;
    std::vector<Layer> layers;
    if (!ChildLayers(*ok, keys, sub, layers)) return ERROR_FILE_NOT_FOUND;
    size_t which = 0;
    while (layers[which].id == 0)
        ++which;
    const Layer target = layers[which];
    return GetHive(target.hive).Modify([target, mode](HiveData& d) -> DWORD {
        DWORD err = ERROR_SUCCESS;
        Key* k = ResolveForChange(d, target, false, err);
        if (!k) return err;
        if (mode == DeleteMode::Contents) {
            if (k->values.empty() && k->subkeys.empty()) return kUnchanged;
            k->values.clear();
            k->subkeys.clear();
            return ERROR_SUCCESS;
        }
        if (target.path.empty()) return ERROR_ACCESS_DENIED; // a hive's root stays
        if (mode == DeleteMode::Leaf && !k->subkeys.empty()) return ERROR_ACCESS_DENIED;
        Key* parent = const_cast<Key*>(Walk(d.root, target.path, target.path.size() - 1));
        parent->RemoveSubkey(target.path.back());
        return ERROR_SUCCESS;
    });
}

LSTATUS CopyName(const std::u16string& name, LPWSTR buf, LPDWORD cch) {
    if (*cch <= name.size()) return ERROR_MORE_DATA;
    std::copy(name.begin(), name.end(), buf);
    buf[name.size()] = 0;
    *cch = (DWORD)name.size();
    return ERROR_SUCCESS;
}

} // namespace
} // namespace qx::reg

namespace qx {
void ResetRegistryStoreForTests() {
    using namespace qx::reg;
    auto lock = LockStore();
    ResetHives();
    for (auto& o : OpenKeys().overrides)
        o.reset();
}

std::vector<RegistrySetAside> TakeRegistrySetAsides() {
    using namespace qx::reg;
    auto lock = LockStore();
    return qx::reg::TakeSetAsides();
}

std::vector<RegistryWriteFailure> TakeRegistryWriteFailures() {
    using namespace qx::reg;
    auto lock = LockStore();
    return qx::reg::TakeWriteFailures();
}

void RearmRegistryWriteFailures() {
    using namespace qx::reg;
    auto lock = LockStore();
    qx::reg::RearmWriteFailures();
}

DWORD WriteHeldRegistryChanges() {
    auto lock = qx::reg::LockStore();
    return qx::reg::WriteHeldChanges();
}

void ForgetHeldRegistryChanges() {
    auto lock = qx::reg::LockStore();
    qx::reg::ForgetHeldChanges();
}

std::vector<std::pair<std::u16string, std::u16string>> ReadSetAsideStrings(const std::u16string& file,
                                                                           const std::u16string& keyPath) {
    using namespace qx::reg;
    std::vector<std::pair<std::u16string, std::u16string>> out;
    HiveData hive;
    if (!SalvageHiveFile(qx::ToUtf8(file), hive)) return out;
    const Key* k = &hive.root;
    for (size_t from = 0; k && from <= keyPath.size();) {
        size_t end = keyPath.find(u'\\', from);
        if (end == std::u16string::npos) end = keyPath.size();
        if (end > from) k = k->FindSubkey(std::u16string_view(keyPath).substr(from, end - from));
        from = end + 1;
    }
    if (!k) return out;
    for (const Value& v : k->values) {
        if (v.type != REG_SZ && v.type != REG_EXPAND_SZ) continue;
        std::u16string text;
        for (size_t i = 0; i + 1 < v.data.size(); i += 2)
            text += char16_t(v.data[i] | v.data[i + 1] << 8);
        while (!text.empty() && text.back() == 0)
            text.pop_back();
        out.emplace_back(v.name, std::move(text));
    }
    return out;
}

RegistryWriteBatch::RegistryWriteBatch() {
    using namespace qx::reg;
    auto lock = LockStore();
    qx::reg::BeginBatch();
}

LSTATUS RegistryWriteBatch::Close() {
    using namespace qx::reg;
    if (!open_) return ERROR_SUCCESS;
    open_ = false;
    auto lock = LockStore();
    return (LSTATUS)qx::reg::EndBatch();
}
} // namespace qx

extern "C" {

LSTATUS WINAPI RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass, DWORD dwOptions,
                               REGSAM samDesired, const LPSECURITY_ATTRIBUTES lpSecurityAttributes,
                               PHKEY phkResult, LPDWORD lpdwDisposition) {
    using namespace qx::reg;
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    if (!lpSubKey) return ERROR_INVALID_PARAMETER;
    if (dwOptions & ~(DWORD)(REG_OPTION_VOLATILE | REG_OPTION_CREATE_LINK | REG_OPTION_BACKUP_RESTORE |
                             REG_OPTION_OPEN_LINK))
        return ERROR_INVALID_PARAMETER;
    auto lock = LockStore();
    auto parent = Lookup(hKey);
    if (!parent) return ERROR_INVALID_HANDLE;
    std::vector<std::u16string> sub;
    if (!SplitPath(ViewOf(lpSubKey), sub)) return ERROR_INVALID_PARAMETER;
    std::vector<const Key*> keys;
    if (LSTATUS err = ResolveAll(*parent, keys)) return err;

    REGSAM sam = NormalizeAccess(samDesired);
    OpenKey result;
    if (ChildLayers(*parent, keys, sub, result.layers)) {
        // The key exists: open it, with write access only where it can be written.
        if (sam & kWriteRights) {
            LSTATUS err = WriteAccessOf(result);
            if (err != ERROR_SUCCESS) {
                if (!(samDesired & kMaximumAllowed)) return err;
                sam &= ~kWriteRights;
            }
        }
        result.access = sam;
        *phkResult = AddHandle(std::move(result));
        if (lpdwDisposition) *lpdwDisposition = REG_OPENED_EXISTING_KEY;
        return ERROR_SUCCESS;
    }
    if (!(parent->access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;

    // Create it in the first layer's hive, with any keys missing on the way.
    // What the change found or made; the change may run again on a tree
    // read anew, and then makes the keys with the identities they got the
    // first time, so that the handles made since still name them.
    struct Made {
        Layer target;
        bool created = false;
        std::vector<uint64_t> ids; // of the keys on the path, by position; 0: found, not made
    };
    auto made = std::make_shared<Made>();
    made->target = result.layers[0];
    made->ids.assign(made->target.path.size(), 0);
    const Layer parentLayer = parent->layers[0];
    LSTATUS err = GetHive(made->target.hive).Modify([made, parentLayer](HiveData& d) -> DWORD {
        DWORD e = ERROR_SUCCESS;
        // Check the parent before adding anything, so a failure changes nothing.
        if (parentLayer.id != 0 && !ResolveForChange(d, parentLayer, false, e)) return e;
        Layer& target = made->target;
        bool created = false;
        Key* k = &d.root;
        for (size_t i = 0; i < target.path.size(); ++i) {
            Key* next = k->FindSubkey(target.path[i]);
            if (!next) {
                uint64_t& id = made->ids[i];
                if (id == 0) id = d.NewId();
                else d.nextId = std::max(d.nextId, id + 1);
                next = k->AddSubkey(target.path[i], id);
                created = true;
            }
            target.path[i] = next->name;
            k = next;
        }
        target.id = k->id;
        made->created = made->created || created;
        return created ? ERROR_SUCCESS : kUnchanged;
    });
    if (err != ERROR_SUCCESS) return err;
    result.layers[0] = made->target;
    const bool created = made->created;
    result.access = sam;
    *phkResult = AddHandle(std::move(result));
    if (lpdwDisposition) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegCreateKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult) {
    using namespace qx::reg;
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    if (!lpSubKey && PredefinedIndex(hKey) >= 0) {
        *phkResult = hKey;
        return ERROR_SUCCESS;
    }
    return RegCreateKeyExW(hKey, lpSubKey ? lpSubKey : u"", 0, nullptr, REG_OPTION_NON_VOLATILE,
                           kMaximumAllowed, nullptr, phkResult, nullptr);
}

LSTATUS WINAPI RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                             PHKEY phkResult) {
    using namespace qx::reg;
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    auto lock = LockStore();
    auto parent = Lookup(hKey);
    if (!parent) return ERROR_INVALID_HANDLE;
    std::vector<std::u16string> sub;
    if (!SplitPath(ViewOf(lpSubKey), sub)) return ERROR_INVALID_PARAMETER;
    std::vector<const Key*> keys;
    if (LSTATUS err = ResolveAll(*parent, keys)) return err;
    OpenKey result;
    if (!ChildLayers(*parent, keys, sub, result.layers)) {
        // The predefined roots always open, even where a hive has no keys yet.
        if (!sub.empty() || PredefinedIndex(hKey) < 0) return ERROR_FILE_NOT_FOUND;
        result.layers = parent->layers;
    }
    REGSAM sam = NormalizeAccess(samDesired);
    if (sam & kWriteRights) {
        LSTATUS err = WriteAccessOf(result);
        if (err != ERROR_SUCCESS) {
            if (!(samDesired & kMaximumAllowed)) return err;
            sam &= ~kWriteRights;
        }
    }
    result.access = sam;
    *phkResult = AddHandle(std::move(result));
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegOpenKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult) {
    using namespace qx::reg;
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    if (!lpSubKey || !*lpSubKey) {
        auto lock = LockStore();
        if (!Lookup(hKey)) return ERROR_INVALID_HANDLE;
        *phkResult = hKey;
        return ERROR_SUCCESS;
    }
    return RegOpenKeyExW(hKey, lpSubKey, 0, kMaximumAllowed, phkResult);
}

LSTATUS WINAPI RegCloseKey(HKEY hKey) {
    using namespace qx::reg;
    auto lock = LockStore();
    if (PredefinedIndex(hKey) >= 0) return ERROR_SUCCESS;
    return OpenKeys().keys.erase((uintptr_t)hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS WINAPI RegFlushKey(HKEY hKey) {
    using namespace qx::reg;
    // Outside a batch every change is on disk when its call returns; a
    // batch's kept changes are written now.
    auto lock = LockStore();
    auto ok = Lookup(hKey);
    if (!ok) return ERROR_INVALID_HANDLE;
    DWORD first = ERROR_SUCCESS;
    for (const Layer& l : ok->layers)
        if (DWORD err = GetHive(l.hive).Flush(); err != ERROR_SUCCESS && first == ERROR_SUCCESS) first = err;
    return (LSTATUS)first;
}

namespace qx::reg {
namespace {
// Type and data of a value into the caller's buffers, with Windows' size
// rules: no buffer asks for the size, a short one gives ERROR_MORE_DATA.
LSTATUS CopyValueData(const Value& v, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    if (lpType) *lpType = v.type;
    DWORD size = (DWORD)v.data.size();
    if (lpData) {
        if (*lpcbData < size) {
            *lpcbData = size;
            return ERROR_MORE_DATA;
        }
        if (size) memcpy(lpData, v.data.data(), size);
    }
    if (lpcbData) *lpcbData = size;
    return ERROR_SUCCESS;
}
} // namespace
} // namespace qx::reg

LSTATUS WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                                LPBYTE lpData, LPDWORD lpcbData) {
    using namespace qx::reg;
    if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
    auto lock = LockStore();
    auto ok = Lookup(hKey);
    if (!ok) return ERROR_INVALID_HANDLE;
    if (!(ok->access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    std::vector<const Key*> keys;
    if (LSTATUS err = ResolveAll(*ok, keys)) return err;
    const Value* v = FindMergedValue(keys, ViewOf(lpValueName));
    if (!v) return ERROR_FILE_NOT_FOUND;
    return CopyValueData(*v, lpType, lpData, lpcbData);
}

LSTATUS WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType,
                              const BYTE* lpData, DWORD cbData) {
    using namespace qx::reg;
    if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
    std::u16string_view name = ViewOf(lpValueName);
    if (name.size() > kMaxValueNameChars) return ERROR_INVALID_PARAMETER;
    auto lock = LockStore();
    auto ok = Lookup(hKey);
    if (!ok) return ERROR_INVALID_HANDLE;
    if (!(ok->access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    std::vector<const Key*> keys;
    if (LSTATUS err = ResolveAll(*ok, keys)) return err;
    const Layer target = ok->layers[0];
    return GetHive(target.hive).Modify([target, name = std::u16string(name), dwType,
                                        data = std::vector<BYTE>(lpData, lpData + cbData)](HiveData& d) -> DWORD {
        DWORD err = ERROR_SUCCESS;
        Key* k = ResolveForChange(d, target, true, err);
        if (!k) return err;
        // The same type and bytes again: nothing to write (a window layout
        // saved unchanged would otherwise rewrite the hive once per value).
        if (const Value* v = k->FindValue(name); v && v->type == dwType && v->data == data) return kUnchanged;
        k->SetValue(name, dwType, data);
        return ERROR_SUCCESS;
    });
}

LSTATUS WINAPI RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
    using namespace qx::reg;
    auto lock = LockStore();
    auto ok = Lookup(hKey);
    if (!ok) return ERROR_INVALID_HANDLE;
    if (!(ok->access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    std::vector<const Key*> keys;
    if (LSTATUS err = ResolveAll(*ok, keys)) return err;
    std::u16string_view name = ViewOf(lpValueName);
    size_t which = 0;
    while (which < keys.size() && !(keys[which] && keys[which]->FindValue(name)))
        ++which;
    if (which == keys.size()) return ERROR_FILE_NOT_FOUND;
    const Layer target = ok->layers[which];
    return GetHive(target.hive).Modify([target, name = std::u16string(name)](HiveData& d) -> DWORD {
        DWORD err = ERROR_SUCCESS;
        Key* k = ResolveForChange(d, target, false, err);
        if (!k) return err;
        return k->RemoveValue(name) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

LSTATUS WINAPI RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
    using namespace qx::reg;
    if (!lpSubKey) return ERROR_INVALID_PARAMETER;
    return DeleteKey(hKey, lpSubKey, DeleteMode::Leaf);
}

LSTATUS WINAPI RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey) {
    using namespace qx::reg;
    return DeleteKey(hKey, lpSubKey, lpSubKey ? DeleteMode::Tree : DeleteMode::Contents);
}

LSTATUS WINAPI SHDeleteKeyW(HKEY hKey, LPCWSTR pszSubKey) {
    using namespace qx::reg;
    if (!pszSubKey) return ERROR_INVALID_PARAMETER;
    return DeleteKey(hKey, pszSubKey, DeleteMode::Tree);
}

LSTATUS WINAPI RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                             LPWSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
    using namespace qx::reg;
    if (!lpName || !lpcchName || lpReserved || (lpClass && !lpcchClass)) return ERROR_INVALID_PARAMETER;
    auto lock = LockStore();
    auto ok = Lookup(hKey);
    if (!ok) return ERROR_INVALID_HANDLE;
    if (!(ok->access & KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
    std::vector<const Key*> keys;
    if (LSTATUS err = ResolveAll(*ok, keys)) return err;
    auto subs = MergedSubkeys(keys);
    if (dwIndex >= subs.size()) return ERROR_NO_MORE_ITEMS;
    if (LSTATUS err = CopyName(subs[dwIndex]->name, lpName, lpcchName)) return err;
    if (lpClass && *lpcchClass) lpClass[0] = 0;
    if (lpcchClass) *lpcchClass = 0;
    if (lpftLastWriteTime) *lpftLastWriteTime = GetHive(ok->layers[0].hive).LastWriteTime();
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegEnumKeyW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, DWORD cchName) {
    return RegEnumKeyExW(hKey, dwIndex, lpName, &cchName, nullptr, nullptr, nullptr, nullptr);
}

LSTATUS WINAPI RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName,
                             LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    using namespace qx::reg;
    if (!lpValueName || !lpcchValueName || lpReserved || (lpData && !lpcbData))
        return ERROR_INVALID_PARAMETER;
    auto lock = LockStore();
    auto ok = Lookup(hKey);
    if (!ok) return ERROR_INVALID_HANDLE;
    if (!(ok->access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    std::vector<const Key*> keys;
    if (LSTATUS err = ResolveAll(*ok, keys)) return err;
    const Value* v = MergedValueAt(keys, dwIndex);
    if (!v) return ERROR_NO_MORE_ITEMS;
    if (LSTATUS err = CopyName(v->name, lpValueName, lpcchValueName)) return err;
    return CopyValueData(*v, lpType, lpData, lpcbData);
}

LSTATUS WINAPI RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved,
                                LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen,
                                LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen,
                                LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime) {
    using namespace qx::reg;
    if (lpReserved || (lpClass && !lpcchClass)) return ERROR_INVALID_PARAMETER;
    auto lock = LockStore();
    auto ok = Lookup(hKey);
    if (!ok) return ERROR_INVALID_HANDLE;
    if (!(ok->access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    std::vector<const Key*> keys;
    if (LSTATUS err = ResolveAll(*ok, keys)) return err;
    auto subs = MergedSubkeys(keys);
    auto values = MergedValues(keys);
    size_t maxSub = 0, maxName = 0, maxData = 0;
    for (const Key* k : subs)
        maxSub = std::max(maxSub, k->name.size());
    for (const Value* v : values) {
        maxName = std::max(maxName, v->name.size());
        maxData = std::max(maxData, v->data.size());
    }
    if (lpClass && *lpcchClass) lpClass[0] = 0;
    if (lpcchClass) *lpcchClass = 0;
    if (lpcSubKeys) *lpcSubKeys = (DWORD)subs.size();
    if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = (DWORD)maxSub;
    if (lpcbMaxClassLen) *lpcbMaxClassLen = 0;
    if (lpcValues) *lpcValues = (DWORD)values.size();
    if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = (DWORD)maxName;
    if (lpcbMaxValueLen) *lpcbMaxValueLen = (DWORD)maxData;
    if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
    if (lpftLastWriteTime) *lpftLastWriteTime = GetHive(ok->layers[0].hive).LastWriteTime();
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegOverridePredefKey(HKEY hKey, HKEY hNewHKey) {
    using namespace qx::reg;
    auto lock = LockStore();
    int pre = PredefinedIndex(hKey);
    if (pre < 0) return ERROR_INVALID_HANDLE;
    HandleTable& t = OpenKeys();
    if (!hNewHKey) {
        t.overrides[pre].reset();
        return ERROR_SUCCESS;
    }
    const OpenKey* target = Lookup(hNewHKey);
    if (!target) return ERROR_INVALID_HANDLE;
    t.overrides[pre] = OpenKey(*target);
    return ERROR_SUCCESS;
}

} // extern "C"
