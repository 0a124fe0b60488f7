// Internal helpers shared by the module, version, resource and system calls
// of the layer; not part of its interface (hidden, like everything of the
// layer that is not declared under visibility "default"). Text conversions
// come from win/codepage.h.
#pragma once

#include "win/codepage.h"
#include "win/types.h"

#include <string>
#include <string_view>

namespace qx::modtext {

inline std::u16string_view View(const WCHAR* s) {
    return s ? std::u16string_view(s) : std::u16string_view();
}
inline std::string_view View(const char* s) {
    return s ? std::string_view(s) : std::string_view();
}

// ASCII-only case folding, as the file-name and key comparisons here need.
inline char16_t Lower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}
inline bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}
inline bool EndsWithNoCase(std::u16string_view s, std::u16string_view suffix) {
    return s.size() >= suffix.size() && EqualsNoCase(s.substr(s.size() - suffix.size()), suffix);
}

// Writes UTF-8 text to the debug output (see OutputDebugStringW).
void DebugOutputUtf8(std::string_view text);

} // namespace qx::modtext

namespace qx::modpath {

// The running program's file (/proc/self/exe) and its directory.
std::string ProgramPath();
std::string ProgramDirectory();

// Finds the file a Windows library name stands for, as LoadLibrary does
// (see win/modules.h). Empty when there is none.
std::string ResolveLibraryFile(std::u16string_view name);

} // namespace qx::modpath
