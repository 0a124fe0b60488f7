// The serial ttys of the machine from sysfs and the udev database.
#include "win/comm_sysfs.h"

#include "win/codepage.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace qx {

namespace {

// Builds the list of real serial ttys from sysfs. ScanTtyDevices resolves the root folders, hands
// each entry of class/tty to Describe and sorts the ones it accepts. Describe follows the entry to
// its device directory, climbs from there to a USB ancestor if one exists, and takes texts and ids
// from the attributes found, with the udev record filling gaps. Nothing is kept between scans, so
// each call reads the environment and the files again.
constexpr size_t kMaxAttribute = 4096; // sysfs attributes and udev records are small
// Counts UTF-8 bytes, ahead of the conversion to UTF-16. Describe also ignores a USB serial number
// that reaches this length.
constexpr size_t kMaxText = 200;       // longest name taken from a device

std::string Folder(const char* variable, const char* fallback) {
    const char* v = getenv(variable);
    // A variable that is set but empty counts as unset.
    return v && *v ? std::string(v) : std::string(fallback);
}

// A small text file without its trailing white space; empty when unreadable.
std::string ReadAttribute(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return {};
    // The size sysfs reports for a file need not match its content, so the read asks for the full
    // limit and gcount gives the real length. Anything longer is cut there.
    std::string s(kMaxAttribute, '\0');
    in.read(s.data(), std::streamsize(s.size()));
    s.resize(size_t(in.gcount()));
    // Callers compare and join the result directly: "0\n" has to equal "0" in the port type test,
    // and an id must not carry a line end.
    while (!s.empty() &&
           (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '\t' || s.back() == '\0'))
        s.pop_back();
    return s;
}

// Device texts become display texts: control characters dropped, bounded.
std::u16string DisplayText(std::string_view s) {
    std::string clean;
    // The cast keeps the bytes of multi-byte UTF-8 characters; with a signed char they would be
    // negative and be dropped as control characters.
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c;
    size_t b = clean.find_first_not_of(' ');
    // A text of nothing but spaces counts as empty, which makes Describe go on to its next source.
    if (b == std::string::npos) return {};
    clean = clean.substr(b, clean.find_last_not_of(' ') - b + 1);
    if (clean.size() > kMaxText) clean.resize(kMaxText);
    return FromUtf8(clean);
}

// udev's \xNN escapes (ID_MODEL_ENC and the like).
std::string DecodeUdev(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Needs all four characters: "\x20" becomes one space, and the skip of 3 plus the loop's
        // own step lands behind it. An incomplete escape is copied as it stands. The digit checks
        // also mean that stoi cannot throw.
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x' && isxdigit((unsigned char)s[i + 2]) &&
            isxdigit((unsigned char)s[i + 3])) {
            out += char(std::stoi(std::string(s.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// What ReadUdev takes from one udev record. Both members stay empty when there is no readable
// record.
struct UdevRecord {
    std::map<std::string, std::string> properties;
    std::string byId; // the /dev/serial/by-id name, if udev made one
};

UdevRecord ReadUdev(const std::string& udevRoot, const std::string& devNumbers) {
    UdevRecord r;
    // The numbers become part of a file name, "188:0" giving "c188:0", so a slash would lead out
    // of the udev folder.
    if (devNumbers.empty() || devNumbers.find('/') != std::string::npos) return r;
    std::string text = ReadAttribute(std::filesystem::path(udevRoot) / ("c" + devNumbers));
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // ReadAttribute has removed the final line end, so the last line stops at the end of the
        // text.
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        if (line.size() > 2 && line.substr(0, 2) == "E:") {
            // Splits at the first equals sign, so a value may contain more of them.
            // "E:ID_MODEL=Foo" has it at 10, which makes the key the 8 characters from 2,
            // "ID_MODEL".
            size_t eq = line.find('=');
            if (eq != std::string_view::npos)
                r.properties[std::string(line.substr(2, eq - 2))] = std::string(line.substr(eq + 1));
        } else if (line.size() > 2 && line.substr(0, 2) == "S:") {
            std::string_view link = line.substr(2);
            constexpr std::string_view kById = "serial/by-id/";
            if (link.substr(0, kById.size()) == kById && r.byId.empty())
                r.byId = std::string(link.substr(kById.size()));
        }
    }
    return r;
}

std::string Property(const UdevRecord& r, const char* name) {
    auto it = r.properties.find(name);
    return it == r.properties.end() ? std::string() : it->second;
}

// Compares the paths as text only, so both must be canonical. The root itself gives "." and counts
// as outside, which ends the upward walks in Describe before they leave sysfs.
bool Within(const std::filesystem::path& p, const std::filesystem::path& root) {
    auto rel = p.lexically_relative(root);
    return !rel.empty() && rel != "." && *rel.begin() != "..";
}

std::u16string Upper(std::string s) {
    for (char& c : s)
        c = char(toupper((unsigned char)c));
    return FromUtf8(s);
}

bool HexId(const std::string& s) {
    return !s.empty() && s.size() <= 4 &&
           std::all_of(s.begin(), s.end(), [](char c) { return isxdigit((unsigned char)c); });
}

// "ttyS12" -> 12; -1 when name is not prefix + digits.
int NumberAfter(const std::string& name, std::string_view prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
    int n = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        // Testing n before the multiplication keeps it at 1000009 or less, so it cannot overflow.
        if (!isdigit((unsigned char)name[i]) || n > 100000) return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

// Orders "ttyACM2" < "ttyACM10" < "ttyUSB0".
bool NaturalLess(const std::string& a, const std::string& b) {
    auto split = [](const std::string& s) {
        size_t i = s.size();
        while (i > 0 && isdigit((unsigned char)s[i - 1]))
            --i;
        // "ttyACM10" splits into "ttyACM" and 10. No digits, or nine and more, give -1, so stol
        // never sees a number too large for it.
        long n = i < s.size() && s.size() - i < 9 ? std::stol(s.substr(i)) : -1;
        return std::make_pair(s.substr(0, i), n);
    };
    auto x = split(a), y = split(b);
    // Names such as "a1" and "a01" split alike; the plain comparison then still gives them a fixed
    // order.
    return x != y ? x < y : a < b;
}

// Returns false for an entry that is not to be listed; d may then be partly filled and the caller
// drops it. The identity comes from the by-id link, else from the USB ids with a serial number,
// else from the sysfs path.
bool Describe(const std::filesystem::path& sysRoot, const std::filesystem::path& rootCanon,
              const std::string& udevRoot, const std::string& devRoot, const std::string& name,
              TtyDevice& d) {
    std::filesystem::path ttyDir = sysRoot / "class" / "tty" / name;
    std::error_code ec;
    // Resolves the link to the real device directory. The climb by parent_path needs this, as the
    // parents of the link itself are only class folders.
    std::filesystem::path device = std::filesystem::canonical(ttyDir / "device", ec);
    if (ec || !std::filesystem::is_directory(device, ec)) return false; // a virtual tty
    d.uartIndex = NumberAfter(name, "ttyS");
    if (d.uartIndex >= 0) {
        // The 8250 driver makes ttyS0..31 whether or not a UART is there;
        // an absent one has port type 0 (unknown).
        std::string type = ReadAttribute(ttyDir / "type");
        if (type.empty() || type == "0") return false;
    }
    d.name = name;
    d.devnode = devRoot + "/" + name;
    UdevRecord udev = ReadUdev(udevRoot, ReadAttribute(ttyDir / "dev"));

    // The USB device above the tty, and the interface it hangs on.
    std::filesystem::path usbDevice, usbInterface, p = device;
    // usbInterface trails one step behind p, so when idVendor turns up it names the directory just
    // below the USB device. For 1-2/1-2:1.0/ttyUSB0 the walk stops at 1-2 with 1-2:1.0 as the
    // interface.
    while (Within(p, rootCanon)) {
        if (std::filesystem::exists(p / "idVendor", ec)) {
            usbDevice = p;
            break;
        }
        usbInterface = p;
        p = p.parent_path();
    }
    d.usb = !usbDevice.empty();
    if (d.usb) {
        std::string vid = ReadAttribute(usbDevice / "idVendor"), pid = ReadAttribute(usbDevice / "idProduct");
        std::string rev = ReadAttribute(usbDevice / "bcdDevice");
        if (HexId(vid) && HexId(pid)) {
            std::string base = "USB\\VID_" + vid + "&PID_" + pid;
            // The more specific id goes first: "1a2b", "3c4d" and "0100" give
            // USB\VID_1A2B&PID_3C4D&REV_0100, then the same without REV.
            if (HexId(rev)) d.hardwareIds.push_back(Upper(base + "&REV_" + rev));
            d.hardwareIds.push_back(Upper(base));
        }
        d.enumerator = u"USB";
        d.description = DisplayText(ReadAttribute(usbDevice / "product"));
        if (d.description.empty()) d.description = DisplayText(DecodeUdev(Property(udev, "ID_MODEL_ENC")));
        if (d.description.empty()) {
            std::string model = Property(udev, "ID_MODEL");
            // ID_MODEL has underscores where the device's own text has spaces.
            std::replace(model.begin(), model.end(), '_', ' ');
            d.description = DisplayText(model);
        }
        if (d.description.empty()) d.description = DisplayText(Property(udev, "ID_MODEL_FROM_DATABASE"));
        if (d.description.empty())
            d.description = NumberAfter(name, "ttyACM") >= 0 ? u"USB Serial Device" : u"USB Serial Port";
        d.manufacturer = DisplayText(ReadAttribute(usbDevice / "manufacturer"));
        if (d.manufacturer.empty()) d.manufacturer = DisplayText(Property(udev, "ID_VENDOR_FROM_DATABASE"));
        if (d.manufacturer.empty()) d.manufacturer = DisplayText(DecodeUdev(Property(udev, "ID_VENDOR_ENC")));
        std::string serial = ReadAttribute(usbDevice / "serial");
        std::string iface =
            usbInterface.empty() ? std::string() : ReadAttribute(usbInterface / "bInterfaceNumber");
        // The interface number keeps the ports of one multi-port adapter apart. Without a serial
        // number two equal adapters would share an identity, so it stays empty for the fallbacks
        // below.
        if (!serial.empty() && serial.size() < kMaxText)
            d.identity = "usb:" + vid + ":" + pid + ":" + serial + ":" + iface;
    } else {
        d.description = u"Communications Port";
        d.manufacturer = u"(Standard port types)";
        // A UART described by firmware carries its PnP id a few levels up.
        std::string pnp;
        std::filesystem::path q = device;
        // Looks at the device directory and at most two parents, stopping at the first id found.
        for (int level = 0; level < 3 && pnp.empty() && Within(q, rootCanon); ++level, q = q.parent_path())
            pnp = ReadAttribute(q / "id");
        if (!pnp.empty() && pnp.size() < 32) {
            d.enumerator = u"ACPI";
            // "PNP0501" yields ACPI\PNP0501 and *PNP0501.
            d.hardwareIds = {u"ACPI\\" + FromUtf8(pnp), u"*" + FromUtf8(pnp)};
        } else {
            // "ttyS3" is reduced to "ttyS", so all ports of a kind share one hardware id.
            std::string kind = name;
            while (!kind.empty() && isdigit((unsigned char)kind.back()))
                kind.pop_back();
            d.enumerator = u"ROOT";
            d.hardwareIds = {u"ROOT\\" + FromUtf8(kind)};
        }
    }
    // Replaces an identity built from the USB serial number.
    if (!udev.byId.empty()) d.identity = "by-id:" + udev.byId;
    if (d.identity.empty()) d.identity = "sysfs:" + device.lexically_relative(rootCanon).generic_string();
    return true;
}

} // namespace

std::vector<TtyDevice> ScanTtyDevices() {
    std::filesystem::path sysRoot = Folder("QX_SYSFS_ROOT", "/sys");
    std::string udevRoot = Folder("QX_UDEV_DATA", "/run/udev/data");
    std::string devRoot = Folder("QX_DEV_ROOT", "/dev");
    std::vector<TtyDevice> out;
    std::error_code ec;
    std::filesystem::path rootCanon = std::filesystem::canonical(sysRoot, ec);
    if (ec) return out;
    std::filesystem::directory_iterator it(sysRoot / "class" / "tty", ec), end;
    // The error_code forms do not throw; a failure while stepping ends the loop and keeps the
    // devices found so far.
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        TtyDevice d;
        if (Describe(sysRoot, rootCanon, udevRoot, devRoot, name, d)) out.push_back(std::move(d));
    }
    std::sort(out.begin(), out.end(), [](const TtyDevice& a, const TtyDevice& b) {
        // When just one of the two is a ttyS port, that one goes first.
        if ((a.uartIndex >= 0) != (b.uartIndex >= 0)) return a.uartIndex >= 0;
        if (a.uartIndex >= 0) return a.uartIndex < b.uartIndex;
        return NaturalLess(a.name, b.name);
    });
    return out;
}

} // namespace qx
