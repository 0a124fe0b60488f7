// Internal helpers shared by the module, version, resource and system calls
// of the layer; not part of its interface (hidden, like everything of the
// layer that is not declared under visibility "default").
//
// Text conversions: UTF-8 (Linux file names, environment, command line),
// UTF-16 (the suite's text) and Windows-1252 (the "A" forms of the calls).
#pragma once

#include "win/types.h"

#include <string>
#include <string_view>

namespace qx::modtext {

// Invalid UTF-8 bytes become U+FFFD.
std::u16string FromUtf8(std::string_view s);
// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view s);
// Characters that Windows-1252 cannot hold become '?'.
std::string ToAnsi(std::u16string_view s);
std::u16string FromAnsi(std::string_view s);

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
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
bool EndsWithNoCase(std::u16string_view s, std::u16string_view suffix);

} // namespace qx::modtext

namespace qx::modpath {

// The running program's file (/proc/self/exe) and its directory.
std::string ProgramPath();
std::string ProgramDirectory();

// Finds the file a Windows library name stands for, as LoadLibrary does
// (see win/modules.h). Empty when there is none.
std::string ResolveLibraryFile(std::u16string_view name);

} // namespace qx::modpath

namespace qx::modtext {
// Writes UTF-8 text to the debug output (see OutputDebugStringW).
void DebugOutputUtf8(std::string_view text);
} // namespace qx::modtext
