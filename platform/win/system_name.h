// The running system's name for people: the distribution and the kernel.
#pragma once
#pragma GCC visibility push(default)

#include <string>
#include <string_view>

namespace qx {
// The name of the distribution as an os-release file gives it (the text of
// one): PRETTY_NAME, else NAME and VERSION; empty when it names none.
std::string OsReleaseName(std::string_view osRelease);
// The running system: the distribution's name from /etc/os-release (else
// /usr/lib/os-release) and the kernel release,
// "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64".
std::u16string RunningSystemName();
} // namespace qx

#pragma GCC visibility pop
