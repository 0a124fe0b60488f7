/*
 * Reads a symbolic link one level deep and converts its target to the layer's path form, leaving
 * target untouched on failure.
 */
#include "win/shell_link.h"

#include "win/paths.h"

#include <filesystem>
#include <system_error>

namespace qx {

bool ResolveShellLink(LPCWSTR path, std::u16string& target) {
    namespace fs = std::filesystem;
    if (!path) return false;
    const fs::path link(LinuxPath(path));
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(link, ec)) || ec) return false;
    fs::path to = fs::read_symlink(link, ec);
    if (ec) return false;
    if (to.is_relative()) to = link.parent_path() / to;
    // Normalising is purely textual, so a target that does not exist still resolves.
    std::u16string resolved = WinPath(to.lexically_normal().string());
    if (resolved.size() > MAX_PATH) return false;
    target = std::move(resolved);
    return true;
}

} // namespace qx
