// The COM map in the registry store. See comm_map.h.
#include "win/comm_map.h"

#include "win/codepage.h"
#include "win/comm_sysfs.h"
#include "win/registry.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>

namespace qx {

namespace {

// Keeps COM numbers tied to ttys across runs and rebuilds the list of present ports on demand.
// Refresh is the centre: it loads the stored entries, places the ports added by hand, then the
// scanned devices, writes new or changed data back and makes SERIALCOMM match the result. The four
// public functions take MapLock before they touch the store, and the helpers rely on that lock
// being held. ComPortPath answers from SERIALCOMM once this process has refreshed, and rescans
// when the number is not there.
constexpr const char16_t* kSerialComm = u"HARDWARE\\DEVICEMAP\\SERIALCOMM";
constexpr const char16_t* kEnumRoot = u"SYSTEM\\CurrentControlSet\\Enum\\QXTTY";
constexpr const char16_t* kParameters = u"Device Parameters";
constexpr DWORD kMaxPort = 255;
constexpr DWORD kMaxName = 4096; // characters of a value or key name read back

// The mutex is allocated once and never deleted, so it stays usable while static objects are being
// destroyed. It is not recursive: code that runs under it, such as Refresh, must not call the
// public functions.
std::mutex& MapLock() {
    static auto* m = new std::mutex;
    return *m;
}

// Set by Refresh under MapLock. Until then SERIALCOMM may hold values from before this process, so
// ComPortPath refreshes first.
bool g_filled = false;

// Owns one open key handle and closes it on destruction. Copying is deleted because two owners
// would close the same handle twice.
class ScopedRegKey {
public:
    ScopedRegKey() = default;
    ScopedRegKey(const ScopedRegKey&) = delete;
    ScopedRegKey& operator=(const ScopedRegKey&) = delete;
    ~ScopedRegKey() {
        if (h_) RegCloseKey(h_);
    }
    // Can be called again on the same object; the earlier handle is closed first. With create set,
    // an existing key is opened and a missing one is made. A failure leaves the handle null, so
    // the destructor has nothing to close.
    bool Open(HKEY parent, const std::u16string& path, bool create, REGSAM sam = KEY_ALL_ACCESS) {
        if (h_) RegCloseKey(h_), h_ = nullptr;
        LSTATUS r = create ? RegCreateKeyExW(parent, path.c_str(), 0, nullptr, 0, sam, nullptr, &h_, nullptr)
                           : RegOpenKeyExW(parent, path.c_str(), 0, sam, &h_);
        if (r != ERROR_SUCCESS) h_ = nullptr;
        return h_ != nullptr;
    }
    HKEY get() const { return h_; }

private:
    HKEY h_ = nullptr;
};

// Gives nullopt for a missing value, a type other than REG_SZ, or text that does not fit the
// buffer. Trailing NULs are stripped, so a value reads the same whether or not it was stored with
// its terminator.
std::optional<std::u16string> GetString(HKEY k, const char16_t* name) {
    WCHAR buf[kMaxName];
    DWORD type = 0, cb = sizeof buf - sizeof(WCHAR);
    if (RegQueryValueExW(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &cb) != ERROR_SUCCESS ||
        type != REG_SZ)
        return std::nullopt;
    std::u16string s(buf, cb / sizeof(WCHAR));
    while (!s.empty() && s.back() == 0)
        s.pop_back();
    return s;
}

// The text is taken as raw bytes, so the caller must already have added the terminators its type
// needs. Type, size and content must all match for the write to be skipped. An old value larger
// than the buffer makes the query fail and is therefore rewritten.
void PutValue(HKEY k, const char16_t* name, DWORD type, const std::u16string& bytesAsText) {
    // Rewrites only what changed: every change is a write of the hive file.
    BYTE old[kMaxName * sizeof(WCHAR)];
    DWORD oldType = 0, cb = sizeof old;
    DWORD size = DWORD(bytesAsText.size() * sizeof(WCHAR));
    if (RegQueryValueExW(k, name, nullptr, &oldType, old, &cb) == ERROR_SUCCESS && oldType == type &&
        cb == size && std::equal(old, old + cb, reinterpret_cast<const BYTE*>(bytesAsText.data())))
        return;
    RegSetValueExW(k, name, 0, type, reinterpret_cast<const BYTE*>(bytesAsText.data()), size);
}

// The terminator counts towards the stored size: "COM3" is written as 5 characters, 10 bytes.
void PutString(HKEY k, const char16_t* name, const std::u16string& v) {
    PutValue(k, name, REG_SZ, v + char16_t(0));
}

// Each string ends in a NUL and one more closes the list: {"A", "BC"} becomes A, NUL, B, C, NUL,
// NUL. An empty list is stored as a single NUL.
void PutMultiString(HKEY k, const char16_t* name, const std::vector<std::u16string>& list) {
    std::u16string all;
    for (const auto& s : list)
        all += s + char16_t(0);
    all += char16_t(0);
    PutValue(k, name, REG_MULTI_SZ, all);
}

// A missing value, another type or a failed read gives 0, so an entry without "Manual" counts as a
// scanned device.
DWORD GetDword(HKEY k, const char16_t* name) {
    DWORD v = 0, type = 0, cb = sizeof v;
    if (RegQueryValueExW(k, name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &cb) != ERROR_SUCCESS ||
        type != REG_DWORD)
        return 0;
    return v;
}

std::u16string PortName(DWORD n) {
    return u"COM" + FromUtf8(std::to_string(n));
}

// "COM12" -> 12; 0 for anything else.
DWORD ParsePortName(const std::u16string& s) {
    // Four to six characters leave room for one to three digits, and OR with 0x20 folds the
    // letters to lower case, so "com7" is accepted too.
    if (s.size() < 4 || s.size() > 6 || (s[0] | 0x20) != u'c' || (s[1] | 0x20) != u'o' ||
        (s[2] | 0x20) != u'm')
        return 0;
    DWORD n = 0;
    for (size_t i = 3; i < s.size(); ++i) {
        if (s[i] < u'0' || s[i] > u'9') return 0;
        n = n * 10 + DWORD(s[i] - u'0');
    }
    // Three digits reach at most 999, so n cannot overflow. "COM256" gives 0, and so does "COM0",
    // which makes 0 usable as "no number".
    return n <= kMaxPort ? n : 0;
}

// Key names cannot hold '\'; the escape keeps distinct identities distinct.
std::u16string KeyName(const std::string& identity) {
    std::u16string out;
    for (char16_t c : FromUtf8(identity)) {
        // The escape character must be escaped as well: otherwise "a/b" and a literal "a#2Fb"
        // would both become "a#2Fb".
        if (c == u'#')
            out += u"#23";
        else if (c == u'/')
            out += u"#2F";
        else if (c == u'\\')
            out += u"#5C";
        else
            out += c;
    }
    return out;
}

std::u16string EntryPath(const std::u16string& key) {
    return std::u16string(kEnumRoot) + u"\\" + key;
}
std::u16string ParametersPath(const std::u16string& key) {
    return EntryPath(key) + u"\\" + kParameters;
}

// One stored device, read from its key under kEnumRoot. The key field is the escaped key name used
// to build registry paths, while identity is the unescaped text that is matched against scanned
// devices. A number of 0 means that no valid "PortName" is stored.
struct Entry {
    std::u16string key;
    std::string identity;
    std::string path;
    bool manual = false;
    DWORD number = 0;
    std::u16string friendlyName, description;
};

// Returns a copy of the stored entries, so callers can delete keys while looping over it without
// disturbing the enumeration. A missing root key gives an empty list.
std::vector<Entry> LoadEntries() {
    std::vector<Entry> out;
    ScopedRegKey root;
    if (!root.Open(HKEY_LOCAL_MACHINE, kEnumRoot, false, KEY_READ)) return out;
    for (DWORD i = 0;; ++i) {
        WCHAR name[kMaxName];
        DWORD len = kMaxName;
        LSTATUS r = RegEnumKeyExW(root.get(), i, name, &len, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS) break;
        if (r != ERROR_SUCCESS) continue;
        Entry e;
        e.key.assign(name, len);
        ScopedRegKey k, params;
        if (!k.Open(root.get(), e.key, false, KEY_READ)) continue;
        e.identity = ToUtf8(GetString(k.get(), u"Identity").value_or(u""));
        e.path = ToUtf8(GetString(k.get(), u"Path").value_or(u""));
        e.manual = GetDword(k.get(), u"Manual") != 0;
        e.friendlyName = GetString(k.get(), u"FriendlyName").value_or(u"");
        e.description = GetString(k.get(), u"DeviceDesc").value_or(u"");
        if (params.Open(k.get(), kParameters, false, KEY_READ))
            e.number = ParsePortName(GetString(params.get(), u"PortName").value_or(u""));
        // Without an identity an entry could not be matched to a device, so it is left out and its
        // number is not reserved.
        if (!e.identity.empty()) out.push_back(std::move(e));
    }
    return out;
}

// stat follows symbolic links, so a link to a tty passes. The test is for a character device, not
// for terminal behaviour.
bool IsTty(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

// Resolves links so that two names of one device compare equal. If that fails, the path is
// returned unchanged.
std::string Canonical(const std::string& path) {
    std::error_code ec;
    auto p = std::filesystem::canonical(path, ec);
    return ec ? path : p.string();
}

// Here reserved holds the numbers of stored entries, present or not, and taken those given out so
// far in this pass. The result is 0 when all 255 numbers are taken.
DWORD PickNumber(const TtyDevice& d, const std::set<DWORD>& reserved, const std::set<DWORD>& taken) {
    auto freeNumber = [&](DWORD n) { return !reserved.count(n) && !taken.count(n); };
    // UART index 3 prefers COM4. A negative index means no preference, and a preferred number that
    // is held falls through to the lowest free one.
    if (d.uartIndex >= 0 && DWORD(d.uartIndex) + 1 <= kMaxPort && freeNumber(DWORD(d.uartIndex) + 1))
        return DWORD(d.uartIndex) + 1;
    for (DWORD n = 1; n <= kMaxPort; ++n)
        if (freeNumber(n)) return n;
    // Every number is held by some device seen once: take one from an absent one.
    for (DWORD n = 1; n <= kMaxPort; ++n)
        if (!taken.count(n)) return n;
    return 0;
}

// Creates the device's key at first sight and updates it later. Unchanged values are not
// rewritten, so repeated refreshes cost no hive writes. If the key cannot be opened, nothing is
// stored, but Refresh still lists the port.
void StoreDevice(const TtyDevice& d, const std::u16string& key, DWORD number) {
    ScopedRegKey k, params;
    if (!k.Open(HKEY_LOCAL_MACHINE, EntryPath(key), true)) return;
    PutString(k.get(), u"Identity", FromUtf8(d.identity));
    PutString(k.get(), u"Path", FromUtf8(d.devnode));
    PutString(k.get(), u"DeviceDesc", d.description);
    PutString(k.get(), u"Mfg", d.manufacturer);
    PutMultiString(k.get(), u"HardwareID", d.hardwareIds);
    if (params.Open(k.get(), kParameters, true)) PutString(params.get(), u"PortName", PortName(number));
}

void WriteSerialComm(const std::vector<ComPortInfo>& present) {
    ScopedRegKey k;
    if (!k.Open(HKEY_LOCAL_MACHINE, kSerialComm, true)) return;
    std::map<std::u16string, std::u16string> wanted;
    for (const auto& p : present)
        wanted[FromUtf8(p.path)] = p.portName;
    // Names are collected first and deleted after the loop, because deleting during an index-based
    // enumeration shifts the later values and some would be skipped.
    std::vector<std::u16string> stale;
    for (DWORD i = 0;; ++i) {
        WCHAR name[kMaxName];
        DWORD len = kMaxName;
        LSTATUS r = RegEnumValueW(k.get(), i, name, &len, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS) break;
        if (r == ERROR_SUCCESS && !wanted.count(std::u16string(name, len))) stale.emplace_back(name, len);
    }
    for (const auto& name : stale)
        RegDeleteValueW(k.get(), name.c_str());
    for (const auto& [path, port] : wanted)
        PutString(k.get(), path.c_str(), port);
}

// Must be called with MapLock held. Ports added by hand are placed before scanned devices, so they
// win both the number and the tty.
std::vector<ComPortInfo> Refresh() {
    std::vector<TtyDevice> devices = ScanTtyDevices();
    std::vector<Entry> entries = LoadEntries();
    std::set<DWORD> reserved, taken;
    std::set<std::string> manualTargets;
    std::vector<ComPortInfo> present;
    // Numbers of absent devices are reserved before any is handed out. If an unplugged adapter
    // holds COM3 and COM1 and COM2 are in use, a new device without a preference gets COM4.
    for (const Entry& e : entries)
        if (e.number) reserved.insert(e.number);
    for (const Entry& e : entries) {
        // An entry whose path does not exist now is not listed, but its number stays reserved for
        // its return.
        if (!e.manual || !e.number || taken.count(e.number) || !IsTty(e.path)) continue;
        taken.insert(e.number);
        manualTargets.insert(Canonical(e.path));
        ComPortInfo info;
        info.number = e.number;
        info.path = e.path;
        info.portName = PortName(e.number);
        info.friendlyName = e.friendlyName;
        info.description = e.description;
        info.enumerator = u"QX";
        info.hardwareIds = {u"QX\\TTY"};
        info.parametersKey = ParametersPath(e.key);
        present.push_back(std::move(info));
    }
    // The map points into entries, which must not be changed while it is in use.
    std::map<std::string, const Entry*> byIdentity;
    for (const Entry& e : entries)
        byIdentity[e.identity] = &e;
    for (const TtyDevice& d : devices) {
        if (manualTargets.count(Canonical(d.devnode))) continue; // the user's own entry wins
        auto it = byIdentity.find(d.identity);
        DWORD n = it != byIdentity.end() ? it->second->number : 0;
        // A known device keeps its number unless a port added by hand or an earlier device has it
        // in this pass. The replacement is then stored and becomes its number from now on.
        if (!n || taken.count(n)) n = PickNumber(d, reserved, taken);
        if (!n) continue;
        taken.insert(n);
        reserved.insert(n);
        std::u16string key = KeyName(d.identity);
        StoreDevice(d, key, n);
        ComPortInfo info;
        info.number = n;
        info.path = d.devnode;
        info.portName = PortName(n);
        info.friendlyName = d.description + u" (" + info.portName + u")";
        info.description = d.description;
        info.manufacturer = d.manufacturer;
        info.enumerator = d.enumerator;
        info.hardwareIds = d.hardwareIds;
        info.parametersKey = ParametersPath(key);
        info.usb = d.usb;
        present.push_back(std::move(info));
    }
    std::sort(present.begin(), present.end(),
              [](const ComPortInfo& a, const ComPortInfo& b) { return a.number < b.number; });
    WriteSerialComm(present);
    g_filled = true;
    return present;
}

// Searches backwards: the value name is the tty path and the data is the port, so the values are
// walked until the data parses to the number. Empty when none does.
std::string LookUpSerialComm(DWORD number) {
    ScopedRegKey k;
    if (!k.Open(HKEY_LOCAL_MACHINE, kSerialComm, false, KEY_READ)) return {};
    for (DWORD i = 0;; ++i) {
        WCHAR name[kMaxName];
        BYTE data[64];
        DWORD len = kMaxName, type = 0, cb = sizeof data - sizeof(WCHAR);
        LSTATUS r = RegEnumValueW(k.get(), i, name, &len, nullptr, &type, data, &cb);
        if (r == ERROR_NO_MORE_ITEMS) break;
        if (r != ERROR_SUCCESS || type != REG_SZ) continue;
        std::u16string port(reinterpret_cast<const char16_t*>(data), cb / sizeof(WCHAR));
        // The stored terminator has to go first: ParsePortName would reject "COM5" followed by a
        // NUL, since the NUL is not a digit.
        while (!port.empty() && port.back() == 0)
            port.pop_back();
        if (ParsePortName(port) == number) return ToUtf8(std::u16string(name, len));
    }
    return {};
}

// Removes the whole tree, because the entry has a "Device Parameters" subkey.
void DeleteEntry(const std::u16string& key) {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, EntryPath(key).c_str());
}

} // namespace

BOOL AddComPort(DWORD number, const char* path, const WCHAR* friendlyName) {
    if (number < 1 || number > kMaxPort || !path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string given =
        friendlyName && *friendlyName ? std::u16string(friendlyName) : u"Communications Port";
    std::u16string port = PortName(number);
    std::u16string friendly = given, description = given;
    // "GPS" on port 7 becomes friendly name "GPS (COM7)" with description "GPS". Text that already
    // holds "(COM", such as "GPS (COM7)", stays as the friendly name and is cut at the mark for
    // the description.
    size_t mark = given.find(u"(COM");
    if (mark == std::u16string::npos) {
        friendly = given + u" (" + port + u")";
    } else {
        description = given.substr(0, mark);
        while (!description.empty() && description.back() == u' ')
            description.pop_back();
    }
    // The identity comes from the path alone, so adding the same path under another number reuses
    // its key and moves the port.
    std::string identity = std::string("path:") + path;
    std::lock_guard<std::mutex> g(MapLock());
    // Whatever held the number gives it up.
    for (const Entry& e : LoadEntries()) {
        if (e.number != number || e.identity == identity) continue;
        if (e.manual) {
            DeleteEntry(e.key);
        } else {
            // A scanned device keeps its key and loses just the number; the next Refresh in which
            // it is present picks a new one.
            ScopedRegKey params;
            if (params.Open(HKEY_LOCAL_MACHINE, ParametersPath(e.key), false))
                RegDeleteValueW(params.get(), u"PortName");
        }
    }
    std::u16string key = KeyName(identity);
    ScopedRegKey k, params;
    if (!k.Open(HKEY_LOCAL_MACHINE, EntryPath(key), true) || !params.Open(k.get(), kParameters, true)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    DWORD one = 1;
    PutString(k.get(), u"Identity", FromUtf8(identity));
    PutString(k.get(), u"Path", FromUtf8(path));
    PutString(k.get(), u"FriendlyName", friendly);
    PutString(k.get(), u"DeviceDesc", description);
    RegSetValueExW(k.get(), u"Manual", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
    // Written directly rather than through PutString, which does not report failure: without this
    // value the entry would have no number.
    if (RegSetValueExW(params.get(), u"PortName", 0, REG_SZ,
                       reinterpret_cast<const BYTE*>((port + char16_t(0)).c_str()),
                       DWORD((port.size() + 1) * sizeof(WCHAR))) != ERROR_SUCCESS) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Publishes the new port in SERIALCOMM and gives a displaced device that is present another
    // number.
    Refresh();
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL RemoveComPort(DWORD number) {
    std::lock_guard<std::mutex> g(MapLock());
    bool found = false;
    for (const Entry& e : LoadEntries()) {
        // The test for a non-zero number matters because entries without a valid "PortName" carry
        // 0, and RemoveComPort(0) would otherwise delete those added by hand. Numbers of scanned
        // devices are not removed here.
        if (e.manual && e.number == number && number) {
            DeleteEntry(e.key);
            found = true;
        }
    }
    if (!found) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    // Takes the port out of SERIALCOMM; if the scan also finds its tty, that is listed again as an
    // ordinary device.
    Refresh();
    return TRUE;
}

std::string ComPortPath(DWORD number) {
    if (number < 1 || number > kMaxPort) return {};
    std::lock_guard<std::mutex> g(MapLock());
    if (!g_filled) Refresh();
    std::string path = LookUpSerialComm(number);
    if (!path.empty()) return path;
    // The number was not in the map, so the ttys are scanned again in case the device has appeared
    // since the last refresh.
    for (const ComPortInfo& p : Refresh())
        if (p.number == number) return p.path;
    return {};
}

std::vector<ComPortInfo> ListComPorts() {
    std::lock_guard<std::mutex> g(MapLock());
    return Refresh();
}

} // namespace qx
