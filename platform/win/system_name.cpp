// The running system's name: the distribution from os-release and the
// kernel release from uname.
#include "win/system_name.h"

#include "win/codepage.h"

#include <sys/utsname.h>

#include <fstream>
#include <sstream>

namespace {

// The value of KEY=value in an os-release text, quotes and escapes removed.
std::string OsReleaseValue(std::string_view text, std::string_view key) {
    size_t at = 0;
    while (at < text.size()) {
        // A last line without a newline ends at text.size(), and at then passes the end and stops
        // the loop.
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // The key must start the line and be followed directly by '=', so VERSION does not match
        // VERSION_ID=12. The size test comes first to keep line[key.size()] in range.
        if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != '=') continue;
        std::string_view raw = line.substr(key.size() + 1);
        while (!raw.empty() && (raw.back() == '\r' || raw.back() == ' ')) raw.remove_suffix(1);
        std::string value;
        const char quote = !raw.empty() && (raw.front() == '"' || raw.front() == '\'') ? raw.front() : 0;
        if (quote) raw.remove_prefix(1);
        for (size_t i = 0; i < raw.size(); ++i) {
            if (quote && raw[i] == quote) break;
            // Inside double quotes a backslash makes the next character literal, so \" does not
            // end the value.
            if (quote == '"' && raw[i] == '\\' && i + 1 < raw.size()) ++i;
            value += raw[i];
        }
        // The first line with the key decides, even when its value is empty.
        return value;
    }
    return {};
}

// A file that cannot be opened gives an empty text, which RunningSystemName takes as naming
// nothing.
std::string ReadFile(const char* path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::string qx::OsReleaseName(std::string_view osRelease) {
    std::string name = OsReleaseValue(osRelease, "PRETTY_NAME");
    if (!name.empty()) return name;
    name = OsReleaseValue(osRelease, "NAME");
    const std::string version = OsReleaseValue(osRelease, "VERSION");
    // NAME "Debian" and VERSION "12 (bookworm)" give "Debian 12 (bookworm)"; without a VERSION the
    // NAME stands alone.
    if (!name.empty() && !version.empty()) name += " " + version;
    return name;
}

std::u16string qx::RunningSystemName() {
    std::string name = OsReleaseName(ReadFile("/etc/os-release"));
    // Also tried when the first file exists but names no distribution.
    if (name.empty()) name = OsReleaseName(ReadFile("/usr/lib/os-release"));
    struct utsname uts {};
    std::string kernel;
    if (uname(&uts) == 0) kernel = std::string(uts.sysname) + " " + uts.release;
    if (name.empty()) return FromUtf8(kernel.empty() ? std::string("Linux") : kernel);
    return FromUtf8(kernel.empty() ? name : name + ", " + kernel);
}
