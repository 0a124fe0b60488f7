// Imports arbitrary bytes as a window-set file into a window set of a
// registry of its own (in memory where the system has a tmpfs). A refused
// file must leave every value of the set as it was; an accepted one writes
// only the table's values with the table's types, binary values of at most
// 256 bytes.
#include "for_the_run.h"
#include "input_file.h"
#include "run_folder.h"
#include "regstorage.h"
#include "winsetfile.h"

#include <windows.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

const char16_t kSetKey[] = u"SOFTWARE\\Tarvo GmbH Vornel\\Quorix(Plovex)\\3.44.0\\0\\Window";

struct Value {
    DWORD type = 0;
    std::vector<BYTE> bytes;
    bool operator==(const Value&) const = default;
};

// Every value of the set's key by name.
std::map<std::u16string, Value> Snapshot() {
    std::map<std::u16string, Value> out;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSetKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return out;
    for (DWORD i = 0;; ++i) {
        WCHAR name[300];
        BYTE data[1024];
        DWORD nameLen = 300, type = 0, size = sizeof data;
        const LSTATUS got = RegEnumValueW(key, i, name, &nameLen, nullptr, &type, data, &size);
        if (got != ERROR_SUCCESS && got != ERROR_MORE_DATA) break;
        Value v;
        v.type = type;
        if (got == ERROR_SUCCESS) {
            v.bytes.assign(data, data + size);
        } else {
            v.bytes.resize(size);
            RegQueryValueExW(key, name, nullptr, &type, v.bytes.data(), &size);
        }
        out[std::u16string(name, nameLen)] = v;
    }
    RegCloseKey(key);
    return out;
}

// A registry of its own, in the run's folder, and a set with one value of
// each kind, made anew (in one write) only when an import was accepted: a
// refused one leaves it as it was, which the target checks against the
// snapshot taken when the set was made.
bool g_setChanged = true;

const std::map<std::u16string, Value>& Prepare() {
    static const bool registry = [] {
        setenv("QX_REGISTRY_DIR", (RunFolder("winset_fuzz") + "/registry").c_str(), 1);
        qx::ResetRegistryStoreForTests();
        return true;
    }();
    (void)registry;
    static std::map<std::u16string, Value> made;
    if (!g_setChanged) return made;
    g_setChanged = false;
    {
        qx::RegistryWriteBatch batch;
        RegDeleteTreeW(HKEY_CURRENT_USER, kSetKey);
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, kSetKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        const BYTE frame[44] = {1, 2, 3};
        const DWORD delay = 100;
        RegSetValueExW(key, u"FrameRC", 0, REG_BINARY, frame, sizeof frame);
        RegSetValueExW(key, u"TMDV_OnPaintDelay(ms)", 0, REG_DWORD, (const BYTE*)&delay, 4);
        RegSetValueExW(key, u"SetName", 0, REG_SZ, (const BYTE*)u"Avant", 12);
        RegCloseKey(key);
    }
    made = Snapshot();
    return made;
}

// An accepted import wrote only the table's values with the table's types,
// binary values of at most 256 bytes.
void CheckAccepted(const std::map<std::u16string, Value>& before) {
    for (const auto& [valueName, value] : Snapshot()) {
        if (valueName == u"SetName") continue;
        const winset::ValueRow* row = nullptr;
        for (const winset::ValueRow& r : winset::kWinSetValues)
            if (valueName == r.name) row = &r;
        if (!row) __builtin_trap();
        const auto it = before.find(valueName);
        if (it != before.end() && it->second == value) continue;
        if (row->type == winset::kDword && (value.type != REG_DWORD || value.bytes.size() != 4))
            __builtin_trap();
        if (row->type == winset::kBinary && (value.type != REG_BINARY || value.bytes.size() > 256))
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& before = Prepare();
    const FuzzInputFile input("winset_fuzz", ".reg", data, size);
    if (input.WinPath().empty()) return 0;
    // The program's version key, opened once for the run (the search for an
    // older version's key is the same for every input), on the first input
    // that is not empty: libFuzzer counts no coverage of its first call,
    // an empty one. The set's key is opened for each input, as Prepare may
    // have made it anew.
    static CRegStorage* reg = nullptr;
    if (!reg && size)
        reg = MakeForTheRun([]() -> CRegStorage* {
            auto* made = new CRegStorage;
            if (made->Open(FALSE, TRUE)) return made;
            delete made;
            return nullptr;
        });
    if (!reg || !reg->OpenNumberedSubKey(u"Window", 0)) return 0;
    const char16_t* name = size % 2 ? u"Importé" : u"";
    g_setChanged = reg->LoadSetFile(input.WinPath().c_str(), name);
    if (!g_setChanged) {
        if (Snapshot() != before) __builtin_trap();
        return 0;
    }
    CheckAccepted(before);
    // The set is made anew before the input ends: what the import added to
    // the registry's tree is freed by the input that made it, and libFuzzer
    // has no reason to run it again looking for a leak.
    Prepare();
    return 0;
}
