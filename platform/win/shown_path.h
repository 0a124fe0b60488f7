// Paths as a user reads and types them. The layer keeps "\" inside its
// paths; dialogs, messages and lists show "/", and typed paths may use
// either separator.
#pragma once

#include <string>
#include <string_view>

namespace qx {

inline std::u16string ShownPath(std::u16string_view path) {
    std::u16string shown(path);
    for (char16_t& c : shown)
        if (c == u'\\') c = u'/';
    return shown;
}

// A path the user typed or was shown, with the layer's "\" between folders.
inline std::u16string TypedPath(std::u16string_view typed) {
    std::u16string path(typed);
    for (char16_t& c : path)
        if (c == u'/') c = u'\\';
    return path;
}

} // namespace qx
